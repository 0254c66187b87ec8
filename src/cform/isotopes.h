#pragma once
// Isotope masses and natural abundances of the elements 1 to 103, from the Blue Obelisk
// data read at build time.

#include <cstdint>
#include <span>

namespace orvchem {

struct TIsotope {
  std::int32_t AtNum;       // atomic number
  std::int32_t MassNumber;  // protons plus neutrons
  double Mass;              // exact mass in u
  double Abundance;         // natural abundance as a fraction; 0 for isotopes not found in nature
};

// Mass of the electron in u, for the m/z of ions.
constexpr double ElectronMass = 0.000548579909;

// The isotopes of an element in order of mass number; empty outside 1 to 103.
std::span<const TIsotope> IsotopesOf(std::int32_t AtNum);
// The isotope with that mass number, or nullptr when the table has none.
const TIsotope* FindIsotope(std::int32_t AtNum, std::int32_t MassNumber);

}  // namespace orvchem
