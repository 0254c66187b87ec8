#pragma once
// Runs the built tool as a user would, for every test of the command line: through the
// shell, so that arguments may carry quotes, redirections and pipes, in a chosen working
// directory, with a chosen standard input; gives the exit status and both outputs.
//
//   const CliRun R = RunCli("info --json " + ShellQuote(Path));
//   EXPECT_EQ(R.Status, 0) << R.Err;

#include <optional>
#include <string>
#include <vector>

namespace orvchem::test {

struct CliRun {
  int Status = -1;  // the exit status; -1 when the tool did not exit normally
  std::string Out;
  std::string Err;
};

struct CliSetup {
  std::string Dir;                   // working directory; empty: the test's own
  std::optional<std::string> Stdin;  // what standard input holds; none: an empty input
};

// Runs "<tool> <Args>" through /bin/sh.
CliRun RunCli(const std::string& Args, const CliSetup& Setup = {});

// The fontconfig and font files (configuration, caches, faces) that "<tool> <Args>" opens,
// found by tracing it with strace; nullopt when strace cannot be run here.
std::optional<std::vector<std::string>> FontFilesOpened(const std::string& Args,
                                                        const CliSetup& Setup = {});

// Args quoted one by one, each as a single shell word.
std::string ShellWords(const std::vector<std::string>& Args);

// Text as one shell word, in single quotes.
std::string ShellQuote(const std::string& Text);

}  // namespace orvchem::test
