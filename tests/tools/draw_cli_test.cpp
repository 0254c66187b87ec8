// orvchem draw, run as the built tool: image formats and sizes, grids, record selection,
// label colours, bad input and bad arguments.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cstruct/sample.h"
#include "framework/bitmap.h"
#include "tools/cli_runner.h"

namespace orvchem {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Literal concatenation adds the trailing slash, so file names are appended directly.
const std::string Data = ORV_TEST_DATA_DIR "/";

using test::CliRun;
using test::RunCli;

// A folder of its own for each test, so that leftovers can be counted.
std::string OutDir(const std::string& Name) {
  // The folder is removed and recreated, so files from an earlier run are not counted; the path
  // returned ends in a slash.
  const fs::path Dir = fs::path(::testing::TempDir()) / ("draw_cli_" + Name);
  fs::remove_all(Dir);
  fs::create_directories(Dir);
  return Dir.string() + "/";
}

CliRun Draw(const std::string& Args) {
  return RunCli("draw " + Args);
}

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  // A missing file reads as an empty string, which the later checks then fail on.
  return {std::istreambuf_iterator<char>(In), {}};
}

// Only the leak checker's summary may follow the one message line.
std::string FirstLine(const std::string& Text) {
  // With no newline, find gives npos and the whole text is returned.
  return Text.substr(0, Text.find('\n'));
}

TEST(DrawCliTest, MolfileBecomesAnImageOfTheRequestedSize) {
  const std::string Dir = OutDir("sizes");
  // Without --size the image is 300 by 200 pixels.
  ASSERT_EQ(Draw(Data + "files_ethanol.mol -o " + Dir + "a.png").Status, 0);
  TBitmap Image;
  ASSERT_TRUE(Image.LoadFromPNG(ReadAll(Dir + "a.png")));
  EXPECT_EQ(Image.Width(), 300);
  EXPECT_EQ(Image.Height(), 200);
  ASSERT_EQ(
      Draw(Data + "files_ethanol.mol --size 120x80 --frame raised -o " + Dir + "b.PNG").Status, 0);
  ASSERT_TRUE(Image.LoadFromPNG(ReadAll(Dir + "b.PNG")));
  EXPECT_EQ(Image.Width(), 120);
  EXPECT_EQ(Image.Height(), 80);
  // (119, 79) is the bottom-right pixel of a 120 by 80 image.
  EXPECT_EQ(Image.Pixel(119, 79), clBlack);  // the raised frame's dark edge

  ASSERT_EQ(Draw(Data + "files_ethanol.mol --mode all --classic -o " + Dir + "c.svg").Status, 0);
  const std::string Svg = ReadAll(Dir + "c.svg");
  EXPECT_THAT(Svg, HasSubstr("width=\"300px\""));
  // The classic style writes the symbol and its hydrogen as one text, OH.
  EXPECT_THAT(Svg, HasSubstr(">OH<"));
  // The picture style writes the hydrogens as a text of their own, beside the symbol.
  ASSERT_EQ(Draw(Data + "files_ethanol.mol --mode all -o " + Dir + "p.svg").Status, 0);
  EXPECT_THAT(ReadAll(Dir + "p.svg"), HasSubstr(">H<"));
  ASSERT_EQ(Draw(Data + "files_ethanol.mol -o " + Dir + "d.pdf").Status, 0);
  // A PDF file starts with the %PDF- header.
  EXPECT_EQ(ReadAll(Dir + "d.pdf").substr(0, 5), "%PDF-");
}

TEST(DrawCliTest, GridPutsRecordsInCellsWithRoomForNames) {
  const std::string Dir = OutDir("grid");
  const CliRun R = Draw(Data + "files_good.sdf --grid 2x2 --size 100x90 -o " + Dir + "g.png");
  ASSERT_EQ(R.Status, 0) << R.Err;
  TBitmap Image;
  ASSERT_TRUE(Image.LoadFromPNG(ReadAll(Dir + "g.png")));
  // Two columns of 100 pixels each.
  EXPECT_EQ(Image.Width(), 200);
  // Each row is the 90-pixel cell plus 20 pixels, so two rows give 220.
  EXPECT_EQ(Image.Height(), 2 * (90 + 20));
  // A record number is accepted together with a grid.
  EXPECT_EQ(Draw(Data + "files_good.sdf --grid 2x1 --record 2 -o " + Dir + "g.svg").Status, 0);
}

