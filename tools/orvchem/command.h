#pragma once
// Each subcommand lives in a file of its own and registers itself here.

#include <CLI/CLI.hpp>
#include <functional>
#include <vector>

namespace orvchem::cli {

// Exit statuses shared by every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;      // the command ran but something it checked failed
constexpr int kExitBadArgument = 2;  // the arguments could not be used

// Adds the subcommand to App; the returned callback runs it and gives the exit status.
using CommandSetup = std::function<std::function<int()>(CLI::App& App)>;

struct CommandRegistrar {
  explicit CommandRegistrar(CommandSetup Setup);
};

// Every registered subcommand, in registration order.
std::vector<CommandSetup>& Registry();

}  // namespace orvchem::cli
