/*
 * Tests line reading and writing on a TStream and a helper that appends lines to a text file.
 * ReadLnStream returns one line per call, leaves the stream just past that line, and sets AtEnd
 * once nothing follows. The loop in ReadAllLines therefore stops after the last line without
 * adding an empty one. Mode 0 takes LF, CRLF and CR as line ends, while mode 1 splits at LF only.
 */
#include "support/textio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/errors.h"

namespace orvchem {
namespace {

using Lines = std::vector<std::pair<std::string, bool>>;  // line, AtEnd after reading it

Lines ReadAllLines(TStream* S, int Mode) {
  Lines Got;
  bool AtEnd = false;
  while (!AtEnd) {
    std::string Line = ReadLnStream(S, AtEnd, Mode);
    Got.emplace_back(Line, AtEnd);
  }
  return Got;
}

std::string FileText(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

TEST(ReadLnStream, LineEndsAndEndReport) {
  struct Case {
    std::string Text;
    Lines Expected;
  };
  for (const Case& C : {
           // A final line end yields no extra empty line, but LF followed by CRLF counts as two
           // ends around an empty line.
           Case{"a\nb", {{"a", false}, {"b", true}}},
           Case{"a\nb\n", {{"a", false}, {"b", true}}},  // the last line already reports the end
           Case{"a\r\nb\r\n", {{"a", false}, {"b", true}}},
           Case{"a\rb\r", {{"a", false}, {"b", true}}},
           Case{"a\n\r\nc", {{"a", false}, {"", false}, {"c", true}}},
           Case{"", {{"", true}}},
       }) {
    TStringStream S(C.Text);
    EXPECT_EQ(ReadAllLines(&S, 0), C.Expected) << C.Text;
  }
}

TEST(ReadLnStream, OtherModesEndLinesAtLfOnly) {
  TStringStream S("a\r\nb\rc");
  EXPECT_EQ(ReadAllLines(&S, 1), (Lines{{"a\r", false}, {"b\rc", true}}));
}

TEST(ReadLnStream, LeavesTheStreamBehindTheLine) {
  TStringStream S("M  END\r\n> <X>\n");
  bool AtEnd = false;
  EXPECT_EQ(ReadLnStream(&S, AtEnd, 0), "M  END");
  // Position 8 lies past both bytes of the CRLF after the six characters, so the next read starts
  // at ">".
  EXPECT_EQ(S.Position(), 8);
  EXPECT_FALSE(AtEnd);
}

TEST(ReadLnStream, LongLinesAndEndsAtChunkBordersFromAFile) {
  std::string Text;
  Lines Expected;
  // Lengths near 256 and 512, plus an empty line and a long one, make the CR and LF of the ends
  // fall at many different offsets; only the last line reports the end.
  for (std::size_t Len : {255u, 254u, 256u, 1000u, 0u, 511u}) {
    Expected.emplace_back(std::string(Len, 'q'), false);
    Text += std::string(Len, 'q') + "\r\n";
  }
  Expected.back().second = true;
  const auto Path = ::testing::TempDir() + "orv_textio_chunks";
  {
    TFileStream Out(Path, fmCreate);
    Out.WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
  }
  TFileStream In(Path, fmOpenRead);
  EXPECT_EQ(ReadAllLines(&In, 0), Expected);
  std::remove(Path.c_str());
}

TEST(ReadLnStream, NoStream) {
  bool AtEnd = false;
  // A null stream reads as an empty text: an empty line, with AtEnd set.
  EXPECT_EQ(ReadLnStream(nullptr, AtEnd, 0), "");
  EXPECT_TRUE(AtEnd);
}

TEST(WriteLnStream, WritesLinesReadLnStreamReadsBack) {
  TStringStream S;
  // WriteLnStream ends every line, so the empty second line reads back as a line of its own,
  // marked as the end.
  WriteLnStream(&S, "first");
  WriteLnStream(&S, "");
  S.SetPosition(0);
  EXPECT_EQ(ReadAllLines(&S, 0), (Lines{{"first", false}, {"", true}}));
}

TEST(AppendToTextFile, CreatesAndAppendsWholeLines) {
  const auto Path = ::testing::TempDir() + "orv_textio_append.txt";
  std::remove(Path.c_str());
  AppendToTextFile(Path, "one");
  AppendToTextFile(Path, "two");
  EXPECT_EQ(FileText(Path), "one\ntwo\n");
  // The text is appended without a line end, so the next AppendToTextFile must finish that line
  // before adding its own.
  std::ofstream(Path, std::ios::app) << "unfinished";
  AppendToTextFile(Path, "three");
  EXPECT_EQ(FileText(Path), "one\ntwo\nunfinished\nthree\n");
  std::remove(Path.c_str());
}

TEST(AppendToTextFile, FailureIsAnInOutError) {
  try {
    AppendToTextFile(::testing::TempDir() + "no_such_dir/x.txt", "line");
    FAIL() << "no error";
  } catch (const EInOutError& E) {
    EXPECT_EQ(E.ErrorCode, ioFileNotFound);
  }
  // A folder given as the path also fails, with some EInOutError code.
  EXPECT_THROW(AppendToTextFile(::testing::TempDir(), "line"), EInOutError);  // a folder
}

}  // namespace
}  // namespace orvchem
