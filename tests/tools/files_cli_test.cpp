// orvchem info and convert, run as the built tool.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cstruct/sample.h"
#include "tools/cli_runner.h"

namespace {

using ::testing::HasSubstr;

// Literal concatenation adds the trailing slash, so file names are appended directly.
const std::string Data = ORV_TEST_DATA_DIR "/";

using orvchem::test::CliRun;
using orvchem::test::RunCli;

// Parses each line of the output as one JSON object; a line that is not JSON makes parse throw and
// fails the test, and empty text gives an empty vector.
std::vector<nlohmann::json> JsonLines(const std::string& Text) {
  std::vector<nlohmann::json> Lines;
  std::istringstream In(Text);
  for (std::string Line; std::getline(In, Line);) Lines.push_back(nlohmann::json::parse(Line));
  return Lines;
}

// Files stay in the shared temporary folder between runs, so tests that check a file's absence
// remove it first.
std::string Temp(const std::string& Name) {
  return ::testing::TempDir() + "files_cli_" + Name;
}

TEST(FilesCliTest, InfoListsEveryRecordOfAnSDFile) {
  const CliRun R = RunCli("info " + Data + "files_good.sdf");
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_THAT(R.Out,
              HasSubstr("record 1 (line 1): \"ethanol\", 3 atoms, 2 bonds, CAS 64-17-5, ok"));
  EXPECT_THAT(R.Out, HasSubstr("> MELTP: -114.1"));
  EXPECT_THAT(R.Out, HasSubstr("record 3 (line"));
}

TEST(FilesCliTest, InfoJsonReportsRefusedRecordsToo) {
  const CliRun R = RunCli("info --json " + Data + "files_broken.sdf");
  // Status 1 because some records are refused, yet all seven are still reported.
  EXPECT_EQ(R.Status, 1);
  const std::vector<nlohmann::json> Records = JsonLines(R.Out);
  ASSERT_EQ(Records.size(), 7u) << R.Out;
  const struct {
    bool Ok;
    int ErrorLine;
  } Expected[] = {{true, 0},    {false, 15}, {false, 87}, {false, 94},
                  {false, 102}, {true, 0},   {true, 0}};
  for (std::size_t I = 0; I < Records.size(); ++I) {
    const nlohmann::json& J = Records[I];
    EXPECT_EQ(J["record"], I + 1);
    EXPECT_EQ(J["ok"], Expected[I].Ok) << J;
    if (!Expected[I].Ok) {
      EXPECT_EQ(J["error_line"], Expected[I].ErrorLine) << J;
      EXPECT_TRUE(J["error"].is_string());
    }
    // Every record, refused or not, carries all five keys.
    for (const char* Key : {"name", "atoms", "bonds", "cas", "items"}) EXPECT_TRUE(J.contains(Key));
  }
  EXPECT_EQ(Records[5]["cas"], "71-43-2");
  EXPECT_EQ(Records[5]["atoms"], 6);
  EXPECT_EQ(Records[6]["name"], "acetate");  // the last record lacks its "$$$$"
}

TEST(FilesCliTest, InfoJsonCarriesTheStructureAnalysisWithoutLosingTheAtomCount) {
  const CliRun R = RunCli("info --json --atoms " + Data + "files_ethanol.mol");
  EXPECT_EQ(R.Status, 0) << R.Err;
  const std::vector<nlohmann::json> Records = JsonLines(R.Out);
  ASSERT_EQ(Records.size(), 1u) << R.Out;
  const nlohmann::json& J = Records[0];
  // The atom count stays at the three atoms of the file even though the analysis counts six
  // hydrogens.
  EXPECT_EQ(J["atoms"], 3);
  EXPECT_EQ(J["formula"], "C2 H6 O");
  // C2H6O weighs about 46.07, and the tolerance is 0.001.
  EXPECT_NEAR(J["weight"].get<double>(), 46.0695, 1e-3);
  EXPECT_EQ(J["hydrogens"], 6);
  EXPECT_EQ(J["rings"], 0);
  EXPECT_EQ(J["groups"]["AnyOH"], 1);
  EXPECT_EQ(J["atom_table"].size(), 3u);
}

TEST(FilesCliTest, InfoFindsClearTextByContentAndHonoursFormat) {
  CliRun R = RunCli("info --json " + Data + "files_ethene.txt");
  EXPECT_EQ(R.Status, 0) << R.Err;
  std::vector<nlohmann::json> Records = JsonLines(R.Out);
  // With no format given, the content alone identifies the file as one record.
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(Records[0]["name"], "ethene");
  EXPECT_EQ(Records[0]["bonds"], 1);

  // Forced to a molfile, the first line is the name and the fourth the counts.
  R = RunCli("info --json --format mol " + Data + "files_ethene.txt");
  Records = JsonLines(R.Out);
  ASSERT_EQ(Records.size(), 1u);
  // The record name then comes from the text's first line.
  EXPECT_EQ(Records[0]["name"], "Written by hand");
  // An unsupported format name is an argument error, status 2.
  EXPECT_EQ(RunCli("info --format xyz " + Data + "files_ethene.txt").Status, 2);
}

TEST(FilesCliTest, ConvertSkipsBrokenRecordsAndNamesThem) {
  const std::string Out = Temp("broken_out.sdf");
  // Removed first so that the later info reads only what this convert wrote.
  std::filesystem::remove(Out);
  const CliRun R = RunCli("convert " + Data + "files_broken.sdf " + Out);
  EXPECT_EQ(R.Status, 1);
  const std::string File = Data + "files_broken.sdf";
  EXPECT_THAT(R.Err,
              HasSubstr(File + ": record 2, line 15: 64 atoms; a structure holds at most 63"));
  EXPECT_THAT(R.Err, HasSubstr(File + ": record 3, line 87: Invalid numeric format"));
  EXPECT_THAT(R.Err, HasSubstr(File + ": record 4, line 94:"));
  EXPECT_THAT(R.Err, HasSubstr(File + ": record 5, line 102: bond type"));
  // The converted file is read back with info, and its record names are compared in order.
  const std::vector<nlohmann::json> Written = JsonLines(RunCli("info --json " + Out).Out);
  std::vector<std::string> Names;
  for (const nlohmann::json& J : Written) Names.push_back(J["name"]);
  // Four records come back out of the seven in the input.
  EXPECT_THAT(Names, ::testing::ElementsAre("ethanol", "bondtype8", "benzene", "acetate"));
  // Written[2] is the third record written, benzene.
  EXPECT_EQ(Written[2]["cas"], "71-43-2");  // data items are written with the record
  EXPECT_EQ(Written[2]["items"]["CAS_RN"], "71-43-2");
}

// An element symbol the reader does not know: the atom reads as atomic number 0 as it always
// did, info names the symbol and its line in the text and the JSON, and convert writes the
// symbol back rather than "*".
TEST(FilesCliTest, UnknownSymbolsAreNamedAndWrittenBack) {
  const std::string In = Temp("unknown.sdf"), Out = Temp("unknown_out.sdf");
  std::ofstream(In) << "odd\n  orvchem\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
                       "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                       "    1.5000    0.0000    0.0000 Xx  0  0  0  0  0  0  0  0  0  0  0  0\n"
                       "  1  2  1  0\nM  END\n$$$$\n";
  const CliRun Text = RunCli("info " + In);
  EXPECT_EQ(Text.Status, 0) << Text.Err;
  // Info still exits with status 0: the symbol is a warning, not a failure.
  EXPECT_THAT(Text.Out, HasSubstr("  warning at line 6: unknown element symbol \"Xx\": atom 2 "
                                  "read as atomic number 0, left out of formula and weight\n"));
  const std::vector<nlohmann::json> Json = JsonLines(RunCli("info --json " + In).Out);
  ASSERT_EQ(Json.size(), 1u);
  EXPECT_EQ(Json[0]["warnings"][0]["line"], 6);
  EXPECT_THAT(Json[0]["warnings"][0]["message"].get<std::string>(), HasSubstr("\"Xx\""));
  // Only the carbon counts, with its three hydrogens; the unknown atom adds nothing.
  EXPECT_THAT(Json[0]["formula"].get<std::string>(), HasSubstr("H3"));  // the carbon only
  ASSERT_EQ(RunCli("convert " + In + " " + Out).Status, 0);
  std::ifstream Written(Out);
  const std::string Back((std::istreambuf_iterator<char>(Written)), {});
  // The unknown symbol is written back with its own atom line.
  EXPECT_THAT(Back, HasSubstr(" Xx  0  0"));
  EXPECT_THAT(Back, ::testing::Not(HasSubstr(" *   0")));
}

TEST(FilesCliTest, ConvertRoundTripThroughContab) {
  const std::string Contab = Temp("good.ctab"), Back = Temp("good_back.sdf");
  // SD to control table and back again, with each step required to succeed.
  ASSERT_EQ(RunCli("convert " + Data + "files_good.sdf " + Contab).Status, 0);
  ASSERT_EQ(RunCli("convert " + Contab + " " + Back).Status, 0);
  const auto Before = JsonLines(RunCli("info --json " + Data + "files_good.sdf").Out);
  const auto After = JsonLines(RunCli("info --json " + Back).Out);
  ASSERT_EQ(Before.size(), After.size());
  for (std::size_t I = 0; I < Before.size(); ++I) {
    // Only name, atom and bond counts are compared record by record.
    for (const char* Key : {"name", "atoms", "bonds"}) EXPECT_EQ(Before[I][Key], After[I][Key]);
  }
}

TEST(FilesCliTest, ConvertToMolConnXAndMolfile) {
  const std::string Mcx = Temp("good.out"), Mol = Temp("ethanol.mol");
  ASSERT_EQ(RunCli("convert --to mcx " + Data + "files_good.sdf " + Mcx).Status, 0);
  std::ifstream In(Mcx);
  const std::string Text((std::istreambuf_iterator<char>(In)), {});
  // Record 1, ethanol: its 3 atoms and 2 bonds follow the record number.
  EXPECT_THAT(Text, HasSubstr("MOLCONNX 1 3 2\nNAME ethanol\n"));
  // Record 3 has 6 atoms and 6 bonds.
  EXPECT_THAT(Text, HasSubstr("MOLCONNX 3 6 6\n"));
  ASSERT_EQ(RunCli("convert " + Data + "files_ethanol.mol " + Mol).Status, 0);
  const auto Records = JsonLines(RunCli("info --json " + Mol).Out);
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(Records[0]["name"], "ethanol");
}

std::string WriteTemp(const std::string& Name, const std::string& Text) {
  const std::string Path = Temp(Name);
  // Binary mode writes the text byte for byte, NULs included.
  std::ofstream(Path, std::ios::binary) << Text;
  return Path;
}

std::string ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), {});
}

