// Ring perception: a depth-first walk over the connection lists, cut off as soon as a path
// is longer than the smallest ring found. AtFlag serves as the visiting mark.
//
// Shortcuts keep the walk cheap on chains and on fused and cage systems without changing
// what it finds:
// - An atom on no cycle of the bond graph closes no ring: the ring set does not walk from it,
//   and no walk steps onto it.
// - A walk whose bound starts at the length of the shortest ring through its start atom meets
//   the rings of that length in the same order as a walk whose bound starts at 64 and shrinks:
//   every path up to that length is walked under either bound, and the longer paths the wide
//   bound also walks only find rings that a shorter one later replaces. The bound starts at
//   the shortest cycle through the atom in the bond graph (a breadth-first search) and rises
//   only while no ring closes, which happens only for one-sided connection lists.
// - A step whose atom is too far from the start atom (by the same search) to come back
//   within the bound finds no ring that is kept.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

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

// Partners the walk can step to from atom C: its slots up to the first empty one, without
// bonds to itself or to places beyond the valid atoms.
template <typename TStep>
void ForEachPartner(const CTElem& AE, int C, int NAtoms, TStep&& Step) {
  for (int K = 1; K <= MaxConns; ++K) {
    const int B = AE.ConnTo[K];
    if (B == 0) break;
    if (B > NAtoms || B == C) continue;
    if (!Step(B)) break;
  }
}

// Distance of each atom from a start atom, in bonds.
using Distances = std::array<std::uint8_t, MaxAtoms + 1>;
constexpr std::uint8_t Unreached = MaxAtoms + 1;

// The bond graph with each connection taken both ways, as one bit per atom (atoms 1..63).
class BondGraph {
 public:
  BondGraph(const OneBased<CTElem, MaxAtoms>& Atoms, int NAtoms) : NAtoms(NAtoms) {
    for (int C = 1; C <= NAtoms; ++C) {
      ForEachPartner(Atoms[C], C, NAtoms, [&](int B) {
        Adj[C] |= Bit(B);
        Adj[B] |= Bit(C);
        return true;
      });
    }
    FCore = FindCore();
  }

  // The atoms that may lie on a cycle.
  std::uint64_t Core() const { return FCore; }

  // Length of the shortest cycle through Start, 0 when there is none, and the distance of
  // atoms from Start (Unreached where there is no path). Every cycle lies in the core, so the
  // search stays there. It labels each atom with the neighbour of Start its shortest path
  // leaves by; a bond between atoms of two labels closes a cycle through Start. Unless
  // AllDistances, the search stops once no shorter cycle can come, leaving the atoms farther
  // than half the cycle unreached: a walk bounded by the cycle's length never steps on them.
  int ShortestCycleThrough(int Start, Distances& Dist, bool AllDistances) const {
    Dist.fill(Unreached);
    Dist[Start] = 0;
    if ((FCore & Bit(Start)) == 0) return 0;
    // Written before read: a label and a queue place only for atoms the search has reached.
    std::array<std::uint8_t, MaxAtoms + 1> Label;
    std::array<std::uint8_t, MaxAtoms> Queue;
    int Head = 0, Tail = 0;
    std::uint64_t Seen = Bit(Start);
    for (std::uint64_t N = Adj[Start] & FCore; N != 0; N &= N - 1) {
      const int B = std::countr_zero(N);
      Dist[B] = 1;
      Label[B] = static_cast<std::uint8_t>(B);
      Seen |= Bit(B);
      Queue[Tail++] = static_cast<std::uint8_t>(B);
    }
    int Best = 0;
    while (Head < Tail) {
      const int U = Queue[Head++];
      if (!AllDistances && Best != 0 && 2 * Dist[U] >= Best) break;
      for (std::uint64_t N = Adj[U] & FCore & ~Bit(Start); N != 0; N &= N - 1) {
        const int W = std::countr_zero(N);
        if ((Seen & Bit(W)) == 0) {
          Seen |= Bit(W);
          Dist[W] = static_cast<std::uint8_t>(Dist[U] + 1);
          Label[W] = Label[U];
          Queue[Tail++] = static_cast<std::uint8_t>(W);
        } else if (Label[W] != Label[U]) {
          const int Length = Dist[U] + Dist[W] + 1;
          if (Best == 0 || Length < Best) Best = Length;
        }
      }
    }
    return Best;
  }

