#pragma once
// JSON written straight into a string, for the lines a command prints per record: the same
// bytes nlohmann's dump(-1, ' ', false, replace) gives for the same values in the same order,
// without building a value tree first (no allocation per value).
//
//   std::string Line;
//   JsonWriter W(Line);
//   W.BeginObject().Key("atoms").Int(9).Key("name").String("1").EndObject();
//
// The writer puts the commas and colons; the caller keeps keys unique and containers closed.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvchem::cli {

class JsonWriter {
 public:
  explicit JsonWriter(std::string& Out) : Out(Out) {}

  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }
  JsonWriter& Key(std::string_view Name);
  JsonWriter& String(std::string_view Value);
  JsonWriter& Int(std::int64_t Value);
  JsonWriter& Double(double Value);  // null when not finite
  JsonWriter& Bool(bool Value);
  JsonWriter& Null();

 private:
  // A comma before every value but the first of its container and the one after a key.
  void Separate();
  void Quoted(std::string_view Text);
  JsonWriter& Open(char Bracket);
  JsonWriter& Close(char Bracket);

  std::string& Out;
  bool NeedComma = false;
};

}  // namespace orvchem::cli
