// The repaint (background, frames, the empty message, fitting and label size), drawing
// into a box of another canvas, and transforms that cannot be drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "chemgrph/probe.h"

namespace orvchem {
namespace {

using test::BuildCTab;
using test::Entries;
using test::Lines;
using test::Segment;
using test::TChemGraphProbe;

// Background colour in these tests: the first rectangle of each repaint uses it as both pen and
// brush, and the frame rectangle uses it as brush.
constexpr TColor Bkg = static_cast<TColor>(0xFF00000F);
constexpr TColor Gray = 0x00808080;
constexpr TColor White = 0x00FFFFFF;
constexpr TColor Black = 0x00000000;

// Expected frame for one style: the frame rectangle is the full 300 by 200 control for styles 0
// and 1 and one pixel smaller otherwise. LinePens is empty when the style draws no bevel lines.
struct FrameCase {
  int Style;
  TRect Frame;
  TColor FramePen;
  std::vector<TColor> LinePens;  // upper path (two lines), then lower path (two lines)
};

// Every style logs exactly two rectangles, background then frame. Styles 2 to 5 add four lines
// along Paths and differ only in their pens. Styles 0, 1, 6 and 9 draw no lines.
TEST(Paint, DrawsBackgroundAndEachFrameStyle) {
  // The upper path climbs the left edge from y 197 and runs along the top to x 298. The lower path
  // runs along the bottom at y 199 and up the right edge at x 299.
  const std::vector<Segment> Paths = {
      {{1, 197}, {1, 1}}, {{1, 1}, {298, 1}}, {{1, 199}, {299, 199}}, {{299, 199}, {299, 0}}};
  const FrameCase Cases[] = {
      {0, {0, 0, 300, 200}, Bkg, {}},
      {1, {0, 0, 300, 200}, Gray, {}},
      {2, {0, 0, 299, 199}, Gray, {Black, Black, White, White}},
      {3, {0, 0, 299, 199}, Gray, {White, White, Black, Black}},
      {4, {0, 0, 299, 199}, White, {Gray, Gray, Gray, Gray}},
      {5, {0, 0, 299, 199}, Gray, {White, White, White, White}},
      {6, {0, 0, 299, 199}, Gray, {}},
      {9, {0, 0, 299, 199}, Gray, {}},
  };
  for (const FrameCase& C : Cases) {
    SCOPED_TRACE(C.Style);
    TChemGraphProbe G(nullptr);
    G.SetKeepPaintLog(true);
    // Painting is held off while the style changes, so the log describes the single repaint that
    // lifting the hold triggers.
    G.SetSuppressPaint(true);
    G.SetFrameStyle(static_cast<TFrameStyle>(C.Style));
    G.SetSuppressPaint(false);
    const auto Rects = Entries(G.PaintLog(), TCanvasOp::coRectangle);
    ASSERT_EQ(Rects.size(), 2u);
    EXPECT_EQ(Rects[0].Bounds, Rect(0, 0, 300, 200));
    EXPECT_EQ(Rects[0].PenColor, Bkg);
    EXPECT_EQ(Rects[0].BrushColor, Bkg);
    EXPECT_EQ(Rects[1].Bounds, C.Frame);
    EXPECT_EQ(Rects[1].PenColor, C.FramePen);
    EXPECT_EQ(Rects[1].BrushColor, Bkg);
    const auto LineEntries = Entries(G.PaintLog(), TCanvasOp::coLine);
    ASSERT_EQ(LineEntries.size(), C.LinePens.size());
    for (std::size_t I = 0; I < LineEntries.size(); ++I) {
      EXPECT_EQ(Segment(LineEntries[I].From, LineEntries[I].To), Paths[I]);
      EXPECT_EQ(LineEntries[I].PenColor, C.LinePens[I]);
    }
  }
}

// The message is centred and then moved 2 pixels right. For a text extent of 120 by 16 it starts
// at ((300 - 120) / 2 + 2, (200 - 16) / 2) = (92, 92).
TEST(Paint, EmptyStructureShowsTheMessageRightOfCentre) {
  TChemGraphProbe G(nullptr);
  G.SetKeepPaintLog(true);
  // The paint log records the off-screen drawing, while this canvas log records only what reaches
  // the control itself.
  G.Canvas()->SetLogging(true);
  G.Structure->Changed();
  const auto Texts = Entries(G.PaintLog(), TCanvasOp::coText);
  ASSERT_EQ(Texts.size(), 1u);
  TCanvas Measure;
  Measure.Font()->Assign(G.Font());
  const TSize Extent = Measure.TextExtent("no structure loaded");
  EXPECT_EQ(Texts[0].Text, "no structure loaded");
  EXPECT_EQ(Texts[0].Bounds.Left, (300 - Extent.cx) / 2 + 2);
  EXPECT_EQ(Texts[0].Bounds.Top, (200 - Extent.cy) / 2);
  EXPECT_EQ(Texts[0].FontColor, 0x00000080);
  EXPECT_EQ(Texts[0].FontName, G.Font()->Name());
  // Drawn off-screen, then copied to the control in one step.
  ASSERT_EQ(G.Canvas()->Log().size(), 1u);
  EXPECT_EQ(G.Canvas()->Log()[0].Op, TCanvasOp::coCopy);
  EXPECT_EQ(G.Canvas()->Log()[0].Bounds, Rect(0, 0, 300, 200));
}

struct FitCase {
  const char* Name;
  int MaxBondLeng;
  Segment Bond;
  int FontSize;
};

// A bond of one unit becomes at most MaxBondLeng pixels, centred on x 150. A bound of 0 or below
// lets it fill the height less two 8-pixel margins: 200 - 16 = 184 pixels, so x 58 to 242. The
// label size grows with the bond: 10 at 30 pixels, 16 at 60 and 20 at 184.
TEST(Paint, FitsTheStructureWithTheBondLengthBound) {
  const FitCase Cases[] = {
      {"bound of 30 pixels", 30, {{135, 100}, {165, 100}}, 10},
      {"no bound: the usable height", 0, {{58, 100}, {242, 100}}, 20},
      {"negative: no bound", -5, {{58, 100}, {242, 100}}, 20},
      {"bound of 60 pixels", 60, {{120, 100}, {180, 100}}, 16},
  };
  for (const FitCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TChemGraphProbe G(nullptr);
    G.SetKeepPaintLog(true);
    G.SetSuppressPaint(true);
    G.SetFrameStyle(fsNone);
    G.SetMaxbondleng(C.MaxBondLeng);
    ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{0, 0, 0}, {1, 0, 0}}));
    G.SetSuppressPaint(false);
    EXPECT_EQ(Lines(G.PaintLog()), std::vector<Segment>{C.Bond});
    // Switching to all-atoms mode repaints with a label for each of the two carbons, and their
    // size is checked.
    G.SetDispMode(dmAllAtoms);
    const auto Texts = Entries(G.PaintLog(), TCanvasOp::coText);
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[0].FontSize, C.FontSize);
    EXPECT_EQ(Texts[0].FontName, G.Font()->Name());
  }
}

