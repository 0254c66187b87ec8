#pragma once
// Reading the structures of a file one record at a time, for every host that takes
// structure files:
//
//   TRecordReader Reader;
//   if (!Reader.Open(Path)) report(Reader.InputError());      // also "-", standard input
//   TCTab Tab(nullptr);
//   TRecordInfo R;
//   while (Reader.Next(Tab, R)) {
//     if (!R.Ok) report(R.Number, R.ErrorLine, R.Error);
//     if (R.Loaded) ...use Tab, R.Items...
//   }
//   if (!Reader.InputError().empty()) report(Reader.InputError());   // no records, not a
//                                                                     // structure file, ...
//
// The input is opened once and read front to back, never sought, so pipes work; gzip
// input is read as what it holds (found by its first bytes, not by the file's name). The
// layout comes from the content: a "$$$$" line makes an SD file, a "/CONTAB" or "/CTABG"
// marker a clear-text file, anything else a molfile; V3000 molfiles, SMILES, CML and
// binary data are named as such. One record is held at a time, so memory does not grow
// with the number of records; a line or record longer than MaxRecordBytes ends the record
// as a failure naming the line.
//
// A record with aromatic (type 4) bonds is given its Kekule form's hydrogens
// (cstruct/kekule.h: a pyrrole-type nitrogen's NH), so that its formula, weight and
// hydrogen counts are right; the bonds stay type 4 for writing back. A record whose aromatic
// bonds have no Kekule form fails, naming an atom that cannot get its double bond.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cstruct/ctab.h"
#include "cstruct/structfile.h"

namespace orvchem {

enum TRecordLayout { rlMolfile, rlSDFile, rlContab, rlCtabg };

// One record as it was read.
struct TRecordInfo {
  int Number = 0;       // 1-based
  int FirstLine = 0;    // line of the input where the record starts
  bool Ok = false;      // the table reader's result
  bool Loaded = false;  // the table holds the record's structure (also when Ok is false)
  std::string Error;    // why Ok is false
  int ErrorLine = 0;    // the input line the error names
  TProps Props{};       // the numeric items, as the SD file reader collects them
  // Every data item of an SD record, in file order: key, and value lines joined by '\n'.
  std::vector<std::pair<std::string, std::string>> Items;
  // What was read but not understood, by input line: an unknown element symbol.
  std::vector<std::pair<int, std::string>> Warnings;
};

// An atom of an element the reader does not know reads as atomic number 0, as it always
// has; TRecordInfo::Warnings names each such atom's symbol and line (atom I of a molfile
// or SD record is on its line 4 + I, FirstLine being the record's first), because formula
// and weight leave the atom out.
std::vector<std::pair<int, std::string>> UnknownSymbolWarnings(const TCTab& Tab, int FirstLine);

// One record's text as the reader split it off the input, before it is read into a table
// (TRecordReader::ParseRecord), so that the reading of the input and the parsing of its
// records can run on different threads.
struct TRecordText {
  std::string Text;     // the record, each line ended by '\n'
  int Number = 0;       // 1-based
  int FirstLine = 0;    // line of the input where the record starts
  int TooLongLine = 0;  // the line that outgrew MaxRecordBytes, 0 if none
  TRecordLayout Layout = rlMolfile;
};

class TRecordReader {
 public:
  static constexpr std::size_t MaxRecordBytes = 16 * 1024 * 1024;

  TRecordReader();
  ~TRecordReader();
  TRecordReader(const TRecordReader&) = delete;
  TRecordReader& operator=(const TRecordReader&) = delete;

  // Opens a file, or standard input for "-"; false (InputError says why) when it cannot.
  bool Open(const std::string& Path);
  // Reads from an open descriptor, which the reader neither seeks nor closes.
  bool OpenDescriptor(int Fd, const std::string& Name);
  // Reads every record in this layout instead of the one the content shows.
  void SetLayout(TRecordLayout Layout);

  const std::string& Name() const { return FName; }
  // The layout the records are read in; the content decides at the first Next.
  TRecordLayout Layout();
  bool Compressed() const { return FCompressed; }
  // Why the input gave no (more) records: "no records", a format that is not read, a
  // read error. Empty while records come, and after the last one of a readable input.
  const std::string& InputError() const { return FInputError; }
  // The system's error number of a failed Open (errno), 0 otherwise.
  int SystemError() const { return FSystemError; }
  // Bytes taken from the input so far (compressed bytes for gzip input).
  std::int64_t Consumed() const;

  // Reads the next record into Tab (cleared first); false when no record is left. The same
  // as NextText followed by ParseRecord.
  bool Next(TCTab& Tab, TRecordInfo& R);
  // The next record's text, not yet read into a table; false when no record is left.
  bool NextText(TRecordText& T);
  // Reads a record's text into Tab (cleared first) and R as Next does; touches no reader,
  // so it may run on any thread.
  static void ParseRecord(const TRecordText& T, TCTab& Tab, TRecordInfo& R);

 private:
  class Source;
  enum class LineResult { Line, TooLong, End };

  bool Start();
  std::string_view LayoutWindow(std::string_view Head);
  LineResult ReadLine();
  bool SplitRecord(TRecordText& T);
  bool IsRecordStart(std::string_view Line) const;
  static void Parse(const TRecordText& T, TCTab& Tab, TRecordInfo& R);
  static void ExplainRefusedCounts(const TRecordText& T, TRecordInfo& R);
  static void ApplyKekuleForm(const TRecordText& T, TCTab& Tab, TRecordInfo& R);

  std::unique_ptr<Source> FSource;
  std::string FName;
  bool FStarted = false;
  bool FLayoutForced = false;
  bool FCompressed = false;
  TRecordLayout FLayout = rlMolfile;
  std::string FInputError;
  int FSystemError = 0;
  std::string FLine;  // the line last read
  int FLineNo = 0;    // lines consumed so far
  int FRecordNo = 0;
  TRecordText FCurrent;      // the record Next reads
  bool FHasPending = false;  // FPending is the next record's first line
  std::string FPending;
};

}  // namespace orvchem
