#pragma once
// What `orvchem info` reports for each structure: formula, weight, hydrogens, rings, the
// ring/chain attributes of the atoms and the functional groups, as text or JSON.
//
// The caller's table is not touched: the analysis runs on a copy, because ring perception
// clears every AtFlag (link labels) and CalcAttributes rewrites every Attrib.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "cstruct/ctab.h"

namespace orvchem::cli {

struct AtomReport {
  int Index = 0;
  std::string Element;  // symbol; empty for atomic number 0
  std::uint8_t Attrib = 0;
  int Hydrogens = 0;
  std::int32_t Code = 0;  // FragmentCode; negative for an error
  std::string Fragment;   // FragmentStr of the code
};

// Atoms that carry each Attrib bit.
struct AttributeSummary {
  int Chain = 0;
  int Terminal = 0;
  int Ring = 0;
  int Ring5 = 0;
  int Ring6 = 0;
  int OtherRing = 0;  // ring of 2 to 4 or of 7 or more atoms
  int Branch = 0;
  int Fused = 0;  // in more than one ring
};

struct StructureReport {
  bool FormulaFits = false;  // false: the formula needs more than 20 entries
  std::string Formula;       // entries without masses ("C2 H6 O"), empty when it does not fit
  double Weight = 0.0;
  int Hydrogens = 0;
  int Rings = 0;
  AttributeSummary Attributes;
  std::array<int, FrgTypeCount> Groups{};  // by FrgType ordinal
  std::vector<AtomReport> Atoms;           // filled only when asked for
};

StructureReport AnalyseStructure(const TCTab& Tab, bool WithAtoms);

// "chain terminal", "ring ring6 fused branch": the names of the bits that are set.
std::string AttribText(std::uint8_t Attrib);

// Text lines of one structure; WithAtoms adds a table of the atoms.
void PrintStructureReport(std::ostream& Out, const TCTab& Tab, bool WithAtoms);

// {"formula", "weight", "hydrogens", "rings", "groups": {name: count, ...}} with the
// non-zero group counts only; "formula" is null when it does not fit. WithAtoms adds
// "atom_table": [{"index", "element", "attributes", "attribute_text", "hydrogens", "code",
// "fragment"}, ...].
nlohmann::json StructureReportJson(const TCTab& Tab, bool WithAtoms);

}  // namespace orvchem::cli
