/*
 * Checks each CAS registry number given on the command line, in its written form or as plain
 * digits, and shows it normalised with a verdict, or gathers all results into one JSON array.
 * CheckText decides for one text whether it is well formed and whether its check digit holds.
 * RunCas goes through every text even after a failure and turns any invalid one into a failing
 * exit status. AddCasCommand binds the options to the subcommand and returns the callback that
 * later runs over them.
 */
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cdata/cas.h"
#include "cli_util.h"
#include "command.h"

namespace orvchem::cli {
namespace {

struct CasResult {
  bool WellFormed = false;
  bool Valid = false;
  std::int32_t Number = 0;
};

// The written form, or the plain digits as the library stores them (7732185).
CasResult CheckText(const std::string& Text) {
  CasResult Result;
  // Plain digits take this path; ParseInt32 succeeding guarantees the text is not empty, and the
  // '-' test also turns away "-0", which parses to 0.
  if (ParseInt32(Text, Result.Number) && Result.Number >= 0 && Text.front() != '-') {
    Result.WellFormed = true;
    Result.Valid = CheckCASNr(Result.Number);
    return Result;
  }
  // Starting at -1 means that unless the conversion stores a non-negative number, the text counts
  // as not well formed and reports 0.
  std::int32_t Number = -1;
  Result.Valid = ConvertStrToCASNr(Text, Number);
  Result.WellFormed = Number >= 0;
  Result.Number = Result.WellFormed ? Number : 0;
  return Result;
}

struct CasOptions {
  std::vector<std::string> Texts;
  bool Json = false;
};

int RunCas(const CasOptions& Options) {
  bool AllValid = true;
  nlohmann::json Json = nlohmann::json::array();
  for (const std::string& Text : Options.Texts) {
    const CasResult R = CheckText(Text);
    AllValid = AllValid && R.Valid;
    const std::string Formatted = R.WellFormed ? FormatCASNr(R.Number) : std::string();
    if (Options.Json) {
      nlohmann::json Item{{"input", Text}, {"valid", R.Valid}};
      // A text that is not well formed gets JSON null for its number and formatted form rather
      // than a made-up value.
      Item["number"] = R.WellFormed ? nlohmann::json(R.Number) : nlohmann::json();
      Item["formatted"] = R.WellFormed ? nlohmann::json(Formatted) : nlohmann::json();
      Json.push_back(Item);
      continue;
    }
    std::cout << Text << ": ";
    if (R.Valid) {
      std::cout << "valid " << Formatted << '\n';
    } else if (R.WellFormed) {
      std::cout << "invalid check digit " << Formatted << '\n';
    } else {
      std::cout << "invalid, not a CAS number (digits-dd-d)\n";
    }
  }
  if (Options.Json) PrintJson(Json);
  return AllValid ? kExitOk : kExitFailed;
}

}  // namespace

std::function<int()> AddCasCommand(CLI::App& App) {
  // The options live in a shared pointer because CLI11 writes into them during parsing, after this
  // function returns, and the callback reads them afterwards.
  auto Options = std::make_shared<CasOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "cas",
      "Check CAS registry numbers (7732-18-5 or 7732185) and show them normalised; exit "
      "status 1 when any is invalid");
  Cmd->add_option("numbers", Options->Texts, "CAS numbers")->required();
  Cmd->add_flag("--json", Options->Json, "write the results as JSON");
  return [Options] { return RunCas(*Options); };
}

}  // namespace orvchem::cli
