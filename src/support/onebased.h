/*
 * Wraps a std::array so that items are addressed from 1 to N. Index 0 and indices above N are
 * invalid, and the check is only an assert. begin and end span the whole array for range loops.
 */
#pragma once
// Fixed arrays addressed from 1, as every atom, bond, ring and formula list is.

#include <array>
#include <cassert>
#include <cstddef>

namespace orvchem {

template <typename T, std::size_t N>
struct OneBased {
  std::array<T, N> Items{};

  static constexpr std::size_t size() { return N; }
  // Takes long long so that zero and negative indices are rejected instead of wrapping round as a
  // size_t would.
  static constexpr bool InRange(long long Ix) { return Ix >= 1 && Ix <= static_cast<long long>(N); }

  T& operator[](std::size_t Ix) {
    // The assert is compiled out in release builds, so an out-of-range index is then undefined.
    assert(Ix >= 1 && Ix <= N);
    return Items[Ix - 1];
  }
  const T& operator[](std::size_t Ix) const {
    assert(Ix >= 1 && Ix <= N);
    return Items[Ix - 1];
  }
  T* begin() { return Items.data(); }
  T* end() { return Items.data() + N; }
  const T* begin() const { return Items.data(); }
  const T* end() const { return Items.data() + N; }

  friend bool operator==(const OneBased&, const OneBased&) = default;
};

}  // namespace orvchem
