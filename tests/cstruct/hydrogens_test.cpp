// Hydrogen counts, molecular formula, chemical weight and removal of hydrogen atoms.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cdata/elements.h"
#include "cstruct/builder.h"
#include "cstruct/ctab.h"
#include "cstruct/sample.h"

namespace orvchem {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<int> HCounts(const TCTab& Tab) {
  std::vector<int> Out;
  for (int I = 1; I <= Tab.NAtoms(); ++I) Out.push_back(Tab.NrHAtoms(I));
  return Out;
}

struct HCase {
  const char* Name;
  std::string Atoms;
  std::string Bonds;
  std::vector<int> PerAtom;
  int Total;
};

class NrHAtomsTest : public ::testing::TestWithParam<HCase> {};

TEST_P(NrHAtomsTest, CountsExplicitAndImplicitHydrogens) {
  const HCase& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds));
  EXPECT_THAT(HCounts(Tab), ElementsAreArray(C.PerAtom));
  EXPECT_EQ(Tab.CalcMissingH(), C.Total);
}

INSTANTIATE_TEST_SUITE_P(
    Molecules, NrHAtomsTest,
    ::testing::Values(
        HCase{"Methane", "C", "", {4}, 4},
        HCase{"Benzene", test::Benzene.Atoms, test::Benzene.Bonds, std::vector<int>(6, 1), 6},
        // A substituted aromatic carbon has none left.
        HCase{"Toluene", test::Toluene.Atoms, test::Toluene.Bonds, {0, 1, 1, 1, 1, 1, 3}, 8},
        HCase{"Pyridine", "N C C C C C", "1:2 2:3 3:4 4:5 5:6 6:1", {0, 1, 1, 1, 1, 1}, 5},
        HCase{"Pyrrole", "N C C C C", "1:2 2:3 3:4 4:5 5:1", {0, 1, 1, 1, 1}, 4},
        HCase{"Ammonium", "N+", "", {4}, 4}, HCase{"Hydroxide", "O-", "", {1}, 1},
        // The charge only counts while the valence is not reached.
        HCase{"Tetramethylammonium", "N+ C C C C", "1-2 1-3 1-4 1-5", {0, 3, 3, 3, 3}, 12},
        HCase{"Trimethylammonium", "N+ C C C", "1-2 1-3 1-4", {0, 3, 3, 3}, 9},
        HCase{"Acetate", "C C O O-", "1-2 2=3 2-4", {3, 0, 0, 0}, 3},
        // R-N#C: the nitrogen takes back the hydrogen its terminal carbon received.
        HCase{"MethylIsocyanide", "C N C", "1-2 2#3", {3, -1, 1}, 3},
        HCase{"Acetonitrile", "C C N", "1-2 2#3", {3, 0, 0}, 3},
        HCase{"PhosphineOxide", "P O C C", "1=2 1-3 1-4", {1, 0, 3, 3}, 7},
        HCase{"Phosphine", "P C C C", "1-2 1-3 1-4", {0, 3, 3, 3}, 9},
        HCase{"Sodium", "Na", "", {0}, 0}, HCase{"SodiumHydride", "Na H", "1-2", {1, 0}, 1},
        HCase{"Water", "O", "", {2}, 2}, HCase{"ExplicitWater", "O H H", "1-2 1-3", {2, 0, 0}, 2},
        // A hydrogen bonded only to hydrogen is not counted.
        HCase{"Dihydrogen", "H H", "1-2", {0, 0}, 0},
        HCase{"Ethanol", test::Ethanol.Atoms, test::Ethanol.Bonds, {3, 2, 1}, 6},
        HCase{"ExplicitEthanol",
              "C C O H H H H H H",
              "1-2 2-3 1-4 1-5 1-6 2-7 2-8 3-9",
              {3, 2, 1, 0, 0, 0, 0, 0, 0},
              6},
        HCase{"DimethylSulfoxide", "C S O C", "1-2 2=3 2-4", {3, 0, 0, 3}, 6},
        HCase{"Germane", "Ge", "", {4}, 4}, HCase{"Borane", "B", "", {3}, 3}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(NrHAtoms, OutOfRangeIndexGivesZero) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C", ""));
  EXPECT_EQ(Tab.NrHAtoms(0), 0);
  EXPECT_EQ(Tab.NrHAtoms(2), 0);
  EXPECT_EQ(Tab.NrHAtoms(-1), 0);
  EXPECT_EQ(Tab.NrHAtoms(1000), 0);
}

TEST(NrHAtoms, PartnerBeyondTheTableIsReadAsNoAtom) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C", ""));
  Tab.EnterConn(1, 40, 1);  // one side of a bond to an atom that does not exist
  EXPECT_EQ(Tab.NrHAtoms(1), 3);
}

