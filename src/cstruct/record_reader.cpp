// Reading a structure file record by record: one pass over a plain or gzip input, the
// layout found from the first bytes, each record split off and read by the table's readers
// with a report of what went wrong.

#include "cstruct/record_reader.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cdata/elements.h"
#include "cstruct/kekule.h"
#include "cstruct/structfile_parse.h"
#include "framework/errors.h"

namespace orvchem {

namespace {

constexpr std::string_view RecordEnd = "$$$$";
// Bytes looked at first to find the layout; the window grows while it holds no answer.
constexpr std::size_t HeadSize = 64 * 1024;
constexpr std::size_t Chunk = 64 * 1024;

bool HasLine(std::string_view Text, std::string_view Line) {
  for (std::size_t Pos = Text.find(Line); Pos != std::string_view::npos;
       Pos = Text.find(Line, Pos + 1)) {
    const bool StartsLine = Pos == 0 || Text[Pos - 1] == '\n' || Text[Pos - 1] == '\r';
    const std::size_t After = Pos + Line.size();
    if (StartsLine && (After == Text.size() || Text[After] == '\n' || Text[After] == '\r'))
      return true;
  }
  return false;
}

bool IsBlankLine(std::string_view Line) {
  return Line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The line of Text with the 0-based index Ix (empty beyond the end).
std::string_view LineOf(std::string_view Text, int Ix) {
  std::size_t Start = 0;
  for (int I = 0; I < Ix; ++I) {
    const std::size_t End = Text.find('\n', Start);
    if (End == std::string_view::npos) return {};
    Start = End + 1;
  }
  const std::size_t End = Text.find('\n', Start);
  return Text.substr(Start, End == std::string_view::npos ? std::string_view::npos : End - Start);
}

// Bytes no text file holds: NUL and most other control characters.
bool LooksBinary(std::string_view Head) {
  std::size_t Control = 0;
  for (const char C : Head) {
    const auto U = static_cast<unsigned char>(C);
    if (U == 0) return true;
    if (U < 0x20 && C != '\n' && C != '\r' && C != '\t' && C != '\f') ++Control;
  }
  return Control * 100 > Head.size();
}

std::string_view FirstNonBlank(std::string_view Head) {
  const std::size_t Start = Head.find_first_not_of(" \t\r\n");
  return Start == std::string_view::npos ? std::string_view{} : Head.substr(Start);
}

bool StartsWith(std::string_view S, std::string_view Prefix) {
  return S.substr(0, Prefix.size()) == Prefix;
}

// A counts line: an atom count in columns 1-3 and a bond count in 4-6, or a V3000 marker.
bool IsCountsLine(std::string_view Line) {
  if (Line.find("V2000") != std::string_view::npos || Line.find("V3000") != std::string_view::npos)
    return true;
  const std::string_view Atoms = structfile::Columns(Line, 1, 3);
  return Atoms.find_first_of("0123456789") != std::string_view::npos &&
         structfile::IntField(Atoms) >= 1;
}

// A line that starts with a SMILES: letters, digits and the bond, branch, ring and charge
// characters up to the first blank (a name may follow).
bool StartsWithSmiles(std::string_view Line) {
  const std::string_view Token = Line.substr(0, Line.find_first_of(" \t\r"));
  if (Token.empty()) return false;
  bool Letter = false;
  for (const char C : Token) {
    const auto U = static_cast<unsigned char>(C);
    if (std::isalpha(U)) {
      Letter = true;
    } else if (!std::isdigit(U) && std::strchr("[]()=#$@+-/\\.:%*", C) == nullptr) {
      return false;
    }
  }
  return Letter;
}

// One SMILES per line: the first lines (up to four) all start with one, where a molfile
// has its header with blank or free-text lines and its counts line.
bool LooksLikeSmiles(std::string_view Head) {
  std::string_view Text = FirstNonBlank(Head);
  if (IsCountsLine(LineOf(Text, 3))) return false;
  for (int I = 0; I < 4 && !Text.empty(); ++I) {
    const std::size_t End = std::min(Text.find('\n'), Text.size());
    if (!StartsWithSmiles(Text.substr(0, End))) return false;
    Text.remove_prefix(std::min(End + 1, Text.size()));
  }
  return true;
}

}  // namespace

// The input: a descriptor read through zlib, which passes plain bytes through as they are
// and inflates gzip data (also several members one after the other).
class TRecordReader::Source {
 public:
  explicit Source(int Fd) : FFile(gzdopen(Fd, "rb")) {
    if (FFile == nullptr) {
      ::close(Fd);
      return;
    }
    gzbuffer(FFile, 128 * 1024);
  }
  ~Source() {
    if (FFile != nullptr) gzclose(FFile);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  bool Ok() const { return FFile != nullptr; }
  bool Direct() { return FFile == nullptr || gzdirect(FFile) != 0; }
  const std::string& Error() const { return FError; }
  std::int64_t Offset() const { return FFile != nullptr ? gzoffset(FFile) : 0; }

  // At least N bytes ahead (fewer at the end of the input).
  std::string_view Peek(std::size_t N) {
    while (FBuf.size() - FPos < N && Fill()) {
    }
    return std::string_view(FBuf).substr(FPos, N);
  }

  // The next line without its line end into Line; TooLong (the line skipped) when it holds
  // more than Max bytes.
  LineResult ReadLine(std::string& Line, std::size_t Max) {
    bool TooLong = false;
    std::size_t Searched = FPos;  // bytes before this hold no line end
    for (;;) {
      const std::size_t End = FBuf.find('\n', Searched);
      if (End != std::string::npos) {
        TooLong = TooLong || End - FPos > Max;
        if (!TooLong) {
          Line.assign(FBuf, FPos, End - FPos);
          if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        }
        FPos = End + 1;
        return TooLong ? LineResult::TooLong : LineResult::Line;
      }
      if (FBuf.size() - FPos > Max) {
        // Memory stays bounded: what the line holds beyond the limit is dropped.
        TooLong = true;
        FBuf.clear();
        FPos = 0;
      }
      // Fill may move the bytes to the front: what was searched is counted from FPos.
      const std::size_t SearchedAhead = FBuf.size() - FPos;
      if (Fill()) {
        Searched = FPos + SearchedAhead;
      } else {
        if (FPos == FBuf.size()) return TooLong ? LineResult::TooLong : LineResult::End;
        if (!TooLong) {
          Line.assign(FBuf, FPos, std::string::npos);
          if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        }
        FPos = FBuf.size();
        return TooLong ? LineResult::TooLong : LineResult::Line;
      }
    }
  }

 private:
  bool Fill() {
    if (FEnd) return false;
    if (FPos > 0 && FPos * 2 >= FBuf.size()) {
      FBuf.erase(0, FPos);
      FPos = 0;
    }
    const std::size_t Old = FBuf.size();
    FBuf.resize(Old + Chunk);
    const int Got = gzread(FFile, FBuf.data() + Old, static_cast<unsigned>(Chunk));
    FBuf.resize(Old + static_cast<std::size_t>(std::max(Got, 0)));
    if (Got <= 0) {
      FEnd = true;
      int Code = Z_OK;
      const char* Message = gzerror(FFile, &Code);
      if (Got < 0 || (Code != Z_OK && Code != Z_BUF_ERROR)) {
        FError = std::string("read error: ") + (Code == Z_ERRNO ? std::strerror(errno) : Message);
      } else if (Code == Z_BUF_ERROR) {
        FError = "read error: the gzip data ends early";
      }
    }
    return Got > 0;
  }

  gzFile FFile;
  std::string FBuf;
  std::size_t FPos = 0;
  bool FEnd = false;
  std::string FError;
};

TRecordReader::TRecordReader() = default;
TRecordReader::~TRecordReader() = default;

bool TRecordReader::Open(const std::string& Path) {
  if (Path == "-") return OpenDescriptor(STDIN_FILENO, "-");
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    FName = Path;
    FSystemError = errno;
    FInputError = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  FSource = std::make_unique<Source>(Fd);
  FName = Path;
  FInputError.clear();
  if (!FSource->Ok()) FInputError = "cannot open: out of memory";
  return FSource->Ok();
}

bool TRecordReader::OpenDescriptor(int Fd, const std::string& Name) {
  FName = Name;
  const int Own = ::fcntl(Fd, F_DUPFD_CLOEXEC, 0);
  if (Own < 0) {
    FSystemError = errno;
    FInputError = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  FSource = std::make_unique<Source>(Own);
  FInputError.clear();
  if (!FSource->Ok()) FInputError = "cannot open: out of memory";
  return FSource->Ok();
}

void TRecordReader::SetLayout(TRecordLayout Layout) {
  FLayout = Layout;
  FLayoutForced = true;
}

TRecordLayout TRecordReader::Layout() {
  if (!FStarted) Start();
  return FLayout;
}

std::int64_t TRecordReader::Consumed() const {
  return FSource ? FSource->Offset() : 0;
}

// Looks at the first bytes: the layout, or why the input is none that is read.
bool TRecordReader::Start() {
  if (FStarted) return FInputError.empty();
  FStarted = true;
  if (!FSource || !FSource->Ok()) {
    if (FInputError.empty()) FInputError = "not open";
    return false;
  }
  std::string_view Head = FSource->Peek(HeadSize);
  FCompressed = !FSource->Direct();
  if (!FSource->Error().empty()) {
    FInputError = FSource->Error();
    return false;
  }
  if (LooksBinary(Head)) {
    FInputError = "binary data: not a structure file";
    return false;
  }
  Head = LayoutWindow(Head);
  if (!FSource->Error().empty()) {
    FInputError = FSource->Error();
    return false;
  }
  const std::string_view Text = FirstNonBlank(Head);
  if (Text.empty()) {
    FInputError = "no records";
    return false;
  }
  if (FLayoutForced) return true;
  if (StartsWith(Text, "<?xml") || StartsWith(Text, "<cml") || StartsWith(Text, "<molecule")) {
    FInputError = "CML: not supported, convert it to an SD file";
    return false;
  }
  if (HasLine(Head, RecordEnd)) {
    FLayout = rlSDFile;
  } else if (Head.find("/CONTAB") != std::string_view::npos) {
    FLayout = rlContab;
  } else if (Head.find("/CTABG") != std::string_view::npos) {
    FLayout = rlCtabg;
  } else if (LooksLikeSmiles(Head)) {
    FInputError = "SMILES: not supported, convert it to an SD file";
    return false;
  } else {
    FLayout = rlMolfile;
  }
  return true;
}

// The first bytes widened until they show the layout: the first non-blank line and, unless
// the layout is given, a record end or a clear-text marker. A first record with a long data
// item, or many blank lines ahead of it, puts that answer far from the start; the window
// stops at the end of the input or at the size of the longest record read.
std::string_view TRecordReader::LayoutWindow(std::string_view Head) {
  const auto Answered = [this](std::string_view Window) {
    if (FirstNonBlank(Window).empty()) return false;
    return FLayoutForced || HasLine(Window, RecordEnd) ||
           Window.find("/CONTAB") != std::string_view::npos ||
           Window.find("/CTABG") != std::string_view::npos;
  };
  for (std::size_t Window = HeadSize;
       Head.size() == Window && Window < MaxRecordBytes && !Answered(Head);) {
    Window *= 4;
    Head = FSource->Peek(Window);
  }
  return Head;
}

TRecordReader::LineResult TRecordReader::ReadLine() {
  return FSource->ReadLine(FLine, MaxRecordBytes);
}

bool TRecordReader::IsRecordStart(std::string_view Line) const {
  return (FLayout == rlContab && Line.find("/CONTAB") != std::string_view::npos) ||
         (FLayout == rlCtabg && Line.find("/CTABG") != std::string_view::npos);
}

// Gathers the lines of the next record into T; false when the input holds no more
// than blank lines.
bool TRecordReader::SplitRecord(TRecordText& T) {
  T.Text.clear();
  T.TooLongLine = 0;
  T.FirstLine = FLineNo + 1 - (FHasPending ? 1 : 0);
  bool OnlyBlank = true;
  bool HasMarker = false;  // free text before the first marker belongs to its record
  const auto Take = [this, &T, &OnlyBlank, &HasMarker](std::string_view Line) {
    OnlyBlank = OnlyBlank && IsBlankLine(Line);
    HasMarker = HasMarker || IsRecordStart(Line);
    if (T.Text.size() + Line.size() >= MaxRecordBytes) {
      if (T.TooLongLine == 0) T.TooLongLine = FLineNo;
      return;
    }
    T.Text.append(Line);
    T.Text += '\n';
  };
  if (FHasPending) {
    Take(FPending);
    FHasPending = false;
  }
  for (;;) {
    const LineResult Got = ReadLine();
    if (Got == LineResult::End) break;
    ++FLineNo;
    if (Got == LineResult::TooLong) {
      // The record ends at a line no record holds.
      if (T.TooLongLine == 0) T.TooLongLine = FLineNo;
      OnlyBlank = false;
      break;
    }
    if (HasMarker && IsRecordStart(FLine)) {
      FPending = FLine;
      FHasPending = true;
      break;
    }
    Take(FLine);
    if ((FLayout == rlSDFile || FLayout == rlMolfile) && FLine == RecordEnd) break;
  }
  if (FInputError.empty() && !FSource->Error().empty()) FInputError = FSource->Error();
  return !OnlyBlank || FHasPending;
}

bool TRecordReader::NextText(TRecordText& T) {
  if (!FStarted && !Start()) return false;
  if (!FInputError.empty()) return false;
  if (!SplitRecord(T)) {
    if (FRecordNo == 0 && FInputError.empty()) FInputError = "no records";
    return false;
  }
  T.Number = ++FRecordNo;
  T.Layout = FLayout;
  return true;
}

void TRecordReader::ParseRecord(const TRecordText& T, TCTab& Tab, TRecordInfo& R) {
  R = TRecordInfo{};
  R.Number = T.Number;
  R.FirstLine = T.FirstLine;
  Tab.Clear();
  if (T.TooLongLine != 0) {
    R.Error = "line longer than " + std::to_string(MaxRecordBytes >> 20) + " MiB: record cut";
    R.ErrorLine = T.TooLongLine;
    return;
  }
  Parse(T, Tab, R);
}

bool TRecordReader::Next(TCTab& Tab, TRecordInfo& R) {
  if (!NextText(FCurrent)) return false;
  ParseRecord(FCurrent, Tab, R);
  return true;
}

namespace {

// The property block behind a molfile's bonds, noting the first line that does not read.
void ReadPropertyBlock(TCTab& Tab, TextFile& In, structfile::ReadReport& Report, bool& Ok) {
  structfile::PropertyState State;
  while (!In.Eof()) {
    const int LineNo = In.LineNo();
    const std::string_view Line = In.ReadLineView();
    if (Line == "M  END" || Line == RecordEnd) return;
    if (structfile::PropertyTakesNextLine(Line)) {
      if (!In.Eof()) In.SkipLine();
      continue;
    }
    if (!structfile::ApplyPropertyLine(Tab, Line, State)) {
      Ok = false;
      Report.Note(LineNo, "property line does not read: " + std::string(Line.substr(0, 40)));
    }
  }
}

}  // namespace

void TRecordReader::Parse(const TRecordText& T, TCTab& Tab, TRecordInfo& R) {
  // Without its "$$$$" a record cut short ends where the reader can tell, not in a token.
  std::string_view Text = T.Text;
  if (Text.size() >= 5 && Text.substr(Text.size() - 5) == "$$$$\n") Text.remove_suffix(5);
  TextFile In = TextFile::FromString(std::string(Text));
  structfile::ReadReport Report;
  Report.WantItems = T.Layout == rlSDFile;
  try {
    switch (T.Layout) {
      case rlMolfile:
        R.Ok = structfile::ReadMolRecord(Tab, In, &Report);
        if (Tab.NAtoms() > 0) ReadPropertyBlock(Tab, In, Report, R.Ok);
        break;
      case rlSDFile:
        R.Ok = structfile::ReadSDRecord(Tab, In, R.Props, &Report);
        break;
      case rlContab:
        R.Ok = Tab.ReadFromClearTextFile(In);
        break;
      case rlCtabg:
        R.Ok = Tab.ReadFromClearTextFileCTABG(In);
        break;
    }
  } catch (const EInOutError& E) {
    R.Error = IOErrorText(E.ErrorCode);
    // The SD reader takes a bad token's whole line before it stops; the clear-text readers
    // stop on the token's line.
    const int Back = T.Layout == rlSDFile ? 2 : 1;
    R.ErrorLine = T.FirstLine + In.LineNo() - Back;
    R.Items = std::move(Report.Items);
    return;
  }
  R.Items = std::move(Report.Items);
  if (T.Layout == rlMolfile || T.Layout == rlSDFile)
    R.Warnings = UnknownSymbolWarnings(Tab, T.FirstLine);
  if (R.Ok) {
    R.Loaded = true;
    ApplyKekuleForm(T, Tab, R);
    return;
  }
  if (T.Layout == rlContab || T.Layout == rlCtabg) {
    R.ErrorLine = T.FirstLine;
    const char* Marker = T.Layout == rlCtabg ? "CTABG" : "CONTAB";
    if (Tab.NAtoms() == MaxAtoms) {
      R.Loaded = true;
      R.Error = "more than 63 atoms: the first 63 were kept";
    } else if (Tab.NAtoms() == 0) {
      R.Error = std::string("no ") + Marker + " structure (marker or counts missing)";
    } else {
      R.Error = "record cut short, or a bond type outside 1..255 read as a single bond";
    }
    return;
  }
  R.Error = Report.Error;
  R.ErrorLine = T.FirstLine + std::max(Report.Line, 1) - 1;
  // Only a record whose atoms and bonds all came is a structure; a bond type read as a
  // single bond leaves one.
  R.Loaded = Report.Complete && Tab.NAtoms() > 0;
  if (Tab.NAtoms() == 0 && Report.Line == 4) ExplainRefusedCounts(T, R);
}

// Aromatic bonds: the Kekule form says which atoms carry the hydrogens the classic count
// cannot place. A record without one fails; its formula would be wrong.
void TRecordReader::ApplyKekuleForm(const TRecordText& T, TCTab& Tab, TRecordInfo& R) {
  int Failed = 0;
  if (ApplyKekuleHydrogens(Tab, Failed)) return;
  R.Ok = false;
  R.Loaded = false;
  R.Error = "aromatic bonds without a Kekule form: atom " + std::to_string(Failed) + " (" +
            CElemSymb(Tab.GetAtNum(Failed)) +
            ") can have no double bond that leaves its neighbours' valences right";
  // The atom's line in the molfile layouts (three header lines and the counts line first).
  const bool Molfile = T.Layout == rlMolfile || T.Layout == rlSDFile;
  R.ErrorLine = T.FirstLine + (Molfile ? 3 + Failed : 0);
}

// A record with more atoms than the table holds: say when its explicit hydrogens are what
// makes it too big.
void TRecordReader::ExplainRefusedCounts(const TRecordText& T, TRecordInfo& R) {
  const std::string_view Counts = LineOf(T.Text, 3);
  const int Atoms = structfile::IntField(structfile::Columns(Counts, 1, 3));
  if (Atoms <= MaxAtoms) return;
  int Hydrogens = 0;
  for (int I = 0; I < Atoms; ++I) {
    const std::string_view Line = LineOf(T.Text, 4 + I);
    if (Line.size() < 34) break;
    // The symbol: the first token behind the three coordinates.
    std::size_t Pos = 0;
    for (int Field = 0; Field < 3; ++Field) {
      Pos = Line.find_first_not_of(' ', Pos);
      Pos = Line.find(' ', Pos);
    }
    Pos = Line.find_first_not_of(' ', Pos);
    if (Pos != std::string_view::npos && Line.substr(Pos, 2) == "H ") ++Hydrogens;
  }
  if (Hydrogens > 0 && Atoms - Hydrogens <= MaxAtoms) {
    R.Error += " (" + std::to_string(Atoms - Hydrogens) +
               " without its explicit hydrogens, which the table cannot drop on reading)";
  }
}

std::vector<std::pair<int, std::string>> UnknownSymbolWarnings(const TCTab& Tab, int FirstLine) {
  std::vector<std::pair<int, std::string>> Warnings;
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    const std::string Symbol = ReadSymbolOf(Tab.GetAtomEntries(I));
    if (Symbol.empty()) continue;
    Warnings.emplace_back(FirstLine + 3 + I,
                          "unknown element symbol \"" + Symbol + "\": atom " + std::to_string(I) +
                              " read as atomic number 0, left out of formula and weight");
  }
  return Warnings;
}

}  // namespace orvchem
