#pragma once
// Small helpers shared by the subcommands: argument conversion, number output, JSON output.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace orvchem::cli {

// Whole text as a decimal integer that fits 32 bits; no blanks, no sign other than '-'.
inline bool ParseInt32(std::string_view Text, std::int32_t& Value) {
  const char* End = Text.data() + Text.size();
  const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value);
  return !Text.empty() && Ec == std::errc() && Ptr == End;
}

// Whole text as a finite decimal real ("6.3", "-1", "1e2").
inline bool ParseReal(std::string_view Text, double& Value) {
  const char* End = Text.data() + Text.size();
  const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value, std::chars_format::general);
  return !Text.empty() && Ec == std::errc() && Ptr == End && std::isfinite(Value);
}

// Shortest text that reads back as the same double (55.934934, 12, 0.11).
inline std::string FormatReal(double Value) {
  char Buffer[32];
  const auto [Ptr, Ec] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return Ec == std::errc() ? std::string(Buffer, Ptr) : std::string("?");
}

// Pretty JSON on stdout; bytes that are no valid UTF-8 are replaced instead of failing.
inline void PrintJson(const nlohmann::json& Json) {
  std::cout << Json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace orvchem::cli
