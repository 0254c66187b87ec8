// Aromaticity perception: ring set, pi electrons per atom, Hueckel's rule on rings and on
// unions of fused rings.

#include "cstruct/aromaticity.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdlib>
#include <vector>

#include "cstruct/kekule.h"

namespace orvchem {

namespace {

using AtomMask = std::uint64_t;
AtomMask Bit(int A) {
  return AtomMask{1} << A;
}

constexpr int kMaxRingAtoms = 24;
constexpr int kMaxUnionRings = 16;
constexpr int kMaxBonds = MaxAtoms * MaxConns / 2;
using BondSet = std::bitset<kMaxBonds>;

// The bond graph with Kekule orders: each bond once, with an index.
struct Graph {
  int N = 0;
  std::array<AtomMask, MaxAtoms + 1> Adj{};
  struct Edge {
    std::uint8_t A, B, Order;
  };
  std::vector<Edge> Edges;
  // Per atom: partner and bond index of each bond.
  std::array<std::array<std::uint8_t, MaxConns>, MaxAtoms + 1> Partner{};
  std::array<std::array<std::uint16_t, MaxConns>, MaxAtoms + 1> EdgeOf{};
  std::array<std::uint8_t, MaxAtoms + 1> Degree{};  // bonds, to explicit hydrogens too
  std::array<std::uint8_t, MaxAtoms + 1> OrderSum{};
  AtomMask RingAtoms = 0;
  std::vector<bool> RingBond;

