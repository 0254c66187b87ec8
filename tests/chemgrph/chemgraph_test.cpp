// The display component's defaults, setters and repaint rules, and the per-atom display
// attributes held in the table.

#include "chemgrph/chemgraph.h"

#include <gtest/gtest.h>

#include <functional>

#include "chemgrph/probe.h"
#include "framework/mouse_recorder.h"
#include "framework/properties.h"

namespace orvchem {
namespace {

using test::BuildCTab;
using test::TChemGraphProbe;

// INT32_MIN has only bit 31 set, the flag in AtDispAtb that SetAtColor clears and a style with bit
// 3 sets.
constexpr std::int32_t Bit31 = INT32_MIN;

// The default background 0xFF00000F has its high byte set, the same value a later test calls a
// system colour; the structure starts empty and without an owner.
TEST(ChemGraph, NewComponentHasItsDefaults) {
  TChemGraph G(nullptr);
  EXPECT_EQ(G.Width(), 300);
  EXPECT_EQ(G.Height(), 200);
  EXPECT_EQ(G.DisplayMode(), dmSkeleton);
  EXPECT_EQ(G.MaxBondLeng(), 30);
  EXPECT_EQ(G.FrameStyle(), fsRaised);
  EXPECT_EQ(G.ColorScheme(), csFixed);
  EXPECT_EQ(G.ColorStructure(), 0x00000080);
  EXPECT_EQ(G.ColorBkg(), static_cast<TColor>(0xFF00000F));
  EXPECT_EQ(G.GetClipBoundary(diLeft), 0);
  EXPECT_EQ(G.GetClipBoundary(diTop), 0);
  EXPECT_EQ(G.GetClipBoundary(diRight), 800);
  EXPECT_EQ(G.GetClipBoundary(diBottom), 600);
  EXPECT_FALSE(G.DrawUnscaled());
  EXPECT_FALSE(G.SuppressPaint());
  EXPECT_FALSE(G.OnMoveOverStruct());
  ASSERT_NE(G.Structure, nullptr);
  EXPECT_EQ(G.Structure->NAtoms(), 0);
  EXPECT_EQ(G.Structure->Owner(), nullptr);
  // Construction itself paints nothing.
  EXPECT_EQ(G.PaintCount(), 0);
}

// Each change notification from the structure paints once, whether sent directly, by building a
// table or by setting a charge.
TEST(ChemGraph, StructureChangesRepaint) {
  TChemGraph G(nullptr);
  G.Structure->Changed();
  EXPECT_EQ(G.PaintCount(), 1);
  ASSERT_TRUE(BuildCTab(*G.Structure, test::Ethanol));  // Clear notifies once
  EXPECT_EQ(G.PaintCount(), 2);
  G.Structure->SetCharge(3, -1);
  EXPECT_EQ(G.PaintCount(), 3);
}

// Each simple setter repaints when the value changes and does nothing when it does not.
TEST(ChemGraph, SettersRepaintOnlyOnChange) {
  const std::vector<std::pair<const char*, std::function<void(TChemGraph&)>>> Setters = {
      {"ColorBkg", [](TChemGraph& G) { G.SetColorBakG(clWhite); }},
      {"ColorStructure", [](TChemGraph& G) { G.SetMolColor(clBlack); }},
      {"DisplayMode", [](TChemGraph& G) { G.SetDispMode(dmAllAtoms); }},
      {"FrameStyle", [](TChemGraph& G) { G.SetFrameStyle(fsNone); }},
      {"MaxBondLeng", [](TChemGraph& G) { G.SetMaxbondleng(0); }},
      {"DrawUnscaled", [](TChemGraph& G) { G.SetDrawAsIs(true); }},
      {"ColorScheme", [](TChemGraph& G) { G.SetColorScheme(csSystem); }},
  };
  // A fresh control per setter makes the first call a change from the default, including a bond
  // length of 0 against 30, and the repeat a no-op.
  for (const auto& [Name, Set] : Setters) {
    SCOPED_TRACE(Name);
    TChemGraph G(nullptr);
    Set(G);
    EXPECT_EQ(G.PaintCount(), 1);
    Set(G);
    EXPECT_EQ(G.PaintCount(), 1);
  }
  TChemGraph G(nullptr);
  G.SetColorBakG(G.ColorBkg());
  G.SetMolColor(G.ColorStructure());
  G.SetDispMode(G.DisplayMode());
  G.SetFrameStyle(G.FrameStyle());
  G.SetMaxbondleng(G.MaxBondLeng());
  G.SetDrawAsIs(G.DrawUnscaled());
  G.SetColorScheme(G.ColorScheme());
  // SetClipBoundary stores a changed value without painting.
  G.SetClipBoundary(diLeft, 10);
  EXPECT_EQ(G.GetClipBoundary(diLeft), 10);
  EXPECT_EQ(G.PaintCount(), 0);
}

TEST(ChemGraph, SuppressPaintHoldsRepaintsAndSwitchingBackPaintsOnce) {
  TChemGraph G(nullptr);
  // Turning suppression on does not paint.
  G.SetSuppressPaint(true);
  EXPECT_EQ(G.PaintCount(), 0);
  ASSERT_TRUE(BuildCTab(*G.Structure, test::Benzene));
  G.Structure->Changed();
  G.SetMolColor(clBlack);
  EXPECT_EQ(G.PaintCount(), 0);
  // Switching back paints once however many changes were held; a second switch to false paints
  // nothing.
  G.SetSuppressPaint(false);
  EXPECT_EQ(G.PaintCount(), 1);
  G.SetSuppressPaint(false);
  EXPECT_EQ(G.PaintCount(), 1);
}

TEST(ChemGraph, HiddenComponentPaintsOnlyWhenDesigned) {
  TChemGraph G(nullptr);
  // While hidden, structure changes do not paint unless the component is in design mode.
  G.SetVisible(false);
  G.Structure->Changed();
  EXPECT_EQ(G.PaintCount(), 0);
  G.SetDesigning(true);
  G.Structure->Changed();
  EXPECT_EQ(G.PaintCount(), 1);
}

TEST(ChemGraph, ColorSchemeSetsFrameLineColours) {
  TChemGraphProbe G(nullptr);
  G.SetKeepPaintLog(true);
  // Reads the pens of the first and third lines of the last paint; at throws if the frame drew
  // fewer lines.
  auto UpperAndLowerPens = [&] {
    const auto Lines = test::Entries(G.PaintLog(), TCanvasOp::coLine);
    return std::make_pair(Lines.at(0).PenColor, Lines.at(2).PenColor);
  };
  // csSystem draws the frame with system button colours and csFixed with the fixed 0x00FFFFFF and
  // 0x00808080; the lower line is black under both.
  G.SetColorScheme(csSystem);
  EXPECT_EQ(UpperAndLowerPens(), std::make_pair(clBtnHighlight, clBlack));
  EXPECT_EQ(test::Entries(G.PaintLog(), TCanvasOp::coRectangle).at(1).PenColor, clBtnShadow);
  G.SetColorScheme(csFixed);
  EXPECT_EQ(UpperAndLowerPens(), std::make_pair(TColor{0x00FFFFFF}, clBlack));
  EXPECT_EQ(test::Entries(G.PaintLog(), TCanvasOp::coRectangle).at(1).PenColor, 0x00808080);
}

TEST(ChemGraph, AtColorKeepsStyleBitsAndLeavesTheMoleculeColour) {
  TChemGraph G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "O", ""));
  // Style 1 is set first so the test can see that a colour leaves it in place.
  G.SetVisAttrib(1, 1);
  const int Before = G.PaintCount();
  G.SetAtColor(1, 0x000000FF);
  EXPECT_EQ(G.PaintCount(), Before + 2);  // through the table and directly
  EXPECT_EQ(G.GetAtColor(1), 0x000000FF);
  // Setting a colour clears bit 31 in the raw table word.
  const std::int32_t Disp = G.Structure->GetAtomEntries(1).AtDispAtb;
  EXPECT_EQ(Disp & Bit31, 0);
  EXPECT_EQ(G.GetVisAttrib(1), 1);
  // System colours cannot be held: the low 26 bits are kept, and bit 31 stays clear.
  G.SetAtColor(1, static_cast<TColor>(0xFF00000F));
  // 0xFF00000F AND 0x03FFFFFF gives 0x0300000F.
  EXPECT_EQ(G.GetAtColor(1), 0x0300000F);
  EXPECT_EQ(G.Structure->GetAtomEntries(1).AtDispAtb & Bit31, 0);
}

