// orvchem groups: what the group codes of `info` count, each with an example.

#include <cstdio>
#include <iostream>
#include <memory>

#include "cli_util.h"
#include "command.h"
#include "group_codes.h"

namespace orvchem::cli {
namespace {

// Prints every row of GroupCodes in table order, either as one JSON array or as two text lines per
// code. Nothing here can fail, so it always returns kExitOk.
int RunGroups(bool Json) {
  if (Json) {
    nlohmann::json All = nlohmann::json::array();
    for (const GroupCode& G : GroupCodes)
      All.push_back({{"code", FrgTypeName(G.Code)},
                     {"ordinal", static_cast<int>(G.Code)},
                     {"description", G.Description},
                     {"example", G.Example}});
    PrintJson(All);
    return kExitOk;
  }
  for (const GroupCode& G : GroupCodes) {
    char Line[256];
    // Names are padded to nine columns, and the empty second field indents the 'e.g.' line to
    // match; snprintf cuts anything past the 256-byte buffer.
    std::snprintf(Line, sizeof Line, "%-9s %s\n%-9s e.g. %s\n", FrgTypeName(G.Code), G.Description,
                  "", G.Example);
    std::cout << Line;
  }
  return kExitOk;
}

}  // namespace

std::function<int()> AddGroupsCommand(CLI::App& App) {
  // The flag is held in a shared_ptr because the returned callable runs after parsing, when this
  // function's locals are gone.
  auto Json = std::make_shared<bool>(false);
  CLI::App* Cmd = App.add_subcommand(
      "groups",
      "Explain the bond-count and functional-group codes that info reports (NSglBnd, COOH, "
      "NR2, ...): what each counts, with an example");
  Cmd->add_flag("--json", *Json, "write the codes as JSON");
  return [Json] { return RunGroups(*Json); };
}

}  // namespace orvchem::cli
