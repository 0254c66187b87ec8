#pragma once
// The periodic table: look an element up by atomic number, or a symbol up to its number.
// Atomic numbers run from 1 (H) to 103 (Lr); 0 means "no element". Every routine gives a
// neutral result (empty string, 0, 0.0) for a number outside its range and never throws.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvchem {

constexpr std::int32_t kMaxAtomicNumber = 103;

// Symbol in its usual mixed case ("He", "Cl").
std::string CElemSymb(std::int32_t AtNum);
// English name, lower case, spelled as stored ("flourine", "actinum").
std::string CElemName(std::int32_t AtNum);
// Exact, case-sensitive match of the whole string with a stored symbol; 0 when none matches.
std::int32_t AtomicNumber(std::string_view Symbol);

// Mass number of the principal isotope (nominal mass).
std::int32_t IntAtWeight(std::int32_t AtNum);
// Monoisotopic mass of that isotope, in u.
double ExactAtWeight(std::int32_t AtNum);
// Standard atomic weight in u; 0.0 for the elements that have none in the table.
double ChemAtWeight(std::int32_t AtNum);
// Van der Waals radius in angstrom; stored for 1 to 53 only, 0.0 elsewhere.
double VDWRadius(std::int32_t AtNum);

// Cell of the element in the 18-column, 9-row periodic grid (rows 7 and 8 hold the
// lanthanides and actinides). Both outputs are 0 for a number outside the table.
void PerSysCoord(std::int32_t AtNum, std::int32_t& Col, std::int32_t& Row);

// Electrons in the outermost shell, as stored (Tc stores 2 and Pd 0).
std::int32_t NumOuterElectrons(std::int32_t AtNum);

}  // namespace orvchem
