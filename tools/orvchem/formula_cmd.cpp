// orvchem formula: parse formula texts, show their entries, both written forms, the three
// weights, and optionally how each compares with another formula; with -o, draw the
// formula as the formula control shows it, into a PNG image.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cform/molform.h"
#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"
#include "formula_cli.h"
#include "framework/errors.h"
#include "output_file.h"

namespace orvchem::cli {
namespace {

// Wide enough for 20 entries in a large font; bitmaps hold 32767 pixels a side and the
// control's strips are twice its width.
constexpr int MaxImageWidth = 16383;
// Pixels added to the drawn width of a formula when the image is made to fit it.
constexpr int AutoWidthMargin = 6;

struct FormulaOptions {
  std::vector<std::string> Texts;
  std::string Compare;  // empty: no comparison
  bool Json = false;
  // Drawing (with -o only).
  std::string Output;  // empty: no image
  std::string Isotopes = "special";
  std::string Align = "center";
  bool Transparent = false;
  bool AsText = false;
  int Width = 0;  // 0: as wide as the formula
  int FontSize = 10;
  std::string FontName = "Arial";
  std::string TextColor = "000000";
  std::string Background;  // empty: the control's own (button face)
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

// The control's own repaint as the host runs it: processes invalidations (a transparent
// control, or a height that followed the font) until the control is drawn and settled.
void Settle(TMolForm& Form) {
  Form.Repaint();
  for (int Round = 0; Round < 3 && Form.Invalidated(); ++Round) Form.Update();
}

// Right edge of what the last repaint drew on its text strip.
int DrawnRight(const TMolForm& Form) {
  int Right = 0;
  for (const TCanvasLogEntry& E : Form.PaintLog().TextStrip)
    if (E.Op == TCanvasOp::coText) Right = std::max(Right, E.Bounds.Right);
  return Right;
}

// Draws the formula through the control and writes the control's area as a PNG image.
int DrawFormulaImage(const FormulaOptions& O) {
  static const std::map<std::string, TIsotVisib> Isotopes = {
      {"none", ivNone}, {"special", ivSpecial}, {"always", ivAlways}};
  static const std::map<std::string, TAlignment> Aligns = {
      {"left", taLeftJustify}, {"right", taRightJustify}, {"center", taCenter}};
  if (O.Texts.size() != 1) return ReportBadArgument("-o draws one formula; give exactly one");
  TColor TextColor = clBlack, Background = clBtnFace;
  if (!ParseColor(O.TextColor, TextColor))
    return ReportBadArgument("--text-color: '" + O.TextColor + "' is no RRGGBB colour");
  if (!O.Background.empty() && !ParseColor(O.Background, Background))
    return ReportBadArgument("--background: '" + O.Background + "' is no RRGGBB colour");

  TMolForm Form(nullptr);
  Form.Font()->SetName(O.FontName);
  Form.Font()->SetSize(O.FontSize);
  Form.SetColorTxt(TextColor);
  Form.SetColorBkg(Background);
  // What shows through a transparent control: the same colour as an opaque one's.
  Form.SetParentBackgroundColor(Background);
  Form.SetIsotopeVis(Isotopes.at(O.Isotopes));
  Form.SetAlignment(Aligns.at(O.Align));
  Form.SetShowAsText(O.AsText);
  Form.SetMolFormula(O.Texts.front());
  if (Form.GetNumAtoms() == 0 && !O.AsText)
    return Fail("formula \"" + O.Texts.front() + "\": no entries could be read; nothing drawn");
  Form.SetTransparent(O.Transparent);
  if (O.Width > 0) {
    Form.SetWidth(O.Width);
  } else {
    // First draw to measure the formula; the second fits it with a small margin.
    Form.SetWidth(MaxImageWidth);
    Form.SetKeepPaintLog(true);
    Settle(Form);
    Form.SetWidth(DrawnRight(Form) + AutoWidthMargin);
  }
  Settle(Form);
  return WriteOutput(O.Output, Form.Image()->SaveToPNG());
}

int RunFormula(const FormulaOptions& Options) {
  if (!Options.Output.empty()) {
    const int Status = DrawFormulaImage(Options);
    if (Status != kExitOk) return Status;
  }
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

}  // namespace

std::function<int()> AddFormulaCommand(CLI::App& App) {
  auto Options = std::make_shared<FormulaOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "formula", "Read formula texts: entries, written forms, weights and comparison");
  Cmd->add_option("formulas", Options->Texts,
                  "formula texts, e.g. \"C6H12O6\", \"13C1 O2\", \"Si(C1H3)4\"")
      ->required();
  Cmd->add_option("--compare", Options->Compare, "compare each formula with this one");
  Cmd->add_flag("--json", Options->Json, "write the results as JSON");
  CLI::Option* Output =
      Cmd->add_option("-o,--output", Options->Output, "draw the formula into this PNG image");
  Cmd->add_option("--isotopes", Options->Isotopes,
                  "isotope masses shown: none, special (default: where not the usual), always")
      ->check(CLI::IsMember({"none", "special", "always"}));
  Cmd->add_option("--align", Options->Align, "left, right or center (default) in the image")
      ->check(CLI::IsMember({"left", "right", "center"}));
  Cmd->add_flag("--transparent", Options->Transparent,
                "draw only the glyphs over the background (the control's transparent mode)");
  Cmd->add_flag("--as-text", Options->AsText, "show the text as typed, without subscripts");
  Cmd->add_option("--width", Options->Width,
                  "image width in pixels (default: as wide as the formula); the height "
                  "follows the font")
      ->check(CLI::Range(1, MaxImageWidth));
  Cmd->add_option("--font-size", Options->FontSize, "font size in points (default 10)")
      ->check(CLI::Range(4, 200));
  Cmd->add_option("--font", Options->FontName, "font family (default Arial)");
  Cmd->add_option("--text-color", Options->TextColor, "RRGGBB colour of the text (default black)");
  Cmd->add_option("--background", Options->Background,
                  "RRGGBB background colour (default: the button face grey)");
  // The drawing options mean nothing without an image to draw.
  for (const char* Name : {"--isotopes", "--align", "--transparent", "--as-text", "--width",
                           "--font-size", "--font", "--text-color", "--background"})
    Cmd->get_option(Name)->needs(Output);
  return [Options] { return RunFormula(*Options); };
}

}  // namespace orvchem::cli
