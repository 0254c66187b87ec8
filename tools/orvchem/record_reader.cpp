#include "record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "cstruct/structfile_parse.h"
#include "framework/errors.h"

namespace orvchem::cli {

namespace {

constexpr std::string_view RecordEnd = "$$$$";
// Bytes looked at to find the format; a record longer than MaxRecord is cut and failed.
constexpr std::size_t HeadSize = 256 * 1024;
constexpr std::size_t MaxRecord = 16 * 1024 * 1024;
// Files smaller than this finish before a progress bar would be worth drawing.
constexpr std::int64_t ProgressMinSize = 1 << 20;

// The first bytes of the file (fewer when it is shorter); empty when it cannot be read.
std::string ReadHead(const std::string& Path) {
  std::string Head(HeadSize, '\0');
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return {};
  const ssize_t Got = ::read(Fd, Head.data(), Head.size());
  ::close(Fd);
  Head.resize(Got > 0 ? static_cast<std::size_t>(Got) : 0);
  return Head;
}

bool HasLine(std::string_view Text, std::string_view Line) {
  for (std::size_t Pos = Text.find(Line); Pos != std::string_view::npos;
       Pos = Text.find(Line, Pos + 1)) {
    const bool StartsLine = Pos == 0 || Text[Pos - 1] == '\n' || Text[Pos - 1] == '\r';
    const std::size_t After = Pos + Line.size();
    if (StartsLine && (After == Text.size() || Text[After] == '\n' || Text[After] == '\r')) {
      return true;
    }
  }
  return false;
}

std::string_view Keyword(StructFormat Format) {
  return Format == StructFormat::Ctabg ? "/CTABG" : "/CONTAB";
}

bool IsBlankLine(std::string_view Line) {
  return Line.find_first_not_of(" \t") == std::string_view::npos;
}

// The line of Text with the 0-based index Ix (empty beyond the end).
std::string_view LineOf(std::string_view Text, int Ix) {
  std::size_t Start = 0;
  for (int I = 0; I < Ix; ++I) {
    const std::size_t End = Text.find('\n', Start);
    if (End == std::string_view::npos) return {};
    Start = End + 1;
  }
  return Text.substr(Start, Text.find('\n', Start) - Start);
}

}  // namespace

const char* FormatName(StructFormat Format) {
  switch (Format) {
    case StructFormat::SDFile:
      return "sdf";
    case StructFormat::Contab:
      return "contab";
    case StructFormat::Ctabg:
      return "ctabg";
    case StructFormat::Molfile:
      break;
  }
  return "mol";
}

bool ParseFormatName(std::string_view Name, StructFormat& Format) {
  for (StructFormat F :
       {StructFormat::Molfile, StructFormat::SDFile, StructFormat::Contab, StructFormat::Ctabg}) {
    if (Name == FormatName(F)) {
      Format = F;
      return true;
    }
  }
  return false;
}

bool ParseFormatOption(const std::string& Name, std::optional<StructFormat>& Format) {
  Format.reset();
  if (Name.empty()) return true;
  StructFormat F;
  if (!ParseFormatName(Name, F)) return false;
  Format = F;
  return true;
}

StructFormat DetectFormat(std::string_view Head) {
  if (HasLine(Head, RecordEnd)) return StructFormat::SDFile;
  if (Head.find("/CONTAB") != std::string_view::npos) return StructFormat::Contab;
  if (Head.find("/CTABG") != std::string_view::npos) return StructFormat::Ctabg;
  return StructFormat::Molfile;
}

RecordReader::RecordReader(const std::string& Path, std::optional<StructFormat> Forced)
    : FPath(Path), FFile(TextFile::OpenRead(Path)) {
  FFormat = Forced ? *Forced : DetectFormat(ReadHead(Path));
  struct stat Info {};
  if (::stat(Path.c_str(), &Info) == 0) FSize = Info.st_size;
  FProgress = ::isatty(STDERR_FILENO) && FSize >= ProgressMinSize;
}

RecordReader::~RecordReader() {
  if (FShownPercent >= 0) std::cerr << "\r\033[K" << std::flush;
}

bool RecordReader::IsRecordStart(std::string_view Line) const {
  return (FFormat == StructFormat::Contab || FFormat == StructFormat::Ctabg) &&
         Line.find(Keyword(FFormat)) != std::string_view::npos;
}

// Gathers the lines of the next record into FText; false when the file holds no more
// than blank lines.
bool RecordReader::SplitRecord() {
  FText.clear();
  FTooLong = false;
  FTextLine = FLineNo + 1 - (FPending ? 1 : 0);
  bool OnlyBlank = true;
  bool HasMarker = false;  // free text before the first marker belongs to its record
  const auto Take = [this, &OnlyBlank, &HasMarker](std::string_view Line) {
    OnlyBlank = OnlyBlank && IsBlankLine(Line);
    HasMarker = HasMarker || IsRecordStart(Line);
    if (FText.size() + Line.size() >= MaxRecord) {
      FTooLong = true;
      return;
    }
    FText.append(Line);
    FText += '\n';
  };
  if (FPending) {
    Take(*FPending);
    FPending.reset();
  }
  while (!FFile.Eof()) {
    const std::string_view Line = FFile.ReadLineView();
    ++FLineNo;
    FConsumed += static_cast<std::int64_t>(Line.size()) + 1;
    if (HasMarker && IsRecordStart(Line)) {
      FPending.emplace(Line);
      break;
    }
    Take(Line);
    if (FFormat == StructFormat::SDFile && Line == RecordEnd) break;
  }
  return !(OnlyBlank && FFile.Eof() && !FPending);
}

bool RecordReader::Next(TCTab& Tab, Record& R) {
  if (!SplitRecord()) {
    ShowProgress(true);
    return false;
  }
  R = Record{};
  R.Number = ++FRecordNo;
  R.FirstLine = FTextLine;
  Tab.Clear();
  if (FTooLong) {
    R.Error = "record longer than 16 MiB";
    R.ErrorLine = FTextLine;
  } else {
    Parse(Tab, R);
  }
  if (FFormat == StructFormat::SDFile) CollectItems(R);
  ShowProgress(false);
  return true;
}

void RecordReader::Parse(TCTab& Tab, Record& R) {
  TextFile In = TextFile::FromString(FText);
  try {
    switch (FFormat) {
      case StructFormat::Molfile:
        R.Ok = Tab.ReadFromMDLMolFile(In);
        break;
      case StructFormat::SDFile:
        R.Ok = Tab.ReadFromMDLSDFile(In, R.Props);
        break;
      case StructFormat::Contab:
        R.Ok = Tab.ReadFromClearTextFile(In);
        break;
      case StructFormat::Ctabg:
        R.Ok = Tab.ReadFromClearTextFileCTABG(In);
        break;
    }
  } catch (const EInOutError& E) {
    R.Error = IOErrorText(E.ErrorCode);
    // The SD reader takes a bad token's whole line before it stops; the clear-text readers
    // stop on the token's line.
    const int Back = FFormat == StructFormat::SDFile ? 2 : 1;
    R.ErrorLine = FTextLine + In.LineNo() - Back;
    return;
  }
  if (R.Ok) {
    R.Loaded = true;
    return;
  }
  Explain(Tab, R);
}

// Why a reader said false, and whether the table holds the record anyway.
void RecordReader::Explain(const TCTab& Tab, Record& R) const {
  using structfile::Columns;
  using structfile::IntField;
  R.ErrorLine = FTextLine;
  if (FFormat == StructFormat::Contab || FFormat == StructFormat::Ctabg) {
    R.Loaded = Tab.NAtoms() == MaxAtoms;
    R.Error = R.Loaded ? "more than 63 atoms: the first 63 were kept"
                       : std::string("no ") + (Keyword(FFormat).data() + 1) +
                             " structure (marker or counts missing)";
    return;
  }
  const std::string_view Counts = LineOf(FText, 3);
  const int Atoms = IntField(Columns(Counts, 1, 3));
  R.ErrorLine = FTextLine + 3;
  if (Atoms < 1 || Atoms > MaxAtoms) {
    R.Error = "atom count " + std::to_string(Atoms) + " outside 1..63: record refused";
    return;
  }
  R.Loaded = true;
  R.Error = "bond type above 4 read as a single bond";
  const int Bonds = IntField(Columns(Counts, 4, 6));
  for (int B = 0; B < Bonds; ++B) {
    if (IntField(Columns(LineOf(FText, 4 + Atoms + B), 7, 9)) > 4) {
      R.ErrorLine = FTextLine + 4 + Atoms + B;
      break;
    }
  }
}

// Data items: a line starting with '>' names the item between '<' and '>'; its value is
// the lines after it up to a blank line.
void RecordReader::CollectItems(Record& R) const {
  std::string_view Text = FText;
  std::pair<std::string, std::string>* Item = nullptr;
  bool InValue = false;
  while (!Text.empty()) {
    const std::size_t End = Text.find('\n');
    const std::string_view Line = Text.substr(0, End);
    Text.remove_prefix(End == std::string_view::npos ? Text.size() : End + 1);
    if (!Line.empty() && Line[0] == '>') {
      const std::size_t Open = Line.find('<');
      const std::size_t Close = Line.find('>', Open == std::string_view::npos ? 1 : Open);
      if (Open == std::string_view::npos || Close == std::string_view::npos) continue;
      Item = &R.Items.emplace_back(std::string(Line.substr(Open + 1, Close - Open - 1)), "");
      InValue = true;
    } else if (Line.empty() || Line == RecordEnd) {
      InValue = false;
    } else if (InValue && Item != nullptr) {
      if (!Item->second.empty()) Item->second += '\n';
      Item->second.append(Line);
    }
  }
}

void RecordReader::ShowProgress(bool Done) {
  if (!FProgress) return;
  if (Done) {
    if (FShownPercent >= 0) std::cerr << "\r\033[K" << std::flush;
    FShownPercent = -1;
    FProgress = false;
    return;
  }
  const int Percent = static_cast<int>(FConsumed * 100 / FSize);
  if (Percent == FShownPercent) return;
  FShownPercent = Percent;
  constexpr int Width = 40;
  const int Filled = Percent * Width / 100;
  std::cerr << "\r[" << std::string(static_cast<std::size_t>(std::min(Filled, Width)), '#')
            << std::string(static_cast<std::size_t>(Width - std::min(Filled, Width)), ' ') << "] "
            << std::min(Percent, 100) << "% record " << FRecordNo << std::flush;
}

bool RecordReader::ReadRecord(int Number, TCTab& Tab, Record& R, std::string& Error) {
  int Seen = 0;
  while (Next(Tab, R)) {
    Seen = R.Number;
    if (R.Number == Number) return true;
  }
  Error = FPath + ": record " + std::to_string(Number) + " not found: the file holds " +
          std::to_string(Seen) + " record" + (Seen == 1 ? "" : "s");
  return false;
}

}  // namespace orvchem::cli
