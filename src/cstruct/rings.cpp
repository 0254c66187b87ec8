// Ring perception: a depth-first walk over the connection lists, cut off as soon as a path
// is longer than the smallest ring found. Every mark the walk sets is cleared again, so the
// atoms' AtFlag fields, set to 0 first, end at 0.
//
// Shortcuts keep the walk cheap on chains and on fused and cage systems without changing
// what it finds:
// - Every ring lies within one ring system: the atoms that stay connected when each bridge
//   (a bond on no cycle of the bond graph) is taken away. An atom in no ring system closes no
//   ring: the ring set does not walk from it, and no walk steps out of the start atom's
//   system (a path that crosses a bridge cannot cross back to close a ring).
// - A ring system that is one plain cycle holds no other ring: once that ring is in the ring
//   set, the walks from the system's other atoms would add nothing and are left out. When
//   every atom of such a cycle lists both its ring partners, the walk from an atom goes round
//   the cycle by the first of them in its list and finds nothing else (a partner listed twice
//   only finds the same ring again): the ring is traced instead of walked.
// - A walk whose bound starts at the length of the shortest ring through its start atom meets
//   the rings of that length in the same order as a walk whose bound starts at 64 and shrinks:
//   every path up to that length is walked under either bound, and the longer paths the wide
//   bound also walks only find rings that a shorter one later replaces. The bound starts at
//   the shortest cycle through the atom in the bond graph (a breadth-first search). Where no
//   ring closes under it, which happens only for one-sided connection lists, one walk under
//   the widest bound follows.
// - A step whose atom is too far from the start atom (by the same search) to come back
//   within the bound finds no ring that is kept.
// - Rings found by walks hold atoms 1..63 only, so one 64-bit word per ring answers whether
//   a list already contains a ring, as the inclusion test over the listed rings does.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "cstruct/ctab.h"

