// Reading one record of an SD file: the structure by tokens, then the data items up to
// the record's "$$$$". The token reads work on whole lines fetched from the text file's
// buffer, so reading a record allocates nothing per line.

#include <cctype>
#include <charconv>

#include "cstruct/structfile.h"
#include "cstruct/structfile_parse.h"
#include "framework/errors.h"

namespace orvchem {
namespace structfile {

namespace {

bool IsBlank(char C) {
  return C == ' ' || C == '\t';
}

}  // namespace

std::string_view TokenCursor::Token() {
  for (;;) {
    // Plain pointers: this runs for every field of every atom and bond line.
    const char* P = FRest.data();
    const char* const End = P + FRest.size();
    while (P < End && IsBlank(*P)) ++P;
    if (P < End) {
      const char* const Start = P;
      while (P < End && !IsBlank(*P)) ++P;
      FRest = std::string_view(P, static_cast<std::size_t>(End - P));
      return std::string_view(Start, static_cast<std::size_t>(P - Start));
    }
    FRest = {};
    if (FFile.Eof()) return {};
    FRest = FLine = FFile.ReadLineView();
  }
}

void TokenCursor::BadNumber() const {
  throw EInOutError(ioInvalidNumericFormat, FFile.FileName());
}

std::int32_t TokenCursor::Integer() {
  std::string_view Tok = Token();
  if (Tok.empty()) return 0;
  if (Tok.size() > 1 && Tok[0] == '+' && Tok[1] != '-') Tok.remove_prefix(1);
  std::int32_t Value = 0;
  const auto [Ptr, Ec] = std::from_chars(Tok.data(), Tok.data() + Tok.size(), Value);
  if (Ec != std::errc() || Ptr != Tok.data() + Tok.size()) BadNumber();
  return Value;
}

double TokenCursor::Real() {
  std::string_view Tok = Token();
  if (Tok.empty()) return 0.0;
  if (Tok[0] == '+') Tok.remove_prefix(1);
  // Only digits or a point may follow the sign: no "inf" or "nan".
  const std::size_t Lead = !Tok.empty() && Tok[0] == '-' ? 1 : 0;
  if (Lead >= Tok.size() ||
      !(std::isdigit(static_cast<unsigned char>(Tok[Lead])) || Tok[Lead] == '.')) {
    BadNumber();
  }
  double Value = 0.0;
  const auto [Ptr, Ec] = ReadDouble(Tok.data(), Tok.data() + Tok.size(), Value);
  if (Ec != std::errc() || Ptr != Tok.data() + Tok.size()) BadNumber();
  return Value;
}

std::int32_t TokenCursor::IntegerInLine() {
  const char* P = FRest.data();
  const char* const End = P + FRest.size();
  while (P < End && IsBlank(*P)) ++P;
  const char* const Start = P;
  while (P < End && !IsBlank(*P)) ++P;
  FRest = std::string_view(P, static_cast<std::size_t>(End - P));
  std::int32_t Value = 0;
  const auto [Ptr, Ec] = std::from_chars(Start, P, Value);
  return Ec == std::errc() && Ptr == P ? Value : 0;
}

std::string_view TokenCursor::Chars(std::size_t Count) {
  const std::string_view Taken = FRest.substr(0, Count);
  FRest.remove_prefix(Taken.size());
  return Taken;
}

}  // namespace structfile

namespace {

using namespace structfile;

constexpr std::string_view RecordEnd = "$$$$";

// Atom line by tokens: x y z, then the next three characters as the symbol field (the
// blank in column 31 and columns 32-33 of a standard line), then mass difference and
// charge code, and within the line stereo parity, hydrogen count, stereo care and valence;
// the rest of the line is skipped.
void ReadAtomTokens(TokenCursor& Cursor, CTElem& AE, std::array<double, 3>& Raw) {
  for (double& V : Raw) V = Cursor.Real();
  const std::string_view Symbol = Cursor.Chars(3);
  // The symbol is taken before the next token read moves on to another line.
  char SymbolCopy[3];
  const std::size_t SymbolLength = Symbol.copy(SymbolCopy, sizeof SymbolCopy);
  const int MassDiff = Cursor.Integer();
  const int Code = Cursor.Integer();
  ApplyAtom(AE, std::string_view(SymbolCopy, SymbolLength), MassDiff, Code);
  for (int Skipped = 0; Skipped < 3; ++Skipped) Cursor.IntegerInLine();
  AE.Valence = ValenceFromField(Cursor.IntegerInLine());
  Cursor.EndLine();
}

// Bond line by tokens: first atom, second atom, type and, when the line has it, the
// stereo code; the rest of the line is skipped.
void ReadBondTokens(TokenCursor& Cursor, TCTab& Tab, int N, bool& Result, ReadReport* Report,
                    const TextFile& InFile) {
  const int First = Cursor.Integer();
  const int Second = Cursor.Integer();
  const int FileTyp = Cursor.Integer();
  const int Typ = MapBondType(FileTyp, Result);
  // The line is taken whole: the file stands on the next one.
  if (Typ != FileTyp && Report != nullptr)
    Report->Note(InFile.LineNo() - 1, BondTypeMessage(FileTyp));
  const int Stereo = Cursor.IntegerInLine();
  Cursor.EndLine();
  if (!BondFits(First, Second, N)) return;
  Tab.EnterConn(First, Second, Typ);
  NoteBondStereo(Tab, First, Second, Typ, Stereo);
}

bool ReadStructure(TCTab& Tab, TextFile& InFile, std::string_view Name, int N, int M,
                   ReadReport* Report) {
  bool Result = true;
  TCTabFileAccess::Begin(Tab, N);
  TCTabFileAccess::Name(Tab).assign(Name);
  TokenCursor Cursor(InFile);
  RawCoords Raw{};
  int AtomsRead = 0;
  while (AtomsRead < N && !InFile.Eof()) {
    ReadAtomTokens(Cursor, TCTabFileAccess::Atom(Tab, AtomsRead + 1), Raw[AtomsRead]);
    ++AtomsRead;
  }
  // A record cut inside its atom block holds only the atoms it gave, and is no record.
  if (AtomsRead < N) {
    Tab.SetNAtoms(AtomsRead);
    Result = false;
    if (Report != nullptr) Report->NoteCut(InFile.LineNo(), CutMessage("atom", AtomsRead, N));
  }
  int Read = 0;
  while (AtomsRead == N && Read < M && !InFile.Eof()) {
    ReadBondTokens(Cursor, Tab, N, Result, Report, InFile);
    ++Read;
  }
  if (AtomsRead == N && Read < M) {
    Result = false;
    if (Report != nullptr) Report->NoteCut(InFile.LineNo(), CutMessage("bond", Read, M));
  }
  // Also a cut record gets its bonds on both atoms: one-sided bonds would be written twice.
  Tab.MakeSymmetricConnections();
  CompleteBondStereo(Tab);
  ScaleCoordinates(Tab, Raw, AtomsRead);
  return Result;
}

// The index of the key whose item header ("> <KEY>") Line is, or 0.
int PropKeyOfHeader(std::string_view Line) {
  if (Line.size() < 5 || Line.substr(0, 3) != "> <" || Line.back() != '>') return 0;
  const std::string_view Key = Line.substr(3, Line.size() - 4);
  for (int K = 1; K <= MaxProps; ++K) {
    if (PropKeys[K] == Key) return K;
  }
  return 0;
}

void StoreProp(TProps& Props, std::string_view Key, double Value) {
  for (TPropRec& P : Props) {
    if (P.ID.Empty()) {
      P.ID.Assign(Key);
      P.Par = Value;
      return;
    }
  }
}

// Data items as a listing shows them: a line starting with '>' names the item between '<'
// and '>'; its value is the lines after it up to a blank line.
class ItemCollector {
 public:
  explicit ItemCollector(std::vector<std::pair<std::string, std::string>>* Items) : FItems(Items) {}
  void Take(std::string_view Line) {
    if (FItems == nullptr) return;
    if (!Line.empty() && Line[0] == '>') {
      const std::size_t Open = Line.find('<');
      const std::size_t Close = Line.find('>', Open == std::string_view::npos ? 1 : Open);
      if (Open == std::string_view::npos || Close == std::string_view::npos) return;
      FItems->emplace_back(std::string(Line.substr(Open + 1, Close - Open - 1)), "");
      FInValue = true;
    } else if (Line.empty() || Line == RecordEnd) {
      FInValue = false;
    } else if (FInValue) {
      std::string& Value = FItems->back().second;
      if (!Value.empty()) Value += '\n';
      Value.append(Line);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>>* FItems;
  bool FInValue = false;
};

// The rest of the record, up to and including "$$$$": the property lines up to "M  END"
// (applied when the structure was read), the CAS number and the known numeric items.
void ScanDataItems(TCTab& Tab, TextFile& InFile, TProps& Props, bool AtRecordEnd,
                   bool ApplyProperties, ReadReport* Report) {
  TokenCursor Cursor(InFile);
  PropertyState State;
  bool InPropertyBlock = ApplyProperties;
  ItemCollector Items(Report != nullptr && Report->WantItems ? &Report->Items : nullptr);
  while (!AtRecordEnd && !InFile.Eof()) {
    const std::string_view Line = InFile.ReadLineView();
    Items.Take(Line);
    if (InPropertyBlock) {
      if (Line == "M  END" || (!Line.empty() && Line[0] == '>')) {
        InPropertyBlock = false;
      } else if (PropertyTakesNextLine(Line)) {
        // The line it takes may be missing: a record end there still ends the record.
        if (!InFile.Eof()) AtRecordEnd = InFile.ReadLineView() == RecordEnd;
        continue;
      } else {
        ApplyPropertyLine(Tab, Line, State);
      }
    }
    if (Line == "> <CAS_RN>" || Line == "> <CASREGNR>") {
      const std::string_view Value = InFile.ReadLineView();
      Items.Take(Value);
      AtRecordEnd = Value == RecordEnd;
      Tab.SetCASNr(std::string(Value));
      continue;
    }
    AtRecordEnd = Line == RecordEnd;
    if (const int K = PropKeyOfHeader(Line)) {
      const double Value = Cursor.Real();
      Items.Take(Cursor.Line());
      Cursor.EndLine();
      StoreProp(Props, PropKeys[K], Value);
    }
  }
}

}  // namespace

namespace structfile {

bool ReadSDRecord(TCTab& Tab, TextFile& InFile, TProps& Props, ReadReport* Report) {
  // Line 1 is kept; the views of later reads replace the file's buffer contents.
  const std::string Name(InFile.ReadLineView());
  InFile.SkipLine();
  InFile.SkipLine();
  const std::string_view CountsLine = InFile.ReadLineView();
  const bool CountsAreEnd = CountsLine == RecordEnd;
  const int N = IntField(Columns(CountsLine, 1, 3));
  const int M = IntField(Columns(CountsLine, 4, 6));
  bool Result = false;
  const bool Counted = N >= 1 && N <= MaxAtoms;
  if (Counted) {
    Result = ReadStructure(Tab, InFile, Name, N, M, Report);
  } else if (Report != nullptr) {
    Report->NoteCut(4, CountsMessage(CountsLine, N));
  }
  for (TPropRec& P : Props) P.ID.Clear();
  // A refused count leaves its atom and bond lines to the scan, which skips them.
  ScanDataItems(Tab, InFile, Props, CountsAreEnd, Counted, Report);
  Tab.Changed();
  return Result;
}

}  // namespace structfile

bool TCTab::ReadFromMDLSDFile(TextFile& InFile, TProps& Props) {
  return structfile::ReadSDRecord(*this, InFile, Props, nullptr);
}

}  // namespace orvchem
