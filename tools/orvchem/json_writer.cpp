// JSON written straight into a string.

#include "json_writer.h"

#include <charconv>
#include <cmath>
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

void JsonWriter::Quoted(std::string_view Text) {
  for (const char C : Text) {
    const auto Byte = static_cast<unsigned char>(C);
    if (Byte < 0x20 || Byte >= 0x7f || C == '"' || C == '\\') {
      // Escapes, and bytes that must be valid UTF-8 (else replaced), as nlohmann writes them.
      Out += nlohmann::json(std::string(Text))
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    }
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