using Entry = std::tuple<int, int, int>;  // atomic number, mass, count

std::vector<Entry> Entries(const TFormulaRec& F) {
  std::vector<Entry> Out;
  for (int I = 1; I <= F.FLeng; ++I) Out.emplace_back(F.AtNum[I], F.AtWgt[I], F.AtCnt[I]);
  return Out;
}

struct FormulaCase {
  const char* Name;
  std::string Atoms;
  std::string Bonds;
  std::vector<Entry> Expected;
};

class CalcMolecularFormulaTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(CalcMolecularFormulaTest, ListsEntriesInFormulaOrder) {
  const FormulaCase& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds));
  TFormulaRec F;
  F.FLeng = 7;  // stale contents are replaced
  ASSERT_TRUE(Tab.CalcMolecularFormula(F));
  EXPECT_THAT(Entries(F), ElementsAreArray(C.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Molecules, CalcMolecularFormulaTest,
    ::testing::Values(
        FormulaCase{"Methane", "C", "", {{6, 12, 1}, {1, 1, 4}}},
        FormulaCase{"Ethanol",
                    test::Ethanol.Atoms,
                    test::Ethanol.Bonds,
                    {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}},
        FormulaCase{"ExplicitEthanol",
                    "H C H H C O H H H",
                    "2-1 2-3 2-4 2-5 5-6 5-7 5-8 6-9",
                    {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}},
        // Isotopes are separate entries, first seen first, ahead of hydrogen.
        FormulaCase{"LabelledEthane", "13C C", "1-2", {{6, 13, 1}, {6, 12, 1}, {1, 1, 6}}},
        // Deuterium atoms are hydrogen atoms: counted through their neighbour at mass 1.
        FormulaCase{"Deuteromethane", "C 2H", "1-2", {{6, 12, 1}, {1, 1, 4}}},
        // Elements outside the order come last, in the order of the table.
        FormulaCase{"Mixed",
                    "Na Cl C S K I O N P F Br",
                    "3-4 3-6 3-7 3-8 4-9 4-10 4-11",
                    {{6, 12, 1},
                     {1, 1, 6},
                     {7, 14, 1},
                     {8, 16, 1},
                     {16, 32, 1},
                     {15, 31, 1},
                     {9, 19, 1},
                     {17, 35, 1},
                     {35, 79, 1},
                     {53, 127, 1},
                     {11, 23, 1},
                     {19, 39, 1}}},
        FormulaCase{"Empty", "", "", {}}, FormulaCase{"OnlyHydrogen", "H H", "1-2", {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

std::string DistinctCarbons(int N) {
  std::string Atoms;
  for (int I = 0; I < N; ++I) Atoms += std::to_string(100 + I) + "C ";
  return Atoms;
}

TEST(CalcMolecularFormula, TwentyEntriesFitTheRecord) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, DistinctCarbons(19), ""));
  TFormulaRec F;
  ASSERT_TRUE(Tab.CalcMolecularFormula(F));
  EXPECT_EQ(F.FLeng, 20);
  EXPECT_EQ(Entries(F).back(), Entry(1, 1, 76));
}

TEST(CalcMolecularFormula, TwentyOneEntriesFailAndLeaveTheRecord) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, DistinctCarbons(20), ""));
  TFormulaRec F;
  F.FLeng = 1;
  F.AtNum[1] = 8;
  F.AtWgt[1] = 16;
  F.AtCnt[1] = 2;
  const TFormulaRec Before = F;
  EXPECT_FALSE(Tab.CalcMolecularFormula(F));
  EXPECT_EQ(F.FLeng, Before.FLeng);
  EXPECT_EQ(F.AtNum, Before.AtNum);
  EXPECT_EQ(F.AtWgt, Before.AtWgt);
  EXPECT_EQ(F.AtCnt, Before.AtCnt);
}

