// Ring perception: smallest rings through an atom, the molecule's ring set, ring counts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"
#include "cstruct/plain_rings.h"
#include "cstruct/sample.h"

namespace orvchem {
namespace {

using ::testing::ElementsAre;

std::vector<int> Atoms(const RingType& Ring) {
  return std::vector<int>(Ring.AtList.begin(), Ring.AtList.begin() + Ring.RingSize);
}

RingType MakeRing(std::vector<int> AtomList) {
  RingType Ring{};
  Ring.RingSize = static_cast<std::uint8_t>(AtomList.size());
  for (std::size_t I = 0; I < AtomList.size(); ++I) Ring.AtList[I + 1] = AtomList[I];
  return Ring;
}

bool AllFlagsZero(const TCTab& Tab) {
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    if (Tab.GetAtFlag(I) != 0) return false;
  }
  return true;
}

// Complete bipartite graph of ten atoms on each side: hundreds of four-membered rings.
void BuildK10x10(TCTab& Tab) {
  std::string Bonds;
  for (int A = 1; A <= 10; ++A) {
    for (int B = 11; B <= 20; ++B) Bonds += std::to_string(A) + "-" + std::to_string(B) + " ";
  }
  ASSERT_TRUE(test::BuildCTab(Tab, test::RepeatAtom("C", 20), Bonds));
}

struct SSSRCase {
  const char* Name;
  std::string Atoms;
  std::string Bonds;
  int Rings;
  int RingsInMolecule;
  std::multiset<int> Sizes;
};

class FindSSSRTest : public ::testing::TestWithParam<SSSRCase> {};

TEST_P(FindSSSRTest, FindsTheRingSet) {
  const SSSRCase& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds));
  for (int I = 1; I <= Tab.NAtoms(); ++I) Tab.SetAtFlag(I, 7);  // link labels get lost
  RingListType Rings;
  EXPECT_EQ(Tab.FindSSSR(Rings), C.Rings);
  EXPECT_EQ(Rings.NrOfRings, C.Rings);
  std::multiset<int> Sizes;
  for (int R = 1; R <= Rings.NrOfRings; ++R) Sizes.insert(Rings.RList[R].RingSize);
  EXPECT_EQ(Sizes, C.Sizes);
  EXPECT_EQ(Tab.RingsInMolecule(), C.RingsInMolecule);
  EXPECT_TRUE(AllFlagsZero(Tab));
}

INSTANTIATE_TEST_SUITE_P(
    Molecules, FindSSSRTest,
    ::testing::Values(
        SSSRCase{"Cyclohexane", test::Cyclohexane.Atoms, test::Cyclohexane.Bonds, 1, 1, {6}},
        SSSRCase{"Naphthalene", test::Naphthalene.Atoms, test::Naphthalene.Bonds, 2, 2, {6, 6}},
        SSSRCase{"Cubane", test::Cubane.Atoms, test::Cubane.Bonds, 6, 5, {4, 4, 4, 4, 4, 4}},
        SSSRCase{"Steroid", test::Steroid.Atoms, test::Steroid.Bonds, 4, 4, {5, 6, 6, 6}},
        SSSRCase{"Toluene", test::Toluene.Atoms, test::Toluene.Bonds, 1, 1, {6}},
        SSSRCase{"Chain", test::Propane.Atoms, test::Propane.Bonds, 0, 0, {}},
        SSSRCase{"SingleAtom", "C", "", 0, 0, {}}, SSSRCase{"Empty", "", "", 0, 1, {}},
        SSSRCase{"TwoBenzenes",
                 test::RepeatAtom("C", 12),
                 "1:2 2:3 3:4 4:5 5:6 6:1 7:8 8:9 9:10 10:11 11:12 12:7",
                 2,
                 1,
                 {6, 6}},
        SSSRCase{"FusedStrip", test::RepeatAtom("C", 58), test::FusedStripBonds(14), 14, 14,
                 std::multiset<int>{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FindShortestRings, CyclohexaneRingStartsAtTheStartAtom) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Cyclohexane));
  RingListType Rings;
  ASSERT_EQ(Tab.FindShortestRings(1, Rings), 1);
  EXPECT_THAT(Atoms(Rings.RList[1]), ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST(FindShortestRings, FollowsTheFirstPlaceFirst) {
  TCTab Tab(nullptr);
  // Atom 3 lists 4 before 2, so the walk goes round through 4.
  ASSERT_TRUE(test::BuildCTab(Tab, test::Benzene));
  RingListType Rings;
  ASSERT_EQ(Tab.FindShortestRings(3, Rings), 1);
  EXPECT_THAT(Atoms(Rings.RList[1]), ElementsAre(3, 4, 5, 6, 1, 2));
}

TEST(FindShortestRings, FusionAtomOfNaphthaleneLiesOnTwoRings) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Naphthalene));
  RingListType Rings;
  ASSERT_EQ(Tab.FindShortestRings(5, Rings), 2);
  EXPECT_THAT(Atoms(Rings.RList[1]), ElementsAre(5, 6, 1, 2, 3, 4));
  EXPECT_THAT(Atoms(Rings.RList[2]), ElementsAre(5, 6, 10, 9, 8, 7));
  EXPECT_TRUE(AllFlagsZero(Tab));
}

