// JSON written straight into a string: the bytes nlohmann's dump gives for the same values.

#include "json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace orvchem::cli {
namespace {

std::string Dumped(const nlohmann::ordered_json& Value) {
  // An indent of -1 gives compact output, and ensure_ascii set to false keeps UTF-8 bytes as they
  // are; the replace handler turns invalid UTF-8 into U+FFFD instead of throwing.
  return Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(JsonWriter, StringsAsNlohmannDumpsThem) {
  // The cases cover JSON escapes, DEL, valid multi-byte sequences, stray and truncated bytes,
  // overlong and surrogate encodings, and an embedded NUL; that last string is given with length
  // 12 so the NUL does not end it.
  const std::string Texts[] = {
      "",
      "plain text 123",
      "quote \" and backslash \\",
      "controls \b\f\n\r\t \x01 \x1f end",
      "delete \x7f",
      "UTF-8 caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
      "bad \xFF byte",
      "cut sequence \xC3",
      "\xE2\x82 cut in the middle",
      "overlong \xC0\xAF and surrogate \xED\xA0\x80",
      std::string("nul \0 inside", 12),
  };
  for (const std::string& Text : Texts) {
    std::string Out;
    // Each text is checked both as a value and as an object key, so keys must be escaped the same
    // way.
    JsonWriter(Out).String(Text);
    EXPECT_EQ(Out, Dumped(Text)) << Text;
    Out.clear();
    JsonWriter W(Out);
    W.BeginObject().Key(Text).Int(1).EndObject();
    EXPECT_EQ(Out, Dumped({{Text, 1}})) << Text;
  }
}

// Text is checked eight bytes at a time: every byte at the edges of what must be escaped or
// checked, at every place of a text longer than two words.
TEST(JsonWriter, EveryByteAtEveryPlace) {
  // Each pair brackets an edge: 0x1f and 0x20 for controls, 0x21 and 0x23 around the quote, 0x5b
  // and 0x5d around the backslash, 0x7e and 0x7f at DEL, 0x80 as the first non-ASCII byte, 0xc3 as
  // a lead byte, and 0xfe and 0xff as bytes never valid in UTF-8.
  const unsigned char Bytes[] = {0x00, 0x01, 0x1f, 0x20, 0x21, '"',  0x23, 0x5b,
                                 '\\', 0x5d, 0x7e, 0x7f, 0x80, 0xc3, 0xfe, 0xff};
  for (const unsigned char B : Bytes) {
    // The 17-byte text is two 8-byte words plus one tail byte, so place 16 puts the byte in the
    // tail after both words.
    for (std::size_t Place = 0; Place < 17; ++Place) {
      std::string Text = "abcdefghijklmnopq";
      Text[Place] = static_cast<char>(B);
      std::string Out;
      JsonWriter(Out).String(Text);
      ASSERT_EQ(Out, Dumped(Text)) << "byte " << int{B} << " at " << Place;
    }
  }
}

TEST(JsonWriter, NumbersAsNlohmannDumpsThem) {
  // nlohmann dumps infinities and NaN as null, and finite values in their shortest round-trip
  // form, as in 332.48925999999994.
  const double Doubles[] = {0.0,
                            -0.0,
                            1.0,
                            46.0,
                            122.12467,
                            332.48925999999994,
                            0.1,
                            -273.15,
                            1e-7,
                            1.5e300,
                            123456789012345680.0,
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (const double D : Doubles) {
    std::string Out;
    JsonWriter(Out).Double(D);
    EXPECT_EQ(Out, Dumped(D)) << D;
  }
  // The int64 minimum has no positive counterpart, so its digits cannot come from negating it in
  // int64.
  const std::int64_t Ints[] = {0,
                               -1,
                               7,
                               195847,
                               std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max()};
  for (const std::int64_t I : Ints) {
    std::string Out;
    JsonWriter(Out).Int(I);
    EXPECT_EQ(Out, Dumped(I)) << I;
  }
}

// Commas and colons in nested containers, empty ones included.
TEST(JsonWriter, NestingAsNlohmannDumpsIt) {
  // The writer appends to the string, so the prefix must survive at the front.
  std::string Out = "prefix ";
  JsonWriter W(Out);
  W.BeginObject().Key("a").BeginArray().Int(1).BeginObject().EndObject().BeginArray().EndArray();
  W.BeginObject().Key("x").Null().Key("y").Bool(true).EndObject().EndArray();
  W.Key("b").BeginObject().EndObject().Key("c").Bool(false).Key("d").String("e").EndObject();
  // ordered_json keeps keys in the order they were given, so the expected bytes follow the order
  // the writer emitted.
  nlohmann::ordered_json Expected = {
      {"a", {1, nlohmann::json::object(), nlohmann::json::array(), {{"x", nullptr}, {"y", true}}}},
      {"b", nlohmann::json::object()},
      {"c", false},
      {"d", "e"}};
  EXPECT_EQ(Out, "prefix " + Dumped(Expected));
}

}  // namespace
}  // namespace orvchem::cli
