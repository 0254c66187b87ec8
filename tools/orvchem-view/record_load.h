#pragma once
// Reading one record's text into a table, with its data items and, when the reader
// refuses it, a reason a person can act on.

#include <string>
#include <utility>
#include <vector>

#include "cstruct/ctab.h"

namespace orvchem::view {

struct LoadedRecord {
  std::string Name;     // the record's first line, also when the structure is refused
  bool Ok = false;      // the table holds the record's structure
  std::string Problem;  // why it does not, or what was read in a way to know about
  // The data items of an SD record in file order: key, and value lines joined by '\n'.
  std::vector<std::pair<std::string, std::string>> Items;
};

// Reads Text (a molfile, or an SD record ending with "$$$$") into Tab, cleared first.
LoadedRecord LoadRecord(const std::string& Text, TCTab& Tab);

}  // namespace orvchem::view
