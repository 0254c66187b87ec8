/*
 * Tests TextFile, a reader and writer that works on a string, an in-memory buffer, or a file
 * opened for reading, created or appended. Reads keep a line number. ReadLine and the number
 * readers treat LF, CRLF and a lone CR alike as line ends, while ReadChar passes the end
 * characters through. Number tokens skip blanks and line ends and must be whole numbers, or they
 * raise ioInvalidNumericFormat. Writes take width and places arguments, and misuse such as reading
 * an output-only file raises EInOutError with a runtime code.
 */
#include "framework/textfile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "framework/errors.h"

namespace orvchem {
namespace {

std::string TempPath(const std::string& Name) {
  return ::testing::TempDir() + "orv_textfile_" + Name;
}

auto RaisesIOError(int Code) {
  return ::testing::Throws<EInOutError>(::testing::Field(&EInOutError::ErrorCode, Code));
}

class LineEnds : public ::testing::TestWithParam<const char*> {};

TEST_P(LineEnds, ReadLineSplitsAndConsumesEachEnd) {
  const std::string E = GetParam();
  // The doubled line end gives an empty third line, and the text has no final end, so "ef" is read
  // up to Eof.
  auto F = TextFile::FromString("ab" + E + "cd" + E + E + "ef");
  std::vector<std::string> Lines;
  while (!F.Eof()) Lines.push_back(F.ReadLine());
  EXPECT_EQ(Lines, (std::vector<std::string>{"ab", "cd", "", "ef"}));
  // LineNo counts the lines read: 4 after the last one.
  EXPECT_EQ(F.LineNo(), 4);
  EXPECT_EQ(F.ReadLine(), "");  // at the end a line is empty
}

TEST_P(LineEnds, NumbersAreReadAcrossLineEnds) {
  const std::string E = GetParam();
  // The number readers skip spaces, tabs and blank lines: 12, then -7 and 3.5e1 from one line,
  // then +4, whose sign is accepted.
  auto F = TextFile::FromString("  12" + E + E + "\t-7 3.5e1" + E + " +4");
  EXPECT_EQ(F.ReadInteger(), 12);
  EXPECT_EQ(F.ReadInteger(), -7);
  EXPECT_DOUBLE_EQ(F.ReadReal(), 35.0);
  EXPECT_EQ(F.ReadInteger(), 4);
  EXPECT_TRUE(F.Eof());
  // Past the end the number readers return 0 instead of raising.
  EXPECT_EQ(F.ReadInteger(), 0);
  EXPECT_EQ(F.ReadReal(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(TextFile, LineEnds, ::testing::Values("\n", "\r\n", "\r"));

TEST(TextFile, TokenLeavesTheRestOfItsLine) {
  // ReadReal stops right after 120.5, leaving " C" as the rest of that line for the next ReadLine.
  auto F = TextFile::FromString("> <MELTP>\n120.5 C\nnext\n");
  EXPECT_EQ(F.ReadLine(), "> <MELTP>");
  EXPECT_DOUBLE_EQ(F.ReadReal(), 120.5);
  EXPECT_EQ(F.ReadLine(), " C");
  EXPECT_EQ(F.ReadLine(), "next");
  EXPECT_TRUE(F.Eof());
}

TEST(TextFile, TokenThatIsNoNumberIsAnInvalidNumericFormat) {
  struct Case {
    const char* Text;
    bool Real;
  };
  // Integers refuse trailing letters, a fraction, a value too large to read, a doubled sign and a
  // lone sign. Reals refuse a word, inf and nan, two points, a comma and an exponent that
  // overflows a double.
  for (const Case& C :
       {Case{"12a", false}, Case{"1.5", false}, Case{"99999999999", false}, Case{"--1", false},
        Case{"+", false}, Case{"C", true}, Case{"inf", true}, Case{"nan", true},
        Case{"1.5.2", true}, Case{"1,5", true}, Case{"1e999", true}}) {
    auto F = TextFile::FromString(C.Text);
    // The conditional picks which reader runs for the case; both arms are cast to void so that
    // they share one type.
    EXPECT_THAT([&] { C.Real ? (void)F.ReadReal() : (void)F.ReadInteger(); },
                RaisesIOError(ioInvalidNumericFormat))
        << C.Text;
  }
}

TEST(TextFile, RealFormsAccepted) {
  // A leading or trailing point, an upper-case E and a plain integer all read as reals.
  for (auto [Text, Value] : {std::pair{"-.5", -0.5}, std::pair{"+2.", 2.0}, std::pair{"1E-2", 0.01},
                             std::pair{"7", 7.0}}) {
    auto F = TextFile::FromString(Text);
    EXPECT_DOUBLE_EQ(F.ReadReal(), Value) << Text;
  }
}

TEST(TextFile, ReadCharReturnsLineEndsAsTheyStand) {
  auto F = TextFile::FromString("a\r\nb\rc");
  std::string Seen;
  while (!F.Eof()) Seen += F.ReadChar();
  EXPECT_EQ(Seen, "a\r\nb\rc");
  // LineNo is 3 because a, b and c each sit on a line, with CRLF counting as a single end.
  EXPECT_EQ(F.LineNo(), 3);
  // Past the end, ReadChar returns the character 0x1A rather than raising.
  EXPECT_EQ(F.ReadChar(), '\x1A');
}

TEST(TextFile, ReadStringStopsBeforeTheLineEnd) {
  auto F = TextFile::FromString("abcdef\nxy");
  // ReadString(3) takes up to 3 characters but never crosses the line end, so at Eoln it returns
  // an empty string until SkipLine moves on.
  EXPECT_EQ(F.ReadString(3), "abc");
  EXPECT_EQ(F.ReadString(3), "def");
  EXPECT_TRUE(F.Eoln());
  EXPECT_EQ(F.ReadString(3), "");
  F.SkipLine();
  EXPECT_FALSE(F.Eoln());
  EXPECT_EQ(F.ReadString(3), "xy");
  EXPECT_TRUE(F.Eoln());
  // The last line has no end, so after "xy" both Eoln and Eof hold.
  EXPECT_TRUE(F.Eof());
}

TEST(TextFile, EmptyTextIsAtItsEnd) {
  auto F = TextFile::FromString("");
  EXPECT_TRUE(F.Eof());
  EXPECT_TRUE(F.Eoln());
  EXPECT_EQ(F.ReadLine(), "");
  EXPECT_EQ(F.ReadString(5), "");
}

TEST(TextFile, ReadLineIntoReusesTheCallersString) {
  auto F = TextFile::FromString("first line\nx\n");
  std::string Line;
  // Capacity is reserved beforehand so the pointer check below can show that ReadLine(Line) fills
  // the same storage rather than a new string.
  Line.reserve(64);
  const auto* Storage = Line.data();
  F.ReadLine(Line);
  EXPECT_EQ(Line, "first line");
  F.ReadLine(Line);
  EXPECT_EQ(Line, "x");
  EXPECT_EQ(Line.data(), Storage);
}

TEST(TextFile, LinesAcrossTheBufferBoundaryOfAFile) {
  // Line ends of every kind land on and around the 64 KiB buffer boundary, and one line
  // is longer than the buffer.
  std::vector<std::string> Expected;
  std::string Text;
  const char* Ends[] = {"\r\n", "\n", "\r"};
  for (int I = 0; Text.size() < 300000; ++I) {
    std::string Line(static_cast<std::size_t>((I * 37) % 101), static_cast<char>('a' + I % 26));
    if (I == 900) Line.assign(100000, 'z');
    Expected.push_back(Line);
    Text += Line + Ends[I % 3];
  }
  const auto Path = TempPath("boundary");
  {
    auto Out = TextFile::Create(Path);
    Out.Write(Text);
    Out.Close();
  }
  auto In = TextFile::OpenRead(Path);
  std::vector<std::string> Got;
  while (!In.Eof()) Got.push_back(std::string(In.ReadLineView()));
  EXPECT_EQ(Got, Expected);
  In.Close();
  std::remove(Path.c_str());
}

TEST(TextFile, WrittenFileReadsBack) {
  const auto Path = TempPath("roundtrip");
  auto Out = TextFile::Create(Path);
  // The first line holds two integers separated by spaces. The real is written in a width of 10
  // with 4 places, and -7 is written without a final line end, so Eof holds right after it.
  Out.WriteLn("  3  2");
  Out.WriteLn(1.5, 10, 4);
  Out.Write(-7, 3);
  Out.Close();
  auto In = TextFile::OpenRead(Path);
  EXPECT_EQ(In.ReadInteger(), 3);
  EXPECT_EQ(In.ReadInteger(), 2);
  EXPECT_DOUBLE_EQ(In.ReadReal(), 1.5);
  EXPECT_EQ(In.ReadInteger(), -7);
  EXPECT_TRUE(In.Eof());
  In.Close();
  std::remove(Path.c_str());
}

TEST(TextFile, WritesLikeWriteWithWidthAndPlaces) {
  auto F = TextFile::InMemory();
  // Each width right-aligns its item with spaces: "ab" in 4 gives "  ab", 42 in 5 gives "   42",
  // and 3.14159 in 8 with 3 places gives "   3.142". A width shorter than the text, as for
  // "toolong", neither cuts nor pads.
  F.Write("ab", 4);
  F.Write(42, 5);
  F.Write(std::size_t{7});
  F.Write(3.14159, 8, 3);
  F.Write('|');
  F.WriteLn("toolong", 2);
  F.WriteLn();
  EXPECT_EQ(F.Text(), "  ab   427   3.142|toolong\n\n");
}

TEST(TextFile, FormatReal) {
  struct Case {
    double Value;
    int Width, Decimals;
    const char* Text;
  };
  // A negative Decimals selects exponent form with a four-digit exponent and a leading blank for a
  // positive value. Such a value never gets narrower than " 1.5E+0000", even in width 3. Width 0
  // with exponent form gives 15 significant digits. -2.25 to one place gives -2.2, not -2.3.
  for (const Case& C :
       {Case{1.5, 0, 2, "1.50"}, Case{-2.25, 8, 1, "    -2.2"}, Case{12.0, 10, 4, "   12.0000"},
        Case{0.0, 0, 0, "0"}, Case{1.5, 10, -1, " 1.5E+0000"}, Case{-0.001, 12, -1, "-1.000E-0003"},
        Case{123456.0, 0, -1, " 1.23456000000000E+0005"}, Case{1.5, 3, -1, " 1.5E+0000"},
        Case{1e300, 0, -1, " 1.00000000000000E+0300"}}) {
    EXPECT_EQ(FormatReal(C.Value, C.Width, C.Decimals), C.Text) << C.Value;
  }
  // NaN is spelled "Nan" and padded to the width like any other text.
  EXPECT_EQ(FormatReal(std::numeric_limits<double>::quiet_NaN(), 5, 2), "  Nan");
  EXPECT_EQ(FormatInt(-12, 5), "  -12");
}

TEST(TextFile, MisuseAndMissingFilesRaiseTheRuntimeCodes) {
  // OpenRead or Append of a missing file, and Create in a missing folder, all report
  // ioFileNotFound. A default TextFile is not open at all, while in-memory and string files are
  // open for only one direction.
  EXPECT_THAT([] { TextFile::OpenRead(TempPath("does_not_exist")); },
              RaisesIOError(ioFileNotFound));
  EXPECT_THAT([] { TextFile::Append(TempPath("does_not_exist")); }, RaisesIOError(ioFileNotFound));
  EXPECT_THAT([] { TextFile::Create(TempPath("no_dir/x.txt")); }, RaisesIOError(ioFileNotFound));
  EXPECT_THAT([] { TextFile().ReadLine(); }, RaisesIOError(ioFileNotOpen));
  EXPECT_THAT([] { TextFile().Write("x"); }, RaisesIOError(ioFileNotOpen));
  EXPECT_THAT([] { TextFile::InMemory().ReadInteger(); }, RaisesIOError(ioNotOpenForInput));
  EXPECT_THAT([] { TextFile::FromString("x").WriteLn(); }, RaisesIOError(ioNotOpenForOutput));
  auto F = TextFile::FromString("1\n");
  // A second Close is accepted; only using the file after closing raises ioFileNotOpen.
  F.Close();
  F.Close();
  EXPECT_THAT([&] { F.Eof(); }, RaisesIOError(ioFileNotOpen));
}

TEST(TextFile, ErrorMessageNamesTheFile) {
  const auto Path = TempPath("bad_number");
  {
    auto Out = TextFile::Create(Path);
    Out.WriteLn("x");
  }
  auto In = TextFile::OpenRead(Path);
  try {
    In.ReadInteger();
    FAIL() << "no error";
  } catch (const EInOutError& E) {
    EXPECT_EQ(E.ErrorCode, ioInvalidNumericFormat);
    // The message must contain the path, so a failing read can be traced to its file.
    EXPECT_NE(std::string(E.what()).find(Path), std::string::npos);
  }
  In.Close();
  std::remove(Path.c_str());
}

}  // namespace
}  // namespace orvchem