// A pixel counts as green when its middle byte is above 160 and its low and third bytes are below
// 80; #00E000 has 224 in the middle byte and 0 in the others.
bool HasGreenPixel(TBitmap& Image) {
  for (int Y = 0; Y < Image.Height(); ++Y)
    for (int X = 0; X < Image.Width(); ++X) {
      const TColor C = Image.Pixel(X, Y);
      if ((C & 0xFF) < 80 && ((C >> 8) & 0xFF) > 160 && ((C >> 16) & 0xFF) < 80) return true;
    }
  return false;
}

TEST(DrawCliTest, ColorAtomColoursThatAtomsLabel) {
  const std::string Dir = OutDir("colour");
  ASSERT_EQ(
      Draw(Data + "files_ethanol.mol --mono --color-atom 3=#00E000 -o " + Dir + "a.png").Status, 0);
  ASSERT_EQ(Draw(Data + "files_ethanol.mol --mono -o " + Dir + "b.png").Status, 0);
  TBitmap Image;
  ASSERT_TRUE(Image.LoadFromPNG(ReadAll(Dir + "a.png")));
  EXPECT_TRUE(HasGreenPixel(Image));
  ASSERT_TRUE(Image.LoadFromPNG(ReadAll(Dir + "b.png")));
  EXPECT_FALSE(HasGreenPixel(Image));
}

TEST(DrawCliTest, UnreadableRecordIsNamedAndLeavesNoFile) {
  const std::string Dir = OutDir("broken");
  // An existing target that the failed draw must leave untouched.
  std::ofstream(Dir + "keep.png") << "old";
  const CliRun R = Draw(Data + "files_broken.sdf --record 2 -o " + Dir + "keep.png");
  EXPECT_EQ(R.Status, 1);
  EXPECT_THAT(FirstLine(R.Err), HasSubstr("files_broken.sdf: record 2, line 15: "));
  EXPECT_EQ(ReadAll(Dir + "keep.png"), "old");
  // Exactly one entry: no partial or temporary image was left beside keep.png.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);

  const CliRun Missing = Draw(Data + "files_good.sdf --record 9 -o " + Dir + "x.png");
  EXPECT_EQ(Missing.Status, 1);
  // The good file has three records, so record 9 is out of range.
  EXPECT_THAT(FirstLine(Missing.Err), HasSubstr("record 9 not found: the file holds 3 records"));
  EXPECT_FALSE(fs::exists(Dir + "x.png"));
}

TEST(DrawCliTest, GridReportsUnreadableRecordsAndStillWritesTheImage) {
  const std::string Dir = OutDir("broken_grid");
  // Status 1 reports the failed records, yet the image is still written.
  const CliRun R = Draw(Data + "files_broken.sdf --grid 4x2 -o " + Dir + "g.png");
  EXPECT_EQ(R.Status, 1);
  EXPECT_THAT(R.Err, HasSubstr("files_broken.sdf: record 2, line 15: "));
  EXPECT_THAT(R.Err, HasSubstr("files_broken.sdf: record 5, line 102: "));
  EXPECT_TRUE(fs::exists(Dir + "g.png"));
}

// A grid's cells are readied on several workers and drawn in order: the same image for any
// number of jobs, in every format, with and without unreadable records.
TEST(DrawCliTest, GridIsTheSameForAnyNumberOfJobs) {
  const std::string Dir = OutDir("grid_jobs");
  // Quoted so that the sample's path stays one shell word whatever characters it holds.
  const std::string Sample = test::ShellQuote(test::SamplePath());
  const std::string Cases[] = {
      Sample + " --grid 6x4 --size 160x120 --record 30",
      Sample + " --grid 3x3 --classic --mode all --highlight-ring --at-atom 1",
      Data + "files_broken.sdf --grid 4x2 --size 120x100"};
  for (const std::string& Case : Cases) {
    for (const char* Ext : {"png", "svg"}) {
      const std::string OneOut = Dir + "one." + Ext;
      const CliRun One = Draw(Case + " --jobs 1 -o " + OneOut);
      const std::string Expected = ReadAll(OneOut);
      // Without this check, two empty reads would compare equal when the single-job run wrote
      // nothing.
      ASSERT_FALSE(Expected.empty()) << One.Err;
      for (const char* Jobs : {"2", "5"}) {
        const std::string Out = Dir + "many" + Jobs + "." + Ext;
        const CliRun Many = Draw(Case + " --jobs " + Jobs + " -o " + Out);
        // Status and messages must match as well as the bytes, including the errors from the
        // broken file.
        EXPECT_EQ(Many.Status, One.Status);
        EXPECT_EQ(Many.Err, One.Err);
        // Compared with == inside EXPECT_TRUE, so a mismatch prints the case rather than two whole
        // files.
        EXPECT_TRUE(ReadAll(Out) == Expected) << Case << " ." << Ext << " --jobs " << Jobs;
      }
    }
  }
}

