// orvchem info on the shared sample, run as the built tool: the lines it writes, and the same
// bytes for any number of jobs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cstruct/sample.h"
#include "tools/cli_runner.h"

namespace {

using orvchem::test::CliRun;
using orvchem::test::RunCli;

// The sample unpacked once into the test's temporary folder as "nci5k.sdf", so that the
// report names it the same on every machine. Tests run as parallel processes: each writes its
// own copy and renames it into place, so that none reads a half-written file.
const std::string& SampleDir() {
  static const std::string Dir = [] {
    const std::string D = ::testing::TempDir() + "info_cli_sample";
    std::filesystem::create_directories(D);
    const std::string Own = D + "/nci5k.sdf." + std::to_string(::getpid());
    std::ofstream(Own, std::ios::binary) << orvchem::test::SampleText();
    std::filesystem::rename(Own, D + "/nci5k.sdf");
    return D;
  }();
  return Dir;
}

CliRun InfoOnSample(const std::string& Options) {
  return RunCli("info " + Options + " nci5k.sdf", {.Dir = SampleDir(), .Stdin = {}});
}

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Result;
  std::istringstream In(Text);
  for (std::string Line; std::getline(In, Line);) Result.push_back(Line);
  return Result;
}

// Whole lines of a few records, byte for byte: the order of the fields, the number formats
// and the group counts are what scripts read.
TEST(InfoOnTheSample, PinnedLines) {
  const CliRun R = InfoOnSample("--json");
  ASSERT_EQ(R.Status, 0) << R.Err;
  const std::vector<std::string> Got = Lines(R.Out);
  ASSERT_EQ(Got.size(), 4986u);
  struct Pin {
    int Record;
    const char* Line;
  };
  const Pin Pins[] = {
      {1,
       R"({"file":"nci5k.sdf","record":1,"line":1,"name":"1","atoms":9,"bonds":9,"cas":null,"items":{},"ok":true,"aromatic_rings":0,"formula":"C7 H6 O2","groups":{"AnyCO":2,"NBranch":3,"NCCDbl":2,"NCCSgl":5,"NDblBnd":4,"NSglBnd":5},"groups_described":{"branch atoms: atoms with more than two connections":3,"carbon-carbon double bonds":2,"carbon-carbon single bonds":5,"carbonyl carbons: C=O on a carbon with at most three connections":2,"double bonds":4,"single bonds":5},"hydrogens":6,"rings":1,"weight":122.12467})"},
      {2,
       R"({"file":"nci5k.sdf","record":2,"line":25,"name":"2","atoms":20,"bonds":23,"cas":null,"items":{},"ok":true,"aromatic_rings":4,"formula":"C14 H8 N2 S4","groups":{"NBranch":6,"NCCDbl":6,"NCCSgl":6,"NDblBnd":8,"NSglBnd":15},"groups_described":{"branch atoms: atoms with more than two connections":6,"carbon-carbon double bonds":6,"carbon-carbon single bonds":6,"double bonds":8,"single bonds":15},"hydrogens":8,"rings":4,"weight":332.48925999999994})"},
      {5,
       R"({"file":"nci5k.sdf","record":5,"line":134,"name":"5","atoms":17,"bonds":19,"cas":null,"items":{},"ok":true,"aromatic_rings":2,"formula":"C14 H9 N O2","groups":{"AnyCO":2,"NBranch":7,"NCCDbl":6,"NCCSgl":10,"NDblBnd":8,"NH2":1,"NSglBnd":11},"groups_described":{"branch atoms: atoms with more than two connections":7,"carbon-carbon double bonds":6,"carbon-carbon single bonds":10,"carbonyl carbons: C=O on a carbon with at most three connections":2,"double bonds":8,"primary amino groups: N with one single bond, not on N and not on C=O":1,"single bonds":11},"hydrogens":9,"rings":3,"weight":223.23332999999994})"},
      {17,
       R"({"file":"nci5k.sdf","record":17,"line":588,"name":"17","atoms":23,"bonds":23,"cas":null,"items":{},"ok":true,"aromatic_rings":1,"formula":"C21 H37 N O","groups":{"AnyOH":1,"NBranch":3,"NCCDbl":3,"NCCSgl":18,"NDblBnd":3,"NH2":1,"NSglBnd":20},"groups_described":{"branch atoms: atoms with more than two connections":3,"carbon-carbon double bonds":3,"carbon-carbon single bonds":18,"double bonds":3,"hydroxyl oxygens: O with one single bond and nothing else":1,"primary amino groups: N with one single bond, not on N and not on C=O":1,"single bonds":20},"hydrogens":37,"rings":1,"weight":319.53513999999984})"},
      {4986,
       R"({"file":"nci5k.sdf","record":4986,"line":195847,"name":"5065","atoms":12,"bonds":13,"cas":null,"items":{},"ok":true,"aromatic_rings":1,"formula":"C10 H14 N2","groups":{"NBranch":3,"NCCDbl":2,"NCCSgl":6,"NDblBnd":3,"NR2":1,"NSglBnd":10},"groups_described":{"branch atoms: atoms with more than two connections":3,"carbon-carbon double bonds":2,"carbon-carbon single bonds":6,"double bonds":3,"single bonds":10,"tertiary amino groups: N with three single bonds, not on N or C=O":1},"hydrogens":14,"rings":2,"weight":162.23648000000003})"},
  };
  for (const Pin& P : Pins) EXPECT_EQ(Got[P.Record - 1], P.Line) << "record " << P.Record;
}

