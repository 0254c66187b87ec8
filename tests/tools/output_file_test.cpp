// Where the tool writes: standard output, files replaced whole, links followed, FIFOs and
// devices written directly, write errors reported, temporary files removed on signals.

#include "output_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/cli_runner.h"

namespace orvchem::cli {
namespace {

using test::CliRun;
using test::RunCli;
using test::ShellQuote;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string Data = ORV_TEST_DATA_DIR "/";

std::string ReadAll(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), {}};
}

// A fresh folder for each test, so that leftovers can be counted.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Template = (fs::temp_directory_path() / "orv_output_XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Dir = Template;
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> Names;
    for (const auto& E : fs::directory_iterator(Dir)) Names.push_back(E.path().filename());
    std::sort(Names.begin(), Names.end());
    return Names;
  }

  fs::path Dir;
};

TEST_F(OutputFileTest, ReplacesARegularFileKeepingItsPermissions) {
  const fs::path Out = Dir / "out.sdf";
  std::ofstream(Out) << "old";
  fs::permissions(Out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(WriteOutput(Out.string(), "new\n"), 0);
  EXPECT_EQ(ReadAll(Out), "new\n");
  EXPECT_EQ(fs::status(Out).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_THAT(Entries(), ::testing::ElementsAre("out.sdf"));
}

TEST_F(OutputFileTest, AnOutputNotCommittedLeavesTheOldFile) {
  const fs::path Out = Dir / "out.sdf";
  std::ofstream(Out) << "old";
  {
    OutputFile File;
    ASSERT_TRUE(File.Open(Out.string()));
    ASSERT_TRUE(File.Write(std::string(200000, 'x')));  // past the buffer: bytes on disk
    EXPECT_EQ(Entries().size(), 2u);                    // beside it, the temporary file
  }
  EXPECT_EQ(ReadAll(Out), "old");
  EXPECT_THAT(Entries(), ::testing::ElementsAre("out.sdf"));
}

TEST_F(OutputFileTest, ConvertOntoASymlinkReplacesItsTargetAndKeepsTheLink) {
  fs::create_directory(Dir / "real");
  std::ofstream(Dir / "real" / "target.sdf") << "old";
  fs::create_symlink("real/target.sdf", Dir / "link.sdf");
  const CliRun R = RunCli("convert " + Data + "files_good.sdf link.sdf", {Dir.string(), {}});
  ASSERT_EQ(R.Status, 0) << R.Err;
  EXPECT_TRUE(fs::is_symlink(Dir / "link.sdf"));
  EXPECT_EQ(fs::read_symlink(Dir / "link.sdf"), "real/target.sdf");
  EXPECT_THAT(ReadAll(Dir / "real" / "target.sdf"), HasSubstr("ethanol"));
  EXPECT_THAT(Entries(), ::testing::ElementsAre("link.sdf", "real"));
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "real"), fs::directory_iterator()), 1);
}

TEST_F(OutputFileTest, AFifoIsWrittenNotReplaced) {
  ASSERT_EQ(::mkfifo((Dir / "pipe.sdf").c_str(), 0600), 0);
  const CliRun Direct = RunCli("convert " + Data + "files_good.sdf -");
  ASSERT_EQ(Direct.Status, 0) << Direct.Err;
  const CliRun R = RunCli("convert " + Data + "files_good.sdf pipe.sdf & cat pipe.sdf; wait $!",
                          {Dir.string(), {}});
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.Out, Direct.Out);
  struct stat Info {};
  ASSERT_EQ(::lstat((Dir / "pipe.sdf").c_str(), &Info), 0);
  EXPECT_TRUE(S_ISFIFO(Info.st_mode));
  EXPECT_THAT(Entries(), ::testing::ElementsAre("pipe.sdf"));
}

