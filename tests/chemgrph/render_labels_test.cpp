// Atom labels: texts with hydrogens and charge, which atoms each mode labels, and the
// label's colour, style and place.

#include <gtest/gtest.h>

#include "chemgrph/probe.h"

namespace orvchem {
namespace {

using test::BuildCTab;
using test::TChemGraphProbe;
using test::TextsOf;

// Atoms and Bonds use the builder's notation. AtIx is the 1-based atom to label, and Label is the
// text expected for it.
struct LabelCase {
  const char* Atoms;
  const char* Bonds;
  int AtIx;
  const char* Label;
};

// Where a charge and bond sum has no entry, the label is the bare symbol with no hydrogens or
// charge, as the lone "N-", "C--" and "Fe++" cases show. Indexes 0 and 2 name no atom of a
// one-atom table, so both give an empty label.
TEST(ConstructElemSymb, AddsHydrogensAndChargeByElementAndValence) {
  const LabelCase Cases[] = {
      {"C N", "1-2", 2, "NH2"},
      {"N", "", 1, "NH3"},
      {"C N", "1=2", 2, "NH"},
      {"N C C C", "1-2 1-3 1-4", 1, "N"},
      {"N C C C", "1-2 1-3 1=4", 1, "N"},  // V = 4: not in the table
      {"N+", "", 1, "NH4+"},
      {"N+ C", "1-2", 1, "NH3+"},
      {"N+ C C", "1-2 1-3", 1, "NH2+"},
      {"N+ C C C", "1-2 1-3 1-4", 1, "NH+"},
      {"N+ C C C C", "1-2 1-3 1-4 1-5", 1, "N+"},
      {"N- C", "1-2", 1, "NH-"},
      {"N- C C", "1-2 1-3", 1, "N-"},
      {"N- C C C", "1-2 1-3 1-4", 1, "N-"},
      {"N-", "", 1, "N"},  // V = -10
      {"P C C", "1-2 1-3", 1, "PH"},
      {"O", "", 1, "O"},
      {"C O", "1-2", 2, "OH"},
      {"C O", "1=2", 2, "O"},
      {"O+ C", "1=2", 1, "OH+"},
      {"O+ C C", "1-2 1-3", 1, "OH+"},
      {"O+ C", "1-2", 1, "OH2+"},
      {"O+ C C C", "1-2 1-3 1-4", 1, "O"},  // V = 13
      {"C O-", "1-2", 2, "O-"},
      {"O-", "", 1, "O"},  // V = -10
      {"C S", "1-2", 2, "SH"},
      {"C C", "1:2", 2, "C"},
      {"C O", "1:2", 2, "O"},  // an aromatic bond adds 4
      {"C N C", "1:2 2:3", 2, "N"},
      {"Cl-", "", 1, "Cl-"},
      {"Na+", "", 1, "Na+"},
      {"C--", "", 1, "C"},
      {"Fe++", "", 1, "Fe"},
      {"C", "", 1, "C"},
      {"C", "", 0, ""},  // no atom
      {"C", "", 2, ""},
  };
  for (const LabelCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Atoms) + " / " + C.Bonds + " atom " + std::to_string(C.AtIx));
    TChemGraphProbe G(nullptr);
    G.SetSuppressPaint(true);
    ASSERT_TRUE(BuildCTab(*G.Structure, C.Atoms, C.Bonds));
    // Seeding with "junk" makes the empty-label cases prove that the method overwrites the string
    // rather than leaving it alone.
    std::string Label = "junk";
    // The return value is the label's length, for example 3 for "NH2" and 0 for a missing atom.
    EXPECT_EQ(G.ConstructElemSymb(C.AtIx, Label), static_cast<int>(std::string(C.Label).size()));
    EXPECT_EQ(Label, C.Label);
  }
}

// A charged nitrogen with an oxide and an amide group, and a sodium ion on its own.
struct ModeCase {
  TCGDispMode Mode;
  std::vector<std::string> Labels;
};