TEST(InfoOnTheSample, SameBytesForAnyNumberOfJobs) {
  for (const char* Options : {"--json", "--atoms"}) {
    const CliRun One = InfoOnSample(std::string(Options) + " --jobs 1");
    ASSERT_EQ(One.Status, 0) << One.Err;
    for (const char* Jobs : {"2", "5"}) {
      const CliRun Many = InfoOnSample(std::string(Options) + " --jobs " + Jobs);
      EXPECT_EQ(Many.Status, 0) << Many.Err;
      EXPECT_TRUE(Many.Out == One.Out) << Options << " --jobs " << Jobs;
      EXPECT_EQ(Many.Err, One.Err);
    }
  }
}

// The text report gives the analysis in its own lines only; no field of the JSON report is
// dumped beside it (the described group names once appeared there as a JSON object).
TEST(InfoText, AnalysisOnlyInItsTextForm) {
  const CliRun R = RunCli("info " + orvchem::test::ShellQuote(ORV_TEST_DATA_DIR "/files_good.sdf"));
  ASSERT_EQ(R.Status, 0) << R.Err;
  for (const std::string& Line : Lines(R.Out)) {
    EXPECT_EQ(Line.find('{'), std::string::npos) << Line;
    EXPECT_FALSE(Line.starts_with("  ") && !Line.starts_with("  > ")) << Line;
  }
}

