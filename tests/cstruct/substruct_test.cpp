// Substructure search: pre-tests, anchors, bond comparison, ring closure, the order of
// arrangements, the matched-atom marks and the trace file. Each test runs in a temporary
// current directory, where the trace file "substrct.txt" is written.

#include "cstruct/substruct.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"
#include "cstruct/plain_substruct.h"
#include "cstruct/sample.h"
#include "framework/errors.h"
#include "framework/textfile.h"

namespace orvchem {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const char* const Dashes = "--------------";

class SubStrucTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OldDir = std::filesystem::current_path();
    std::string Template = (std::filesystem::temp_directory_path() / "orv_sss_XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Dir = Template;
    std::filesystem::current_path(Dir);
    MatchedAtoms.Items.fill(7);  // shows which searches reset the marks
  }
  void TearDown() override {
    std::filesystem::current_path(OldDir);
    std::filesystem::remove_all(Dir);
  }

  void Build(TCTab& Tab, const char* Atoms, const char* Bonds) {
    ASSERT_TRUE(test::BuildCTab(Tab, Atoms, Bonds));
  }
  bool Search(bool CompareBonds = false) {
    return Structure.SearchSubStruc(&Query, MatchedAtoms, CompareBonds);
  }
  static bool TraceExists() { return std::filesystem::exists(SubStrucTraceFile); }
  static std::vector<std::string> TraceLines() {
    std::ifstream In(SubStrucTraceFile);
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
    return Lines;
  }
  // Indices of the marked atoms; an entry other than 0 and 1 shows up as its negative.
  std::vector<int> Marked() const {
    std::vector<int> Atoms;
    for (int I = 1; I <= MaxAtoms; ++I) {
      if (MatchedAtoms[I] == 1) Atoms.push_back(I);
      if (MatchedAtoms[I] > 1) Atoms.push_back(-I);
    }
    return Atoms;
  }
  bool MarksUntouched() const {
    for (std::uint8_t M : MatchedAtoms) {
      if (M != 7) return false;
    }
    return true;
  }

  std::filesystem::path OldDir, Dir;
  TCTab Structure{nullptr};
  TCTab Query{nullptr};
  AtFlagType MatchedAtoms{};
};

// ------------------------------------------------------------------ arrangements

std::vector<std::vector<int>> Arrangements(int Count, int Places, int Calls) {
  SSSArrangement A;
  for (int I = 1; I <= 10; ++I) A[I] = I;
  std::vector<std::vector<int>> Seen;
  for (int C = 0; C < Calls; ++C) {
    NextArrangement(A, Places, Count);
    Seen.emplace_back(A.begin(), A.begin() + Places);
  }
  return Seen;
}

TEST(NextArrangement, ThreeTakeTwoInTheWorkedOrder) {
  EXPECT_THAT(Arrangements(3, 2, 6),
              ElementsAre(ElementsAre(1, 3), ElementsAre(2, 1), ElementsAre(2, 3),
                          ElementsAre(3, 1), ElementsAre(3, 2), ElementsAre(1, 2)));
}

TEST(NextArrangement, VisitsEverySelectionOnceInOrderEndingWithTheStart) {
  struct Case {
    int Count, Places, Calls;
  };
  for (const Case& C : {Case{1, 1, 1}, Case{4, 1, 4}, Case{4, 4, 24}, Case{5, 3, 60},
                        Case{8, 3, 336}, Case{10, 2, 90}, Case{10, 4, 5040}, Case{7, 7, 5040}}) {
    SCOPED_TRACE(testing::Message() << C.Count << " take " << C.Places);
    const auto Seen = Arrangements(C.Count, C.Places, C.Calls);
    std::vector<int> Start(C.Places);
    for (int I = 0; I < C.Places; ++I) Start[I] = I + 1;
    EXPECT_EQ(Seen.back(), Start);
    EXPECT_TRUE(std::is_sorted(Seen.begin(), Seen.end() - 1));
    EXPECT_EQ(std::set<std::vector<int>>(Seen.begin(), Seen.end()).size(), Seen.size());
    for (const auto& A : Seen) {
      EXPECT_EQ(std::set<int>(A.begin(), A.end()).size(), A.size());
      EXPECT_GE(*std::min_element(A.begin(), A.end()), 1);
      EXPECT_LE(*std::max_element(A.begin(), A.end()), C.Count);
    }
  }
}

