// Life cycle, accessors, change notification and the CAS number of a connection table.

#include "cstruct/ctab.h"

#include "cdata/cas.h"
#include "framework/properties.h"

namespace orvchem {

// Value-initialising zeroes every field; the display word then gets ClearedDispAtb, only bit 31,
// which draws the atom in the molecule's colour.
void ClearCTElem(CTElem& AE) {
  AE = CTElem{};
  AE.AtDispAtb = ClearedDispAtb;
}

namespace {
// Stored with the host's forms; the change handler is wired up in code.
const bool Registered = RegisterPublishedProperties<TCTab, TComponent>({
    Published<TCTab>("CASNr", &TCTab::GetCASNr, &TCTab::SetCASNr),
    Published<TCTab>("StrucName", &TCTab::StrucName, &TCTab::SetStrucName),
});
}  // namespace

// Clears without calling Changed: no handler can be set yet.
TCTab::TCTab(TComponent* AOwner) : TComponent(AOwner) {
  ClearContents();
}

// Resets all 63 slots, not only the valid ones, so a slot beyond NAtoms reads as a cleared record
// until something writes it.
void TCTab::ClearContents() {
  FNumValidAtoms = 0;
  FStrucName.clear();
  FCASNr = 0;
  FCoordUnit = cuUnknown;
  FOrigScale = 0.0;
  FOrigOffset = {};
  for (CTElem& AE : FAtomEntries) ClearCTElem(AE);
}

void TCTab::Changed() {
  if (FOnChange) FOnChange(this);
}

// Unlike the constructor's clearing, this sends a change notice; the OnChange handler itself
// survives it.
void TCTab::Clear() {
  ClearContents();
  Changed();
}

// Sends no change notice.
void TCTab::SetNAtoms(std::int32_t Value) {
  if (Value >= 0 && Value <= MaxAtoms) FNumValidAtoms = Value;
}

// --- CAS registry number, held in binary form

bool TCTab::CheckCASNr(std::int32_t CASNr) const {
  // The name is qualified because the member of the same name hides the free function.
  return orvchem::CheckCASNr(CASNr);
}

std::string TCTab::GetCASNr() const {
  return FormatCASNr(FCASNr);
}

void TCTab::SetCASNr(const std::string& Value) {
  // Number starts as the stored value, so a string that does not convert leaves FCASNr unchanged.
  std::int32_t Number = FCASNr;
  if (ConvertStrToCASNr(Value, Number)) FCASNr = Number;
  Changed();
}

// --- coordinates present

bool TCTab::GetCoordsPresent() const {
  // True as soon as one coordinate of a valid atom is not zero; a lone atom at (0, 0, 0) reads as
  // having no coordinates.
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    for (float C : FAtomEntries[I].Coords) {
      if (C != 0.0f) return true;
    }
  }
  return false;
}

void TCTab::SetCoordsPresent(bool Value) {
  // Passing true cannot create coordinates, so it does nothing; false zeroes the coordinates of
  // the valid atoms and sends a notice.
  if (Value) return;
  for (int I = 1; I <= FNumValidAtoms; ++I) FAtomEntries[I].Coords = {};
  Changed();
}

// --- indexed accessors

namespace {
bool ValidConnIx(int ConnIx) {
  return ConnIx >= 1 && ConnIx <= MaxConns;
}
bool ValidDimIx(int DimIx) {
  return DimIx >= 1 && DimIx <= 3;
}
}  // namespace

// The pointer to member lets one body serve every plain field; T{} gives 0 for the number types
// used.
template <typename T>
T TCTab::ReadField(int AtIx, T CTElem::*Field) const {
  return IsAtom(AtIx) ? FAtomEntries[AtIx].*Field : T{};
}

// Notifies only after a store; an invalid index leaves everything untouched, the notice included.
template <typename T>
void TCTab::StoreField(int AtIx, T CTElem::*Field, T Value) {
  if (!IsAtom(AtIx)) return;
  FAtomEntries[AtIx].*Field = Value;
  Changed();
}

std::uint8_t TCTab::GetAtNum(int AtIx) const {
  return ReadField(AtIx, &CTElem::AtNum);
}

