// Ring and chain attributes of atoms, and atom counts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"

namespace orvchem {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<int> Attribs(const TCTab& Tab) {
  std::vector<int> Out;
  for (int I = 1; I <= Tab.NAtoms(); ++I) Out.push_back(Tab.GetAttrib(I));
  return Out;
}

struct AttribCase {
  const char* Name;
  std::string Atoms;
  std::string Bonds;
  int Rings;
  std::vector<int> Expected;
};

class CalcAttributesTest : public ::testing::TestWithParam<AttribCase> {};

TEST_P(CalcAttributesTest, SetsRingAndChainBits) {
  const AttribCase& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds));
  for (int I = 1; I <= Tab.NAtoms(); ++I) Tab.SetAttrib(I, 255);  // stale bits are dropped
  EXPECT_EQ(Tab.CalcAttributes(), C.Rings);
  EXPECT_THAT(Attribs(Tab), ElementsAreArray(C.Expected));
  for (int I = 1; I <= Tab.NAtoms(); ++I) EXPECT_EQ(Tab.GetAtFlag(I), 0);
}

// 1 chain, 2 small/large ring, 4 five-ring, 8 six-ring, 16 branch, 32 ring atom,
// 64 terminal, 128 in more than one ring.
INSTANTIATE_TEST_SUITE_P(
    Molecules, CalcAttributesTest,
    ::testing::Values(
        AttribCase{"Cyclohexane", test::Cyclohexane.Atoms, test::Cyclohexane.Bonds, 1,
                   std::vector<int>(6, 40)},
        // Fusion atoms 5 and 6 lie in both rings.
        AttribCase{"Naphthalene",
                   test::Naphthalene.Atoms,
                   test::Naphthalene.Bonds,
                   2,
                   {40, 40, 40, 40, 184, 184, 40, 40, 40, 40}},
        AttribCase{"Ethane", "C C", "1-2", 0, {65, 65}},
        AttribCase{"Isobutane", "C C C C", "1-2 1-3 1-4", 0, {17, 65, 65, 65}},
        AttribCase{"LoneAtom", "O", "", 0, {1}},
        AttribCase{"Propane", test::Propane.Atoms, test::Propane.Bonds, 0, {65, 1, 65}},
        AttribCase{"Cyclopropane", "C C C", "1-2 2-3 3-1", 1, {34, 34, 34}},
        AttribCase{"Cyclopentane", "C C C C C", "1-2 2-3 3-4 4-5 5-1", 1, {36, 36, 36, 36, 36}},
        AttribCase{"Cycloheptane", test::RepeatAtom("C", 7), "1-2 2-3 3-4 4-5 5-6 6-7 7-1", 1,
                   std::vector<int>(7, 34)},
        // The substituted ring atom is a branch; the methyl a terminal chain atom.
        AttribCase{
            "Toluene", test::Toluene.Atoms, test::Toluene.Bonds, 1, {56, 40, 40, 40, 40, 40, 65}},
        // Spiro[4.5]decane: the shared atom carries both ring classes and 128.
        AttribCase{"Spirodecane",
                   test::RepeatAtom("C", 10),
                   "1-2 2-3 3-4 4-5 5-1 1-6 6-7 7-8 8-9 9-10 10-1",
                   2,
                   {188, 36, 36, 36, 36, 40, 40, 40, 40, 40}},
        // Indane: the five-ring shares a bond with the six-ring.
        AttribCase{"Indane",
                   test::RepeatAtom("C", 9),
                   "1:2 2:3 3:4 4:5 5:6 6:1 5-7 7-8 8-9 9-6",
                   2,
                   {40, 40, 40, 40, 188, 188, 36, 36, 36}},
        // Cubane: every atom lies in three four-membered faces.
        AttribCase{"Cubane", test::Cubane.Atoms, test::Cubane.Bonds, 6,
                   std::vector<int>(8, 32 + 2 + 16 + 128)},
        AttribCase{"Empty", "", "", 0, {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CalcAttributes, SteroidSkeletonMarksTheFusionAtoms) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Steroid));
  EXPECT_EQ(Tab.CalcAttributes(), 4);
  // Fusion atoms: 5, 10 (A/B), 8, 9 (B/C), 13, 14 (C/D); each has three connections.
  for (int I : {5, 8, 9, 10}) EXPECT_EQ(Tab.GetAttrib(I), 40 + 128 + 16) << I;
  for (int I : {13, 14}) EXPECT_EQ(Tab.GetAttrib(I), 40 + 4 + 128 + 16) << I;
  for (int I : {15, 16, 17}) EXPECT_EQ(Tab.GetAttrib(I), 36) << I;
  for (int I : {1, 2, 3, 4, 6, 7, 11, 12}) EXPECT_EQ(Tab.GetAttrib(I), 40) << I;
}

TEST(CalcAttributes, TwoSeparateRingsAndAChainInOneTable) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::RepeatAtom("C", 14),
                              "1-2 2-3 3-4 4-5 5-6 6-1 7-8 8-9 9-10 10-11 11-12 12-7 13-14"));
  EXPECT_EQ(Tab.CalcAttributes(), 2);
  EXPECT_THAT(Attribs(Tab), ElementsAre(40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 65, 65));
}

TEST(ClearAttributes, ZeroesEveryAtom) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Naphthalene));
  Tab.CalcAttributes();
  int Events = 0;
  Tab.SetOnChange([&Events](TObject*) { ++Events; });
  Tab.ClearAttributes();
  EXPECT_THAT(Attribs(Tab), Each(0));
  EXPECT_EQ(Events, 0);
}

TEST(AtomCount, CountsAtomsOfOneElement) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C 13C O C N", "1-2 2-3 3-4 4-5"));
  EXPECT_EQ(Tab.AtomCount(6), 3);  // mass numbers do not matter
  EXPECT_EQ(Tab.AtomCount(8), 1);
  EXPECT_EQ(Tab.AtomCount(1), 0);
  EXPECT_EQ(Tab.AtomCount(0), 0);  // the cleared slots above NAtoms are not atoms
}

}  // namespace
}  // namespace orvchem
