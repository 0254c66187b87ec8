#include "support/sorting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace orvchem {

void SortArray(std::span<std::int32_t> Data, bool Flag) {
  if (Flag) {
    std::sort(Data.begin(), Data.end());
  } else {
    std::sort(Data.begin(), Data.end(), std::greater<>());
  }
}

void SortArray(bool Flag, TDoubleArray& Data, TIntArray& Index) {
  Index.resize(Data.size());
  std::iota(Index.begin(), Index.end(), 1);
  // A NaN compares neither way; treating it as the largest keeps the order strict-weak.
  auto Before = [&Data, Flag](std::int32_t A, std::int32_t B) {
    double X = Data[A - 1];
    double Y = Data[B - 1];
    if (std::isnan(X) || std::isnan(Y)) return !std::isnan(X) && std::isnan(Y);
    return Flag ? X < Y : X > Y;
  };
  std::stable_sort(Index.begin(), Index.end(), Before);
  TDoubleArray Sorted(Data.size());
  for (std::size_t I = 0; I < Index.size(); ++I) Sorted[I] = Data[Index[I] - 1];
  Data.swap(Sorted);
}

int SortIntoArray(std::span<double> Data, double Value, bool Flag1, bool Flag2) {
  if (Data.empty() || std::isnan(Value)) return -1;
  auto Precedes = [Flag1](double X, double Y) { return Flag1 ? X < Y : X > Y; };
  if (!Precedes(Value, Data.back())) return -1;
  // A linear scan: the arrays are short, and an unsorted array still yields a place
  // inside it (the last entry always qualifies).
  auto Place = std::find_if(Data.begin(), Data.end(), [&](double Entry) {
    return Flag2 ? Precedes(Value, Entry) : !Precedes(Entry, Value);
  });
  std::move_backward(Place, Data.end() - 1, Data.end());
  *Place = Value;
  return static_cast<int>(Place - Data.begin());
}

void InsertIntoArray(std::span<std::int32_t> Data, std::int32_t Value, int Position) {
  if (Position < 0 || static_cast<std::size_t>(Position) >= Data.size()) return;
  auto Place = Data.begin() + Position;
  std::move_backward(Place, Data.end() - 1, Data.end());
  *Place = Value;
}

}  // namespace orvchem
