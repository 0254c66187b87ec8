// orvchem relax, run as the built tool.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cstruct/ctab.h"
#include "cstruct/structfile.h"
#include "tools/cli_runner.h"

namespace orvchem {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using test::CliRun;
using test::RunCli;

std::string Temp(const std::string& Name) {
  return ::testing::TempDir() + "relax_cli_" + Name;
}

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path);
  return {std::istreambuf_iterator<char>(In), {}};
}

// Toluene squeezed into a narrow band: every bond far from its usual length and angle.
constexpr const char* SqueezedToluene = R"(toluene
  orvchem

  7  7  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.3000    0.1000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.6000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.9000    0.1000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.2000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5000    0.1000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    3.0000    0.0500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  4  0
  2  3  4  0
  3  4  4  0
  4  5  4  0
  5  6  4  0
  6  1  4  0
  1  7  1  0
M  END
)";

class RelaxCli : public ::testing::Test {
 protected:
  void SetUp() override {
    In = Temp("in.mol");
    std::ofstream(In) << SqueezedToluene;
  }
  std::string In;
};

void ReadMol(const std::string& Path, TCTab& Tab) {
  TextFile File = TextFile::OpenRead(Path);
  EXPECT_TRUE(Tab.ReadFromMDLMolFile(File)) << Path;
}

TEST_F(RelaxCli, SameSeedSameLayoutOtherSeedAnother) {
  const std::string A = Temp("a.mol"), B = Temp("b.mol"), C = Temp("c.mol");
  ASSERT_EQ(RunCli("relax " + In + " -o " + A + " --seed 7").Status, 0);
  ASSERT_EQ(RunCli("relax " + In + " -o " + B + " --seed 7").Status, 0);
  ASSERT_EQ(RunCli("relax " + In + " -o " + C + " --seed 8").Status, 0);
  EXPECT_EQ(ReadAll(A), ReadAll(B));
  EXPECT_NE(ReadAll(A), ReadAll(C));

  // The same molecule, laid out anew: atoms, elements and bonds as they were.
  TCTab Before(nullptr), After(nullptr);
  ReadMol(In, Before);
  ReadMol(A, After);
  ASSERT_EQ(After.NAtoms(), 7);
  EXPECT_EQ(BondCount(After), 7);
  for (int I = 1; I <= 7; ++I) {
    EXPECT_EQ(After.GetAtNum(I), 6);
    for (int J = 1; J <= 7; ++J) EXPECT_EQ(After.CheckConnect(I, J), Before.CheckConnect(I, J));
  }
}

double BondLength(const TCTab& Tab, int A, int B) {
  return std::hypot(Tab.GetCoords(A, 1) - Tab.GetCoords(B, 1),
                    Tab.GetCoords(A, 2) - Tab.GetCoords(B, 2));
}

// The squeezed ring's closing bond is almost five times as long as the others; relaxed
// with the mean bond length as the wanted one, the ring's bonds even out.
TEST_F(RelaxCli, RingBondsEvenOut) {
  const std::string Out = Temp("even.ctab");
  const CliRun R = RunCli("relax " + In + " -o " + Out + " --seed 3");
  ASSERT_EQ(R.Status, 0) << R.Err;
  EXPECT_THAT(ReadAll(Out), StartsWith("/CONTAB"));
  TCTab Tab(nullptr);
  TextFile File = TextFile::OpenRead(Out);
  ASSERT_TRUE(Tab.ReadFromClearTextFile(File));
  double Shortest = 1e30, Longest = 0;
  for (int I = 1; I <= 6; ++I) {
    Shortest = std::min(Shortest, BondLength(Tab, I, I % 6 + 1));
    Longest = std::max(Longest, BondLength(Tab, I, I % 6 + 1));
  }
  EXPECT_LT(Longest / Shortest, 2.5);
}

// --ideal 0 makes every move 0: the layout is written back as it was read.
TEST_F(RelaxCli, IdealZeroKeepsTheLayout) {
  const std::string Out = Temp("same.mol");
  ASSERT_EQ(RunCli("relax " + In + " -o " + Out + " --ideal 0").Status, 0);
  TCTab Before(nullptr), After(nullptr);
  ReadMol(In, Before);
  ReadMol(Out, After);
  for (int I = 1; I <= 7; ++I) {
    EXPECT_EQ(After.GetCoords(I, 1), Before.GetCoords(I, 1));
    EXPECT_EQ(After.GetCoords(I, 2), Before.GetCoords(I, 2));
  }
}

TEST_F(RelaxCli, BadArgumentsAndFailures) {
  const std::string Out = Temp("never.mol");
  std::filesystem::remove(Out);
  const struct {
    std::string Args;
    int Status;
    const char* Message;
  } Cases[] = {
      {"relax " + In + " -o " + Temp("x.png"), 2, "-o must name a .mol, .sdf or .ctab"},
      {"relax " + In + " -o " + Out + " --ideal -3", 2, "--ideal must be 0 or more"},
      {"relax " + In + " -o " + Out + " --record 0", 2, "--record must be 1 or more"},
      {"relax " + In + " -o " + Out + " --record 2", 1, "record 2 not found"},
      {"relax " + Temp("missing.mol") + " -o " + Out, 1, "missing.mol"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Args);
    const CliRun R = RunCli(C.Args);
    EXPECT_EQ(R.Status, C.Status);
    EXPECT_THAT(R.Err, HasSubstr(C.Message));
    EXPECT_FALSE(std::filesystem::exists(Out));
  }
}

// An output that cannot be renamed into place (a directory has its name) leaves no
// temporary file behind.
TEST_F(RelaxCli, FailedOutputLeavesNoTemporaryFile) {
  const std::filesystem::path Dir = Temp("taken_dir");
  std::filesystem::remove_all(Dir);
  std::filesystem::create_directories(Dir / "out.mol");
  const CliRun R = RunCli("relax " + In + " -o " + (Dir / "out.mol").string());
  EXPECT_EQ(R.Status, 1);
  EXPECT_THAT(R.Err, HasSubstr("out.mol"));
  int Entries = 0;
  for ([[maybe_unused]] const auto& E : std::filesystem::directory_iterator(Dir)) ++Entries;
  EXPECT_EQ(Entries, 1);
}

}  // namespace
}  // namespace orvchem
