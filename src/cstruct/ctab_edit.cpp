// Editing primitives of the connection table: atoms in and out, bonds in and out.
// None of them fires Changed; whoever builds a structure announces it when done.

#include "cstruct/ctab.h"

namespace orvchem {

void PackConnections(CTElem& AE) {
  int To = 1;
  for (int From = 1; From <= MaxConns; ++From) {
    if (AE.ConnTo[From] == 0) continue;
    AE.ConnTo[To] = AE.ConnTo[From];
    AE.TypConn[To] = AE.TypConn[From];
    AE.StereoConn[To] = AE.StereoConn[From];
    ++To;
  }
  for (; To <= MaxConns; ++To) AE.ConnTo[To] = AE.TypConn[To] = AE.StereoConn[To] = 0;
}

namespace {

void EmptyPlace(CTElem& AE, int ConnIx) {
  AE.ConnTo[ConnIx] = AE.TypConn[ConnIx] = AE.StereoConn[ConnIx] = 0;
}

// Empties every place that lists Partner and packs the list; true if any did.
bool RemovePartner(CTElem& AE, int Partner) {
  bool Removed = false;
  for (int K = 1; K <= MaxConns; ++K) {
    if (AE.ConnTo[K] == Partner) {
      EmptyPlace(AE, K);
      Removed = true;
    }
  }
  if (Removed) PackConnections(AE);
  return Removed;
}

void PutInFirstEmptyPlace(CTElem& AE, std::uint8_t Partner, std::uint8_t Typ) {
  for (int K = 1; K <= MaxConns; ++K) {
    if (AE.ConnTo[K] == 0) {
      AE.ConnTo[K] = Partner;
      AE.TypConn[K] = Typ;
      AE.StereoConn[K] = 0;
      return;
    }
  }
}

// Keeps the first place of each partner, empties the later ones, then packs.
void TidyConnections(CTElem& AE) {
  for (int K = 2; K <= MaxConns; ++K) {
    for (int Earlier = 1; Earlier < K && AE.ConnTo[K] != 0; ++Earlier) {
      if (AE.ConnTo[Earlier] == AE.ConnTo[K]) EmptyPlace(AE, K);
    }
  }
  PackConnections(AE);
}

}  // namespace

bool TCTab::AddAtom(const CTElem& AtomRec) {
  if (FNumValidAtoms >= MaxAtoms) return false;
  const int N = ++FNumValidAtoms;
  CTElem& AE = FAtomEntries[N];
  AE.AtNum = AtomRec.AtNum;
  AE.Coords = AtomRec.Coords;
  AE.Charge = AtomRec.Charge;
  AE.AtWeight = AtomRec.AtWeight;
  AE.AtFlag = AtomRec.AtFlag;
  AE.Attrib = AtomRec.Attrib;
  AE.MassNumber = AtomRec.MassNumber;
  AE.Radical = AtomRec.Radical;
  AE.RGroup = AtomRec.RGroup;
  AE.Valence = AtomRec.Valence;
  AE.KekuleH = AtomRec.KekuleH;
  AE.HasOrigCoords = AtomRec.HasOrigCoords;
  AE.OrigCoords = AtomRec.OrigCoords;
  AE.OrigFrame = AtomRec.OrigFrame;
  for (int K = 1; K <= MaxConns; ++K) {
    if (AtomRec.ConnTo[K] == 0) continue;
    EnterConn(N, AtomRec.ConnTo[K], AtomRec.TypConn[K]);
    for (int P = 1; P <= MaxConns; ++P) {
      if (AE.ConnTo[P] == AtomRec.ConnTo[K]) AE.StereoConn[P] = AtomRec.StereoConn[K];
    }
  }
  return true;
}

void TCTab::EnterConn(int AtIx, int Connto, int TypConn) {
  // A partner beyond the slots can never become an atom, so it is not recorded.
  if (AtIx < 1 || Connto < 1 || AtIx > MaxAtoms || Connto > MaxAtoms) return;
  CTElem& AE = FAtomEntries[AtIx];
  int K = 1;
  while (K < MaxConns && AE.ConnTo[K] != 0 && AE.ConnTo[K] != Connto) ++K;
  if (AE.ConnTo[K] == Connto) {
    // A bond that changes its type loses the stereo drawn for the old one.
    if (AE.TypConn[K] != static_cast<std::uint8_t>(TypConn)) AE.StereoConn[K] = 0;
    AE.TypConn[K] = static_cast<std::uint8_t>(TypConn);
  } else if (AE.ConnTo[K] == 0) {
    AE.ConnTo[K] = static_cast<std::uint8_t>(Connto);
    AE.TypConn[K] = static_cast<std::uint8_t>(TypConn);
    AE.StereoConn[K] = 0;
  }
}

bool TCTab::MakeConnection(int At1, int At2, std::uint8_t CType) {
  if (!IsAtom(At1) || !IsAtom(At2)) return false;
  if (CType != 0) {
    EnterConn(At1, At2, CType);
    EnterConn(At2, At1, CType);
    return true;
  }
  const bool Removed1 = RemovePartner(FAtomEntries[At1], At2);
  const bool Removed2 = RemovePartner(FAtomEntries[At2], At1);
  return Removed1 || Removed2;
}

std::uint8_t TCTab::CheckConnect(int At1, int At2) const {
  std::uint8_t Typ = 0;
  const int NBonds = GetNBonds(At1);
  for (int K = 1; K <= NBonds; ++K) {
    if (FAtomEntries[At1].ConnTo[K] == At2) Typ = FAtomEntries[At1].TypConn[K];
  }
  return Typ;
}

int TCTab::MaxNBonds(int& AtIx) const {
  int Best = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    const int N = GetNBonds(I);
    if (N > Best) {
      Best = N;
      AtIx = I;
    }
  }
  return Best;
}

void TCTab::DeleteAtom(int AtomNr) {
  if (!IsAtom(AtomNr)) return;
  const CTElem& Gone = FAtomEntries[AtomNr];

  // Each neighbour of the deleted atom is bonded to all its other neighbours.
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    if (I == AtomNr) continue;  // a bond to itself goes with the atom
    CTElem& AE = FAtomEntries[I];
    for (int K = 1; K <= MaxConns; ++K) {
      if (AE.ConnTo[K] != AtomNr) continue;
      EmptyPlace(AE, K);
      for (int G = 1; G <= MaxConns; ++G) {
        const std::uint8_t M = Gone.ConnTo[G];
        if (M != 0 && M != I && M != AtomNr) PutInFirstEmptyPlace(AE, M, Gone.TypConn[G]);
      }
    }
  }

  // The last atom takes over the freed index; the slot keeps its own display word.
  const int Last = FNumValidAtoms;
  if (AtomNr != Last) {
    const std::int32_t DispAtb = FAtomEntries[AtomNr].AtDispAtb;
    FAtomEntries[AtomNr] = FAtomEntries[Last];
    FAtomEntries[AtomNr].AtDispAtb = DispAtb;
  }
  --FNumValidAtoms;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    for (std::uint8_t& Partner : FAtomEntries[I].ConnTo) {
      if (Partner == Last) Partner = static_cast<std::uint8_t>(AtomNr);
    }
  }
  ClearCTElem(FAtomEntries[Last]);
  for (int I = 1; I <= FNumValidAtoms; ++I) TidyConnections(FAtomEntries[I]);
}

}  // namespace orvchem