TEST(FilesCliTest, StandardInputPipesAndGzipGiveEveryRecord) {
  const std::string Good = Data + "files_good.sdf";
  const auto Direct = JsonLines(RunCli("info --json " + Good).Out);
  ASSERT_EQ(Direct.size(), 3u);
  const std::string Gz = Temp("good.sdf.gz"), Hidden = Temp("good_gz_without_suffix");
  // Hidden is the same gzip data without the .gz suffix, so it can only be recognised by its
  // content; std::system returns 0 only when both commands succeed.
  ASSERT_EQ(std::system(("gzip -c " + Good + " > " + Gz + " && cp " + Gz + " " + Hidden).c_str()),
            0);
  const std::string Text = ReadFile(Good);
  const struct {
    std::string Args;
    std::optional<std::string> Stdin;
  } Runs[] = {{"info --json -", Text},
              {"info --json /dev/stdin", Text},
              {"info --json " + Gz, std::nullopt},
              {"info --json " + Hidden, std::nullopt},
              {"info --json -", ReadFile(Gz)}};
  for (const auto& Run : Runs) {
    const CliRun R = RunCli(Run.Args, {.Dir = {}, .Stdin = Run.Stdin});
    EXPECT_EQ(R.Status, 0) << Run.Args << R.Err;
    const auto Records = JsonLines(R.Out);
    ASSERT_EQ(Records.size(), Direct.size()) << Run.Args;
    for (std::size_t I = 0; I < Records.size(); ++I) {
      // Each way of reading must give the same records, by name and formula, as reading the file
      // directly.
      EXPECT_EQ(Records[I]["name"], Direct[I]["name"]) << Run.Args;
      EXPECT_EQ(Records[I]["formula"], Direct[I]["formula"]) << Run.Args;
    }
  }
  const CliRun Piped =
      RunCli("search --count " + Data + "query_benzene.mol -", {.Dir = {}, .Stdin = Text});
  EXPECT_EQ(Piped.Status, 0) << Piped.Err;
  // The count from standard input must equal the count from the file.
  EXPECT_EQ(Piped.Out, RunCli("search --count " + Data + "query_benzene.mol " + Good).Out);
}

