// Kekule forms: a matching over the aromatic bonds by Edmonds' blossom algorithm.

#include "cstruct/kekule.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace orvchem {

namespace {

constexpr std::uint8_t kAromatic = 4;

// The vertices of the matching: atoms 1..63 and, for each may-pair atom, a stand-in partner
// 64..126 that pairs with it alone (paired with its stand-in, the atom stays single-bonded).
constexpr int kVertices = 2 * MaxAtoms + 1;
constexpr int kNone = 0;

enum class Role : std::uint8_t { Cannot, Must, May };

// Maximum matching by augmenting paths with blossom contraction.
class Matching {
 public:
  std::array<std::uint8_t, kVertices> Mate{};  // kNone: unmatched

  void AddEdge(int A, int B) {
    if (Deg[A] > MaxConns || Deg[B] > MaxConns) return;
    Adj[A][Deg[A]++] = static_cast<std::uint8_t>(B);
    Adj[B][Deg[B]++] = static_cast<std::uint8_t>(A);
  }
  void DropEdgesFrom(int A) {
    for (int K = 0; K < Deg[A]; ++K) {
      const int B = Adj[A][K];
      auto* End = Adj[B].begin() + Deg[B];
      auto* P = std::find(Adj[B].begin(), End, static_cast<std::uint8_t>(A));
      if (P != End) {
        *P = *(End - 1);
        --Deg[B];
      }
    }
    Deg[A] = 0;
  }

  // Greedy start: pairs neighbours that are both unmatched, fewest partners first.
  void Greedy(int N, const std::array<bool, kVertices>& Eligible) {
    for (int V = 1; V < N; ++V) {
      if (!Eligible[V] || Mate[V] != kNone) continue;
      int Best = kNone;
      for (int K = 0; K < Deg[V]; ++K) {
        const int W = Adj[V][K];
        if (Mate[W] == kNone && Eligible[W] && (Best == kNone || Deg[W] < Deg[Best])) Best = W;
      }
      if (Best != kNone) Pair(V, Best);
    }
  }

  // Augments from the unmatched vertex Root; the path's far end, or kNone when no
  // augmenting path starts there.
  int Augment(int Root, int N) {
    const int End = FindPath(Root, N);
    for (int V = End; V != kNone;) {
      const int P = Parent[V], Next = Mate[P];
      Pair(V, P);
      V = Next;
    }
    return End;
  }

  void Unpair(int A) {
    Mate[Mate[A]] = kNone;
    Mate[A] = kNone;
  }

 private:
  void Pair(int A, int B) {
    Mate[A] = static_cast<std::uint8_t>(B);
    Mate[B] = static_cast<std::uint8_t>(A);
  }

  int CommonBase(int A, int B, int N) {
    std::fill_n(OnPath.begin(), N, false);
    for (;;) {
      A = Base[A];
      OnPath[A] = true;
      if (Mate[A] == kNone) break;
      A = Parent[Mate[A]];
    }
    for (;;) {
      B = Base[B];
      if (OnPath[B]) return B;
      B = Parent[Mate[B]];
    }
  }

  void MarkBlossom(int V, int B, int Child) {
    while (Base[V] != B) {
      InBlossom[Base[V]] = InBlossom[Base[Mate[V]]] = true;
      Parent[V] = static_cast<std::uint8_t>(Child);
      Child = Mate[V];
      V = Parent[Mate[V]];
    }
  }

  int FindPath(int Root, int N) {
    std::fill_n(Used.begin(), N, false);
    std::fill_n(Parent.begin(), N, kNone);
    for (int I = 0; I < N; ++I) Base[I] = static_cast<std::uint8_t>(I);
    Used[Root] = true;
    int Head = 0, Tail = 0;
    Queue[Tail++] = static_cast<std::uint8_t>(Root);
    while (Head < Tail) {
      const int V = Queue[Head++];
      for (int K = 0; K < Deg[V]; ++K) {
        const int To = Adj[V][K];
        if (Base[V] == Base[To] || Mate[V] == To) continue;
        if (To == Root || (Mate[To] != kNone && Parent[Mate[To]] != kNone)) {
          const int B = CommonBase(V, To, N);
          std::fill_n(InBlossom.begin(), N, false);
          MarkBlossom(V, B, To);
          MarkBlossom(To, B, V);
          for (int I = 0; I < N; ++I) {
            if (!InBlossom[Base[I]]) continue;
            Base[I] = static_cast<std::uint8_t>(B);
            if (!Used[I]) {
              Used[I] = true;
              Queue[Tail++] = static_cast<std::uint8_t>(I);
            }
          }
        } else if (Parent[To] == kNone) {
          Parent[To] = static_cast<std::uint8_t>(V);
          if (Mate[To] == kNone) return To;
          Used[Mate[To]] = true;
          Queue[Tail++] = Mate[To];
        }
      }
    }
    return kNone;
  }

