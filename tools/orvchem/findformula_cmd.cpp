// orvchem findformula: the formulas between a lower and an upper bound whose mass fits a
// measured mass. By default an accurate-mass search (tolerance in ppm or mDa, ions, filters)
// sorted by error; with --component the formula control's own search, in its order.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cform/accurate_finder.h"
#include "cform/conventional_formula.h"
#include "cform/formularec.h"
#include "cform/molform.h"
#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"
#include "formula_cli.h"
#include "support/rounding.h"

namespace orvchem::cli {
namespace {

// Raw option texts, parsed later by ReadSearch or by ReadAccurate depending on --component, so
// each search checks only the options it uses.
struct FindOptions {
  std::vector<std::string> Masses;
  bool Component = false;
  std::string Ppm;
  std::string Mda;
  std::string Ion = "M";
  std::string RdbeMin;
  std::string RdbeMax;
  bool NitrogenRule = false;
  bool GoldenRules = false;
  bool Exact = false;
  std::string Tol;
  std::string Low;
  std::string High;
  bool Plausible = false;
  std::string Max;
  bool Json = false;
};

// The checked parameters of the --component search; Low and High are formula records whose entries
// share the same positions.
struct Search {
  double Mass = 0.0;
  double Tol = 0.05;
  int Max = 0;  // 0: every match
  TFormulaRec Low;
  TFormulaRec High;
};

struct Match {
  std::string Formula;
  nlohmann::json Entries;
  // The formula's exact weight with --exact, its nominal weight otherwise.
  double Mass;
};

// The lower bound formula's entries placed at the upper bound's positions (see
// PlaceLowerBounds); no text leaves every count free down to 0.
bool LowerBounds(const std::string& Text, const TFormulaRec& High, TFormulaRec& Low,
                 std::string& Problem) {
  // Low is made as long as High so that one index names the same element in both records.
  Low = TFormulaRec{};
  Low.FLeng = High.FLeng;
  if (Text.empty()) return true;
  const TFormulaRec Given = ScanFormulaText(Text).Formula;
  // An FLeng of 0 means the text held nothing readable as a formula.
  if (Given.FLeng == 0) {
    Problem = "--low: no formula could be read from \"" + Text + "\"";
    return false;
  }
  const TLowerBounds Placed = PlaceLowerBounds(High, Given);
  if (Placed.Error != TLowerBoundError::None) {
    // Entry indexes the given lower-bound formula, so the symbol is built from Given, not from
    // High.
    const int j = Placed.Entry;
    const std::string Symbol = FormulaEntryText(Given.AtNum[j], Given.AtWgt[j], 1, 1);
    Problem = Placed.Error == TLowerBoundError::NotInUpper
                  ? "--low: " + Symbol + " is not in the upper bound formula"
                  : "--low: the lower count of " + Symbol + " is above its upper count";
    return false;
  }
  Low = Placed.Low;
  return true;
}

bool ReadSearch(const FindOptions& Options, Search& S, std::string& Problem) {
  // The component search takes exactly one mass. Several masses, or none, get the general message;
  // a single mass that does not parse gets a message naming its text.
  if (Options.Masses.size() != 1 || !ParseReal(Options.Masses.front(), S.Mass)) {
    Problem = "--mass: --component takes one number";
    if (Options.Masses.size() == 1) Problem = "--mass: not a number: " + Options.Masses.front();
    return false;
  }
  // An empty --tol keeps the default of 0.05 u; a given value must be above 0.
  if (!Options.Tol.empty() && (!ParseReal(Options.Tol, S.Tol) || S.Tol <= 0.0)) {
    Problem = "--tol: not a number above 0: " + Options.Tol;
    return false;
  }
  if (!Options.Max.empty() && (!ParseInt32(Options.Max, S.Max) || S.Max < 1)) {
    Problem = "--max: not a whole number above 0: " + Options.Max;
    return false;
  }
  // The upper bound is read first because LowerBounds places the lower counts at its positions.
  S.High = ScanFormulaText(Options.High).Formula;
  if (S.High.FLeng == 0) {
    Problem = "--high: no formula could be read from \"" + Options.High + "\"";
    return false;
  }
  return LowerBounds(Options.Low, S.High, S.Low, Problem);
}

std::string SignedWeight(double Value) {
  // The sign is written explicitly and FormatWeight gets the magnitude, so a deviation of -0.003
  // becomes "-" followed by the text of 0.003.
  return (Value < 0.0 ? "-" : "+") + FormatWeight(Value < 0.0 ? -Value : Value);
}

int RunComponentSearch(const FindOptions& Options) {
  Search S;
  std::string Problem;
  if (!ReadSearch(Options, S, Problem)) return ReportBadArgument(Problem);

  // The search is the control's own. Hidden, the control paints nothing, so the search
  // loads no fonts.
  TMolForm Form(nullptr);
  Form.SetVisible(false);
  Form.InitFindFormula(S.Mass, S.Tol, S.Low, S.High);
  std::vector<Match> Matches;
  bool Complete = true;
  // Each find call advances the control's own position through the combinations. The loop
  // therefore takes one match at a time until none is left, the search wraps, or --max is reached.
  for (;;) {
    // Reaching --max ends the loop without asking the control for more matches, and the result is
    // marked incomplete.
    if (S.Max > 0 && static_cast<int>(Matches.size()) == S.Max) {
      Complete = false;
      break;
    }
    const bool Found = Options.Exact ? Form.FindFormulaExactMass(Options.Plausible)
                                     : Form.FindFormulaNominalMass(Options.Plausible);
    if (!Found) break;
    const TFormulaRec Hit = RecordOf(Form);
    Matches.push_back({CompactFormula(Hit), EntriesJson(Hit),
                       Options.Exact ? FormulaExactWeight(Hit) : FormulaNominalWeight(Hit)});
    // A match on the last combination leaves the search at its start: every match is in.
    if (Form.FindFormulaWrapped()) break;
  }

  if (Options.Json) {
    nlohmann::json Bounds = nlohmann::json::array();
    // Entries are indexed from 1 to FLeng, and each entry's low and high counts come from the same
    // position in the two records.
    for (int i = 1; i <= S.High.FLeng; ++i)
      Bounds.push_back({{"atomic_number", S.High.AtNum[i]},
                        {"symbol", EntrySymbol(S.High, i)},
                        {"mass", S.High.AtWgt[i]},
                        {"low", S.Low.AtCnt[i]},
                        {"high", S.High.AtCnt[i]}});
    nlohmann::json Found = nlohmann::json::array();
    for (const Match& M : Matches)
      Found.push_back({{"formula", M.Formula},
                       {"entries", M.Entries},
                       {"mass", M.Mass},
                       {"deviation", M.Mass - S.Mass}});
    nlohmann::json Json = {{"mode", Options.Exact ? "exact" : "nominal"},
                           {"mass", S.Mass},
                           {"plausibility", Options.Plausible},
                           {"bounds", Bounds},
                           {"matches", Found},
                           {"complete", Complete}};
    // An exact search records its tolerance in u. A nominal one records the whole target that
    // RoundHalfEven makes of the measured mass, the same value the text header shows.
    if (Options.Exact)
      Json["tolerance"] = S.Tol;
    else
      Json["target"] = RoundHalfEven(S.Mass);
    PrintJson(Json);
    return kExitOk;
  }

  std::cout << (Options.Exact
                    ? "exact mass " + FormatWeight(S.Mass) + ", tolerance " + FormatWeight(S.Tol)
                    : "nominal mass " + FormatWeight(RoundHalfEven(S.Mass)))
            << ", bounds";
  for (int i = 1; i <= S.High.FLeng; ++i)
    std::cout << ' ' << EntrySymbol(S.High, i) << ' ' << int{S.Low.AtCnt[i]} << '-'
              << int{S.High.AtCnt[i]};
  std::cout << (Options.Plausible ? ", plausible only\n" : "\n");
  for (const Match& M : Matches) {
    char Line[160];
    // The formula is left-aligned in 24 columns and the mass right-aligned in 14, followed by the
    // signed deviation from the measured mass.
    std::snprintf(Line, sizeof Line, "%-24s %14s  %s\n", M.Formula.c_str(),
                  FormatWeight(M.Mass).c_str(), SignedWeight(M.Mass - S.Mass).c_str());
    std::cout << Line;
  }
  // The singular is used only for exactly one match, so zero reads "0 matches".
  std::cout << Matches.size() << (Matches.size() == 1 ? " match" : " matches")
            << (Complete ? "\n" : " (stopped at --max)\n");
  return kExitOk;
}

// The accurate-mass search ---------------------------------------------------------------

struct AccurateSearch {
  // Several masses are searched one after another with the same tolerance, ion and filters.
  std::vector<double> Mz;
  bool Ppm = true;
  double Tolerance = 5.0;  // in ppm or mDa
  TIonMode Ion = TIonMode::Neutral;
  TAccurateFilters Filters;
  int Max = 0;
};

bool ReadOptionalReal(const std::string& Text, const char* Name, std::optional<double>& Value,
                      std::string& Problem) {
  // An empty text leaves Value unset and is not an error.
  if (Text.empty()) return true;
  double V = 0.0;
  if (!ParseReal(Text, V)) {
    Problem = std::string(Name) + ": not a number: " + Text;
    return false;
  }
  Value = V;
  return true;
}

bool ReadAccurate(const FindOptions& O, AccurateSearch& S, std::string& Problem) {
  for (const std::string& Text : O.Masses) {
    double V = 0.0;
    if (!ParseReal(Text, V) || V <= 0.0) {
      Problem = "--mass: not a number above 0: " + Text;
      return false;
    }
    S.Mz.push_back(V);
  }
  // Giving both tolerances is refused; with neither, Tolerance keeps its default of 5 ppm.
  if (!O.Ppm.empty() && !O.Mda.empty()) {
    Problem = "--ppm and --mda: give one tolerance";
    return false;
  }
  const std::string& Tol = O.Mda.empty() ? O.Ppm : O.Mda;
  // The unit follows whichever option was given: ppm unless --mda is present.
  S.Ppm = O.Mda.empty();
  // A tolerance of 0 is accepted here, unlike --tol of the component search.
  if (!Tol.empty() && (!ParseReal(Tol, S.Tolerance) || S.Tolerance < 0.0)) {
    Problem = std::string(S.Ppm ? "--ppm" : "--mda") + ": not a number of 0 or more: " + Tol;
    return false;
  }
  const std::optional<TIonMode> Ion = IonModeFromText(O.Ion);
  if (!Ion) {
    Problem = "--ion: one of M, [M+H]+, [M+Na]+, [M-H]-, [M]+, not " + O.Ion;
    return false;
  }
  S.Ion = *Ion;
  if (!O.Max.empty() && (!ParseInt32(O.Max, S.Max) || S.Max < 1)) {
    Problem = "--max: not a whole number above 0: " + O.Max;
    return false;
  }
  // --plausible is shared with the component search, but here it turns on the even-electron
  // filter.
  S.Filters.EvenElectron = O.Plausible;
  S.Filters.NitrogenRule = O.NitrogenRule;
  S.Filters.GoldenRules = O.GoldenRules;
  // Either RDBE bound may be given alone.
  return ReadOptionalReal(O.RdbeMin, "--rdbe-min", S.Filters.RdbeMin, Problem) &&
         ReadOptionalReal(O.RdbeMax, "--rdbe-max", S.Filters.RdbeMax, Problem);
}

double ToleranceIn_u(const AccurateSearch& S, double Mz) {
  // A ppm tolerance scales with the m/z and an mDa tolerance does not: 5 ppm at 500 gives 5e-6 *
  // 500 = 0.0025 u, while 2 mDa is 0.002 u at any mass.
  return S.Ppm ? S.Tolerance * 1e-6 * Mz : S.Tolerance * 1e-3;
}

// A bar on the terminal's error stream, shown only once a search has run for a second.
class ProgressBar {
 public:
  // The bar is drawn only when file descriptor 2 is a terminal, so redirected error output gets no
  // bar.
  ProgressBar() : Start(std::chrono::steady_clock::now()), Terminal(::isatty(2) != 0) {}
  ~ProgressBar() {
    // Blanks the width of the whole bar line (the 40 cells plus brackets, space and percentage)
    // and returns the cursor, so later output starts at column 0.
    if (Shown) std::cerr << "\r" << std::string(Width + 8, ' ') << "\r" << std::flush;
  }
  void Update(double Fraction) {
    if (!Terminal) return;
    const auto Now = std::chrono::steady_clock::now();
    // Nothing is drawn for the first second after construction, then at most once every 100 ms, so
    // short searches never show a bar.
    if (Now - Start < std::chrono::seconds(1) || Now - Last < std::chrono::milliseconds(100))
      return;
    Last = Now;
    Shown = true;
    // The fraction is clamped before cells are filled; for example, 0.625 fills 25 of the 40
    // cells.
    const int Filled = static_cast<int>(std::clamp(Fraction, 0.0, 1.0) * Width);
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(Filled), '#')
              << std::string(static_cast<std::size_t>(Width - Filled), ' ') << "] "
              << static_cast<int>(Fraction * 100.0) << "%" << std::flush;
  }