// A lone atom is labelled in size 8, with its label centred on the point (19, 8).
TEST(Paint, SingleAtomIsDrawnSmallNearTheTopLeft) {
  TChemGraphProbe G(nullptr);
  G.SetKeepPaintLog(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C", ""));
  G.Structure->Changed();
  const auto Texts = Entries(G.PaintLog(), TCanvasOp::coText);
  ASSERT_EQ(Texts.size(), 1u);
  TCanvas Measure;
  Measure.Font()->Assign(G.Font());
  Measure.Font()->SetSize(8);
  const TSize Extent = Measure.TextExtent("C");
  EXPECT_EQ(Texts[0].FontSize, 8);
  EXPECT_EQ(Texts[0].Bounds.Left, 19 - Extent.cx / 2);
  EXPECT_EQ(Texts[0].Bounds.Top, 8 - Extent.cy / 2);
}

// With DrawAsIs the coordinates are used as pixels and the control's own font size is kept.
TEST(Paint, UnscaledDrawsCoordinatesAsPixelsInTheControlFont) {
  TChemGraphProbe G(nullptr);
  G.SetKeepPaintLog(true);
  G.SetSuppressPaint(true);
  G.Font()->SetSize(14);
  G.SetDispMode(dmNumbers);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{40, 60, 0}, {40, 160, 0}}));
  G.SetDrawAsIs(true);
  G.SetSuppressPaint(false);
  const auto Texts = Entries(G.PaintLog(), TCanvasOp::coText);
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_EQ(Texts[0].FontSize, 14);
  TCanvas Measure;
  Measure.Font()->Assign(G.Font());
  const TSize Extent = Measure.TextExtent("1");
  EXPECT_EQ(Texts[0].Bounds.Left, 40 - Extent.cx / 2);
  EXPECT_EQ(Texts[0].Bounds.Top, 60 - Extent.cy / 2);
  // The bond is trimmed by font size / 2 + 1 = 8 pixels at each end to clear the labels, so it
  // runs from (40, 68) to (40, 152).
  const std::int32_t U = 14 / 2 + 1;
  EXPECT_EQ(Lines(G.PaintLog()).back(), Segment({40, 60 + U}, {40, 160 - U}));
}