TEST(FilesCliTest, InputsThatAreNoStructureFileAreNamed) {
  // Ninety-five atoms, forty hydrogens then fifty-five carbons, so 95 - 40 = 55 in the expected
  // message.
  std::string Big = "big\n\n\n 95  0  0  0  0  0  0  0  0  0999 V2000\n";
  for (int I = 0; I < 95; ++I)
    Big += "    0.0000    0.0000    0.0000 " + std::string(I < 40 ? "H " : "C ") +
           "  0  0  0  0  0  0  0  0  0  0  0  0\n";
  const struct {
    const char* Name;
    std::string Text;
    const char* Message;
  } Cases[] = {
      {"empty.sdf", "", "no records"},
      {"smiles.smi", "CCO ethanol\n", "SMILES: not supported, convert it to an SD file"},
      {"mol.cml", "<?xml version=\"1.0\"?>\n<cml/>\n",
       "CML: not supported, convert it to an SD file"},
      {"binary.sdf", std::string("\0\1\2\3", 4), "binary data: not a structure file"},
      {"v3000.mol", "v3\n\n\n  0  0  0     0  0            999 V3000\nM  END\n",
       "line 4: V3000 molfile: not supported, convert it to V2000"},
      {"big.sdf", Big + "M  END\n$$$$\n",
       "line 4: 95 atoms; a structure holds at most 63 (55 without its explicit hydrogens"},
      {"broken.mol", "x\n\n\nabc\n", "line 4: broken counts line"},
      {"cut.mol", "cut\n\n\n  3  0\n    0.0000    0.0000    0.0000 C   0  0\n",
       "line 6: record ends inside its atom block (1 of 3 atoms)"},
  };
  for (const auto& C : Cases) {
    const std::string Path = WriteTemp(C.Name, C.Text);
    const CliRun R = RunCli("info " + Path);
    EXPECT_EQ(R.Status, 1) << C.Name;
    // A failed record is listed with the others; a file without records is an error.
    EXPECT_THAT(R.Out + R.Err, HasSubstr(C.Message)) << C.Name;
    // Every message names the file it came from.
    EXPECT_THAT(R.Out + R.Err, HasSubstr(Path)) << C.Name;
  }
}

