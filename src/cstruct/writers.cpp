// Writing the table as an MDL connection table or molfile, in the "CONTAB" layout and as a
// MolConnX listing. Each layout is composed as text once and then handed to a text file or
// a stream, so the file and stream forms share one path.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "cdata/elements.h"
#include "cstruct/structfile.h"
#include "cstruct/structfile_parse.h"

namespace orvchem {

namespace structfile {

int CodeFromCharge(int Charge) {
  if (Charge == 0 || Charge < -3 || Charge > 3) return 0;
  return 4 - Charge;
}

}  // namespace structfile

int BondCount(const TCTab& Tab) {
  int Count = 0;
  structfile::ForEachBond(Tab, [&Count](int, int, int) { ++Count; });
  return Count;
}

namespace {

using structfile::CodeFromCharge;
using structfile::ForEachBond;

const CTElem& AtomOf(const TCTab& Tab, int AtIx) {
  return TCTabFileAccess::Atom(Tab, AtIx);
}

// A coordinate in 10 columns that always begin with a blank, so that a reader taking the
// fields as tokens finds them apart: 4 places where they fit, fewer for large values, an
// exponent form for values that no fixed form fits.
std::string MDLCoordinate(double Value) {
  constexpr std::size_t Room = 9;
  for (int Places = 4; Places >= 0; --Places) {
    const std::string Text = FormatReal(Value, 0, Places);
    if (Text.size() <= Room) return PadLeft(Text, 10);
  }
  char Buf[32];
  for (int Precision = 3; Precision >= 0; --Precision) {
    const auto [End, Ec] =
        std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::scientific, Precision);
    if (End - Buf <= static_cast<std::ptrdiff_t>(Room))
      return PadLeft(std::string_view(Buf, static_cast<std::size_t>(End - Buf)), 10);
  }
  return PadLeft("0", 10);
}

// A float in the shortest form that reads back (as a double, then cut to float) to the
// same value.
std::string ExactFloat(float Value) {
  char Buf[48];
  auto [End, Ec] = std::to_chars(Buf, Buf + sizeof Buf, Value);
  double Back = 0.0;
  std::from_chars(Buf, End, Back);
  if (static_cast<float>(Back) != Value) {
    End = std::to_chars(Buf, Buf + sizeof Buf, static_cast<double>(Value)).ptr;
  }
  return std::string(Buf, End);
}

void AppendLine(std::string& Text, std::string_view Line) {
  Text.append(Line);
  Text += '\n';
}

// Appends "M  <Tag>" lines of up to 8 (atom, value) pairs.
void AppendPropertyLines(std::string& Text, std::string_view Tag,
                         const std::vector<std::pair<int, int>>& Entries) {
  for (std::size_t First = 0; First < Entries.size(); First += 8) {
    const std::size_t Count = std::min<std::size_t>(8, Entries.size() - First);
    Text += "M  ";
    Text.append(Tag);
    Text += FormatInt(static_cast<std::int64_t>(Count), 3);
    for (std::size_t I = First; I < First + Count; ++I) {
      Text += FormatInt(Entries[I].first, 4);
      Text += FormatInt(Entries[I].second, 4);
    }
    Text += '\n';
  }
}

std::string MDLSymbol(const CTElem& AE) {
  if (AE.AtNum == 0 && AE.RGroup != 0) return "R#";
  const std::string Symbol = AE.AtNum == 0 ? ReadSymbolOf(AE) : CElemSymb(AE.AtNum);
  return Symbol.empty() ? std::string("*") : Symbol;
}

// The charges property lines can carry.
constexpr int MaxPropertyCharge = 15;

void AppendBondLine(std::string& Text, const TCTab& Tab, int First, int Second, int Typ) {
  int Place = 0;
  for (int K = 1; K <= MaxConns && Place == 0; ++K) {
    if (Tab.GetConnTo(First, K) == Second) Place = K;
  }
  bool FirstStarts = true;
  const int Code = Place != 0 ? structfile::FileStereoCode(Tab, First, Place, FirstStarts) : 0;
  // The narrow end of a wedge or hash comes first on the line.
  if (Code != 0 && !FirstStarts) std::swap(First, Second);
  Text += FormatInt(First, 3) + FormatInt(Second, 3) + FormatInt(Typ, 3) + FormatInt(Code, 3);
  Text += '\n';
}

// Counts line, atom block, bond block and the property block up to "M  END". Faithful is
// cleared when a charge, mass or element cannot be carried back to the reader. Atoms that
// keep the coordinates they were read with get those; others are mapped back through the
// scaling of the read (a table built in code has none and is written as it stands).
std::string MDLCTabText(const TCTab& Tab, bool& Faithful) {
  std::string Text;
  const int N = Tab.NAtoms();
  Text += FormatInt(N, 3) + FormatInt(BondCount(Tab), 3);
  AppendLine(Text, "  0  0  0  0  0  0  0  0999 V2000");
  std::vector<std::pair<int, int>> Charges, Isotopes, Radicals, RGroups;
  for (int I = 1; I <= N; ++I) {
    const CTElem& AE = AtomOf(Tab, I);
    const std::string Symbol = MDLSymbol(AE);
    const int Code = CodeFromCharge(AE.Charge);
    int MassDiff = AE.AtWeight - IntAtWeight(AE.AtNum);
    const bool DiffFits = MassDiff >= -9 && MassDiff <= 99;
    if (!DiffFits) MassDiff = 0;
    // An unknown atom ("*") has no weight of its own: its byte is the mass.
    const int MassNumber = AE.AtNum != 0        ? IsotopeMassNumber(AE)
                           : AE.MassNumber != 0 ? AE.MassNumber
                                                : AE.AtWeight;
    Faithful = Faithful && (AtomicNumber(Symbol) == AE.AtNum || AE.RGroup != 0) &&
               AE.Charge >= -MaxPropertyCharge && AE.Charge <= MaxPropertyCharge;
    if (AE.Charge != 0) Charges.emplace_back(I, AE.Charge);
    // Also an unknown atom ("*") that carries a mass: the atom block has no room for it.
    // The byte holds the heaviest elements' own weights cut to 8 bits: no isotope there.
    if (AE.MassNumber != 0 || AE.AtWeight != static_cast<std::uint8_t>(IntAtWeight(AE.AtNum))) {
      // "M  ISO" holds no mass 0; only the atom block's mass difference can give it.
      if (MassNumber >= 1)
        Isotopes.emplace_back(I, MassNumber);
      else
        Faithful = Faithful && DiffFits;
    }
    if (AE.Radical != 0) Radicals.emplace_back(I, AE.Radical);
    if (AE.RGroup != 0) RGroups.emplace_back(I, AE.RGroup);
    for (int D = 1; D <= 3; ++D) Text += MDLCoordinate(Tab.GetOrigCoords(I, D));
    Text += ' ';
    Text += Symbol;
    Text.append(3 - std::min<std::size_t>(3, Symbol.size()), ' ');
    Text += FormatInt(MassDiff, 2) + FormatInt(Code, 3) + "  0  0  0" + FormatInt(AE.Valence, 3);
    AppendLine(Text, "  0  0  0  0  0  0");
  }
  ForEachBond(Tab, [&Text, &Tab](int First, int Second, int Typ) {
    AppendBondLine(Text, Tab, First, Second, Typ);
  });
  AppendPropertyLines(Text, "CHG", Charges);
  AppendPropertyLines(Text, "RAD", Radicals);
  AppendPropertyLines(Text, "ISO", Isotopes);
  AppendPropertyLines(Text, "RGP", RGroups);
  AppendLine(Text, "M  END");
  return Text;
}

// A header line must stay one line.
std::string OneLine(std::string_view S, bool& Faithful) {
  std::string Line(S);
  for (char& C : Line) {
    if (C == '\n' || C == '\r') {
      C = ' ';
      Faithful = false;
    }
  }
  return Line;
}

std::string Fitted(std::string_view S, std::size_t Width) {
  std::string Field(S.substr(0, Width));
  Field.resize(Width, ' ');
  return Field;
}

bool HasZ(const TCTab& Tab) {
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    if (Tab.GetOrigCoords(I, 3) != 0.0) return true;
  }
  return false;
}

