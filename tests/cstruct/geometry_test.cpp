// Centre, extents and mean bond length, atoms near a point, principal-axis rotation.

#include <gtest/gtest.h>

#include <cmath>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"
#include "support/limits.h"

namespace orvchem {
namespace {

TEST(CalcMolCenter, MeansOfTheCoordinates) {
  TCTab Tab(nullptr);
  // On an empty table the outputs are overwritten with 0, not left at 9.
  double X = 9, Y = 9, Z = 9;
  Tab.CalcMolCenter(X, Y, Z);
  EXPECT_EQ(X, 0.0);
  EXPECT_EQ(Y, 0.0);
  EXPECT_EQ(Z, 0.0);
  // The centre is (0+2)/2, (0+4)/2 and (0+6)/2.
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", "", {{0, 0, 0}, {2, 4, 6}}));
  Tab.CalcMolCenter(X, Y, Z);
  EXPECT_EQ(X, 1.0);
  EXPECT_EQ(Y, 2.0);
  EXPECT_EQ(Z, 3.0);
}

TEST(FindAtomInBox, BoundariesIncludedHighestIndexWins) {
  TCTab Tab(nullptr);
  // The last three arguments are half-widths of the box around the point, and a table with no
  // atoms gives -1.
  EXPECT_EQ(Tab.FindAtomInBox(0, 0, 0, 100, 100, 100), -1);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C", "", {{10, 10, 0}, {12, 10, 0}, {50, 50, 0}}));
  // Zero half-widths still match an atom lying exactly on the point.
  EXPECT_EQ(Tab.FindAtomInBox(10, 10, 0, 0, 0, 0), 1);
  EXPECT_EQ(Tab.FindAtomInBox(10.5, 10, 0, 0, 0, 0), -1);
  // Atoms 1 and 2 both lie exactly 1 away in x, on the box edge, and the higher index 2 is
  // returned.
  EXPECT_EQ(Tab.FindAtomInBox(11, 10, 0, 1, 0, 0), 2);
  // Both atoms lie 1 away in z, beyond the 0.5 half-width.
  EXPECT_EQ(Tab.FindAtomInBox(11, 10, 1, 1, 0, 0.5), -1);
}

TEST(FindClosestAtom, LowerIndexWinsATie) {
  TCTab Tab(nullptr);
  int Closest = 5;
  double Dist = 0;
  // With no atoms, the index becomes 0 and the distance becomes uc_MaxDouble.
  Tab.FindClosestAtom(1, 2, 3, Closest, Dist);
  EXPECT_EQ(Closest, 0);
  EXPECT_EQ(Dist, uc_MaxDouble);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C", "", {{9, 9, 9}, {0, 0, 0}, {6, 0, 0}}));
  // The point (3,0,0) is 3 from atom 2 and 3 from atom 3. The tie keeps the lower index.
  Tab.FindClosestAtom(3, 0, 0, Closest, Dist);
  EXPECT_EQ(Closest, 2);
  EXPECT_EQ(Dist, 3.0);
  Tab.FindClosestAtom(9, 9, 8, Closest, Dist);
  EXPECT_EQ(Closest, 1);
  EXPECT_EQ(Dist, 1.0);
}

struct ExtentsCase {
  const char* Name;
  const char* Atoms;
  const char* Bonds;
  std::vector<std::array<float, 3>> Coords;
  // The expected box, centre and mean 2-D bond length.
  double MinX, MinY, MaxX, MaxY, CentX, CentY, MeanBond;
};

class CalcMolExtentsTest : public ::testing::TestWithParam<ExtentsCase> {};

TEST_P(CalcMolExtentsTest, BoxCentreAndMeanBond) {
  const ExtentsCase& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Atoms, C.Bonds, C.Coords));
  double MinX, MinY, MaxX, MaxY, CentX, CentY;
  EXPECT_DOUBLE_EQ(Tab.CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY), C.MeanBond);
  EXPECT_EQ(MinX, C.MinX);
  EXPECT_EQ(MinY, C.MinY);
  EXPECT_EQ(MaxX, C.MaxX);
  EXPECT_EQ(MaxY, C.MaxY);
  EXPECT_DOUBLE_EQ(CentX, C.CentX);
  EXPECT_DOUBLE_EQ(CentY, C.CentY);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CalcMolExtentsTest,
    ::testing::Values(
        ExtentsCase{"Empty", "", "", {}, 1, 1, 10000, 7000, 5000, 3500, 0},
        ExtentsCase{"OneAtom", "C", "", {{-5, 99999, 0}}, 1, 1, 10000, 7000, 5000, 3500, 0},
        ExtentsCase{"Bonded",
                    "C C",
                    "1-2",
                    {{100, 200, 0}, {130, 240, 0}},
                    100,
                    200,
                    130,
                    240,
                    115,
                    220,
                    50},
        ExtentsCase{"Negative", "C C", "", {{-5, -5, 0}, {-1, -2, 0}}, -5, -5, 0, 0, -3, -3.5, 0},
        ExtentsCase{"FarOut",
                    "C C",
                    "1-2",
                    {{20000, 8000, 0}, {20003, 8004, 0}},
                    10000,
                    7000,
                    20003,
                    8004,
                    20001.5,
                    8002,
                    5},
        ExtentsCase{"ZIgnored", "C C", "1-2", {{0, 0, 0}, {3, 4, 100}}, 0, 0, 3, 4, 1.5, 2, 5}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CalcMolExtents, SkipsBondsToNoAtom) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", "1-2", {{0, 0, 0}, {3, 4, 0}}));
  // Partner 250 is no atom, so its bond is skipped and the mean stays at the 1-2 length of 5.
  Tab.SetConnTo(1, 2, 250);
  Tab.SetTypConn(1, 2, 1);
  double MinX, MinY, MaxX, MaxY, CentX, CentY;
  EXPECT_DOUBLE_EQ(Tab.CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY), 5.0);
}

