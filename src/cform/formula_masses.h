#pragma once
// Masses that honour isotope labels, for accurate-mass work, beside the component's own
// weights (which follow the element alone): monoisotopic and average mass, the m/z of an
// ion, and the ring-plus-double-bond equivalent.

#include <cstdint>

#include "cform/formularec.h"

namespace orvchem {

// Exact mass of one atom: the isotope with that mass number when the table has it, else the
// element's principal isotope.
double EntryExactMass(std::int32_t AtNum, std::int32_t Mass);
// Sum of EntryExactMass times count, in entry order.
double MonoisotopicMass(const TFormulaRec& F);
// Standard atomic weights for unlabelled entries, the isotope's mass for labelled ones.
double AverageMass(const TFormulaRec& F);
// m/z of the ion with that charge (electrons removed or added); the mass itself when 0.
double IonMz(double NeutralMass, std::int32_t Charge);
// The valence counted in the ring-plus-double-bond equivalent (C 4, N 3, O 2, H 1, ...).
std::int32_t RdbeValence(std::int32_t AtNum);
// 1 + sum of count * (valence - 2) / 2.
double RingsPlusDoubleBonds(const TFormulaRec& F);

}  // namespace orvchem
