// Ring perception: smallest rings through an atom, the molecule's ring set, ring counts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"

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
