// Painting the formula: symbols in the control's font, counts as subscripts and isotope
// masses as superscripts in a smaller one, drawn on two off-screen strips (the text and,
// for a transparent control, its mask) and copied into place by the alignment.

#include <algorithm>
#include <string>

#include "cdata/elements.h"
#include "cform/molform.h"
#include "support/rounding.h"

namespace orvchem {

namespace {

// Point size of sub- and superscripts for a font of Normal points.
int SmallFontSize(int Normal) {
  return static_cast<int>(RoundHalfEven(Normal * 0.8)) + 1;
}

// Font, brush and pen of the given background, and the whole area filled with it.
void PrepareBitmap(TBitmap& Bitmap, TFont* Font, TColor Background) {
  TCanvas* C = Bitmap.Canvas();
  C->Font()->Assign(Font);
  C->Brush()->SetColor(Background);
  C->Pen()->SetColor(Background);
  C->Rectangle(0, 0, Bitmap.Width(), Bitmap.Height());
}

// Where the drawn part of the strip goes in the image of width W.
struct TPlacement {
  TRect Source;
  TRect Dest;
};

TPlacement PlaceStrip(TAlignment Alignment, int x, int W, int H) {
  TRect Source{1, 1, x, H};
  switch (Alignment) {
    case taRightJustify:
      if (W < x) {
        Source.Left = x - W;
        x = W;
      }
      return {Source, {W - x, 1, W, H}};
    case taCenter: {
      if (W < x) {
        Source.Left = (x - W) / 2;
        Source.Right = W + Source.Left;
        x = W;
      }
      const int L = (W - x) / 2;
      return {Source, {L, 1, L + x, H}};
    }
    default:
      return {Source, Source};
  }
}

// The strips are twice the control's width; bitmaps hold at most this many pixels a side.
constexpr long long MaxBitmapSide = 32767;

int StripWidth(int ControlWidth) {
  return static_cast<int>(std::clamp(2LL * ControlWidth, 0LL, MaxBitmapSide));
}

}  // namespace

// Draws the formula (or its text) on both strips at the same places and returns the
// drawn width, counted from x = 1.
int TMolForm::DrawFormula(TCanvas* TextStrip, TCanvas* MaskStrip, int H) {
  const int N = TextStrip->Font()->Size();
  const int S = SmallFontSize(N);
  int x = 1;
  auto Put = [&](int Y, const std::string& Text, int Size) {
    for (TCanvas* Strip : {TextStrip, MaskStrip}) {
      Strip->Font()->SetSize(Size);
      Strip->TextOut(x, Y, Text);
    }
    x += TextStrip->TextWidth(Text);
    for (TCanvas* Strip : {TextStrip, MaskStrip}) Strip->Font()->SetSize(N);
  };

  if (FShowAsText) {
    Put(H / 5, FFormulStr, N);
    return x;
  }
  for (int i = 1; i <= FBFLeng; ++i) {
    const int AtNo = FAtNum[i], Mass = FAtWgt[i], Count = FAtCnt[i];
    if (Count == 0) continue;
    const bool Deuterium = FUseDeuterium && Mass == 2 && AtNo == 1;
    const bool ShowMass = !Deuterium && (FIsotVis == ivAlways ||
                                         (FIsotVis == ivSpecial && IntAtWeight(AtNo) != Mass));
    if (ShowMass) Put(0, std::to_string(Mass), S);
    Put(H / 5, Deuterium ? std::string("D") : CElemSymb(AtNo), N);
    // The small font's point size serves as a pixel offset here, as it always has.
    if (Count > 1) Put(H / 4 + S, std::to_string(Count), S);
  }
  return x;
}

void TMolForm::Paint() {
  if (!Visible() && !Designing()) return;
  TGraphicControl::Paint();
  TCanvas* C = Canvas();
  C->Font()->Assign(Font());
  const int N = C->Font()->Size();
  C->Font()->SetSize(SmallFontSize(N));
  // The height follows the font: room for a superscript above and a subscript below.
  if (FAutoHeight) SetHeight(2 * C->TextHeight("M"));
  C->Font()->SetSize(N);

  TBitmap Image(Width(), Height());
  TBitmap TextStrip(StripWidth(Width()), Height());
  TBitmap MaskStrip(StripWidth(Width()), Height());
  if (FPaintLog)
    for (TBitmap* B : {&Image, &TextStrip, &MaskStrip}) B->Canvas()->SetLogging(true);

  // Transparent: black outside the glyphs, so that OR-ing the image adds only the glyphs.
  const TColor Background = FTransparent ? clBlack : FColorBkg;
  PrepareBitmap(Image, Font(), Background);
  PrepareBitmap(TextStrip, Font(), Background);
  TextStrip.Canvas()->Font()->SetColor(FColorTxt);
  PrepareBitmap(MaskStrip, Font(), clWhite);
  MaskStrip.Canvas()->Font()->SetColor(clBlack);

  const int H = Image.Height();
  const int x = DrawFormula(TextStrip.Canvas(), MaskStrip.Canvas(), H);
  const TPlacement Place = PlaceStrip(FAlignment, x, Image.Width(), H);
  Image.Canvas()->CopyRect(Place.Dest, TextStrip.Canvas(), Place.Source);

  if (FTransparent) {
    // The mask blackens the glyph pixels and keeps the parent's background elsewhere.
    C->SetCopyMode(cmSrcAnd);
    C->CopyRect(Place.Dest, MaskStrip.Canvas(), Place.Source);
    C->SetCopyMode(cmSrcPaint);
    C->Draw(0, 0, &Image);
    C->SetCopyMode(cmSrcCopy);
  } else {
    C->SetCopyMode(cmSrcCopy);
    C->Draw(0, 0, &Image);
  }

  if (FPaintLog)
    *FPaintLog = {Image.Canvas()->Log(), TextStrip.Canvas()->Log(), MaskStrip.Canvas()->Log()};
}

}  // namespace orvchem
