// orvchem formula: parse formula texts (conventional notation, or the component's own
// syntax), show their entries, both written forms, the component's three weights, the
// monoisotopic and average mass, an ion's m/z, the RDBE and on request the isotope pattern,
// and optionally how each compares with another formula; with -o, draw the formula as the
// formula control shows it, into a PNG image.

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

#include "cform/conventional_formula.h"
#include "cform/formula_masses.h"
#include "cform/formularec.h"
#include "cform/isotope_pattern.h"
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
  bool ComponentSyntax = false;
  bool Pattern = false;
  double Resolution = 10000.0;
  double Threshold = 0.1;  // percent of the tallest peak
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

// A formula text read in the chosen syntax. The component's forms and weights come from the
// record itself: no control is built unless an image is drawn, so no fonts are loaded.
struct ReadFormula {
  TFormulaRec Record;
  std::int32_t Charge = 0;
};

// False, with a message naming the position, when conventional text is not read whole or
// a mass or count does not fit an entry (the component syntax would silently stop there).
bool ReadText(const std::string& Text, bool ComponentSyntax, ReadFormula& Out,
              std::string& Problem) {
  if (ComponentSyntax) {
    const TFormulaScan Scan = ScanFormulaText(Text);
    if (Scan.UnreadTooLarge) {
      Problem = "formula \"" + Text + "\": position " + std::to_string(Scan.UnreadFrom) +
                ": a mass or count above 255 does not fit an entry";
      return false;
    }
    Out.Record = Scan.Formula;
    return true;
  }
  const TConventionalFormula R = ReadConventionalFormula(Text);
  if (R.Error != TFormulaTextError::None) {
    Problem = "formula \"" + Text + "\": " + FormulaTextErrorText(R.Error) + " at position " +
              std::to_string(R.ErrorPos);
    return false;
  }
  Out.Record = R.Formula;
  Out.Charge = R.Charge;
  return true;
}

// Masses beyond the component's weights, and the isotope pattern when asked for.
struct Masses {
  double Monoisotopic;
  double Average;
  double Rdbe;
  std::vector<TIsotopePeak> Pattern;
};

Masses MassesOf(const ReadFormula& F, const FormulaOptions& O) {
  Masses M{MonoisotopicMass(F.Record), AverageMass(F.Record), RingsPlusDoubleBonds(F.Record), {}};
  if (O.Pattern) M.Pattern = IsotopePattern(F.Record, F.Charge, O.Resolution, O.Threshold / 100.0);
  return M;
}

nlohmann::json FormulaJson(const std::string& Text, const ReadFormula& F, const FormulaOptions& O,
                           const TFormulaRec* Other) {
  const TFormulaRec& Form = F.Record;
  const Masses M = MassesOf(F, O);
  nlohmann::json Json = {{"text", Text},
                         {"entries", EntriesJson(Form)},
                         {"with_masses", FormulaRecAsString(Form, 1)},
                         {"plain", FormulaRecAsString(Form, 0)},
                         {"chemical_weight", FormulaChemWeight(Form)},
                         {"exact_weight", FormulaExactWeight(Form)},
                         {"nominal_weight", FormulaNominalWeight(Form)},
                         {"monoisotopic_mass", M.Monoisotopic},
                         {"average_mass", M.Average},
                         {"charge", F.Charge},
                         {"rdbe", M.Rdbe}};
  if (F.Charge != 0) Json["mz"] = IonMz(M.Monoisotopic, F.Charge);
  if (O.Pattern) {
    nlohmann::json Peaks = nlohmann::json::array();
    for (const TIsotopePeak& P : M.Pattern)
      Peaks.push_back({{"mz", P.Mz}, {"intensity", 100.0 * P.Intensity}});
    Json["pattern"] = {{"resolution", O.Resolution}, {"threshold", O.Threshold}, {"peaks", Peaks}};
  }
  if (Other != nullptr) {
    const int Code = CompareFormulaRecs(Form, *Other);
    Json["comparison"] = {
        {"other", O.Compare}, {"code", Code}, {"result", DescribeComparison(Code, O.Compare).Word}};
  }
  return Json;
}

// "  label              " : labels in one column, values aligned behind them.
std::string Label(const std::string& Name) {
  std::string Text = "  " + Name;
  Text.resize(std::max<std::size_t>(Text.size() + 1, 21), ' ');
  return Text;
}

std::string Fixed(double Value, int Decimals) {
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.*f", Decimals, Value);
  return Buffer;
}

