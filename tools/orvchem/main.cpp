#include <iostream>

#include "command.h"

int main(int argc, char** argv) {
  using namespace orvchem::cli;
  CLI::App App{"orvchem: elements, formulas, structures and their drawings"};
  App.require_subcommand(1);
  std::function<int()> Run;
  for (auto& Setup : Registry()) {
    auto Callback = Setup(App);
    App.get_subcommands({}).back()->callback([&Run, Callback] { Run = Callback; });
  }
  try {
    App.parse(argc, argv);
  } catch (const CLI::ParseError& E) {
    int Status = App.exit(E);
    return Status == 0 ? kExitOk : kExitBadArgument;
  }
  try {
    return Run ? Run() : kExitOk;
  } catch (const std::exception& E) {
    std::cerr << "orvchem: " << E.what() << "\n";
    return kExitFailed;
  }
}
