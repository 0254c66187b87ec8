// Fragment codes, their text, and the bond and functional-group counts.

#include "cstruct/fragments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"
#include "cstruct/sample.h"

namespace orvchem {
namespace {

// Name becomes the test's suffix, and Selector picks which group FragmentCount counts.
struct GroupCase {
  const char* Name;
  const char* Atoms;
  const char* Bonds;
  FrgType Selector;
  int Expected;
};

class FragmentCountTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(FragmentCountTest, CountsTheSelectedGroup) {
  const GroupCase& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds));
  // The selector's name is printed so a failing case shows which group it counted.
  EXPECT_EQ(Tab.FragmentCount(C.Selector), C.Expected) << FrgTypeName(C.Selector);
}

constexpr const char* AceticAcid = "C C O O";
constexpr const char* AceticAcidBonds = "1-2 2=3 2-4";
constexpr const char* ChloroBenzene = "C C C C C C Cl";
// ':' marks aromatic bonds.
constexpr const char* AromaticRingAnd17 = "1:2 2:3 3:4 4:5 5:6 6:1 1-7";
// The same ring drawn with alternating single and double bonds instead of aromatic ones.
constexpr const char* KekuleRingAnd17 = "1=2 2-3 3=4 4-5 5=6 6-1 1-7";

