#pragma once
// Small helpers shared by the subcommands: argument conversion (numbers, colours, file
// extensions), number output, JSON output.

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/colors.h"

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

// "#RRGGBB" or "RRGGBB" (hexadecimal digits in either case) as a plain colour.
inline bool ParseColor(std::string_view Text, TColor& Color) {
  if (!Text.empty() && Text.front() == '#') Text.remove_prefix(1);
  std::uint32_t Value = 0;
  const auto [Ptr, Ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, 16);
  if (Text.size() != 6 || Ec != std::errc() || Ptr != Text.data() + Text.size()) return false;
  Color = RGBColor(static_cast<int>(Value >> 16), static_cast<int>(Value >> 8),
                   static_cast<int>(Value));
  return true;
}

// The extension of the last part of Path in lower case, without the dot ("png" for
// "a/B.PNG"); empty when there is none.
inline std::string FileExtension(std::string_view Path) {
  const std::size_t Dot = Path.rfind('.');
  const std::size_t Slash = Path.rfind('/');
  if (Dot == std::string_view::npos || (Slash != std::string_view::npos && Dot < Slash)) return {};
  std::string Ext(Path.substr(Dot + 1));
  for (char& C : Ext) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Ext;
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
