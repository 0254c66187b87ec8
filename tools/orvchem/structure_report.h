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
#include "json_writer.h"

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
  int AromaticRings = 0;  // rings whose bonds are all aromatic (cstruct/aromaticity.h)
  AttributeSummary Attributes;
  std::array<int, FrgTypeCount> Groups{};  // by FrgType ordinal
  std::vector<AtomReport> Atoms;           // filled only when asked for
};

StructureReport AnalyseStructure(const TCTab& Tab, bool WithAtoms);

// "chain terminal", "ring ring6 fused branch": the names of the bits that are set.
std::string AttribText(std::uint8_t Attrib);

// Text lines of one structure; WithAtoms adds a table of the atoms.
void PrintStructureReport(std::ostream& Out, const TCTab& Tab, bool WithAtoms);

// The report's fields, written into the open object of W with the keys in byte order (the
// order a parsed JSON object lists them in): "aromatic_rings", "atom_table" when WithAtoms,
// "formula" (null when it does not fit), "groups" {name: count} and "groups_described"
// {description: count} with the non-zero counts only, "hydrogens", "rings", "weight". An atom_table
// entry has "attribute_text", "attributes", "code", "element", "fragment", "hydrogens", "index".
void WriteStructureReportFields(JsonWriter& W, const StructureReport& R, bool WithAtoms);

// The same fields as one JSON object.
nlohmann::json StructureReportJson(const TCTab& Tab, bool WithAtoms);

}  // namespace orvchem::cli