  int EdgeBetween(int A, int B) const {
    for (int K = 0; K < Degree[A]; ++K)
      if (Partner[A][K] == B) return EdgeOf[A][K];
    return -1;
  }
};

Graph BuildGraph(const TCTab& Tab, const TKekuleForm& Form) {
  Graph G;
  G.N = std::clamp(Tab.NAtoms(), 0, MaxAtoms);
  for (int A = 1; A <= G.N; ++A) {
    for (int K = 1; K <= MaxConns; ++K) {
      const int B = Tab.GetConnTo(A, K);
      if (B < 1 || B > G.N || B == A || (G.Adj[A] & Bit(B)) != 0) continue;
      const int Order = Form.Orders[A][K];
      int E = G.EdgeBetween(B, A);
      if (E < 0) {
        if (G.Degree[A] >= MaxConns || G.Degree[B] >= MaxConns) continue;
        E = static_cast<int>(G.Edges.size());
        G.Edges.push_back({static_cast<std::uint8_t>(A), static_cast<std::uint8_t>(B),
                           static_cast<std::uint8_t>(Order)});
        G.Adj[B] |= Bit(A);
        G.Partner[B][G.Degree[B]] = static_cast<std::uint8_t>(A);
        G.EdgeOf[B][G.Degree[B]++] = static_cast<std::uint16_t>(E);
        G.OrderSum[B] = static_cast<std::uint8_t>(G.OrderSum[B] + Order);
      }
      if (G.Degree[A] >= MaxConns) continue;
      G.Adj[A] |= Bit(B);
      G.Partner[A][G.Degree[A]] = static_cast<std::uint8_t>(B);
      G.EdgeOf[A][G.Degree[A]++] = static_cast<std::uint16_t>(E);
      G.OrderSum[A] = static_cast<std::uint8_t>(G.OrderSum[A] + Order);
    }
  }
  return G;
}

// Ring bonds: the bonds that are no bridges (lowest reachable depth-first order).
void FindRingBonds(Graph& G) {
  G.RingBond.assign(G.Edges.size(), false);
  std::array<std::uint8_t, MaxAtoms + 1> Order{}, Low{};
  std::vector<bool> Bridge(G.Edges.size(), false);
  int Time = 0;
  auto Visit = [&](auto&& Self, int U, int ParentEdge) -> void {
    Order[U] = Low[U] = static_cast<std::uint8_t>(++Time);
    for (int K = 0; K < G.Degree[U]; ++K) {
      const int V = G.Partner[U][K], E = G.EdgeOf[U][K];
      if (E == ParentEdge) continue;
      if (Order[V] == 0) {
        Self(Self, V, E);
        Low[U] = std::min(Low[U], Low[V]);
        if (Low[V] > Order[U]) Bridge[E] = true;
      } else {
        Low[U] = std::min(Low[U], Order[V]);
      }
    }
  };
  for (int A = 1; A <= G.N; ++A)
    if (Order[A] == 0) Visit(Visit, A, -1);
  for (std::size_t E = 0; E < G.Edges.size(); ++E) {
    if (Bridge[E]) continue;
    G.RingBond[E] = true;
    G.RingAtoms |= Bit(G.Edges[E].A) | Bit(G.Edges[E].B);
  }
}

struct Ring {
  AtomMask Atoms = 0;
  BondSet Bonds;
  int Size = 0;
};

// The shortest cycle through ring bond E: a breadth-first search between its atoms over the
// other ring bonds.
bool ShortestCycleThrough(const Graph& G, int E, Ring& R) {
  const int From = G.Edges[E].A, To = G.Edges[E].B;
  std::array<std::uint8_t, MaxAtoms + 1> Prev{};
  std::array<std::uint16_t, MaxAtoms + 1> PrevEdge{};
  std::array<std::uint8_t, MaxAtoms> Queue;
  int Head = 0, Tail = 0;
  AtomMask Seen = Bit(From);
  Queue[Tail++] = static_cast<std::uint8_t>(From);
  while (Head < Tail && (Seen & Bit(To)) == 0) {
    const int U = Queue[Head++];
    for (int K = 0; K < G.Degree[U]; ++K) {
      const int V = G.Partner[U][K], F = G.EdgeOf[U][K];
      if (F == E || !G.RingBond[F] || (Seen & Bit(V)) != 0) continue;
      Seen |= Bit(V);
      Prev[V] = static_cast<std::uint8_t>(U);
      PrevEdge[V] = static_cast<std::uint16_t>(F);
      Queue[Tail++] = static_cast<std::uint8_t>(V);
    }
  }
  if ((Seen & Bit(To)) == 0) return false;
  R = Ring{};
  R.Bonds.set(static_cast<std::size_t>(E));
  for (int V = To;; V = Prev[V]) {
    R.Atoms |= Bit(V);
    ++R.Size;
    if (V == From) break;
    R.Bonds.set(PrevEdge[V]);
  }
  return true;
}

// A smallest set of smallest rings: candidates by size, each kept while it is independent
// (over GF(2), as bond sets) of those kept before, until the cycle rank is reached.
std::vector<Ring> RingSet(const Graph& G) {
  // The ring systems: atoms joined by ring bonds. A system whose atoms all have two ring
  // bonds is one plain cycle, which is its only ring (most rings are such).
  std::array<std::uint8_t, MaxAtoms + 1> RingDegree{};
  int RingBonds = 0;
  for (std::size_t E = 0; E < G.Edges.size(); ++E) {
    if (!G.RingBond[E]) continue;
    ++RingBonds;
    ++RingDegree[G.Edges[E].A];
    ++RingDegree[G.Edges[E].B];
  }
  std::vector<Ring> Kept;
  AtomMask Fused = 0;  // atoms of systems that are more than one cycle
  int Parts = 0;
  for (AtomMask Left = G.RingAtoms; Left != 0; ++Parts) {
    AtomMask Part = Left & (~Left + 1), Front = Part;
    while (Front != 0) {
      AtomMask Next = 0;
      for (AtomMask M = Front; M != 0; M &= M - 1) {
        const int U = std::countr_zero(M);
        for (int K = 0; K < G.Degree[U]; ++K)
          if (G.RingBond[G.EdgeOf[U][K]]) Next |= Bit(G.Partner[U][K]);
      }
      Front = Next & ~Part;
      Part |= Front;
    }
    Left &= ~Part;
    bool Plain = true;
    for (AtomMask M = Part; M != 0 && Plain; M &= M - 1)
      Plain = RingDegree[std::countr_zero(M)] == 2;
    if (!Plain) {
      Fused |= Part;
      continue;
    }
    Ring R;
    R.Atoms = Part;
    R.Size = std::popcount(Part);
    for (std::size_t E = 0; E < G.Edges.size(); ++E)
      if (G.RingBond[E] && (Part & Bit(G.Edges[E].A)) != 0) R.Bonds.set(E);
    Kept.push_back(R);
  }
  std::vector<Ring> Candidates;
  for (std::size_t E = 0; E < G.Edges.size(); ++E) {
    if (!G.RingBond[E] || (Fused & Bit(G.Edges[E].A)) == 0) continue;
    Ring R;
    if (!ShortestCycleThrough(G, static_cast<int>(E), R)) continue;
    if (std::none_of(Candidates.begin(), Candidates.end(),
                     [&](const Ring& C) { return C.Bonds == R.Bonds; }))
      Candidates.push_back(R);
  }
  // Cycle rank of the ring bonds: bonds - atoms + connected parts. The plain cycles share
  // no bond with any other ring, so the candidates are reduced against each other only.
  const int Rank = RingBonds - std::popcount(G.RingAtoms) + Parts;
  std::stable_sort(Candidates.begin(), Candidates.end(),
                   [](const Ring& X, const Ring& Y) { return X.Size < Y.Size; });
  std::vector<BondSet> Basis;  // reduced rows
  std::vector<int> Pivots;
  for (const Ring& R : Candidates) {
    if (static_cast<int>(Kept.size()) >= Rank) break;
    BondSet V = R.Bonds;
    for (std::size_t I = 0; I < Basis.size(); ++I)
      if (V.test(static_cast<std::size_t>(Pivots[I]))) V ^= Basis[I];
    if (V.none()) continue;
    int Pivot = 0;
    while (!V.test(static_cast<std::size_t>(Pivot))) ++Pivot;
    for (std::size_t I = 0; I < Basis.size(); ++I)
      if (Basis[I].test(static_cast<std::size_t>(Pivot))) Basis[I] ^= V;
    Basis.push_back(V);
    Pivots.push_back(Pivot);
    Kept.push_back(R);
  }
  return Kept;
}

// The element with more valence electrons, or as many and a smaller atomic number, is the
// more electronegative.
bool MoreElectronegative(std::uint8_t X, std::uint8_t Than) {
  const int OX = OuterElectrons(X), OT = OuterElectrons(Than);
  return OX > OT || (OX == OT && X < Than);
}

bool TakesPart(std::uint8_t AtNum) {
  switch (AtNum) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 14:
    case 15:
    case 16:
    case 34:
    case 52:
      return true;
    default:
      return false;
  }
}

constexpr int kRulesOut = -1;

// Pi electrons atom A gives a ring, or kRulesOut.
int PiElectrons(const TCTab& Tab, const Graph& G, int A) {
  const std::uint8_t AtNum = Tab.GetAtNum(A);
  if (!TakesPart(AtNum)) return kRulesOut;
  const int Charge = Tab.GetCharge(A);
  const int Radical = RadicalElectrons(Tab.GetRadical(A));
  if (Radical > 0 && (AtNum != 6 || Charge != 0)) return kRulesOut;
  int Multiple = 0, MultipleEdge = -1;
  for (int K = 0; K < G.Degree[A]; ++K) {
    const int E = G.EdgeOf[A][K];
    if (G.Edges[E].Order >= 2) {
      ++Multiple;
      MultipleEdge = E;
    }
  }
  if (Multiple > 1) return kRulesOut;
  const int Sum = G.OrderSum[A];
  // Above its valence (a sulfoxide's sulfur, a phosphoryl phosphorus) an atom has no
  // p orbital to give.
  if (Sum > BondingValence(AtNum, Charge)) return kRulesOut;
  const int Implicit = std::max(BondingValence(AtNum, Charge) - Sum - Radical, 0);
  if (G.Degree[A] + Implicit > 3) return kRulesOut;
  if (Multiple == 1) {
    if (G.RingBond[MultipleEdge]) return 1;
    const Graph::Edge& E = G.Edges[MultipleEdge];
    const int Other = E.A == A ? E.B : E.A;
    return MoreElectronegative(Tab.GetAtNum(Other), AtNum) ? 0 : 1;
  }
  const int NonBonding = OuterElectrons(AtNum) - Charge - Sum - Implicit;
  if (NonBonding < 0) return kRulesOut;
  return std::min(NonBonding, 2);
}

bool Hueckel(int Electrons) {
  return Electrons >= 2 && (Electrons - 2) % 4 == 0;
}

}  // namespace

