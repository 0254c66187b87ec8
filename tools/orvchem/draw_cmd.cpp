// orvchem draw: a structure diagram of a molfile or of SD file records, as PNG, SVG or PDF.
//
// PNG images are the display component's own repaint; SVG and PDF drawings are the same
// structure fitted into the same box by ShowMoleculeInABox on a vector canvas. The
// component's picture style (smooth lines, sub- and superscripts, stereo bonds, halos) is
// on unless --classic asks for the component's own look. Options
// that change how one molecule looks (colours now, highlighted rings or chains later) are
// steps of MoleculeSteps, run on each molecule after it is loaded and before it is drawn.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chemgrph/chemgraph.h"
#include "chemgrph/display_prep.h"
#include "chemgrph/fit_in_box.h"
#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"
#include "framework/bitmap.h"
#include "framework/drawing_limits.h"
#include "framework/errors.h"
#include "highlight.h"
#include "ordered_pipeline.h"
#include "output_file.h"
#include "record_reader.h"

namespace orvchem::cli {
namespace {

constexpr int NameBand = 20;  // below each grid cell, for the structure's name
constexpr TColor Background = clWhite;
constexpr TColor StructureColor = clBlack;

struct DrawOptions {
  std::string File;
  std::string Output;
  int Record = 1;
  std::string Mode = "hetero";
  std::string Size = "300x200";
  int MaxBondLength = -1;  // not given: by the style and the image size
  bool Classic = false;
  std::string Frame = "none";
  std::vector<std::string> AtomColors;
  bool Mono = false;
  std::string Grid;
  HighlightOptions Highlight;
  int Jobs = DefaultJobs();
};

// One change made to every molecule after it is read, before it is drawn. Returns an
// error text for a bad argument (an atom that the molecule does not have), else empty.
using MoleculeStep = std::function<std::string(TChemGraph& Graph)>;

// Everything the arguments say, checked and converted.
struct DrawPlan {
  TDrawingFormat Format = TDrawingFormat::dfPNG;
  TCGDispMode Mode = dmHeteroOnly;
  int Width = 300;
  int Height = 200;
  TFrameStyle Frame = fsNone;
  int Cols = 1;
  int Rows = 1;
  bool Grid = false;
  int MaxBondLength = 30;
  std::vector<MoleculeStep> MoleculeSteps;
};

// "300x200" as two whole numbers, each 1..Max.
bool ParsePair(std::string_view Text, int Max, int& A, int& B) {
  const std::size_t X = Text.find('x');
  if (X == std::string_view::npos) return false;
  std::int32_t First = 0, Second = 0;
  if (!ParseInt32(Text.substr(0, X), First) || !ParseInt32(Text.substr(X + 1), Second))
    return false;
  if (First < 1 || Second < 1 || First > Max || Second > Max) return false;
  A = First;
  B = Second;
  return true;
}

std::string ParsePlan(const DrawOptions& O, DrawPlan& Plan) {
  const std::string Ext = FileExtension(O.Output);
  if (Ext == "png")
    Plan.Format = TDrawingFormat::dfPNG;
  else if (Ext == "svg")
    Plan.Format = TDrawingFormat::dfSVG;
  else if (Ext == "pdf")
    Plan.Format = TDrawingFormat::dfPDF;
  else
    return "-o must name a .png, .svg or .pdf file, not " + O.Output;

  const std::pair<const char*, TCGDispMode> Modes[] = {{"skeleton", dmSkeleton},
                                                       {"hetero", dmHeteroOnly},
                                                       {"all", dmAllAtoms},
                                                       {"numbers", dmNumbers}};
  const auto M = std::find_if(std::begin(Modes), std::end(Modes),
                              [&](const auto& P) { return O.Mode == P.first; });
  if (M == std::end(Modes)) return "--mode must be skeleton, hetero, all or numbers, not " + O.Mode;
  Plan.Mode = M->second;

  if (!ParsePair(O.Size, kMaxImageSide, Plan.Width, Plan.Height))
    return "--size must be WIDTHxHEIGHT in pixels, 1 to 32767 each, not " + O.Size;

  const char* const Frames[] = {"none",     "simple",   "lowered", "raised",
                                "embossed", "engraved", "inset"};
  const auto F = std::find(std::begin(Frames), std::end(Frames), O.Frame);
  if (F == std::end(Frames))
    return "--frame must be none, simple, lowered, raised, embossed, engraved or inset, not " +
           O.Frame;
  Plan.Frame = static_cast<TFrameStyle>(F - std::begin(Frames));
  if (Plan.Frame != fsNone && Plan.Format != TDrawingFormat::dfPNG)
    return "--frame is drawn by the component's own repaint, so only in PNG images";

  if (O.Record < 1) return "--record must be 1 or more";
  if (!O.Grid.empty()) {
    if (!ParsePair(O.Grid, kMaxImageSide, Plan.Cols, Plan.Rows))
      return "--grid must be COLSxROWS, not " + O.Grid;
    Plan.Grid = true;
    if (static_cast<long long>(Plan.Cols) * Plan.Width > kMaxImageSide ||
        static_cast<long long>(Plan.Rows) * (Plan.Height + NameBand) > kMaxImageSide)
      return "--grid and --size make an image wider or higher than 32767 pixels";
  }
  const long long Pixels = static_cast<long long>(Plan.Cols) * Plan.Width * Plan.Rows *
                           (Plan.Height + (Plan.Grid ? NameBand : 0));
  if (Pixels > kMaxImagePixels)
    return std::string(Plan.Grid ? "--grid and --size make" : "--size makes") + " an image of " +
           std::to_string(Pixels) + " pixels; the most is " + std::to_string(kMaxImagePixels) +
           " (256 MB)";
  // The picture style fills the image: a bond at most a quarter of the smaller side.
  Plan.MaxBondLength = O.MaxBondLength >= 0 ? O.MaxBondLength
                       : O.Classic          ? 30
                                            : std::max(30, std::min(Plan.Width, Plan.Height) / 4);

  if (!O.Mono)
    Plan.MoleculeSteps.emplace_back([](TChemGraph& G) {
      ColorByElement(G);
      return std::string();
    });
  for (const std::string& Entry : O.AtomColors) {
    const std::size_t Eq = Entry.find('=');
    std::int32_t AtIx = 0;
    TColor Color = 0;
    if (Eq == std::string::npos || !ParseInt32(std::string_view(Entry).substr(0, Eq), AtIx) ||
        AtIx < 1 || !ParseColor(std::string_view(Entry).substr(Eq + 1), Color))
      return "--color-atom must be ATOM=#RRGGBB with an atom number from 1, not " + Entry;
    Plan.MoleculeSteps.emplace_back([AtIx, Color, Entry, Grid = Plan.Grid](TChemGraph& G) {
      // A grid colours the atom in every molecule that has it.
      if (AtIx > G.Structure->NAtoms())
        return Grid ? std::string()
                    : "--color-atom " + Entry + ": the structure has " +
                          std::to_string(G.Structure->NAtoms()) + " atoms";
      G.SetAtColor(AtIx, Color);
      return std::string();
    });
  }
  // The picture style shows a highlight as halos, so it keeps the mode asked for.
  const TCGDispMode Asked = Plan.Mode;
  std::string Error = PlanHighlight(O.Highlight, Plan.Mode, Plan.MoleculeSteps);
  if (!O.Classic) Plan.Mode = Asked;
  return Error;
}

// A component sized and styled for one image or grid cell; painting stays off until the
// molecule is ready.
std::unique_ptr<TChemGraph> NewGraph(const DrawPlan& Plan, const DrawOptions& O) {
  auto G = std::make_unique<TChemGraph>(nullptr);
  G->SetSuppressPaint(true);
  G->SetWidth(Plan.Width);
  G->SetHeight(Plan.Height);
  G->SetColorBakG(Background);
  G->SetMolColor(StructureColor);
  G->SetDispMode(Plan.Mode);
  G->SetFrameStyle(Plan.Frame);
  G->SetMaxbondleng(Plan.MaxBondLength);
  G->SetPictureStyle(!O.Classic);
  G->SetAntiAlias(!O.Classic);
  return G;
}

// Readies the loaded molecule; returns the error of a step that could not apply.
std::string PrepareMolecule(const DrawPlan& Plan, TChemGraph& G) {
  TurnYUp(*G.Structure);
  for (const MoleculeStep& Step : Plan.MoleculeSteps) {
    std::string Error = Step(G);
    if (!Error.empty()) return Error;
  }
  return {};
}

// What can be drawn apart from the image: the component's own repaint of the molecule for
// PNG. Touches only the component, so components may be readied on several threads.
void RenderMolecule(const DrawPlan& Plan, TChemGraph& G) {
  if (Plan.Format != TDrawingFormat::dfPNG) return;
  G.SetSuppressPaint(false);
  G.SetSuppressPaint(true);
}

// Draws the rendered molecule with its top-left corner at (X, Y): the component's repaint
// copied in for PNG, the fitted drawing for the vector formats.
void PlaceMolecule(const DrawPlan& Plan, TChemGraph& G, TCanvas* Canvas, int X, int Y) {
  if (Plan.Format == TDrawingFormat::dfPNG) {
    Canvas->Draw(X, Y, G.Image());
  } else {
    FitMoleculeInBox(G, Canvas, Plan.Mode, X, Y, Plan.Width, Plan.Height, Plan.MaxBondLength);
  }
}

void FillBackground(TCanvas* Canvas, int W, int H) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Background);
  Canvas->FillRect(Rect(0, 0, W, H));
}