TEST(RotateWithPCA, TurnsALineOntoTheFirstAxisWithWholeNumbers) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C", "1-2 2-3 3-4",
                              {{0, 0, 5}, {30, 40, 5}, {60, 80, 5}, {90.4f, 120.6f, 5}}));
  Tab.RotateWithPCA();
  for (int I = 1; I <= 4; ++I) {
    for (int D = 1; D <= 3; ++D) {
      const float V = Tab.GetCoords(I, D);
      // Every rotated coordinate is a whole number.
      EXPECT_EQ(V, std::nearbyint(V)) << I << "," << D;
    }
  }
  // The atoms spread along the first axis; the spread along the others is gone.
  EXPECT_NEAR(std::abs(Tab.GetCoords(4, 1) - Tab.GetCoords(1, 1)), 151, 1);
  EXPECT_NEAR(Tab.GetCoords(4, 2) - Tab.GetCoords(1, 2), 0, 1);
  // All atoms shared z = 5, and after the rotation that coordinate is 0.
  EXPECT_EQ(Tab.GetCoords(1, 3), 0.0f);
}

TEST(RotateWithPCA, FailedAnalysisLeavesCoordinates) {
  TCTab Tab(nullptr);
  // With a single atom the analysis fails, and the coordinates keep even their fractions.
  ASSERT_TRUE(test::BuildCTab(Tab, "C", "", {{1.5f, 2.5f, 3.5f}}));  // one row: no analysis
  Tab.RotateWithPCA();
  EXPECT_EQ(Tab.GetCoords(1, 1), 1.5f);
  EXPECT_EQ(Tab.GetCoords(1, 3), 3.5f);
  TCTab Empty(nullptr);
  // A table with no atoms is left as it is.
  Empty.RotateWithPCA();
  EXPECT_EQ(Empty.NAtoms(), 0);
}

}  // namespace
}  // namespace orvchem
