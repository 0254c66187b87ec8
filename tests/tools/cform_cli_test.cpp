/*
 * Runs the formula and findformula subcommands of the command-line tool and checks their text,
 * JSON, images and exit codes. Expected values are computed here from the library: masses from the
 * isotope table, an isotope pattern summed by brute force, and formulas read from a sample
 * structure file. Status 0 means success, 1 a formula, search or file that could not be handled,
 * and 2 a bad command line. The image tests run in a fresh directory each, so they can also check
 * that failures leave no file behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cform/formula_masses.h"
#include "cform/isotopes.h"
#include "cstruct/ctab.h"
#include "framework/bitmap.h"
#include "record_reader.h"
#include "tools/cli_runner.h"

namespace {

using orvchem::test::CliRun;
using orvchem::test::RunCli;

TEST(FormulaCli, ReadsConventionalNotationByDefault) {
  const CliRun R = RunCli(
      "formula H2SO4 CO2 'CuSO4\xC2\xB7"
      "5H2O' '[Fe(CN)6]3-' '[13C]H4' --json");
  ASSERT_EQ(R.Status, 0) << R.Out;
  const auto Json = nlohmann::json::parse(R.Out);
  ASSERT_EQ(Json.size(), 5u);
  // plain lists each element with its count, each item followed by a blank.
  EXPECT_EQ(Json[0]["plain"], "H2 S O4 ");
  EXPECT_NEAR(Json[0]["monoisotopic_mass"].get<double>(), 97.967379, 1e-5);
  EXPECT_EQ(Json[1]["plain"], "C O2 ");
  // The hydrate's 5H2O is multiplied out and merged: O4 plus 5 O gives O9, and 5 times H2 gives
  // H10.
  EXPECT_EQ(Json[2]["plain"], "Cu S O9 H10 ");
  EXPECT_EQ(Json[3]["charge"], -3);
  const double Mono = Json[3]["monoisotopic_mass"];
  // For charge -3, three electron masses are added and the sum is divided by the size of the
  // charge.
  EXPECT_NEAR(Json[3]["mz"].get<double>(), (Mono + 3 * orvchem::ElectronMass) / 3, 1e-12);
  EXPECT_EQ(Json[4]["with_masses"], "13C1 1H4 ");  // reads back as written
  EXPECT_NEAR(Json[4]["monoisotopic_mass"].get<double>(), 13.00335484 + 4 * 1.007825032, 1e-9);
  // RDBE as C - H/2 + N/2 + 1 gives 1 - 0 + 0 + 1 = 2 for CO2.
  EXPECT_DOUBLE_EQ(Json[1]["rdbe"].get<double>(), 2.0);

  const CliRun Text = RunCli("formula 'NH4+'");
  for (const char* Expected : {"charge             +1", "m/z                18.033826", "RDBE"})
    EXPECT_NE(Text.Out.find(Expected), std::string::npos) << Expected << "\n" << Text.Out;
}

TEST(FormulaCli, TextNotReadWholeFailsNamingThePosition) {
  struct Case {
    const char* Text;
    const char* Message;
  };
  // Positions are one-based and point at the start of the offending part: the count after C at 2,
  // the unclosed bracket at 3, the unknown symbol Xq at 3.
  for (const Case& C : {Case{"C99999999999",
                             "count too large (at most 255 atoms of an entry) at "
                             "position 2"},
                        Case{"Ca(OH", "unbalanced bracket at position 3"},
                        Case{"H2Xq", "unknown element symbol at position 3"}}) {
    const CliRun R = RunCli(std::string("formula H2O '") + C.Text + "'");
    EXPECT_EQ(R.Status, 1) << C.Text;
    EXPECT_NE(R.Err.find(C.Message), std::string::npos) << R.Err;
    EXPECT_EQ(R.Out, "") << R.Out;  // nothing printed before the failure
  }
  // The component syntax stops at a count that does not fit an entry; the CLI says where.
  const CliRun Component = RunCli("formula --component-syntax 'C99999999999'");
  EXPECT_EQ(Component.Status, 1);
  EXPECT_NE(Component.Err.find("a mass or count above 255"), std::string::npos) << Component.Err;
}

// Every isotopologue of C2H6O summed atom by atom, centroided the same way, ionised once.
TEST(FormulaCli, IsotopePatternAgreesWithAnIndependentSum) {
  const CliRun R = RunCli("formula C2H5OH+ --pattern --resolution 10000 --threshold 0.001 --json");
  ASSERT_EQ(R.Status, 0) << R.Out;
  const auto Peaks = nlohmann::json::parse(R.Out)[0]["pattern"]["peaks"];

  // Fine holds every isotopologue as a (mass, probability) pair, starting from the empty molecule.
  // Each atom of C2H6O multiplies the list by that element's isotopes of nonzero abundance.
  std::vector<std::pair<double, double>> Fine{{0.0, 1.0}};
  for (int AtNum : {6, 6, 1, 1, 1, 1, 1, 1, 8}) {
    std::vector<std::pair<double, double>> Next;
    for (const auto& [M, P] : Fine)
      for (const orvchem::TIsotope& I : orvchem::IsotopesOf(AtNum))
        if (I.Abundance > 0.0) Next.emplace_back(M + I.Mass, P * I.Abundance);
    Fine.swap(Next);
  }
  // Sorting by mass lets neighbouring masses be merged in a single pass.
  std::sort(Fine.begin(), Fine.end());
  std::vector<std::pair<double, double>> Centroids;  // (sum of m*p, sum of p)
  double Previous = -1.0;
  for (const auto& [M, P] : Fine) {
    // A mass joins the current centroid when it lies within M/10000 of the previous mass, matching
    // the resolution of 10000 given on the command line. The centroid's mass is then the weighted
    // mean of its members.
    if (!Centroids.empty() && M - Previous < M / 10000.0) {
      Centroids.back().first += M * P;
      Centroids.back().second += P;
    } else {
      Centroids.emplace_back(M * P, P);
    }
    Previous = M;
  }
  double Top = 0.0;
  for (const auto& C : Centroids) Top = std::max(Top, C.second);
  std::vector<std::pair<double, double>> Expected;
  for (const auto& [MP, P] : Centroids)
    if (P / Top >= 0.00001) Expected.emplace_back(MP / P - orvchem::ElectronMass, 100.0 * P / Top);

  ASSERT_EQ(Peaks.size(), Expected.size()) << R.Out;
  for (std::size_t i = 0; i < Expected.size(); ++i) {
    EXPECT_NEAR(Peaks[i]["mz"].get<double>(), Expected[i].first, 1e-6) << i;
    EXPECT_NEAR(Peaks[i]["intensity"].get<double>(), Expected[i].second, 1e-4) << i;
  }
  // The first peak is the all-lightest isotopologue, 46.041865 for the neutral molecule, less one
  // electron.
  EXPECT_NEAR(Peaks[0]["mz"].get<double>(), 46.041865 - orvchem::ElectronMass, 1e-6);
  EXPECT_GE(Expected.size(), 3u);
}

TEST(FormulaCli, ShowsEntriesFormsAndWeights) {
  // The nominal weight counts D as 2: 2 * 2 + 16 = 20, so D2O differs from H2O.
  const CliRun R = RunCli("formula D2O --compare H2O");
  ASSERT_EQ(R.Status, 0);
  for (const char* Expected : {"D  atomic number 1, mass 2, count 2", "2D2 16O", "D2 O", "18.01534",
                               "18.010565", "nominal weight     20", "different from H2O"})
    EXPECT_NE(R.Out.find(Expected), std::string::npos) << Expected << "\n" << R.Out;
}

TEST(FormulaCli, JsonForEachFormula) {
  // --compare applies to every formula: Si(C1H3)4 multiplies out to C4 H12 and contains C1H4,
  // while the empty result read from CH4 gives code -2.
  const CliRun R = RunCli("formula --component-syntax 'Si(C1H3)4' CH4 --compare C1H4 --json");
  ASSERT_EQ(R.Status, 0);
  const auto Json = nlohmann::json::parse(R.Out);
  ASSERT_EQ(Json.size(), 2u);
  EXPECT_EQ(Json[0]["with_masses"], "28Si1 12C4 1H12 ");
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
    // mkdtemp rewrites the XXXXXX in Template's own buffer and creates the directory, or returns
    // nullptr on failure.
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Dir = Template;
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }

  // Loads an image the tool wrote; false when there is none.
  static bool Load(const std::string& Path, orvchem::TBitmap& Image) {
    std::ifstream In(Path, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // False when the bytes are not a readable PNG, as when no file was written and the read came
    // back empty.
    return Image.LoadFromPNG(Bytes);
  }

  // Counts every entry in Dir, so a test can tell whether the tool left anything besides its
  // output.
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
  // The corner pixel lies away from the glyphs and shows the plain form of the button-face colour.
  EXPECT_EQ(Image.Pixel(0, 0), orvchem::ColorToPlain(orvchem::clBtnFace));
  EXPECT_EQ(Files(), 1);  // no temporary file left beside it

  const std::string Narrow = PathOf("narrow.png");
  // --width fixes the image width whatever the formula's own width.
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
  // With --transparent, the given background colour shows at the corner.
  EXPECT_EQ(Image.Pixel(0, 0), orvchem::clYellow);
  int Red = 0;
  for (int Y = 0; Y < Image.Height(); ++Y)
    for (int X = 0; X < Image.Width(); ++X) Red += Image.Pixel(X, Y) == orvchem::clRed;
  EXPECT_GT(Red, 0);
}

TEST_F(FormulaImageCli, FailuresLeaveNoFile) {
  const std::string Out = PathOf("none.png");
  // Two formulas for one -o, an unknown alignment, a colour name where hex digits are expected and
  // a zero width are all refused with status 2.
  for (const char* Args : {"formula H2O O2 -o ", "formula H2O --align middle -o ",
                           "formula H2O --text-color red -o ", "formula H2O --width 0 -o "})
    EXPECT_EQ(RunCli(Args + Out).Status, 2) << Args;
  EXPECT_EQ(RunCli("formula H2O --align left").Status, 2);  // drawing options need -o
  EXPECT_EQ(RunCli("formula --component-syntax CH4 -o " + Out).Status, 1);  // nothing read
  EXPECT_EQ(RunCli("formula Xy -o " + Out).Status, 1);
  EXPECT_EQ(RunCli("formula H2O -o " + PathOf("missing/dir.png")).Status, 1);
  // None of the failed runs, including the one with an unwritable path, left a file in the
  // directory.
  EXPECT_EQ(Files(), 0);
}

TEST(FindFormulaCli, ListsMatchesInSearchOrder) {
  // Component search at nominal mass 46 within C10 H22 O5, plausible formulas only, lists C2 H6 O
  // before C H2 O2, and complete reports that the whole range was searched.
  const CliRun R =
      RunCli("findformula --component --mass 46 --high 'C10 H22 O5' --plausible --json");
  ASSERT_EQ(R.Status, 0);
  const auto Json = nlohmann::json::parse(R.Out);
  ASSERT_EQ(Json["matches"].size(), 2u);
  EXPECT_EQ(Json["matches"][0]["formula"], "C2 H6 O");
  EXPECT_EQ(Json["matches"][1]["formula"], "C H2 O2");
  EXPECT_EQ(Json["complete"], true);
}

TEST(FindFormulaCli, ExactModeWithLowerBoundAndLimit) {
  const std::string Search =
      "findformula --component --mass 180.063388 --exact --tol 0.001 --high 'C30 H60 N10 O15 S4' ";
  // With --exact, the search keeps exact masses within --tol 0.001. --max 1 stops at the first
  // match, here 180.064261, which is 0.000873 above the target.
  const CliRun First = RunCli(Search + "--max 1");
  ASSERT_EQ(First.Status, 0);
  EXPECT_NE(First.Out.find("C7 H16 O S2                  180.064261  +0.000873"), std::string::npos)
      << First.Out;
  EXPECT_NE(First.Out.find("1 match (stopped at --max)"), std::string::npos) << First.Out;

  // --low raises the lower bounds of C and O to 6 and leaves the others at 0; glucose's formula is
  // then the only match.
  const CliRun Glucose = RunCli(Search + "--low 'C6 O6'");
  ASSERT_EQ(Glucose.Status, 0);
  EXPECT_NE(Glucose.Out.find("bounds C 6-30 H 0-60 N 0-10 O 6-15 S 0-4"), std::string::npos)
      << Glucose.Out;
  EXPECT_NE(Glucose.Out.find("C6 H12 O6"), std::string::npos) << Glucose.Out;
  EXPECT_NE(Glucose.Out.find("\n1 match\n"), std::string::npos) << Glucose.Out;
}

TEST(FindFormulaCli, AccurateSearchSortsByErrorWithIons) {
  const CliRun R =
      RunCli("findformula --mass 180.042259 --ppm 5 --high 'C20 H40 N5 O10 S2' --max 1");
  ASSERT_EQ(R.Status, 0) << R.Out;
  EXPECT_NE(R.Out.find("error mDa"), std::string::npos) << R.Out;
  // The header ends in "RDBE" and a newline, and the 5 skips both, so the first row (the closest
  // formula, since rows are sorted by error) starts there.
  const std::size_t Header = R.Out.find("RDBE\n");
  ASSERT_NE(Header, std::string::npos) << R.Out;
  EXPECT_EQ(R.Out.substr(Header + 5, 7), "C9H8O4 ") << R.Out;
  EXPECT_NE(R.Out.find("\n1 match (stopped at --max)"), std::string::npos) << R.Out;

  const CliRun Ion = RunCli(
      "findformula --mass 181.049535 --ion '[M+H]+' --ppm 3 --high 'C20 H40 N5 O10' "
      "--plausible --json");
  ASSERT_EQ(Ion.Status, 0) << Ion.Out;
  const auto Json = nlohmann::json::parse(Ion.Out);
  EXPECT_EQ(Json["ion"], "[M+H]+");
  ASSERT_FALSE(Json["matches"].empty());
  EXPECT_EQ(Json["matches"][0]["formula"], "C9H8O4");
  EXPECT_LT(std::fabs(Json["matches"][0]["error_ppm"].get<double>()), 3.0);
  // 181.049535 is the protonated mass; the reported match is the neutral C9H8O4, whose RDBE is 9 -
  // 8/2 + 1 = 6.
  EXPECT_DOUBLE_EQ(Json["matches"][0]["rdbe"].get<double>(), 6.0);
  for (const auto& M : Json["matches"])  // even-electron only
    EXPECT_EQ(std::fmod(M["rdbe"].get<double>(), 1.0), 0.0) << M["formula"];
}

// The last combination of the component's search fits: the command lists it once and ends.
TEST(FindFormulaCli, ComponentSearchEndsWhenTheLastCombinationFits) {
  const CliRun Pinned = RunCli(
      "findformula --component --exact --tol 0.001 --mass 180.063388 --low 'C6 H12 O6' "
      "--high 'C6 H12 O6'");
  ASSERT_EQ(Pinned.Status, 0);
  EXPECT_NE(Pinned.Out.find("C6 H12 O6"), std::string::npos) << Pinned.Out;
  EXPECT_NE(Pinned.Out.find("\n1 match\n"), std::string::npos) << Pinned.Out;
  // Mass 0 is reached only by taking no atom at all; that one combination is listed and the search
  // is still complete.
  const CliRun Zero = RunCli("findformula --component --mass 0 --high 'C2 H4' --json");
  ASSERT_EQ(Zero.Status, 0);
  const auto Json = nlohmann::json::parse(Zero.Out);
  ASSERT_EQ(Json["matches"].size(), 1u);
  EXPECT_EQ(Json["complete"], true);
}

// The first 200 records of the sample whose formulas lie within the bounds: at their own
// exact masses the accurate search lists each record's formula, first or tied first.
TEST(FindFormulaCli, FindsTheOwnFormulasOfSampleRecords) {
  // Highest maps an atomic number to its largest allowed count and mirrors the --high string
  // below: C60 H120 N10 O20 S4 P2 Cl4 Br2 F6.
  const std::map<int, int> Highest = {{6, 60}, {1, 120}, {7, 10}, {8, 20}, {16, 4},
                                      {15, 2}, {17, 4},  {35, 2}, {9, 6}};
  char Path[] = "/tmp/orvnci5kXXXXXX";
  // mkstemp creates the file and fills in the XXXXXX; only the name is kept, and gunzip then
  // writes to that path.
  const int Fd = ::mkstemp(Path);
  ASSERT_GE(Fd, 0);
  ::close(Fd);
  ASSERT_EQ(std::system(
                ("gunzip -c '" ORV_BENCH_DATA_DIR "/nci5k.sdf.gz' > " + std::string(Path)).c_str()),
            0);
  orvchem::cli::RecordReader Reader(Path, {});
  orvchem::TCTab Tab(nullptr);
  orvchem::cli::Record Rec;
  std::vector<std::map<int, int>> Own;
  std::string Masses;
  while (Own.size() < 200 && Reader.Next(Tab, Rec)) {
    orvchem::TFormulaRec F;
    // Records that failed to read, have no formula or have an empty one are skipped without
    // counting toward 200.
    if (!Rec.Ok || !Tab.CalcMolecularFormula(F) || F.FLeng == 0) continue;
    std::map<int, int> Counts;
    // Entries are one-based and may repeat an element, so the counts are summed per atomic number.
    for (int i = 1; i <= F.FLeng; ++i) Counts[F.AtNum[i]] += F.AtCnt[i];
    const bool Fits = std::all_of(Counts.begin(), Counts.end(), [&](const auto& E) {
      return Highest.count(E.first) > 0 && E.second <= Highest.at(E.first);
    });
    if (!Fits) continue;
    char Mass[40];
    // %.17g prints enough digits for the mass to read back as the same double. The leading blank
    // lets all masses follow one --mass option.
    std::snprintf(Mass, sizeof Mass, " %.17g", orvchem::MonoisotopicMass(F));
    Masses += Mass;
    Own.push_back(Counts);
  }
  std::remove(Path);
  ASSERT_EQ(Own.size(), 200u);
  const CliRun R = RunCli(
      "findformula --ppm 3 --high 'C60 H120 N10 O20 S4 P2 Cl4 Br2 F6' "
      "--json --mass" +
      Masses);
  ASSERT_EQ(R.Status, 0);
  const auto Json = nlohmann::json::parse(R.Out);
  // The 200 masses after --mass give one JSON result per mass, in the same order.
  ASSERT_EQ(Json.size(), Own.size());
  for (std::size_t r = 0; r < Own.size(); ++r) {
    const auto& Matches = Json[r]["matches"];
    bool Listed = false;
    for (const auto& M : Matches) {
      std::map<int, int> Counts;
      for (const auto& E : M["entries"])
        if (E["count"].get<int>() > 0) Counts[E["atomic_number"]] += E["count"].get<int>();
      if (Counts != Own[r]) continue;
      Listed = true;
      // The record's own formula may tie for first place, but no listed match may have a smaller
      // absolute error.
      EXPECT_LE(std::fabs(M["error_mda"].get<double>()),
                std::fabs(Matches[0]["error_mda"].get<double>()) + 1e-9)
          << "record " << r << " ranks behind " << Matches[0]["formula"];
    }
    EXPECT_TRUE(Listed) << "mass " << Json[r]["mass"];
  }
}

// 256C2 was read as carbon of mass 0 (the byte wrapped) and printed as 0C2.
TEST(FormulaCli, MassOrCountBeyondAByteIsAnError) {
  // A mass or count above 255 fails with status 1 in both syntaxes, inside --compare, and when an
  // image is requested.
  for (const char* Args :
       {"formula --component-syntax 256C2", "formula --component-syntax 'H2 C300'",
        "formula --component-syntax H2O --compare '(C2)200'",
        "formula --component-syntax 256C2 -o /dev/null", "formula 256C2", "formula H2C300",
        "formula 256C2 -o /dev/null"})
    EXPECT_EQ(RunCli(Args).Status, 1) << Args;
  const CliRun R = RunCli("formula --component-syntax 'H2 C300'");
  // Position 4 points at C300 within "H2 C300".
  EXPECT_NE(R.Err.find("position 4: a mass or count above 255"), std::string::npos) << R.Err;
  // 255 still fits; the conventional syntax knows no carbon of mass 255, the component syntax
  // takes any mass.
  EXPECT_EQ(RunCli("formula --component-syntax 255C2 'C255'").Status, 0);
  // In conventional syntax C255 is carbon with a count of 255, which still fits.
  EXPECT_EQ(RunCli("formula C255").Status, 0);
}

// Formula text, weights and searches need no display control: only drawing an image loads
// fonts.
TEST(FormulaCli, OnlyDrawingLoadsFonts) {
  const std::string Image = ::testing::TempDir() + "formula_fonts.png";
  for (const char* Args :
       {"formula H2O --json", "formula --component-syntax 'C6 H12 O6' --compare 'C6' --pattern",
        "findformula --mass 180.063388 --ppm 5 --high 'C10 H20 O10' --low C1",
        "findformula --component --exact --tol 0.01 --mass 180.063388 --high 'C10 H20 O10'"}) {
    const auto Fonts = orvchem::test::FontFilesOpened(Args);
    // An empty result means the run could not be traced, so the test is skipped instead of
    // failing.
    if (!Fonts) GTEST_SKIP() << "strace cannot be run here";
    // The message operands, front() included, are evaluated only when the expectation fails, that
    // is, when the list is not empty.
    EXPECT_TRUE(Fonts->empty()) << Args << " opens " << Fonts->front();
  }
  const auto Fonts = orvchem::test::FontFilesOpened("formula H2O -o " + Image);
  // Here a missing trace is a failure rather than a skip, since drawing an image must open at
  // least one font.
  ASSERT_TRUE(Fonts.has_value());
  EXPECT_FALSE(Fonts->empty());
}

TEST(FindFormulaCli, BadArgumentsExitWithTwo) {
  // Each run is refused with status 2: unreadable numbers, a high bound without counts, a low
  // bound outside or above the high bound, options of the other search mode, conflicting or
  // missing tolerances, an unknown ion, a zero --max or mass, and a repeated --mass in component
  // mode.
  for (const char* Args :
       {"findformula --mass abc --high C10", "findformula --mass 46 --high CH4",
        "findformula --mass 46 --high C10 --low N1", "findformula --mass 46 --high C2 --low C3",
        "findformula --mass 46 --high C10 --tol 0.1", "findformula --mass 46 --high C10 --max 0",
        "findformula --component --mass 46 --exact --tol -1 --high C10",
        "findformula --component --mass 46 --high C10 --tol 0.1",
        "findformula --mass 46 --high C10 --ion '[M+K]+'",
        "findformula --mass 46 --high C10 --ppm x",
        "findformula --mass 46 --high C10 --ppm 3 --mda 1",
        "findformula --mass 46 --high C10 --exact",
        "findformula --component --mass 46 --high C10 --ppm 3", "findformula --mass 0 --high C10",
        "findformula --component --mass 46 --mass 47 --high C10",
        // a tolerance that lets every combination through is refused, not collected
        "findformula --mass 500 --ppm 1e9 --high 'C100 H200 N20 O30 S5 P5'",
        "findformula --mass 500 --ppm 1e9 --max 1 --high 'C100 H200 N20 O30 S5 P5'"}) {
    EXPECT_EQ(RunCli(Args).Status, 2) << Args;
  }
}

}  // namespace