// A bond type below 1 is read as a single bond, the read fails and the line is named; the
// record written back has each bond once.
TEST(FilesCliTest, BondTypeBelowOneIsNamedAndWrittenOnce) {
  const std::string In = WriteTemp("type0.sdf",
                                   "t0\n\n\n  2  1\n"
                                   "    0.0000    0.0000    0.0000 C   0  0\n"
                                   "    1.5000    0.0000    0.0000 C   0  0\n"
                                   "  1  2  0\nM  END\n$$$$\n");
  const std::string Out = Temp("type0_out.sdf");
  const CliRun R = RunCli("convert " + In + " " + Out);
  EXPECT_EQ(R.Status, 1);
  EXPECT_THAT(R.Err, HasSubstr(In + ": record 1, line 7: bond type 0 outside 1..4"));
  // The counts line written back holds one bond.
  EXPECT_THAT(ReadFile(Out), HasSubstr("\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"));
  // The bond is written once, with type 1.
  EXPECT_THAT(ReadFile(Out), HasSubstr("\n  1  2  1  0\nM  END\n"));
}

// Charges, isotopes, stereo and coordinates survive SD -> SD as another toolkit sees them.
TEST(FilesCliTest, RoundTripAgreesWithAPeerToolkit) {
  const std::string Script = ORV_TEST_DATA_DIR "/../tools/peer_roundtrip.py";
  const std::string Report = Temp("peer_report.txt");
  // Both of the script's outputs go to the report, which explains any failure or skip.
  const int Raw = std::system(("/usr/bin/python3 " + Script + " " + ORV_CLI_PATH + " " + Data +
                               "peer_sample.sdf > " + Report + " 2>&1")
                                  .c_str());
  const int Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
  // Exit status 77 or 127 makes the test skip rather than fail.
  if (Status == 77 || Status == 127) GTEST_SKIP() << "RDKit not available: " << ReadFile(Report);
  EXPECT_EQ(Status, 0) << ReadFile(Report);
}

