/*
 * Checks, formats and parses CAS registry numbers held as a single integer, its digits with the
 * check digit last. ConvertStrToCASNr turns the hyphenated text into that integer and ends in
 * CheckCASNr, so a number it stores can still fail the check-digit test.
 */
#include "cdata/cas.h"

#include <charconv>
#include <string_view>

namespace orvchem {

bool CheckCASNr(std::int32_t CASNr) {
  // The truncating digit arithmetic would accept some negative numbers; no registry
  // number is negative.
  if (CASNr < 0) return false;
  // Weights rise from 1 at the digit before the check digit. For 7732185 the check digit is 5 and
  // 8·1+1·2+2·3+3·4+7·5+7·6 = 105; 105 % 10 = 5, so the number passes.
  const std::int32_t CheckDigit = CASNr % 10;
  std::int32_t Rest = CASNr / 10;
  std::int32_t Weight = 1;
  std::int32_t Sum = 0;
  do {
    Sum += (Rest % 10) * Weight;
    ++Weight;
    Rest /= 10;
  } while (Rest != 0);
  return CheckDigit == Sum % 10;
}

std::string FormatCASNr(std::int32_t CASNr) {
  std::string S = std::to_string(CASNr);
  // 7 becomes "0007", then "0-007", then "0-00-7".
  if (S.size() < 4) S.insert(0, 4 - S.size(), '0');
  S.insert(S.size() - 3, 1, '-');
  S.insert(S.size() - 1, 1, '-');
  return S;
}

namespace {

std::string_view TrimBlanks(std::string_view S) {
  const auto First = S.find_first_not_of(' ');
  if (First == std::string_view::npos) return {};
  return S.substr(First, S.find_last_not_of(' ') - First + 1);
}

// Digits only: the text has no sign left once its two hyphens are gone.
bool ParseDigits(std::string_view Digits, std::int32_t& Value) {
  if (Digits.empty() || Digits.front() < '0' || Digits.front() > '9') return false;
  const char* End = Digits.data() + Digits.size();
  const auto [Ptr, Ec] = std::from_chars(Digits.data(), End, Value);
  return Ec == std::errc() && Ptr == End;
}

}  // namespace

bool ConvertStrToCASNr(const std::string& Text, std::int32_t& CASNr) {
  const std::string_view S = TrimBlanks(Text);
  const auto First = S.find('-');
  if (First == std::string_view::npos) return false;
  const auto Second = S.find('-', First + 1);
  // Exactly two digits between the hyphens and one after the second.
  if (Second != First + 3 || Second + 2 != S.size()) return false;
  if (S.find('-', Second + 1) != std::string_view::npos) return false;

  std::string Digits;
  Digits.reserve(S.size());
  Digits.append(S.substr(0, First));
  Digits.append(S.substr(First + 1, 2));
  Digits.append(S.substr(Second + 1));
  std::int32_t Value = 0;
  if (!ParseDigits(Digits, Value)) return false;
  CASNr = Value;
  return CheckCASNr(Value);
}

}  // namespace orvchem
