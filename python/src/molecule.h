#pragma once
// The Python Molecule: one connection table with what its record carried.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bindings.h"
#include "cstruct/ctab.h"

namespace orvchem::python {

struct Molecule {
  std::unique_ptr<TCTab> Tab = std::make_unique<TCTab>(nullptr);
  int Record = 0;  // 1-based number of the record in its file; 0 when not read from one
  int Line = 0;    // line of the file where the record starts
  std::vector<std::pair<std::string, std::string>> Items;  // SD data items in file order
  std::vector<std::pair<int, std::string>> Warnings;       // by line: what was not understood
};

// A copy of the table's atoms that analysis may scribble on: ring perception clears every
// AtFlag and CalcAttributes rewrites every Attrib.
std::unique_ptr<TCTab> AnalysisCopy(const TCTab& Tab);

}  // namespace orvchem::python