TEST(FindShortestRings, OutOfRangeStartGivesAnEmptyList) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Cyclohexane));
  RingListType Rings;
  Rings.NrOfRings = 5;
  EXPECT_EQ(Tab.FindShortestRings(0, Rings), 0);
  EXPECT_EQ(Rings.NrOfRings, 0);
  EXPECT_EQ(Tab.FindShortestRings(7, Rings), 0);
}

TEST(FindShortestRings, IgnoresBondsToNoAtomAndToItself) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Cyclohexane));
  Tab.SetConnTo(2, 3, 200);
  Tab.SetTypConn(2, 3, 1);
  Tab.SetConnTo(3, 3, 40);  // a free slot, not an atom
  Tab.SetTypConn(3, 3, 1);
  Tab.SetConnTo(4, 3, 4);  // atom 4 bonded to itself
  Tab.SetTypConn(4, 3, 1);
  RingListType Rings;
  ASSERT_EQ(Tab.FindShortestRings(1, Rings), 1);
  EXPECT_THAT(Atoms(Rings.RList[1]), ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(Tab.FindSSSR(Rings), 1);
  Tab.SetNAtoms(40);  // the slot above the atoms stays as it was
  EXPECT_EQ(Tab.GetAtFlag(40), 0);
}

TEST(FindShortestRings, StopsAtAHundredRings) {
  TCTab Tab(nullptr);
  BuildK10x10(Tab);
  RingListType Rings;
  EXPECT_EQ(Tab.FindShortestRings(1, Rings), MaxRings);
  for (int R = 1; R <= MaxRings; ++R) EXPECT_EQ(Rings.RList[R].RingSize, 4);
  EXPECT_EQ(Tab.FindSSSR(Rings), MaxRings);
  EXPECT_TRUE(AllFlagsZero(Tab));
}

std::vector<std::vector<int>> RingsOf(const RingListType& List) {
  std::vector<std::vector<int>> Result;
  for (int R = 1; R <= List.NrOfRings; ++R) Result.push_back(Atoms(List.RList[R]));
  return Result;
}

// Same rings in the same order, each with the same atoms in the same order: the ring set and
// the rings through every atom.
void ExpectSameRingsAsReference(TCTab& Tab, const std::string& Name) {
  test::ReferenceRings Reference(Tab);
  RingListType Expected, Found;
  Reference.RingSet(Expected);
  Tab.FindSSSR(Found);
  ASSERT_EQ(RingsOf(Found), RingsOf(Expected)) << Name << ": ring set";
  for (int A = 1; A <= Tab.NAtoms(); ++A) {
    Reference.ShortestRings(A, Expected);
    Tab.FindShortestRings(static_cast<std::uint16_t>(A), Found);
    ASSERT_EQ(RingsOf(Found), RingsOf(Expected)) << Name << ": rings through atom " << A;
  }
  EXPECT_TRUE(AllFlagsZero(Tab)) << Name;
}

