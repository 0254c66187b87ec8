// orvchem search, run as the built tool in a temporary directory that holds a small SD file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cstruct/sample.h"
#include "tools/cli_runner.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string Data = ORV_TEST_DATA_DIR "/";

// Records where the default search and RDKit's HasSubstructMatch disagree, as the comparison
// script prints them (query, file, record, orvchem, RDKit, name); docs/aromaticity.md gives
// the reason for each.
const std::string KnownDifferences = "";

// Standard output of a shell command; stderr is dropped.
std::string Capture(const std::string& Command) {
  std::string Out;
  FILE* Pipe = popen((Command + " 2>/dev/null").c_str(), "r");
  if (Pipe == nullptr) return Out;
  char Buf[4096];
  for (std::size_t N; (N = std::fread(Buf, 1, sizeof Buf, Pipe)) > 0;) Out.append(Buf, N);
  pclose(Pipe);
  return Out;
}

struct Atom {
  const char* Symbol;
};
using Bond = std::array<int, 3>;  // first atom, second atom, type

// One SD record in the molfile layout, all coordinates 0.
std::string SDRecord(const std::string& Name, const std::vector<const char*>& Atoms,
                     const std::vector<Bond>& Bonds) {
  char Line[96];
  std::string Text = Name + "\n  test\n\n";
  std::snprintf(Line, sizeof Line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n",
                static_cast<int>(Atoms.size()), static_cast<int>(Bonds.size()));
  Text += Line;
  for (const char* Symbol : Atoms) {
    std::snprintf(Line, sizeof Line,
                  "    0.0000    0.0000    0.0000 %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                  Symbol);
    Text += Line;
  }
  for (const Bond& B : Bonds) {
    std::snprintf(Line, sizeof Line, "%3d%3d%3d  0\n", B[0], B[1], B[2]);
    Text += Line;
  }
  return Text + "M  END\n$$$$\n";
}

// Record 3 declares no atoms and is refused by the reader.
std::string Library() {
  return SDRecord("benzoic acid", {"C", "C", "C", "C", "C", "C", "C", "O", "O"},
                  {{1, 2, 2},
                   {2, 3, 1},
                   {3, 4, 2},
                   {4, 5, 1},
                   {5, 6, 2},
                   {6, 1, 1},
                   {1, 7, 1},
                   {7, 8, 2},
                   {7, 9, 1}}) +
         SDRecord("cyclohexanol", {"C", "C", "C", "C", "C", "C", "O"},
                  {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {1, 7, 1}}) +
         SDRecord("empty", {}, {}) +
         SDRecord("acetamide", {"C", "C", "O", "N"}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}) +
         SDRecord("2-pyrrolidone", {"N", "C", "C", "C", "C", "O"},
                  {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}, {2, 6, 2}});
}

class SearchCliTest : public ::testing::Test {
 protected:
  using Run = orvchem::test::CliRun;

