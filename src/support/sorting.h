#pragma once
// Sorting and sorted insertion of integer and real arrays.

#include <cstdint>
#include <span>
#include <vector>

namespace orvchem {

using TIntArray = std::vector<std::int32_t>;
using TDoubleArray = std::vector<double>;

// Sorts Data in place: Flag true ascending, Flag false descending (largest first, so
// that zeros of non-negative counts come last).
void SortArray(std::span<std::int32_t> Data, bool Flag);

// Sorts Data in place, Flag true ascending, false descending. The sort is stable: equal
// values keep their order. Index gets Data's length and, for each sorted position, the
// 1-based position that the value had before sorting. NaNs go last in either order.
void SortArray(bool Flag, TDoubleArray& Data, TIntArray& Index);

// Data is kept sorted: ascending with Flag1 true, descending with Flag1 false. Value is
// inserted at its sorted place when it comes before the last entry (smaller in
// ascending order, larger in descending order); the later entries move down by one and
// the last is dropped. Flag2 true puts Value behind entries equal to it (the earlier
// one stays first), false before them. Returns the 0-based index at which Value now
// stands, or -1 when it was not taken (also for an empty Data or a NaN Value).
int SortIntoArray(std::span<double> Data, double Value, bool Flag1, bool Flag2);

// Inserts Value at the 0-based Position, moving the later entries down by one and
// dropping the last. A Position outside Data changes nothing.
void InsertIntoArray(std::span<std::int32_t> Data, std::int32_t Value, int Position);

}  // namespace orvchem
