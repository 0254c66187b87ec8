// The random shape optimiser of the structure display, run from fixed seeds.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "chemgrph/chemgraph.h"
#include "cstruct/builder.h"
#include "framework/random.h"

namespace orvchem {
namespace {

using test::BuildCTab;
using Coords = std::vector<std::array<float, 3>>;

constexpr std::uint32_t Seed = 20240611;

// A display that does not repaint on each of the optimiser's coordinate writes.
struct QuietGraph : TChemGraph {
  QuietGraph() : TChemGraph(nullptr) { SetSuppressPaint(true); }
};

Coords CoordsOf(const TCTab& Tab) {
  Coords XY;
  for (int I = 1; I <= Tab.NAtoms(); ++I)
    XY.push_back({Tab.GetCoords(I, 1), Tab.GetCoords(I, 2), Tab.GetCoords(I, 3)});
  return XY;
}

double Distance(const TCTab& Tab, int A, int B) {
  double Sum = 0;
  for (int D = 1; D <= 3; ++D) Sum += std::pow(Tab.GetCoords(A, D) - Tab.GetCoords(B, D), 2);
  return std::sqrt(Sum);
}

TEST(OptimizeMolShape, EmptyTableRunsNoIteration) {
  QuietGraph G;
  RandSeed(Seed);
  G.OptimizeMolShape(10);
  EXPECT_EQ(GetRandSeed(), Seed);
}

// A bond length below 0 means nothing: the layout stays and no number is drawn.
TEST(OptimizeMolShape, NegativeIdealDistChangesNothing) {
  QuietGraph G;
  ASSERT_TRUE(BuildCTab(*G.Structure, test::Ethanol, {{0, 0, 0}, {3, 0, 0}, {9, 1, 0}}));
  const Coords Before = CoordsOf(*G.Structure);
  RandSeed(Seed);
  G.OptimizeMolShape(-5);
  EXPECT_EQ(GetRandSeed(), Seed);
  EXPECT_EQ(CoordsOf(*G.Structure), Before);
}

TEST(OptimizeMolShape, IdealDistZeroKeepsTheLayout) {
  QuietGraph G;
  ASSERT_TRUE(
      BuildCTab(*G.Structure, test::Toluene,
                {{0, 0, 0}, {5, 1, 0}, {9, 3, 1}, {4, 8, 0}, {1, 6, 0}, {0, 3, 2}, {-7, 0, 0}}));
  const Coords Before = CoordsOf(*G.Structure);
  RandSeed(Seed);
  G.OptimizeMolShape(0);
  EXPECT_EQ(CoordsOf(*G.Structure), Before);
}

// One atom scores 0 whatever it does, so every move is kept: the atom ends where the
// seeded draws take it, one atom index and two steps per move, two moves on even
// iterations, and the step factor falling by 0.01 per iteration.
TEST(OptimizeMolShape, SingleAtomTakesEveryDrawnStep) {
  constexpr int Ideal = 7;
  RandSeed(Seed);
  float X = 40, Y = -3;
  auto Move = [&](double F) {
    EXPECT_EQ(Random(1), 0);
    X = static_cast<float>(X + (Random(2 * Ideal) - Ideal) * F);
    Y = static_cast<float>(Y + (Random(2 * Ideal) - Ideal) * F);
  };
  for (int I = 1; I <= 100; ++I) {
    Move((110 - I) / 100.0);
    if (I % 2 == 0) Move((110 - I) / 100.0);
  }
  const std::uint32_t SeedAfter = GetRandSeed();

  QuietGraph G;
  ASSERT_TRUE(BuildCTab(*G.Structure, "N", "", {{40, -3, 5}}));
  RandSeed(Seed);
  G.OptimizeMolShape(Ideal);
  EXPECT_EQ(GetRandSeed(), SeedAfter);
  EXPECT_EQ(G.Structure->GetCoords(1, 1), X);
  EXPECT_EQ(G.Structure->GetCoords(1, 2), Y);
  EXPECT_EQ(G.Structure->GetCoords(1, 3), 5.0f);
}

// Two bonded atoms score -(d - 2)^2 / 2: moves towards length 2 are kept, moves away are
// undone, so the bond only ever gets closer to the wanted length.
TEST(OptimizeMolShape, BondApproachesTheIdealLength) {
  QuietGraph G;
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{0, 0, 0}, {3, 0, 0}}));
  G.SetAtColor(2, 0x0000FF);
  RandSeed(Seed);
  G.OptimizeMolShape(2);
  EXPECT_LT(std::abs(Distance(*G.Structure, 1, 2) - 2), 0.25);
  // Undoing a move restores coordinates, not the atoms' display attributes.
  EXPECT_EQ(G.GetAtColor(2), 0x0000FFu);
}

// Without a bond the score is the distance itself, which every kept move increases.
TEST(OptimizeMolShape, UnbondedAtomsDriftApart) {
  QuietGraph G;
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "", {{0, 0, 0}, {3, 0, 0}}));
  RandSeed(Seed);
  G.OptimizeMolShape(2);
  EXPECT_GT(Distance(*G.Structure, 1, 2), 3 + 10);
}

// z is never moved, but it counts in every distance: a bond that has its wanted length
// through z alone loses by any move that is not shared by both atoms.
TEST(OptimizeMolShape, ZCountsButNeverMoves) {
  QuietGraph G;
  ASSERT_TRUE(BuildCTab(*G.Structure, "C O", "1=2", {{0, 0, 0}, {0, 0, 4}}));
  RandSeed(Seed);
  G.OptimizeMolShape(4);
  EXPECT_EQ(Distance(*G.Structure, 1, 2), 4.0);
  EXPECT_EQ(G.Structure->GetCoords(1, 3), 0.0f);
  EXPECT_EQ(G.Structure->GetCoords(2, 3), 4.0f);
}

// A squeezed ring opens up to about the wanted bond length (a little beyond, as the
// non-bonded distances keep pushing outwards).
TEST(OptimizeMolShape, SqueezedRingOpensUp) {
  QuietGraph G;
  Coords Ring;
  for (int I = 0; I < 6; ++I)
    Ring.push_back({static_cast<float>(5 * std::cos(I * M_PI / 3)),
                    static_cast<float>(5 * std::sin(I * M_PI / 3)), 0});
  ASSERT_TRUE(BuildCTab(*G.Structure, test::Cyclohexane, Ring));
  RandSeed(Seed);
  G.OptimizeMolShape(20);
  for (int I = 1; I <= 6; ++I) {
    SCOPED_TRACE(I);
    const double Bond = Distance(*G.Structure, I, I % 6 + 1);
    EXPECT_GT(Bond, 15);
    EXPECT_LT(Bond, 40);
  }
}

// The random range is twice the wanted length: at the largest length it must not
// overflow the generator's argument.
TEST(OptimizeMolShape, LargestIdealDistStaysFinite) {
  QuietGraph G;
  ASSERT_TRUE(BuildCTab(*G.Structure, "C", "", {{0, 0, 0}}));
  RandSeed(Seed);
  G.OptimizeMolShape(INT32_MAX);
  EXPECT_TRUE(std::isfinite(G.Structure->GetCoords(1, 1)));
  EXPECT_TRUE(std::isfinite(G.Structure->GetCoords(1, 2)));
}

}  // namespace
}  // namespace orvchem
