#pragma once
// Numeric limits named as the base library names them.

#include <limits>

namespace orvchem {

// The largest finite double; the distance before any has been found.
constexpr double uc_MaxDouble = std::numeric_limits<double>::max();

}  // namespace orvchem
