// Whole-table comparison and tests: differences field by field, a quick containment test,
// chain ends and unconnected atoms.

#include <algorithm>
#include <array>

#include "cstruct/ctab.h"

namespace orvchem {

namespace {

// Folds only the ASCII letters a to z, so the structure-name comparison ignores their case; every
// other byte is kept as it is.
std::string UpperAscii(std::string S) {
  for (char& C : S) {
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
  }
  return S;
}

// Each atom field gets its own bit, from 16 upwards, so the result can be ORed with the table bits
// 1 to 8 of CompareWith. For example, a different charge and a different x coordinate give 256 |
// 512 = 768.
std::uint16_t CompareAtoms(const CTElem& A, const CTElem& B) {
  std::uint16_t Diff = 0;
  if (A.AtNum != B.AtNum) Diff |= 16;
  if (A.AtWeight != B.AtWeight) Diff |= 32;
  if (A.AtFlag != B.AtFlag) Diff |= 64;
  if (A.Attrib != B.Attrib) Diff |= 128;
  if (A.Charge != B.Charge) Diff |= 256;
  if (A.Coords[1] != B.Coords[1]) Diff |= 512;
  if (A.Coords[2] != B.Coords[2]) Diff |= 1024;
  if (A.Coords[3] != B.Coords[3]) Diff |= 2048;
  if (A.ConnTo != B.ConnTo) Diff |= 4096;
  if (A.TypConn != B.TypConn) Diff |= 8192;
  return Diff;
}

}  // namespace

// A null source compares as a freshly built empty table. All 63 slots are compared. GetAtomEntries
// returns a cleared record beyond NAtoms, so any atom one table has beyond the other's count sets
// its bits against a cleared slot.
std::uint16_t TCTab::CompareWith(TCTab* CTabSource) const {
  if (CTabSource == nullptr) {
    TCTab Empty(nullptr);
    return CompareWith(&Empty);
  }
  std::uint16_t Diff = 0;
  if (FNumValidAtoms != CTabSource->FNumValidAtoms) Diff |= 1;
  if (UpperAscii(FStrucName) != UpperAscii(CTabSource->FStrucName)) Diff |= 2;
  if (FCoordUnit != CTabSource->FCoordUnit) Diff |= 4;
  if (FCASNr != CTabSource->FCASNr) Diff |= 8;
  for (int I = 1; I <= MaxAtoms; ++I) {
    Diff |= CompareAtoms(GetAtomEntries(I), CTabSource->GetAtomEntries(I));
  }
  return Diff;
}

// For each element, atoms of this table count +1 and atoms of CTabSmall count -1; any negative
// total means CTabSmall cannot fit. Example: this table C2O, small CO2 gives carbon 1 and oxygen
// -1, so the result is false.
bool TCTab::SumForContained(const TCTab* CTabSmall) const {
  if (CTabSmall == nullptr || CTabSmall->FNumValidAtoms > FNumValidAtoms) return false;
  struct ElementCount {
    std::uint8_t AtNum;
    int Count;
  };
  std::array<ElementCount, 30> Counts{};
  // Atoms of elements beyond the first 30 distinct ones are not counted.
  auto Tally = [&Counts](std::uint8_t AtNum, int Delta) {
    for (ElementCount& E : Counts) {
      if (E.AtNum == AtNum || E.AtNum == 0) {
        E.AtNum = AtNum;
        E.Count += Delta;
        return;
      }
    }
  };
  for (int I = 1; I <= FNumValidAtoms; ++I) Tally(FAtomEntries[I].AtNum, 1);
  for (int I = 1; I <= CTabSmall->FNumValidAtoms; ++I) Tally(CTabSmall->FAtomEntries[I].AtNum, -1);
  return std::none_of(Counts.begin(), Counts.end(),
                      [](const ElementCount& E) { return E.Count < 0; });
}

// Returns the first atom from AtIx on with exactly one bond, or 0 when there is none. An AtIx
// below 1 starts at atom 1, and passing the previous result plus one walks the chain ends in turn.
int TCTab::FindNextEndAtom(int AtIx) const {
  for (int I = std::max(AtIx, 1); I <= FNumValidAtoms; ++I) {
    if (GetNBonds(I) == 1) return I;
  }
  return 0;
}

// An empty table has no atom to test, so it gives false.
bool TCTab::ContainsUnconnectedAtom() const {
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    if (GetNBonds(I) == 0) return true;
  }
  return false;
}

}  // namespace orvchem
