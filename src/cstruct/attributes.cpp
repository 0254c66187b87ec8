// Ring and chain attributes of the atoms, from the ring set of FindSSSR, and atom counts.

#include "cstruct/ctab.h"

namespace orvchem {

namespace {

constexpr std::uint8_t kChain = 1;
constexpr std::uint8_t kOtherRing = 2;  // ring of 2 to 4, or of 7 or more atoms
constexpr std::uint8_t kRing5 = 4;
constexpr std::uint8_t kRing6 = 8;
constexpr std::uint8_t kBranch = 16;
constexpr std::uint8_t kRingAtom = 32;
constexpr std::uint8_t kTerminal = 64;
constexpr std::uint8_t kFused = 128;  // in more than one ring of the set

constexpr std::uint8_t kAnyRing = kRingAtom | kRing6 | kRing5 | kOtherRing;

std::uint8_t RingClass(int RingSize) {
  switch (RingSize) {
    case 5:
      return kRingAtom | kRing5;
    case 6:
      return kRingAtom | kRing6;
    default:
      return kRingAtom | kOtherRing;
  }
}

}  // namespace

int TCTab::CalcAttributes() {
  for (CTElem& AE : FAtomEntries) AE.Attrib = 0;
  RingListType Rings;
  const int NRings = FindSSSR(Rings);
  for (int R = 1; R <= Rings.NrOfRings; ++R) {
    const RingType& Ring = Rings.RList[R];
    const std::uint8_t Class = RingClass(Ring.RingSize);
    for (int I = 1; I <= Ring.RingSize && I <= MaxRingSize; ++I) {
      if (!IsAtom(Ring.AtList[I])) continue;
      std::uint8_t& Attrib = FAtomEntries[Ring.AtList[I]].Attrib;
      Attrib |= (Attrib & kAnyRing) ? Class | kFused : Class;
    }
  }
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    std::uint8_t& Attrib = FAtomEntries[I].Attrib;
    const int NConns = GetNBonds(I);
    if (Attrib == 0) Attrib = NConns == 1 ? kChain | kTerminal : kChain;
    if (NConns > 2) Attrib |= kBranch;
  }
  return NRings;
}

void TCTab::ClearAttributes() {
  for (int I = 1; I <= FNumValidAtoms; ++I) FAtomEntries[I].Attrib = 0;
}

int TCTab::AtomCount(std::uint8_t AtNum) const {
  int Count = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) Count += FAtomEntries[I].AtNum == AtNum;
  return Count;
}

}  // namespace orvchem