// Truncated icosahedron: 60 atoms, 12 five- and 20 six-membered faces.
constexpr const char* C60Bonds =
    "1-2 1-5 1-6 2-4 2-11 3-4 3-5 3-26 4-31 5-36 6-7 6-9 7-10 7-12 8-9 8-10 8-16 9-37 10-41 "
    "11-12 11-14 12-15 13-14 13-15 13-21 14-32 15-42 16-17 16-18 17-20 17-38 18-19 18-43 19-20 "
    "19-46 20-56 21-22 21-23 22-25 22-33 23-24 23-44 24-25 24-47 25-51 26-27 26-28 27-29 27-34 "
    "28-30 28-39 29-30 29-52 30-57 31-32 31-34 32-33 33-35 34-35 35-53 36-37 36-39 37-38 38-40 "
    "39-40 40-58 41-42 41-43 42-44 43-45 44-45 45-48 46-48 46-50 47-48 47-49 49-50 49-54 50-59 "
    "51-53 51-54 52-53 52-55 54-55 55-60 56-58 56-59 57-58 57-60 59-60";

// Dodecahedron: 20 atoms, 12 five-membered faces.
constexpr const char* C20Bonds =
    "1-2 1-3 1-6 2-5 2-7 3-4 3-9 4-5 4-17 5-18 6-8 6-10 7-8 7-11 8-12 9-10 9-14 10-15 11-13 "
    "11-18 12-13 12-15 13-20 14-16 14-17 15-16 16-20 17-19 18-19 19-20";

// A random graph where every atom has three neighbours (a cage), from a fixed seed.
std::string RandomCubicBonds(int NAtoms, unsigned Seed) {
  std::mt19937 Random(Seed);
  for (;;) {
    std::vector<int> Stubs;
    for (int A = 1; A <= NAtoms; ++A) Stubs.insert(Stubs.end(), 3, A);
    std::shuffle(Stubs.begin(), Stubs.end(), Random);
    std::set<std::pair<int, int>> Bonds;
    bool Simple = true;
    for (std::size_t I = 0; I + 1 < Stubs.size() && Simple; I += 2) {
      const auto Bond = std::minmax(Stubs[I], Stubs[I + 1]);
      Simple = Bond.first != Bond.second && Bonds.insert(Bond).second;
    }
    if (!Simple) continue;
    std::string Text;
    for (const auto& [A, B] : Bonds) Text += std::to_string(A) + "-" + std::to_string(B) + " ";
    return Text;
  }
}

TEST(RingPerception, SameAsThePlainWalkOnTheSample) {
  const int Records = test::ForEachSampleRecord([](TCTab& Tab, int Record) {
    ExpectSameRingsAsReference(Tab, "record " + std::to_string(Record));
  });
  EXPECT_GT(Records, 4900);
}

TEST(RingPerception, SameAsThePlainWalkOnPolycycles) {
  struct Case {
    std::string Name, Atoms, Bonds;
  };
  std::vector<Case> Cases = {
      {"cubane", test::Cubane.Atoms, test::Cubane.Bonds},
      {"steroid", test::Steroid.Atoms, test::Steroid.Bonds},
      {"adamantane", test::RepeatAtom("C", 10),
       "1-2 2-3 3-4 4-5 5-6 6-1 1-7 3-8 5-9 7-10 8-10 9-10"},
      {"dodecahedrane", test::RepeatAtom("C", 20), C20Bonds},
      {"fused strip", test::RepeatAtom("C", 58), test::FusedStripBonds(14)},
      {"fused strip closed by a four-ring", test::RepeatAtom("C", 60),
       test::FusedStripBonds(14) + "29-59 59-60 60-58"},
      {"rings joined by chains", test::RepeatAtom("C", 16),
       "1-2 2-3 3-4 4-1 4-5 5-6 6-7 7-8 8-9 9-10 10-7 10-11 11-12 12-13 13-14 14-15 15-16 16-13"},
  };
  for (unsigned Seed = 1; Seed <= 6; ++Seed)
    Cases.push_back(
        {"cage " + std::to_string(Seed), test::RepeatAtom("C", 24), RandomCubicBonds(24, Seed)});
  for (const Case& C : Cases) {
    TCTab Tab(nullptr);
    ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds)) << C.Name;
    ExpectSameRingsAsReference(Tab, C.Name);
  }
  TCTab K10x10(nullptr);
  BuildK10x10(K10x10);
  ExpectSameRingsAsReference(K10x10, "K10,10");
}

