#pragma once
// String routines of the base library.

#include <string>

namespace orvchem {

// S without its leading and trailing blanks (the space character only; tabs and other
// characters are kept).
std::string StripLTBlanks(const std::string& S);

// A text form of B. Form 0: "true"/"false"; form 1 (short, for trace lines): "T"/"F";
// form 2: "yes"/"no"; form 3: "1"/"0". Any other form gives form 0.
std::string BoolToStr(bool B, int Form);

// The value of the unsigned decimal integer that begins at the 1-based position Pos
// of S; Pos is left on the first character behind its digits. Without a digit at Pos
// (Pos outside S included) the result is 0 and Pos is unchanged. A value beyond the
// 32-bit range is held at 2147483647 (the digits are still passed over).
int ScanDecimal(const std::string& S, int& Pos);

}  // namespace orvchem