// Widths of 16 or less leave no room inside the 8-pixel margins, so no bond is drawn.
TEST(Paint, ControlWithoutRoomInsideTheMarginsShowsNoStructure) {
  for (int Side : {16, 10, 0, -20}) {
    SCOPED_TRACE(Side);
    TChemGraphProbe G(nullptr);
    G.SetKeepPaintLog(true);
    G.SetSuppressPaint(true);
    G.SetFrameStyle(fsNone);
    G.SetWidth(Side);
    ASSERT_TRUE(BuildCTab(*G.Structure, test::Benzene, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}));
    G.SetSuppressPaint(false);
    EXPECT_TRUE(Lines(G.PaintLog()).empty());
  }
  TChemGraphProbe G(nullptr);
  G.SetKeepPaintLog(true);
  G.SetFrameStyle(fsNone);
  // A width of 18 leaves 2 pixels, so the bond runs from x 8 to x 10 on the middle line y 100.
  G.SetWidth(18);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{0, 0, 0}, {1, 0, 0}}));
  G.Structure->Changed();
  EXPECT_EQ(Lines(G.PaintLog()), std::vector<Segment>({{{8, 100}, {10, 100}}}));
}

// The bond from (0, 0) to (2, 1) fills the box corner to corner at scale min(100 / 2, 50 / 1) =
// 50. The pen, brush and font colours of the canvas come back afterwards. The font name and size
// stay as the drawing set them.
TEST(ShowMoleculeInABox, FitsIntoTheBoxAndRestoresTheCanvas) {
  TChemGraph G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{0, 0, 0}, {2, 1, 0}}));
  TCanvas C;
  C.Pen()->SetColor(clGreen);
  C.Pen()->SetMode(pmXor);
  C.Brush()->SetColor(clBlue);
  C.Brush()->SetStyle(bsSolid);
  C.Font()->SetColor(clRed);
  C.SetLogging(true);
  G.ShowMoleculeInABox(&C, dmSkeleton, 10, 10, 110, 60, 0);
  ASSERT_EQ(C.Log().size(), 1u);  // no background, frame or message
  EXPECT_EQ(Lines(C.Log()), std::vector<Segment>({{{10, 10}, {110, 60}}}));
  EXPECT_EQ(C.Log()[0].PenColor, 0x00000080);
  EXPECT_EQ(C.Log()[0].PenMode, pmCopy);
  EXPECT_EQ(C.Pen()->Color(), clGreen);
  EXPECT_EQ(C.Pen()->Mode(), pmXor);
  EXPECT_EQ(C.Brush()->Color(), clBlue);
  EXPECT_EQ(C.Brush()->Style(), bsSolid);
  EXPECT_EQ(C.Font()->Color(), clRed);
  EXPECT_EQ(C.Font()->Name(), "Courier New");
  EXPECT_EQ(C.Font()->Size(), 20);

  // The box is taken literally: upside down it turns the drawing by half a turn.
  C.ClearLog();
  // A box with Top below Bottom flips y as well as the drawing's direction, so the bond now runs
  // from (110, 60) to (10, 10).
  G.ShowMoleculeInABox(&C, dmSkeleton, 10, 60, 110, 10, 0);
  EXPECT_EQ(Lines(C.Log()), std::vector<Segment>({{{110, 60}, {10, 10}}}));
  // With a bond length bound the structure stays small and centred.
  C.ClearLog();
  // A bound of 10 gives 4 pixels per unit, so the 2 by 1 bond spans 8 by 4 pixels centred on (500,
  // 500).
  G.ShowMoleculeInABox(&C, dmSkeleton, 0, 0, 1000, 1000, 10);
  EXPECT_EQ(Lines(C.Log()), std::vector<Segment>({{{496, 498}, {504, 502}}}));
}