// The text centred in the band below a grid cell, cut to the cell's width.
void DrawCaption(TCanvas* Canvas, const std::string& Text, int X, int Y, int W, TColor Color,
                 bool Classic) {
  TFont* Font = Canvas->Font();
  Font->SetName(Classic ? "Arial" : "Liberation Sans");
  Font->SetSize(9);
  Font->SetStyle({});
  Font->SetColor(Color);
  Canvas->Brush()->SetStyle(bsClear);
  std::string Shown = Text;
  while (!Shown.empty() && Canvas->TextWidth(Shown) > W - 4) Shown.pop_back();
  const TSize Extent = Canvas->TextExtent(Shown);
  Canvas->TextOut(X + (W - Extent.cx) / 2, Y + (NameBand - Extent.cy) / 2, Shown);
}

int DrawOne(const DrawOptions& O, const DrawPlan& Plan) {
  std::unique_ptr<TChemGraph> G = NewGraph(Plan, O);
  RecordReader Reader(O.File, std::nullopt);
  Record R;
  std::string Error;
  if (!Reader.ReadRecord(O.Record, *G->Structure, R, Error)) return Fail(Error);
  if (!R.Ok) return Fail({O.File, R.Number, R.ErrorLine}, R.Error);
  const std::string StepError = PrepareMolecule(Plan, *G);
  if (!StepError.empty()) return ReportBadArgument(StepError);

  TDrawing Drawing(Plan.Format, Plan.Width, Plan.Height);
  if (!O.Classic) Drawing.SetPNGColorError(SmoothPictureColorError);
  FillBackground(Drawing.Canvas(), Plan.Width, Plan.Height);
  RenderMolecule(Plan, *G);
  PlaceMolecule(Plan, *G, Drawing.Canvas(), 0, 0);
  return WriteOutput(O.Output, Drawing.Finish());
}

