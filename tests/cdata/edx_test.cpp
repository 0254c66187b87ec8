/*
 * Tests the table of EDX line energies. One overload gives the K, L and M lines of one element and
 * the count of those present. The other collects, sorted by energy, every line inside an energy
 * window together with its element's atomic number.
 */
#include "cdata/edx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvchem {
namespace {

TEST(EDXLinesTest, OneElement) {
  struct Case {
    std::int32_t Z;
    std::int32_t Count;
    double K, L, M;
  };
  const Case Cases[] = {
      {3, -1, 0, 0, 0},        {93, -1, 0, 0, 0},        {0, -1, 0, 0, 0},
      {4, 1, 0.11, 0, 0},      {26, 2, 6.398, 0.705, 0}, {49, 2, 0, 3.286, 0.368},
      {79, 2, 0, 9.712, 2.12}, {53, 1, 0, 3.937, 0},     {92, 2, 0, 13.612, 3.164},
  };
  for (const Case& C : Cases) {
    double K = -1, L = -1, M = -1;
    EXPECT_EQ(GetEDXLines(C.Z, K, L, M), C.Count) << C.Z;
    EXPECT_EQ(K, C.K) << C.Z;
    EXPECT_EQ(L, C.L) << C.Z;
    EXPECT_EQ(M, C.M) << C.Z;
  }
}

TEST(EDXLinesTest, TableHoldsOneHundredFortySevenLines) {
  std::int32_t Total = 0;
  for (std::int32_t Z = 4; Z <= 92; ++Z) {
    double K, L, M;
    Total += GetEDXLines(Z, K, L, M);
  }
  // 147 lines over elements 4 to 92; the wide-window test below expects the same total.
  EXPECT_EQ(Total, 147);
}

TEST(EDXLinesTest, WindowFindsLinesSortedByEnergy) {
  TDoubleArray Energies{9.9};
  TIntArray AtNums{99};
  // The output arrays are preset with stray values, so the call must replace their contents, not
  // append to them.
  ASSERT_EQ(GetEDXLines(6.3, 6.5, Energies, AtNums), 2);
  EXPECT_EQ(Energies, (TDoubleArray{6.398, 6.494}));
  EXPECT_EQ(AtNums, (TIntArray{26, 66}));
}

TEST(EDXLinesTest, WindowBoundsAreInclusive) {
  TDoubleArray Energies;
  TIntArray AtNums;
  // Both window bounds are inclusive: 6.272 (Z 65) and 6.398 (Z 26) both lie on the edges.
  EXPECT_EQ(GetEDXLines(6.272, 6.398, Energies, AtNums), 2);
  EXPECT_EQ(AtNums, (TIntArray{65, 26}));
  EXPECT_EQ(GetEDXLines(0.11, 0.11, Energies, AtNums), 1);
  EXPECT_EQ(AtNums, (TIntArray{4}));
}

TEST(EDXLinesTest, EmptyOrInvertedWindowGivesEmptyArrays) {
  // The windows are empty, inverted, and below the lowest line (0.11).
  for (const auto& [Low, High] : {std::pair{20.0, 30.0}, {6.5, 6.3}, {0.0, 0.1}}) {
    TDoubleArray Energies{1.0, 2.0};
    TIntArray AtNums{1, 2};
    EXPECT_EQ(GetEDXLines(Low, High, Energies, AtNums), 0);
    EXPECT_TRUE(Energies.empty());
    EXPECT_TRUE(AtNums.empty());
  }
}

TEST(EDXLinesTest, WideWindowHoldsEveryRealLineOnce) {
  TDoubleArray Energies;
  TIntArray AtNums;
  // Although the window includes 0, absent lines (energy 0) must not appear. The count of 147
  // shows that each present line appears exactly once.
  ASSERT_EQ(GetEDXLines(-1.0, 100.0, Energies, AtNums), 147);
  ASSERT_EQ(AtNums.size(), Energies.size());
  EXPECT_TRUE(std::is_sorted(Energies.begin(), Energies.end()));
  for (std::size_t I = 0; I < Energies.size(); ++I) {
    double K, L, M;
    GetEDXLines(AtNums[I], K, L, M);
    // Each collected energy must be positive and equal to one of the K, L or M lines of its
    // element.
    EXPECT_TRUE(Energies[I] > 0.0 && (Energies[I] == K || Energies[I] == L || Energies[I] == M))
        << AtNums[I] << ' ' << Energies[I];
  }
}

}  // namespace
}  // namespace orvchem
