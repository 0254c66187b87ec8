/*
 * Tests the array helpers. SortArray sorts integers in place, or sorts reals while filling an
 * index of the one-based position each value came from. SortIntoArray and InsertIntoArray together
 * keep a fixed-length list of the best values found so far: SortIntoArray places a value into an
 * already sorted span, dropping the last entry, and returns the position used or -1.
 * InsertIntoArray then shifts a parallel array the same way, so the two stay aligned.
 */
#include "support/sorting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace orvchem {
namespace {

TEST(SortArray, IntegersDescendingPutZerosLast) {
  std::array<std::int32_t, 8> Counts{0, 3, 0, 7, 1, 3, 0, 2};
  // With false the order is descending, so the zeros fall to the end; with true it is ascending.
  SortArray(Counts, false);
  EXPECT_EQ(Counts, (std::array<std::int32_t, 8>{7, 3, 3, 2, 1, 0, 0, 0}));
  SortArray(Counts, true);
  EXPECT_EQ(Counts, (std::array<std::int32_t, 8>{0, 0, 0, 1, 2, 3, 3, 7}));
}

TEST(SortArray, RealsAscendingStableWithOriginalPositions) {
  TDoubleArray Data{5.0, 1.0, 3.0, 1.0, 2.0};
  // Index starts with a stray entry to show that SortArray replaces its contents.
  TIntArray Index{99};
  SortArray(true, Data, Index);
  EXPECT_EQ(Data, (TDoubleArray{1.0, 1.0, 2.0, 3.0, 5.0}));
  // Index holds each sorted value's one-based original position: the first 1.0 came from position
  // 2, the second from position 4.
  EXPECT_EQ(Index, (TIntArray{2, 4, 5, 3, 1}));  // equal values keep their order

  TDoubleArray Down{1.0, 4.0, 4.0, 2.0};
  SortArray(false, Down, Index);
  EXPECT_EQ(Down, (TDoubleArray{4.0, 4.0, 2.0, 1.0}));
  // Descending order also keeps the two 4.0 values in their input order, positions 2 then 3.
  EXPECT_EQ(Index, (TIntArray{2, 3, 4, 1}));

  TDoubleArray Empty;
  SortArray(true, Empty, Index);
  EXPECT_TRUE(Index.empty());
}

TEST(SortArray, NaNGoesLast) {
  TDoubleArray Data{2.0, std::nan(""), 1.0};
  TIntArray Index;
  SortArray(true, Data, Index);
  // NaN sorts after every number even in ascending order, so its original position 2 comes last.
  EXPECT_EQ(Index, (TIntArray{3, 1, 2}));
  EXPECT_TRUE(std::isnan(Data[2]));
}

TEST(SortIntoArray, KeepsTheSmallestInAscendingOrder) {
  constexpr double Max = std::numeric_limits<double>::max();
  struct Case {
    std::array<double, 4> Before;
    double Value;
    bool Flag1, Flag2;
    int Position;
    std::array<double, 4> After;
  };
  // Flag1 picks ascending (true) or descending order. Flag2 picks whether a value equal to
  // existing entries goes behind them (true) or before them. A value that does not beat the last
  // entry, NaN included, returns -1 and leaves the array alone; otherwise the last entry drops
  // off. Max marks an empty slot, so the first value lands at 0.
  for (const Case& C : {
           Case{{Max, Max, Max, Max}, 5, true, true, 0, {5, Max, Max, Max}},
           Case{{1, 3, 5, 7}, 4, true, true, 2, {1, 3, 4, 5}},
           Case{{1, 3, 5, 7}, 0, true, true, 0, {0, 1, 3, 5}},
           Case{{1, 3, 5, 7}, 7, true, true, -1, {1, 3, 5, 7}},  // not smaller than the last
           Case{{1, 3, 5, 7}, 9, true, true, -1, {1, 3, 5, 7}},
           Case{{1, 3, 3, 7}, 3, true, true, 3, {1, 3, 3, 3}},   // behind equal entries
           Case{{1, 3, 3, 7}, 3, true, false, 1, {1, 3, 3, 3}},  // before them
           Case{{7, 5, 3, 1}, 4, false, true, 2, {7, 5, 4, 3}},  // descending
           Case{{7, 5, 3, 1}, 1, false, true, -1, {7, 5, 3, 1}},
           Case{{1, 3, 5, 7}, std::nan(""), true, true, -1, {1, 3, 5, 7}},
       }) {
    auto Data = C.Before;
    EXPECT_EQ(SortIntoArray(Data, C.Value, C.Flag1, C.Flag2), C.Position) << C.Value;
    EXPECT_EQ(Data, C.After) << C.Value;
  }
  // An empty span has no place to insert and returns -1.
  EXPECT_EQ(SortIntoArray(std::span<double>(), 1.0, true, true), -1);
}

TEST(InsertIntoArray, ShiftsDownAndDropsTheLast) {
  struct Case {
    int Position;
    std::array<std::int32_t, 4> After;
  };
  // Position 4 lies past the end and -1 means rejected; both leave the array unchanged.
  for (const Case& C : {Case{0, {9, 1, 2, 3}}, Case{2, {1, 2, 9, 3}}, Case{3, {1, 2, 3, 9}},
                        Case{4, {1, 2, 3, 4}}, Case{-1, {1, 2, 3, 4}}}) {
    std::array<std::int32_t, 4> Data{1, 2, 3, 4};
    InsertIntoArray(Data, 9, C.Position);
    EXPECT_EQ(Data, C.After) << C.Position;
  }
}

TEST(SortIntoArray, ParallelArraysStayParallel) {
  // Nearest-atom bookkeeping: distances and atom indices move together.
  std::array<double, 3> Dist;
  Dist.fill(std::numeric_limits<double>::max());
  std::array<std::int32_t, 3> Atoms{};
  const double D[] = {9.0, 4.0, 16.0, 1.0, 25.0};
  for (int I = 0; I < 5; ++I) {
    // Trace: 9 goes to 0; 4 goes to 0 and pushes 9 to 1; 16 goes to 2; 1 goes to 0 and drops 16;
    // 25 is rejected. The atom numbers 1..5 follow the same moves and end as 4, 2, 1.
    const int P = SortIntoArray(Dist, D[I], true, true);
    if (P != -1) InsertIntoArray(Atoms, I + 1, P);
  }
  EXPECT_EQ(Atoms, (std::array<std::int32_t, 3>{4, 2, 1}));
  EXPECT_EQ(Dist, (std::array<double, 3>{1.0, 4.0, 9.0}));
}

}  // namespace
}  // namespace orvchem
