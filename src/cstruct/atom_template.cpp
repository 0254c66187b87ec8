// Selecting atoms by an atom template: element, number of bonds and bond types.

#include "cstruct/ctab.h"

namespace orvchem {

namespace {

// A condition above 0 requires the value, below 0 excludes its negation, 0 accepts all.
bool FitsCondition(int Condition, int Value) {
  if (Condition > 0) return Value == Condition;
  if (Condition < 0) return Value != -Condition;
  return true;
}

// Template entries are struck out place by place: the entry standing at each bonded place
// removes every template entry whose place carries that same bond type in the atom. So a
// template pairs with the bond list by position, and one listing the atom's bond types in
// another order can fail. Each atom is judged on a fresh copy of the template.
bool FitsBondTypes(const CTElem& AE, const BondListType& TypB) {
  BondListType Left = TypB;
  for (int C = 1; C <= MaxConns; ++C) {
    if (AE.TypConn[C] == 0) continue;
    const std::uint8_t T = Left[C];
    for (int K = 1; K <= MaxConns; ++K) {
      if (AE.TypConn[K] == T) Left[K] = 0;
    }
  }
  for (std::uint8_t Entry : Left) {
    if (Entry != 0) return false;
  }
  return true;
}

}  // namespace

void TCTab::MatchAtomTemplate(std::int8_t An, std::int8_t Nb, const BondListType& TypB,
                              AtListType& AtomsMatched) const {
  AtomsMatched.AtList = {};
  AtomsMatched.NrAtoms = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    const CTElem& AE = FAtomEntries[I];
    if (FitsCondition(An, AE.AtNum) && FitsCondition(Nb, GetNBonds(I)) && FitsBondTypes(AE, TypB)) {
      AtomsMatched.AtList[++AtomsMatched.NrAtoms] = I;
    }
  }
}

}  // namespace orvchem
