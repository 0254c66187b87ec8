#pragma once
// Writing one structure record, the counterpart of the record reader: a molfile, an SD
// record with its data items, a clear-text body, an MDL connection table or a MolConnX
// listing.

#include <string>
#include <utility>
#include <vector>

#include "cstruct/ctab.h"

namespace orvchem {

enum class TWriteLayout {
  Mol,      // molfile
  SDF,      // molfile, the data items, "$$$$"
  Contab,   // one "/CONTAB" body
  MDLCTab,  // the MDL connection table alone (counts line, atoms, bonds)
  MolConnX  // the MolConnX listing, numbered by record
};

// Data items of an SD record in file order: key and value lines joined by '\n' (as the
// record reader gives them).
using TDataItems = std::vector<std::pair<std::string, std::string>>;

// The text of one record; Faithful is false when the layout could not carry one of the
// structure's values (a charge, mass or element). Number is the MolConnX record number.
std::string RecordText(TWriteLayout Layout, const TCTab& Tab, const TDataItems& Items, int Number,
                       bool& Faithful);

}  // namespace orvchem