TEST(NextArrangement, PlacesOutsideTheArrangementChangeNothing) {
  SSSArrangement A;
  for (int I = 1; I <= 10; ++I) A[I] = I;
  const SSSArrangement Before = A;
  NextArrangement(A, 0, 5);
  NextArrangement(A, -1, 5);
  NextArrangement(A, 11, 12);
  EXPECT_EQ(A, Before);
}

// ------------------------------------------------------------------ pre-tests

struct PreTestCase {
  const char* Name;
  const char* QueryAtoms;
  const char* QueryBonds;
  const char* Atoms;
  const char* Bonds;
};

class PreTestTest : public SubStrucTest, public ::testing::WithParamInterface<PreTestCase> {};

TEST_P(PreTestTest, RejectsBeforeAnyPairIsTried) {
  const PreTestCase& C = GetParam();
  Build(Query, C.QueryAtoms, C.QueryBonds);
  Build(Structure, C.Atoms, C.Bonds);
  EXPECT_FALSE(Search());
  EXPECT_FALSE(TraceExists());
  EXPECT_TRUE(MarksUntouched());
}

INSTANTIATE_TEST_SUITE_P(
    SubStruc, PreTestTest,
    ::testing::Values(PreTestCase{"MoreAtoms", "C C C", "1-2 2-3", "C C", "1-2"},
                      PreTestCase{"MissingElement", "C N", "1-2", "C C O", "1-2 2-3"},
                      PreTestCase{"FewerOfAnElement", "O C O", "1-2 2-3", "O C C", "1-2 2-3"},
                      PreTestCase{"OneRingMore", "C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1",
                                  "C C C C C C", "1-2 2-3 3-4 4-5 5-6"},
                      PreTestCase{"EmptyTables", "", "", "", ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ------------------------------------------------------------------ anchors

TEST_F(SubStrucTest, LoneHeteroAtomIsFoundAtTheFirstAtomWhoseAttribCoversIt) {
  Build(Query, "O", "");
  Query.SetAttrib(1, 64);
  Build(Structure, "C O C O C", "1-2 2-3 3-4 4-5");
  Structure.SetAttrib(2, 1);
  Structure.SetAttrib(4, 65);
  EXPECT_TRUE(Search());
  EXPECT_THAT(Marked(), ElementsAre(4));
  EXPECT_THAT(TraceLines(), ElementsAre("level=0  0 0 2 1", "F F", "final: F", Dashes,
                                        "level=0  0 0 4 1", "T F", "final: T", Dashes));
}

TEST_F(SubStrucTest, AnchorIsTheFirstQueryAtomThatIsNotCarbon) {
  Build(Query, "C C N O", "1-2 2-3 3-4");
  Build(Structure, "O N C C C", "1-2 2-3 3-4 4-5");
  EXPECT_TRUE(Search());
  const auto Lines = TraceLines();
  ASSERT_FALSE(Lines.empty());
  EXPECT_EQ(Lines[0], "level=0  0 0 2 3");  // the nitrogen, paired only with nitrogens
  EXPECT_THAT(Marked(), ElementsAre(1, 2, 3, 4));
}

TEST_F(SubStrucTest, AllCarbonQueryAnchorsAtItsFirstAtomAndTriesEveryStructureAtom) {
  Build(Query, "C C", "1-2");
  Build(Structure, "O N C C", "1-2 2-3 3-4");
  EXPECT_TRUE(Search());
  EXPECT_THAT(TraceLines(), ElementsAre("level=0  0 0 1 1", "F F", "final: F", Dashes,  //
                                        "level=0  0 0 2 1", "F F", "final: F", Dashes,  //
                                        "level=0  0 0 3 1", "T F",                      //
                                        "level=1  3 1 2 2", "F F", "final: F", Dashes,  //
                                        "level=1  3 1 4 2", "T F", "final: T", Dashes,  //
                                        "final: T", Dashes));
  EXPECT_THAT(Marked(), ElementsAre(3, 4));
}

// ------------------------------------------------------------------ comparisons

TEST_F(SubStrucTest, BondTypesCountOnlyWhenCompared) {
  Build(Query, "C C", "1=2");
  Build(Structure, "C C", "1-2");
  EXPECT_TRUE(Search(false));
  EXPECT_FALSE(Search(true));
  Build(Structure, "C C", "1=2");
  EXPECT_TRUE(Search(true));
}

TEST_F(SubStrucTest, ChargeAndMassAreNotCompared) {
  Build(Query, "N+ 13C", "1-2");
  Build(Structure, "C N", "1-2");
  EXPECT_TRUE(Search());
}

TEST_F(SubStrucTest, RingAttributesMatchOnlyRingAtoms) {
  Build(Query, "C O", "1-2");
  Query.SetAttrib(1, 32);  // the carbon must be a ring atom
  Build(Structure, "C O C C C", "1-2 3-4 4-5 5-3 3-2");
  Structure.SetAttrib(1, 65);
  for (int I = 3; I <= 5; ++I) Structure.SetAttrib(I, 34);
  EXPECT_TRUE(Search());
  EXPECT_THAT(Marked(), ElementsAre(2, 3));
  Structure.SetAttrib(3, 1);
  EXPECT_FALSE(Search());
}

TEST_F(SubStrucTest, EachQueryNeighbourNeedsAStructureNeighbourOfItsOwn) {
  // A carbon bearing N, O, O is not a carbon bearing N, O, C, although an oxygen is
  // bonded to it and the structure holds a second oxygen elsewhere.
  Build(Query, "N C O O", "1-2 2-3 2-4");
  Build(Structure, "N C O C O", "1-2 2-3 2-4 4-5");
  EXPECT_FALSE(Search());
  Build(Structure, "N C O O C", "1-2 2-3 2-4 2-5");
  EXPECT_TRUE(Search());
}

// ------------------------------------------------------------------ rings

TEST_F(SubStrucTest, SixRingIsFoundWalkingRoundItOnceInEachDirection) {
  Build(Query, test::Cyclohexane.Atoms, test::Cyclohexane.Bonds);
  Build(Structure, "C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7");
  EXPECT_TRUE(Search());
  EXPECT_THAT(Marked(), ElementsAre(1, 2, 3, 4, 5, 6));
  // The anchor pair and one pair per atom in each direction, all fitting; the two pairs
  // that close the ring report it.
  const auto Lines = TraceLines();
  EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "T T"), 2);
  EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "T F"), 9);
  EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "final: T"), 11);
}

