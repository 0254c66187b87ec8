/*
 * Lists the X-ray lines whose energies lie in an inclusive window given in keV, as aligned text or
 * as a JSON array. RunEdx parses and checks the two bounds. GetEDXLines then fills parallel arrays
 * of energies and atomic numbers and returns how many entries are valid. SeriesOf labels each
 * entry K, L or M by matching its energy against that element's own three line energies.
 */
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "cdata/edx.h"
#include "cdata/elements.h"
#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"

namespace orvchem::cli {
namespace {

// The window list gives energies and elements only; the series is found again from the
// element's own lines.
const char* SeriesOf(std::int32_t AtNum, double Energy) {
  double K = 0.0, L = 0.0, M = 0.0;
  GetEDXLines(AtNum, K, L, M);
  // The match is exact equality: an energy that equals none of the element's three lines is shown
  // as "?", and K is tried first, so a value equal to two lines takes the earlier series.
  if (Energy == K) return "K";
  if (Energy == L) return "L";
  return Energy == M ? "M" : "?";
}

struct EdxOptions {
  std::string Low;
  std::string High;
  bool Json = false;
};

int RunEdx(const EdxOptions& Options) {
  double Low = 0.0, High = 0.0;
  if (!ParseReal(Options.Low, Low))
    return ReportBadArgument("not an energy in keV: " + Options.Low);
  if (!ParseReal(Options.High, High)) {
    return ReportBadArgument("not an energy in keV: " + Options.High);
  }
  // Equal bounds are accepted and search a single energy.
  if (Low > High) {
    return ReportBadArgument("lower energy above upper energy: " + Options.Low + " > " +
                             Options.High);
  }
  TDoubleArray Energies;
  TIntArray AtNums;
  const std::int32_t Count = GetEDXLines(Low, High, Energies, AtNums);
  // JSON gives an empty array when nothing lies in the window; only the text form prints a note.
  if (Options.Json) {
    nlohmann::json Lines = nlohmann::json::array();
    for (std::int32_t I = 0; I < Count; ++I) {
      Lines.push_back({{"energy_kev", Energies[I]},
                       {"atomic_number", AtNums[I]},
                       {"symbol", CElemSymb(AtNums[I])},
                       {"series", SeriesOf(AtNums[I], Energies[I])}});
    }
    PrintJson(Lines);
    return kExitOk;
  }
  if (Count == 0)
    std::cout << "no lines between " << Options.Low << " and " << Options.High << " keV\n";
  for (std::int32_t I = 0; I < Count; ++I) {
    std::cout << FormatReal(Energies[I]) << " keV  " << CElemSymb(AtNums[I]) << " (" << AtNums[I]
              << ")  " << SeriesOf(AtNums[I], Energies[I]) << '\n';
  }
  return kExitOk;
}

}  // namespace

std::function<int()> AddEdxCommand(CLI::App& App) {
  auto Options = std::make_shared<EdxOptions>();
  CLI::App* Cmd =
      App.add_subcommand("edx", "List the X-ray lines (K, L, M) within an energy window");
  Cmd->add_option("low", Options->Low, "lower energy in keV (inclusive)")->required();
  Cmd->add_option("high", Options->High, "upper energy in keV (inclusive)")->required();
  Cmd->add_flag("--json", Options->Json, "write the lines as JSON");
  return [Options] { return RunEdx(*Options); };
}

}  // namespace orvchem::cli
