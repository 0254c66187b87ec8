// Aromaticity perception on molecules built in code, against the answers chemistry gives
// (and RDKit's default model, which ours follows).

#include "cstruct/aromaticity.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "builder.h"

namespace orvchem {
namespace {

struct Case {
  const char* Name;
  test::Molecule Mol;
  int AromaticAtoms;
  int AromaticBonds;
  int AromaticRings;
  int Systems;
};

int CountBonds(const TAromaticity& A) {
  int N = 0;
  for (int I = 1; I <= MaxAtoms; ++I) N += std::popcount(A.Bonds[I]);
  return N / 2;
}

// Kekule forms unless the name says aromatic bonds.
const Case Cases[] = {
    {"benzene", {"C C C C C C", "1=2 2-3 3=4 4-5 5=6 6-1"}, 6, 6, 1, 1},
    {"benzene, aromatic bonds", test::Benzene, 6, 6, 1, 1},
    {"pyridine", {"N C C C C C", "1=2 2-3 3=4 4-5 5=6 6-1"}, 6, 6, 1, 1},
    {"pyrrole", {"N C C C C", "1-2 2=3 3-4 4=5 5-1"}, 5, 5, 1, 1},
    {"pyrrole, aromatic bonds", {"N C C C C", "1:2 2:3 3:4 4:5 5:1"}, 5, 5, 1, 1},
    {"furan", {"O C C C C", "1-2 2=3 3-4 4=5 5-1"}, 5, 5, 1, 1},
    {"thiophene", {"S C C C C", "1-2 2=3 3-4 4=5 5-1"}, 5, 5, 1, 1},
    {"imidazole", {"N C N C C", "1-2 2=3 3-4 4=5 5-1"}, 5, 5, 1, 1},
    // Neither ring alone holds 4n+2 electrons (5 and 7); the ten of the whole do. The bond
    // the rings share is no aromatic ring's (as RDKit has it).
    {"azulene",
     {"C C C C C C C C C C", "1=2 2-3 3=4 4-5 5=6 6-7 7=8 8-4 8-9 9=10 10-1"},
     10,
     10,
     2,
     1},
    // The RDKit Book's example: a quinone ring (4 electrons) fused with a dioxine (8): the
    // union's ten atoms hold ten.
    {"quinone fused with a dioxine",
     {"O C C C C O C C O C C O", "1=2 2-3 3=4 4-5 5=6 5-7 7=8 8-2 8-9 9-10 10=11 11-12 12-7"},
     10,
     10,
     2,
     1},
    // A sulfoxide's sulfur is above its valence: the ring of phenoxathiin S-oxide between
    // the benzene rings is not aromatic, though its count would be six.
    {"phenoxathiin S-oxide",
     {"O S C C O C C C C C C C C C C",
      "1=2 2-3 3=4 4-5 5-6 6=7 7-8 8=9 9-10 10=11 4-12 12=13 13-14 14=15 7-2 15-3 11-6"},
     12,
     12,
     2,
     2},
    {"tropylium", {"C+ C C C C C C", "1-2 2=3 3-4 4=5 5-6 6=7 7-1"}, 7, 7, 1, 1},
    {"cyclopropenyl cation", {"C+ C C", "1-2 2=3 3-1"}, 3, 3, 1, 1},
    {"cyclopentadienyl anion", {"C- C C C C", "1-2 2=3 3-4 4=5 5-1"}, 5, 5, 1, 1},
    {"cyclopentadiene", {"C C C C C", "1-2 2=3 3-4 4=5 5-1"}, 0, 0, 0, 0},
    {"p-benzoquinone", {"C C C C C C O O", "1-2 2=3 3-4 4-5 5=6 6-1 1=7 4=8"}, 0, 0, 0, 0},
    {"2-pyridone", {"N C C C C C O", "1-2 2-3 3=4 4-5 5=6 6-1 2=7"}, 6, 6, 1, 1},
    {"fulvene", {"C C C C C C", "1=2 2-3 3=4 4-5 5-1 5=6"}, 0, 0, 0, 0},
    {"cyclooctatetraene", {"C C C C C C C C", "1=2 2-3 3=4 4-5 5=6 6-7 7=8 8-1"}, 0, 0, 0, 0},
    {"naphthalene",
     {"C C C C C C C C C C", "1=2 2-3 3=4 4-5 5=6 6-1 5-7 7=8 8-9 9=10 10-6"},
     10,
     11,
     2,
     1},
    {"indole", {"C C C C N C C C C", "1=2 2-3 3=4 4-5 5-6 6=7 7-8 8-4 8=9 9-1"}, 9, 10, 2, 1},
    // The five-membered ring holds an sp3 carbon (two bonds to oxygen, two to carbons).
    {"spiro: benzodioxole with a cyclopentane on C2",
     {"C C C C C C O C O C C C C",
      "1=2 2-3 3=4 4-5 5=6 6-1 1-7 7-8 8-9 9-2 8-10 10-11 11-12 "
      "12-13 13-8"},
     6,
     6,
     1,
     1},
    // Two rings joined by a bond on no ring: two systems, the joining bond not aromatic.
    {"biphenyl",
     {"C C C C C C C C C C C C", "1=2 2-3 3=4 4-5 5=6 6-1 1-7 7=8 8-9 9=10 10-11 11=12 12-7"},
     12,
     12,
     2,
     2},
    // Porphine: the imine-type pyrrole rings (5 electrons) and the outer ring are aromatic
    // only with the whole: the inner 16-membered ring holds 18 electrons.
    {"porphine",
     {"C C C C C C C C N C C C C C N C C C C C N C C N",
      "1=2 2-3 3=4 4-5 5=6 6-7 7=8 8-9 9-5 8-10 10=11 11-12 12=13 13-14 14=15 15-11 14-16 "
      "16=17 17-18 18=19 19-20 20-21 21-17 20=22 22-23 23-1 23=24 24-3"},
     24,
     28,
     5,
     1},
};

class Perception : public ::testing::TestWithParam<Case> {};

TEST_P(Perception, FlagsRingsAndSystems) {
  const Case& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Mol));
  const TAromaticity A = PerceiveAromaticity(Tab);
  EXPECT_EQ(std::popcount(A.Atoms), C.AromaticAtoms);
  EXPECT_EQ(CountBonds(A), C.AromaticBonds);
  EXPECT_EQ(A.AromaticRings, C.AromaticRings);
  EXPECT_EQ(A.NSystems, C.Systems);
}

