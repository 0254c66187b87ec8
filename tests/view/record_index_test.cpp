/*
 * Exercises RecordIndex on plain and gzip SD files and single molfiles. It checks the names taken
 * from each record's first line, the record count and each record's text read back with CRLF
 * turned into LF, records that cross the reader's 1 MiB blocks, and a missing file. It also checks
 * that LoadRecord fills a table and a list of data items, or leaves the table empty with a reason.
 */
#include "record_index.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "record_load.h"

namespace orvchem::view {
namespace {

constexpr const char* Ethanol = R"(ethanol
  orvview

  3  2  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    2.5981   -0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
M  END
)";

// Replaces the template's 7-character first line with Name, so Record("one") starts "one\n
// orvview", then appends the data items and the "$$$$" line.
std::string Record(const std::string& Name, const std::string& Items = "") {
  std::string Text = Ethanol;
  Text.replace(0, 7, Name);
  return Text + Items + "$$$$\n";
}

class TempFile {
 public:
  explicit TempFile(const std::string& Bytes, bool Gzip = false) {
    char Name[] = "/tmp/orvview-test-XXXXXX";
    // mkstemp only reserves a unique name; the descriptor is closed and the file is then written
    // by name, gzip-packed when asked.
    const int Fd = ::mkstemp(Name);
    ::close(Fd);
    FPath = Name;
    if (Gzip) {
      gzFile Gz = gzopen(Name, "wb");
      gzwrite(Gz, Bytes.data(), static_cast<unsigned>(Bytes.size()));
      gzclose(Gz);
    } else {
      std::ofstream(Name, std::ios::binary) << Bytes;
    }
  }
  ~TempFile() { std::remove(FPath.c_str()); }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// Waits for the index to finish, then returns every name.
std::vector<std::string> AllNames(RecordIndex& Index) {
  while (!Index.Progress().Finished) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::vector<std::string> Names;
  // Once Finished is set, every name has been published, so one take returns them all.
  Index.TakeNewNames(Names);
  return Names;
}

std::string Text(const RecordIndex& Index, int Number) {
  std::string T, Error;
  // EXPECT rather than ASSERT, because the helper returns a value; on failure the text comes back
  // empty.
  EXPECT_TRUE(Index.RecordText(Number, T, Error)) << Error;
  return T;
}

TEST(RecordIndex, FindsRecordsNamesAndTexts) {
  struct Case {
    const char* What;
    std::string File;
    bool Gzip;
    std::vector<std::string> Names;
  };
  const std::string Three = Record("one") + Record("two") + Record("three");
  // The second case appends a bare molfile, so the last record is named by its own first line,
  // "ethanol". Trailing blank lines add no record, and an empty file gives no records and no
  // error.
  const Case Cases[] = {
      {"SD file", Three, false, {"one", "two", "three"}},
      {"gzip SD file", Three, true, {"one", "two", "three"}},
      {"last record without $$$$", Record("one") + Ethanol, false, {"one", "ethanol"}},
      {"last line without its end",
       Three.substr(0, Three.size() - 1),
       false,
       {"one", "two", "three"}},
      {"molfile", Ethanol, false, {"ethanol"}},
      {"blank lines after the last record", Three + "\n  \n", false, {"one", "two", "three"}},
      {"empty file", "", false, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    TempFile File(C.File, C.Gzip);
    RecordIndex Index(File.Path());
    EXPECT_EQ(AllNames(Index), C.Names);
    EXPECT_EQ(Index.Progress().Error, "");
    ASSERT_EQ(Index.Count(), static_cast<int>(C.Names.size()));
    if (!C.Names.empty()) {
      // Record 1's text starts with its name line.
      EXPECT_EQ(Text(Index, 1).substr(0, C.Names[0].size()), C.Names[0]);
    }
  }
}

TEST(RecordIndex, RecordTextIsTheRecordWithPlainLineEnds) {
  std::string Crlf;
  // Record two is rewritten with CRLF line ends.
  for (char C : Record("two")) {
    if (C == '\n') Crlf += '\r';
    Crlf += C;
  }
  TempFile File(Record("one") + Crlf);
  RecordIndex Index(File.Path());
  AllNames(Index);
  EXPECT_EQ(Text(Index, 1), Record("one"));
  // Record two comes back with plain LF ends, equal to the unconverted record.
  EXPECT_EQ(Text(Index, 2), Record("two"));
}

TEST(RecordIndex, RecordsAcrossBlockBoundaries) {
  // Enough records that some straddle the reader's blocks of 1 MiB.
  std::string Big;
  const int Count = 8000;
  for (int I = 1; I <= Count; ++I) Big += Record("r" + std::to_string(I));
  // More than 2 MiB guarantees at least two block boundaries for records to straddle.
  ASSERT_GT(Big.size(), 2u << 20);
  // Gzip, so the blocks are of unpacked data and the texts are read back from the unpacked copy.
  TempFile File(Big, true);
  RecordIndex Index(File.Path());
  const std::vector<std::string> Names = AllNames(Index);
  ASSERT_EQ(static_cast<int>(Names.size()), Count);
  // The first, last and two middle records are each checked by name and by full text.
  for (int I : {1, 2345, 4000, Count}) {
    EXPECT_EQ(Names[static_cast<std::size_t>(I - 1)], "r" + std::to_string(I));
    EXPECT_EQ(Text(Index, I), Record("r" + std::to_string(I)));
  }
  EXPECT_GT(Index.Progress().Done, 0);
}

TEST(RecordIndex, MissingFileAndMissingRecord) {
  RecordIndex Index("/nonexistent/file.sdf");
  // A missing file still finishes, with no names and an error that names the path.
  EXPECT_TRUE(AllNames(Index).empty());
  EXPECT_NE(Index.Progress().Error.find("/nonexistent/file.sdf"), std::string::npos);
  std::string T, Error;
  EXPECT_FALSE(Index.RecordText(1, T, Error));
  EXPECT_EQ(Error, "record 1 is not in the index");
}

TEST(LoadRecord, ReadsStructureAndDataItems) {
  TCTab Tab(nullptr);
  const LoadedRecord R =
      LoadRecord(Record("ethanol", ">  <CAS>\n64-17-5\n\n> 12 <note>\nfirst\nsecond\n\n"), Tab);
  EXPECT_TRUE(R.Ok);
  EXPECT_EQ(R.Problem, "");
  EXPECT_EQ(Tab.NAtoms(), 3);
  EXPECT_EQ(Tab.StrucName(), "ethanol");
  EXPECT_EQ(R.Name, "ethanol");
  using Item = std::pair<std::string, std::string>;
  EXPECT_EQ(R.Items, (std::vector<Item>{{"CAS", "64-17-5"}, {"note", "first\nsecond"}}));
}

TEST(LoadRecord, SaysWhyARecordCannotBeShown) {
  struct Case {
    std::string Text;
    std::string Problem;
  };
  // Three unreadable records: a counts line with 70 atoms, no counts line at all, and a coordinate
  // that is not a number. Only the first has a fixed word to look for in the reason.
  const Case Cases[] = {
      {"big\n\n\n 70  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n$$$$\n", "70"},
      {"none\n\n\n\n$$$$\n", ""},
      {"bad\n\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n    x.0000    0.0000    0.0000 C   0  0\n"
       "M  END\n$$$$\n",
       ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    TCTab Tab(nullptr);
    const LoadedRecord R = LoadRecord(C.Text, Tab);
    EXPECT_FALSE(R.Ok);
    // Even on failure the name is the first line, and the table is left with no atoms.
    EXPECT_EQ(R.Name, C.Text.substr(0, C.Text.find('\n')));
    EXPECT_EQ(Tab.NAtoms(), 0);
    if (!C.Problem.empty()) {
      EXPECT_NE(R.Problem.find(C.Problem), std::string::npos) << R.Problem;
    }
    EXPECT_FALSE(R.Problem.empty());
  }
}

}  // namespace
}  // namespace orvchem::view