// The hydrogen count has one byte in the record: a count that does not fit fails instead
// of wrapping round to a wrong formula.
TEST(CalcMolecularFormula, HydrogenCountAboveAByteFails) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", ""));
  Tab.SetCharge(1, 127);  // 4 + 127 implicit hydrogens
  Tab.SetCharge(2, 120);  // 4 + 120: 255 in all
  TFormulaRec F;
  ASSERT_TRUE(Tab.CalcMolecularFormula(F));
  EXPECT_THAT(Entries(F), ElementsAre(Entry(6, 12, 2), Entry(1, 1, 255)));
  Tab.SetCharge(2, 121);
  F.FLeng = 0;
  EXPECT_FALSE(Tab.CalcMolecularFormula(F));
  EXPECT_EQ(F.FLeng, 0);
}

TEST(CalcMolecularFormula, NegativeHydrogenTotalGivesNoHydrogenEntry) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "N----", ""));
  TFormulaRec F;
  ASSERT_TRUE(Tab.CalcMolecularFormula(F));
  EXPECT_THAT(Entries(F), ElementsAre(Entry(7, 14, 1)));
}

TEST(CalcChemMolWeight, SumsAverageWeightsAndIgnoresMassNumbers) {
  const double H = ChemAtWeight(1), C = ChemAtWeight(6), O = ChemAtWeight(8);
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "13C", ""));
  EXPECT_DOUBLE_EQ(Tab.CalcChemMolWeight(), C + 4 * H);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Ethanol));
  EXPECT_DOUBLE_EQ(Tab.CalcChemMolWeight(), 2 * C + O + 6 * H);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C O H H H H H H", "1-2 2-3 1-4 1-5 1-6 2-7 2-8 3-9"));
  EXPECT_DOUBLE_EQ(Tab.CalcChemMolWeight(), 2 * C + O + 6 * H);
  Tab.Clear();
  EXPECT_EQ(Tab.CalcChemMolWeight(), 0.0);
}

// Labelled atoms (mass numbers as "M  ISO" gives them) weigh as their isotope.
TEST(CalcLabelledMolWeight, TakesTheIsotopeMassOfLabelledAtoms) {
  const double H = ChemAtWeight(1), C = ChemAtWeight(6), O = ChemAtWeight(8);
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C O H", "1-2 2-3 1-4"));
  EXPECT_DOUBLE_EQ(Tab.CalcLabelledMolWeight(), Tab.CalcChemMolWeight());
  Tab.SetMassNumber(1, 13);
  Tab.SetMassNumber(4, 2);
  EXPECT_NEAR(Tab.CalcLabelledMolWeight(), 13.0033548 + C + O + 5 * H + 2.0141018, 1e-6);
  EXPECT_DOUBLE_EQ(Tab.CalcChemMolWeight(), 2 * C + O + 6 * H);  // unchanged by labels
  Tab.SetMassNumber(3, 250);  // no such isotope: the mass number stands for its mass
  EXPECT_NEAR(Tab.CalcLabelledMolWeight(), 13.0033548 + C + 250.0 + 5 * H + 2.0141018, 1e-6);
}

