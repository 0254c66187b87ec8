/*
 * The entry point. Each setup in Commands registers one subcommand on a single CLI11 app and
 * returns the callable that runs it. Parsing requires exactly one subcommand, and that
 * subcommand's callback stores its callable in Run. The command runs only after a successful
 * parse, while a StandardOutput is alive, and Finish on it can still turn the result into a
 * failure.
 */
#include "command.h"
#include "diagnostics.h"
#include "output_file.h"

namespace {

using namespace orvchem::cli;

// Every subcommand, in the order --help lists them.
constexpr CommandSetup Commands[] = {AddCasCommand,        AddCompressCommand,    AddConvertCommand,
                                     AddDecompressCommand, AddDrawCommand,        AddEdxCommand,
                                     AddElementCommand,    AddFindFormulaCommand, AddFormulaCommand,
                                     AddGroupsCommand,     AddInfoCommand,        AddRelaxCommand,
                                     AddSearchCommand,     AddVersionCommand};

}  // namespace

int main(int argc, char** argv) {
  CLI::App App{"orvchem: elements, formulas, structures and their drawings"};
  App.require_subcommand(1);
  std::function<int()> Run;
  for (const CommandSetup Setup : Commands) {
    auto Callback = Setup(App);
    // This takes the last subcommand as the one Setup just added, so each setup must add exactly
    // one.
    App.get_subcommands({}).back()->callback([&Run, Callback] { Run = Callback; });
  }
  try {
    App.parse(argc, argv);
  } catch (const CLI::ParseError& E) {
    const int Status = App.exit(E);
    // A status of 0 from App.exit, as for --help, stays success; any other parse error gives
    // kExitBadArgument.
    return Status == 0 ? kExitOk : kExitBadArgument;
  }
  StandardOutput Out;
  int Status = kExitOk;
  try {
    if (Run) Status = Run();
  } catch (const std::exception& E) {
    Status = Fail(E.what());
  }
  // What the command printed must have reached its reader.
  if (!Out.Finish()) Status = kExitFailed;
  return Status;
}