// Sizes that fit each side but not the pixel budget are refused before anything is drawn,
// saying what the budget is.
TEST(DrawCliTest, ImagesBeyondThePixelBudgetAreRefusedAtOnce) {
  const std::string Dir = OutDir("budget");
  // 30000 by 30000 is 900000000 pixels, above the 67108864 limit, which at 4 bytes a pixel is the
  // 256 MB in the message.
  const CliRun R = Draw(Data + "files_ethanol.mol --size 30000x30000 -o " + Dir + "a.png");
  EXPECT_EQ(R.Status, 2);
  EXPECT_THAT(FirstLine(R.Err), HasSubstr("900000000 pixels; the most is 67108864 (256 MB)"));
  // Nothing at all is written, not even an empty file.
  EXPECT_TRUE(fs::is_empty(Dir));
}

// The picture style is the default; --classic draws the component's own look.
TEST(DrawCliTest, ClassicDrawsTheComponentsOwnLook) {
  const std::string Dir = OutDir("classic");
  for (const char* Ext : {"png", "svg"}) {
    SCOPED_TRACE(Ext);
    ASSERT_EQ(Draw(Data + "files_ethanol.mol -o " + Dir + "p." + Ext).Status, 0);
    ASSERT_EQ(Draw(Data + "files_ethanol.mol --classic -o " + Dir + "c." + Ext).Status, 0);
    // The default and --classic outputs must differ in both formats.
    EXPECT_NE(ReadAll(Dir + "p." + Ext), ReadAll(Dir + "c." + Ext));
  }
  // Each style names its own font in the SVG text.
  EXPECT_THAT(ReadAll(Dir + "p.svg"), HasSubstr("Liberation Sans"));
  EXPECT_THAT(ReadAll(Dir + "c.svg"), HasSubstr("Courier New"));
}

TEST(DrawCliTest, BadArgumentsGiveOneLineAndStatusTwo) {
  const std::string Dir = OutDir("args");
  const std::string Mol = Data + "files_ethanol.mol ";
  const std::vector<std::string> Cases = {
      Mol + "-o " + Dir + "a.gif",
      Mol + "-o " + Dir + "a",
      Mol + "--mode bonds -o " + Dir + "a.png",
      Mol + "--size 0x10 -o " + Dir + "a.png",
      Mol + "--size 40000x10 -o " + Dir + "a.png",
      Mol + "--size 300 -o " + Dir + "a.png",
      Mol + "--frame round -o " + Dir + "a.png",
      Mol + "--frame raised -o " + Dir + "a.svg",
      Mol + "--record 0 -o " + Dir + "a.png",
      Mol + "--grid 3 -o " + Dir + "a.png",
      Mol + "--grid 200x1 --size 300x200 -o " + Dir + "a.png",
      Mol + "--size 20000x20000 -o " + Dir + "a.png",  // beyond the 256 MB pixel budget
      Mol + "--grid 50x50 --size 600x400 -o " + Dir + "a.svg",
      Mol + "--color-atom 0=#FF0000 -o " + Dir + "a.png",
      Mol + "--color-atom 1=red -o " + Dir + "a.png",
      Mol + "--color-atom 1=#FF00 -o " + Dir + "a.png",
      Mol + "--color-atom 4=#FF0000 -o " + Dir + "a.png",  // ethanol has 3 atoms
  };
  for (const std::string& Args : Cases) {
    SCOPED_TRACE(Args);
    const CliRun R = Draw(Args);
    // Every case is refused with status 2, and the first line starts with the program name; 20000
    // by 20000 is 400000000 pixels, above 67108864.
    EXPECT_EQ(R.Status, 2);
    EXPECT_THAT(FirstLine(R.Err), HasSubstr("orvchem: "));
  }
  // No refused run created any file.
  EXPECT_TRUE(fs::is_empty(Dir));
}

}  // namespace
}  // namespace orvchem