// A grid cell in flight: its own component, so that workers share nothing.
struct GridItem {
  std::unique_ptr<TChemGraph> G;
  Record R;
};

// Records from --record on, one per cell, row by row; a record that cannot be read is
// reported and its cell says so, and the image is still written. Workers ready the molecules
// and render them; the grid image itself is drawn on the calling thread, cell after cell.
int DrawGrid(const DrawOptions& O, const DrawPlan& Plan) {
  const int CellH = Plan.Height + NameBand;
  const int W = Plan.Cols * Plan.Width, H = Plan.Rows * CellH;
  TDrawing Drawing(Plan.Format, W, H);
  if (!O.Classic) Drawing.SetPNGColorError(SmoothPictureColorError);
  TCanvas* Canvas = Drawing.Canvas();
  FillBackground(Canvas, W, H);
  RecordReader Reader(O.File, std::nullopt);
  const int Cells = Plan.Cols * Plan.Rows;
  int CellsRead = 0, Cell = 0, Seen = 0;
  bool AllOk = true;
  RunOrdered<GridItem, int>(
      O.Jobs,
      [&](GridItem& I) {
        if (CellsRead == Cells) return false;
        if (!I.G) I.G = NewGraph(Plan, O);
        do {
          if (!Reader.Next(*I.G->Structure, I.R)) return false;
          Seen = I.R.Number;
        } while (I.R.Number < O.Record);
        ++CellsRead;
        return true;
      },
      [&](GridItem& I, int&) {
        if (!I.R.Ok) return;
        PrepareMolecule(Plan, *I.G);  // in a grid every step applies where it can
        RenderMolecule(Plan, *I.G);
      },
      [&](GridItem& I, int&) {
        const int X = (Cell % Plan.Cols) * Plan.Width, Y = (Cell / Plan.Cols) * CellH;
        ++Cell;
        if (!I.R.Ok) {
          Diagnose({O.File, I.R.Number, I.R.ErrorLine}, I.R.Error);
          AllOk = false;
          DrawCaption(Canvas, "record " + std::to_string(I.R.Number) + ": not read", X,
                      Y + Plan.Height / 2, Plan.Width, clRed, O.Classic);
          return;
        }
        PlaceMolecule(Plan, *I.G, Canvas, X, Y);
        DrawCaption(Canvas, I.G->Structure->StrucName(), X, Y + Plan.Height, Plan.Width,
                    StructureColor, O.Classic);
      });
  if (Cell == 0 && !Reader.ReportInputError()) return kExitFailed;
  if (Cell == 0)
    return Fail(O.File + ": record " + std::to_string(O.Record) + " not found: the file holds " +
                std::to_string(Seen) + " record" + (Seen == 1 ? "" : "s"));
  const int Status = WriteOutput(O.Output, Drawing.Finish());
  return Status != kExitOk ? Status : AllOk ? kExitOk : kExitFailed;
}

