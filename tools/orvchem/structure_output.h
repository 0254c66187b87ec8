#pragma once
// The structure layouts the tool writes, chosen by name (--to) or by the output file's
// extension; the library's RecordText writes a record in them.

#include <optional>
#include <string>
#include <string_view>

#include "cstruct/record_writer.h"

namespace orvchem::cli {

using OutLayout = TWriteLayout;

// "mol", "sdf"/"sd", "contab"/"ctab", "mcx"/"molconnx".
std::optional<OutLayout> LayoutFromName(std::string_view Name);
// The layout the extension of Path names, in any letter case; SD for "-" (standard output).
std::optional<OutLayout> LayoutFromPath(const std::string& Path);

// Why RecordText's Faithful is false.
inline constexpr const char* NotFaithfulMessage =
    "a charge, mass or element does not fit the output layout";

}  // namespace orvchem::cli
