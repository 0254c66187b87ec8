#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "cform/molform.h"
#include "framework/mouse_recorder.h"
#include "framework/properties.h"

namespace orvchem {
namespace {

TEST(MolFormDisplay, NewComponentDefaults) {
  TMolForm F(nullptr);
  EXPECT_EQ(F.Width(), 120);
  EXPECT_EQ(F.Height(), 28);
  EXPECT_EQ(F.ColorBkg(), clBtnFace);
  EXPECT_EQ(F.ColorTxt(), clBlack);
  EXPECT_EQ(F.IsotopeVis(), ivSpecial);
  EXPECT_FALSE(F.ShowAsText());
  EXPECT_FALSE(F.Transparent());
  EXPECT_TRUE(F.UseDeuterium());
  EXPECT_EQ(F.Alignment(), taCenter);
  EXPECT_EQ(F.MolFormula(), "1H2 16O ");
  EXPECT_EQ(F.PaintCount(), 0);  // construction draws nothing
}

struct SetterCase {
  const char* Name;
  std::function<void(TMolForm&)> Change;
  bool PaintsWhenTransparent;  // the colours paint at once even then
};

// A change paints at once on an opaque control; on a transparent one it invalidates,
// except for the colours, which always paint. Setting the current value does nothing.
TEST(MolFormDisplay, SettersPaintOrInvalidate) {
  const SetterCase Cases[] = {
      {"ColorBkg", [](TMolForm& F) { F.SetColorBkg(clWhite); }, true},
      {"ColorTxt", [](TMolForm& F) { F.SetColorTxt(clRed); }, true},
      {"IsotopeVis", [](TMolForm& F) { F.SetIsotopeVis(ivAlways); }, false},
      {"ShowAsText", [](TMolForm& F) { F.SetShowAsText(true); }, false},
      {"UseDeuterium", [](TMolForm& F) { F.SetUseDeuterium(false); }, false},
      {"Alignment", [](TMolForm& F) { F.SetAlignment(taLeftJustify); }, false},
  };
  for (const SetterCase& C : Cases) {
    for (bool Transparent : {false, true}) {
      TMolForm F(nullptr);
      F.SetTransparent(Transparent);
      const int Paints = F.PaintCount(), Invalidates = F.InvalidateCount();
      C.Change(F);
      const bool Paint = !Transparent || C.PaintsWhenTransparent;
      EXPECT_EQ(F.PaintCount() - Paints, Paint ? 1 : 0) << C.Name << " " << Transparent;
      EXPECT_EQ(F.InvalidateCount() - Invalidates, Paint ? 0 : 1) << C.Name << " " << Transparent;
      C.Change(F);  // the same value again
      EXPECT_EQ(F.PaintCount() - Paints, Paint ? 1 : 0) << C.Name << " again";
      EXPECT_EQ(F.InvalidateCount() - Invalidates, Paint ? 0 : 1) << C.Name << " again";
    }
  }
}

TEST(MolFormDisplay, EnumerationSettersIgnoreValuesOutsideTheirType) {
  TMolForm F(nullptr);
  const int Paints = F.PaintCount();
  F.SetIsotopeVis(static_cast<TIsotVisib>(3));
  F.SetAlignment(static_cast<TAlignment>(7));
  EXPECT_EQ(F.IsotopeVis(), ivSpecial);
  EXPECT_EQ(F.Alignment(), taCenter);
  EXPECT_EQ(F.PaintCount(), Paints);
}

// A source whose every copied field differs from a new component's.
void MakeDistinct(TMolForm& S) {
  S.SetAlignment(taRightJustify);
  S.SetColorBkg(clYellow);
  S.SetColorTxt(clNavy);
  S.SetUseDeuterium(false);
  S.SetShowAsText(true);
  S.SetIsotopeVis(ivNone);
  S.SetMolFormula("13C6 D2 Cl1");
  TFormulaRec Low, High;
  High.FLeng = 3;
  High.AtNum[1] = 6, High.AtWgt[1] = 12, High.AtCnt[1] = 10;
  High.AtNum[2] = 1, High.AtWgt[2] = 1, High.AtCnt[2] = 22;
  High.AtNum[3] = 8, High.AtWgt[3] = 16, High.AtCnt[3] = 5;
  Low.FLeng = 3;
  Low.AtCnt[1] = 1;
  S.InitFindFormula(46.041865, 0.25, Low, High);
  S.SetMolFormula("13C6 D2 Cl1");  // the finder leaves the formula text alone
  S.SetTransparent(true);
}

TEST(MolFormDisplay, AssignCopiesFormulaSearchAndDisplay) {
  TMolForm S(nullptr), D(nullptr);
  MakeDistinct(S);
  S.Font()->SetSize(20);
  S.SetWidth(300);
  const int Invalidates = D.InvalidateCount();
  D.Assign(&S);
  EXPECT_EQ(D.Alignment(), taRightJustify);
  EXPECT_EQ(D.ColorBkg(), clYellow);
  EXPECT_EQ(D.ColorTxt(), clNavy);
  EXPECT_FALSE(D.UseDeuterium());
  EXPECT_TRUE(D.ShowAsText());
  EXPECT_TRUE(D.Transparent());
  EXPECT_EQ(D.IsotopeVis(), ivNone);
  EXPECT_EQ(D.MolFormula(), S.MolFormula());
  ASSERT_EQ(D.GetNumAtoms(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(D.GetAtNum(i), S.GetAtNum(i)) << i;
    EXPECT_EQ(D.GetAtWgt(i), S.GetAtWgt(i)) << i;
    EXPECT_EQ(D.GetAtCnt(i), S.GetAtCnt(i)) << i;
  }
  // Entries beyond the count in use are copied too: they come back with a larger count.
  S.SetNumAtoms(20);
  D.SetNumAtoms(20);
  for (int i = 4; i <= 20; ++i) EXPECT_EQ(D.GetAtNum(i), S.GetAtNum(i)) << i;
  // The search state, position included: both find the same next matches.
  for (int Call = 0; Call < 4; ++Call) {
    EXPECT_EQ(D.FindFormulaExactMass(false), S.FindFormulaExactMass(false)) << Call;
    EXPECT_EQ(D.AsString(0), S.AsString(0)) << Call;
  }
  // The framework's properties stay; the copy repaints (invalidates, being transparent).
  EXPECT_EQ(D.Font()->Size(), 10);
  EXPECT_EQ(D.Width(), 120);
  EXPECT_GE(D.InvalidateCount(), Invalidates + 1);
}

TEST(MolFormDisplay, AssignKeepsTheFormulaTextAsTyped) {
  TMolForm S(nullptr), D(nullptr);
  S.SetMolFormula("h2o");
  S.SetShowAsText(true);
  D.Assign(&S);
  D.SetKeepPaintLog(true);
  D.Repaint();
  ASSERT_EQ(D.PaintLog().TextStrip.size(), 2u);  // the background, then the text
  EXPECT_EQ(D.PaintLog().TextStrip[1].Text, "h2o");
}

TEST(MolFormDisplay, AssignToGivesAnotherFormulaControlItsFields) {
  TMolForm S(nullptr), D(nullptr);
  MakeDistinct(S);
  S.AssignTo(&D);
  EXPECT_EQ(D.MolFormula(), S.MolFormula());
  EXPECT_EQ(D.ColorTxt(), clNavy);
}

// Anything that is not a formula control is refused with the framework's conversion
// error, in both directions; a plain graphic control as destination does not send the
// copy back and forth without end.
TEST(MolFormDisplay, ForeignObjectsCannotBeAssigned) {
  TMolForm F(nullptr);
  TGraphicControl Control(nullptr);
  TFont Font;
  EXPECT_THROW(F.Assign(&Font), EConvertError);
  EXPECT_THROW(F.Assign(&Control), EConvertError);
  EXPECT_THROW(F.Assign(nullptr), EConvertError);
  EXPECT_THROW(Control.Assign(&F), EConvertError);
  EXPECT_THROW(F.AssignTo(&Font), EConvertError);
  EXPECT_EQ(F.MolFormula(), "1H2 16O ");
}

TEST(MolFormDisplay, PublishedPropertiesRoundTrip) {
  TMolForm S(nullptr), D(nullptr);
  MakeDistinct(S);
  const std::string Text = WriteComponentProperties(&S);
  for (const char* Line :
       {"ColorBkg = 65535", "ColorTxt = 8388608", "IsotopeVis = ivNone",
        "MolFormula = '13C6 2D2 35Cl '", "ShowAsText = True", "Transparent = True",
        "UseDeuterium = False", "Alignment = taRightJustify"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << "\n" << Text;
  EXPECT_TRUE(ReadComponentProperties(&D, Text));
  EXPECT_EQ(WriteComponentProperties(&D), Text);
}

TEST(MolFormDisplay, StandardMouseEventsAndHints) {
  TMolForm F(nullptr);
  MouseRecorder R;
  R.Attach(&F);
  F.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 4));
  F.Perform(WM_LBUTTONUP, 0, MakeLParam(3, 4));
  EXPECT_EQ(R.Events, (std::vector<std::string>{"down left+Left 3,4", "up left 3,4", "click"}));
  const std::string Defaults = WriteComponentProperties(&F);
  for (const char* Line : {"ShowHint = False", "ParentShowHint = True", "ParentFont = True"})
    EXPECT_NE(Defaults.find(Line), std::string::npos) << Line << "\n" << Defaults;
  EXPECT_EQ(Defaults.find("Align ="), std::string::npos);  // not published here
  F.SetShowHint(true);
  TMolForm D(nullptr);
  EXPECT_TRUE(ReadComponentProperties(&D, WriteComponentProperties(&F)));
  EXPECT_TRUE(D.ShowHint());
  EXPECT_FALSE(D.ParentShowHint());
}

// The repaint sets the height from the font, so a height in property text did not survive
// (Height = 101 read back as 28). The written text now says why (AutoHeight = True), and
// with AutoHeight off the height stays.
TEST(MolFormDisplay, HeightFromPropertyTextSurvivesWithoutAutoHeight) {
  TMolForm F(nullptr);
  EXPECT_TRUE(ReadComponentProperties(&F, "Height = 101\nMolFormula = 'H2O'\n"));
  EXPECT_EQ(F.Height(), 28);
  EXPECT_NE(WriteComponentProperties(&F).find("AutoHeight = True"), std::string::npos);

  TMolForm G(nullptr), Copy(nullptr);
  EXPECT_TRUE(ReadComponentProperties(&G, "Height = 101\nAutoHeight = False\nMolFormula = 'H2O'"));
  G.Repaint();
  EXPECT_EQ(G.Height(), 101);
  EXPECT_EQ(G.Image()->Height(), 101);
  const std::string Text = WriteComponentProperties(&G);
  EXPECT_TRUE(ReadComponentProperties(&Copy, Text));
  Copy.Repaint();
  EXPECT_EQ(Copy.Height(), 101);
  EXPECT_EQ(WriteComponentProperties(&Copy), Text);
}

// Three property lines once made the control allocate more than 2 GB of bitmaps. Sizes
// are now cut, so a repaint stays within 5 x MaxControlExtent x MaxControlExtent pixels.
TEST(MolFormDisplay, HugeFontAndWidthAreCutToTheControlLimits) {
  TMolForm F(nullptr);
  F.SetKeepPaintLog(true);
  EXPECT_TRUE(ReadComponentProperties(
      &F, "Font.Size = 20000\nWidth = 30000\nMolFormula = '12C6 1H12 16O6 '\n"));
  EXPECT_EQ(F.Font()->Size(), MaxControlFontSize);
  EXPECT_EQ(F.Width(), MaxControlExtent);
  EXPECT_LE(F.Height(), MaxControlExtent);
  EXPECT_GT(F.Height(), 28);
  F.Font()->SetSize(-100000);
  EXPECT_EQ(F.Font()->Size(), -MaxControlFontSize);
  F.SetBounds(0, 0, -4, 1 << 30);
  EXPECT_EQ(F.Width(), 0);
}

}  // namespace
}  // namespace orvchem
