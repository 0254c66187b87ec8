// The aromatic search mode: backtracking along the query's bonds with bonds compared by
// class (aromatic, or the stored order).

#include "cstruct/aromatic_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace orvchem {

namespace {

constexpr std::uint8_t kAromaticClass = 4;

using AtomMask = std::uint64_t;
AtomMask Bit(int A) {
  return AtomMask{1} << A;
}

// The class of the bond in place K of atom A, 0 when the place holds no bond of the table.
std::uint8_t BondClass(const TCTab& Tab, const TAromaticity& Arom, int A, int K) {
  const int B = Tab.GetConnTo(A, K);
  if (B < 1 || B > Tab.NAtoms()) return 0;
  const std::uint8_t Type = Tab.GetTypConn(A, K);
  return Type == kAromaticClass || Arom.BondIsAromatic(A, B) ? kAromaticClass : Type;
}

class AromaticMatch {
 public:
  AromaticMatch(const TCTab& S, const TAromaticity& SA, const TCTab& Q, const TAromaticity& QA)
      : S(S), SA(SA), Q(Q), QA(QA) {}

  bool Run(AtFlagType& MatchedAtoms) {
    MatchedAtoms = {};
    NQ = Q.NAtoms();
    NS = S.NAtoms();
    if (NQ < 1 || NQ > MaxAtoms || NS > MaxAtoms) return false;
    if (!S.SumForContained(&Q)) return false;
    PlanOrder();
    if (!Extend(0)) return false;
    for (int I = 0; I < NQ; ++I) MatchedAtoms[Image[Order[I]]] = 1;
    return true;
  }

 private:
  // The query atoms in search order: each connected part from its root (its first atom
  // that is not carbon, else its first), breadth first, so each atom but a root follows a
  // neighbour it is reached from.
  void PlanOrder() {
    AtomMask Placed = 0;
    int Count = 0;
    for (int Start = 1; Start <= NQ; ++Start) {
      if ((Placed & Bit(Start)) != 0) continue;
      // The part of Start, and its root.
      AtomMask Part = Bit(Start), Front = Part;
      while (Front != 0) {
        AtomMask Next = 0;
        for (AtomMask M = Front; M != 0; M &= M - 1) Next |= QueryNeighbours(std::countr_zero(M));
        Front = Next & ~Part;
        Part |= Front;
      }
      int Root = Start;
      for (AtomMask M = Part; M != 0; M &= M - 1) {
        const int A = std::countr_zero(M);
        if (Q.GetAtNum(A) != 6) {
          Root = A;
          break;
        }
      }
      const int First = Count;
      Order[Count] = static_cast<std::uint8_t>(Root);
      From[Count++] = 0;
      Placed |= Bit(Root);
      for (int I = First; I < Count; ++I) {
        const int A = Order[I];
        for (int K = 1; K <= MaxConns; ++K) {
          const int B = Q.GetConnTo(A, K);
          if (B < 1 || B > NQ || (Placed & Bit(B)) != 0) continue;
          Placed |= Bit(B);
          Order[Count] = static_cast<std::uint8_t>(B);
          From[Count++] = static_cast<std::uint8_t>(A);
        }
      }
    }
    NOrdered = Count;
  }

  AtomMask QueryNeighbours(int A) const {
    AtomMask M = 0;
    for (int K = 1; K <= MaxConns; ++K) {
      const int B = Q.GetConnTo(A, K);
      if (B >= 1 && B <= NQ && B != A) M |= Bit(B);
    }
    return M;
  }

  bool Extend(int Step) {
    if (Step == NOrdered) return true;
    const int QAtom = Order[Step];
    const int Parent = From[Step];
    if (Parent == 0) {
      for (int T = 1; T <= NS; ++T)
        if (TryPair(Step, QAtom, T)) return true;
      return false;
    }
    const int ParentImage = Image[Parent];
    for (int K = 1; K <= MaxConns; ++K) {
      const int T = S.GetConnTo(ParentImage, K);
      if (T >= 1 && T <= NS && TryPair(Step, QAtom, T)) return true;
    }
    return false;
  }

  bool TryPair(int Step, int QAtom, int T) {
    if ((Used & Bit(T)) != 0 || !AtomsFit(QAtom, T) || !BondsFit(QAtom, T)) return false;
    Used |= Bit(T);
    Mapped |= Bit(QAtom);
    Image[QAtom] = static_cast<std::uint8_t>(T);
    if (Extend(Step + 1)) return true;
    Used &= ~Bit(T);
    Mapped &= ~Bit(QAtom);
    return false;
  }

  bool AtomsFit(int QAtom, int T) const {
    if (Q.GetAtNum(QAtom) != S.GetAtNum(T)) return false;
    const std::uint8_t Bits = Q.GetAttrib(QAtom);
    if ((Bits & S.GetAttrib(T)) != Bits) return false;
    if (Q.GetNBonds(QAtom) > S.GetNBonds(T)) return false;
    const int Charge = Q.GetCharge(QAtom);
    return Charge == 0 || Charge == S.GetCharge(T);
  }

  // Every bond from QAtom to a query atom mapped already has its counterpart at T, of the
  // same class.
  bool BondsFit(int QAtom, int T) const {
    for (int K = 1; K <= MaxConns; ++K) {
      const int B = Q.GetConnTo(QAtom, K);
      if (B < 1 || B > NQ || (Mapped & Bit(B)) == 0) continue;
      const std::uint8_t Want = BondClass(Q, QA, QAtom, K);
      const int Partner = Image[B];
      bool Found = false;
      for (int L = 1; L <= MaxConns && !Found; ++L) {
        if (S.GetConnTo(T, L) != Partner) continue;
        Found = BondClass(S, SA, T, L) == Want;
        if (!Found) return false;
      }
      if (!Found) return false;
    }
    return true;
  }

  const TCTab& S;
  const TAromaticity& SA;
  const TCTab& Q;
  const TAromaticity& QA;
  int NQ = 0, NS = 0, NOrdered = 0;
  std::array<std::uint8_t, MaxAtoms> Order{}, From{};
  std::array<std::uint8_t, MaxAtoms + 1> Image{};
  AtomMask Used = 0, Mapped = 0;
};

}  // namespace

bool SearchSubStrucAromatic(const TCTab& Structure, const TAromaticity& StructureAromaticity,
                            const TCTab& Query, const TAromaticity& QueryAromaticity,
                            AtFlagType& MatchedAtoms) {
  return AromaticMatch(Structure, StructureAromaticity, Query, QueryAromaticity).Run(MatchedAtoms);
}

bool SearchSubStrucAromatic(const TCTab& Structure, const TCTab& Query,
                            const TAromaticity& QueryAromaticity, AtFlagType& MatchedAtoms) {
  if (!Structure.SumForContained(&Query)) {
    MatchedAtoms = {};
    return false;
  }
  return SearchSubStrucAromatic(Structure, PerceiveAromaticity(Structure), Query, QueryAromaticity,
                                MatchedAtoms);
}

}  // namespace orvchem
