#pragma once
// The structure layouts the tool writes, chosen by name (--to) or by the output file's
// extension, and the one routine that writes a record in them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cstruct/ctab.h"

namespace orvchem::cli {

// "mol" writes a molfile; "sdf" a record that keeps its data items and ends with "$$$$";
// "contab" one "/CONTAB" body; "mcx" the MolConnX listing, numbered by record.
enum class OutLayout { Mol, SDF, Contab, MolConnX };

// "mol", "sdf"/"sd", "contab"/"ctab", "mcx"/"molconnx".
std::optional<OutLayout> LayoutFromName(std::string_view Name);
// The layout the extension of Path names, in any letter case; SD for "-" (standard output).
std::optional<OutLayout> LayoutFromPath(const std::string& Path);

// Data items of an SD record in file order: key and value lines joined by '\n'.
using DataItems = std::vector<std::pair<std::string, std::string>>;

// The text of one record in Layout; Faithful is false when the layout could not carry one
// of the structure's values (the message for that is NotFaithfulMessage).
std::string RecordText(OutLayout Layout, const TCTab& Tab, const DataItems& Items, int Number,
                       bool& Faithful);

inline constexpr const char* NotFaithfulMessage =
    "a charge, mass or element does not fit the output layout";

}  // namespace orvchem::cli