TEST(ShowMoleculeInABox, EmptyStructureOrEmptyBoxDrawsNothing) {
  TChemGraph G(nullptr);
  TCanvas C;
  C.SetLogging(true);
  // An empty structure draws nothing, even in a valid box.
  G.ShowMoleculeInABox(&C, dmAllAtoms, 0, 0, 100, 100, 30);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C O", "1-2", {{0, 0, 0}, {2, 1, 0}}));
  // The calls below use a box of zero width, a box of zero height and a null canvas, and each one
  // logs nothing.
  G.ShowMoleculeInABox(&C, dmAllAtoms, 10, 10, 10, 60, 0);
  G.ShowMoleculeInABox(&C, dmAllAtoms, 10, 10, 110, 10, 0);
  G.ShowMoleculeInABox(nullptr, dmAllAtoms, 10, 10, 110, 60, 0);
  EXPECT_TRUE(C.Log().empty());
  // The widest box there is: atoms far off the canvas, but no overflow.
  G.ShowMoleculeInABox(&C, dmAllAtoms, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0);
  EXPECT_EQ(test::TextsOf(C.Log()), (std::vector<std::string>{"C", "OH"}));
}

// With room for labels, labels that would cross an image whose edge lies that room
// outside the box shrink the drawing, in every mode and for a box anywhere on the canvas;
// the labels are those of the literal box, only smaller and nearer the middle.
TEST(ShowMoleculeInABox, LabelRoomKeepsClassicLabelsOffTheEdge) {
  // In each mode and at both box positions, a second drawing is made with a label room of 6
  // pixels. Its labels are compared with those of the literal box, which cross the 6-pixel band.
  TChemGraph G(nullptr);
  ASSERT_TRUE(BuildCTab(
      *G.Structure, "N C C O O S", "1-2 2-3 3-4 3=5 2-6",
      {{0, 0, 0}, {0.87, -0.5, 0}, {1.73, 0, 0}, {2.6, -0.5, 0}, {1.73, 1, 0}, {0.87, -1.5, 0}}));
  for (TCGDispMode Mode : {dmHeteroOnly, dmAllAtoms, dmNumbers}) {
    for (int X : {0, 300}) {
      SCOPED_TRACE(std::to_string(Mode) + " at " + std::to_string(X));
      const TRect Box{X + 8, 8, X + 192, 142};
      TCanvas Literal, Kept;
      Literal.SetLogging(true);
      Kept.SetLogging(true);
      G.ShowMoleculeInABox(&Literal, Mode, Box.Left, Box.Top, Box.Right, Box.Bottom, 0);
      G.ShowMoleculeInABox(&Kept, Mode, Box.Left, Box.Top, Box.Right, Box.Bottom, 0, 6);
      const auto Crossing = [&](const TCanvasLogEntry& E) {
        return E.Bounds.Left < Box.Left - 6 || E.Bounds.Right > Box.Right + 6 ||
               E.Bounds.Top < Box.Top - 6 || E.Bounds.Bottom > Box.Bottom + 6;
      };
      const auto Was = Entries(Literal.Log(), TCanvasOp::coText);
      const auto Now = Entries(Kept.Log(), TCanvasOp::coText);
      EXPECT_TRUE(std::any_of(Was.begin(), Was.end(), Crossing));  // the box is tight
      EXPECT_EQ(test::TextsOf(Kept.Log()), test::TextsOf(Literal.Log()));
      for (const TCanvasLogEntry& E : Now) EXPECT_FALSE(Crossing(E)) << DescribeLogEntry(E);
      ASSERT_FALSE(Now.empty());
      // Keeping the labels inside the band never takes a larger font than the literal drawing.
      EXPECT_LE(Now[0].FontSize, Was[0].FontSize);
    }
  }
  // A structure whose labels fit is drawn as in the literal box.
  TCanvas Literal, Kept;
  Literal.SetLogging(true);
  Kept.SetLogging(true);
  // In a large box with a 30-pixel bound the labels already fit, so the label room changes no
  // line.
  G.ShowMoleculeInABox(&Literal, dmHeteroOnly, 8, 8, 392, 292, 30);
  G.ShowMoleculeInABox(&Kept, dmHeteroOnly, 8, 8, 392, 292, 30, 6);
  EXPECT_EQ(Lines(Kept.Log()), Lines(Literal.Log()));
}

