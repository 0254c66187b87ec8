#pragma once
// TCTab: one molecule as a fixed connection table of at most 63 atoms. Everything lives
// inside the object (no allocation per atom), so tables are cheap to create as locals.
//
// The class is implemented across several files by topic:
//   ctab.cpp            life cycle, accessors, change notification, CAS number
//   ctab_edit.cpp       adding and deleting atoms, entering and removing bonds
//   merge.cpp           copying, joining and linking fragments, symmetric bonds, chains
//   compare.cpp         field-by-field comparison, containment pre-test, chain ends
//   rings.cpp           ring perception
//   geometry.cpp        centre, extents, hit tests, principal-axis rotation
//   atom_template.cpp   selecting atoms by element, bond count and bond types
//   ctab_extra.cpp      original coordinates, isotopes, radicals, R-groups, bond stereo

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "cform/formularec.h"
#include "cstruct/fragments.h"
#include "framework/component.h"
#include "support/onebased.h"

namespace orvchem {

inline constexpr int MaxAtoms = 63;     // atom slots of a table
inline constexpr int MaxConns = 10;     // connection places of an atom
inline constexpr int MaxRings = 100;    // rings of a ring list
inline constexpr int MaxRingSize = 64;  // atom places of a ring

using BondListType = OneBased<std::uint8_t, MaxConns>;
using AtFlagType = OneBased<std::uint8_t, MaxAtoms>;

struct AtListType {
  std::int32_t NrAtoms;
  OneBased<std::int32_t, MaxAtoms> AtList;
};

struct RingType {
  std::uint8_t RingSize;
  OneBased<std::uint8_t, MaxRingSize> AtList;
};

struct RingListType {
  std::int32_t NrOfRings;
  OneBased<RingType, MaxRings> RList;
};

enum CoordUnitType { cuUnknown, cuPixel, cuNanoM, cuPicoM, cuAngstrom };

// Stereo of a bond as drawn in a structure file. Kept at both ends of the bond, in the
// connection place that names the partner; StereoStartBit marks the end the wedge, hash or
// wavy line starts at (the narrow end, the stereo centre).
enum TBondStereo : std::uint8_t {
  bsNone = 0,
  bsWedge = 1,         // single bond pointing towards the viewer
  bsEitherDouble = 3,  // double bond of unknown configuration
  bsEither = 4,        // single bond, either direction
  bsHash = 6,          // single bond pointing away from the viewer
};
inline constexpr std::uint8_t StereoStartBit = 0x80;

// One atom. AtDispAtb belongs to the display component: bits 0-25 colour, 28 bold,
// 29 inverse, 30 italic, 31 set = draw in the molecule's colour.
// The fields behind AtDispAtb carry what structure files say beyond the classic record;
// all are 0 in a cleared slot, which keeps the classic behaviour.
struct CTElem {
  std::uint8_t AtNum;
  std::uint8_t AtWeight;
  std::uint8_t AtFlag;
  std::uint8_t Attrib;
  std::int8_t Charge;
  BondListType ConnTo;
  BondListType TypConn;
  // The symbol of an atom whose element the reader did not know ("Xx", "Q"), which reads as
  // atomic number 0; written back in its place. Up to three characters, NUL-padded; empty
  // for "*" and every known element. It fills what was padding: the record keeps its size.
  std::array<char, 3> ReadSymbol;
  OneBased<float, 3> Coords;
  std::int32_t AtDispAtb;
  std::uint16_t MassNumber;  // isotope mass number as the file gave it; 0 = none given
  std::uint8_t Radical;      // 0 none, 1 singlet, 2 doublet, 3 triplet
  std::uint8_t RGroup;       // R-group number of an "R#" atom; 0 = none
  std::uint8_t Valence;      // the atom line's valence field: 0 none given, 15 = valence 0
  BondListType StereoConn;  // TBondStereo of the bond in the same place, | StereoStartBit
  bool HasOrigCoords : 1;   // OrigCoords holds the coordinates as read
  // Hydrogens the Kekule form of the atom's aromatic (type 4) bonds gives it beyond what the
  // classic count gives: 1 on a pyrrole-type nitrogen that the record reader chose to carry
  // the hydrogen (cstruct/kekule.h). NrHAtoms adds it; 0 keeps the classic count. It shares
  // the flag's byte, so the record keeps its size.
  std::uint8_t KekuleH : 7;
  // The scaling OrigCoords were mapped with (TCTab::OrigFrame); an atom copied into a table
  // of another scaling has no original there. It fills what was padding: the record keeps
  // its size.
  std::uint32_t OrigFrame;
  std::array<double, 3> OrigCoords;
};

// The symbol an unknown atom was read with (CTElem::ReadSymbol); empty when there is none.
inline std::string ReadSymbolOf(const CTElem& AE) {
  if (AE.AtNum != 0) return {};
  std::string Symbol(AE.ReadSymbol.data(), AE.ReadSymbol.size());
  return Symbol.substr(0, Symbol.find('\0'));
}

// The non-bonding electrons of a radical (CTElem::Radical), which take the places of
// hydrogens: one for a doublet, two for a singlet or triplet (a carbene), none without.
inline int RadicalElectrons(std::uint8_t Radical) {
  return Radical == 0 ? 0 : Radical == 2 ? 1 : 2;
}

// The standard valence of an element as the hydrogen count uses it (0 for the elements that
// never get implicit hydrogens).
int StandardValence(std::uint8_t AtNum);

// The isotope mass number of an atom, wherever the file gave it: "M  ISO" (MassNumber) or
// the atom block's mass difference (AtWeight beside the element's own integer weight, of
// which the byte holds the low 8 bits); 0 for an atom of natural composition.
int IsotopeMassNumber(const CTElem& AE);

// The value of AtDispAtb in a cleared slot: only bit 31 set.
inline constexpr std::int32_t ClearedDispAtb = INT32_MIN;

void ClearCTElem(CTElem& AE);
// The number of occupied connection places of AE (a partner other than 0, in any of the
// places): the bond count. The ten places are read at once, as ring perception and the
// substructure search ask this of every atom they touch.
inline int OccupiedPlaces(const CTElem& AE) {
  static_assert(sizeof(BondListType) == 10);
  std::uint64_t Low = 0, High = 0;
  std::memcpy(&Low, AE.ConnTo.begin(), 8);
  std::memcpy(&High, AE.ConnTo.begin() + 8, 2);
  constexpr std::uint64_t LowBits = 0x0101010101010101;
  // Bit 0 of each byte becomes the OR of the byte's bits: 1 for an occupied place.
  const auto Occupied = [](std::uint64_t X) {
    X |= X >> 4;
    X |= X >> 2;
    X |= X >> 1;
    return X & LowBits;
  };
  // The sum of the bytes (at most 10) gathers in the top byte.
  return static_cast<int>(((Occupied(Low) + Occupied(High)) * LowBits) >> 56);
}
// Moves the occupied connection places of AE to the front, keeping their order.
void PackConnections(CTElem& AE);

// True when the list already holds a ring containing every atom of Ring.
bool RingInRingList(const RingType& Ring, const RingListType& RingList);

class TCTab : public TComponent {
 public:
  explicit TCTab(TComponent* AOwner);
  ~TCTab() override = default;