TEST(ChemGraph, VisAttribReplacesStyleBitsAndBit3ReturnsToMoleculeColour) {
  TChemGraph G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "O", ""));
  G.SetAtColor(1, 0x0000FF00);
  // A style without bit 3 keeps the atom's own colour in use.
  G.SetVisAttrib(1, 5);
  EXPECT_EQ(G.GetVisAttrib(1), 5);
  EXPECT_EQ(G.Structure->GetAtomEntries(1).AtDispAtb & Bit31, 0);
  // 9 is bit 3 plus style 1: the style becomes 1, bit 31 is set, and the stored colour still reads
  // back.
  G.SetVisAttrib(1, 9);
  EXPECT_EQ(G.GetVisAttrib(1), 1);
  EXPECT_NE(G.Structure->GetAtomEntries(1).AtDispAtb & Bit31, 0);
  EXPECT_EQ(G.GetAtColor(1), 0x0000FF00);
  G.SetVisAttrib(1, 0xF2);  // bits 4-7 fall off the word
  // 0xF2 keeps 0x2 in its low four bits, and its bit 3 is clear, so the style is 2 and the colour
  // flag is untouched.
  EXPECT_EQ(G.GetVisAttrib(1), 2);
}

TEST(ChemGraph, AtomAttributesOutsideTheAtomsReadZeroAndIgnoreWrites) {
  TChemGraph G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C O", "1-2"));
  const int Before = G.PaintCount();
  // Zero, negative, past the two atoms and the most negative int all fall outside.
  for (int AtIx : {0, -1, 3, 64, INT32_MIN}) {
    SCOPED_TRACE(AtIx);
    G.SetAtColor(AtIx, clRed);
    G.SetVisAttrib(AtIx, 7);
    EXPECT_EQ(G.GetAtColor(AtIx), 0);
    EXPECT_EQ(G.GetVisAttrib(AtIx), 0);
  }
  EXPECT_EQ(G.PaintCount(), Before);
  // Both atoms still hold only bit 31, the word a freshly built atom starts with.
  EXPECT_EQ(G.Structure->GetAtomEntries(1).AtDispAtb, Bit31);
  EXPECT_EQ(G.Structure->GetAtomEntries(2).AtDispAtb, Bit31);
}