INSTANTIATE_TEST_SUITE_P(Molecules, Perception, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& I) {
                           return test::TestName(I.param.Name);
                         });

TEST(Perception, BiphenylJoiningBondAndFusionBondOfNaphthalene) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C C C C C C C C C",
                              "1=2 2-3 3=4 4-5 5=6 6-1 1-7 7=8 8-9 9=10 10-11 11=12 12-7"));
  const TAromaticity A = PerceiveAromaticity(Tab);
  EXPECT_FALSE(A.BondIsAromatic(1, 7));
  EXPECT_TRUE(A.BondIsAromatic(1, 2));
  EXPECT_TRUE(A.BondIsAromatic(2, 1));
}

// The perception reads the table only: the scratch fields the documented ring perception
// and attributes write stay as they were.
TEST(Perception, LeavesTheTableAsItWas) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Naphthalene));
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    Tab.SetAtFlag(I, static_cast<std::uint8_t>(I));
    Tab.SetAttrib(I, static_cast<std::uint8_t>(100 + I));
  }
  TCTab Before(nullptr);
  Before.CopyFrom(&Tab);
  PerceiveAromaticity(Tab);
  EXPECT_EQ(Tab.CompareWith(&Before), 0);
}

TEST(Perception, EmptyTableAndChains) {
  TCTab Tab(nullptr);
  EXPECT_EQ(PerceiveAromaticity(Tab).Atoms, 0u);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C", "1=2 2-3 3=4"));
  EXPECT_EQ(PerceiveAromaticity(Tab).Atoms, 0u);
}

}  // namespace
}  // namespace orvchem
