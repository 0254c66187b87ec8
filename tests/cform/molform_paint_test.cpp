#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cform/molform.h"

namespace orvchem {
namespace {

// Texts drawn on the text strip of the last repaint.
std::vector<TCanvasLogEntry> Texts(const std::vector<TCanvasLogEntry>& Log) {
  std::vector<TCanvasLogEntry> Result;
  for (const TCanvasLogEntry& E : Log)
    if (E.Op == TCanvasOp::coText) Result.push_back(E);
  return Result;
}

std::vector<TCanvasLogEntry> Copies(const std::vector<TCanvasLogEntry>& Log) {
  std::vector<TCanvasLogEntry> Result;
  for (const TCanvasLogEntry& E : Log)
    if (E.Op == TCanvasOp::coCopy) Result.push_back(E);
  return Result;
}

// Paints F and describes its texts, "^13" for a superscript, "_6" for a subscript, the
// symbols as they are, in drawing order.
std::string Shown(TMolForm& F) {
  F.SetKeepPaintLog(true);
  F.Repaint();
  std::string Result;
  for (const TCanvasLogEntry& E : Texts(F.PaintLog().TextStrip)) {
    if (!Result.empty()) Result += ' ';
    if (E.Bounds.Top == 0) Result += '^';
    if (E.Bounds.Top > F.Height() / 5) Result += '_';
    Result += E.Text;
  }
  return Result;
}

int TextHeightAt(int Size, const std::string& Text = "M") {
  TCanvas C;
  C.Font()->SetSize(Size);
  return C.TextHeight(Text);
}

TRect Rect(int L, int T, int R, int B) {
  return {L, T, R, B};
}

std::string Describe(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
         "," + std::to_string(R.Bottom);
}

// Water in a new control: H, subscript 2, O, without masses, centred; the height is twice
// that of "M" in the small font (9 points for the default 10).
TEST(MolFormPaint, NewComponentDrawsWater) {
  TMolForm F(nullptr);
  F.Canvas()->SetLogging(true);
  EXPECT_EQ(Shown(F), "H _2 O");
  const int H = 2 * TextHeightAt(9);
  ASSERT_EQ(F.Height(), H);

  const auto T = Texts(F.PaintLog().TextStrip);
  ASSERT_EQ(T.size(), 3u);
  const int Sizes[] = {10, 9, 10};
  const int Tops[] = {H / 5, H / 4 + 9, H / 5};
  int x = 1;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(T[i].Bounds.Left, x) << i;  // each piece starts where the last one ended
    EXPECT_EQ(T[i].Bounds.Top, Tops[i]) << i;
    EXPECT_EQ(T[i].FontSize, Sizes[i]) << i;
    EXPECT_EQ(T[i].FontColor, clBlack) << i;
    EXPECT_EQ(T[i].BrushColor, clBtnFace) << i;
    x = T[i].Bounds.Right;
  }
  // The mask strip holds the same texts at the same places, black on white.
  const auto M = Texts(F.PaintLog().MaskStrip);
  ASSERT_EQ(M.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Describe(M[i].Bounds), Describe(T[i].Bounds)) << i;
    EXPECT_EQ(M[i].FontColor, clBlack) << i;
    EXPECT_EQ(M[i].BrushColor, clWhite) << i;
  }
  // Centred in the image, which the control's canvas copies as it is.
  const auto ImageCopies = Copies(F.PaintLog().Image);
  ASSERT_EQ(ImageCopies.size(), 1u);
  const int L = (120 - x) / 2;
  EXPECT_EQ(Describe(ImageCopies[0].Source), Describe(Rect(1, 1, x, H)));
  EXPECT_EQ(Describe(ImageCopies[0].Bounds), Describe(Rect(L, 1, L + x, H)));
  const auto Screen = Copies(F.Canvas()->Log());
  ASSERT_EQ(Screen.size(), 1u);
  EXPECT_EQ(Describe(Screen[0].Bounds), Describe(Rect(0, 0, 120, H)));
  EXPECT_EQ(Screen[0].CopyMode, cmSrcCopy);
}

struct IsotopeCase {
  const char* Formula;
  TIsotVisib Vis;
  bool UseDeuterium;
  const char* Expected;
};

