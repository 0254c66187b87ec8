#pragma once
// CAS registry numbers. A number is held as one integer: its digits without the hyphens,
// check digit last (7732-18-5 is 7732185).

#include <cstdint>
#include <string>

namespace orvchem {

// True when the last decimal digit is the check digit of the digits before it;
// false for every negative number.
bool CheckCASNr(std::int32_t CASNr);
// Written form with two hyphens, zero-padded to at least four digits (7 gives "0-00-7").
// Does not test the check digit.
std::string FormatCASNr(std::int32_t CASNr);
// Reads the written form (blanks around it are allowed). On a malformed text CASNr is left
// unchanged; otherwise it receives the number and the result tells whether the check digit
// is right. Between the hyphens only decimal digits are accepted, and the number must fit
// in 32 bits.
bool ConvertStrToCASNr(const std::string& Text, std::int32_t& CASNr);

}  // namespace orvchem