// The cases pin each group's rule. A carboxyl carbon needs three connections, so formic acid drawn
// without hydrogens counts as CHO instead. An oxygen with a second partner makes an ester (COO)
// rather than an acid. Aromatic halogen and phenol groups need ':' bonds, so the alternating ring
// counts only in XCnt. A nitro group depends on bond types and charges, and an amide nitrogen or
// hydrazine end is not counted as an amine.
INSTANTIATE_TEST_SUITE_P(
    Molecules, FragmentCountTest,
    ::testing::Values(
        // Acetic acid drawn without hydrogens.
        GroupCase{"AceticAcid_COOH", AceticAcid, AceticAcidBonds, COOH, 1},
        GroupCase{"AceticAcid_COO", AceticAcid, AceticAcidBonds, COO, 0},
        GroupCase{"AceticAcid_AnyCO", AceticAcid, AceticAcidBonds, AnyCO, 1},
        GroupCase{"AceticAcid_AnyOH", AceticAcid, AceticAcidBonds, AnyOH, 1},
        GroupCase{"AceticAcid_NCCSgl", AceticAcid, AceticAcidBonds, NCCSgl, 1},
        GroupCase{"AceticAcid_NSglBnd", AceticAcid, AceticAcidBonds, NSglBnd, 2},
        GroupCase{"AceticAcid_NDblBnd", AceticAcid, AceticAcidBonds, NDblBnd, 1},
        GroupCase{"AceticAcid_NCCDbl", AceticAcid, AceticAcidBonds, NCCDbl, 0},
        GroupCase{"Ethene_NCCDbl", "C C", "1=2", NCCDbl, 1},
        GroupCase{"Ethyne_NTrplBnd", "C C", "1#2", NTrplBnd, 1},
        GroupCase{"Ethyne_NCCTrpl", "C C", "1#2", NCCTrpl, 1},
        GroupCase{"Acetonitrile_NCCTrpl", "C C N", "1-2 2#3", NCCTrpl, 0},
        GroupCase{"Acetonitrile_CN", "C C N", "1-2 2#3", CN, 1},
        GroupCase{"MethylIsocyanide_CN", "C N C", "1-2 2#3", CN, 0},
        GroupCase{"Benzene_NAroBnd", test::Benzene.Atoms, test::Benzene.Bonds, NAroBnd, 6},
        GroupCase{"Isobutane_NBranch", "C C C C", "1-2 1-3 1-4", NBranch, 1},
        GroupCase{"Naphthalene_NBranch", test::Naphthalene.Atoms, test::Naphthalene.Bonds, NBranch,
                  2},
        // Esters: the singly bonded oxygen has a second partner.
        GroupCase{"MethylAcetate_COO", "C C O O C", "1-2 2=3 2-4 4-5", COO, 1},
        GroupCase{"MethylAcetate_COOH", "C C O O C", "1-2 2=3 2-4 4-5", COOH, 0},
        GroupCase{"MethylAcetate_OCH3", "C C O O C", "1-2 2=3 2-4 4-5", OCH3, 1},
        GroupCase{"DimethylEther_OCH3", "C O C", "1-2 2-3", OCH3, 1},
        GroupCase{"DiethylEther_OCH3", "C C O C C", "1-2 2-3 3-4 4-5", OCH3, 0},
        // The carboxyl carbon needs three connections.
        GroupCase{"FormicAcid_COOH", "C O O", "1=2 1-3", COOH, 0},
        GroupCase{"FormicAcid_CHO", "C O O", "1=2 1-3", CHO, 1},
        GroupCase{"Acetaldehyde_CHO", "C C O", "1-2 2=3", CHO, 1},
        GroupCase{"Acetone_CHO", "C C O C", "1-2 2=3 2-4", CHO, 0},
        GroupCase{"CarbonDioxide_CHO", "O C O", "1=2 2=3", CHO, 0},
        GroupCase{"CarbonDioxide_AnyCO", "O C O", "1=2 2=3", AnyCO, 1},
        GroupCase{"Acetamide_CONR2", "C C O N", "1-2 2=3 2-4", CONR2, 1},
        GroupCase{"Acetamide_NH2", "C C O N", "1-2 2=3 2-4", NH2, 0},
        GroupCase{"Urea_NCON", "N C O N", "1-2 2=3 2-4", NCON, 1},
        GroupCase{"Urea_CONR2", "N C O N", "1-2 2=3 2-4", CONR2, 0},
        GroupCase{"Methylamine_NH2", "C N", "1-2", NH2, 1},
        GroupCase{"Dimethylamine_NHR", "C N C", "1-2 2-3", NHR, 1},
        GroupCase{"NMethylAcetamide_NHR", "C C O N C", "1-2 2=3 2-4 4-5", NHR, 0},
        GroupCase{"Triethylamine_NR2", "N C C C C C C", "1-2 2-3 1-4 4-5 1-6 6-7", NR2, 1},
        GroupCase{"Dimethylacetamide_NR2", "C C O N C C", "1-2 2=3 2-4 4-5 4-6", NR2, 0},
        GroupCase{"Dimethylacetamide_CONR2", "C C O N C C", "1-2 2=3 2-4 4-5 4-6", CONR2, 1},
        // Hydrazines: the NH2 end is no amine, the inner nitrogen counts it.
        GroupCase{"Methylhydrazine_NH2", "C N N", "1-2 2-3", NH2, 0},
        GroupCase{"Methylhydrazine_NHR", "C N N", "1-2 2-3", NHR, 0},
        GroupCase{"Methylhydrazine_NNH2", "C N N", "1-2 2-3", NNH2, 1},
        GroupCase{"Hydrazone_NNH2", "C C N N", "1-2 2=3 3-4", NNH2, 0},
        GroupCase{"Nitromethane_NO2", "C N O O", "1-2 2=3 2=4", NO2, 1},
        GroupCase{"ChargedNitromethane_NO2", "C N+ O O-", "1-2 2=3 2-4", NO2, 1},
        GroupCase{"UnchargedNitromethane_NO2", "C N O O", "1-2 2=3 2-4", NO2, 0},
        GroupCase{"Nitrosomethane_NO", "C N O", "1-2 2=3", NO, 1},
        GroupCase{"Nitromethane_NO", "C N O O", "1-2 2=3 2=4", NO, 0},
        GroupCase{"ChloroBenzene_AroCl", ChloroBenzene, AromaticRingAnd17, AroCl, 1},
        GroupCase{"ChloroBenzene_XCnt", ChloroBenzene, AromaticRingAnd17, XCnt, 1},
        GroupCase{"KekuleChloroBenzene_AroCl", ChloroBenzene, KekuleRingAnd17, AroCl, 0},
        GroupCase{"KekuleChloroBenzene_XCnt", ChloroBenzene, KekuleRingAnd17, XCnt, 1},
        GroupCase{"LoneChlorine_AroCl", "Cl", "", AroCl, 0},
        GroupCase{"BromoBenzene_AroBr", "C C C C C C Br", AromaticRingAnd17, AroBr, 1},
        GroupCase{"BromoBenzene_AroCl", "C C C C C C Br", AromaticRingAnd17, AroCl, 0},
        GroupCase{"Halomethanes_XCnt", "C F I Cl Br", "1-2 1-3 1-4 1-5", XCnt, 2},
        GroupCase{"Phenol_PhOH", "C C C C C C O", AromaticRingAnd17, PhOH, 1},
        GroupCase{"Phenol_AnyOH", "C C C C C C O", AromaticRingAnd17, AnyOH, 1},
        GroupCase{"Cyclohexanol_PhOH", "C C C C C C O", "1-2 2-3 3-4 4-5 5-6 6-1 1-7", PhOH, 0},
        GroupCase{"Acetone_AnyOH", "C C O C", "1-2 2=3 2-4", AnyOH, 0},
        GroupCase{"AcetylChloride_COX", "C C O Cl", "1-2 2=3 2-4", COX, 1},
        GroupCase{"AcetylIodide_COX", "C C O I", "1-2 2=3 2-4", COX, 1},
        GroupCase{"AcetylFluoride_COX", "C C O F", "1-2 2=3 2-4", COX, 0},
        GroupCase{"DimethylSulfoxide_AnySO", "C S O C", "1-2 2=3 2-4", AnySO, 1},
        GroupCase{"DimethylSulfone_AnySO", "C S O O C", "1-2 2=3 2=4 2-5", AnySO, 0},
        GroupCase{"Empty_NSglBnd", "", "", NSglBnd, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Values outside the enumeration, on either side, count 0.
TEST(FragmentCount, SelectorOutsideTheEnumerationGivesZero) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C O O", "1-2 2=3 2-4"));
  EXPECT_EQ(Tab.FragmentCount(static_cast<FrgType>(29)), 0);
  EXPECT_EQ(Tab.FragmentCount(static_cast<FrgType>(-1)), 0);
  EXPECT_EQ(Tab.FragmentCount(static_cast<FrgType>(1000)), 0);
}

TEST(FragmentCount, PartnerBeyondTheTableIsNoAtom) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "Cl O", ""));
  // Atoms 50 and 60 do not exist in the two-atom table.
  Tab.EnterConn(1, 50, 4);  // one side of bonds to atoms that do not exist
  Tab.EnterConn(2, 60, 1);
  EXPECT_EQ(Tab.FragmentCount(AroCl), 0);
  EXPECT_EQ(Tab.FragmentCount(PhOH), 0);
  // The Cl bond to a missing atom makes no aromatic chloride, and the O bond makes no phenol. The
  // oxygen's single bond still counts as AnyOH.
  EXPECT_EQ(Tab.FragmentCount(AnyOH), 1);
}

