#include <iostream>

#include "command.h"

namespace orvchem::cli {
namespace {

const CommandRegistrar Registrar([](CLI::App& App) -> std::function<int()> {
  App.add_subcommand("version", "Print the version of the tool");
  return [] {
    std::cout << "orvchem 0.1\n";
    return kExitOk;
  };
});

}  // namespace
}  // namespace orvchem::cli