// Header line 2: IIPPPPPPPPMMDDYYHHmmddSSssssssssssEEEEEEEEEEEERRRRRR, date and scaling
// left blank.
std::string MolHeaderLine2(const TCTab& Tab, const std::string& User, const std::string& ProgName,
                           std::int32_t Regnum, bool& Faithful) {
  std::string Line = Fitted(OneLine(User, Faithful), 2) + Fitted(OneLine(ProgName, Faithful), 8);
  Line.append(10, ' ');
  Line += HasZ(Tab) ? "3D" : "2D";
  const std::string Reg = FormatInt(Regnum, 6);
  if (Regnum != 0 && Reg.size() == 6) {
    Line.append(24, ' ');
    Line += Reg;
  }
  return Line;
}

std::string MolText(const TCTab& Tab, const std::string& User, const std::string& ProgName,
                    std::int32_t Regnum, const std::string& comment, bool& Faithful) {
  std::string Text;
  AppendLine(Text, OneLine(Tab.StrucName(), Faithful));
  AppendLine(Text, MolHeaderLine2(Tab, User, ProgName, Regnum, Faithful));
  AppendLine(Text, OneLine(comment, Faithful));
  Text += MDLCTabText(Tab, Faithful);
  return Text;
}

constexpr std::size_t NameChunk = 70;