TEST(MolFormPaint, IsotopeMassesAndDeuterium) {
  const IsotopeCase Cases[] = {
      {"13C1", ivSpecial, true, "^13 C"},
      {"13C1", ivAlways, true, "^13 C"},
      {"13C1", ivNone, true, "C"},
      {"C1", ivAlways, true, "^12 C"},
      {"C1", ivSpecial, true, "C"},
      {"D2O", ivAlways, true, "D _2 ^16 O"},
      {"D2O", ivSpecial, true, "D _2 O"},
      {"D2O", ivSpecial, false, "^2 H _2 O"},
      {"D2O", ivAlways, false, "^2 H _2 ^16 O"},
      {"D2O", ivNone, false, "H _2 O"},
      {"2H1 1H1", ivSpecial, true, "D H"},
      {"13C6 H12", ivSpecial, true, "^13 C _6 H _12"},
  };
  for (const IsotopeCase& C : Cases) {
    TMolForm F(nullptr);
    F.SetMolFormula(C.Formula);
    F.SetIsotopeVis(C.Vis);
    F.SetUseDeuterium(C.UseDeuterium);
    EXPECT_EQ(Shown(F), C.Expected) << C.Formula << " " << int(C.Vis) << " " << C.UseDeuterium;
  }
}

TEST(MolFormPaint, CountsOfOneAndZero) {
  TMolForm F(nullptr);
  F.SetMolFormula("C1 O2 N3");
  F.SetAtCnt(3, 0);  // hidden
  EXPECT_EQ(Shown(F), "C O _2");
  // An entry without an element draws no symbol but keeps its count.
  F.SetNumAtoms(4);
  F.SetAtCnt(4, 5);
  EXPECT_EQ(Shown(F), "C O _2  _5");
}

TEST(MolFormPaint, ShowAsTextDrawsTheTextAsTyped) {
  TMolForm F(nullptr);
  F.SetMolFormula("h2o");
  F.SetShowAsText(true);
  EXPECT_EQ(Shown(F), "h2o");
  const auto T = Texts(F.PaintLog().TextStrip);
  EXPECT_EQ(T[0].Bounds.Left, 1);
  EXPECT_EQ(T[0].FontSize, 10);
}

TEST(MolFormPaint, SmallFontIsFourFifthsRoundedPlusOne) {
  const std::pair<int, int> Sizes[] = {{10, 9}, {12, 11}, {8, 7}, {13, 11}, {14, 12}, {20, 17}};
  for (const auto& [Normal, Small] : Sizes) {
    TMolForm F(nullptr);
    F.Font()->SetSize(Normal);
    EXPECT_EQ(Shown(F), "H _2 O");
    const auto T = Texts(F.PaintLog().TextStrip);
    EXPECT_EQ(T[0].FontSize, Normal);
    EXPECT_EQ(T[1].FontSize, Small) << Normal;
    // The small size in points is added to the pixel position of the subscript.
    EXPECT_EQ(T[1].Bounds.Top, F.Height() / 4 + Small) << Normal;
    EXPECT_EQ(F.Height(), 2 * TextHeightAt(Small)) << Normal;
  }
}

struct AlignCase {
  TAlignment Align;
  int Width;
  // Expected source and destination from the drawn width x and the control width W.
  TRect (*Source)(int x, int W, int H);
  TRect (*Dest)(int x, int W, int H);
};

// A formula wider than the control: left alignment loses the right end, right alignment
// the left end, centring both ends equally.
TEST(MolFormPaint, AlignmentPlacesAndCutsTheStrip) {
  const AlignCase Cases[] = {
      {taLeftJustify, 30, [](int x, int, int H) { return Rect(1, 1, x, H); },
       [](int x, int, int H) { return Rect(1, 1, x, H); }},
      {taRightJustify, 30, [](int x, int W, int H) { return Rect(x - W, 1, x, H); },
       [](int, int W, int H) { return Rect(0, 1, W, H); }},
      {taCenter, 30, [](int x, int W, int H) { return Rect((x - W) / 2, 1, W + (x - W) / 2, H); },
       [](int, int W, int H) { return Rect(0, 1, W, H); }},
      {taRightJustify, 200, [](int x, int, int H) { return Rect(1, 1, x, H); },
       [](int x, int W, int H) { return Rect(W - x, 1, W, H); }},
      {taCenter, 201, [](int x, int, int H) { return Rect(1, 1, x, H); },
       [](int x, int W, int H) { return Rect((W - x) / 2, 1, (W - x) / 2 + x, H); }},
  };
  for (const AlignCase& C : Cases) {
    TMolForm F(nullptr);
    F.SetWidth(C.Width);
    F.SetMolFormula("C6H12O6");
    F.SetAlignment(C.Align);
    EXPECT_EQ(Shown(F), "C _6 H _12 O _6");
    const int x = Texts(F.PaintLog().TextStrip).back().Bounds.Right;
    const int H = F.Height();
    const auto Copy = Copies(F.PaintLog().Image);
    ASSERT_EQ(Copy.size(), 1u);
    EXPECT_EQ(Describe(Copy[0].Source), Describe(C.Source(x, C.Width, H)))
        << int(C.Align) << " " << C.Width;
    EXPECT_EQ(Describe(Copy[0].Bounds), Describe(C.Dest(x, C.Width, H)))
        << int(C.Align) << " " << C.Width;
  }
}

