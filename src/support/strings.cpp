/*
 * Holds three string helpers: blank trimming, text forms of a bool, and scanning an unsigned
 * decimal from a 1-based position.
 */
#include "support/strings.h"

#include <algorithm>
#include <limits>

namespace orvchem {

std::string StripLTBlanks(const std::string& S) {
  auto First = S.find_first_not_of(' ');
  // Covers both the empty string and a string of blanks only.
  if (First == std::string::npos) return {};
  auto Last = S.find_last_not_of(' ');
  return S.substr(First, Last - First + 1);
}

std::string BoolToStr(bool B, int Form) {
  switch (Form) {
    case 1:
      return B ? "T" : "F";
    case 2:
      return B ? "yes" : "no";
    case 3:
      return B ? "1" : "0";
    default:
      return B ? "true" : "false";
  }
}

int ScanDecimal(const std::string& S, int& Pos) {
  constexpr long long Max = std::numeric_limits<int>::max();
  if (Pos < 1) return 0;
  long long Value = 0;
  auto Ix = static_cast<std::size_t>(Pos) - 1;
  while (Ix < S.size() && S[Ix] >= '0' && S[Ix] <= '9') {
    // Clamping on every step keeps Value from overflowing. Once it stands at INT_MAX, INT_MAX * 10
    // + 9 still fits in long long and is clamped again.
    Value = std::min(Max, Value * 10 + (S[Ix] - '0'));
    ++Ix;
  }
  Pos = static_cast<int>(Ix) + 1;
  return static_cast<int>(Value);
}

}  // namespace orvchem