// Records are converted on several workers and written in input order: the same file for
// any number of jobs, in every layout, and the same messages for records that fail.
TEST(FilesCliTest, ConvertWritesTheSameBytesForAnyNumberOfJobs) {
  const auto ReadAll = [](const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  };
  const std::string Sample = orvchem::test::ShellQuote(orvchem::test::SamplePath());
  for (const std::string& Input : {Sample, Data + "files_broken.sdf"}) {
    for (const char* Ext : {"sdf", "mol", "ctab", "mcx"}) {
      const std::string OneOut = Temp(std::string("jobs1.") + Ext);
      // The single-job output is the reference for each input and layout.
      const CliRun One = RunCli("convert --jobs 1 " + Input + " " + OneOut);
      const std::string Expected = ReadAll(OneOut);
      // Guards against two empty reads comparing equal.
      ASSERT_FALSE(Expected.empty()) << One.Err;
      for (const char* Jobs : {"2", "5"}) {
        const std::string Out = Temp(std::string("jobs") + Jobs + "." + Ext);
        const CliRun Many = RunCli(std::string("convert --jobs ") + Jobs + " " + Input + " " + Out);
        EXPECT_EQ(Many.Status, One.Status);
        EXPECT_EQ(Many.Err, One.Err);
        // Compared with == inside EXPECT_TRUE, so a mismatch prints the case rather than the whole
        // files.
        EXPECT_TRUE(ReadAll(Out) == Expected) << Input << " to " << Ext << " --jobs " << Jobs;
      }
    }
  }
}

// A convert that reads no record writes nothing: an existing target stays as it was and a
// new one is not created; the reason is named.
TEST(FilesCliTest, ConvertThatReadsNoRecordLeavesTheTarget) {
  // 64 atoms is over the limit of 63, so the file yields no record.
  const std::string NoRecord = WriteTemp("no_record.sdf", "big\n\n\n 64  0\nM  END\n$$$$\n");
  const std::string Binary = WriteTemp("binary.sdf", std::string("\x01\x02\0\x03", 4));
  for (const std::string& In : {NoRecord, Binary}) {
    // Rewritten on each loop, so every input starts from the same existing target.
    const std::string Keep = WriteTemp("keep.sdf", "precious\n");
    CliRun R = RunCli("convert " + In + " " + Keep);
    EXPECT_EQ(R.Status, 1) << In;
    EXPECT_EQ(ReadFile(Keep), "precious\n") << In;
    // The message names the target it left alone.
    EXPECT_THAT(R.Err, HasSubstr(Keep + ": no record converted: not written"));
    const std::string Fresh = Temp("fresh.sdf");
    // Removed first, so that its absence afterwards shows this run created nothing.
    std::filesystem::remove(Fresh);
    R = RunCli("convert " + In + " " + Fresh);
    EXPECT_EQ(R.Status, 1) << In;
    EXPECT_FALSE(std::filesystem::exists(Fresh)) << In;
  }
}

TEST(FilesCliTest, BadArgumentsAndMissingInput) {
  // An unknown output extension and an unknown --to format are argument errors, status 2.
  EXPECT_EQ(RunCli("convert " + Data + "files_good.sdf " + Temp("out.unknown")).Status, 2);
  EXPECT_EQ(RunCli("convert --to pdb " + Data + "files_good.sdf " + Temp("out.sdf")).Status, 2);
  const std::string Out = Temp("never.sdf");
  std::filesystem::remove(Out);
  const CliRun R = RunCli("convert " + Data + "no_such_file.sdf " + Out);
  // A missing input is status 1, and its name appears in the message.
  EXPECT_EQ(R.Status, 1);
  EXPECT_THAT(R.Err, HasSubstr("no_such_file.sdf"));
  EXPECT_FALSE(std::filesystem::exists(Out));
  // No temporary file is left beside the output either.
  for (const auto& Entry : std::filesystem::directory_iterator(::testing::TempDir())) {
    // A temporary file next to the output would have a name starting with never.sdf and a dot.
    EXPECT_THAT(Entry.path().filename().string(), ::testing::Not(HasSubstr("never.sdf.")));
  }
}

}  // namespace
