/*
 * Checks the seeded generator: RandSeed fixes the sequence that both Random(M) and Random() then
 * draw. Integer draws must stay in 0..M-1 and cover it, real draws must stay in [0, 1), and a
 * range of one or less must yield 0.
 */
#include "framework/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvchem {
namespace {

// Reseeds first, so the returned values depend only on Seed, M and Count and not on any draws made
// before.
std::vector<int> Draws(std::uint32_t Seed, int M, int Count) {
  RandSeed(Seed);
  std::vector<int> Values;
  for (int I = 0; I < Count; ++I) Values.push_back(Random(M));
  return Values;
}

TEST(Random, SameSeedSameSequence) {
  EXPECT_EQ(Draws(42, 1000, 50), Draws(42, 1000, 50));
  EXPECT_NE(Draws(42, 1000, 50), Draws(43, 1000, 50));
  RandSeed(7);
  const double A = Random();
  RandSeed(7);
  EXPECT_EQ(Random(), A);
}

TEST(Random, ValuesStayInRangeAndCoverIt) {
  RandSeed(1);
  std::array<int, 6> Hits{};
  for (int I = 0; I < 6000; ++I) {
    const int R = Random(6);
    ASSERT_GE(R, 0);
    ASSERT_LT(R, 6);
    ++Hits[R];
  }
  // 6000 draws over 6 values average 1000 each; a floor of 800 allows ordinary spread but catches
  // a value that is rarely or never hit.
  for (int H : Hits) EXPECT_GT(H, 800);
  for (int I = 0; I < 1000; ++I) {
    const double X = Random();
    ASSERT_GE(X, 0.0);
    ASSERT_LT(X, 1.0);
  }
}

TEST(Random, NoRangeGivesZero) {
  RandSeed(5);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
  EXPECT_EQ(Random(1), 0);
}

}  // namespace
}  // namespace orvchem
