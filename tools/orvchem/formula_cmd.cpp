// orvchem formula: parse formula texts, show their entries, both written forms, the three
// weights, and optionally how each compares with another formula.

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cform/molform.h"
#include "cli_util.h"
#include "command.h"
#include "formula_cli.h"

namespace orvchem::cli {
namespace {

struct FormulaOptions {
  std::vector<std::string> Texts;
  std::string Compare;  // empty: no comparison
  bool Json = false;
};

// The comparison code as a word for JSON and as a phrase for people.
struct CompareWords {
  const char* Word;
  std::string Phrase;
};

CompareWords DescribeComparison(int Code, const std::string& Other) {
  switch (Code) {
    case 0:
      return {"equal", "equal to " + Other};
    case 1:
      return {"contains", "contains " + Other + " and more"};
    case 2:
      return {"contained", "contained in " + Other + ", which has more"};
    case -1:
      return {"different", "different from " + Other + " (neither contains the other)"};
    default:
      return {"empty", "not comparable with " + Other + " (a formula without entries)"};
  }
}

nlohmann::json FormulaJson(const std::string& Text, const TMolForm& Form, const TMolForm* Other,
                           const std::string& OtherText) {
  nlohmann::json Json = {{"text", Text},
                         {"entries", EntriesJson(Form)},
                         {"with_masses", Form.AsString(1)},
                         {"plain", Form.AsString(0)},
                         {"chemical_weight", Form.ChemMolWgt()},
                         {"exact_weight", Form.ExactMolWgt()},
                         {"nominal_weight", Form.NominalMolWgt()}};
  if (Other != nullptr) {
    const int Code = Form.CompareTo(Other);
    Json["comparison"] = {
        {"other", OtherText}, {"code", Code}, {"result", DescribeComparison(Code, OtherText).Word}};
  }
  return Json;
}

// "  label              " : labels in one column, values aligned behind them.
std::string Label(const std::string& Name) {
  std::string Text = "  " + Name;
  Text.resize(std::max<std::size_t>(Text.size() + 1, 21), ' ');
  return Text;
}

void PrintFormula(const std::string& Text, const TMolForm& Form, const TMolForm* Other,
                  const std::string& OtherText) {
  std::cout << "formula \"" << Text << "\"\n";
  if (Form.GetNumAtoms() == 0) std::cout << Label("entries") << "none could be read\n";
  for (int i = 1; i <= Form.GetNumAtoms(); ++i)
    std::cout << Label("entry " + std::to_string(i)) << EntrySymbol(Form, i) << "  atomic number "
              << Form.GetAtNum(i) << ", mass " << Form.GetAtWgt(i) << ", count " << Form.GetAtCnt(i)
              << '\n';
  std::cout << Label("with masses") << Form.AsString(1) << '\n'
            << Label("plain") << Form.AsString(0) << '\n'
            << Label("chemical weight") << FormatWeight(Form.ChemMolWgt()) << '\n'
            << Label("exact weight") << FormatWeight(Form.ExactMolWgt()) << '\n'
            << Label("nominal weight") << Form.NominalMolWgt() << '\n';
  if (Other != nullptr)
    std::cout << Label("comparison") << DescribeComparison(Form.CompareTo(Other), OtherText).Phrase
              << '\n';
}

int RunFormula(const FormulaOptions& Options) {
  std::unique_ptr<TMolForm> Other;
  if (!Options.Compare.empty()) {
    Other = std::make_unique<TMolForm>(nullptr);
    Other->SetMolFormula(Options.Compare);
  }
  nlohmann::json All = nlohmann::json::array();
  for (const std::string& Text : Options.Texts) {
    TMolForm Form(nullptr);
    Form.SetMolFormula(Text);
    if (Options.Json)
      All.push_back(FormulaJson(Text, Form, Other.get(), Options.Compare));
    else
      PrintFormula(Text, Form, Other.get(), Options.Compare);
  }
  if (Options.Json) PrintJson(All);
  return kExitOk;
}

const CommandRegistrar Registrar([](CLI::App& App) -> std::function<int()> {
  auto Options = std::make_shared<FormulaOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "formula", "Read formula texts: entries, written forms, weights and comparison");
  Cmd->add_option("formulas", Options->Texts,
                  "formula texts, e.g. \"C6H12O6\", \"13C1 O2\", \"Si(C1H3)4\"")
      ->required();
  Cmd->add_option("--compare", Options->Compare, "compare each formula with this one");
  Cmd->add_flag("--json", Options->Json, "write the results as JSON");
  return [Options] { return RunFormula(*Options); };
});

}  // namespace
}  // namespace orvchem::cli
