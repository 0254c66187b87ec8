#pragma once
// The plain formula record: up to 20 entries of element, mass and count.

#include <cstdint>
#include <string>

#include "support/onebased.h"

namespace orvchem {

// Capacity of every formula list (record, component and search positions).
constexpr int MaxFormEntries = 20;

using FormByteArray = OneBased<std::uint8_t, MaxFormEntries>;

struct TFormulaRec {
  std::int32_t FLeng = 0;  // entries in use, 0 to 20
  FormByteArray AtNum;     // atomic number of each entry
  FormByteArray AtWgt;     // nominal mass: the element's integer weight or an isotope's
  FormByteArray AtCnt;     // number of atoms
};

// The entries as text, as a TMolForm holding them writes them with AsString(fmt): each entry
// followed by one blank, form 1 with the mass before the symbol. Needs no control, so it draws
// nothing and loads no fonts.
std::string FormulaRecAsString(const TFormulaRec& Formula, int fmt);

}  // namespace orvchem