 private:
  static constexpr int Width = 40;
  std::chrono::steady_clock::time_point Start, Last;
  bool Terminal;
  bool Shown = false;
};

std::string Fixed(double Value, int Decimals) {
  char Buffer[64];
  // The + flag forces a sign, so positive errors print as "+0.5000" and line up with negative
  // ones.
  std::snprintf(Buffer, sizeof Buffer, "%+.*f", Decimals, Value);
  return Buffer;
}

nlohmann::json CandidateJson(const TFormulaCandidate& C) {
  return {{"formula", WriteConventionalFormula(C.Formula)},
          {"entries", EntriesJson(C.Formula)},
          {"mass", C.Mass},
          {"mz", C.Mz},
          {"error_mda", C.Error * 1e3},
          {"error_ppm", C.Ppm},
          {"rdbe", C.Rdbe}};
}

int RunAccurateSearch(const FindOptions& Options) {
  AccurateSearch S;
  std::string Problem;
  if (!ReadAccurate(Options, S, Problem)) return ReportBadArgument(Problem);
  const TFormulaRec HighRec = ScanFormulaText(Options.High).Formula;
  if (HighRec.FLeng == 0)
    return ReportBadArgument("--high: no formula could be read from \"" + Options.High + "\"");
  TFormulaRec Low;
  if (!LowerBounds(Options.Low, HighRec, Low, Problem)) return ReportBadArgument(Problem);

  // The decomposer is built once from the bounds and reused for every mass.
  const TMassDecomposer Decomposer(Low, HighRec);
  ProgressBar Bar;
  nlohmann::json AllJson = nlohmann::json::array();
  for (std::size_t m = 0; m < S.Mz.size(); ++m) {
    const double Mz = S.Mz[m];
    const double Tol = ToleranceIn_u(S, Mz);
    // Each mass gets an equal share of the bar: with 4 masses, mass 2 at half its search shows (2
    // + 0.5) * 0.25 = 0.625.
    const double Share = 1.0 / static_cast<double>(S.Mz.size());
    Bar.Update(static_cast<double>(m) * Share);
    std::vector<TFormulaCandidate> Found = Decomposer.Find(
        Mz, Tol, S.Ion, S.Filters,
        [&](double Fraction) { Bar.Update((static_cast<double>(m) + Fraction) * Share); },
        kMaxAccurateCandidates);
    // The candidate count is capped. A list longer than the cap stops the whole run with the
    // bad-argument status, after the text of any earlier masses has been printed and before any
    // JSON is written.
    if (Found.size() > kMaxAccurateCandidates)
      return ReportBadArgument("more than " + std::to_string(kMaxAccurateCandidates) +
                               " formulas lie within the tolerance of " + FormatWeight(Mz) +
                               ": narrow it or the bounds");
    // --max only trims the list found: with --max 3 and 5 found, 3 are kept and complete is false.
    const bool Complete = S.Max == 0 || static_cast<int>(Found.size()) <= S.Max;
    if (!Complete) Found.resize(static_cast<std::size_t>(S.Max));

    if (Options.Json) {
      nlohmann::json Bounds = nlohmann::json::array();
      for (int i = 1; i <= HighRec.FLeng; ++i)
        Bounds.push_back({{"atomic_number", HighRec.AtNum[i]},
                          {"symbol", EntrySymbol(HighRec, i)},
                          {"mass", HighRec.AtWgt[i]},
                          {"low", Low.AtCnt[i]},
                          {"high", HighRec.AtCnt[i]}});
      nlohmann::json Matches = nlohmann::json::array();
      for (const TFormulaCandidate& C : Found) Matches.push_back(CandidateJson(C));
      nlohmann::json Filters = {{"even_electron", S.Filters.EvenElectron},
                                {"nitrogen_rule", S.Filters.NitrogenRule},
                                {"golden_rules", S.Filters.GoldenRules}};
      if (S.Filters.RdbeMin) Filters["rdbe_min"] = *S.Filters.RdbeMin;
      if (S.Filters.RdbeMax) Filters["rdbe_max"] = *S.Filters.RdbeMax;
      // The tolerance is reported in both units whatever was given: 2 mDa at m/z 400 is 0.002 /
      // 400 * 1e6 = 5 ppm.
      AllJson.push_back({{"mode", "accurate"},
                         {"mass", Mz},
                         {"ion", IonModeText(S.Ion)},
                         {"neutral_mass", NeutralMassOf(Mz, S.Ion)},
                         {"tolerance_mda", Tol * 1e3},
                         {"tolerance_ppm", Tol / Mz * 1e6},
                         {"bounds", Bounds},
                         {"filters", Filters},
                         {"matches", Matches},
                         {"complete", Complete}});
      // In JSON mode nothing is printed per mass; all results are written together at the end.
      continue;
    }
    std::cout << (S.Ion == TIonMode::Neutral ? "mass " : "m/z ") << FormatWeight(Mz);
    if (S.Ion != TIonMode::Neutral) std::cout << " as " << IonModeText(S.Ion);
    std::cout << ", tolerance " << FormatWeight(Tol * 1e3) << " mDa ("
              << FormatWeight(Tol / Mz * 1e6) << " ppm), bounds";
    for (int i = 1; i <= HighRec.FLeng; ++i)
      std::cout << ' ' << EntrySymbol(HighRec, i) << ' ' << int{Low.AtCnt[i]} << '-'
                << int{HighRec.AtCnt[i]};
    std::cout << '\n';
    // The m/z column only for ions: for a neutral search it is the mass.
    const bool Ion = S.Ion != TIonMode::Neutral;
    char Line[200];
    std::snprintf(Line, sizeof Line, "%-24s %12s%s %10s %10s %6s\n", "formula", "mass",
                  Ion ? "          m/z" : "", "error mDa", "error ppm", "RDBE");
    std::cout << Line;
    for (const TFormulaCandidate& C : Found) {
      char Mz[32] = "";
      if (Ion) std::snprintf(Mz, sizeof Mz, " %12.6f", C.Mz);
      std::snprintf(Line, sizeof Line, "%-24s %12.6f%s %10s %10s %6.1f\n",
                    WriteConventionalFormula(C.Formula).c_str(), C.Mass, Mz,
                    Fixed(C.Error * 1e3, 4).c_str(), Fixed(C.Ppm, 2).c_str(), C.Rdbe);
      std::cout << Line;
    }
    std::cout << Found.size() << (Found.size() == 1 ? " match" : " matches")
              << (Complete ? "\n" : " (stopped at --max)\n");
  }
  // One mass gives a single object; several give an array in the order the masses were given.
  if (Options.Json) PrintJson(S.Mz.size() == 1 ? AllJson.front() : AllJson);
  return kExitOk;
}

int RunFindFormula(const FindOptions& O) {
  if (O.Component) {
    // The ion counts as given only when it differs from its default "M", so "--ion M" with
    // --component is accepted.
    const bool AccurateOnly = !O.Ppm.empty() || !O.Mda.empty() || O.Ion != "M" ||
                              !O.RdbeMin.empty() || !O.RdbeMax.empty() || O.NitrogenRule ||
                              O.GoldenRules;
    if (AccurateOnly)
      return ReportBadArgument(
          "--ppm, --mda, --ion, --rdbe-min, --rdbe-max, --nitrogen-rule and --golden-rules "
          "belong to the accurate search, not to --component");
    return RunComponentSearch(O);
  }
  // --tol needs --exact and --exact needs --component, so --tol can only reach the component
  // search.
  if (O.Exact) return ReportBadArgument("--exact: only with --component (the search is exact)");
  return RunAccurateSearch(O);
}

}  // namespace