// Ring systems the ring set treats apart: rings joined by a bond, by a chain or at one atom,
// lone rings with substituents on several atoms, bridged and fused systems side by side.
TEST(RingPerception, SameAsThePlainWalkOnRingSystems) {
  struct Case {
    std::string Name, Bonds;
    int NAtoms;
  };
  const std::vector<Case> Cases = {
      {"biphenyl", "1-2 2-3 3-4 4-5 5-6 6-1 1-7 7-8 8-9 9-10 10-11 11-12 12-7", 12},
      {"spiro[4.5]decane", "1-2 2-3 3-4 4-5 5-1 1-6 6-7 7-8 8-9 9-10 10-1", 10},
      {"substituted cyclohexane", "1-2 2-3 3-4 4-5 5-6 6-1 1-7 2-8 3-9 4-10 5-11 6-12 7-13 13-14",
       14},
      {"norbornane and a ring on a chain",
       "1-2 2-3 3-4 4-5 5-1 1-6 6-4 6-7 7-8 8-9 9-10 10-11 11-12 12-8", 12},
      {"two lone rings and a fused pair",
       "1-2 2-3 3-1 3-4 4-5 5-6 6-7 7-4 7-8 8-9 9-10 10-11 11-12 12-13 13-8 13-14 14-15 15-16 "
       "16-10",
       16},
      {"ring through a substituent's neighbour first", "5-1 1-2 2-3 3-4 4-5 1-6 6-7 7-1", 7},
  };
  for (const Case& C : Cases) {
    TCTab Tab(nullptr);
    ASSERT_TRUE(test::BuildCTab(Tab, test::RepeatAtom("C", C.NAtoms), C.Bonds)) << C.Name;
    ExpectSameRingsAsReference(Tab, C.Name);
  }
}

// The bonds of a random sparse graph shaped like a molecule: a tree on N atoms with up to
// ExtraBonds bonds more, in any order (so atoms list their partners in any order).
std::string RandomSparseBonds(std::mt19937& Random, int N, int ExtraBonds) {
  const auto Uniform = [&](int Lo, int Hi) {
    return std::uniform_int_distribution<int>(Lo, Hi)(Random);
  };
  std::set<std::pair<int, int>> Bonds;
  for (int A = 2; A <= N; ++A) Bonds.insert({Uniform(1, A - 1), A});
  for (int Extra = Uniform(0, ExtraBonds); Extra > 0; --Extra) {
    const int A = Uniform(1, N), B = Uniform(1, N);
    if (A != B) Bonds.insert({std::min(A, B), std::max(A, B)});
  }
  std::vector<std::pair<int, int>> Order(Bonds.begin(), Bonds.end());
  std::shuffle(Order.begin(), Order.end(), Random);
  std::string Text;
  for (const auto& [A, B] : Order) Text += std::to_string(A) + "-" + std::to_string(B) + " ";
  return Text;
}

// Random sparse graphs shaped like molecules, some with partners forgotten on one side or a
// gap in a list.
TEST(RingPerception, SameAsThePlainWalkOnRandomGraphs) {
  std::mt19937 Random(14);
  const auto Uniform = [&](int Lo, int Hi) {
    return std::uniform_int_distribution<int>(Lo, Hi)(Random);
  };
  for (int Graph = 0; Graph < 300; ++Graph) {
    const int N = Uniform(3, 30);
    const std::string Text = RandomSparseBonds(Random, N, 6);
    TCTab Tab(nullptr);
    ASSERT_TRUE(test::BuildCTab(Tab, test::RepeatAtom("C", N), Text)) << Text;
    if (Graph % 4 == 3) {
      const int A = Uniform(1, N);
      const int Slot = Uniform(1, std::max(1, Tab.GetNBonds(A)));
      Tab.SetConnTo(A, Slot, 0);
      Tab.SetTypConn(A, Slot, 0);
    }
    ExpectSameRingsAsReference(Tab, "graph " + std::to_string(Graph) + ": " + Text);
  }
}

