/*
 * Tests three string helpers: trimming spaces at both ends, the text forms of a boolean, and
 * reading a run of decimal digits from a one-based position that moves past them.
 */
#include "support/strings.h"

#include <gtest/gtest.h>

namespace orvchem {
namespace {

TEST(StripLTBlanks, RemovesLeadingAndTrailingBlanksOnly) {
  for (auto [In, Out] : {std::pair{"  MELTP ", "MELTP"}, std::pair{"", ""}, std::pair{"   ", ""},
                         std::pair{"a b", "a b"}, std::pair{" \tx\t ", "\tx\t"}}) {
    EXPECT_EQ(StripLTBlanks(In), Out) << '"' << In << '"';
  }
}

TEST(BoolToStr, Forms) {
  // The second argument picks the form: 0 gives words, 1 a letter, 2 "no" for false and 3 "1" for
  // true. An unknown form falls back to the words.
  EXPECT_EQ(BoolToStr(true, 1) + BoolToStr(false, 1), "TF");
  EXPECT_EQ(BoolToStr(true, 0), "true");
  EXPECT_EQ(BoolToStr(false, 2), "no");
  EXPECT_EQ(BoolToStr(true, 3), "1");
  EXPECT_EQ(BoolToStr(false, 99), "false");
}

TEST(ScanDecimal, ValueAndPositionBehindTheDigits) {
  struct Case {
    const char* Text;
    int Pos;
    int Value;
    int PosAfter;
  };
  // Pos ends just past the digits. A non-digit, or a position outside the text, returns 0 and
  // leaves Pos unchanged. Leading zeros read normally, and a value beyond the int range stops at
  // 2147483647, while Pos still moves past every digit, to 21.
  for (const Case& C :
       {Case{"(CH3)12", 6, 12, 8}, Case{"C6H6", 2, 6, 3}, Case{"C6H6", 1, 0, 1},
        Case{"x007y", 2, 7, 5}, Case{"12", 3, 0, 3}, Case{"12", 0, 0, 0}, Case{"12", -4, 0, -4},
        Case{"", 1, 0, 1}, Case{"99999999999999999999z", 1, 2147483647, 21}}) {
    int Pos = C.Pos;
    EXPECT_EQ(ScanDecimal(C.Text, Pos), C.Value) << C.Text << " at " << C.Pos;
    EXPECT_EQ(Pos, C.PosAfter) << C.Text << " at " << C.Pos;
  }
}

}  // namespace
}  // namespace orvchem
