/*
 * Keeps one process-wide list of subcommand setups, filled by constructing CommandRegistrar
 * objects.
 */
#include "command.h"

namespace orvchem::cli {

std::vector<CommandSetup>& Registry() {
  static std::vector<CommandSetup> Setups;
  return Setups;
}

CommandRegistrar::CommandRegistrar(CommandSetup Setup) {
  Registry().push_back(std::move(Setup));
}

}  // namespace orvchem::cli