// The one-pass counts are the counts of each selector, on every record of the sample, on a
// ring with aromatic bonds (the sample is drawn in Kekule form) and on a table with one-sided
// bonds to atoms it does not hold.
TEST(FragmentCounts, AreTheCountsOfEachSelector) {
  // Seen adds up each selector's counts over all tables for the coverage check at the end.
  std::array<int, FrgTypeCount> Seen{};
  const auto Check = [&Seen](const TCTab& Tab, const std::string& What) {
    // FragmentCounts gives every selector in one pass, and each entry must equal the
    // single-selector count.
    const std::array<int, FrgTypeCount> All = FragmentCounts(Tab);
    for (int G = 0; G < FrgTypeCount; ++G) {
      const FrgType Selector = static_cast<FrgType>(G);
      const auto Ix = static_cast<std::size_t>(G);
      // An ASSERT inside the lambda returns only from the lambda, so a mismatch stops the checks
      // for that table alone.
      ASSERT_EQ(All[Ix], Tab.FragmentCount(Selector)) << What << ", " << FrgTypeName(Selector);
      Seen[Ix] += All[Ix];
    }
  };
  // The callback runs once per sample record; more than 4900 records shows the sample was read
  // whole.
  const int Records = test::ForEachSampleRecord(
      [&](const TCTab& Tab, int Record) { Check(Tab, "sample record " + std::to_string(Record)); });
  EXPECT_GT(Records, 4900);
  TCTab Tab(nullptr);
  // Aromatic bonds to Cl, Br and O reach AroCl, AroBr and PhOH, which the Kekulé-drawn sample
  // cannot.
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C C C Cl Br O", "1:2 2:3 3:4 4:5 5:6 6:1 1-7 3-8 5-9"));
  Check(Tab, "halophenol with aromatic bonds");
  // The table holds a carboxyl group, a nitro group, and two atoms that get one-sided bonds to
  // atoms that do not exist.
  ASSERT_TRUE(test::BuildCTab(Tab, "Cl O C C O O N O O", "3-4 4=5 4-6 7=8 7=9"));
  Tab.EnterConn(1, 50, 4);
  Tab.EnterConn(2, 60, 1);
  Check(Tab, "one-sided bonds");
  // Every selector was compared on a molecule that holds its group.
  for (int G = 0; G < FrgTypeCount; ++G)
    EXPECT_GT(Seen[static_cast<std::size_t>(G)], 0) << FrgTypeName(static_cast<FrgType>(G));
}

