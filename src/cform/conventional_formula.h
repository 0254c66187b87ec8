#pragma once
// Formulas as chemists write them, beside the component's own syntax: case-sensitive
// symbols (CO2 is carbon dioxide, Co cobalt), an implicit count of 1, nested groups in
// "()" and "[]" with multipliers, hydrates and adducts joined by ".", "·" or "*" with a
// leading multiplier (CuSO4·5H2O), isotopes as "[13C]", "13C", "D" or "T", and a trailing
// ionic charge ("SO4 2-", "[Fe(CN)6]3-", "NH4+", "Ca++").

#include <cstdint>
#include <string>
#include <string_view>

#include "cform/formularec.h"

namespace orvchem {

enum class TFormulaTextError : std::uint8_t {
  None,
  Empty,              // nothing but blanks and a charge
  UnknownSymbol,      // letters that name no element
  UnknownIsotope,     // a mass number the element has no isotope of
  UnbalancedBracket,  // a bracket without its partner, or "(" closed by "]"
  Overflow,           // a count, mass number or charge that the record cannot hold
  TooManyEntries,     // more distinct element and mass pairs than the record holds
  Unexpected,         // any other character where it makes no sense
  TooDeep             // brackets nested deeper than kMaxFormulaGroupDepth
};

// Groups within groups that a text may hold; no formula needs more, and reading stays
// within a small, fixed stack.
constexpr int kMaxFormulaGroupDepth = 64;

struct TConventionalFormula {
  // Entries merged per element and mass, in the order of their first appearance; an
  // element without a mass number gets its integer weight, as the component's syntax does.
  TFormulaRec Formula;
  std::int32_t Charge = 0;
  TFormulaTextError Error = TFormulaTextError::None;
  // Character (not byte) position, from 1, of the first character that could not be read;
  // 0 when the whole text was read. An unclosed bracket is reported at its opening.
  std::int32_t ErrorPos = 0;
};

// Reads the whole text. On an error the formula and charge are empty.
TConventionalFormula ReadConventionalFormula(std::string_view Text);

// The entries that hold atoms in conventional notation, in record order, without blanks:
// symbols with counts above 1, "D" and "T" for the hydrogen isotopes, other labels in
// brackets ("C9H8O4", "[13C]H4", "D2O"); a charge follows as "+", "2-" and so on. The text
// reads back to the same entries when no element and mass repeats.
std::string WriteConventionalFormula(const TFormulaRec& F, std::int32_t Charge = 0);

// A short English phrase for an error ("unknown element symbol").
std::string FormulaTextErrorText(TFormulaTextError Error);

}  // namespace orvchem