  // Up to 10 bonds and a stand-in per atom.
  std::array<std::array<std::uint8_t, MaxConns + 1>, kVertices> Adj;
  std::array<std::uint8_t, kVertices> Deg{};
  std::array<std::uint8_t, kVertices> Parent, Base, Queue;
  std::array<bool, kVertices> Used, OnPath, InBlossom;
};

struct AtomBonds {
  int Aromatic = 0;     // aromatic bonds
  int OtherOrders = 0;  // orders of the other bonds, to explicit hydrogens too
};

AtomBonds CountBonds(const TCTab& Tab, int A) {
  AtomBonds B;
  for (int K = 1; K <= MaxConns; ++K) {
    const int P = Tab.GetConnTo(A, K);
    if (P < 1 || P > Tab.NAtoms() || P == A) continue;
    const int T = Tab.GetTypConn(A, K);
    if (T == kAromatic)
      ++B.Aromatic;
    else
      B.OtherOrders += T;
  }
  return B;
}

Role RoleOf(const TCTab& Tab, int A, const AtomBonds& B) {
  const std::uint8_t AtNum = Tab.GetAtNum(A);
  const int Charge = Tab.GetCharge(A);
  const int Room = BondingValence(AtNum, Charge) - B.OtherOrders - B.Aromatic -
                   RadicalElectrons(Tab.GetRadical(A));
  if (Room < 1) return Role::Cannot;
  const int Outer = OuterElectrons(AtNum);
  if (Outer == 3) return Role::May;
  if (Outer == 4 && Charge != 0) return Role::May;
  if (Outer == 5 && Charge == 0) return Role::May;
  return Role::Must;
}

// Hydrogens of an atom by the classic count: its bonds' order sum, one more when some are
// aromatic, against the standard valence (the charge added once the valence is not met).
int ClassicImplicit(const TCTab& Tab, int A, int BondSum, bool Aromatic) {
  const int V = StandardValence(Tab.GetAtNum(A));
  const int Ring = Aromatic ? 1 : 0;
  if (V <= BondSum + Ring) return 0;
  const int H = V - BondSum - Ring + Tab.GetCharge(A);
  return std::max(H - RadicalElectrons(Tab.GetRadical(A)), 0);
}

}  // namespace

int OuterElectrons(std::uint8_t AtNum) {
  const int Z = AtNum;
  if (Z <= 2) return Z;
  if (Z <= 10) return Z - 2;
  if (Z <= 18) return Z - 10;
  if (Z <= 20) return Z - 18;
  if (Z <= 30) return 2;
  if (Z <= 36) return Z - 28;
  if (Z <= 38) return Z - 36;
  if (Z <= 48) return 2;
  if (Z <= 54) return Z - 46;
  if (Z <= 56) return Z - 54;
  if (Z <= 80) return 2;
  if (Z <= 86) return Z - 78;
  return 2;
}

int BondingValence(std::uint8_t AtNum, int Charge) {
  switch (AtNum) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 14:
    case 15:
    case 16:
    case 32:
    case 33:
    case 34:
    case 51:
    case 52:
      break;
    default:
      return 0;
  }
  const int Outer = OuterElectrons(AtNum);
  if (Outer < 4) return Outer - Charge;
  if (Outer == 4) return 4 - std::abs(Charge);
  return 8 - Outer + Charge;
}

