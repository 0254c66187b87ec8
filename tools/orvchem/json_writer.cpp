// JSON written straight into a string.

#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace orvchem::cli {

void JsonWriter::Separate() {
  if (NeedComma) Out += ',';
}

JsonWriter& JsonWriter::Open(char Bracket) {
  Separate();
  Out += Bracket;
  NeedComma = false;
  return *this;
}

JsonWriter& JsonWriter::Close(char Bracket) {
  Out += Bracket;
  NeedComma = true;
  return *this;
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Whether any of the eight bytes is 0.
constexpr bool HasZeroByte(std::uint64_t V) {
  return ((V - kOnes) & ~V & kHighs) != 0;
}

// Whether all eight bytes stand for themselves inside a JSON string: printable ASCII (0x20
// to 0x7e) but quote and backslash.
constexpr bool PlainWord(std::uint64_t V) {
  const bool Below20 = ((V - kOnes * 0x20) & ~V & kHighs) != 0;
  return !Below20 && (V & kHighs) == 0 && !HasZeroByte(V ^ (kOnes * 0x7f)) &&
         !HasZeroByte(V ^ (kOnes * '"')) && !HasZeroByte(V ^ (kOnes * '\\'));
}

constexpr bool PlainByte(char C) {
  const auto B = static_cast<unsigned char>(C);
  return B >= 0x20 && B < 0x7f && C != '"' && C != '\\';
}

// Eight bytes at a time while they last; the tests are exact, not a filter.
bool PlainText(std::string_view Text) {
  std::size_t I = 0;
  for (; I + 8 <= Text.size(); I += 8) {
    std::uint64_t V;
    std::memcpy(&V, Text.data() + I, 8);
    if (!PlainWord(V)) return false;
  }
  for (; I < Text.size(); ++I) {
    if (!PlainByte(Text[I])) return false;
  }
  return true;
}

}  // namespace

void JsonWriter::Quoted(std::string_view Text) {
  if (!PlainText(Text)) {
    // Escapes, and bytes that must be valid UTF-8 (else replaced), as nlohmann writes them.
    Out += nlohmann::json(std::string(Text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  Out += '"';
  Out += Text;
  Out += '"';
}

JsonWriter& JsonWriter::Key(std::string_view Name) {
  Separate();
  Quoted(Name);
  Out += ':';
  NeedComma = false;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view Value) {
  Separate();
  Quoted(Value);
  NeedComma = true;
  return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t Value) {
  Separate();
  char Buffer[24];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  Out.append(Buffer, Result.ptr);
  NeedComma = true;
  return *this;
}

JsonWriter& JsonWriter::Double(double Value) {
  Separate();
  if (std::isfinite(Value)) {
    // nlohmann's own shortest form (Grisu2, ".0" on whole numbers), which its dump uses.
    char Buffer[64];
    char* End = nlohmann::detail::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    Out.append(Buffer, End);
  } else {
    Out += "null";
  }
  NeedComma = true;
  return *this;
}

JsonWriter& JsonWriter::Bool(bool Value) {
  Separate();
  Out += Value ? "true" : "false";
  NeedComma = true;
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Separate();
  Out += "null";
  NeedComma = true;
  return *this;
}

}  // namespace orvchem::cli