int RunDraw(const DrawOptions& O) {
  DrawPlan Plan;
  const std::string Error = ParsePlan(O, Plan);
  if (!Error.empty()) return ReportBadArgument(Error);
  try {
    return Plan.Grid ? DrawGrid(O, Plan) : DrawOne(O, Plan);
  } catch (const EInOutError& E) {
    return FailIO(O.File, E.ErrorCode);
  }
}

}  // namespace

std::function<int()> AddDrawCommand(CLI::App& App) {
  auto O = std::make_shared<DrawOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "draw",
      "Draw the structure of a molfile, or of a record of an SD file, as a PNG, SVG or PDF "
      "image; with --grid, many records of an SD file in one image, each with its name");
  Cmd->add_option("file", O->File, "molfile or SD file")->required();
  Cmd->add_option("-o,--output", O->Output, "image file: .png, .svg or .pdf")->required();
  Cmd->add_option("--record", O->Record, "record of an SD file to draw (first cell of a grid)")
      ->default_val(1);
  Cmd->add_option("--mode", O->Mode,
                  "labels: skeleton (charged and lone atoms), hetero (atoms other than carbon), "
                  "all, numbers (atom indices)")
      ->default_val("hetero");
  Cmd->add_option("--size", O->Size, "image (or grid cell) size WIDTHxHEIGHT in pixels")
      ->default_val("300x200");
  Cmd->add_option("--max-bond-length", O->MaxBondLength,
                  "longest mean bond in pixels; 0 fills the image (default: a quarter of the "
                  "image's or cell's smaller side, at least 30; 30 with --classic)");
  Cmd->add_flag("--classic", O->Classic,
                "the display component's own look: crisp lines, labels as plain text, no stereo "
                "bonds, highlights as inverse labels; without it the picture style is on "
                "(smooth lines, sub- and superscripts, R-group labels, wedges, halos; PNG "
                "with a palette, rare edge blends off by at most 7 of 255 per channel)");
  Cmd->add_option("--frame", O->Frame,
                  "frame of PNG images: none, simple, lowered, raised, embossed, engraved, inset")
      ->default_val("none");
  Cmd->add_option("--color-atom", O->AtomColors,
                  "label colour of one atom, ATOM=#RRGGBB (repeatable)");
  Cmd->add_flag("--mono", O->Mono, "all labels in the structure colour, none by element");
  Cmd->add_option("--grid", O->Grid, "COLSxROWS records of an SD file in one image");
  Cmd->add_option("--jobs", O->Jobs, std::string(JobsOptionHelp) + " (a grid's cells)")
      ->check(CLI::PositiveNumber);
  AddHighlightOptions(Cmd, O->Highlight);
  return [O] { return RunDraw(*O); };
}

}  // namespace orvchem::cli
