// Reading MDL connection tables and molfiles, from text files and streams, through one
// parsing path; and the atom conventions and coordinate scaling the SD file reader shares.

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "cdata/elements.h"
#include "cstruct/structfile.h"
#include "cstruct/structfile_parse.h"
#include "support/rounding.h"
#include "support/textio.h"

namespace orvchem {
namespace structfile {

std::string_view Columns(std::string_view Line, int First, int Last) {
  const auto Start = static_cast<std::size_t>(First - 1);
  if (Start >= Line.size()) return {};
  return Line.substr(Start, static_cast<std::size_t>(Last - First + 1));
}

namespace {

// The field without its leading blanks and a leading '+', which from_chars does not take.
std::string_view NumberStart(std::string_view Field) {
  const std::size_t Lead = Field.find_first_not_of(' ');
  if (Lead == std::string_view::npos) return {};
  Field.remove_prefix(Lead);
  if (Field.size() > 1 && Field[0] == '+' && Field[1] != '-') Field.remove_prefix(1);
  return Field;
}

}  // namespace

std::from_chars_result ReadDouble(const char* First, const char* Last, double& Value) {
  static constexpr double Pow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* P = First;
  const bool Negative = P < Last && *P == '-';
  if (Negative) ++P;
  std::uint64_t Mantissa = 0;
  int Digits = 0, Places = 0;
  bool Point = false;
  for (; P < Last; ++P) {
    if (*P >= '0' && *P <= '9') {
      Mantissa = Mantissa * 10 + static_cast<std::uint64_t>(*P - '0');
      ++Digits;
      Places += Point ? 1 : 0;
    } else if (*P == '.' && !Point) {
      Point = true;
    } else {
      break;
    }
  }
  if (Digits == 0 || Digits > 15 || (P < Last && (*P == 'e' || *P == 'E'))) {
    return std::from_chars(First, Last, Value);
  }
  Value = static_cast<double>(Mantissa) / Pow10[Places];
  if (Negative) Value = -Value;
  return {P, std::errc()};
}

int IntField(std::string_view Field) {
  Field = NumberStart(Field);
  int Value = 0;
  const auto [Ptr, Ec] = std::from_chars(Field.data(), Field.data() + Field.size(), Value);
  return Ec == std::errc() ? Value : 0;
}

double RealField(std::string_view Field) {
  Field = NumberStart(Field);
  // Digits or a point must lead (after a sign): "inf" and "nan" are no coordinates.
  const std::size_t Lead = !Field.empty() && Field[0] == '-' ? 1 : 0;
  if (Lead >= Field.size() ||
      !(std::isdigit(static_cast<unsigned char>(Field[Lead])) || Field[Lead] == '.')) {
    return 0.0;
  }
  double Value = 0.0;
  const auto [Ptr, Ec] = ReadDouble(Field.data(), Field.data() + Field.size(), Value);
  return Ec == std::errc() ? Value : 0.0;
}

std::int8_t ChargeFromCode(int Code) {
  if (Code >= 1 && Code <= 7) return static_cast<std::int8_t>(4 - Code);
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(Code & 0xFF));
}

void ApplyAtom(CTElem& AE, std::string_view SymbolField, int MassDiff, int Code) {
  const std::size_t First = SymbolField.find_first_not_of(' ');
  std::string_view Symbol;
  if (First != std::string_view::npos) {
    Symbol = SymbolField.substr(First);
    Symbol = Symbol.substr(0, Symbol.find_last_not_of(' ') + 1);
  }
  AE.Charge = ChargeFromCode(Code);
  AE.AtNum = static_cast<std::uint8_t>(AtomicNumber(Symbol));
  // Kept only as a word that every layout writes back as one (no blank or control inside).
  AE.ReadSymbol = {};
  const bool Word =
      std::all_of(Symbol.begin(), Symbol.end(), [](char C) { return C > ' ' && C <= '~'; });
  if (AE.AtNum == 0 && Symbol != "*" && Word)
    Symbol.copy(AE.ReadSymbol.data(), std::min(Symbol.size(), AE.ReadSymbol.size()));
  AE.AtWeight = static_cast<std::uint8_t>((IntAtWeight(AE.AtNum) + MassDiff) & 0xFF);
}

std::uint8_t ValenceFromField(int Field) {
  return Field >= 1 && Field <= 15 ? static_cast<std::uint8_t>(Field) : 0;
}

int MapBondType(int Typ, bool& Result) {
  if (Typ >= 1 && Typ <= 4) return Typ;
  Result = false;
  return 1;
}

std::string BondTypeMessage(int FileTyp) {
  return "bond type " + std::to_string(FileTyp) + " outside 1..4 read as a single bond";
}

std::string CountsMessage(std::string_view CountsLine, int Atoms) {
  if (CountsLine.find("V3000") != std::string_view::npos)
    return "V3000 molfile: not supported, convert it to V2000";
  if (Atoms > MaxAtoms)
    return std::to_string(Atoms) + " atoms; a structure holds at most " + std::to_string(MaxAtoms);
  return "broken counts line: no atom count in columns 1-3";
}

std::string CutMessage(const char* Block, int Read, int Expected) {
  return std::string("record ends inside its ") + Block + " block (" + std::to_string(Read) +
         " of " + std::to_string(Expected) + " " + Block + "s)";
}

bool BondFits(int First, int Second, int N) {
  return First >= 1 && First <= N && Second >= 1 && Second <= N && First != Second;
}

float ToFloat(double Value) {
  return static_cast<float>(
      std::clamp(Value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

void ScaleCoordinates(TCTab& Tab, const RawCoords& Raw, int N) {
  std::array<double, 3> Min{1e10, 1e10, 1e10};
  std::array<double, 3> Max{-1e10, -1e10, -1e10};
  for (int I = 0; I < N; ++I) {
    for (int D = 0; D < 3; ++D) {
      Min[D] = std::min(Min[D], Raw[I][D]);
      Max[D] = std::max(Max[D], Raw[I][D]);
    }
  }
  const auto Factor = [&](int D, double Span) {
    const double Range = Max[D] - Min[D];
    return Range > 1e-6 ? Span / Range : 0.0;
  };
  double S = std::max(Factor(0, 800.0), Factor(1, 600.0));
  for (int I = 0; I < N; ++I) {
    for (int D = 0; D < 3; ++D) {
      const double Offset = Raw[I][D] - Min[D];
      if (Offset * S > 32767.0) S = 32767.0 / Offset;
    }
  }
  Tab.SetOrigScaling(S, Min);
  const std::uint32_t Frame = Tab.OrigFrame();
  for (int I = 0; I < N; ++I) {
    CTElem& AE = TCTabFileAccess::Atom(Tab, I + 1);
    for (int D = 0; D < 3; ++D) AE.Coords[D + 1] = ScaledCoordinate(Raw[I][D], Min[D], S);
    AE.OrigCoords = Raw[I];
    AE.HasOrigCoords = true;
    AE.OrigFrame = Frame;
  }
}

}  // namespace structfile

namespace {

using namespace structfile;

// Where the lines come from. The file is exhausted at its end; the stream once the
// previous line read has reported the end, so its last line is still taken.
class FileLines {
 public:
  explicit FileLines(TextFile& File) : FFile(File) {}
  bool Exhausted() { return FFile.Eof(); }
  std::string_view Next() {
    ++FLine;
    return FFile.ReadLineView();
  }
  int Line() const { return FLine; }  // of the last line taken, from 1

 private:
  TextFile& FFile;
  int FLine = 0;
};

class StreamLines {
 public:
  explicit StreamLines(TStream* Stream) : FStream(Stream) {}
  bool Exhausted() const { return FAtEnd; }
  std::string_view Next() {
    ++FLineNo;
    FLine = ReadLnStream(FStream, FAtEnd, 0);
    return FLine;
  }
  int Line() const { return FLineNo; }

 private:
  TStream* FStream;
  bool FAtEnd = false;
  std::string FLine;
  int FLineNo = 0;
};

struct Counts {
  int Atoms;
  int Bonds;
};

// Counts line: aaabbb (atoms in columns 1-3, bonds in 4-6; the rest is not read).
Counts ParseCountsLine(std::string_view Line) {
  return {IntField(Columns(Line, 1, 3)), IntField(Columns(Line, 4, 6))};
}

// Atom line:
//          1         2         3         4
// 1234567890123456789012345678901234567890
// xxxxx.xxxxyyyyy.yyyyzzzzz.zzzz aaaddccc
// x, y, z in columns 1-10, 11-20, 21-30; symbol aaa 32-34; mass difference dd 35-36;
// charge code ccc 37-39; valence vvv 49-51. The rest is not read.
void ParseAtomLine(std::string_view Line, CTElem& AE, std::array<double, 3>& Raw) {
  Raw = {RealField(Columns(Line, 1, 10)), RealField(Columns(Line, 11, 20)),
         RealField(Columns(Line, 21, 30))};
  ApplyAtom(AE, Columns(Line, 32, 34), IntField(Columns(Line, 35, 36)),
            IntField(Columns(Line, 37, 39)));
  AE.Valence = ValenceFromField(IntField(Columns(Line, 49, 51)));
}

// Bond line: 111222tttsss (first atom, second atom, bond type, stereo code).
void ParseBondLine(std::string_view Line, TCTab& Tab, int N, bool& Result, ReadReport* Report,
                   int LineNo) {
  const int First = IntField(Columns(Line, 1, 3));
  const int Second = IntField(Columns(Line, 4, 6));
  const int FileTyp = IntField(Columns(Line, 7, 9));
  const int Typ = MapBondType(FileTyp, Result);
  if (Typ != FileTyp && Report != nullptr) Report->Note(LineNo, BondTypeMessage(FileTyp));
  if (!BondFits(First, Second, N)) return;
  Tab.EnterConn(First, Second, Typ);
  NoteBondStereo(Tab, First, Second, Typ, IntField(Columns(Line, 10, 12)));
}

template <typename Lines>
bool ReadCTab(TCTab& Tab, Lines& Source, ReadReport* Report = nullptr) {
  const std::string_view CountsLine = Source.Next();
  const Counts C = ParseCountsLine(CountsLine);
  if (C.Atoms < 1 || C.Atoms > MaxAtoms) {
    if (Report != nullptr) Report->NoteCut(Source.Line(), CountsMessage(CountsLine, C.Atoms));
    return false;
  }
  bool Result = true;
  TCTabFileAccess::Begin(Tab, C.Atoms);
  RawCoords Raw{};
  int AtomsRead = 0;
  while (AtomsRead < C.Atoms && !Source.Exhausted()) {
    ParseAtomLine(Source.Next(), TCTabFileAccess::Atom(Tab, AtomsRead + 1), Raw[AtomsRead]);
    ++AtomsRead;
  }
  // A record cut inside its atom block holds only the atoms it gave, and is no record.
  if (AtomsRead < C.Atoms) {
    Tab.SetNAtoms(AtomsRead);
    Result = false;
    if (Report != nullptr)
      Report->NoteCut(Source.Line() + 1, CutMessage("atom", AtomsRead, C.Atoms));
  }
  int Read = 0;
  while (AtomsRead == C.Atoms && Read < C.Bonds && !Source.Exhausted()) {
    const std::string_view Line = Source.Next();
    ParseBondLine(Line, Tab, C.Atoms, Result, Report, Source.Line());
    ++Read;
  }
  if (AtomsRead == C.Atoms && Read < C.Bonds) {
    Result = false;
    if (Report != nullptr) Report->NoteCut(Source.Line() + 1, CutMessage("bond", Read, C.Bonds));
  }
  // Also a cut record gets its bonds on both atoms: one-sided bonds would be written twice.
  Tab.MakeSymmetricConnections();
  CompleteBondStereo(Tab);
  ScaleCoordinates(Tab, Raw, AtomsRead);
  return Result;
}

template <typename Lines>
bool ReadMol(TCTab& Tab, Lines& Source, ReadReport* Report = nullptr) {
  std::string Name(Source.Next());
  Source.Next();
  Source.Next();
  const bool Result = ReadCTab(Tab, Source, Report);
  TCTabFileAccess::Name(Tab) = std::move(Name);
  return Result;
}

}  // namespace

namespace structfile {

bool ReadMolRecord(TCTab& Tab, TextFile& InFile, ReadReport* Report) {
  FileLines Source(InFile);
  return ReadMol(Tab, Source, Report);
}

}  // namespace structfile

bool TCTab::ReadFromMDLCTabFile(TextFile& InFile) {
  FileLines Source(InFile);
  return ReadCTab(*this, Source);
}

bool TCTab::ReadFromMDLCTabStream(TStream* InStream) {
  StreamLines Source(InStream);
  return ReadCTab(*this, Source);
}

bool TCTab::ReadFromMDLMolFile(TextFile& InFile) {
  FileLines Source(InFile);
  return ReadMol(*this, Source);
}

bool TCTab::ReadFromMDLMolStream(TStream* InStream) {
  StreamLines Source(InStream);
  return ReadMol(*this, Source);
}

}  // namespace orvchem
