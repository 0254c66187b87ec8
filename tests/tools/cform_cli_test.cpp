#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/bitmap.h"
#include "tools/cli_runner.h"

namespace {

using orvchem::test::CliRun;
using orvchem::test::RunCli;

TEST(FormulaCli, ShowsEntriesFormsAndWeights) {
  const CliRun R = RunCli("formula D2O --compare H2O");
  ASSERT_EQ(R.Status, 0);
  for (const char* Expected : {"D  atomic number 1, mass 2, count 2", "2D2 16O", "D2 O", "18.01534",
                               "18.010565", "nominal weight     20", "different from H2O"})
    EXPECT_NE(R.Out.find(Expected), std::string::npos) << Expected << "\n" << R.Out;
}

TEST(FormulaCli, JsonForEachFormula) {
  const CliRun R = RunCli("formula 'Si(C1H3)4' CH4 --compare C1H4 --json");
  ASSERT_EQ(R.Status, 0);
  const auto Json = nlohmann::json::parse(R.Out);
  ASSERT_EQ(Json.size(), 2u);
  EXPECT_EQ(Json[0]["with_masses"], "28Si 12C4 1H12 ");
  EXPECT_EQ(Json[0]["entries"][2]["count"], 12);
  EXPECT_EQ(Json[0]["comparison"]["result"], "contains");
  EXPECT_EQ(Json[1]["entries"].size(), 0u);  // "CH4" reads as no element
  EXPECT_EQ(Json[1]["comparison"]["code"], -2);
}

// A fresh directory for the images of one test, removed with it.
class FormulaImageCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Template = (std::filesystem::temp_directory_path() / "orvformXXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Dir = Template;
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }

  // Loads an image the tool wrote; false when there is none.
  static bool Load(const std::string& Path, orvchem::TBitmap& Image) {
    std::ifstream In(Path, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    return Image.LoadFromPNG(Bytes);
  }

  int Files() const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(Dir),
                                          std::filesystem::directory_iterator()));
  }

  std::filesystem::path Dir;
};

TEST_F(FormulaImageCli, DrawsTheFormulaAsTheControlPaintsIt) {
  const std::string Out = PathOf("glucose.png");
  ASSERT_EQ(RunCli("formula C6H12O6 -o " + Out).Status, 0);
  orvchem::TBitmap Image;
  ASSERT_TRUE(Load(Out, Image));
  // The height follows the font: twice the "M" of the 9-point small font.
  orvchem::TCanvas Measure;
  Measure.Font()->SetSize(9);
  EXPECT_EQ(Image.Height(), 2 * Measure.TextHeight("M"));
  EXPECT_GT(Image.Width(), 40);  // as wide as the formula
  EXPECT_EQ(Image.Pixel(0, 0), orvchem::ColorToPlain(orvchem::clBtnFace));
  EXPECT_EQ(Files(), 1);  // no temporary file left beside it

  const std::string Narrow = PathOf("narrow.png");
  ASSERT_EQ(
      RunCli("formula C6H12O6 -o " + Narrow + " --width 30 --align right --isotopes always").Status,
      0);
  ASSERT_TRUE(Load(Narrow, Image));
  EXPECT_EQ(Image.Width(), 30);
}

TEST_F(FormulaImageCli, TransparentShowsTheBackgroundAroundTheGlyphs) {
  const std::string Out = PathOf("water.png");
  ASSERT_EQ(RunCli("formula D2O -o " + Out +
                   " --transparent --background ffff00 --text-color ff0000 --font-size 30")
                .Status,
            0);
  orvchem::TBitmap Image;
  ASSERT_TRUE(Load(Out, Image));
  EXPECT_EQ(Image.Pixel(0, 0), orvchem::clYellow);
  int Red = 0;
  for (int Y = 0; Y < Image.Height(); ++Y)
    for (int X = 0; X < Image.Width(); ++X) Red += Image.Pixel(X, Y) == orvchem::clRed;
  EXPECT_GT(Red, 0);
}

TEST_F(FormulaImageCli, FailuresLeaveNoFile) {
  const std::string Out = PathOf("none.png");
  for (const char* Args : {"formula H2O O2 -o ", "formula H2O --align middle -o ",
                           "formula H2O --text-color red -o ", "formula H2O --width 0 -o "})
    EXPECT_EQ(RunCli(Args + Out).Status, 2) << Args;
  EXPECT_EQ(RunCli("formula H2O --align left").Status, 2);  // drawing options need -o
  EXPECT_EQ(RunCli("formula CH4 -o " + Out).Status, 1);     // nothing could be read
  EXPECT_EQ(RunCli("formula H2O -o " + PathOf("missing/dir.png")).Status, 1);
  EXPECT_EQ(Files(), 0);
}

TEST(FindFormulaCli, ListsMatchesInSearchOrder) {
  const CliRun R = RunCli("findformula --mass 46 --high 'C10 H22 O5' --plausible --json");
  ASSERT_EQ(R.Status, 0);
  const auto Json = nlohmann::json::parse(R.Out);
  ASSERT_EQ(Json["matches"].size(), 2u);
  EXPECT_EQ(Json["matches"][0]["formula"], "C2 H6 O");
  EXPECT_EQ(Json["matches"][1]["formula"], "C H2 O2");
  EXPECT_EQ(Json["complete"], true);
}

TEST(FindFormulaCli, ExactModeWithLowerBoundAndLimit) {
  const std::string Search =
      "findformula --mass 180.063388 --exact --tol 0.001 --high 'C30 H60 N10 O15 S4' ";
  const CliRun First = RunCli(Search + "--max 1");
  ASSERT_EQ(First.Status, 0);
  EXPECT_NE(First.Out.find("C7 H16 O S2                  180.064261  +0.000873"), std::string::npos)
      << First.Out;
  EXPECT_NE(First.Out.find("1 match (stopped at --max)"), std::string::npos) << First.Out;

  const CliRun Glucose = RunCli(Search + "--low 'C6 O6'");
  ASSERT_EQ(Glucose.Status, 0);
  EXPECT_NE(Glucose.Out.find("bounds C 6-30 H 0-60 N 0-10 O 6-15 S 0-4"), std::string::npos)
      << Glucose.Out;
  EXPECT_NE(Glucose.Out.find("C6 H12 O6"), std::string::npos) << Glucose.Out;
  EXPECT_NE(Glucose.Out.find("\n1 match\n"), std::string::npos) << Glucose.Out;
}

TEST(FindFormulaCli, BadArgumentsExitWithTwo) {
  for (const char* Args :
       {"findformula --mass abc --high C10", "findformula --mass 46 --high CH4",
        "findformula --mass 46 --high C10 --low N1", "findformula --mass 46 --high C2 --low C3",
        "findformula --mass 46 --high C10 --tol 0.1", "findformula --mass 46 --high C10 --max 0",
        "findformula --mass 46 --exact --tol -1 --high C10"}) {
    EXPECT_EQ(RunCli(Args).Status, 2) << Args;
  }
}

}  // namespace
