/*
 * Copies text byte by byte and turns control bytes into visible escapes through AppendEscape;
 * printable bytes and other UTF-8 sequences pass through unchanged.
 */
#include "visible_text.h"

#include <cstdio>

namespace orvchem::cli {
namespace {

void AppendEscape(std::string& Out, unsigned char C) {
  switch (C) {
    case '\t':
      Out += "\\t";
      return;
    case '\n':
      Out += "\\n";
      return;
    case '\r':
      Out += "\\r";
      return;
    default: {
      // A backslash, "x", two hex digits and the terminating NUL fill the five bytes exactly,
      // because C never needs more than two digits.
      char Hex[5];
      std::snprintf(Hex, sizeof Hex, "\\x%02x", C);
      Out += Hex;
    }
  }
}

}  // namespace

std::string VisibleText(std::string_view Text, bool KeepLineEnds) {
  std::string Out;
  Out.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const auto C = static_cast<unsigned char>(Text[I]);
    if (C == '\n' && KeepLineEnds) {
      Out += '\n';
    } else if (C < 0x20 || C == 0x7f) {
      AppendEscape(Out, C);
    } else if (C == 0xc2 && I + 1 < Text.size() &&
               static_cast<unsigned char>(Text[I + 1]) >= 0x80 &&
               static_cast<unsigned char>(Text[I + 1]) <= 0x9f) {
      // A C1 control in UTF-8: the byte after the lead names it.
      AppendEscape(Out, static_cast<unsigned char>(Text[++I]));
    } else {
      Out += static_cast<char>(C);
    }
  }
  return Out;
}

}  // namespace orvchem::cli