TEST_F(SubStrucTest, TheBondThatClosesARingIsNotCompared) {
  Build(Query, "C C C C C C", "1-2 2-3 3-4 4-5 5-6 6=1");
  Build(Structure, test::Cyclohexane.Atoms, test::Cyclohexane.Bonds);
  EXPECT_FALSE(Search(true));
  // Walking from the anchor over atom 2, the pair (2, 6) closes the ring over the double
  // bond and fits; only walking the other way round compares that bond.
  const auto Lines = TraceLines();
  const auto Closing = std::find(Lines.begin(), Lines.end(), "level=5  3 5 2 6");
  ASSERT_NE(Closing, Lines.end());
  EXPECT_EQ(*(Closing + 1), "T T");
  EXPECT_TRUE(Search(false));
}

TEST_F(SubStrucTest, FiveRingIsNotFoundInCyclohexane) {
  Build(Query, "C C C C C", "1-2 2-3 3-4 4-5 5-1");
  Build(Structure, "C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7");
  EXPECT_FALSE(Search());
}

TEST_F(SubStrucTest, LargerRingIsNotFoundByWalkingRoundASmallerOneTwice) {
  // Cyclohexane in 1,2-dimethylcyclobutane: the walk may not come back to a structure
  // atom that is already on its path.
  Build(Query, test::Cyclohexane.Atoms, test::Cyclohexane.Bonds);
  Build(Structure, "C C C C C C", "1-2 2-3 3-4 4-1 1-5 2-6");
  EXPECT_FALSE(Search());
}