// Transparent: the mask ANDs the glyphs into the parent's background, the image (black
// outside the glyphs) ORs in their colour, and the canvas returns to plain copying.
TEST(MolFormPaint, TransparentDrawsThroughTheMask) {
  TMolForm F(nullptr);
  F.Font()->SetSize(30);  // glyphs with stems of whole pixels
  F.SetParentBackgroundColor(clYellow);
  F.SetColorTxt(clRed);
  F.SetColorBkg(clBlue);  // not used when transparent
  F.SetTransparent(true);
  F.SetKeepPaintLog(true);
  F.Canvas()->SetLogging(true);
  F.Update();
  EXPECT_FALSE(F.Invalidated());

  const auto& Image = F.PaintLog().Image;
  ASSERT_FALSE(Image.empty());
  EXPECT_EQ(Image[0].Op, TCanvasOp::coRectangle);
  EXPECT_EQ(Image[0].BrushColor, clBlack);
  const auto Strip = Copies(Image);
  const auto Screen = Copies(F.Canvas()->Log());
  ASSERT_EQ(Screen.size(), 2u);
  EXPECT_EQ(Screen[0].CopyMode, cmSrcAnd);
  EXPECT_EQ(Describe(Screen[0].Source), Describe(Strip[0].Source));
  EXPECT_EQ(Describe(Screen[0].Bounds), Describe(Strip[0].Bounds));
  EXPECT_EQ(Screen[1].CopyMode, cmSrcPaint);
  EXPECT_EQ(Describe(Screen[1].Bounds), Describe(Rect(0, 0, F.Width(), F.Height())));
  EXPECT_EQ(F.Canvas()->CopyMode(), cmSrcCopy);

  // The parent shows around the glyphs; their cores are in the text colour.
  TBitmap* Pixels = F.Image();
  EXPECT_EQ(Pixels->Pixel(0, 0), clYellow);
  EXPECT_EQ(Pixels->Pixel(F.Width() - 1, F.Height() - 1), clYellow);
  int Red = 0, Blue = 0;
  for (int Y = 0; Y < F.Height(); ++Y)
    for (int X = 0; X < F.Width(); ++X) {
      Red += Pixels->Pixel(X, Y) == clRed;
      Blue += Pixels->Pixel(X, Y) == clBlue;
    }
  EXPECT_GT(Red, 0);
  EXPECT_EQ(Blue, 0);
}

TEST(MolFormPaint, OpaqueFillsWithTheBackgroundColour) {
  TMolForm F(nullptr);
  F.SetParentBackgroundColor(clYellow);
  F.SetColorTxt(clRed);
  F.SetColorBkg(clWhite);
  EXPECT_EQ(F.Image()->Pixel(0, 0), clWhite);
  EXPECT_EQ(F.Image()->Pixel(F.Width() - 1, F.Height() - 1), clWhite);
}

TEST(MolFormPaint, HiddenControlPaintsOnlyWhenDesigned) {
  TMolForm F(nullptr);
  F.SetVisible(false);
  F.SetKeepPaintLog(true);
  F.Repaint();
  EXPECT_EQ(F.PaintCount(), 0);
  EXPECT_TRUE(F.PaintLog().TextStrip.empty());
  F.SetDesigning(true);
  F.Repaint();
  EXPECT_EQ(F.PaintCount(), 1);
  EXPECT_FALSE(F.PaintLog().TextStrip.empty());
}

// The strips are twice the control's width, held to what a bitmap can be; an empty
// control draws into nothing.
TEST(MolFormPaint, ExtremeWidthsStayWithinTheBitmaps) {
  for (int Width : {0, -5, INT_MAX}) {
    TMolForm F(nullptr);
    F.SetWidth(Width);
    for (TAlignment Align : {taLeftJustify, taRightJustify, taCenter}) {
      F.SetAlignment(Align);
      EXPECT_EQ(Shown(F), "H _2 O") << Width;
    }
  }
}

}  // namespace
}  // namespace orvchem