std::function<int()> AddFindFormulaCommand(CLI::App& App) {
  auto Options = std::make_shared<FindOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "findformula",
      "List the formulas between two bounds whose mass fits a measured mass: by default an "
      "accurate-mass search sorted by error; --component for the formula control's search "
      "in its order");
  // Repeatable: each value adds one mass to search.
  Cmd->add_option("--mass", Options->Masses,
                  "the measured mass (neutral, or the ion's m/z with --ion); several masses "
                  "are searched one after the other")
      ->required();
  Cmd->add_option("--high", Options->High,
                  "the elements to use with their highest counts, in the formula control's "
                  "syntax, e.g. \"C30 H60 O15\"")
      ->required();
  Cmd->add_option("--low", Options->Low,
                  "lowest counts, e.g. \"C1\"; elements not named may go down to 0");
  Cmd->add_option("--ppm", Options->Ppm, "tolerance in parts per million of the mass (default 5)");
  Cmd->add_option("--mda", Options->Mda, "tolerance in millidalton instead of --ppm");
  Cmd->add_option("--ion", Options->Ion,
                  "what was measured: M (the neutral mass, default), [M+H]+, [M+Na]+, [M-H]- or "
                  "[M]+ (electron mass included)");
  Cmd->add_option("--rdbe-min", Options->RdbeMin, "least ring-plus-double-bond equivalent of M");
  Cmd->add_option("--rdbe-max", Options->RdbeMax, "greatest ring-plus-double-bond equivalent of M");
  Cmd->add_flag("--nitrogen-rule", Options->NitrogenRule,
                "only formulas whose nominal mass is odd exactly when the count of N is odd");
  Cmd->add_flag("--golden-rules", Options->GoldenRules,
                "only formulas that pass the valence rules (valences pair up and connect every "
                "atom), H/C 0.2-3.1, N/C, O/C, P/C, S/C and halogen/C ratios seen in known "
                "compounds, and their heteroatom combinations; needs carbon");
  Cmd->add_flag("--component", Options->Component,
                "use the formula control's own search: every combination in its order, nominal "
                "mass unless --exact");
  CLI::Option* Exact = Cmd->add_flag(
      "--exact", Options->Exact, "with --component: fit the exact mass (default: nominal mass)");
  // needs(Exact) makes the parser refuse --tol without --exact.
  Cmd->add_option("--tol", Options->Tol, "with --component --exact: tolerance in u (default 0.05)")
      ->needs(Exact);
  Cmd->add_flag("--plausible", Options->Plausible,
                "accurate search: only even-electron formulas (whole RDBE of 0 or more, no "
                "radicals); with --component: H + halogens <= 2 C + N + 2");
  // --max applies to both searches; in the accurate one it counts per mass.
  Cmd->add_option("--max", Options->Max, "list at most this many matches");
  Cmd->add_flag("--json", Options->Json,
                "write the results as JSON (an array of results when several masses are given)");
  return [Options] { return RunFindFormula(*Options); };
}

}  // namespace orvchem::cli
