/*
 * Tests published-property streaming. A class registers named getter and setter pairs after its
 * base class. WriteComponentProperties emits "Name = value" lines with base-class properties
 * first, and ReadComponentProperties parses them back through the setters. Strings are quoted,
 * with quotes doubled and #-codes for control characters, and enumerations use their listed names.
 * A read returns false if any line is bad but still applies the good lines.
 */
#include "framework/properties.h"

#include <gtest/gtest.h>

#include "framework/control.h"

namespace orvchem {
namespace {

enum TShade : std::uint8_t { shLight, shDark, shBlack };

class Gauge : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TColor Color() const { return FColor; }
  void SetColor(TColor V) {
    FColor = V;
    ++SetterCalls;
  }
  TShade Shade() const { return FShade; }
  void SetShade(TShade V) { FShade = V; }
  std::int32_t Limit() const { return FLimit; }
  void SetLimit(std::int32_t V) { FLimit = V; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; }
  // Counts SetColor calls so a test can see how often a read calls the setter.
  int SetterCalls = 0;

 private:
  TColor FColor = clBtnFace;
  TShade FShade = shLight;
  std::int32_t FLimit = 30;
  std::string FCaption = "H2O";
};

// Registration runs during static initialisation; the bool lets a test confirm it succeeded. The
// enum names are listed in ordinal order.
const bool GaugeRegistered = RegisterPublishedProperties<Gauge, TGraphicControl>({
    Published<Gauge>("Color", &Gauge::Color, &Gauge::SetColor),
    Published<Gauge>("Shade", &Gauge::Shade, &Gauge::SetShade, {"shLight", "shDark", "shBlack"}),
    Published<Gauge>("Limit", &Gauge::Limit, &Gauge::SetLimit),
    Published<Gauge>("Caption", &Gauge::Caption, &Gauge::SetCaption),
});

TEST(Properties, WritesBaseClassPropertiesFirst) {
  ASSERT_TRUE(GaugeRegistered);
  Gauge G(nullptr);
  G.SetBounds(1, 2, 300, 200);
  EXPECT_EQ(WriteComponentProperties(&G),
            "Left = 1\nTop = 2\nWidth = 300\nHeight = 200\nVisible = True\n"
            "Font.Name = 'Arial'\nFont.Size = 10\nFont.Style = []\nFont.Color = 0\n"
            "Color = -16777201\nShade = shLight\nLimit = 30\nCaption = 'H2O'\n");
}

TEST(Properties, RoundTripThroughTheSetters) {
  Gauge A(nullptr), B(nullptr);
  A.SetBounds(0, 0, 120, 28);
  A.SetVisible(false);
  A.Font()->SetName("Courier New");
  A.Font()->SetStyle({.fsBold = true, .fsItalic = true});
  A.SetColor(0x00000080);
  A.SetShade(shBlack);
  A.SetLimit(-5);
  A.SetCaption("it's\n\xB5");  // quote, control character, byte above 127
  const std::string Text = WriteComponentProperties(&A);
  // The quote is doubled, the newline is written as #10 between quoted pieces, and the byte above
  // 127 stays raw.
  EXPECT_NE(Text.find("Caption = 'it''s'#10'\xB5'"), std::string::npos) << Text;
  EXPECT_TRUE(ReadComponentProperties(&B, Text));
  EXPECT_EQ(WriteComponentProperties(&B), Text);
  // The read calls SetColor exactly once for B.
  EXPECT_EQ(B.SetterCalls, 1);
  EXPECT_EQ(B.Caption(), "it's\n\xB5");
  EXPECT_TRUE(B.Font()->Style().fsItalic);
}

TEST(Properties, BadLinesAreReportedAndSkipped) {
  Gauge G(nullptr);
  EXPECT_FALSE(ReadComponentProperties(&G,
                                       "limit = 12\n"            // names ignore case
                                       "Nonsense = 1\n"          // unknown
                                       "Width = wide\n"          // not a number
                                       "Caption = 'open\n"       // unterminated
                                       "Shade = 7\n"             // ordinal outside the names: kept
                                       "Height = 99999999999\n"  // beyond 32 bits
                                       "no equals sign\n"
                                       "\n"
                                       "Visible = false\n"));
  // Property names match regardless of case, so "limit" sets Limit.
  EXPECT_EQ(G.Limit(), 12);
  // The unterminated caption is rejected, leaving the default.
  EXPECT_EQ(G.Caption(), "H2O");
  // The overflowing height is rejected, and the control's height is still 0.
  EXPECT_EQ(G.Height(), 0);
  // One bad line makes the read fail, but later good lines such as Visible are still applied.
  EXPECT_FALSE(G.Visible());
}

TEST(PropertyText, ValuesConvertBothWays) {
  std::string S;
  for (const std::string& In : {std::string(), std::string("''"), std::string("a'b"),
                                std::string("\t#"), std::string("\x01\x02")}) {
    // Covers the empty string and strings made only of quotes or control characters.
    ASSERT_TRUE(ParsePropertyText(PropertyText(In), S)) << In;
    EXPECT_EQ(S, In);
  }
  TFontStyles F;
  EXPECT_TRUE(ParsePropertyText("[fsBold, fsUnderline]", F));
  EXPECT_TRUE(F.fsBold && F.fsUnderline && !F.fsItalic);
  EXPECT_FALSE(ParsePropertyText("[fsHeavy]", F));
  // #300 is rejected because the code is above 255.
  EXPECT_FALSE(ParsePropertyText("#300", S));
  long long N = 0;
  // Trailing characters and empty text are both rejected for an integer.
  EXPECT_FALSE(ParsePropertyText("12x", N));
  EXPECT_FALSE(ParsePropertyText("", N));
}

}  // namespace
}  // namespace orvchem
