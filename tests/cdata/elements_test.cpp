/*
 * Checks the element lookups against fixed values and against each other. Symbol parsing must
 * invert CElemSymb over atomic numbers 1 to kMaxAtomicNumber, and every lookup must give an empty
 * string or zero outside that range. Weights, radii and periodic-table cells are compared with
 * stored numbers. NumOuterElectrons is checked against a count taken from the written-out
 * configuration of FullElectronConfig, so the two tables must agree except at the two elements the
 * last test exempts.
 */
#include "cdata/elements.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "cdata/configuration.h"

namespace orvchem {
using namespace std::string_literals;
namespace {

TEST(AtomicNumberTest, MatchesWholeSymbolExactly) {
  // Only the exact, case-sensitive whole symbol matches: case variants, padded, longer, two-byte
  // non-ASCII and NUL-carrying inputs all give 0. The "C\0"s literal keeps its NUL, so a lookup
  // that stopped reading at the NUL would return 6 instead.
  const std::pair<std::string, std::int32_t> Cases[] = {
      {"C", 6},  {"Cl", 17}, {"H", 1}, {"Lr", 103}, {"cl", 0},  {"CL", 0},       {"D", 0},
      {" C", 0}, {"C ", 0},  {"", 0},  {"Xx", 0},   {"Cla", 0}, {"\xC3\xA9", 0}, {"C\0"s, 0}};
  for (const auto& [Symbol, Expected] : Cases) {
    EXPECT_EQ(AtomicNumber(Symbol), Expected) << '"' << Symbol << '"';
  }
}

TEST(AtomicNumberTest, InvertsCElemSymbForEveryElement) {
  for (std::int32_t Z = 1; Z <= kMaxAtomicNumber; ++Z) EXPECT_EQ(AtomicNumber(CElemSymb(Z)), Z);
}

TEST(ElementLookupTest, OutOfRangeGivesNeutralResults) {
  // 104 is one past Lr, the last stored element; both neighbours of the valid range and a far-off
  // value give empty strings and zeros, while the checks after the loop confirm that 1 and 103 are
  // inside.
  for (const std::int32_t Z : {-1, 0, 104, 1000}) {
    EXPECT_EQ(CElemSymb(Z), "");
    EXPECT_EQ(CElemName(Z), "");
    EXPECT_EQ(IntAtWeight(Z), 0);
    EXPECT_EQ(ExactAtWeight(Z), 0.0);
    EXPECT_EQ(ChemAtWeight(Z), 0.0);
    EXPECT_EQ(VDWRadius(Z), 0.0);
    EXPECT_EQ(NumOuterElectrons(Z), 0);
  }
  EXPECT_EQ(CElemSymb(1), "H");
  EXPECT_EQ(CElemSymb(103), "Lr");
}

TEST(ElementLookupTest, NamesKeepTheirStoredSpelling) {
  const std::pair<std::int32_t, std::string> Cases[] = {
      {1, "hydrogen"}, {3, "litium"},     {9, "flourine"}, {13, "aluminum"},   {23, "vanadin"},
      {55, "cesium"},  {61, "prometium"}, {89, "actinum"}, {103, "lawrencium"}};
  for (const auto& [Z, Name] : Cases) EXPECT_EQ(CElemName(Z), Name);
}

TEST(ElementLookupTest, Weights) {
  struct Case {
    std::int32_t Z;
    std::int32_t Int;
    double Exact;
    double Chem;
  };
  // Technetium and lawrencium have no chemical weight and give 0.0, yet their integer and exact
  // weights are set; EXPECT_EQ on doubles means the exact values must match the stored ones bit
  // for bit.
  const Case Cases[] = {{1, 1, 1.007825, 1.00797},    {6, 12, 12.0, 12.01115},
                        {17, 35, 34.968854, 35.453},  {43, 97, 96.905, 0.0},
                        {46, 106, 105.903487, 106.4}, {92, 238, 238.050816, 238.03},
                        {103, 256, 256.02, 0.0}};
  for (const Case& C : Cases) {
    EXPECT_EQ(IntAtWeight(C.Z), C.Int) << C.Z;
    EXPECT_EQ(ExactAtWeight(C.Z), C.Exact) << C.Z;
    EXPECT_EQ(ChemAtWeight(C.Z), C.Chem) << C.Z;
  }
}

TEST(ElementLookupTest, ChemicalWeightMissingForExactlyTwentyElements) {
  std::set<std::int32_t> Missing;
  for (std::int32_t Z = 1; Z <= kMaxAtomicNumber; ++Z) {
    EXPECT_GT(IntAtWeight(Z), 0) << Z;
    EXPECT_GT(ExactAtWeight(Z), 0.0) << Z;
    if (ChemAtWeight(Z) == 0.0) Missing.insert(Z);
  }
  // Nine scattered elements plus the eleven from 93 to 103 make the twenty the test name counts.
  std::set<std::int32_t> Expected{43, 61, 84, 85, 86, 87, 88, 89, 91};
  for (std::int32_t Z = 93; Z <= 103; ++Z) Expected.insert(Z);
  EXPECT_EQ(Missing, Expected);
}

TEST(ElementLookupTest, VanDerWaalsRadiusOnlyUpToIodine) {
  const std::pair<std::int32_t, double> Cases[] = {{1, 1.20}, {6, 1.80}, {5, 0.98}, {53, 2.15},
                                                   {2, 0.0},  {26, 0.0}, {54, 0.0}, {0, 0.0}};
  for (const auto& [Z, Radius] : Cases) EXPECT_DOUBLE_EQ(VDWRadius(Z), Radius) << Z;
  int Stored = 0;
  for (std::int32_t Z = 1; Z <= kMaxAtomicNumber; ++Z) Stored += VDWRadius(Z) > 0.0;
  // Sixteen elements, all at or below iodine (53), have a stored radius; 2, 26 and 54 show that
  // elements inside that range can still have none.
  EXPECT_EQ(Stored, 16);
}

TEST(PerSysCoordTest, GridCells) {
  struct Case {
    std::int32_t Z, Col, Row;
  };
  // Columns run 0 to 17 and rows 0 to 8; 57 and 89 sit in column 2 of rows 5 and 6, while 58 and
  // 90 start the two rows below the main table. Out-of-range numbers set both outputs to 0,
  // overwriting the -1 the loop preloads.
  const Case Cases[] = {{1, 0, 0},  {2, 17, 0},  {5, 12, 1},  {57, 2, 5}, {72, 3, 5},
                        {89, 2, 6}, {58, 4, 7},  {71, 17, 7}, {90, 4, 8}, {103, 17, 8},
                        {0, 0, 0},  {104, 0, 0}, {-5, 0, 0}};
  for (const Case& C : Cases) {
    std::int32_t Col = -1, Row = -1;
    PerSysCoord(C.Z, Col, Row);
    EXPECT_EQ(Col, C.Col) << C.Z;
    EXPECT_EQ(Row, C.Row) << C.Z;
  }
}

TEST(PerSysCoordTest, EveryElementHasItsOwnCell) {
  std::set<std::pair<std::int32_t, std::int32_t>> Cells;
  for (std::int32_t Z = 1; Z <= kMaxAtomicNumber; ++Z) {
    std::int32_t Col = -1, Row = -1;
    PerSysCoord(Z, Col, Row);
    EXPECT_TRUE(Col >= 0 && Col < 18 && Row >= 0 && Row < 9) << Z;
    Cells.insert({Col, Row});
  }
  // 103 distinct cells for 103 elements proves that no two elements share a cell.
  EXPECT_EQ(Cells.size(), static_cast<std::size_t>(kMaxAtomicNumber));
}

// s and p electrons of the highest occupied shell of the written-out configuration.
std::int32_t OuterElectronsOf(const std::string& Full) {
  int HighestShell = 0;
  int Count = 0;
  // Each step jumps past the next blank; when there is none, find returns npos and npos + 1 wraps
  // to 0, so the break at the end of the body is what stops the loop after the last entry.
  for (std::size_t P = 0; P < Full.size(); P = Full.find(' ', P) + 1) {
    // Each entry is read as a single-digit shell number, one subshell letter, then the electron
    // count, which stoi reads up to the next blank.
    const int Shell = Full[P] - '0';
    const char Subshell = Full[P + 1];
    const int Electrons = std::stoi(Full.substr(P + 2));
    // A higher shell restarts the count, and lower-shell entries met later are ignored. For "1s2
    // 2s2 2p4" the loop ends at shell 2 with 2 + 4 = 6; d electrons of the top shell never count.
    if (Shell > HighestShell) {
      HighestShell = Shell;
      Count = 0;
    }
    if (Shell == HighestShell && (Subshell == 's' || Subshell == 'p')) Count += Electrons;
    if (Full.find(' ', P) == std::string::npos) break;
  }
  return Count;
}

TEST(NumOuterElectronsTest, FollowsConfigurationsExceptTcAndPd) {
  for (std::int32_t Z = 1; Z <= kMaxAtomicNumber; ++Z) {
    // Technetium and palladium are left out of the comparison and checked against the fixed values
    // 2 and 0 after the loop.
    if (Z == 43 || Z == 46) continue;
    EXPECT_EQ(NumOuterElectrons(Z), OuterElectronsOf(FullElectronConfig(Z))) << Z;
  }
  EXPECT_EQ(NumOuterElectrons(43), 2);
  EXPECT_EQ(NumOuterElectrons(46), 0);
  EXPECT_EQ(NumOuterElectrons(2), 2);
  EXPECT_EQ(NumOuterElectrons(54), 8);
}

}  // namespace
}  // namespace orvchem
