/*
 * Wraps the library's TRecordReader for the command line. It maps StructFormat both to the
 * library's record layouts and to the names a --format option takes. Next and NextText both pass
 * through Counted, which keeps the current record number and redraws a progress bar on standard
 * error from the bytes consumed against the file size, clearing the bar once reading ends.
 * ReadRecord scans forward to one record number, and ReportInputError sends the input's own
 * failure to the diagnostics.
 */
#include "record_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "diagnostics.h"
#include "framework/errors.h"

namespace orvchem::cli {

namespace {

// Files smaller than this finish before a progress bar would be worth drawing.
constexpr std::int64_t ProgressMinSize = 1 << 20;

// Molfile breaks out of the switch so that the one return after it also covers any value the cases
// do not name; FormatName and Format use the same shape.
TRecordLayout LayoutOf(StructFormat Format) {
  switch (Format) {
    case StructFormat::SDFile:
      return rlSDFile;
    case StructFormat::Contab:
      return rlContab;
    case StructFormat::Ctabg:
      return rlCtabg;
    case StructFormat::Molfile:
      break;
  }
  return rlMolfile;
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

// Only an exact match counts, so "SDF" or "mol " is no format; on false, Format is left as it was.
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

RecordReader::RecordReader(const std::string& Path, std::optional<StructFormat> Forced)
    : FPath(Path) {
  if (!FReader.Open(Path))
    throw EInOutError(IOErrorCodeFromErrno(FReader.SystemError(), false), Path);
  if (Forced) FReader.SetLayout(LayoutOf(*Forced));
  struct stat Info {};
  // A size is taken only from a regular file. For "-", a pipe or a failed stat, FSize stays 0,
  // which fails the progress test below and keeps ShowProgress from dividing by zero.
  if (Path != "-" && ::stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode))
    FSize = Info.st_size;
  FProgress = ::isatty(STDERR_FILENO) && FSize >= ProgressMinSize;
}

RecordReader::~RecordReader() {
  // Erases a bar still on screen when the reader is destroyed before its input ended.
  if (FShownPercent >= 0) std::cerr << "\r\033[K" << std::flush;
}

StructFormat RecordReader::Format() {
  switch (FReader.Layout()) {
    case rlSDFile:
      return StructFormat::SDFile;
    case rlContab:
      return StructFormat::Contab;
    case rlCtabg:
      return StructFormat::Ctabg;
    case rlMolfile:
      break;
  }
  return StructFormat::Molfile;
}

bool RecordReader::Next(TCTab& Tab, Record& R) {
  const bool Got = FReader.Next(Tab, R);
  return Counted(Got, R.Number);
}

bool RecordReader::NextText(TRecordText& T) {
  const bool Got = FReader.NextText(T);
  return Counted(Got, T.Number);
}

bool RecordReader::Counted(bool Got, int Number) {
  if (!Got) {
    ShowProgress(true);
    return false;
  }
  FRecordNo = Number;
  ShowProgress(false);
  return true;
}

bool RecordReader::ReportInputError() const {
  if (InputError().empty()) return true;
  Diagnose({FPath}, InputError());
  return false;
}

void RecordReader::ShowProgress(bool Done) {
  if (!FProgress) return;
  if (Done) {
    // "\r\033[K" returns to the start of the line and erases to its end, so the next message on
    // standard error starts on a clean line.
    if (FShownPercent >= 0) std::cerr << "\r\033[K" << std::flush;
    FShownPercent = -1;
    FProgress = false;
    return;
  }
  // For example, 3 MiB consumed of a 12 MiB file gives 25; the bar is redrawn only when this whole
  // percent changes.
  const int Percent = static_cast<int>(FReader.Consumed() * 100 / FSize);
  if (Percent == FShownPercent) return;
  FShownPercent = Percent;
  constexpr int Width = 40;
  // 25 percent fills 10 of the 40 cells; min holds the bar at 40 cells should Consumed pass FSize.
  const int Filled = std::min(Percent * Width / 100, Width);
  std::cerr << "\r[" << std::string(static_cast<std::size_t>(Filled), '#')
            << std::string(static_cast<std::size_t>(Width - Filled), ' ') << "] "
            << std::min(Percent, 100) << "% record " << FRecordNo << std::flush;
}

bool RecordReader::ReadRecord(int Number, TCTab& Tab, Record& R, std::string& Error) {
  int Seen = 0;
  while (Next(Tab, R)) {
    Seen = R.Number;
    if (R.Number == Number) return true;
  }
  Error = FPath + ": ";
  // The input's error replaces the count only when no record came at all. Otherwise Seen is the
  // last record number read, so asking for 7 in a five-record file gives "record 7 not found: the
  // file holds 5 records".
  if (!InputError().empty() && Seen == 0) {
    Error += InputError();
    return false;
  }
  Error += "record " + std::to_string(Number) + " not found: the file holds " +
           std::to_string(Seen) + " record" + (Seen == 1 ? "" : "s");
  return false;
}

}  // namespace orvchem::cli