  // --- life cycle and notification (ctab.cpp)
  void Changed();
  void Clear();

  // --- table-level properties (ctab.cpp)
  std::string GetCASNr() const;
  void SetCASNr(const std::string& Value);  // fires Changed, accepted or not
  bool CheckCASNr(std::int32_t CASNr) const;
  const std::string& StrucName() const { return FStrucName; }
  void SetStrucName(const std::string& Value) { FStrucName = Value; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  std::int32_t BinCASNr() const { return FCASNr; }
  void SetBinCASNr(std::int32_t Value) { FCASNr = Value; }
  bool GetCoordsPresent() const;
  void SetCoordsPresent(bool Value);
  std::int32_t NAtoms() const { return FNumValidAtoms; }
  // Values outside 0..63 are ignored; the slots are neither cleared nor checked.
  void SetNAtoms(std::int32_t Value);
  CoordUnitType CoordUnits() const { return FCoordUnit; }
  void SetCoordUnits(CoordUnitType Value) { FCoordUnit = Value; }

  // --- what structure files carry beyond the classic record (ctab_extra.cpp). Reading a
  // file keeps each atom's coordinates as read and the scaling that mapped them onto the
  // whole-number coordinates (scaled = (read - offset) * scale). An atom whose coordinates
  // have changed since (SetCoords, editing, the shape optimiser) has no original any more;
  // the writers then map its coordinates back through the inverse scaling.
  bool HasOrigCoords(int AtIx) const;
  double GetOrigCoords(int AtIx, int DimIx) const;  // the read value, or the inverse mapping
  double OrigScale() const { return FOrigScale; }   // 0: no scaling known
  double OrigOffset(int DimIx) const;
  void SetOrigScaling(double Scale, const std::array<double, 3>& Offset);
  // The key of the table's scaling (scale and offset) that atoms carry with their originals.
  std::uint32_t OrigFrame() const;
  std::uint16_t GetMassNumber(int AtIx) const;
  void SetMassNumber(int AtIx, std::uint16_t Value);
  std::uint8_t GetRadical(int AtIx) const;
  void SetRadical(int AtIx, std::uint8_t Value);  // only 0..3
  std::uint8_t GetRGroup(int AtIx) const;
  void SetRGroup(int AtIx, std::uint8_t Value);
  // The valence field of the atom line as read and written (0..15); no routine of the
  // table uses it, other programs read hydrogen counts from it.
  std::uint8_t GetValence(int AtIx) const;
  void SetValence(int AtIx, std::uint8_t Value);
  // The hydrogens a Kekule form adds to an atom of aromatic bonds (CTElem::KekuleH).
  std::uint8_t GetKekuleH(int AtIx) const;
  void SetKekuleH(int AtIx, std::uint8_t Value);
  // The stereo of the bond in place ConnIx of AtIx; StartsHere tells whether AtIx is the
  // narrow end.
  TBondStereo GetBondStereo(int AtIx, int ConnIx, bool* StartsHere = nullptr) const;
  // Sets the stereo of the bond From-To at both ends, From being the narrow end; false
  // when there is no such bond.
  bool SetBondStereo(int From, int To, TBondStereo Kind);

  // --- indexed accessors (ctab.cpp). An AtIx outside 1..NAtoms reads 0 (or a cleared
  // record) and writes nothing; so do a ConnIx outside 1..10 and a DimIx outside 1..3.
  std::uint8_t GetAtNum(int AtIx) const;
  std::uint8_t GetAtWeight(int AtIx) const;
  std::uint8_t GetAtFlag(int AtIx) const;
  std::uint8_t GetAttrib(int AtIx) const;
  std::int8_t GetCharge(int AtIx) const;
  std::uint8_t GetConnTo(int AtIx, int ConnIx) const;
  std::uint8_t GetTypConn(int AtIx, int ConnIx) const;
  float GetCoords(int AtIx, int DimIx) const;
  CTElem GetAtomEntries(int AtIx) const;
  int GetNBonds(int AtIx) const;

  void SetAtNum(int AtIx, std::uint8_t Value);  // only 1..103
  void SetAtWeight(int AtIx, std::uint8_t Value);
  void SetAtFlag(int AtIx, std::uint8_t Value);
  void SetAttrib(int AtIx, std::uint8_t Value);
  void SetCharge(int AtIx, std::int8_t Value);
  void SetConnTo(int AtIx, int ConnIx, std::uint8_t Value);
  void SetTypConn(int AtIx, int ConnIx, std::uint8_t Value);
  void SetCoords(int AtIx, int DimIx, float Value);
  void SetAtomEntries(int AtIx, const CTElem& AE);

  // --- editing and queries (ctab_edit.cpp). None of these fires Changed.
  bool AddAtom(const CTElem& AtomRec);
  void DeleteAtom(int AtomNr);
  bool MakeConnection(int At1, int At2, std::uint8_t CType);
  void EnterConn(int AtIx, int Connto, int TypConn);
  std::uint8_t CheckConnect(int At1, int At2) const;
  int MaxNBonds(int& AtIx) const;

  // --- comparison, copying, merging (compare.cpp, merge.cpp). Only CopyFrom fires Changed.
  std::uint16_t CompareWith(TCTab* CTabSource) const;
  void CopyFrom(TCTab* CTabSource);
  void JoinFragment(TCTab* CTabSource);
  void LinkFragment(TCTab* CtabSource);
  void MakeSymmetricConnections();
  int StripfromChains();
  int FindNextEndAtom(int AtIx) const;
  bool SumForContained(const TCTab* CTabSmall) const;
  bool ContainsUnconnectedAtom() const;

  // --- ring perception (rings.cpp). Uses AtFlag as a visiting mark and leaves it 0.
  int FindShortestRings(std::uint16_t AtomIx, RingListType& RingList);
  int FindSSSR(RingListType& RingList);
  int RingsInMolecule() const;

  // --- geometry (geometry.cpp)
  void CalcMolCenter(double& spx, double& spy, double& spz) const;
  int FindAtomInBox(double x, double y, double z, double XRange, double YRange,
                    double ZRange) const;
  void FindClosestAtom(double x, double y, double z, int& ClosestAtom, double& Dist) const;
  double CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MAxY, double& CentX,
                        double& CentY) const;
  void RotateWithPCA();

