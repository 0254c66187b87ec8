// Hit testing under the mouse: the mouse-over event, and the ring or chain at a point.

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "chemgrph/chemgraph.h"
#include "support/limits.h"
#include "support/sorting.h"

namespace orvchem {

namespace {

// Atoms whose rings are candidates around a point.
constexpr int NearAtoms = 6;
// Where the nearest-atom search and the ring choice start: an atom 44,721 units or more
// from the point (2.0e9 squared) is not near it, and such a point finds no ring.
constexpr double FarAway = 2.0e9;

// Summed city-block distance of a ring's atoms from (x, y): grows with the ring size, so
// that a small ring wins over a large one round the same point.
double CityBlockSum(const TCTab& Tab, const RingType& Ring, double x, double y) {
  double Sum = 0.0;
  for (int A = 1; A <= Ring.RingSize; ++A) {
    Sum += std::abs(Tab.GetCoords(Ring.AtList[A], 1) - x) +
           std::abs(Tab.GetCoords(Ring.AtList[A], 2) - y);
  }
  return Sum;
}

// Appends the rings of R to C, skipping those that a ring already in C contains; a full
// list takes no more.
void AddCandidates(const RingListType& R, RingListType& C) {
  for (int K = 1; K <= R.NrOfRings && C.NrOfRings < MaxRings; ++K) {
    if (!RingInRingList(R.RList[K], C)) C.RList[++C.NrOfRings] = R.RList[K];
  }
}

}  // namespace

void TChemGraph::WMMouseMove(TWMMouse& Message) {
  WMMoveOverStruct(Message);
}

void TChemGraph::WMMoveOverStruct(TWMMouse& Message) {
  TGraphicControl::WMMouseMove(Message);
  int ClosestAtom = 0;
  double Dist = 0.0;
  // Drawing passes keep only transforms with a scale other than 0 (drawing.cpp), so the
  // way back from pixels never divides by 0.
  const double rMousePosX = (Message.XPos - FTransForm.OffX) / FTransForm.Scale;
  const double rMousePosY = (Message.YPos - FTransForm.OffY) / FTransForm.Scale;
  Structure->FindClosestAtom(rMousePosX, rMousePosY, 0.0, ClosestAtom, Dist);
  MoveOverStruct(ClosestAtom, Dist, KeysToShiftState(Message.Keys), rMousePosX, rMousePosY);
}

void TChemGraph::MoveOverStruct(std::int32_t ClosestAtom, double Dist, TShiftState Shift,
                                double rMousePosX, double rMousePosY) {
  if (FOnMMvInChart) FOnMMvInChart(this, ClosestAtom, Dist, Shift, rMousePosX, rMousePosY);
}

void TChemGraph::FindRingNextToCursor(float x, float y, RingType& Ring) {
  // The nearest atoms by squared distance, nearest first.
  std::array<double, NearAtoms> NearDist;
  std::array<std::int32_t, NearAtoms> NearAtom{};
  NearDist.fill(FarAway);
  for (int I = 1; I <= Structure->NAtoms(); ++I) {
    const double Dx = Structure->GetCoords(I, 1) - x;
    const double Dy = Structure->GetCoords(I, 2) - y;
    const int P = SortIntoArray(NearDist, Dx * Dx + Dy * Dy, true, true);
    if (P != -1) InsertIntoArray(NearAtom, I, P);
  }

  RingListType R;
  const int K = Structure->FindShortestRings(static_cast<std::uint16_t>(NearAtom[0]), R);
  if (K <= 1) {
    if (R.NrOfRings == 0)
      Ring.RingSize = 0;
    else
      Ring = R.RList[1];
    return;
  }

  // A fusion atom: the rings of the nearest atoms compete by their distance sums.
  RingListType C;
  C.NrOfRings = 0;
  for (const std::int32_t AtIx : NearAtom) {
    Structure->FindShortestRings(static_cast<std::uint16_t>(AtIx), R);
    AddCandidates(R, C);
  }
  int Chosen = 1;  // the nearest atom's own first ring, when no sum is below the start
  double Best = FarAway;
  for (int Ix = 1; Ix <= C.NrOfRings; ++Ix) {
    const double S = CityBlockSum(*Structure, C.RList[Ix], x, y);
    if (S < Best) {
      Best = S;
      Chosen = Ix;
    }
  }
  Ring = C.RList[Chosen];
}

std::int32_t TChemGraph::FindChainNexttoCursor(float x, float y, AtListType& ChainAtoms) const {
  const TCTab& Tab = *Structure;
  int S = 0;
  double Best = uc_MaxDouble;
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    if (Tab.GetNBonds(I) > 2) continue;
    const double Dx = Tab.GetCoords(I, 1) - x;
    const double Dy = Tab.GetCoords(I, 2) - y;
    const double D = Dx * Dx + Dy * Dy;
    if (D < Best) {
      Best = D;
      S = I;
    }
  }
  const int E1 = Tab.GetConnTo(S, 1);
  const int E2 = Tab.GetConnTo(S, 2);

  // Writes the chain from C (reached from Q) at P, stepping P by Step, until an atom
  // without exactly two bonds has been written. The walk also ends when it comes back
  // round a ring to the start atom, and when P would leave the list (a table whose bonds
  // are not listed on both atoms can loop anywhere).
  int P = MaxAtoms - 1;
  bool BackAtStart = false;
  auto WalkChain = [&](int C, int Q, int Step) {
    while (P >= 1 && P <= MaxAtoms) {
      ChainAtoms.AtList[P] = C;
      P += Step;
      const int Next = Tab.GetConnTo(C, 1) == Q ? Tab.GetConnTo(C, 2) : Tab.GetConnTo(C, 1);
      Q = C;
      C = Next;
      if (Tab.GetNBonds(Q) != 2) return;
      if (C == S) {
        BackAtStart = true;
        return;
      }
    }
  };

  ChainAtoms.AtList[MaxAtoms] = S;
  if (E1 != 0) WalkChain(E1, S, -1);
  const int N = MaxAtoms - P;
  for (int B = 1; B <= N; ++B) ChainAtoms.AtList[B] = ChainAtoms.AtList[P + B];
  P = N + 1;
  // A ring of two-bonded atoms has been walked round once already, from the start atom
  // at one end of the list to its other neighbour at the other end.
  if (E2 != 0 && !BackAtStart) WalkChain(E2, S, +1);

  // The list runs from the first direction's end to the second's; it is turned round so
  // that it begins at the end with the smaller x (on equal x at the first direction's).
  const int Count = P - 1;
  if (Tab.GetCoords(ChainAtoms.AtList[Count], 1) < Tab.GetCoords(ChainAtoms.AtList[1], 1)) {
    for (int B = 1; B <= Count / 2; ++B) {
      std::swap(ChainAtoms.AtList[B], ChainAtoms.AtList[Count + 1 - B]);
    }
  }
  ChainAtoms.NrAtoms = Count;
  return Count;
}

}  // namespace orvchem