TKekuleForm AssignKekule(const TCTab& Tab) {
  TKekuleForm F;
  const int NAtoms = std::clamp(Tab.NAtoms(), 0, MaxAtoms);
  std::array<Role, MaxAtoms + 1> Roles{};
  std::array<AtomBonds, MaxAtoms + 1> Bonds{};
  for (int A = 1; A <= NAtoms; ++A) {
    for (int K = 1; K <= MaxConns; ++K) F.Orders[A][K] = Tab.GetTypConn(A, K);
    F.AddedH[A] = 0;
    Bonds[A] = CountBonds(Tab, A);
    if (Bonds[A].Aromatic == 0) continue;
    F.HasAromaticBonds = true;
    Roles[A] = RoleOf(Tab, A, Bonds[A]);
  }
  for (int A = NAtoms + 1; A <= MaxAtoms; ++A) {
    F.Orders[A] = BondListType{};
    F.AddedH[A] = 0;
  }
  if (!F.HasAromaticBonds) return F;

  // The graph: aromatic bonds between atoms that can pair, and each may-pair atom's
  // stand-in. The must-pair atoms are paired first, each by an augmenting path that may end
  // at a stand-in: the may-pair atom there gives up its partner and is free again. Where a
  // form pairs every must-pair atom, such a path exists for each (in the symmetric
  // difference with that form, every may-pair atom is matched on both sides, so the path
  // from an unpaired must-pair atom ends at a free vertex). The stand-ins then leave, and
  // the may-pair atoms pair up where they still can.
  Matching M;
  const int N = MaxAtoms + 1 + NAtoms;
  std::array<bool, kVertices> Eligible{};
  for (int A = 1; A <= NAtoms; ++A) {
    if (Roles[A] == Role::Cannot) continue;
    Eligible[A] = true;
    for (int K = 1; K <= MaxConns; ++K) {
      const int B = Tab.GetConnTo(A, K);
      if (B > A && B <= NAtoms && Tab.GetTypConn(A, K) == kAromatic && Roles[B] != Role::Cannot &&
          Tab.CheckConnect(B, A) != 0)
        M.AddEdge(A, B);
    }
    if (Roles[A] == Role::May) M.AddEdge(A, MaxAtoms + A);
  }
  std::array<bool, kVertices> MustOnly{};
  for (int A = 1; A <= NAtoms; ++A) MustOnly[A] = Roles[A] == Role::Must;
  M.Greedy(MaxAtoms + 1, MustOnly);
  for (int A = 1; A <= NAtoms; ++A) {
    if (Roles[A] != Role::Must || M.Mate[A] != kNone) continue;
    const int End = M.Augment(A, N);
    if (End > MaxAtoms) M.Unpair(End);
    if (End == kNone && F.Ok) {
      F.Ok = false;
      F.FailedAtom = A;
    }
  }
  for (int A = 1; A <= NAtoms; ++A)
    if (Roles[A] == Role::May) M.DropEdgesFrom(MaxAtoms + A);
  for (int A = 1; A <= NAtoms; ++A)
    if (Roles[A] == Role::May && M.Mate[A] == kNone) M.Augment(A, MaxAtoms + 1);

  if (!F.Ok) {
    for (int A = 1; A <= NAtoms; ++A)
      for (int K = 1; K <= MaxConns; ++K)
        if (F.Orders[A][K] == kAromatic) F.Orders[A][K] = 1;
    return F;
  }
  for (int A = 1; A <= NAtoms; ++A) {
    if (Bonds[A].Aromatic == 0) continue;
    for (int K = 1; K <= MaxConns; ++K) {
      if (F.Orders[A][K] != kAromatic) continue;
      const int B = Tab.GetConnTo(A, K);
      F.Orders[A][K] = B >= 1 && B <= NAtoms && M.Mate[A] == B ? 2 : 1;
    }
    // A paired atom has the classic count's bond sum (aromatic bonds one each, one more for
    // the ring); an unpaired one has one bond less, and may carry a hydrogen there.
    if (M.Mate[A] != kNone) continue;
    const int Sum = Bonds[A].OtherOrders + Bonds[A].Aromatic;
    const int Kekule = ClassicImplicit(Tab, A, Sum, false);
    const int Classic = ClassicImplicit(Tab, A, Sum, true);
    F.AddedH[A] = static_cast<std::uint8_t>(std::max(Kekule - Classic, 0));
  }
  return F;
}

bool ApplyKekuleHydrogens(TCTab& Tab, int& FailedAtom) {
  FailedAtom = 0;
  // Every record read comes through here and few hold aromatic bonds: a look at the bond
  // types spares them the form's working tables.
  bool Aromatic = false;
  for (int A = 1; A <= Tab.NAtoms() && !Aromatic; ++A)
    for (int K = 1; K <= MaxConns && !Aromatic; ++K) Aromatic = Tab.GetTypConn(A, K) == kAromatic;
  if (!Aromatic) return true;
  const TKekuleForm F = AssignKekule(Tab);
  if (!F.HasAromaticBonds) return true;
  if (!F.Ok) {
    FailedAtom = F.FailedAtom;
    return false;
  }
  for (int A = 1; A <= Tab.NAtoms(); ++A) Tab.SetKekuleH(A, F.AddedH[A]);
  return true;
}

}  // namespace orvchem
