// What structure files carry beyond the classic atom record: coordinates as read with the
// scaling the reader applied, isotope mass numbers, radicals, R-group numbers and the
// stereo of bonds.

#include <bit>
#include <cmath>

#include "cdata/elements.h"
#include "cstruct/ctab.h"
#include "cstruct/structfile_parse.h"
#include "support/rounding.h"

namespace orvchem {

namespace structfile {

float ScaledCoordinate(double Raw, double Offset, double Scale) {
  // An infinite range (from coordinates near the double limit) leaves NaN here.
  const double Scaled = (Raw - Offset) * Scale;
  return std::isfinite(Scaled) ? static_cast<float>(RoundHalfEven(Scaled)) : 0.0f;
}

}  // namespace structfile

namespace {

bool ValidDim(int DimIx) {
  return DimIx >= 1 && DimIx <= 3;
}

int PlaceOf(const CTElem& AE, int Partner) {
  for (int K = 1; K <= MaxConns; ++K) {
    if (AE.ConnTo[K] == Partner) return K;
  }
  return 0;
}

}  // namespace

bool TCTab::HasOrigCoords(int AtIx) const {
  if (!IsAtom(AtIx)) return false;
  const CTElem& AE = FAtomEntries[AtIx];
  // Originals read in another scaling (an atom copied from another table) are not this
  // table's: written beside its other atoms they would mix two frames.
  if (!AE.HasOrigCoords || AE.OrigFrame != OrigFrame()) return false;
  // Whatever moved the atom since the read (a host's SetAtomEntries included) leaves
  // whole-number coordinates that the original no longer gives.
  for (int D = 1; D <= 3; ++D) {
    if (structfile::ScaledCoordinate(AE.OrigCoords[D - 1], FOrigOffset[D - 1], FOrigScale) !=
        AE.Coords[D])
      return false;
  }
  return true;
}

double TCTab::GetOrigCoords(int AtIx, int DimIx) const {
  if (!IsAtom(AtIx) || !ValidDim(DimIx)) return 0.0;
  if (HasOrigCoords(AtIx)) return FAtomEntries[AtIx].OrigCoords[DimIx - 1];
  const double Scaled = FAtomEntries[AtIx].Coords[DimIx];
  return FOrigScale > 0.0 ? Scaled / FOrigScale + FOrigOffset[DimIx - 1] : Scaled;
}

double TCTab::OrigOffset(int DimIx) const {
  return ValidDim(DimIx) ? FOrigOffset[DimIx - 1] : 0.0;
}

std::uint32_t TCTab::OrigFrame() const {
  // The scaling's bits mixed into one word (never 0): equal scalings give equal keys.
  std::uint64_t Key = 0xcbf29ce484222325u;
  const auto Mix = [&Key](double V) {
    Key = (Key ^ std::bit_cast<std::uint64_t>(V)) * 0x100000001b3u;
    Key ^= Key >> 29;
  };
  Mix(FOrigScale);
  for (const double Offset : FOrigOffset) Mix(Offset);
  return static_cast<std::uint32_t>(Key ^ (Key >> 32)) | 1;
}

void TCTab::SetOrigScaling(double Scale, const std::array<double, 3>& Offset) {
  FOrigScale = std::isfinite(Scale) && Scale > 0.0 ? Scale : 0.0;
  for (int D = 0; D < 3; ++D) FOrigOffset[D] = std::isfinite(Offset[D]) ? Offset[D] : 0.0;
}

int IsotopeMassNumber(const CTElem& AE) {
  if (AE.MassNumber != 0) return AE.MassNumber;
  const int Natural = IntAtWeight(AE.AtNum);
  // The difference within the byte, taken as -128..127.
  const int Diff = static_cast<std::int8_t>(static_cast<std::uint8_t>(AE.AtWeight - Natural));
  return Diff == 0 || AE.AtNum == 0 ? 0 : Natural + Diff;
}

std::uint16_t TCTab::GetMassNumber(int AtIx) const {
  return IsAtom(AtIx) ? FAtomEntries[AtIx].MassNumber : 0;
}

void TCTab::SetMassNumber(int AtIx, std::uint16_t Value) {
  if (IsAtom(AtIx)) FAtomEntries[AtIx].MassNumber = Value;
}

std::uint8_t TCTab::GetRadical(int AtIx) const {
  return IsAtom(AtIx) ? FAtomEntries[AtIx].Radical : 0;
}

void TCTab::SetRadical(int AtIx, std::uint8_t Value) {
  if (IsAtom(AtIx) && Value <= 3) FAtomEntries[AtIx].Radical = Value;
}

std::uint8_t TCTab::GetRGroup(int AtIx) const {
  return IsAtom(AtIx) ? FAtomEntries[AtIx].RGroup : 0;
}

void TCTab::SetRGroup(int AtIx, std::uint8_t Value) {
  if (IsAtom(AtIx)) FAtomEntries[AtIx].RGroup = Value;
}

std::uint8_t TCTab::GetValence(int AtIx) const {
  return IsAtom(AtIx) ? FAtomEntries[AtIx].Valence : 0;
}

void TCTab::SetValence(int AtIx, std::uint8_t Value) {
  if (IsAtom(AtIx) && Value <= 15) FAtomEntries[AtIx].Valence = Value;
}

std::uint8_t TCTab::GetKekuleH(int AtIx) const {
  return IsAtom(AtIx) ? FAtomEntries[AtIx].KekuleH : 0;
}

void TCTab::SetKekuleH(int AtIx, std::uint8_t Value) {
  if (IsAtom(AtIx)) FAtomEntries[AtIx].KekuleH = Value;
}

TBondStereo TCTab::GetBondStereo(int AtIx, int ConnIx, bool* StartsHere) const {
  std::uint8_t Code = 0;
  if (IsAtom(AtIx) && ConnIx >= 1 && ConnIx <= MaxConns && FAtomEntries[AtIx].ConnTo[ConnIx] != 0)
    Code = FAtomEntries[AtIx].StereoConn[ConnIx];
  if (StartsHere != nullptr) *StartsHere = (Code & StereoStartBit) != 0;
  return static_cast<TBondStereo>(Code & ~StereoStartBit);
}

bool TCTab::SetBondStereo(int From, int To, TBondStereo Kind) {
  if (!IsAtom(From) || !IsAtom(To)) return false;
  const int KFrom = PlaceOf(FAtomEntries[From], To);
  const int KTo = PlaceOf(FAtomEntries[To], From);
  if (KFrom == 0 && KTo == 0) return false;
  const bool Known =
      Kind == bsWedge || Kind == bsHash || Kind == bsEither || Kind == bsEitherDouble;
  const std::uint8_t Code = Known ? Kind : bsNone;
  if (KFrom != 0) FAtomEntries[From].StereoConn[KFrom] = Code != 0 ? (Code | StereoStartBit) : 0;
  if (KTo != 0) FAtomEntries[To].StereoConn[KTo] = Code;
  return true;
}

}  // namespace orvchem