namespace orvchem {

namespace {

// Atoms 1..63 as one bit each.
using AtomMask = std::uint64_t;

AtomMask Bit(int A) {
  return AtomMask{1} << A;
}

// Atom set of one ring as bits, for the inclusion test of rings given by a caller, whose
// places may hold any byte.
struct AtomSet {
  std::array<std::uint64_t, 4> Bits{};
  void Add(std::uint8_t At) { Bits[At >> 6] |= std::uint64_t{1} << (At & 63); }
  bool Has(std::uint8_t At) const { return (Bits[At >> 6] >> (At & 63)) & 1; }
};

int StoredSize(const RingType& Ring) {
  return std::min<int>(Ring.RingSize, MaxRingSize);
}

// True when the mask has exactly two bits set.
bool TwoBits(AtomMask M) {
  const AtomMask Rest = M & (M - 1);
  return M != 0 && Rest != 0 && (Rest & (Rest - 1)) == 0;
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

// The bond graph with each connection taken both ways, as one bit per atom (atoms 1..63),
// and its ring systems.
class BondGraph {
 public:
  BondGraph(const OneBased<CTElem, MaxAtoms>& Atoms, int NAtoms) {
    // Only the places of the table's atoms are read: they alone are cleared.
    const int Used = NAtoms + 1;
    std::fill_n(Adj.begin(), Used, 0);
    std::fill_n(Bridges.begin(), Used, 0);
    std::fill_n(Order.begin(), Used, 0);
    std::fill_n(FSystem.begin(), Used, 0);
    std::fill_n(FLone.begin(), Used, false);
    for (int C = 1; C <= NAtoms; ++C) {
      AtomMask Own = 0;
      ForEachPartner(Atoms[C], C, NAtoms, [&](int B) {
        Own |= Bit(B);
        Adj[B] |= Bit(C);
        return true;
      });
      Listed[C] = Own;
      Adj[C] |= Own;
    }
    FindRingSystems(NAtoms);
  }

  // The atoms of A's ring system; 0 when A lies on no ring.
  AtomMask System(int A) const { return FSystem[A]; }
  // Whether A's ring system is one plain cycle.
  bool LoneRing(int A) const { return FLone[A]; }
  // Whether A's ring system is one plain cycle whose atoms each list both their ring
  // partners: the walk from any of its atoms goes straight round it.
  bool TraceableRing(int A) const { return FLone[A] && (FSystem[A] & Irregular) == 0; }
  // The ring partner of U, on a traceable ring, other than Prev.
  int NextOnRing(int U, int Prev) const {
    return std::countr_zero(Adj[U] & FSystem[U] & ~Bit(Prev));
  }

  // Length of the shortest cycle through Start, 0 when there is none, and the distance of
  // atoms from Start (Unreached where there is no path). Every cycle through Start lies in its
  // ring system, so the search stays there. It labels each atom with the neighbour of Start its
  // shortest path leaves by; a bond between atoms of two labels closes a cycle through Start.
  // Unless AllDistances, the search stops once no shorter cycle can come, leaving the atoms
  // farther than half the cycle unreached: a walk bounded by the cycle's length never steps
  // on them.
  int ShortestCycleThrough(int Start, Distances& Dist, bool AllDistances) const {
    Dist.fill(Unreached);
    Dist[Start] = 0;
    const AtomMask Within = FSystem[Start];
    if (Within == 0) return 0;
    // Written before read: a label and a queue place only for atoms the search has reached.
    std::array<std::uint8_t, MaxAtoms + 1> Label;
    std::array<std::uint8_t, MaxAtoms> Queue;
    int Head = 0, Tail = 0;
    AtomMask Seen = Bit(Start);
    for (AtomMask N = Adj[Start] & Within; N != 0; N &= N - 1) {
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
      for (AtomMask N = Adj[U] & Within & ~Bit(Start); N != 0; N &= N - 1) {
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
  // Bridges by depth-first search: the bond to a child is a bridge when nothing below the
  // child reaches back above it.
  void FindBridges(int U, int Parent, int& Time) {
    Order[U] = Low[U] = static_cast<std::uint8_t>(++Time);
    for (AtomMask N = Adj[U]; N != 0; N &= N - 1) {
      const int V = std::countr_zero(N);
      if (V == Parent) continue;
      if (Order[V] == 0) {
        FindBridges(V, U, Time);
        Low[U] = std::min(Low[U], Low[V]);
        if (Low[V] > Order[U]) {
          Bridges[U] |= Bit(V);
          Bridges[V] |= Bit(U);
        }
      } else {
        Low[U] = std::min(Low[U], Order[V]);
      }
    }
  }

  void FindRingSystems(int NAtoms) {
    int Time = 0;
    for (int A = 1; A <= NAtoms; ++A)
      if (Order[A] == 0) FindBridges(A, 0, Time);
    AtomMask Assigned = 0;
    for (int A = 1; A <= NAtoms; ++A) {
      if ((Assigned & Bit(A)) != 0 || (Adj[A] & ~Bridges[A]) == 0) continue;
      AtomMask System = Bit(A), Front = Bit(A);
      while (Front != 0) {
        AtomMask Next = 0;
        for (AtomMask N = Front; N != 0; N &= N - 1) {
          const int U = std::countr_zero(N);
          Next |= Adj[U] & ~Bridges[U];
        }
        Front = Next & ~System;
        System |= Front;
      }
      bool Lone = true;
      for (AtomMask N = System; N != 0 && Lone; N &= N - 1) {
        const int U = std::countr_zero(N);
        Lone = TwoBits(Adj[U] & ~Bridges[U]);
      }
      for (AtomMask N = System; N != 0; N &= N - 1) {
        const int U = std::countr_zero(N);
        FSystem[U] = System;
        FLone[U] = Lone;
        if (Lone && (Listed[U] & System) != (Adj[U] & System)) Irregular |= Bit(U);
      }
      Assigned |= System;
    }
  }

  std::array<AtomMask, MaxAtoms + 1> Adj;
  // The partners each atom lists itself; set for atoms 1..NAtoms only.
  std::array<AtomMask, MaxAtoms + 1> Listed;
  AtomMask Irregular = 0;  // atoms of plain cycles that miss a ring partner in their own list
  std::array<AtomMask, MaxAtoms + 1> Bridges;
  std::array<std::uint8_t, MaxAtoms + 1> Order;
  std::array<std::uint8_t, MaxAtoms + 1> Low;
  std::array<AtomMask, MaxAtoms + 1> FSystem;
  std::array<bool, MaxAtoms + 1> FLone;
};

// Atom masks of the rings of a list, for the inclusion test. Left unset beyond Count, so that
// a list costs no clearing of space it does not use.
struct RingMasks {
  int Count = 0;
  std::array<AtomMask, MaxRings> Masks;

  void Add(AtomMask M) { Masks[Count++] = M; }
  bool Contains(AtomMask M) const {
    for (int R = 0; R < Count; ++R)
      if ((M & ~Masks[R]) == 0) return true;
    return false;
  }
};

// Rings found by one walk: atoms in the walk's order, and their masks.
struct WalkRings {
  RingMasks Listed;
  std::array<std::uint8_t, MaxRings> Sizes;
  std::array<std::array<std::uint8_t, MaxRingSize>, MaxRings> Atoms;

  int Count() const { return Listed.Count; }
};

// The smallest rings through one start atom. Walks simple paths (an atom is marked while
// the walk is beyond it) and keeps the rings of the shortest length met so far.
class RingWalk {
 public:
  RingWalk(const OneBased<CTElem, MaxAtoms>& Atoms, int NAtoms, int Start, int Bound,
           const Distances& Dist, WalkRings& Rings)
      : Atoms(Atoms), NAtoms(NAtoms), Start(Start), Dist(Dist), Rings(Rings), Best(Bound) {}

  void Visit(int C, int P) {
    Path[PathLen++] = static_cast<std::uint8_t>(C);
    OnPath |= Bit(C);
    bool Closed = false;
    ForEachPartner(Atoms[C], C, NAtoms, [&](int B) {
      // A ring through B has at least PathLen + Dist[B] atoms.
      if (B != P && (Marked & Bit(B)) == 0 && PathLen <= Best && PathLen + Dist[B] <= Best) {
        Marked |= Bit(C);
        Visit(B, C);
      }
      Closed = B == Start && B != P;
      return !Closed;
    });
    if (Closed) RecordRing();
    --PathLen;
    OnPath &= ~Bit(C);
    Marked &= ~Bit(C);
  }

 private:
  void RecordRing() {
    if (PathLen < Best) {
      Rings.Listed.Count = 0;
      Best = PathLen;
    } else if (PathLen > Best || Rings.Count() >= MaxRings || Rings.Listed.Contains(OnPath)) {
      return;
    }
    const int R = Rings.Count();
    Rings.Listed.Add(OnPath);
    Rings.Sizes[R] = static_cast<std::uint8_t>(PathLen);
    std::copy_n(Path.begin(), PathLen, Rings.Atoms[R].begin());
  }

  const OneBased<CTElem, MaxAtoms>& Atoms;
  const int NAtoms;
  const int Start;
  const Distances& Dist;
  WalkRings& Rings;
  int Best;
  int PathLen = 0;
  AtomMask OnPath = 0;
  AtomMask Marked = 0;
  std::array<std::uint8_t, MaxAtoms> Path;
};

// The ring of a traceable ring system, as the walk from Start would find it: on by the first
// ring partner in Start's list, then round.
void TraceRing(const OneBased<CTElem, MaxAtoms>& Atoms, int NAtoms, const BondGraph& Graph,
               int Start, WalkRings& Rings) {
  const AtomMask System = Graph.System(Start);
  int First = 0;
  ForEachPartner(Atoms[Start], Start, NAtoms, [&](int B) {
    if ((System & Bit(B)) != 0) First = B;
    return First == 0;
  });
  std::array<std::uint8_t, MaxRingSize>& Ring = Rings.Atoms[0];
  int Size = 0;
  Ring[Size++] = static_cast<std::uint8_t>(Start);
  for (int Prev = Start, At = First; At != Start; ++Size) {
    Ring[Size] = static_cast<std::uint8_t>(At);
    const int Next = Graph.NextOnRing(At, Prev);
    Prev = At;
    At = Next;
  }
  Rings.Sizes[0] = static_cast<std::uint8_t>(Size);
  Rings.Listed.Count = 0;
  Rings.Listed.Add(System);
}

// The walk from Start.
void ShortestRings(const OneBased<CTElem, MaxAtoms>& Atoms, int NAtoms, const BondGraph& Graph,
                   int Start, WalkRings& Rings) {
  if (Graph.TraceableRing(Start)) {
    TraceRing(Atoms, NAtoms, Graph, Start, Rings);
    return;
  }
  Rings.Listed.Count = 0;
  Distances Dist;
  const int Shortest = Graph.ShortestCycleThrough(Start, Dist, false);
  if (Shortest == 0) return;
  RingWalk(Atoms, NAtoms, Start, Shortest, Dist, Rings).Visit(Start, 0);
  if (Rings.Count() > 0) return;
  // One-sided connection lists: the walk cannot close the cycle the bond graph has. One walk
  // under the widest bound, shrinking as rings close, finds what any bound would; raising the
  // bound step by step would repeat the whole walk for each length where no ring closes.
  Graph.ShortestCycleThrough(Start, Dist, true);
  RingWalk(Atoms, NAtoms, Start, MaxRingSize, Dist, Rings).Visit(Start, 0);
}

// Appends ring R of a walk to a ring list.
void Append(const WalkRings& Rings, int R, RingListType& RingList) {
  RingType& Ring = RingList.RList[++RingList.NrOfRings];
  Ring.RingSize = Rings.Sizes[R];
  std::copy_n(Rings.Atoms[R].begin(), Rings.Sizes[R], Ring.AtList.begin());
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
  WalkRings Found;
  ShortestRings(FAtomEntries, FNumValidAtoms, Graph, AtomIx, Found);
  for (int R = 0; R < Found.Count(); ++R) Append(Found, R, RingList);
  return RingList.NrOfRings;
}

int TCTab::FindSSSR(RingListType& RingList) {
  RingList.NrOfRings = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) FAtomEntries[I].AtFlag = 0;
  const BondGraph Graph(FAtomEntries, FNumValidAtoms);
  std::array<bool, MaxAtoms + 1> Done{};
  RingMasks Listed;  // the rings of RingList
  WalkRings Found;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    if (Done[I] || Graph.System(I) == 0) continue;
    if (Graph.LoneRing(I) && Listed.Contains(Graph.System(I))) continue;
    ShortestRings(FAtomEntries, FNumValidAtoms, Graph, I, Found);
    for (int R = 0; R < Found.Count(); ++R) {
      const AtomMask Mask = Found.Listed.Masks[R];
      if (RingList.NrOfRings >= MaxRings || Listed.Contains(Mask)) continue;
      Append(Found, R, RingList);
      Listed.Add(Mask);
      // The other atoms of a plain cycle are passed over once its ring is listed.
      if (Graph.LoneRing(I)) continue;
      for (int A = 0; A < Found.Sizes[R]; ++A) {
        const int At = Found.Atoms[R][A];
        if (OccupiedPlaces(FAtomEntries[At]) <= 2) Done[At] = true;
      }
    }
  }
  return RingList.NrOfRings;
}

int TCTab::RingsInMolecule() const {
  int Sum = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) Sum += OccupiedPlaces(FAtomEntries[I]);
  return Sum / 2 - FNumValidAtoms + 1;
}

}  // namespace orvchem
