// The tool's text output shows the control characters of record content and file names as
// escapes, so that a crafted record cannot drive the terminal; JSON keeps its own escaping.

#include "visible_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tools/cli_runner.h"

namespace orvchem::cli {
namespace {

using orvchem::test::CliRun;
using orvchem::test::RunCli;
using orvchem::test::ShellQuote;

TEST(VisibleText, EscapesControlsAndKeepsTheRest) {
  struct Case {
    std::string Text;
    bool KeepLineEnds;
    std::string Expected;
  };
  const Case Cases[] = {
      {"plain name (2S)-1", false, "plain name (2S)-1"},
      {"\x1b[31mred\x1b[0m\a", false, "\\x1b[31mred\\x1b[0m\\x07"},
      {"a\tb\r\nc", false, "a\\tb\\r\\nc"},
      {"two\nlines", true, "two\nlines"},
      {std::string("nul\0x", 5), false, "nul\\x00x"},
      {"del\x7f", false, "del\\x7f"},
      {"csi\xc2\x9b"
       "31m",
       false, "csi\\x9b31m"},                                   // U+009B in UTF-8
      {"caf\xc3\xa9 \xc2\xa0", false, "caf\xc3\xa9 \xc2\xa0"},  // é and a no-break space stay
      {"latin1 caf\xe9", false, "latin1 caf\xe9"},
      {"cut\xc2", false, "cut\xc2"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(VisibleText(C.Text, C.KeepLineEnds), C.Expected) << C.Expected;
}

// A record whose name and data item carry escape sequences, in a file whose name has one.
TEST(VisibleText, InfoSearchAndErrorsShowEscapes) {
  const std::string Dir = ::testing::TempDir();
  const std::string File = "esc\x1b]0;title\a.sdf";
  std::ofstream(Dir + "/" + File, std::ios::binary)
      << "bad\x1b[2Jname\n  orvchem\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
         "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n"
         "> <note>\nbell\a\n\n> <padding>\n"
      << std::string(600, 'x')  // a few controls in a record, not binary data
      << "\n\n$$$$\n";
  const CliRun Info = RunCli("info " + ShellQuote(File), {.Dir = Dir, .Stdin = {}});
  EXPECT_EQ(Info.Status, 0) << Info.Err;
  EXPECT_EQ(Info.Out.find('\x1b'), std::string::npos) << Info.Out;
  EXPECT_EQ(Info.Out.find('\a'), std::string::npos) << Info.Out;
  EXPECT_NE(Info.Out.find("esc\\x1b]0;title\\x07.sdf record 1"), std::string::npos) << Info.Out;
  EXPECT_NE(Info.Out.find("\"bad\\x1b[2Jname\""), std::string::npos) << Info.Out;
  EXPECT_NE(Info.Out.find("> note: bell\\x07"), std::string::npos) << Info.Out;

  std::ofstream(Dir + "/carbon.mol", std::ios::binary)
      << "carbon\n  orvchem\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
         "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n";
  const CliRun Search = RunCli("search carbon.mol " + ShellQuote(File), {.Dir = Dir, .Stdin = {}});
  EXPECT_EQ(Search.Out, "esc\\x1b]0;title\\x07.sdf record 1: bad\\x1b[2Jname\n") << Search.Err;

  const CliRun Json = RunCli("info --json " + ShellQuote(File), {.Dir = Dir, .Stdin = {}});
  EXPECT_NE(Json.Out.find("bad\\u001b[2Jname"), std::string::npos) << Json.Out;

  const CliRun Missing = RunCli("info " + ShellQuote("gone\x1b[1m.sdf"), {.Dir = Dir, .Stdin = {}});
  EXPECT_NE(Missing.Status, 0);
  EXPECT_EQ(Missing.Err.find('\x1b'), std::string::npos) << Missing.Err;
  EXPECT_NE(Missing.Err.find("gone\\x1b[1m.sdf"), std::string::npos) << Missing.Err;
}

}  // namespace
}  // namespace orvchem::cli