// Data items, names and errors that JSON must escape: a repeated key keeps the place of its
// first item and the value of its last, bytes that are not UTF-8 become U+FFFD, controls are
// escaped; the text form shows controls as escapes and other bytes as read. Pinned as the
// report wrote them when it built a JSON value first.
TEST(InfoItems, EscapedAndMergedAsBefore) {
  const std::string File = "info_items.sdf";
  const orvchem::test::CliSetup InData{.Dir = ORV_TEST_DATA_DIR, .Stdin = {}};
  const CliRun Json = RunCli("info --json " + File, InData);
  EXPECT_EQ(Json.Status, 1);
  EXPECT_EQ(
      Json.Out,
      "{\"file\":\"info_items.sdf\",\"record\":1,\"line\":1,\"name\":\"na\\\"me\\\\ \xEF"
      "\xBF"
      "\xBD"
      "\\u000"
      "2\",\"atoms\":9,\"bonds\":9,\"cas\":null,\"items\":{\"A\":\"second\",\"B \\\"q\\\"\":\"las"
      "t\",\"C\":\"line1\\nline2\",\"utf\":\"caf\xC3"
      "\xA9"
      "\",\"bad\":\"\xEF"
      "\xBF"
      "\xBD"
      " ok \xEF"
      "\xBF"
      "\xBD"
      "\",\"ctl\":\"\\u0001\\u"
      "001f\"},\"ok\":true,\"aromatic_rings\":0,\"formula\":\"C7 H6 "
      "O2\",\"groups\":{\"AnyCO\":2,\"NBranch\":3,"
      "\"NCCDbl\":2,\"NCCSgl\":5,\"NDblBnd\":4,\"NSglBnd\":5},\"groups_described\":{\"br"
      "anch atoms: atoms with more than two connections\":3,\"carbon-carbon dou"
      "ble bonds\":2,\"carbon-carbon single bonds\":5,\"carbonyl carbons: C=O on "
      "a carbon with at most three connections\":2,\"double bonds\":4,\"single bo"
      "nds\":5},\"hydrogens\":6,\"rings\":1,\"weight\":122.12467}\n"
      "{\"file\":\"info_items.sdf\",\"record\":2,\"line\":50,\"name\":\"broken\",\"atoms\":"
      "2,\"bonds\":0,\"cas\":null,\"items\":{},\"ok\":false,\"error\":\"Invalid numeric "
      "format\",\"error_line\":55}\n");
  const CliRun Text = RunCli("info " + File, InData);
  EXPECT_EQ(Text.Status, 1);
  EXPECT_EQ(Text.Out,
            "info_items.sdf record 1 (line 1): \"na\"me\\ \xFF\\x02\", 9 atoms, 9 bonds, ok\n"
            "  > A: second\n"
            "  > B \"q\": last\n"
            "  > C: line1\n"
            "line2\n"
            "  > utf: caf\xC3"
            "\xA9"
            "\n"
            "  > bad: \xFF"
            " ok \xC3"
            "\n"
            "  > ctl: \\x01\\x1f\n"  // controls shown as escapes, not sent to the terminal
            "formula    C7 H6 O2\n"
            "weight     122.12467\n"
            "hydrogens  6\n"
            "rings      1\n"
            "atoms      9: chain 3 (terminal 3), ring 6 (5: 0, 6: 6, other: 0, fuse"
            "d 0), branch 3\n"
            "groups     NSglBnd 5 NCCSgl 5 NDblBnd 4 NCCDbl 2 NBranch 3 AnyCO 2\n"
            "info_items.sdf record 2 (line 50): \"broken\", 2 atoms, 0 bonds, failed "
            "at line 55: Invalid numeric format\n");
}

// Records that fail are reported in their place, and the exit status is the same.
TEST(InfoJobs, FailedRecordsInTheirPlace) {
  const std::string File = orvchem::test::ShellQuote(ORV_TEST_DATA_DIR "/files_broken.sdf");
  const CliRun One = RunCli("info --json --jobs 1 " + File);
  const CliRun Many = RunCli("info --json --jobs 3 " + File);
  EXPECT_EQ(One.Status, 1);
  EXPECT_EQ(Many.Status, One.Status);
  EXPECT_EQ(Many.Out, One.Out);
  EXPECT_EQ(Many.Err, One.Err);
}

// Nothing info reports is drawn, so it loads no fonts.
TEST(InfoJobs, LoadsNoFonts) {
  const auto Fonts = orvchem::test::FontFilesOpened(
      "info --json --atoms --jobs 2 " +
      orvchem::test::ShellQuote(ORV_TEST_DATA_DIR "/files_good.sdf"));
  if (!Fonts) GTEST_SKIP() << "strace cannot be run here";
  EXPECT_TRUE(Fonts->empty()) << Fonts->front();
}

TEST(InfoJobs, MustBePositive) {
  EXPECT_EQ(InfoOnSample("--jobs 0").Status, 2);
  EXPECT_EQ(InfoOnSample("--jobs x").Status, 2);
}

}  // namespace
