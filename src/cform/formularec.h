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

// Everything below needs no control, so it draws nothing and loads no fonts; a TMolForm
// holding the same entries gives the same results.

// The entries as text, as a TMolForm holding them writes them with AsString(fmt): each entry
// followed by one blank, form 1 with the mass before the symbol.
std::string FormulaRecAsString(const TFormulaRec& Formula, int fmt);

// One entry as TMolForm::ChemElem writes it: form 1 with the mass before the symbol, "D" for
// hydrogen of mass 2, the count when above 1; empty for no element or no atoms.
std::string FormulaEntryText(int AtNo, int Mass, int Count, std::uint8_t Form);

// Text in the component's own syntax read as TMolForm::SetMolFormula reads it (groups in
// parentheses with their multipliers; reading stops at the first part it cannot take).
struct TFormulaScan {
  TFormulaRec Formula;
  // The 1-based position of the part that was not read, 0 when the text was read to its end,
  // and whether that part's mass or count did not fit its byte.
  std::int32_t UnreadFrom = 0;
  bool UnreadTooLarge = false;
};
TFormulaScan ScanFormulaText(const std::string& Text);

// The component's three weights, summed in entry order: chemical and exact follow the
// element alone, the nominal weight takes each entry's stored mass.
double FormulaChemWeight(const TFormulaRec& Formula);
double FormulaExactWeight(const TFormulaRec& Formula);
std::int32_t FormulaNominalWeight(const TFormulaRec& Formula);

// As TMolForm::CompareTo: 0 equal, 1 A contains B and more, 2 B contains A and more,
// -1 neither, -2 either formula is empty.
int CompareFormulaRecs(const TFormulaRec& A, const TFormulaRec& B);

}  // namespace orvchem
