// Ring perception: a depth-first walk over the connection lists, cut off as soon as a path
// is longer than the smallest ring found. AtFlag serves as the visiting mark.

#include <algorithm>
#include <array>

#include "cstruct/ctab.h"

namespace orvchem {

namespace {

// Atom set of one ring as bits, for the inclusion test.
struct AtomSet {
  std::array<std::uint64_t, 4> Bits{};
  void Add(std::uint8_t At) { Bits[At >> 6] |= std::uint64_t{1} << (At & 63); }
  bool Has(std::uint8_t At) const { return (Bits[At >> 6] >> (At & 63)) & 1; }
};

int StoredSize(const RingType& Ring) {
  return std::min<int>(Ring.RingSize, MaxRingSize);
}

// The smallest rings through one start atom. Walks simple paths (an atom's mark is set while
// the walk is beyond it) and keeps the rings of the shortest length met so far.
class RingWalk {
 public:
  RingWalk(OneBased<CTElem, MaxAtoms>& Atoms, int NAtoms, int Start, RingListType& Rings)
      : Atoms(Atoms), NAtoms(NAtoms), Start(Start), Rings(Rings) {}

  void Visit(int C, int P) {
    Path[PathLen++] = static_cast<std::uint8_t>(C);
    CTElem& AE = Atoms[C];
    bool Closed = false;
    for (int K = 1; K <= MaxConns; ++K) {
      const int B = AE.ConnTo[K];
      if (B == 0) break;
      if (B > NAtoms || B == C) continue;  // no atom, or a bond to itself: nothing to walk
      if (B != P && Atoms[B].AtFlag == 0 && PathLen <= Best) {
        AE.AtFlag = 1;
        Visit(B, C);
      }
      if (B == Start && B != P) {
        Closed = true;
        break;
      }
    }
    if (Closed) RecordRing();
    --PathLen;
    AE.AtFlag = 0;
  }

 private:
  void CopyPath(RingType& Ring) const {
    Ring.RingSize = static_cast<std::uint8_t>(PathLen);
    std::copy_n(Path.begin(), PathLen, Ring.AtList.begin());
  }

  void RecordRing() {
    if (PathLen < Best) {
      CopyPath(Rings.RList[1]);
      Rings.NrOfRings = 1;
      Best = PathLen;
    } else if (PathLen == Best && Rings.NrOfRings < MaxRings) {
      // Built in the next free place, kept only if the list lacks it.
      RingType& Candidate = Rings.RList[Rings.NrOfRings + 1];
      CopyPath(Candidate);
      if (!RingInRingList(Candidate, Rings)) ++Rings.NrOfRings;
    }
  }

  OneBased<CTElem, MaxAtoms>& Atoms;
  const int NAtoms;
  const int Start;
  RingListType& Rings;
  int Best = MaxRingSize;
  int PathLen = 0;
  std::array<std::uint8_t, MaxAtoms> Path;
};

}  // namespace

bool RingInRingList(const RingType& Ring, const RingListType& RingList) {
  const int NRings = std::clamp<int>(RingList.NrOfRings, 0, MaxRings);
  const int Size = StoredSize(Ring);
  for (int R = 1; R <= NRings; ++R) {
    const RingType& Listed = RingList.RList[R];
    AtomSet Marked;
    for (int I = 1; I <= StoredSize(Listed); ++I) Marked.Add(Listed.AtList[I]);
    bool All = true;
    for (int I = 1; I <= Size && All; ++I) All = Marked.Has(Ring.AtList[I]);
    if (All) return true;
  }
  return false;
}

int TCTab::FindShortestRings(std::uint16_t AtomIx, RingListType& RingList) {
  RingList.NrOfRings = 0;
  if (AtomIx == 0 || AtomIx > FNumValidAtoms) return 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) FAtomEntries[I].AtFlag = 0;
  RingWalk(FAtomEntries, FNumValidAtoms, AtomIx, RingList).Visit(AtomIx, 0);
  return RingList.NrOfRings;
}

int TCTab::FindSSSR(RingListType& RingList) {
  RingList.NrOfRings = 0;
  std::array<bool, MaxAtoms + 1> Done{};
  RingListType Local;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    if (Done[I]) continue;
    FindShortestRings(static_cast<std::uint16_t>(I), Local);
    for (int R = 1; R <= Local.NrOfRings; ++R) {
      const RingType& Ring = Local.RList[R];
      if (RingList.NrOfRings >= MaxRings || RingInRingList(Ring, RingList)) continue;
      RingList.RList[++RingList.NrOfRings] = Ring;
      for (int A = 1; A <= Ring.RingSize; ++A) {
        if (GetNBonds(Ring.AtList[A]) <= 2) Done[Ring.AtList[A]] = true;
      }
    }
  }
  return RingList.NrOfRings;
}

int TCTab::RingsInMolecule() const {
  int Sum = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) Sum += GetNBonds(I);
  return Sum / 2 - FNumValidAtoms + 1;
}

}  // namespace orvchem
