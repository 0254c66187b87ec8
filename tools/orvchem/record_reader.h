#pragma once
// Reading the structures of a file one record at a time, for every command that takes
// structure files: the format is found from the content (or forced), records are split
// off in constant memory (an SD record ends at its "$$$$" line, a clear-text record at
// the next line holding the marker), each is read into a table with its record number and
// first line, and a record that fails does not stop the ones after it. A long file on a
// terminal gets a progress bar on stderr.
//
//   RecordReader Reader(Path, std::nullopt);
//   TCTab Tab(nullptr);
//   Record R;
//   while (Reader.Next(Tab, R)) {
//     if (!R.Ok) Diagnose({Reader.Path(), R.Number, R.ErrorLine}, R.Error);
//     if (R.Loaded) ...use Tab...
//   }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cstruct/structfile.h"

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
// The format a file's first bytes show: a "$$$$" line makes an SD file, a "/CONTAB" or
// "/CTABG" marker a clear-text file; anything else is taken as a molfile.
StructFormat DetectFormat(std::string_view Head);

struct Record {
  int Number = 0;       // 1-based
  int FirstLine = 0;    // line of the file where the record starts
  bool Ok = false;      // the reader's result
  bool Loaded = false;  // the table holds the record's structure (even when Ok is false)
  std::string Error;    // why Ok is false
  int ErrorLine = 0;    // the file line the error names
  TProps Props{};       // the numeric items the SD reader collects
  // Every data item of an SD record, in file order: key and value lines (joined by '\n').
  std::vector<std::pair<std::string, std::string>> Items;
};

class RecordReader {
 public:
  // Opens Path (an unreadable file raises EInOutError) with the format given, or else the
  // one its content shows.
  RecordReader(const std::string& Path, std::optional<StructFormat> Forced);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  StructFormat Format() const { return FFormat; }
  const std::string& Path() const { return FPath; }

  // Reads the next record into Tab (cleared first); false when no record is left.
  bool Next(TCTab& Tab, Record& R);

  // Reads records until the one numbered Number; false, with a message naming the file and
  // how many records it holds, when the file ends before it.
  bool ReadRecord(int Number, TCTab& Tab, Record& R, std::string& Error);

 private:
  bool SplitRecord();
  bool IsRecordStart(std::string_view Line) const;
  void Parse(TCTab& Tab, Record& R);
  void Explain(const TCTab& Tab, Record& R) const;
  void CollectItems(Record& R) const;
  void ShowProgress(bool Done);

  std::string FPath;
  StructFormat FFormat = StructFormat::Molfile;
  TextFile FFile;
  int FLineNo = 0;  // lines consumed so far
  int FRecordNo = 0;
  std::string FText;                    // the current record, each line ended by '\n'
  int FTextLine = 0;                    // its first line
  bool FTooLong = false;                // the record outgrew the buffer and was cut
  std::optional<std::string> FPending;  // a line read ahead: the next record's first
  // Progress: bytes of lines consumed against the file size; shown on a terminal only.
  std::int64_t FSize = 0;
  std::int64_t FConsumed = 0;
  bool FProgress = false;
  int FShownPercent = -1;
};

}  // namespace orvchem::cli
