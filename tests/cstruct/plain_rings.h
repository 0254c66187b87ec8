#pragma once
// Ring perception as a plain walk, for checking the library's ring perception against it and
// for measuring what its shortcuts gain.

#include <array>
#include <cstdint>

#include "cstruct/ctab.h"

namespace orvchem::test {

// The documented walk without shortcuts: bound 64 from the start, every atom of the ring set
// searched, marks in a copy of the atoms. The ring perception must find exactly what this
// finds, whatever shortcuts it takes.
class ReferenceRings {
 public:
  explicit ReferenceRings(const TCTab& Tab) : NAtoms(Tab.NAtoms()) {
    for (int I = 1; I <= NAtoms; ++I) Atoms[I] = Tab.GetAtomEntries(I);
  }

  int ShortestRings(int Start, RingListType& List) {
    List.NrOfRings = 0;
    if (Start < 1 || Start > NAtoms) return 0;
    for (int I = 1; I <= NAtoms; ++I) Atoms[I].AtFlag = 0;
    this->Start = Start;
    Best = MaxRingSize;
    PathLen = 0;
    Rings = &List;
    Visit(Start, 0);
    return List.NrOfRings;
  }

  int RingSet(RingListType& List) {
    List.NrOfRings = 0;
    std::array<bool, MaxAtoms + 1> Done{};
    RingListType Local;
    for (int I = 1; I <= NAtoms; ++I) {
      if (Done[I]) continue;
      ShortestRings(I, Local);
      for (int R = 1; R <= Local.NrOfRings; ++R) {
        const RingType& Ring = Local.RList[R];
        if (List.NrOfRings >= MaxRings || RingInRingList(Ring, List)) continue;
        List.RList[++List.NrOfRings] = Ring;
        for (int A = 1; A <= Ring.RingSize; ++A) {
          int Bonds = 0;
          for (int K = 1; K <= MaxConns; ++K) Bonds += Atoms[Ring.AtList[A]].ConnTo[K] != 0;
          if (Bonds <= 2) Done[Ring.AtList[A]] = true;
        }
      }
    }
    return List.NrOfRings;
  }

 private:
  void Visit(int C, int P) {
    Path[PathLen++] = C;
    bool Closed = false;
    for (int K = 1; K <= MaxConns && !Closed; ++K) {
      const int B = Atoms[C].ConnTo[K];
      if (B == 0) break;
      if (B > NAtoms || B == C) continue;
      if (B != P && Atoms[B].AtFlag == 0 && PathLen <= Best) {
        Atoms[C].AtFlag = 1;
        Visit(B, C);
      }
      Closed = B == Start && B != P;
    }
    if (Closed) Record();
    --PathLen;
    Atoms[C].AtFlag = 0;
  }

  void Record() {
    RingType Ring{};
    Ring.RingSize = static_cast<std::uint8_t>(PathLen);
    for (int I = 0; I < PathLen; ++I) Ring.AtList[I + 1] = static_cast<std::uint8_t>(Path[I]);
    if (PathLen < Best) {
      Rings->RList[1] = Ring;
      Rings->NrOfRings = 1;
      Best = PathLen;
    } else if (PathLen == Best && Rings->NrOfRings < MaxRings && !RingInRingList(Ring, *Rings)) {
      Rings->RList[++Rings->NrOfRings] = Ring;
    }
  }

  const int NAtoms;
  std::array<CTElem, MaxAtoms + 1> Atoms{};
  std::array<int, MaxAtoms + 1> Path{};
  int PathLen = 0;
  int Start = 0;
  int Best = MaxRingSize;
  RingListType* Rings = nullptr;
};

}  // namespace orvchem::test
