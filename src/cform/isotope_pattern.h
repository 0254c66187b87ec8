#pragma once
// The isotope pattern of a formula: its isotopologues' masses and probabilities from the
// natural abundances, centroided as an instrument of a given resolution would show them.

#include <cstdint>
#include <vector>

#include "cform/formularec.h"

namespace orvchem {

struct TIsotopePeak {
  double Mz;         // abundance-weighted mean m/z of the peaks merged into this one
  double Intensity;  // relative to the tallest peak, which is 1
};

// Labelled entries contribute their isotope alone; an element without natural abundances
// its principal isotope. Peaks closer than m/Resolution (full width at half maximum) merge
// with their neighbour; peaks below Threshold (relative to the tallest) are left out. The
// peaks come in order of m/z. Charge 0 gives neutral masses.
std::vector<TIsotopePeak> IsotopePattern(const TFormulaRec& F, std::int32_t Charge,
                                         double Resolution, double Threshold);

}  // namespace orvchem
