// Every seed of the fuzz corpora and every input that once broke a property runs through
// its target's body, under the same sanitizers as the rest of the suite.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "targets.h"

namespace orvchem {
namespace {

namespace fs = std::filesystem;

const fs::path FuzzDir = ORV_FUZZ_DIR;

std::string ReadBytes(const fs::path& P) {
  std::ifstream In(P, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The files of one target's folder under corpus/ or findings/, as "target/file".
std::vector<std::string> FilesOf(const std::string& Kind, const std::string& Target) {
  std::vector<std::string> Files;
  const fs::path Dir = FuzzDir / Kind / Target;
  if (!fs::is_directory(Dir)) return Files;
  for (const auto& E : fs::directory_iterator(Dir))
    if (E.is_regular_file()) Files.push_back(Target + "/" + E.path().filename().string());
  std::sort(Files.begin(), Files.end());
  return Files;
}

std::string Replay(const std::string& Kind, const std::string& File) {
  const std::string Target = File.substr(0, File.find('/'));
  return fuzz::FindFuzzTarget(Target)->Body(ReadBytes(FuzzDir / Kind / File));
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, EverySeedKeepsItsProperties) {
  const std::vector<std::string> Seeds = FilesOf("corpus", GetParam());
  EXPECT_FALSE(Seeds.empty()) << "no seed corpus for " << GetParam();
  for (const std::string& File : Seeds) EXPECT_EQ(Replay("corpus", File), "") << File;
}

TEST_P(FuzzReplay, EveryPastFindingKeepsItsProperties) {
  for (const std::string& File : FilesOf("findings", GetParam()))
    EXPECT_EQ(Replay("findings", File), "") << File;
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> Names;
  for (const fuzz::TFuzzTarget& T : fuzz::FuzzTargets()) Names.push_back(T.Name);
  return Names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(TargetNames()),
                         [](const auto& Info) { return Info.param; });

TEST(FuzzReplayFolders, EveryFolderNamesATarget) {
  for (const char* Kind : {"corpus", "findings"})
    for (const auto& E : fs::directory_iterator(FuzzDir / Kind))
      EXPECT_NE(fuzz::FindFuzzTarget(E.path().filename().string()), nullptr) << E.path();
}

}  // namespace
}  // namespace orvchem