// Every command that writes, onto a full device: exit status 1 and one line naming the
// output. Image and structure outputs reach the device through a link with their extension.
TEST_F(OutputFileTest, WriteErrorsOfEveryCommandAreReported) {
  for (const char* Link : {"full.sdf", "full.mol", "full.png"})
    fs::create_symlink("/dev/full", Dir / Link);
  const std::string Sdf = Data + "files_good.sdf", Mol = Data + "files_ethanol.mol";
  const struct {
    std::string Args;
    const char* Output;
  } Cases[] = {
      {"info --json " + Sdf + " > /dev/full", "standard output"},
      {"info " + Sdf + " > /dev/full", "standard output"},
      {"search --count " + Data + "query_benzene.mol " + Sdf + " > /dev/full", "standard output"},
      {"search --json " + Data + "query_benzene.mol " + Sdf + " > /dev/full", "standard output"},
      {"findformula --mass 46 --high 'C10 H22 O5' > /dev/full", "standard output"},
      {"formula H2O > /dev/full", "standard output"},
      {"element Fe > /dev/full", "standard output"},
      {"convert " + Sdf + " /dev/full --to sdf", "/dev/full"},
      {"convert " + Sdf + " full.sdf", "full.sdf"},
      {"convert " + Sdf + " - > /dev/full", "standard output"},
      {"relax " + Mol + " -o full.mol", "full.mol"},
      {"draw " + Mol + " -o full.png", "full.png"},
      {"formula H2O -o full.png", "full.png"},
  };
  for (const auto& C : Cases) {
    const CliRun R = RunCli(C.Args, {Dir.string(), {}});
    EXPECT_EQ(R.Status, 1) << C.Args;
    // Only the leak checker's summary may follow the one message line.
    EXPECT_EQ(R.Err.substr(0, R.Err.find('\n')),
              std::string("orvchem: ") + C.Output + ": write error: no space left on device")
        << C.Args;
    EXPECT_EQ(R.Err.find("orvchem:", 1), std::string::npos) << C.Args << '\n' << R.Err;
  }
  EXPECT_THAT(Entries(), ::testing::ElementsAre("full.mol", "full.png", "full.sdf"));
  EXPECT_TRUE(fs::is_symlink(Dir / "full.sdf"));
}

TEST_F(OutputFileTest, ConvertToStandardOutputFeedsAPipe) {
  if (std::system("command -v obabel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "obabel is not installed";
  const std::string Sdf = Data + "files_good.sdf";
  const CliRun Piped = RunCli("convert " + Sdf + " - | obabel -isdf -osmi", {Dir.string(), {}});
  ASSERT_EQ(Piped.Status, 0) << Piped.Err;
  EXPECT_EQ(std::count(Piped.Out.begin(), Piped.Out.end(), '\n'), 3) << Piped.Out;
  // The same as Open Babel reads from the file the tool writes.
  const CliRun Filed =
      RunCli("convert " + Sdf + " out.sdf && obabel -isdf out.sdf -osmi", {Dir.string(), {}});
  ASSERT_EQ(Filed.Status, 0) << Filed.Err;
  EXPECT_EQ(Piped.Out, Filed.Out);
}

// An interrupted convert leaves the old output and no temporary file. The input is a FIFO
// that the test holds open, so the run is still waiting for records when the signal comes.
// The tool is started here rather than by a shell, which may start it with SIGINT ignored.
TEST_F(OutputFileTest, SignalsRemoveTheTemporaryFile) {
  const fs::path In = Dir / "in.sdf", Out = Dir / "out.sdf";
  ASSERT_EQ(::mkfifo(In.c_str(), 0600), 0);
  std::ofstream(Out) << "old";
  const std::string Records = ReadAll(Data + "files_good.sdf");
  for (const int Signal : {SIGINT, SIGTERM}) {
    const int Writer = ::open(In.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(Writer, 0);
    ASSERT_EQ(::write(Writer, Records.data(), Records.size()),
              static_cast<ssize_t>(Records.size()));
    const pid_t Child = ::fork();
    if (Child == 0) {
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      const int Null = ::open("/dev/null", O_WRONLY);
      ::dup2(Null, STDOUT_FILENO);
      ::dup2(Null, STDERR_FILENO);
      ::execl(ORV_CLI_PATH, "orvchem", "convert", "--from", "sdf", In.c_str(), Out.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(Child, 0);
    bool Begun = false;  // the temporary file is there
    for (int I = 0; I < 3000 && !Begun; ++I) {
      Begun = Entries().size() == 3;
      if (!Begun) ::usleep(10000);
    }
    ::kill(Child, Signal);
    int Raw = 0;
    ::waitpid(Child, &Raw, 0);
    ::close(Writer);
    EXPECT_TRUE(Begun) << Signal;
    EXPECT_TRUE(WIFSIGNALED(Raw) && WTERMSIG(Raw) == Signal) << Signal;
    EXPECT_THAT(Entries(), ::testing::ElementsAre("in.sdf", "out.sdf")) << Signal;
    EXPECT_EQ(ReadAll(Out), "old") << Signal;
  }
}

}  // namespace
}  // namespace orvchem::cli