// A label given by the atom block's mass-difference column weighs as one given by "M  ISO":
// as the isotope, wherever the file put it (also for an element whose weight passes 255).
TEST(CalcLabelledMolWeight, TakesTheMassFromTheMassDifferenceToo) {
  TCTab ByIso(nullptr), ByDiff(nullptr);
  ASSERT_TRUE(test::BuildCTab(ByIso, "C C O", "1-2 2-3"));
  ASSERT_TRUE(test::BuildCTab(ByDiff, "C C O", "1-2 2-3"));
  ByIso.SetMassNumber(1, 13);
  ByDiff.SetAtWeight(1, static_cast<std::uint8_t>(IntAtWeight(6) + 1));
  EXPECT_NEAR(ByDiff.CalcLabelledMolWeight(), ByIso.CalcLabelledMolWeight(), 1e-9);
  EXPECT_NEAR(ByDiff.CalcLabelledMolWeight() - ByDiff.CalcChemMolWeight(),
              13.0033548 - ChemAtWeight(6), 1e-6);
  TCTab Uranium(nullptr);
  ASSERT_TRUE(test::BuildCTab(Uranium, "U", ""));
  Uranium.SetAtWeight(1, static_cast<std::uint8_t>((IntAtWeight(92) - 3) & 0xFF));
  EXPECT_EQ(IsotopeMassNumber(Uranium.GetAtomEntries(1)), IntAtWeight(92) - 3);
}

// The one-pass composition gives what the three separate routines give, bit for bit:
// on every record of the shared sample and on tables whose formula does not fit.
void ExpectCompositionAsSeparately(const TCTab& Tab, const std::string& What) {
  const TCTab::TComposition C = Tab.CalcComposition();
  TFormulaRec F;
  const bool Fits = Tab.CalcMolecularFormula(F);
  ASSERT_EQ(C.FormulaFits, Fits) << What;
  if (Fits) {
    EXPECT_EQ(C.Formula.FLeng, F.FLeng) << What;
    EXPECT_EQ(Entries(C.Formula), Entries(F)) << What;
  } else {
    EXPECT_EQ(C.Formula.FLeng, 0) << What;
  }
  EXPECT_EQ(C.LabelledWeight, Tab.CalcLabelledMolWeight()) << What;
  EXPECT_EQ(C.MissingH, Tab.CalcMissingH()) << What;
}

TEST(CalcComposition, EqualsFormulaWeightAndHydrogensComputedApart) {
  const int Visited = test::ForEachSampleRecord([](const TCTab& Tab, int Record) {
    ExpectCompositionAsSeparately(Tab, "sample record " + std::to_string(Record));
  });
  EXPECT_EQ(Visited, 4986);
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, DistinctCarbons(20), ""));  // 21 entries
  ExpectCompositionAsSeparately(Tab, "21 entries");
  ASSERT_TRUE(test::BuildCTab(Tab, "C C O H", "1-2 2-3 1-4"));
  Tab.SetMassNumber(1, 13);
  Tab.SetMassNumber(4, 2);
  ExpectCompositionAsSeparately(Tab, "labelled");
  Tab.SetCharge(1, 127);
  Tab.SetCharge(2, 127);  // 260 hydrogens: beyond a byte
  ExpectCompositionAsSeparately(Tab, "256 hydrogens");
}

std::vector<int> Elements(const TCTab& Tab) {
  std::vector<int> Out;
  for (int I = 1; I <= Tab.NAtoms(); ++I) Out.push_back(Tab.GetAtNum(I));
  return Out;
}

TEST(RemoveHydrogen, DeletesEveryHydrogenIncludingTheLastAtom) {
  TCTab Tab(nullptr);
  // Atom 1 is hydrogen, so the last atom (also hydrogen) moves to 1 and is looked at again.
  ASSERT_TRUE(test::BuildCTab(Tab, "H C O 2H H", "1-2 2-3 3-4 2-5"));
  const int HBefore = Tab.CalcMissingH();
  Tab.RemoveHydrogen();
  EXPECT_THAT(Elements(Tab), ElementsAre(8, 6));
  EXPECT_EQ(Tab.CheckConnect(1, 2), 1);
  EXPECT_EQ(Tab.CalcMissingH(), HBefore);
  EXPECT_EQ(Tab.GetAtNum(3), 0);
}

TEST(RemoveHydrogen, TableOfHydrogenOnlyBecomesEmpty) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "H H H", "1-2"));
  Tab.RemoveHydrogen();
  EXPECT_EQ(Tab.NAtoms(), 0);
}

}  // namespace
}  // namespace orvchem