TAromaticity PerceiveAromaticity(const TCTab& Tab) {
  TAromaticity Result;
  const TKekuleForm Form = AssignKekule(Tab);
  Result.KekuleOk = Form.Ok;
  Graph G = BuildGraph(Tab, Form);
  FindRingBonds(G);
  if (G.RingAtoms == 0) return Result;
  std::array<std::int8_t, MaxAtoms + 1> Pi{};
  for (AtomMask M = G.RingAtoms; M != 0; M &= M - 1) {
    const int A = std::countr_zero(M);
    Pi[A] = static_cast<std::int8_t>(PiElectrons(Tab, G, A));
  }
  const std::vector<Ring> Rings = RingSet(G);
  const int NRings = static_cast<int>(Rings.size());
  const auto Electrons = [&](AtomMask Atoms) {
    int Sum = 0;
    for (AtomMask M = Atoms; M != 0; M &= M - 1) {
      const int P = Pi[std::countr_zero(M)];
      if (P == kRulesOut) return kRulesOut;
      Sum += P;
    }
    return Sum;
  };
  std::vector<bool> Candidate(Rings.size()), Aromatic(Rings.size());
  for (int R = 0; R < NRings; ++R) {
    Candidate[R] = Rings[R].Size <= kMaxRingAtoms && Electrons(Rings[R].Atoms) != kRulesOut;
    Aromatic[R] = Candidate[R] && Hueckel(Electrons(Rings[R].Atoms));
  }
  // Fused systems of candidate rings (sharing a bond), and the unions within them.
  std::vector<int> System(Rings.size());
  for (int R = 0; R < NRings; ++R) System[R] = R;
  const auto Root = [&](int R) {
    while (System[R] != R) R = System[R] = System[System[R]];
    return R;
  };
  for (int R = 0; R < NRings; ++R)
    for (int S = R + 1; S < NRings; ++S)
      if (Candidate[R] && Candidate[S] && (Rings[R].Bonds & Rings[S].Bonds).any())
        System[Root(S)] = Root(R);
  std::vector<BondSet> UnionBonds;
  AtomMask UnionAtoms = 0;
  std::vector<bool> InUnion(Rings.size(), false);
  for (int R = 0; R < NRings; ++R) {
    if (!Candidate[R] || Root(R) != R) continue;
    std::vector<int> Members;
    bool AllAromatic = true;
    for (int S = 0; S < NRings; ++S) {
      if (!Candidate[S] || Root(S) != R) continue;
      Members.push_back(S);
      AllAromatic = AllAromatic && Aromatic[S];
    }
    const int K = static_cast<int>(Members.size());
    if (AllAromatic || K < 2 || K > kMaxUnionRings) continue;
    std::vector<bool> Marked(static_cast<std::size_t>(K), false);
    for (std::uint32_t Subset = 1; Subset < (1U << K); ++Subset) {
      if (std::popcount(Subset) < 2) continue;
      bool Needed = false;
      AtomMask Atoms = 0;
      for (int I = 0; I < K; ++I) {
        if ((Subset >> I) & 1) {
          Atoms |= Rings[Members[I]].Atoms;
          Needed = Needed || (!Aromatic[Members[I]] && !Marked[I]);
        }
      }
      if (!Needed) continue;
      // Connected through shared bonds: grow from the lowest ring of the subset.
      std::uint32_t Reached = Subset & (~Subset + 1);
      for (bool Grew = true; Grew;) {
        Grew = false;
        for (int I = 0; I < K; ++I) {
          if (!((Subset >> I) & 1) || ((Reached >> I) & 1)) continue;
          for (int J = 0; J < K; ++J) {
            if (((Reached >> J) & 1) && (Rings[Members[I]].Bonds & Rings[Members[J]].Bonds).any()) {
              Reached |= 1U << I;
              Grew = true;
              break;
            }
          }
        }
      }
      if (Reached != Subset || !Hueckel(Electrons(Atoms))) continue;
      // The union's perimeter: the bonds of one of its rings only. A bond the rings share
      // (azulene's) is aromatic only where a ring of its own makes it so.
      BondSet Once, Twice;
      for (int I = 0; I < K; ++I) {
        if (!((Subset >> I) & 1)) continue;
        Marked[I] = true;
        InUnion[Members[I]] = true;
        Twice |= Once & Rings[Members[I]].Bonds;
        Once |= Rings[Members[I]].Bonds;
      }
      UnionBonds.push_back(Once & ~Twice);
      UnionAtoms |= Atoms;
    }
  }
  // Flags: the bonds of aromatic rings and of aromatic unions.
  BondSet AromaticBonds;
  for (int R = 0; R < NRings; ++R)
    if (Aromatic[R]) AromaticBonds |= Rings[R].Bonds;
  for (const BondSet& B : UnionBonds) AromaticBonds |= B;
  for (std::size_t E = 0; E < G.Edges.size(); ++E) {
    if (!AromaticBonds.test(E)) continue;
    const int A = G.Edges[E].A, B = G.Edges[E].B;
    Result.Bonds[A] |= Bit(B);
    Result.Bonds[B] |= Bit(A);
    Result.Atoms |= Bit(A) | Bit(B);
  }
  Result.Atoms |= UnionAtoms;
  for (int R = 0; R < NRings; ++R)
    if (Aromatic[R] || InUnion[R]) ++Result.AromaticRings;
  // Aromatic systems: atoms joined by aromatic bonds.
  for (AtomMask Left = Result.Atoms; Left != 0 && Result.NSystems < TAromaticity::MaxSystems;) {
    AtomMask Part = Left & (~Left + 1), Front = Part;
    while (Front != 0) {
      AtomMask Next = 0;
      for (AtomMask M = Front; M != 0; M &= M - 1) Next |= Result.Bonds[std::countr_zero(M)];
      Front = Next & ~Part;
      Part |= Front;
    }
    Result.Systems[Result.NSystems++] = Part;
    Left &= ~Part;
  }
  return Result;
}

}  // namespace orvchem
