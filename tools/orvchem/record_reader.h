#pragma once
// The command-line face of the library's record reader: format names for --format
// options, the input's own failures through the diagnostics, and a progress bar on a
// terminal for long files. Reading itself (one pass, pipes, "-", gzip, the layout from the
// content, the reasons of failed records) is TRecordReader's.
//
//   RecordReader Reader(Path, std::nullopt);
//   TCTab Tab(nullptr);
//   Record R;
//   while (Reader.Next(Tab, R)) {
//     if (!R.Ok) Diagnose({Reader.Path(), R.Number, R.ErrorLine}, R.Error);
//     if (R.Loaded) ...use Tab...
//   }
//   AllOk = Reader.ReportInputError() && AllOk;   // "no records", "SMILES: ...", ...

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cstruct/record_reader.h"

namespace orvchem::cli {

enum class StructFormat { Molfile, SDFile, Contab, Ctabg };

// "mol", "sdf", "contab", "ctabg".
const char* FormatName(StructFormat Format);
bool ParseFormatName(std::string_view Name, StructFormat& Format);
// The value of a --format option: empty leaves Format unset (the content decides); false
// for a name that is no format.
bool ParseFormatOption(const std::string& Name, std::optional<StructFormat>& Format);
// The help text of such an option.
inline constexpr const char* FormatOptionHelp =
    "read as mol, sdf, contab or ctabg instead of the format the content shows";

using Record = TRecordInfo;

class RecordReader {
 public:
  // Opens Path ("-" for standard input; an unreadable file raises EInOutError) with the
  // format given, or else the one its content shows.
  RecordReader(const std::string& Path, std::optional<StructFormat> Forced);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  StructFormat Format();
  const std::string& Path() const { return FPath; }

  // Reads the next record into Tab (cleared first); false when no record is left.
  bool Next(TCTab& Tab, Record& R);
  // The next record's text, for TRecordReader::ParseRecord on any thread; false when no
  // record is left.
  bool NextText(TRecordText& T);

  // Reads records until the one numbered Number; false, with a message naming the file and
  // how many records it holds, when the file ends before it.
  bool ReadRecord(int Number, TCTab& Tab, Record& R, std::string& Error);

  // Why the input gave no records, or no more ("no records", a format not read, a read
  // error); empty otherwise.
  const std::string& InputError() const { return FReader.InputError(); }
  // Reports an input error through the diagnostics; false when there is one.
  bool ReportInputError() const;

 private:
  // Got: whether a record came, numbered Number.
  bool Counted(bool Got, int Number);
  void ShowProgress(bool Done);

  std::string FPath;
  TRecordReader FReader;
  // Progress: input bytes consumed against the file size; shown on a terminal only.
  std::int64_t FSize = 0;
  bool FProgress = false;
  int FShownPercent = -1;
  int FRecordNo = 0;
};

}  // namespace orvchem::cli