// Lists as a host may leave them: a partner named twice, an atom naming itself or an atom the
// table does not hold, a partner forgotten or hidden behind a gap. Mostly lone rings with
// chains (few extra bonds), where the ring set traces plain cycles instead of walking them.
TEST(RingPerception, SameAsThePlainWalkOnOddLists) {
  std::mt19937 Random(1414);
  const auto Uniform = [&](int Lo, int Hi) {
    return std::uniform_int_distribution<int>(Lo, Hi)(Random);
  };
  for (int Graph = 0; Graph < 400; ++Graph) {
    const int N = Uniform(3, 24);
    const std::string Text = RandomSparseBonds(Random, N, 2);
    TCTab Tab(nullptr);
    ASSERT_TRUE(test::BuildCTab(Tab, test::RepeatAtom("C", N), Text)) << Text;
    std::string Edits;
    for (int Edit = Uniform(1, 3); Edit > 0; --Edit) {
      const int A = Uniform(1, N);
      const int Used = Tab.GetNBonds(A);
      const int Kind = Uniform(0, 4);
      int Slot = Used + 1, Value = 0;
      if (Kind == 0 && Used > 0) {  // a partner named twice
        Value = Tab.GetConnTo(A, Uniform(1, Used));
      } else if (Kind == 1) {  // the atom itself
        Value = A;
      } else if (Kind == 2) {  // an atom beyond the table's atoms
        Value = Uniform(N + 1, MaxAtoms);
      } else if (Used > 0) {  // a partner forgotten, or a gap when others follow
        Slot = Uniform(1, Used);
      }
      if (Slot > MaxConns) continue;
      Tab.SetConnTo(A, Slot, static_cast<std::uint8_t>(Value));
      Edits += " " + std::to_string(A) + "[" + std::to_string(Slot) + "]=" + std::to_string(Value);
    }
    ExpectSameRingsAsReference(Tab, "graph " + std::to_string(Graph) + ": " + Text + Edits);
  }
}

// The cage where the plain walk takes longest; the ring set is its twelve five-membered faces.
TEST(RingPerception, SameAsThePlainWalkOnC60) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::RepeatAtom("C", 60), C60Bonds));
  ExpectSameRingsAsReference(Tab, "C60");
  RingListType Rings;
  ASSERT_EQ(Tab.FindSSSR(Rings), 12);
  for (int R = 1; R <= 12; ++R) EXPECT_EQ(Rings.RList[R].RingSize, 5);
}

// Connection lists that name a partner on one side only: the walk follows the lists as they
// stand, whatever the bond graph says.
TEST(RingPerception, SameAsThePlainWalkOnOneSidedLists) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Naphthalene));
  Tab.SetConnTo(1, 2, 0);  // atom 1 forgets one partner
  Tab.SetTypConn(1, 2, 0);
  ExpectSameRingsAsReference(Tab, "one-sided naphthalene");
  TCTab Ring(nullptr);
  ASSERT_TRUE(test::BuildCTab(Ring, test::Cyclohexane));
  Ring.SetConnTo(6, 1, 0);
  Ring.SetTypConn(6, 1, 0);
  ExpectSameRingsAsReference(Ring, "one-sided cyclohexane");
}

TEST(RingInRingList, TestsSetInclusion) {
  RingListType List;
  List.NrOfRings = 0;
  const RingType Five = MakeRing({1, 2, 3, 4, 5});
  EXPECT_FALSE(RingInRingList(Five, List));
  List.NrOfRings = 2;
  List.RList[1] = MakeRing({7, 8, 9});
  List.RList[2] = MakeRing({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  EXPECT_TRUE(RingInRingList(Five, List));
  EXPECT_TRUE(RingInRingList(MakeRing({5, 4, 3, 2, 1}), List));  // order does not matter
  EXPECT_FALSE(RingInRingList(MakeRing({1, 2, 11}), List));
}

TEST(RingInRingList, ReadsNoMoreThanTheListHolds) {
  RingListType List;
  List.NrOfRings = 5000;
  for (RingType& R : List.RList) R = MakeRing({1, 2});
  List.RList[MaxRings].RingSize = 255;
  RingType Ring = MakeRing({3});
  Ring.RingSize = 200;
  EXPECT_FALSE(RingInRingList(Ring, List));
  EXPECT_TRUE(RingInRingList(MakeRing({2, 1}), List));
}

}  // namespace
}  // namespace orvchem