  void SetUp() override {
    std::string Template = (std::filesystem::temp_directory_path() / "orv_search_XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Dir = Template;
    std::ofstream(Dir / "library.sdf") << Library();
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  // Runs the tool in Dir: "search <Args>" with the library as the last file.
  Run Search(const std::string& Args) const {
    return orvchem::test::RunCli("search " + Args + " library.sdf", {Dir.string(), std::nullopt});
  }

  std::filesystem::path Dir;
};

TEST_F(SearchCliTest, ListsTheRecordsThatHoldTheQueryAndReportsBadOnes) {
  const Run R = Search(Data + "query_carboxylic_acid.mol");
  EXPECT_EQ(R.Out, "library.sdf record 1: benzoic acid\n");
  EXPECT_EQ(R.Status, 1);
  EXPECT_THAT(R.Err, HasSubstr("library.sdf: record 3, line"));
  EXPECT_EQ(std::count(R.Err.begin(), R.Err.end(), '\n'), 1);
}

TEST_F(SearchCliTest, BondTypesAgreeUnlessAnyBondIsGiven) {
  const std::string Query = Data + "query_benzene.mol";
  EXPECT_EQ(Search("--any-bond " + Query).Out,
            "library.sdf record 1: benzoic acid\nlibrary.sdf record 2: cyclohexanol\n");
  EXPECT_EQ(Search(Query).Out, "library.sdf record 1: benzoic acid\n");
  EXPECT_EQ(Search("--bonds " + Query).Out, "library.sdf record 1: benzoic acid\n");
  EXPECT_EQ(Search("--bonds --any-bond " + Query).Status, 2);
}

TEST_F(SearchCliTest, AttributesKeepChainAtomsOffRings) {
  const std::string Query = Data + "query_amide.mol";
  EXPECT_EQ(Search(Query).Out,
            "library.sdf record 4: acetamide\nlibrary.sdf record 5: 2-pyrrolidone\n");
  EXPECT_EQ(Search("--attributes " + Query).Out, "library.sdf record 4: acetamide\n");
}

TEST_F(SearchCliTest, CountPrintsOnlyTheNumber) {
  EXPECT_EQ(Search("--count --any-bond " + Data + "query_cyclohexane.mol").Out, "2\n");
  EXPECT_EQ(Search("--count " + Data + "query_cyclohexane.mol").Out, "1\n");
}

TEST_F(SearchCliTest, JsonListsMatchesWithTheirMarkedAtoms) {
  const Run R = Search("--json --bonds " + Data + "query_amide.mol");
  const auto Json = nlohmann::json::parse(R.Out);
  EXPECT_EQ(Json["searched"], 4);
  EXPECT_EQ(Json["count"], 2);
  ASSERT_EQ(Json["matches"].size(), 2u);
  EXPECT_EQ(Json["matches"][0]["record"], 4);
  EXPECT_EQ(Json["matches"][0]["name"], "acetamide");
  EXPECT_THAT(Json["matches"][0]["matched_atoms"].get<std::vector<int>>(), ElementsAre(2, 3, 4));
  EXPECT_THAT(Json["matches"][1]["matched_atoms"].get<std::vector<int>>(), ElementsAre(1, 2, 6));
}

TEST_F(SearchCliTest, TraceOnlyWhenAsked) {
  Search(Data + "query_amide.mol");
  EXPECT_FALSE(std::filesystem::exists(Dir / "substrct.txt"));
  Search("--kekule --trace " + Data + "query_amide.mol");
  std::ifstream In(Dir / "substrct.txt");
  std::string First;
  std::getline(In, First);
  EXPECT_EQ(First, "level=0  0 0 3 1");  // the oxygen of acetamide
}

// The default compares aromatic bonds as one class: a Kekule benzene query finds benzene in
// its other Kekule form and stored with aromatic bonds, not cyclohexene; --kekule compares
// the bonds as stored.
TEST_F(SearchCliTest, AromaticBondsMatchWhateverTheirKekuleForm) {
  const std::vector<const char*> Ring = {"C", "C", "C", "C", "C", "C", "O"};
  std::ofstream(Dir / "forms.sdf")
      << SDRecord("other form", Ring,
                  {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 2}, {1, 7, 1}})
      << SDRecord("aromatic", Ring,
                  {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {1, 7, 1}})
      << SDRecord("cyclohexene", Ring,
                  {{1, 2, 2}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {1, 7, 1}});
  const auto Run = [this](const std::string& Args) {
    return orvchem::test::RunCli("search " + Args + " " + Data + "query_benzene.mol forms.sdf",
                                 {Dir.string(), std::nullopt});
  };
  EXPECT_EQ(Run("").Out, "forms.sdf record 1: other form\nforms.sdf record 2: aromatic\n");
  const std::string Kekule = Run("--kekule").Out;
  EXPECT_EQ(std::count(Kekule.begin(), Kekule.end(), '\n'), 1) << Kekule;
  EXPECT_EQ(Run("--count --any-bond").Out, "3\n");
  const auto Json = nlohmann::json::parse(Run("--json").Out);
  EXPECT_EQ(Json["bonds"], "aromatic");
  EXPECT_THAT(Json["matches"][1]["matched_atoms"].get<std::vector<int>>(),
              ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(Run("--trace").Status, 2);
  EXPECT_EQ(Run("--kekule --any-bond").Status, 2);
}

// Records are searched on several workers and reported in input order: the same bytes for
// any number of jobs, records that fail included (the library has one in its middle).
TEST_F(SearchCliTest, SameBytesForAnyNumberOfJobs) {
  const std::string Sample = orvchem::test::ShellQuote(orvchem::test::SamplePath());
  for (const std::string Options :
       {"", "--json --attributes", "--count --any-bond", "--json --count"}) {
    const std::string Args = Options + " " + Data + "query_amide.mol " + Sample;
    const Run One = Search("--jobs 1 " + Args);
    ASSERT_EQ(One.Status, 1) << One.Err;  // library.sdf record 3
    ASSERT_FALSE(One.Out.empty());
    for (const char* Jobs : {"2", "5"}) {
      const Run Many = Search(std::string("--jobs ") + Jobs + " " + Args);
      EXPECT_EQ(Many.Status, One.Status);
      EXPECT_TRUE(Many.Out == One.Out) << Options << " --jobs " << Jobs;
      EXPECT_EQ(Many.Err, One.Err);
    }
  }
}

// The trace is one file written in search order, so a traced search runs on one job
// whatever --jobs says.
TEST_F(SearchCliTest, TraceIsTheSameForAnyNumberOfJobs) {
  const auto TraceOf = [this](const std::string& Jobs) {
    std::filesystem::remove(Dir / "substrct.txt");
    Search("--kekule --trace --jobs " + Jobs + " " + Data + "query_amide.mol");
    std::ifstream In(Dir / "substrct.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  };
  const std::string One = TraceOf("1");
  EXPECT_FALSE(One.empty());
  EXPECT_TRUE(TraceOf("4") == One);
}

// A search draws nothing, so it loads no fonts.
TEST_F(SearchCliTest, LoadsNoFonts) {
  for (const char* Options : {"--count", "--json --attributes"}) {
    const auto Fonts = orvchem::test::FontFilesOpened(
        std::string("search ") + Options + " " + Data + "query_amide.mol library.sdf",
        {Dir.string(), std::nullopt});
    if (!Fonts) GTEST_SKIP() << "strace cannot be run here";
    EXPECT_TRUE(Fonts->empty()) << Options << " opens " << Fonts->front();
  }
}

TEST_F(SearchCliTest, JobsMustBePositive) {
  EXPECT_EQ(Search("--jobs 0 " + Data + "query_amide.mol").Status, 2);
}

TEST_F(SearchCliTest, UnusableQueryOrArguments) {
  Run R = Search(Data + "no_such_query.mol");
  EXPECT_EQ(R.Status, 1);
  EXPECT_THAT(R.Err, HasSubstr("no_such_query.mol"));
  EXPECT_EQ(R.Out, "");
  R = Search("--no-such-option " + Data + "query_amide.mol");
  EXPECT_EQ(R.Status, 2);
}

// With default options the search counts what RDKit's HasSubstructMatch counts for Kekule
// queries over RDKit's cdk2 set, whose molecules are stored in Kekule form.
TEST(SearchAgainstRDKit, DefaultOptionsCountAsHasSubstructMatch) {
  const std::string Cdk2 = "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf";
  if (!std::filesystem::exists(Cdk2)) GTEST_SKIP() << "RDKit's cdk2.sdf (rdkit-data) is absent";
  if (std::system("/usr/bin/python3 -c 'import rdkit' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "RDKit for /usr/bin/python3 is absent";
  for (const char* Name : {"query_nitrile.mol", "query_cyclohexane.mol", "query_ester.mol"}) {
    const std::string Query = Data + Name;
    const std::string Script =
        "from rdkit import Chem\n"
        "q = Chem.MolFromMolFile('" +
        Query +
        "')\n"
        "ms = Chem.SDMolSupplier('" +
        Cdk2 +
        "')\n"
        "print(sum(1 for m in ms if m is not None and m.HasSubstructMatch(q)))\n";
    const std::string Rdkit = Capture("/usr/bin/python3 -c \"" + Script + "\"");
    const std::string Ours =
        Capture(std::string(ORV_CLI_PATH) + " search --count " + Query + " " + Cdk2);
    ASSERT_FALSE(Rdkit.empty()) << Name;
    EXPECT_EQ(Ours, Rdkit) << Name;
  }
}

// The default search counts what RDKit's HasSubstructMatch counts for Kekule queries written
// by RDKit, record by record over the records both read, on the sample and RDKit's own data
// files; docs/aromaticity.md lists the records where they still differ, which this test
// allows and no others.
TEST(SearchAgainstRDKit, AromaticQueriesCountAsHasSubstructMatch) {
  if (std::system("/usr/bin/python3 -c 'import rdkit' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "RDKit for /usr/bin/python3 is absent (python3-rdkit)";
  std::string Files = orvchem::test::ShellQuote(orvchem::test::SamplePath());
  for (const char* File : {"/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
                           "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                           "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
                           "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf"}) {
    if (std::filesystem::exists(File)) Files += std::string(" ") + File;
  }
  const std::string Differences =
      Capture("/usr/bin/python3 " ORV_TEST_DATA_DIR "/../tools/rdkit_search_compare.py " +
              std::string(ORV_CLI_PATH) + " " + Data + "aromatic_queries " + Files);
  EXPECT_EQ(Differences, KnownDifferences);
}

}  // namespace
