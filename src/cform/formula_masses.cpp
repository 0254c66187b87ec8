/*
 * Sums per-entry masses of a formula record. An entry's exact mass is looked up by its stored mass
 * number, with two fallbacks. IonMz and the ring-plus-double-bond count build on the same entries.
 */
#include "cform/formula_masses.h"

#include <cstdlib>

#include "cdata/elements.h"
#include "cform/isotopes.h"

namespace orvchem {

double EntryExactMass(std::int32_t AtNum, std::int32_t Mass) {
  if (const TIsotope* I = FindIsotope(AtNum, Mass)) return I->Mass;
  // A stored mass with no table row falls back to the element's integer-weight isotope, then to
  // the element's exact weight.
  if (const TIsotope* I = FindIsotope(AtNum, IntAtWeight(AtNum))) return I->Mass;
  return ExactAtWeight(AtNum);
}

double MonoisotopicMass(const TFormulaRec& F) {
  double Sum = 0.0;
  for (int i = 1; i <= F.FLeng; ++i) Sum += EntryExactMass(F.AtNum[i], F.AtWgt[i]) * F.AtCnt[i];
  return Sum;
}

double AverageMass(const TFormulaRec& F) {
  double Sum = 0.0;
  for (int i = 1; i <= F.FLeng; ++i) {
    const bool Labelled = F.AtWgt[i] != IntAtWeight(F.AtNum[i]);
    const double Standard = ChemAtWeight(F.AtNum[i]);
    // Entries whose mass differs from the integer weight, and elements whose standard weight is 0,
    // take the exact mass instead.
    const double Atom =
        (Labelled || Standard == 0.0) ? EntryExactMass(F.AtNum[i], F.AtWgt[i]) : Standard;
    Sum += Atom * F.AtCnt[i];
  }
  return Sum;
}

double IonMz(double NeutralMass, std::int32_t Charge) {
  if (Charge == 0) return NeutralMass;
  // Each positive charge removes an electron's mass and each negative one adds it: 100 u at charge
  // +2 gives (100 - 0.0011) / 2 ≈ 49.99945.
  return (NeutralMass - Charge * ElectronMass) / std::abs(Charge);
}

std::int32_t RdbeValence(std::int32_t AtNum) {
  switch (AtNum) {
    case 1:
    case 9:
    case 17:
    case 35:
    case 53:
      return 1;  // H and the halogens
    case 8:
    case 16:
    case 34:
    case 52:
      return 2;  // chalcogens
    case 5:
    case 7:
    case 15:
    case 33:
    case 51:
      return 3;  // B and the pnictogens
    case 6:
    case 14:
    case 32:
    case 50:
      return 4;  // C, Si, Ge, Sn
    default:
      break;
  }
  // Metals and the rest: the lower of the outer electrons and the holes in the octet.
  const std::int32_t Outer = NumOuterElectrons(AtNum);
  // Outer 6 gives 2, outer 3 gives 3.
  return Outer <= 4 ? Outer : 8 - Outer;
}

double RingsPlusDoubleBonds(const TFormulaRec& F) {
  double Sum = 1.0;
  // Benzene, C6 H6: 1 + 6·(4-2)/2 + 6·(1-2)/2 = 1 + 6 - 3 = 4.
  for (int i = 1; i <= F.FLeng; ++i) Sum += F.AtCnt[i] * (RdbeValence(F.AtNum[i]) - 2) / 2.0;
  return Sum;
}

}  // namespace orvchem