TEST(DrawMolRaw, EachModeLabelsItsAtoms) {
  const ModeCase Cases[] = {
      {dmSkeleton, {"N+", "O-", "Na+"}},
      {dmHeteroOnly, {"N+", "O-", "O", "NH2", "Na+"}},
      {dmAllAtoms, {"C", "N+", "C", "O-", "C", "O", "NH2", "Na+"}},
      {dmNumbers, {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  for (const ModeCase& C : Cases) {
    SCOPED_TRACE(int(C.Mode));
    TChemGraphProbe G(nullptr);
    G.SetSuppressPaint(true);
    // The bond "7-5" puts the amide nitrogen on C5, and C5=O6 is its carbonyl. Na+ has no bonds
    // and sits well away from the rest.
    ASSERT_TRUE(BuildCTab(*G.Structure, "C N+ C O- C O N Na+", "1-2 2-3 2-4 2-5 5=6 7-5",
                          {{0, 0, 0},
                           {40, 0, 0},
                           {80, 0, 0},
                           {40, 40, 0},
                           {40, -40, 0},
                           {80, -40, 0},
                           {0, -40, 0},
                           {200, 200, 0}}));
    TCanvas Canvas;
    Canvas.SetLogging(true);
    G.DrawMolRaw(C.Mode, 1.0, 0.0, 0.0, false, &Canvas);
    // Texts come out in atom order. Skeleton mode labels only the charged atoms, hetero mode adds
    // the neutral heteroatoms, all-atoms mode adds the carbons as a bare "C", and numbers mode
    // writes every atom's index, the ion included.
    EXPECT_EQ(TextsOf(Canvas.Log()), C.Labels);
  }
}

// C-O with the oxygen at (40, 0). Draw clears the log first, so each call returns the entries of
// one pass only.
struct LabelDraw {
  TChemGraphProbe G{nullptr};
  TCanvas Canvas;
  LabelDraw() {
    G.SetSuppressPaint(true);
    EXPECT_TRUE(BuildCTab(*G.Structure, "C O", "1-2", {{0, 0, 0}, {40, 0, 0}}));
    Canvas.Font()->SetSize(12);
    Canvas.SetLogging(true);
  }
  std::vector<TCanvasLogEntry> Draw() {
    Canvas.ClearLog();
    G.DrawMolRaw(dmHeteroOnly, 1.0, 100.0, 50.0, false, &Canvas);
    return Canvas.Log();
  }
  // In hetero-only mode the oxygen is the only labelled atom, so the first text entry is its "OH".
  // at(0) throws if the pass drew no text.
  TCanvasLogEntry Label() { return test::Entries(Draw(), TCanvasOp::coText).at(0); }
};

TEST(DispElemSymb, LabelIsCentredOnItsAtomInTheStructureColour) {
  LabelDraw D;
  const TSize Extent = D.Canvas.TextExtent("OH");
  const TCanvasLogEntry E = D.Label();
  EXPECT_EQ(E.Text, "OH");
  // The oxygen's x of 40 plus the x offset of 100 gives a centre of 140. The left edge is that
  // centre minus half the text width, using integer division.
  EXPECT_EQ(E.Bounds.Left, 140 - Extent.cx / 2);
  EXPECT_EQ(E.Bounds.Top, 50 - Extent.cy / 2);
  // The bond line in the next test is expected to carry this same value on its pen.
  EXPECT_EQ(E.FontColor, 0x00000080);
  EXPECT_EQ(E.BrushStyle, bsClear);
  EXPECT_EQ(E.FontStyle, TFontStyles{});
}

TEST(DispElemSymb, OwnColourAppliesToTheLabelOnly) {
  LabelDraw D;
  // Giving atom 2 its own colour changes only its label's font colour, while the C-O bond line
  // keeps the structure colour.
  D.G.SetAtColor(2, 0x000000FF);
  const auto Log = D.Draw();
  EXPECT_EQ(test::Entries(Log, TCanvasOp::coText).at(0).FontColor, 0x000000FF);
  EXPECT_EQ(test::Entries(Log, TCanvasOp::coLine).at(0).PenColor, 0x00000080);
}

TEST(DispElemSymb, StyleBitsGiveBoldItalicAndInverseLabels) {
  LabelDraw D;
  // The value 5 sets the bold bit (1, as the measuring test uses) and the italic bit (4). The
  // label keeps a clear background.
  D.G.SetVisAttrib(2, 5);
  TCanvasLogEntry E = D.Label();
  EXPECT_TRUE(E.FontStyle.fsBold);
  EXPECT_TRUE(E.FontStyle.fsItalic);
  EXPECT_EQ(E.BrushStyle, bsClear);

  // The colour is set first so the inverse label's solid brush can be checked against it.
  D.G.SetAtColor(2, 0x0000FF00);
  // The value 2 gives an inverse label: plain font, solid brush in the atom's colour, and text in
  // the background colour.
  D.G.SetVisAttrib(2, 2);
  E = D.Label();
  EXPECT_EQ(E.FontStyle, TFontStyles{});
  EXPECT_EQ(E.BrushStyle, bsSolid);
  EXPECT_EQ(E.BrushColor, 0x0000FF00);
  EXPECT_EQ(E.FontColor, D.G.ColorBkg());
}

TEST(DispElemSymb, LabelsAreMeasuredInTheFontThePreviousLabelLeft) {
  TChemGraphProbe G(nullptr);
  G.SetSuppressPaint(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "Cl Cl", "", {{0, 0, 0}, {100, 0, 0}}));
  // Only atom 1 is bold. The expected left edges show each label centred with the width measured
  // in the font the previous label left behind. So bold atom 1 is placed by the plain width, plain
  // atom 2 by the bold width, and atom 2 is still drawn plain.
  G.SetVisAttrib(1, 1);
  TCanvas C;
  C.Font()->SetSize(20);
  C.SetLogging(true);
  G.DrawMolRaw(dmAllAtoms, 1.0, 0.0, 0.0, false, &C);
  const auto Texts = test::Entries(C.Log(), TCanvasOp::coText);
  ASSERT_EQ(Texts.size(), 2u);
  TFontStyles Bold;
  Bold.fsBold = true;
  C.Font()->SetStyle(Bold);
  const int BoldHalf = C.TextWidth("Cl") / 2;
  C.Font()->SetStyle({});
  const int PlainHalf = C.TextWidth("Cl") / 2;
  // If bold and plain widths were equal, the two left edges could not tell which font each label
  // was measured in.
  ASSERT_NE(BoldHalf, PlainHalf);
  EXPECT_EQ(Texts[0].Bounds.Left, -PlainHalf);
  EXPECT_EQ(Texts[1].Bounds.Left, 100 - BoldHalf);
  EXPECT_FALSE(Texts[1].FontStyle.fsBold);
}

TEST(DispElemSymb, ClippedPassLeavesOutLabelsNearTheEdges) {
  TChemGraphProbe G(nullptr);
  G.SetSuppressPaint(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "O N S Cl", "",
                        {{40, 100, 0}, {41, 100, 0}, {760, 100, 0}, {100, 559, 0}}));
  TCanvas C;
  C.SetLogging(true);
  G.DrawMolRaw(dmAllAtoms, 1.0, 0.0, 0.0, true, &C);
  // O at x 40 is dropped while N at x 41 is kept, so the left limit falls between them. S at x 760
  // is dropped too. Lone N is labelled NH3 and lone Cl gets no hydrogen.
  EXPECT_EQ(TextsOf(C.Log()), (std::vector<std::string>{"NH3", "Cl"}));
  G.SetClipBoundary(diLeft, INT32_MAX);  // no overflow: nothing lies inside
  C.ClearLog();
  G.DrawMolRaw(dmAllAtoms, 1.0, 0.0, 0.0, true, &C);
  EXPECT_TRUE(TextsOf(C.Log()).empty());
}

}  // namespace
}  // namespace orvchem
