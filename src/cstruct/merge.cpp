// Whole structures in and out: copying, fusing and linking fragments through their link
// labels (AtFlag), completing one-sided bonds, and stripping chains off ring systems.

#include <array>

#include "cstruct/ctab.h"

namespace orvchem {

void TCTab::CopyFrom(TCTab* CTabSource) {
  if (CTabSource == nullptr) return;
  FNumValidAtoms = CTabSource->FNumValidAtoms;
  FStrucName = CTabSource->FStrucName;
  FCoordUnit = CTabSource->FCoordUnit;
  FCASNr = CTabSource->FCASNr;
  FOrigScale = CTabSource->FOrigScale;
  FOrigOffset = CTabSource->FOrigOffset;
  // The display words stay with the target's slots.
  for (int I = 1; I <= MaxAtoms; ++I) {
    const std::int32_t DispAtb = FAtomEntries[I].AtDispAtb;
    FAtomEntries[I] = CTabSource->FAtomEntries[I];
    FAtomEntries[I].AtDispAtb = DispAtb;
  }
  Changed();
}

void TCTab::JoinFragment(TCTab* CTabSource) {
  if (CTabSource == nullptr) return;
  TCTab Copy(nullptr);
  Copy.CopyFrom(CTabSource);
  const int NCopy = Copy.FNumValidAtoms;

  auto LastAtomLabelled = [this](std::uint8_t Label) {
    for (int I = FNumValidAtoms; I >= 1; --I) {
      if (FAtomEntries[I].AtFlag == Label) return I;
    }
    return 0;
  };

  // Target index of each copy atom; 0 = no room left, the atom is dropped with its bonds.
  // A label this table lacks cannot be fused, so that atom is appended like an unlabelled one.
  std::array<int, MaxAtoms + 1> Map{};
  int Next = FNumValidAtoms;
  for (int A = 1; A <= NCopy; ++A) {
    const std::uint8_t Label = Copy.FAtomEntries[A].AtFlag;
    int Target = Label != 0 ? LastAtomLabelled(Label) : 0;
    if (Target == 0) Target = ++Next <= MaxAtoms ? Next : 0;
    Map[A] = Target;
  }

  for (int A = 1; A <= NCopy; ++A) {
    CTElem& AE = Copy.FAtomEntries[A];
    for (int K = 1; K <= MaxConns; ++K) {
      const int Partner = AE.ConnTo[K];
      if (Partner == 0) continue;
      AE.ConnTo[K] = static_cast<std::uint8_t>(Partner <= NCopy ? Map[Partner] : 0);
      if (AE.ConnTo[K] == 0) AE.TypConn[K] = 0;
    }
  }

  for (int A = 1; A <= NCopy; ++A) {
    const int Target = Map[A];
    const CTElem& AE = Copy.FAtomEntries[A];
    if (Target == 0) continue;
    if (Target > FNumValidAtoms) {
      AddAtom(AE);
      continue;
    }
    CTElem& Fused = FAtomEntries[Target];
    Fused.AtNum = AE.AtNum;
    Fused.AtWeight = AE.AtWeight;
    Fused.Charge = AE.Charge;
    for (int K = 1; K <= MaxConns; ++K) {
      if (AE.ConnTo[K] != 0) EnterConn(Target, AE.ConnTo[K], AE.TypConn[K]);
    }
  }
}

void TCTab::LinkFragment(TCTab* CtabSource) {
  if (CtabSource == nullptr) return;
  const int N = FNumValidAtoms;
  const int M = CtabSource->FNumValidAtoms;
  if (N + M > MaxAtoms) return;
  for (int S = 1; S <= M; ++S) {
    CTElem AE = CtabSource->FAtomEntries[S];
    for (int K = 1; K <= MaxConns; ++K) {
      const int Partner = AE.ConnTo[K];
      if (Partner == 0) continue;
      // An entry naming no atom of the fragment would name a wrong atom here: dropped.
      AE.ConnTo[K] = static_cast<std::uint8_t>(Partner <= M ? Partner + N : 0);
      if (AE.ConnTo[K] == 0) AE.TypConn[K] = 0;
    }
    // The connection list is kept as it stands, holes included.
    FAtomEntries[N + S] = AE;
  }
  FNumValidAtoms = N + M;
  for (int I = 1; I <= N; ++I) {
    const std::uint8_t Label = FAtomEntries[I].AtFlag;
    if (Label == 0) continue;
    for (int K = N + 1; K <= N + M; ++K) {
      if (FAtomEntries[K].AtFlag != Label) continue;
      EnterConn(I, K, 1);
      EnterConn(K, I, 1);
    }
  }
}

void TCTab::MakeSymmetricConnections() {
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    const CTElem& AE = FAtomEntries[I];
    for (int K = 1; K <= MaxConns; ++K) {
      // A partner that is no atom of the table gets no entry in a free slot.
      if (IsAtom(AE.ConnTo[K])) EnterConn(AE.ConnTo[K], I, AE.TypConn[K]);
    }
  }
}

int TCTab::StripfromChains() {
  bool Deleted = true;
  while (Deleted) {
    Deleted = false;
    for (int I = 1; I <= FNumValidAtoms; ++I) {
      if (GetNBonds(I) != 1) continue;
      DeleteAtom(I);
      Deleted = true;
    }
  }
  // A lone atom left at the end is dropped by the count alone; its slot stays as it is.
  if (FNumValidAtoms == 1) FNumValidAtoms = 0;
  return FNumValidAtoms;
}

}  // namespace orvchem
