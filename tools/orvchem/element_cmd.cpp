/*
 * Prints the stored data of one or more elements, given by atomic number or symbol, as text blocks
 * or as one JSON array. RunElement resolves every argument through ElementOf before anything is
 * written. Each element is then rendered by PrintElement or ElementJson, which read the same
 * tables. Both leave out EDX lines that are not positive and mark a chemical weight or vdW radius
 * of 0 as absent.
 */
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cdata/configuration.h"
#include "cdata/edx.h"
#include "cdata/elements.h"
#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"

namespace orvchem::cli {
namespace {

constexpr const char* kSeriesNames[] = {"K", "L", "M"};

// An atomic number (1 to 103) or a stored symbol, case-sensitive as the table is; 0 if
// neither.
std::int32_t ElementOf(const std::string& Arg, std::string& Problem) {
  std::int32_t Number = 0;
  // A number is tried before a symbol, so "0" or "104" is reported as out of range rather than
  // looked up as a symbol.
  if (ParseInt32(Arg, Number)) {
    if (Number >= 1 && Number <= kMaxAtomicNumber) return Number;
    Problem = "atomic number out of range 1 to 103: " + Arg;
    return 0;
  }
  // AtomicNumber gives 0 for a text it does not know, and that 0 is also this function's failure
  // value.
  Number = AtomicNumber(Arg);
  if (Number == 0) Problem = "unknown element symbol (symbols are case-sensitive, e.g. Fe): " + Arg;
  return Number;
}

struct EdxSeries {
  // The K, L and M energies in the order of kSeriesNames; 0 or less means the element has no such
  // line.
  double Energy[3];
};

EdxSeries EdxOf(std::int32_t AtNum) {
  EdxSeries Lines{};
  GetEDXLines(AtNum, Lines.Energy[0], Lines.Energy[1], Lines.Energy[2]);
  return Lines;
}

nlohmann::json ElementJson(std::int32_t Z) {
  std::int32_t Col = 0, Row = 0;
  PerSysCoord(Z, Col, Row);
  nlohmann::json Edx = nlohmann::json::object();
  const EdxSeries Lines = EdxOf(Z);
  for (int S = 0; S < 3; ++S) {
    // Only series with a positive energy get a key, so an element with no lines gives an empty
    // object.
    if (Lines.Energy[S] > 0.0) Edx[kSeriesNames[S]] = Lines.Energy[S];
  }
  // 0.0 in the table means "none stored": null says so without a fake value.
  const auto OrNull = [](double V) { return V > 0.0 ? nlohmann::json(V) : nlohmann::json(); };
  return {{"atomic_number", Z},
          {"symbol", CElemSymb(Z)},
          {"name", CElemName(Z)},
          {"integer_weight", IntAtWeight(Z)},
          {"exact_weight", ExactAtWeight(Z)},
          {"chemical_weight", OrNull(ChemAtWeight(Z))},
          {"vdw_radius", OrNull(VDWRadius(Z))},
          {"grid", {{"column", Col}, {"row", Row}}},
          {"outer_electrons", NumOuterElectrons(Z)},
          {"configuration", ShortElectronConfig(Z)},
          {"full_configuration", FullElectronConfig(Z)},
          {"edx_lines_kev", Edx}};
}

std::string RealOrNone(double Value, const char* Unit) {
  // The unit is appended directly, so it carries its own leading space, as " A" does.
  return Value > 0.0 ? FormatReal(Value) + Unit : std::string("none");
}

void PrintElement(std::int32_t Z) {
  std::int32_t Col = 0, Row = 0;
  PerSysCoord(Z, Col, Row);
  std::string Edx;
  const EdxSeries Lines = EdxOf(Z);
  for (int S = 0; S < 3; ++S) {
    if (Lines.Energy[S] <= 0.0) continue;
    if (!Edx.empty()) Edx += ", ";
    Edx += std::string(kSeriesNames[S]) + ' ' + FormatReal(Lines.Energy[S]) + " keV";
  }
  std::cout << CElemSymb(Z) << ' ' << CElemName(Z) << " (" << Z << ")\n"
            << "  integer weight     " << IntAtWeight(Z) << '\n'
            << "  exact weight       " << FormatReal(ExactAtWeight(Z)) << '\n'
            << "  chemical weight    " << RealOrNone(ChemAtWeight(Z), "") << '\n'
            << "  vdW radius         " << RealOrNone(VDWRadius(Z), " A") << '\n'
            << "  grid position      column " << Col << ", row " << Row << '\n'
            << "  outer electrons    " << NumOuterElectrons(Z) << '\n'
            << "  configuration      " << ShortElectronConfig(Z) << '\n'
            << "  full configuration " << FullElectronConfig(Z) << '\n'
            << "  EDX lines          " << (Edx.empty() ? "none" : Edx) << '\n';
}

struct ElementOptions {
  std::vector<std::string> Elements;
  bool Json = false;
};

int RunElement(const ElementOptions& Options) {
  std::vector<std::int32_t> Numbers;
  for (const std::string& Arg : Options.Elements) {
    std::string Problem;
    const std::int32_t Z = ElementOf(Arg, Problem);
    // The first bad argument ends the run with the bad-argument status and no output, even when
    // earlier arguments were valid.
    if (Z == 0) return ReportBadArgument(Problem);
    Numbers.push_back(Z);
  }
  if (Options.Json) {
    nlohmann::json All = nlohmann::json::array();
    // The result is an array even for a single element, so the JSON shape does not depend on how
    // many arguments were given.
    for (const std::int32_t Z : Numbers) All.push_back(ElementJson(Z));
    PrintJson(All);
    return kExitOk;
  }
  for (const std::int32_t Z : Numbers) PrintElement(Z);
  return kExitOk;
}

}  // namespace

std::function<int()> AddElementCommand(CLI::App& App) {
  auto Options = std::make_shared<ElementOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "element", "Show the data of elements given by symbol (case-sensitive) or atomic number");
  // Elements are shown in the order given, duplicates included.
  Cmd->add_option("elements", Options->Elements, "symbols or atomic numbers (1 to 103)")
      ->required();
  Cmd->add_flag("--json", Options->Json, "write the data as JSON");
  return [Options] { return RunElement(*Options); };
}

}  // namespace orvchem::cli
