// orvchem findformula: the formulas between a lower and an upper bound whose mass fits a
// given mass, in the order the formula finder visits them.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cform/molform.h"
#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"
#include "formula_cli.h"
#include "support/rounding.h"

namespace orvchem::cli {
namespace {

struct FindOptions {
  std::string Mass;
  bool Exact = false;
  std::string Tol;
  std::string Low;
  std::string High;
  bool Plausible = false;
  std::string Max;
  bool Json = false;
};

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
  double Mass;
};

TFormulaRec RecordOf(const TMolForm& Form) {
  TFormulaRec R;
  R.FLeng = Form.GetNumAtoms();
  for (int i = 1; i <= R.FLeng; ++i) {
    R.AtNum[i] = static_cast<std::uint8_t>(Form.GetAtNum(i));
    R.AtWgt[i] = static_cast<std::uint8_t>(Form.GetAtWgt(i));
    R.AtCnt[i] = static_cast<std::uint8_t>(Form.GetAtCnt(i));
  }
  return R;
}

// A count can not be written as 0 in formula text, so the lower bound names only the
// elements that need at least some atoms; each goes to the first upper-bound position of
// the same element and mass, and every other position may go down to 0.
bool LowerBounds(const std::string& Text, const TMolForm& High, TFormulaRec& Low,
                 std::string& Problem) {
  Low = TFormulaRec{};
  Low.FLeng = High.GetNumAtoms();
  if (Text.empty()) return true;
  TMolForm Form(nullptr);
  Form.SetMolFormula(Text);
  if (Form.GetNumAtoms() == 0) {
    Problem = "--low: no formula could be read from \"" + Text + "\"";
    return false;
  }
  std::vector<bool> Taken(static_cast<std::size_t>(Low.FLeng) + 1, false);
  for (int j = 1; j <= Form.GetNumAtoms(); ++j) {
    int Pos = 1;
    while (Pos <= Low.FLeng &&
           (Taken[static_cast<std::size_t>(Pos)] || High.GetAtNum(Pos) != Form.GetAtNum(j) ||
            High.GetAtWgt(Pos) != Form.GetAtWgt(j)))
      ++Pos;
    const std::string Symbol = Form.ChemElem(Form.GetAtNum(j), Form.GetAtWgt(j), 1, 1);
    if (Pos > Low.FLeng) {
      Problem = "--low: " + Symbol + " is not in the upper bound formula";
      return false;
    }
    if (Form.GetAtCnt(j) > High.GetAtCnt(Pos)) {
      Problem = "--low: the lower count of " + Symbol + " is above its upper count";
      return false;
    }
    Taken[static_cast<std::size_t>(Pos)] = true;
    Low.AtCnt[Pos] = static_cast<std::uint8_t>(Form.GetAtCnt(j));
  }
  return true;
}

bool ReadSearch(const FindOptions& Options, Search& S, TMolForm& High, std::string& Problem) {
  if (!ParseReal(Options.Mass, S.Mass)) {
    Problem = "--mass: not a number: " + Options.Mass;
    return false;
  }
  if (!Options.Tol.empty() && (!ParseReal(Options.Tol, S.Tol) || S.Tol <= 0.0)) {
    Problem = "--tol: not a number above 0: " + Options.Tol;
    return false;
  }
  if (!Options.Max.empty() && (!ParseInt32(Options.Max, S.Max) || S.Max < 1)) {
    Problem = "--max: not a whole number above 0: " + Options.Max;
    return false;
  }
  High.SetMolFormula(Options.High);
  if (High.GetNumAtoms() == 0) {
    Problem = "--high: no formula could be read from \"" + Options.High + "\"";
    return false;
  }
  S.High = RecordOf(High);
  return LowerBounds(Options.Low, High, S.Low, Problem);
}

std::string SignedWeight(double Value) {
  return (Value < 0.0 ? "-" : "+") + FormatWeight(Value < 0.0 ? -Value : Value);
}

int RunFindFormula(const FindOptions& Options) {
  Search S;
  TMolForm High(nullptr);
  std::string Problem;
  if (!ReadSearch(Options, S, High, Problem)) return ReportBadArgument(Problem);

  TMolForm Form(nullptr);
  Form.InitFindFormula(S.Mass, S.Tol, S.Low, S.High);
  std::vector<Match> Matches;
  bool Complete = true;
  for (;;) {
    if (S.Max > 0 && static_cast<int>(Matches.size()) == S.Max) {
      Complete = false;
      break;
    }
    const bool Found = Options.Exact ? Form.FindFormulaExactMass(Options.Plausible)
                                     : Form.FindFormulaNominalMass(Options.Plausible);
    if (!Found) break;
    Matches.push_back({CompactFormula(Form), EntriesJson(Form),
                       Options.Exact ? Form.ExactMolWgt() : Form.NominalMolWgt()});
  }

  if (Options.Json) {
    nlohmann::json Bounds = nlohmann::json::array();
    for (int i = 1; i <= S.High.FLeng; ++i)
      Bounds.push_back({{"atomic_number", S.High.AtNum[i]},
                        {"symbol", EntrySymbol(High, i)},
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
    std::cout << ' ' << EntrySymbol(High, i) << ' ' << int{S.Low.AtCnt[i]} << '-'
              << int{S.High.AtCnt[i]};
  std::cout << (Options.Plausible ? ", plausible only\n" : "\n");
  for (const Match& M : Matches) {
    char Line[160];
    std::snprintf(Line, sizeof Line, "%-24s %14s  %s\n", M.Formula.c_str(),
                  FormatWeight(M.Mass).c_str(), SignedWeight(M.Mass - S.Mass).c_str());
    std::cout << Line;
  }
  std::cout << Matches.size() << (Matches.size() == 1 ? " match" : " matches")
            << (Complete ? "\n" : " (stopped at --max)\n");
  return kExitOk;
}

}  // namespace

std::function<int()> AddFindFormulaCommand(CLI::App& App) {
  auto Options = std::make_shared<FindOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "findformula", "List the formulas between two bounds whose mass fits, in search order");
  Cmd->add_option("--mass", Options->Mass, "the mass to fit")->required();
  CLI::Option* Exact =
      Cmd->add_flag("--exact", Options->Exact, "fit the exact mass (default: nominal mass)");
  Cmd->add_option("--tol", Options->Tol, "tolerance of the exact-mass fit (default 0.05)")
      ->needs(Exact);
  Cmd->add_option("--low", Options->Low,
                  "lowest counts, e.g. \"C1\"; elements not named may go down to 0");
  Cmd->add_option("--high", Options->High,
                  "the elements to use with their highest counts, e.g. \"C30 H60 O15\"")
      ->required();
  Cmd->add_flag("--plausible", Options->Plausible,
                "only formulas with H + halogens <= 2 C + N + 2");
  Cmd->add_option("--max", Options->Max, "stop after this many matches");
  Cmd->add_flag("--json", Options->Json, "write the results as JSON");
  return [Options] { return RunFindFormula(*Options); };
}

}  // namespace orvchem::cli
