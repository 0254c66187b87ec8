#pragma once
// Reals become whole numbers by rounding to the nearest, halves to even.

#include <cmath>

namespace orvchem {

inline double RoundHalfEven(double Value) { return std::nearbyint(Value); }

}  // namespace orvchem