TEST(FrgTypeName, NamesEverySelector) {
  EXPECT_STREQ(FrgTypeName(NSglBnd), "NSglBnd");
  EXPECT_STREQ(FrgTypeName(COOH), "COOH");
  EXPECT_STREQ(FrgTypeName(NNH2), "NNH2");
  // NNH2 is 28, and 29 just past it gets an empty name.
  EXPECT_STREQ(FrgTypeName(static_cast<FrgType>(29)), "");
  EXPECT_EQ(static_cast<int>(NNH2), 28);
}

struct CodeCase {
  const char* Name;
  const char* Atoms;
  const char* Bonds;
  int AtIx;
  // The expected FragmentCode result; negative values are errors.
  std::int32_t Code;
  // The expected value written to the out parameter.
  int NOuterBonds;
  const char* Text;
};

class FragmentCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FragmentCodeTest, CodesTheAtomAndItsNeighbours) {
  const CodeCase& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds));
  // 99 shows that FragmentCode writes the out parameter in every case, error codes included.
  int NOuter = 99;
  EXPECT_EQ(Tab.FragmentCode(C.AtIx, NOuter), C.Code);
  EXPECT_EQ(NOuter, C.NOuterBonds);
  // The code is rendered again to check the text form.
  EXPECT_EQ(FragmentStr(Tab.FragmentCode(C.AtIx, NOuter)), C.Text);
}

// The central carbon, 3, sits in the low four bits, and each of the four neighbour values, 13,
// sits in a six-bit field at shifts 4, 10, 16 and 22. The sum is 3 + 13·4260880 = 55391443.
constexpr std::int32_t NeopentaneCentre = 3 + 13 * ((1 << 4) + (1 << 10) + (1 << 16) + (1 << 22));