TEST_F(SubStrucTest, FusedRingsAreFound) {
  Build(Query, test::Naphthalene.Atoms, test::Naphthalene.Bonds);
  Build(Structure, "C C C C C C C C C C C O",
        "1:2 2:3 3:4 4:5 5:6 6:1 5:7 7:8 8:9 9:10 10:6 3-11 11=12");
  EXPECT_TRUE(Search(true));
  EXPECT_THAT(Marked(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
}

// ------------------------------------------------------------------ marks

TEST_F(SubStrucTest, ChainFoundFromItsEndMarksExactlyItsAtoms) {
  Build(Query, "O C C", "1-2 2-3");
  Build(Structure, "C C C O C C", "1-2 2-3 3-4 4-5 5-6");
  EXPECT_TRUE(Search());
  EXPECT_THAT(Marked(), ElementsAre(2, 3, 4));
}

TEST_F(SubStrucTest, MarksKeepABranchThatAnotherArrangementReplaced) {
  // At atom 2 the query carbon first goes to atom 3, its nitrogen neighbour then finds no
  // nitrogen; the match found later uses atoms 5 and 4, but the mark of atom 3 stays.
  Build(Query, "O C C N", "1-2 2-3 2-4");
  Build(Structure, "O C C N C", "1-2 2-3 2-4 2-5");
  EXPECT_TRUE(Search());
  EXPECT_THAT(Marked(), ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(SubStrucTest, MarksMissAnAtomThatALaterFailingPairUsedAgain) {
  // Atom 3 takes query atom 3 in the match found; query atom 5 then tries atom 3, fits,
  // fails further on and clears its mark.
  Build(Query, "O C C C C N", "1-2 2-3 2-4 4-5 5-6");
  Build(Structure, "O C C C C N", "1-2 2-3 2-4 4-5 4-3 5-6");
  EXPECT_TRUE(Search());
  EXPECT_THAT(Marked(), ElementsAre(1, 2, 4, 5, 6));
}

TEST_F(SubStrucTest, EveryAnchorStartsAfreshAndAFailedSearchLeavesNoMarks) {
  Build(Query, "O C N", "1-2 2-3");
  Build(Structure, "O C C N", "1-2 2-3 3-4");
  EXPECT_FALSE(Search());
  EXPECT_THAT(Marked(), IsEmpty());
}

// ------------------------------------------------------------------ trace

TEST_F(SubStrucTest, TraceNestsTheLinesOfTheCallsAPairMakes) {
  Build(Query, "C O", "1-2");
  Build(Structure, "C O", "1-2");
  EXPECT_TRUE(Search());
  EXPECT_TRUE(Search());
  const std::vector<std::string> One{"level=0  0 0 2 2", "T F",  "level=1  2 2 1 1", "T F",
                                     "final: T",         Dashes, "final: T",         Dashes};
  std::vector<std::string> Two = One;
  Two.insert(Two.end(), One.begin(), One.end());
  EXPECT_THAT(TraceLines(), ElementsAreArray(Two));
}

TEST_F(SubStrucTest, TraceStartsOnANewLineAfterATextWithoutLineEnd) {
  std::ofstream(SubStrucTraceFile) << "kept";
  Build(Query, "O", "");
  Build(Structure, "O", "");
  EXPECT_TRUE(Search());
  EXPECT_THAT(TraceLines(), ElementsAre("kept", "level=0  0 0 1 1", "T F", "final: T", Dashes));
}

TEST_F(SubStrucTest, TraceThatCannotBeWrittenFailsTheSearchBeforeAnyMark) {
  std::filesystem::create_directory(SubStrucTraceFile);
  Build(Query, "O", "");
  Build(Structure, "O", "");
  EXPECT_THROW(Search(), EInOutError);
  EXPECT_TRUE(MarksUntouched());
}

struct LineCollector : TSSSTrace {
  void AddLine(std::string_view Line) override { Lines.emplace_back(Line); }
  void EndSearch() override { ++Ends; }
  std::vector<std::string> Lines;
  int Ends = 0;
};

TEST_F(SubStrucTest, TraceGoesWhereTheCallerSendsItOrNowhere) {
  Build(Query, test::Benzene.Atoms, test::Benzene.Bonds);
  Build(Structure, test::Naphthalene.Atoms, test::Naphthalene.Bonds);
  LineCollector Collector;
  EXPECT_TRUE(Structure.SearchSubStruc(&Query, MatchedAtoms, true, &Collector));
  EXPECT_EQ(Collector.Ends, 1);
  EXPECT_FALSE(TraceExists());
  const std::vector<int> ByCollector = Marked();

  EXPECT_TRUE(Structure.SearchSubStruc(&Query, MatchedAtoms, true, nullptr));
  EXPECT_EQ(Marked(), ByCollector);
  EXPECT_FALSE(TraceExists());

  EXPECT_TRUE(Search(true));
  EXPECT_EQ(TraceLines(), Collector.Lines);
}

TEST_F(SubStrucTest, FileTraceWritesLongTracesWhole) {
  // A trace longer than one written piece, through one trace object used twice: a chain
  // that ends in a double bond, tried along every path of a fused ring strip.
  Build(Query, test::RepeatAtom("C", 10).c_str(), "1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9=10");
  Build(Structure, test::RepeatAtom("C", 26).c_str(), test::FusedStripBonds(6).c_str());
  LineCollector Collector;
  EXPECT_FALSE(Structure.SearchSubStruc(&Query, MatchedAtoms, true, &Collector));
  std::size_t Bytes = 0;
  for (const std::string& Line : Collector.Lines) Bytes += Line.size() + 1;
  ASSERT_GT(Bytes, std::size_t{1} << 16);
  TSSSFileTrace File("other.txt");
  EXPECT_FALSE(Structure.SearchSubStruc(&Query, MatchedAtoms, true, &File));
  EXPECT_FALSE(Structure.SearchSubStruc(&Query, MatchedAtoms, true, &File));
  std::ifstream In("other.txt");
  std::vector<std::string> Lines;
  for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
  std::vector<std::string> Twice = Collector.Lines;
  Twice.insert(Twice.end(), Collector.Lines.begin(), Collector.Lines.end());
  EXPECT_EQ(Lines, Twice);
}

// ------------------------------------------------------------------ malformed tables

TEST_F(SubStrucTest, AtomsWithTenBondsAreMatchedOnEveryPlace) {
  const std::string Atoms = "N " + test::RepeatAtom("C", 9) + " O";
  std::string Bonds;
  for (int I = 2; I <= 11; ++I) Bonds += "1-" + std::to_string(I) + " ";
  Build(Query, Atoms.c_str(), Bonds.c_str());
  Build(Structure, Atoms.c_str(), Bonds.c_str());
  ASSERT_EQ(Structure.GetNBonds(1), 10);
  EXPECT_TRUE(Structure.SearchSubStruc(&Query, MatchedAtoms, false, nullptr));
  EXPECT_THAT(Marked(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
}

TEST_F(SubStrucTest, BondsToAtomsBeyondTheTableNeverPair) {
  // Both tables list a partner beyond their atoms. Those atoms read as element 0 on both
  // sides, yet they are no atoms and get no mark.
  Build(Query, "C", "");
  Query.EnterConn(1, 50, 1);
  Build(Structure, "C", "");
  Structure.EnterConn(1, 200, 1);
  EXPECT_FALSE(Search());
  EXPECT_THAT(Marked(), IsEmpty());
}

TEST_F(SubStrucTest, BondOfAQueryAtomToItselfEnds) {
  Build(Query, "O C", "1-2");
  Query.EnterConn(2, 2, 1);
  Build(Structure, "O C C", "1-2 2-3");
  EXPECT_FALSE(Search());
  EXPECT_THAT(Marked(), IsEmpty());
}

// ------------------------------------------------------------------ against the plain search

// Collects the trace lines of searches.
class TraceLines : public TSSSTrace {
 public:
  void AddLine(std::string_view Line) override { Lines.emplace_back(Line); }
  std::vector<std::string> Lines;
};

// The search as documented, without shortcuts: the same answer and the same 63 marks (from
// marks that show which entries a search writes), and with a trace the same lines.
void ExpectSameAsThePlainSearch(const TCTab& Structure, const TCTab& Query, bool CompareBonds,
                                bool WithTrace, const std::string& Name) {
  AtFlagType Expected, Found;
  Expected.Items.fill(7);
  Found.Items.fill(7);
  std::vector<std::string> ExpectedLines;
  const bool ExpectedResult = test::ReferenceSubStruc(Structure, Query, Expected, CompareBonds,
                                                      WithTrace ? &ExpectedLines : nullptr)
                                  .Run();
  TraceLines Lines;
  ASSERT_EQ(Structure.SearchSubStruc(&Query, Found, CompareBonds, WithTrace ? &Lines : nullptr),
            ExpectedResult)
      << Name;
  ASSERT_EQ(Found, Expected) << Name << ": marks";
  ASSERT_EQ(Lines.Lines, ExpectedLines) << Name << ": trace";
}

// Queries of the tool's tests, and branched ones whose steps place two or three neighbours.
std::vector<std::unique_ptr<TCTab>> SampleQueries() {
  std::vector<std::unique_ptr<TCTab>> Queries;
  for (const char* Name : {"benzene", "carboxylic_acid", "cyclohexane", "chlorobenzene", "amide",
                           "ester", "nitrile"}) {
    Queries.push_back(std::make_unique<TCTab>(nullptr));
    TextFile In = TextFile::OpenRead(std::string(ORV_TEST_DATA_DIR) + "/query_" + Name + ".mol");
    EXPECT_TRUE(Queries.back()->ReadFromMDLMolFile(In)) << Name;
  }
  const std::pair<const char*, const char*> Branched[] = {
      {"N C C C C", "1-2 2-3 2-4 2-5"},                  // tert-butyl on nitrogen
      {"C C C C", "1-2 1-3 1-4"},                        // isobutane: all carbon, three places
      {"C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7"},  // toluene
      {"O C C C", "1-2 2-3 3-4 4-2"},                    // cyclopropyl on oxygen
  };
  for (const auto& [Atoms, Bonds] : Branched) {
    Queries.push_back(std::make_unique<TCTab>(nullptr));
    EXPECT_TRUE(test::BuildCTab(*Queries.back(), Atoms, Bonds)) << Bonds;
  }
  return Queries;
}

TEST(SubStrucSearch, SameAsThePlainSearchOnTheSample) {
  const std::vector<std::unique_ptr<TCTab>> Queries = SampleQueries();
  const int Records = test::ForEachSampleRecord([&](TCTab& Tab, int Record) {
    for (std::size_t Q = 0; Q < Queries.size(); ++Q) {
      for (const bool CompareBonds : {false, true}) {
        // Traces of every query on the first records only: they are long.
        ExpectSameAsThePlainSearch(
            Tab, *Queries[Q], CompareBonds, Record <= 150,
            "record " + std::to_string(Record) + ", query " + std::to_string(Q + 1));
      }
    }
  });
  EXPECT_GT(Records, 4900);
}

// Structures whose lists name a partner twice, an atom itself or beyond the table, or
// forget a partner, searched for the branched and ring queries.
TEST(SubStrucSearch, SameAsThePlainSearchOnOddLists) {
  const std::vector<std::unique_ptr<TCTab>> Queries = SampleQueries();
  std::mt19937 Random(51);
  const auto Uniform = [&](int Lo, int Hi) {
    return std::uniform_int_distribution<int>(Lo, Hi)(Random);
  };
  for (int Graph = 0; Graph < 200; ++Graph) {
    const int N = Uniform(4, 20);
    std::string Atoms, Bonds;
    for (int A = 1; A <= N; ++A) Atoms += Uniform(0, 5) == 0 ? "N " : "C ";
    for (int A = 2; A <= N; ++A)
      Bonds += std::to_string(Uniform(std::max(1, A - 4), A - 1)) + "-" + std::to_string(A) + " ";
    for (int Extra = Uniform(0, 3); Extra > 0; --Extra) {
      const int A = Uniform(1, N), B = Uniform(1, N);
      if (A != B) Bonds += std::to_string(A) + "-" + std::to_string(B) + " ";
    }
    TCTab Tab(nullptr);
    ASSERT_TRUE(test::BuildCTab(Tab, Atoms, Bonds)) << Bonds;
    std::string Edits;
    for (int Edit = Uniform(0, 2); Edit > 0; --Edit) {
      const int A = Uniform(1, N), Used = Tab.GetNBonds(A), Kind = Uniform(0, 3);
      int Slot = Used + 1, Value = 0;
      if (Kind == 0 && Used > 0) {
        Value = Tab.GetConnTo(A, Uniform(1, Used));
      } else if (Kind == 1) {
        Value = A;
      } else if (Kind == 2) {
        Value = Uniform(N + 1, MaxAtoms);
      } else if (Used > 0) {
        Slot = Uniform(1, Used);
      }
      if (Slot > MaxConns) continue;
      Tab.SetConnTo(A, Slot, static_cast<std::uint8_t>(Value));
      Edits += " " + std::to_string(A) + "[" + std::to_string(Slot) + "]=" + std::to_string(Value);
    }
    for (std::size_t Q = 0; Q < Queries.size(); ++Q) {
      ExpectSameAsThePlainSearch(Tab, *Queries[Q], false, Graph % 8 == 0,
                                 "graph " + Bonds + Edits + ", query " + std::to_string(Q + 1));
    }
  }
}

// Small random queries (a tree with a ring bond at times, branches of two and three) on
// small random structures, both of carbon and nitrogen: many steps place two or three
// neighbours on three or more, and failing branches leave marks behind.
TEST(SubStrucSearch, SameAsThePlainSearchOnRandomPairs) {
  std::mt19937 Random(5151);
  const auto Uniform = [&](int Lo, int Hi) {
    return std::uniform_int_distribution<int>(Lo, Hi)(Random);
  };
  const auto RandomTable = [&](TCTab& Tab, int N, int Reach, int Extra) {
    std::string Atoms, Bonds;
    for (int A = 1; A <= N; ++A) Atoms += Uniform(0, 3) == 0 ? "N " : "C ";
    for (int A = 2; A <= N; ++A)
      Bonds +=
          std::to_string(Uniform(std::max(1, A - Reach), A - 1)) + "-" + std::to_string(A) + " ";
    for (; Extra > 0; --Extra) {
      const int A = Uniform(1, N), B = Uniform(1, N);
      if (A != B) Bonds += std::to_string(A) + "-" + std::to_string(B) + " ";
    }
    EXPECT_TRUE(test::BuildCTab(Tab, Atoms, Bonds)) << Bonds;
    return Atoms + "/ " + Bonds;
  };
  for (int Pair = 0; Pair < 3000; ++Pair) {
    TCTab Structure(nullptr), Query(nullptr);
    const std::string S = RandomTable(Structure, Uniform(4, 16), 3, Uniform(0, 4));
    const std::string Q = RandomTable(Query, Uniform(2, 6), 2, Uniform(0, 1));
    ExpectSameAsThePlainSearch(Structure, Query, Uniform(0, 3) == 0, Pair % 16 == 0,
                               "structure " + S + ", query " + Q);
  }
}

}  // namespace
}  // namespace orvchem
