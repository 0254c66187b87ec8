// What MDL files say beside the atom and bond fields the classic record holds: bond
// stereo codes and the property lines "M  CHG", "M  ISO", "M  RAD" and "M  RGP".

#include <charconv>

#include "cdata/elements.h"
#include "cstruct/structfile_parse.h"

namespace orvchem {
namespace structfile {

namespace {

TBondStereo StereoOfCode(int Typ, int Code) {
  if (Typ == 1) {
    if (Code == 1) return bsWedge;
    if (Code == 4) return bsEither;
    if (Code == 6) return bsHash;
  }
  if (Typ == 2 && Code == 3) return bsEitherDouble;
  return bsNone;
}

// The integers of Text, blank-separated, into Values; false when a token is no integer.
template <std::size_t Size>
bool Integers(std::string_view Text, std::array<int, Size>& Values, std::size_t& Count) {
  Count = 0;
  for (;;) {
    const std::size_t Start = Text.find_first_not_of(' ');
    if (Start == std::string_view::npos) return true;
    Text.remove_prefix(Start);
    const std::size_t End = std::min(Text.find(' '), Text.size());
    int Value = 0;
    const auto [Ptr, Ec] = std::from_chars(Text.data(), Text.data() + End, Value);
    if (Ec != std::errc() || Ptr != Text.data() + End || Count == Size) return false;
    Values[Count++] = Value;
    Text.remove_prefix(End);
  }
}

}  // namespace

void NoteBondStereo(TCTab& Tab, int First, int Second, int Typ, int Code) {
  const TBondStereo Kind = StereoOfCode(Typ, Code);
  if (Kind != bsNone) Tab.SetBondStereo(First, Second, Kind);
}

void CompleteBondStereo(TCTab& Tab) {
  const int N = Tab.NAtoms();
  for (int I = 1; I <= N; ++I) {
    // Read in place, as GetBondStereo would: a place without a partner has no stereo.
    const CTElem& AE = TCTabFileAccess::Atom(Tab, I);
    for (int K = 1; K <= MaxConns; ++K) {
      if (AE.ConnTo[K] == 0 || (AE.StereoConn[K] & StereoStartBit) == 0) continue;
      const auto Kind = static_cast<TBondStereo>(AE.StereoConn[K] & ~StereoStartBit);
      Tab.SetBondStereo(I, AE.ConnTo[K], Kind);
    }
  }
}

int FileStereoCode(const TCTab& Tab, int AtIx, int K, bool& StartsHere) {
  // Only the kinds that fit the bond's type are written; the others would read back wrong.
  const int Typ = Tab.GetTypConn(AtIx, K);
  switch (Tab.GetBondStereo(AtIx, K, &StartsHere)) {
    case bsWedge:
      return Typ == 1 ? 1 : 0;
    case bsEither:
      return Typ == 1 ? 4 : 0;
    case bsHash:
      return Typ == 1 ? 6 : 0;
    case bsEitherDouble:
      return Typ == 2 ? 3 : 0;
    case bsNone:
      break;
  }
  return 0;
}

bool PropertyTakesNextLine(std::string_view Line) {
  return Line.substr(0, 3) == "A  " || Line.substr(0, 3) == "G  ";
}

bool ApplyPropertyLine(TCTab& Tab, std::string_view Line, PropertyState& State) {
  if (Line.size() < 6 || Line.substr(0, 3) != "M  ") return true;
  const std::string_view Tag = Line.substr(3, 3);
  if (Tag != "CHG" && Tag != "ISO" && Tag != "RAD" && Tag != "RGP") return true;
  std::array<int, 17> V{};
  std::size_t Count = 0;
  if (!Integers(Line.substr(6), V, Count) || Count < 1 || V[0] < 0 ||
      static_cast<std::size_t>(V[0]) * 2 + 1 > Count)
    return false;
  const int N = Tab.NAtoms();
  if (Tag == "CHG" && !State.ChargesReset) {
    for (int I = 1; I <= N; ++I) TCTabFileAccess::Atom(Tab, I).Charge = 0;
    State.ChargesReset = true;
  }
  if (Tag == "RAD" && !State.RadicalsReset) {
    for (int I = 1; I <= N; ++I) TCTabFileAccess::Atom(Tab, I).Radical = 0;
    State.RadicalsReset = true;
  }
  bool Ok = true;
  for (int E = 0; E < V[0]; ++E) {
    const int AtIx = V[1 + 2 * E];
    const int Value = V[2 + 2 * E];
    if (AtIx < 1 || AtIx > N) {
      Ok = false;
      continue;
    }
    CTElem& AE = TCTabFileAccess::Atom(Tab, AtIx);
    if (Tag == "CHG" && Value >= -127 && Value <= 127) {
      AE.Charge = static_cast<std::int8_t>(Value);
    } else if (Tag == "ISO" && Value >= 1 && Value <= 65535) {
      AE.MassNumber = static_cast<std::uint16_t>(Value);
      // The byte keeps the element's weight for a mass number it cannot hold.
      AE.AtWeight = static_cast<std::uint8_t>(Value <= 255 ? Value : IntAtWeight(AE.AtNum));
    } else if (Tag == "RAD" && Value >= 0 && Value <= 3) {
      AE.Radical = static_cast<std::uint8_t>(Value);
    } else if (Tag == "RGP" && Value >= 0 && Value <= 255) {
      AE.RGroup = static_cast<std::uint8_t>(Value);
    } else {
      Ok = false;
    }
  }
  return Ok;
}

}  // namespace structfile
}  // namespace orvchem

namespace orvchem {

bool TCTab::ReadFromMDLPropertyBlock(TextFile& InFile) {
  structfile::PropertyState State;
  bool Result = true;
  while (!InFile.Eof()) {
    const std::string_view Line = InFile.ReadLineView();
    if (Line == "M  END") return Result;
    // A record end closes the block also where "M  END" is missing, or where it stands in
    // place of an alias's text line.
    if (Line == "$$$$") return false;
    if (structfile::PropertyTakesNextLine(Line)) {
      if (!InFile.Eof() && InFile.ReadLineView() == "$$$$") return false;
      continue;
    }
    Result = structfile::ApplyPropertyLine(*this, Line, State) && Result;
  }
  return false;
}

}  // namespace orvchem
