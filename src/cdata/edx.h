#pragma once
// Characteristic X-ray lines (K, L and M series, in keV) used in energy-dispersive X-ray
// analysis, stored for beryllium (4) to uranium (92): 147 lines in all.

#include <cstdint>

#include "support/sorting.h"

namespace orvchem {

// Sets KLine, LLine and MLine to the element's energies (0.0 where it has no line of that
// series). Returns how many of the three it has, or -1 (all three 0.0) outside 4 to 92.
std::int32_t GetEDXLines(std::int32_t AtNum, double& KLine, double& LLine, double& MLine);

// Fills Energies and AtNums with every line whose energy lies in LowEnergy..HighEnergy
// (both inclusive), ascending by energy, and returns their number. Lines of equal energy
// stay in the order they are collected in: ascending atomic number, then K, L, M.
std::int32_t GetEDXLines(double LowEnergy, double HighEnergy, TDoubleArray& Energies,
                         TIntArray& AtNums);

}  // namespace orvchem