std::string ClearText(const TCTab& Tab, bool& Faithful) {
  const std::string Name = OneLine(Tab.StrucName(), Faithful);
  const int N = Tab.NAtoms();
  const std::size_t NameLines = (Name.size() + NameChunk - 1) / NameChunk;
  std::string Text = "/CONTAB ";
  Text += std::to_string(NameLines + 2 * static_cast<std::size_t>(N));
  Text += ' ';
  AppendLine(Text, std::to_string(N));
  for (std::size_t First = 0; First < Name.size(); First += NameChunk) {
    Text += ' ';
    AppendLine(Text, std::string_view(Name).substr(First, NameChunk));
  }
  for (int I = 1; I <= N; ++I) {
    const CTElem& AE = AtomOf(Tab, I);
    Text += std::to_string(I) + ' ' + std::to_string(AE.AtNum) + ' ' + std::to_string(AE.AtWeight) +
            ' ' + std::to_string(AE.Attrib) + ' ' + std::to_string(AE.Charge);
    for (int D = 1; D <= 3; ++D) Text += ' ' + ExactFloat(AE.Coords[D]);
    Text += '\n';
    std::string Partners, Types;
    int Count = 0;
    for (int K = 1; K <= MaxConns; ++K) {
      if (AE.ConnTo[K] == 0) continue;
      ++Count;
      Partners += ' ' + std::to_string(AE.ConnTo[K]);
      Types += ' ' + std::to_string(AE.TypConn[K]);
    }
    AppendLine(Text, std::to_string(Count) + Partners + Types);
  }
  return Text;
}

std::string MolConnXText(const TCTab& Tab, std::int32_t MolID, bool& Faithful) {
  const int N = Tab.NAtoms();
  std::string Text = "MOLCONNX " + std::to_string(MolID) + ' ' + std::to_string(N) + ' ' +
                     std::to_string(BondCount(Tab)) + '\n';
  AppendLine(Text, "NAME " + OneLine(Tab.StrucName(), Faithful));
  for (int I = 1; I <= N; ++I) {
    const CTElem& AE = AtomOf(Tab, I);
    Text += "ATOM " + std::to_string(I) + ' ' + MDLSymbol(AE) + ' ' + std::to_string(AE.AtWeight) +
            ' ' + std::to_string(AE.Charge);
    // Only neighbours that are atoms of the table: those are the ones the BOND lines name.
    for (int K = 1; K <= MaxConns; ++K) {
      const int J = AE.ConnTo[K];
      if (J >= 1 && J <= N && J != I) Text += ' ' + std::to_string(J);
    }
    Text += '\n';
  }
  ForEachBond(Tab, [&Text](int First, int Second, int Typ) {
    AppendLine(Text, "BOND " + std::to_string(First) + ' ' + std::to_string(Second) + ' ' +
                         std::to_string(Typ));
  });
  AppendLine(Text, "END");
  return Text;
}

void WriteText(TStream* OutStream, const std::string& Text) {
  if (OutStream != nullptr)
    OutStream->WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
}

}  // namespace

bool TCTab::WriteToMDLCTabFile(TextFile& OutFile) const {
  bool Faithful = true;
  OutFile.Write(MDLCTabText(*this, Faithful));
  return Faithful;
}

void TCTab::WriteToMDLCTabStream(TStream* OutStream) const {
  bool Faithful = true;
  WriteText(OutStream, MDLCTabText(*this, Faithful));
}

bool TCTab::WriteToMDLMolFile(TextFile& OutFile, const std::string& User,
                              const std::string& ProgName, std::int32_t Regnum,
                              const std::string& comment) const {
  bool Faithful = true;
  OutFile.Write(MolText(*this, User, ProgName, Regnum, comment, Faithful));
  return Faithful;
}

void TCTab::WriteToMDLMolStream(TStream* OutStream, const std::string& User,
                                const std::string& ProgName, std::int32_t Regnum,
                                const std::string& comment) const {
  bool Faithful = true;
  WriteText(OutStream, MolText(*this, User, ProgName, Regnum, comment, Faithful));
}

bool TCTab::WriteToClearTextFile(TextFile& OutFile) const {
  // The reader takes no table without atoms: refused rather than written so it fails there.
  if (FNumValidAtoms == 0) return false;
  bool Faithful = true;
  OutFile.Write(ClearText(*this, Faithful));
  return Faithful;
}

bool TCTab::WriteToMolConnXFile(std::int32_t MolID, TextFile& OutFile) const {
  bool Faithful = true;
  OutFile.Write(MolConnXText(*this, MolID, Faithful));
  return Faithful;
}

}  // namespace orvchem
