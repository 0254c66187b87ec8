#pragma once
// Text from files (names, data items, file names) as the terminal may show it: control
// characters, which could move the cursor, ring the bell or start an escape sequence, are
// written as visible escapes ("\x1b", "\r"). JSON output has its own escaping and does not
// use this.

#include <string>
#include <string_view>

namespace orvchem::cli {

// C0 controls, DEL and the C1 controls written in UTF-8 (U+0080 to U+009F) become "\t",
// "\n", "\r" or "\xNN"; a line end stays when KeepLineEnds (an SD data value's lines).
std::string VisibleText(std::string_view Text, bool KeepLineEnds = false);

}  // namespace orvchem::cli