// The out parameter counts each neighbour's bonds other than the one back to the centre. A bond
// between two neighbours is counted from both ends, as with 2-3 in FiveNeighbours, giving 2.
// Sodium anywhere gives -1, and more than four neighbours gives -2.
INSTANTIATE_TEST_SUITE_P(
    Atoms, FragmentCodeTest,
    ::testing::Values(
        // Neighbours are ordered by value, largest first: O double (22) before C single (13).
        CodeCase{"AcetoneCarbonyl", "C C O C", "1-2 2-4 2=3", 2,
                 3 + (22 << 4) + (13 << 10) + (13 << 16), 0, "C2O1C1C"},
        CodeCase{"AcetaldehydeCarbonyl", "C C O", "1-2 2=3", 2, 13667, 0, "C2O1C"},
        CodeCase{"NeopentaneCentre", "C C C C C", "1-2 1-3 1-4 1-5", 1, NeopentaneCentre, 0,
                 "C1C1C1C1C"},
        CodeCase{"EthanolMethyl", "C C O", "1-2 2-3", 1, 3 + (13 << 4), 1, "C1C"},
        CodeCase{"BenzeneCarbon", test::Benzene.Atoms, test::Benzene.Bonds, 1,
                 3 + (12 << 4) + (12 << 10), 2, "C4C4C"},
        CodeCase{"LoneCarbon", "C", "", 1, 3, 0, "C"},
        CodeCase{"Sodium", "Na", "", 1, -1, 0, "ERROR"},
        CodeCase{"SodiumNeighbour", "C Na C", "1-2 1-3 3-2", 1, -1, 2, "ERROR"},
        CodeCase{"FiveNeighbours", "C C C C C C", "1-2 1-3 1-4 1-5 1-6 2-3", 1, -2, 2, "ERROR"},
        // Ten neighbours: more than the eight values held, still only an error.
        CodeCase{"TenNeighbours", "C C C C C C C C C C C",
                 "1-2 1-3 1-4 1-5 1-6 1-7 1-8 1-9 1-10 1-11", 1, -2, 0, "ERROR"},
        // An index that names no atom reads as the safe accessors answer: no element
        // ("RR", index 15) and no bonds.
        CodeCase{"OutOfRange", "C", "", 2, 15, 0, "RR"}, CodeCase{"Zero", "C", "", 0, 15, 0, "RR"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FragmentStr, WritesSymbolsAndBondCharacters) {
  // Both error codes print as "ERROR", and 0 prints as an empty string.
  EXPECT_EQ(FragmentStr(-1), "ERROR");
  EXPECT_EQ(FragmentStr(-2), "ERROR");
  EXPECT_EQ(FragmentStr(3), "C");
  EXPECT_EQ(FragmentStr(15), "RR");
  EXPECT_EQ(FragmentStr(0), "");
  // 13667 = 3 + (22 << 4) + (13 << 10). The central C is written first, then each neighbour's bond
  // character and symbol.
  EXPECT_EQ(FragmentStr(13667), "C2O1C");
  // A nitrogen centre, 4, with a single neighbour value in the first field.
  EXPECT_EQ(FragmentStr(4 + ((4 * 14 + 3) << 4)), "N3I");
}

// Kept on purpose: a nitro group is a nitrogen with three connections and either two
// oxygens joined by double bonds, whatever its charge, or one double-bonded and one
// single-bonded oxygen while the nitrogen carries +1.
TEST(FragmentCount, NitroReadingKeptOnPurpose) {
  struct Case {
    const char* Atoms;
    const char* Bonds;
    int Expected;
  };
  // Two double-bonded oxygens count whatever the charge. One double and one single oxygen count
  // only with N+, and O- alone is not enough. Two single bonds never count.
  for (const Case& C : {Case{"C N+ O O", "1-2 2=3 2=4", 1}, Case{"C N O O", "1-2 2=3 2=4", 1},
                        Case{"C N+ O O-", "1-2 2=3 2-4", 1}, Case{"C N O O-", "1-2 2=3 2-4", 0},
                        Case{"C N+ O- O-", "1-2 2-3 2-4", 0}}) {
    TCTab Tab(nullptr);
    ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds));
    EXPECT_EQ(Tab.FragmentCount(NO2), C.Expected) << C.Atoms << " " << C.Bonds;
  }
}

}  // namespace
}  // namespace orvchem