 private:
  static std::uint64_t Bit(int A) { return std::uint64_t{1} << A; }

  // The 2-core: what is left after atoms with at most one neighbour are taken away, again and
  // again. Atoms on a cycle lie in it.
  std::uint64_t FindCore() const {
    std::uint64_t Left = 0;
    std::array<std::uint8_t, MaxAtoms + 1> Degree{};
    std::array<std::uint8_t, MaxAtoms> Leaves{};
    int NLeaves = 0;
    for (int A = 1; A <= NAtoms; ++A) {
      Left |= Bit(A);
      Degree[A] = static_cast<std::uint8_t>(std::popcount(Adj[A]));
      if (Degree[A] <= 1) Leaves[NLeaves++] = static_cast<std::uint8_t>(A);
    }
    while (NLeaves > 0) {
      const int A = Leaves[--NLeaves];
      Left &= ~Bit(A);
      for (std::uint64_t N = Adj[A] & Left; N != 0; N &= N - 1) {
        const int B = std::countr_zero(N);
        if (--Degree[B] == 1) Leaves[NLeaves++] = static_cast<std::uint8_t>(B);
      }
    }
    return Left;
  }

  const int NAtoms;
  std::array<std::uint64_t, MaxAtoms + 1> Adj{};
  std::uint64_t FCore = 0;
};

// The smallest rings through one start atom. Walks simple paths (an atom's mark is set while
// the walk is beyond it) and keeps the rings of the shortest length met so far.
class RingWalk {
 public:
  RingWalk(OneBased<CTElem, MaxAtoms>& Atoms, int NAtoms, int Start, int Bound,
           const Distances& Dist, RingListType& Rings)
      : Atoms(Atoms), NAtoms(NAtoms), Start(Start), Dist(Dist), Rings(Rings), Best(Bound) {}

  void Visit(int C, int P) {
    Path[PathLen++] = static_cast<std::uint8_t>(C);
    CTElem& AE = Atoms[C];
    bool Closed = false;
    ForEachPartner(AE, C, NAtoms, [&](int B) {
      // A ring through B has at least PathLen + Dist[B] atoms.
      if (B != P && Atoms[B].AtFlag == 0 && PathLen <= Best && PathLen + Dist[B] <= Best) {
        AE.AtFlag = 1;
        Visit(B, C);
      }
      Closed = B == Start && B != P;
      return !Closed;
    });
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
  const Distances& Dist;
  RingListType& Rings;
  int Best;
  int PathLen = 0;
  std::array<std::uint8_t, MaxAtoms> Path;
};

// The walk from Start, with marks all 0 before and after.
int ShortestRings(OneBased<CTElem, MaxAtoms>& Atoms, int NAtoms, const BondGraph& Graph, int Start,
                  RingListType& RingList) {
  RingList.NrOfRings = 0;
  Distances Dist;
  const int Shortest = Graph.ShortestCycleThrough(Start, Dist, false);
  if (Shortest == 0) return 0;
  RingWalk(Atoms, NAtoms, Start, Shortest, Dist, RingList).Visit(Start, 0);
  if (RingList.NrOfRings > 0) return RingList.NrOfRings;
  // One-sided connection lists: the walk cannot close the cycle the bond graph has.
  Graph.ShortestCycleThrough(Start, Dist, true);
  for (int Bound = Shortest + 1; Bound <= MaxRingSize && RingList.NrOfRings == 0; ++Bound)
    RingWalk(Atoms, NAtoms, Start, Bound, Dist, RingList).Visit(Start, 0);
  return RingList.NrOfRings;
}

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
  const BondGraph Graph(FAtomEntries, FNumValidAtoms);
  return ShortestRings(FAtomEntries, FNumValidAtoms, Graph, AtomIx, RingList);
}

int TCTab::FindSSSR(RingListType& RingList) {
  RingList.NrOfRings = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) FAtomEntries[I].AtFlag = 0;
  const BondGraph Graph(FAtomEntries, FNumValidAtoms);
  const std::uint64_t OnCycles = Graph.Core();
  std::array<bool, MaxAtoms + 1> Done{};
  RingListType Local;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    if (Done[I] || ((OnCycles >> I) & 1) == 0) continue;
    ShortestRings(FAtomEntries, FNumValidAtoms, Graph, I, Local);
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