// An atom with an infinite, NaN or huge x still gives exactly one repaint per Changed(). Labels in
// a box never fall below size 8.
TEST(DrawMolRaw, CoordinatesThatCannotBeDrawnAreGuarded) {
  const float Inf = std::numeric_limits<float>::infinity();
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  for (float Wild : {Inf, -Inf, NaN, 3e38f}) {
    SCOPED_TRACE(Wild);
    TChemGraphProbe G(nullptr);
    G.SetKeepPaintLog(true);
    G.SetDispMode(dmAllAtoms);
    ASSERT_TRUE(BuildCTab(*G.Structure, "C O N", "1-2 2-3", {{0, 0, 0}, {Wild, 1, 0}, {2, 1, 0}}));
    const int Before = G.PaintCount();
    G.Structure->Changed();
    EXPECT_EQ(G.PaintCount(), Before + 1);
    TCanvas C;
    C.SetLogging(true);
    G.ShowMoleculeInABox(&C, dmAllAtoms, 0, 0, 100, 100, 30);
    for (const TCanvasLogEntry& E : C.Log()) EXPECT_GE(E.FontSize, 8);
  }
  // A zero or non-finite transform draws nothing.
  TChemGraphProbe G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C O", "1-2", {{0, 0, 0}, {2, 1, 0}}));
  TCanvas C;
  C.SetLogging(true);
  // A scale of 0, infinity or NaN draws nothing, and neither does a non-finite x or y offset.
  for (double Scale : {0.0, double(Inf), double(NaN)})
    G.DrawMolRaw(dmAllAtoms, Scale, 0, 0, false, &C);
  G.DrawMolRaw(dmAllAtoms, 1.0, double(NaN), 0, false, &C);
  G.DrawMolRaw(dmAllAtoms, 1.0, 0, double(-Inf), false, &C);
  EXPECT_TRUE(C.Log().empty());
}

}  // namespace
}  // namespace orvchem
