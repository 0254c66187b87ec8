/*
 * Keeps one static table from each fuzz target's name to its body and finds a target by name with
 * a linear scan over that table.
 */
#include "targets.h"

namespace orvchem::fuzz {

const std::vector<TFuzzTarget>& FuzzTargets() {
  static const std::vector<TFuzzTarget> Targets = {
      {"molfile", FuzzMolfile},
      {"sdfile", FuzzSDFile},
      {"contab", FuzzContab},
      {"ctabg", FuzzCtabg},
      {"molconnx", FuzzMolConnX},
      {"records", FuzzRecordReader},
      {"formula", FuzzFormulaText},
      {"cas", FuzzCASText},
      {"namedecompress", FuzzNameDecompression},
      {"textfile", FuzzTextFileTokens},
      {"properties", FuzzPropertyText},
      {"png", FuzzPNGLoading},
  };
  return Targets;
}

const TFuzzTarget* FindFuzzTarget(std::string_view Name) {
  // Names must match exactly; the first target in table order wins.
  for (const TFuzzTarget& T : FuzzTargets())
    if (Name == T.Name) return &T;
  return nullptr;
}

}  // namespace orvchem::fuzz