void PrintFormula(const std::string& Text, const ReadFormula& F, const FormulaOptions& O,
                  const TFormulaRec* Other) {
  const TFormulaRec& Form = F.Record;
  const Masses M = MassesOf(F, O);
  std::cout << "formula \"" << Text << "\"\n";
  if (Form.FLeng == 0) std::cout << Label("entries") << "none could be read\n";
  for (int i = 1; i <= Form.FLeng; ++i)
    std::cout << Label("entry " + std::to_string(i)) << EntrySymbol(Form, i) << "  atomic number "
              << int{Form.AtNum[i]} << ", mass " << int{Form.AtWgt[i]} << ", count "
              << int{Form.AtCnt[i]} << '\n';
  std::cout << Label("with masses") << FormulaRecAsString(Form, 1) << '\n'
            << Label("plain") << FormulaRecAsString(Form, 0) << '\n'
            << Label("chemical weight") << FormatWeight(FormulaChemWeight(Form)) << '\n'
            << Label("exact weight") << FormatWeight(FormulaExactWeight(Form)) << '\n'
            << Label("nominal weight") << FormulaNominalWeight(Form) << '\n'
            << Label("monoisotopic mass") << FormatWeight(M.Monoisotopic) << '\n'
            << Label("average mass") << FormatWeight(M.Average) << '\n';
  if (F.Charge != 0)
    std::cout << Label("charge") << (F.Charge > 0 ? "+" : "") << F.Charge << '\n'
              << Label("m/z") << FormatWeight(IonMz(M.Monoisotopic, F.Charge)) << '\n';
  std::cout << Label("RDBE") << FormatWeight(M.Rdbe) << '\n';
  if (O.Pattern) {
    std::cout << Label("isotope pattern") << "resolution " << FormatWeight(O.Resolution)
              << ", peaks above " << FormatWeight(O.Threshold) << "%\n";
    for (const TIsotopePeak& P : M.Pattern)
      std::cout << Label("") << Fixed(P.Mz, 6) << "  " << Fixed(100.0 * P.Intensity, 4) << '\n';
  }
  if (Other != nullptr)
    std::cout << Label("comparison")
              << DescribeComparison(CompareFormulaRecs(Form, *Other), O.Compare).Phrase << '\n';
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
  ReadFormula F;
  std::string Problem;
  if (!ReadText(O.Texts.front(), O.ComponentSyntax, F, Problem)) return Fail(Problem);
  if (!O.ComponentSyntax) LoadRecord(Form, F.Record);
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
  std::string Problem;
  ReadFormula Other;
  if (!Options.Compare.empty() &&
      !ReadText(Options.Compare, Options.ComponentSyntax, Other, Problem))
    return Fail("--compare: " + Problem);
  const TFormulaRec* OtherForm = Options.Compare.empty() ? nullptr : &Other.Record;
  // Every text is read before anything is printed, so a failure leaves no partial output.
  std::vector<ReadFormula> Formulas(Options.Texts.size());
  for (std::size_t i = 0; i < Options.Texts.size(); ++i)
    if (!ReadText(Options.Texts[i], Options.ComponentSyntax, Formulas[i], Problem))
      return Fail(Problem);
  nlohmann::json All = nlohmann::json::array();
  for (std::size_t i = 0; i < Options.Texts.size(); ++i) {
    if (Options.Json)
      All.push_back(FormulaJson(Options.Texts[i], Formulas[i], Options, OtherForm));
    else
      PrintFormula(Options.Texts[i], Formulas[i], Options, OtherForm);
  }
  if (Options.Json) PrintJson(All);
  return kExitOk;
}

}  // namespace

std::function<int()> AddFormulaCommand(CLI::App& App) {
  auto Options = std::make_shared<FormulaOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "formula",
      "Read formula texts: entries, written forms, weights, masses, RDBE and comparison");
  Cmd->add_option("formulas", Options->Texts,
                  "formulas as chemists write them (the default): case-sensitive symbols "
                  "(CO2, Co), groups \"Ca(OH)2\", \"[Fe(CN)6]3-\", hydrates \"CuSO4·5H2O\", "
                  "isotopes \"[13C]H4\", \"13CO2\", \"D2O\", a charge \"SO4 2-\", \"NH4+\"; "
                  "a text not read whole is an error (status 1) naming the position")
      ->required();
  Cmd->add_flag("--component-syntax", Options->ComponentSyntax,
                "read the formula control's own syntax instead: case-insensitive, symbols "
                "separated by a count or a blank (\"C1 O2\"; \"CO2\" is cobalt), mass before "
                "the symbol (\"13C6 H12\"); reading stops silently at the first part it "
                "cannot read, and there is no charge");
  Cmd->add_option("--compare", Options->Compare,
                  "compare each formula with this one (read in the same syntax)");
  CLI::Option* Pattern = Cmd->add_flag(
      "--pattern", Options->Pattern,
      "show the isotope pattern: m/z and intensity (percent of the tallest peak) of the "
      "centroided peaks, from the natural abundances");
  Cmd->add_option("--resolution", Options->Resolution,
                  "with --pattern: resolving power m/FWHM; peaks closer than m/resolution "
                  "merge into one (default 10000)")
      ->check(CLI::PositiveNumber)
      ->needs(Pattern);
  Cmd->add_option("--threshold", Options->Threshold,
                  "with --pattern: leave out peaks below this percent of the tallest "
                  "(default 0.1)")
      ->check(CLI::Range(0.0, 100.0))
      ->needs(Pattern);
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
