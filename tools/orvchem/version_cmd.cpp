// orvchem version: the version of the tool.

#include <iostream>

#include "command.h"

namespace orvchem::cli {

std::function<int()> AddVersionCommand(CLI::App& App) {
  App.add_subcommand("version", "Print the version of the tool");
  return [] {
    std::cout << "orvchem 0.1\n";
    return kExitOk;
  };
}

}  // namespace orvchem::cli