std::uint8_t TCTab::GetAtWeight(int AtIx) const {
  return ReadField(AtIx, &CTElem::AtWeight);
}

std::uint8_t TCTab::GetAtFlag(int AtIx) const {
  return ReadField(AtIx, &CTElem::AtFlag);
}

std::uint8_t TCTab::GetAttrib(int AtIx) const {
  return ReadField(AtIx, &CTElem::Attrib);
}

std::int8_t TCTab::GetCharge(int AtIx) const {
  return ReadField(AtIx, &CTElem::Charge);
}

std::uint8_t TCTab::GetConnTo(int AtIx, int ConnIx) const {
  return IsAtom(AtIx) && ValidConnIx(ConnIx) ? FAtomEntries[AtIx].ConnTo[ConnIx] : 0;
}

std::uint8_t TCTab::GetTypConn(int AtIx, int ConnIx) const {
  return IsAtom(AtIx) && ValidConnIx(ConnIx) ? FAtomEntries[AtIx].TypConn[ConnIx] : 0;
}

float TCTab::GetCoords(int AtIx, int DimIx) const {
  return IsAtom(AtIx) && ValidDimIx(DimIx) ? FAtomEntries[AtIx].Coords[DimIx] : 0.0f;
}

CTElem TCTab::GetAtomEntries(int AtIx) const {
  if (IsAtom(AtIx)) return FAtomEntries[AtIx];
  CTElem AE;
  ClearCTElem(AE);
  return AE;
}

// Counts occupied places wherever they are, not only up to the first empty one.
int TCTab::GetNBonds(int AtIx) const {
  return IsAtom(AtIx) ? OccupiedPlaces(FAtomEntries[AtIx]) : 0;
}

void TCTab::SetAtNum(int AtIx, std::uint8_t Value) {
  // A value outside 1..103, 0 among them, is dropped without a change notice.
  if (Value >= 1 && Value <= 103) StoreField(AtIx, &CTElem::AtNum, Value);
}

void TCTab::SetAtWeight(int AtIx, std::uint8_t Value) {
  StoreField(AtIx, &CTElem::AtWeight, Value);
}

void TCTab::SetAtFlag(int AtIx, std::uint8_t Value) {
  StoreField(AtIx, &CTElem::AtFlag, Value);
}

void TCTab::SetAttrib(int AtIx, std::uint8_t Value) {
  StoreField(AtIx, &CTElem::Attrib, Value);
}

void TCTab::SetCharge(int AtIx, std::int8_t Value) {
  StoreField(AtIx, &CTElem::Charge, Value);
}

// Only this atom's list changes; the partner's place is not mirrored, and a Value of 0 empties the
// place without packing the list.
void TCTab::SetConnTo(int AtIx, int ConnIx, std::uint8_t Value) {
  if (!IsAtom(AtIx) || !ValidConnIx(ConnIx)) return;
  CTElem& AE = FAtomEntries[AtIx];
  // Another partner in the place: the stereo of the old bond does not carry over.
  if (AE.ConnTo[ConnIx] != Value) AE.StereoConn[ConnIx] = 0;
  AE.ConnTo[ConnIx] = Value;
  Changed();
}

void TCTab::SetTypConn(int AtIx, int ConnIx, std::uint8_t Value) {
  if (!IsAtom(AtIx) || !ValidConnIx(ConnIx)) return;
  CTElem& AE = FAtomEntries[AtIx];
  if (AE.TypConn[ConnIx] != Value) AE.StereoConn[ConnIx] = 0;
  AE.TypConn[ConnIx] = Value;
  Changed();
}

void TCTab::SetCoords(int AtIx, int DimIx, float Value) {
  if (!IsAtom(AtIx) || !ValidDimIx(DimIx)) return;
  FAtomEntries[AtIx].Coords[DimIx] = Value;
  // Any write, even of the same value, drops the atom's original coordinates.
  FAtomEntries[AtIx].HasOrigCoords = false;
  Changed();
}

// The record is copied as given: partners are neither checked nor mirrored, and the display word
// and original coordinates come along.
void TCTab::SetAtomEntries(int AtIx, const CTElem& AE) {
  if (!IsAtom(AtIx)) return;
  FAtomEntries[AtIx] = AE;
  Changed();
}

}  // namespace orvchem
