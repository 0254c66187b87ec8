// Hydrogen counts, molecular formula and weight. Hydrogens are usually implicit: they are
// supplied from a valence table and never added to the table as atoms.

#include <algorithm>
#include <array>

#include "cdata/elements.h"
#include "cform/isotopes.h"
#include "cstruct/ctab.h"

namespace orvchem {

namespace {

constexpr std::uint8_t kH = 1, kC = 6, kN = 7, kP = 15;
constexpr std::uint8_t kTriple = 3, kAromatic = 4;

// Standard valence by atomic number; elements not listed never get implicit hydrogens.
constexpr std::array<std::uint8_t, kMaxAtomicNumber + 1> MakeValences() {
  std::array<std::uint8_t, kMaxAtomicNumber + 1> V{};
  V[1] = 1;   // H
  V[5] = 3;   // B
  V[6] = 4;   // C
  V[7] = 3;   // N
  V[8] = 2;   // O
  V[9] = 1;   // F
  V[14] = 4;  // Si
  V[15] = 3;  // P
  V[16] = 2;  // S
  V[17] = 1;  // Cl
  V[32] = 4;  // Ge
  V[35] = 1;  // Br
  V[53] = 1;  // I
  return V;
}
constexpr auto kValence = MakeValences();

// C, H, N, O, S, P, F, Cl, Br, I: the order of the formula; other elements follow.
constexpr std::array<std::uint8_t, 10> kFormulaOrder = {6, 1, 7, 8, 16, 15, 9, 17, 35, 53};

struct FormulaEntry {
  std::uint8_t AtNum;
  std::uint8_t Mass;
  std::uint8_t Count;
  bool Used;
};

}  // namespace

int StandardValence(std::uint8_t AtNum) {
  return AtNum <= kMaxAtomicNumber ? kValence[AtNum] : 0;
}

int TCTab::NrHAtoms(int AtIx) const {
  if (!IsAtom(AtIx)) return 0;
  const CTElem& AE = FAtomEntries[AtIx];
  if (AE.AtNum == kH) return 0;
  // Every formula and weight asks this of every atom: the fields are read in place rather
  // than through the checked accessors.
  const int N = OccupiedPlaces(AE);
  int ExplicitH = 0;
  int BondSum = 0;
  bool Aromatic = false;
  bool Isocyanide = false;  // R-N#C with a terminal carbon
  for (int K = 1; K <= N; ++K) {
    const int Partner = AE.ConnTo[K];
    const int Typ = AE.TypConn[K];
    const std::uint8_t PartnerAtNum = IsAtom(Partner) ? FAtomEntries[Partner].AtNum : 0;
    ExplicitH += PartnerAtNum == kH;
    if (Typ == kAromatic) {
      BondSum += 1;
      Aromatic = true;
    } else {
      BondSum += Typ;
    }
    Isocyanide |= Typ == kTriple && PartnerAtNum == kC && GetNBonds(Partner) == 1;
  }
  const int V = StandardValence(AE.AtNum);
  const int A = Aromatic ? 1 : 0;
  // The hydrogen a Kekule form puts on an atom of aromatic bonds (a pyrrole-type nitrogen),
  // which the count of aromatic bonds as one each cannot tell; 0 unless a reader set it.
  ExplicitH += AE.KekuleH;
  if (V > BondSum + A) {
    const int Implicit = V - BondSum - A + AE.Charge;
    if (AE.Radical == 0) return Implicit + ExplicitH;
    return std::max(Implicit - RadicalElectrons(AE.Radical), 0) + ExplicitH;
  }
  // The terminal carbon of R-N#C got one implicit hydrogen above; the nitrogen takes it back.
  if (AE.AtNum == kN && Isocyanide) return -1;
  if (AE.AtNum == kP && BondSum == 4) return ExplicitH + 1;
  return ExplicitH;
}

int TCTab::CalcMissingH() const {
  int Sum = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) Sum += NrHAtoms(I);
  return Sum;
}

void TCTab::RemoveHydrogen() {
  int I = 1;
  while (I <= FNumValidAtoms) {
    // The former last atom takes the deleted one's place, so the same index is looked at again.
    if (FAtomEntries[I].AtNum == kH)
      DeleteAtom(I);
    else
      ++I;
  }
}

bool TCTab::CalcMolecularFormula(TFormulaRec& BForm) const {
  return FormulaWithHydrogens(BForm, CalcMissingH());
}

bool TCTab::FormulaWithHydrogens(TFormulaRec& BForm, int H) const {
  std::array<FormulaEntry, MaxFormEntries> List{};
  int Len = 0;
  // A byte cannot hold more hydrogens; a wrapped count would be a wrong formula.
  if (H > 255) return false;
  if (H > 0) List[Len++] = {kH, 1, static_cast<std::uint8_t>(H), false};
  bool Failed = false;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    const CTElem& AE = FAtomEntries[I];
    if (AE.AtNum == kH) continue;
    int E = 0;
    while (E < Len && !(List[E].AtNum == AE.AtNum && List[E].Mass == AE.AtWeight)) ++E;
    if (E < Len)
      ++List[E].Count;  // at most 63 atoms: never wraps
    else if (Len == MaxFormEntries)
      Failed = true;
    else
      List[Len++] = {AE.AtNum, AE.AtWeight, 1, false};
  }
  if (Failed) return false;

  BForm.FLeng = 0;
  auto Append = [&BForm](FormulaEntry& Entry) {
    ++BForm.FLeng;
    BForm.AtNum[BForm.FLeng] = Entry.AtNum;
    BForm.AtWgt[BForm.FLeng] = Entry.Mass;
    BForm.AtCnt[BForm.FLeng] = Entry.Count;
    Entry.Used = true;
  };
  for (const std::uint8_t El : kFormulaOrder) {
    for (int E = 0; E < Len; ++E) {
      if (List[E].AtNum == El) Append(List[E]);
    }
  }
  for (int E = 0; E < Len; ++E) {
    if (!List[E].Used) Append(List[E]);
  }
  return true;
}

double TCTab::CalcChemMolWeight() const {
  return ChemWeightWithHydrogens(CalcMissingH());
}

double TCTab::ChemWeightWithHydrogens(int H) const {
  double Sum = H * ChemAtWeight(kH);
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    if (FAtomEntries[I].AtNum != kH) Sum += ChemAtWeight(FAtomEntries[I].AtNum);
  }
  return Sum;
}

double TCTab::CalcLabelledMolWeight() const {
  return LabelledWeightWithHydrogens(CalcMissingH());
}

double TCTab::LabelledWeightWithHydrogens(int H) const {
  double Sum = ChemWeightWithHydrogens(H);
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    const CTElem& A = FAtomEntries[I];
    const int MassNumber = IsotopeMassNumber(A);
    if (MassNumber == 0) continue;
    const TIsotope* Iso = FindIsotope(A.AtNum, MassNumber);
    Sum += (Iso != nullptr ? Iso->Mass : double(MassNumber)) - ChemAtWeight(A.AtNum);
  }
  return Sum;
}

TCTab::TComposition TCTab::CalcComposition() const {
  TComposition C;
  C.MissingH = CalcMissingH();
  C.FormulaFits = FormulaWithHydrogens(C.Formula, C.MissingH);
  C.LabelledWeight = LabelledWeightWithHydrogens(C.MissingH);
  return C;
}

}  // namespace orvchem