TEST(ChemGraph, PublishedPropertiesRoundTripThroughTheirSetters) {
  TChemGraph G(nullptr);
  // Properties are written as "Name = value" lines.
  const std::string Text = WriteComponentProperties(&G);
  EXPECT_NE(Text.find("DisplayMode = dmSkeleton"), std::string::npos) << Text;
  EXPECT_NE(Text.find("FrameStyle = fsRaised"), std::string::npos) << Text;
  EXPECT_NE(Text.find("MaxBondLeng = 30"), std::string::npos) << Text;
  EXPECT_TRUE(ReadComponentProperties(&G, "DisplayMode = dmNumbers\nColorScheme = csSystem\n"));
  EXPECT_EQ(G.DisplayMode(), dmNumbers);
  EXPECT_EQ(G.ColorScheme(), csSystem);
  // Reading goes through the setters, so each of the two changed properties paints once.
  EXPECT_EQ(G.PaintCount(), 2);
}

TEST(ChemGraph, StandardMouseEventsBesideTheMoveOverStructEvent) {
  TChemGraph G(nullptr);
  MouseRecorder R;
  R.Attach(&G);
  int Moves = 0, OverStruct = 0;
  G.OnMouseMove = [&Moves](TObject*, TShiftState, int, int) { ++Moves; };
  G.SetOnMoveOverStruct(
      [&OverStruct](TObject*, std::int32_t, double, TShiftState, double, double) { ++OverStruct; });
  // One move message reaches both OnMouseMove and the move-over-structure handler once; the button
  // messages reach neither.
  G.Perform(WM_MOUSEMOVE, 0, MakeLParam(30, 40));
  G.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(30, 40));
  G.Perform(WM_LBUTTONUP, 0, MakeLParam(30, 40));
  G.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(30, 40));
  EXPECT_EQ(Moves, 1);
  EXPECT_EQ(OverStruct, 1);
  // A double click is recorded as a down with Double in its shift state followed by dblclick, with
  // no up after it.
  EXPECT_EQ(R.Events, (std::vector<std::string>{"down left+Left 30,40", "up left 30,40", "click",
                                                "down left+Left+Double 30,40", "dblclick"}));
}

TEST(ChemGraph, PublishesAlignHintsAndParentFont) {
  TChemGraph Form(nullptr), G(nullptr);
  Form.SetBounds(0, 0, 640, 480);
  // Properties are read before the parent is set; alClient then sizes G to the 640 by 480 form
  // once parented.
  EXPECT_TRUE(ReadComponentProperties(&G, "Align = alClient\nShowHint = True\n"));
  G.SetParent(&Form);
  EXPECT_EQ(G.Width(), 640);
  EXPECT_EQ(G.Height(), 480);
  EXPECT_TRUE(G.ShowHint());
  const std::string Text = WriteComponentProperties(&G);
  // ShowHint set to True is written together with ParentShowHint False, while ParentFont stays
  // True.
  for (const char* Line :
       {"Align = alClient", "ShowHint = True", "ParentShowHint = False", "ParentFont = True"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << "\n" << Text;
}

}  // namespace
}  // namespace orvchem
