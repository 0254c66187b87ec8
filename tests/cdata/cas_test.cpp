/*
 * Tests CAS registry numbers: the check-digit test, the hyphenated written form, and parsing that
 * form back to a number, including which inputs leave the output untouched.
 */
#include "cdata/cas.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

namespace orvchem {
namespace {

TEST(CheckCASNrTest, CheckDigit) {
  // Example: 7732185 has body 773218 and check digit 5. Weighting the body digits from the right
  // by 1 to 6 gives 8 + 2 + 6 + 12 + 35 + 42 = 105, which ends in 5. Zero is valid, while 5 alone
  // has no body, so its sum 0 does not match. Negative numbers are rejected.
  const std::pair<std::int32_t, bool> Cases[] = {
      {7732185, true}, {50000, true},    {64175, true},    {7732186, false}, {0, true},
      {5, false},      {INT_MAX, false}, {INT_MIN, false}, {-7732185, false}};
  for (const auto& [Nr, Valid] : Cases) EXPECT_EQ(CheckCASNr(Nr), Valid) << Nr;
}

TEST(FormatCASNrTest, TwoHyphensAndAtLeastFourDigits) {
  // The last digit is the check digit and the two before it form the middle group. Everything left
  // goes in front, padded to at least one digit, so 7 gives "0-00-7".
  const std::pair<std::int32_t, std::string> Cases[] = {{7732185, "7732-18-5"},
                                                        {50000, "50-00-0"},
                                                        {7, "0-00-7"},
                                                        {0, "0-00-0"},
                                                        {7732186, "7732-18-6"},
                                                        {1234, "1-23-4"},
                                                        {INT_MAX, "2147483-64-7"}};
  for (const auto& [Nr, Text] : Cases) EXPECT_EQ(FormatCASNr(Nr), Text) << Nr;
}

TEST(ConvertStrToCASNrTest, WrittenForm) {
  // The sentinel shows whether the parser wrote Nr. Text of the wrong shape leaves it untouched,
  // while well-formed text with a wrong check digit still stores the number and returns false.
  constexpr std::int32_t kUntouched = -42;
  struct Case {
    std::string Text;
    bool Valid;
    std::int32_t Nr;
  };
  const Case Cases[] = {
      {" 7732-18-5 ", true, 7732185},
      {"7732-18-5", true, 7732185},
      {"50-00-0", true, 50000},
      {"7732-18-6", false, 7732186},  // well formed, wrong check digit
      {"-18-5", false, 185},          // shape passes, 185 fails the check
      {"773218-5", false, kUntouched},
      {"7732-1-85", false, kUntouched},
      {"7732-18-", false, kUntouched},
      {"7732-18-55", false, kUntouched},
      {"7732-18--", false, kUntouched},
      {"7-32-18-5", false, kUntouched},
      {"77a2-18-5", false, kUntouched},
      {"77 2-18-5", false, kUntouched},
      {"+7732-18-5", false, kUntouched},
      {"\t7732-18-5", false, kUntouched},  // only blanks are trimmed
      {"99999999999-18-5", false, kUntouched},
      {"", false, kUntouched},
      {"   ", false, kUntouched},
      {"--", false, kUntouched},
  };
  for (const Case& C : Cases) {
    std::int32_t Nr = kUntouched;
    EXPECT_EQ(ConvertStrToCASNr(C.Text, Nr), C.Valid) << '"' << C.Text << '"';
    EXPECT_EQ(Nr, C.Nr) << '"' << C.Text << '"';
  }
}

TEST(ConvertStrToCASNrTest, ReadsBackWhatFormatWrites) {
  // The round trip must return Nr even for invalid numbers such as 1234567895, and its result must
  // equal CheckCASNr's verdict.
  for (const std::int32_t Nr : {0, 50000, 7732185, 64175, 1234567895}) {
    std::int32_t Read = -1;
    EXPECT_EQ(ConvertStrToCASNr(FormatCASNr(Nr), Read), CheckCASNr(Nr));
    EXPECT_EQ(Read, Nr);
  }
}

}  // namespace
}  // namespace orvchem