  // --- atom templates (atom_template.cpp)
  void MatchAtomTemplate(std::int8_t An, std::int8_t Nb, const BondListType& TypB,
                         AtListType& AtomsMatched) const;

  // --- attributes, hydrogens, formula and weight (attributes.cpp, hydrogens.cpp).
  // None of these fires Changed.
  int CalcAttributes();  // returns the number of rings of FindSSSR
  void ClearAttributes();
  int NrHAtoms(int AtIx) const;  // explicit hydrogen neighbours plus implicit ones
  int CalcMissingH() const;
  int AtomCount(std::uint8_t AtNum) const;
  void RemoveHydrogen();
  // False, leaving BForm as it was, when the formula needs more than 20 entries or the
  // hydrogen count does not fit its byte.
  bool CalcMolecularFormula(TFormulaRec& BForm) const;
  double CalcChemMolWeight() const;
  // The chemical weight with every atom that carries a mass number at that isotope's exact
  // mass (at the mass number itself when no such isotope is known); equal to
  // CalcChemMolWeight for a table without isotope labels.
  double CalcLabelledMolWeight() const;
  // Formula, labelled weight and missing hydrogens at once, each exactly as
  // CalcMolecularFormula, CalcLabelledMolWeight and CalcMissingH give it, with the hydrogens
  // counted once instead of three times (a report of every record wants all three).
  struct TComposition {
    bool FormulaFits = false;  // false: Formula is left empty, as CalcMolecularFormula would
    TFormulaRec Formula{};
    double LabelledWeight = 0;
    int MissingH = 0;
  };
  TComposition CalcComposition() const;
  // --- fragment codes and functional groups (fragments.cpp). Read only.
  // Code of the atom and its neighbours; -1 for an element outside the fragment table,
  // -2 for more than four neighbours. An AtIx outside 1..NAtoms reads as no element and no
  // bonds: 15 ("RR").
  std::int32_t FragmentCode(int AtIx, int& NOuterBonds) const;
  int FragmentCount(FrgType FrgCode) const;
  // --- structure file readers and writers (mdl_reader.cpp, sd_reader.cpp, cleartext_reader.cpp,
  // writers.cpp). Callers include cstruct/structfile.h, which declares TextFile, TStream,
  // TPropRec and TProps for them. Input/output errors of the file pass through as EInOutError.
  bool ReadFromMDLCTabFile(class TextFile& InFile);
  bool ReadFromMDLCTabStream(class TStream* InStream);
  bool ReadFromMDLMolFile(class TextFile& InFile);
  bool ReadFromMDLMolStream(class TStream* InStream);
  bool ReadFromMDLSDFile(class TextFile& InFile, OneBased<struct TPropRec, 20>& Props);
  // The property block behind the bond block, which the connection table and molfile
  // readers leave unread: "M  CHG" (replacing the atom block's charges), "M  ISO",
  // "M  RAD" and "M  RGP", up to and including "M  END". False when the file ends first
  // or one of those lines does not read.
  bool ReadFromMDLPropertyBlock(class TextFile& InFile);
  bool ReadFromClearTextFile(class TextFile& InFile);
  bool ReadConnTabBody(class TextFile& InFile);
  bool ReadFromClearTextFileCTABG(class TextFile& InFile);
  // The text-file writers return false when the layout could not carry a value exactly.
  bool WriteToMDLCTabFile(class TextFile& OutFile) const;
  void WriteToMDLCTabStream(class TStream* OutStream) const;
  bool WriteToMDLMolFile(class TextFile& OutFile, const std::string& User,
                         const std::string& ProgName, std::int32_t Regnum,
                         const std::string& comment) const;
  void WriteToMDLMolStream(class TStream* OutStream, const std::string& User,
                           const std::string& ProgName, std::int32_t Regnum,
                           const std::string& comment) const;
  bool WriteToClearTextFile(class TextFile& OutFile) const;
  bool WriteToMolConnXFile(std::int32_t MolID, class TextFile& OutFile) const;
  friend class TCTabFileAccess;  // the readers fill the slots without firing Changed
  // --- substructure search (substruct.cpp, declarations in substruct.h). Reads both
  // tables (Attrib as it stands: call CalcAttributes first to match ring atoms to ring
  // atoms). MatchedAtoms marks the structure atoms of the search's last anchor pair.
  // The three-argument form appends its trace to "substrct.txt" in the current directory;
  // the four-argument form sends it to Trace, or nowhere when Trace is nullptr.
  bool SearchSubStruc(const TCTab* CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds) const;
  bool SearchSubStruc(const TCTab* CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds,
                      class TSSSTrace* Trace) const;
  friend class TSubStrucSearch;

 protected:
  // True for an index of a valid atom: 1..NAtoms (and never beyond the slots).
  bool IsAtom(int AtIx) const { return AtIx >= 1 && AtIx <= FNumValidAtoms && AtIx <= MaxAtoms; }

 private:
  TNotifyEvent FOnChange;

 protected:
  std::int32_t FNumValidAtoms;
  std::string FStrucName;
  std::int32_t FCASNr;
  CoordUnitType FCoordUnit;
  OneBased<CTElem, MaxAtoms> FAtomEntries;
  double FOrigScale = 0.0;
  std::array<double, 3> FOrigOffset{};

 private:
  void ClearContents();
  // One field of a valid atom: read (0 out of range), or stored with a change notice.
  template <typename T>
  T ReadField(int AtIx, T CTElem::*Field) const;
  template <typename T>
  void StoreField(int AtIx, T CTElem::*Field, T Value);
  // Formula and weights for a hydrogen count already known (hydrogens.cpp).
  bool FormulaWithHydrogens(TFormulaRec& BForm, int H) const;
  double ChemWeightWithHydrogens(int H) const;
  double LabelledWeightWithHydrogens(int H) const;
};

}  // namespace orvchem
