/*
 * Tests a raster canvas and a vector drawing writer by drawing and then reading the results back.
 * Each raster test sets pen, brush, font or copy mode on a TBitmap's Canvas before the drawing
 * calls that use them, then checks single pixels with Pixel. The expectations show that a new
 * bitmap is white, the default pen is black, and Pixel returns -1 off the bitmap. TDrawing tests
 * render the same canvas calls to SVG, PDF or PNG, then check the text that Finish returns or
 * decode the PNG back into a TBitmap.
 */
#include "framework/bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/errors.h"

namespace orvchem {
namespace {

// Counts the pixels of a bitmap that have the given colour.
int CountPixels(TBitmap& B, TColor Color) {
  int N = 0;
  // Scans every pixel; the bool comparison adds 0 or 1 to N.
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) N += B.Pixel(X, Y) == Color;
  return N;
}

// Pixels is the expected count of black pixels; the end point is excluded, so 2..12 across one row
// gives 10.
struct LineCase {
  int X1, Y1, X2, Y2;
  int Pixels;
};

class LineToPixels : public testing::TestWithParam<LineCase> {};

// The diagonal 1,1 to 8,8 lights one pixel per step, 7 in all; 8,1 to 1,15 runs 14 steps along Y,
// so it lights 14.
TEST_P(LineToPixels, CoversItsStartButNotItsEnd) {
  const LineCase L = GetParam();
  TBitmap B(20, 20);
  B.Canvas()->Pen()->SetColor(clBlack);
  B.Canvas()->MoveTo(L.X1, L.Y1);
  B.Canvas()->LineTo(L.X2, L.Y2);
  EXPECT_EQ(CountPixels(B, clBlack), L.Pixels);
  // A zero-length line draws nothing, so its start pixel can't be checked.
  if (L.Pixels > 0) {
    EXPECT_EQ(B.Pixel(L.X1, L.Y1), clBlack);
  }
  EXPECT_EQ(B.Pixel(L.X2, L.Y2), clWhite);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineToPixels,
                         testing::Values(LineCase{2, 5, 12, 5, 10}, LineCase{12, 5, 2, 5, 10},
                                         LineCase{4, 1, 4, 9, 8}, LineCase{1, 1, 8, 8, 7},
                                         LineCase{8, 1, 1, 15, 14}, LineCase{3, 3, 3, 3, 0}));

TEST(BitmapDrawing, RectangleCoversRightAndBottomExclusive) {
  TBitmap B(20, 20);
  TCanvas* C = B.Canvas();
  C->Pen()->SetColor(clBlue);
  C->Brush()->SetColor(clRed);
  C->Rectangle(2, 3, 10, 8);
  EXPECT_EQ(CountPixels(B, clBlue), 2 * 8 + 2 * 3);  // the border of 8 x 5 pixels
  EXPECT_EQ(CountPixels(B, clRed), 6 * 3);           // the inside
  // The rectangle 2,3 to 10,8 covers x 2..9 and y 3..7, so 9,7 is the last border pixel and column
  // 10 and row 8 stay untouched.
  EXPECT_EQ(B.Pixel(9, 7), clBlue);
  EXPECT_EQ(B.Pixel(10, 7), clWhite);
  EXPECT_EQ(B.Pixel(9, 8), clWhite);
  C->Brush()->SetColor(clLime);
  // FillRect uses only the brush and has no pen border, so the 2x2 area gives exactly 4 pixels.
  C->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(CountPixels(B, clLime), 4);
}

TEST(BitmapDrawing, SystemColoursResolveThroughThePalette) {
  TBitmap B(2, 1);
  B.Canvas()->SetPixels(0, 0, clBtnFace);
  // A system colour is stored as its resolved plain colour, not as the system constant.
  EXPECT_EQ(B.Pixel(0, 0), ColorToPlain(clBtnFace));
  EXPECT_EQ(ColorToPlain(clBtnHighlight), clWhite);
  EXPECT_EQ(ColorToPlain(SystemColor(200)), clBlack);  // beyond the palette
}

TEST(BitmapDrawing, XorPenDrawnTwiceRestores) {
  TBitmap B(10, 3);
  B.Canvas()->Pen()->SetMode(pmXor);
  B.Canvas()->Pen()->SetColor(RGBColor(0x0F, 0xF0, 0x33));
  for (int I = 0; I < 2; ++I) {
    B.Canvas()->MoveTo(0, 1);
    B.Canvas()->LineTo(10, 1);
    // XOR of white with 0F,F0,33 gives F0,0F,CC; a second XOR with the same pen restores white.
    EXPECT_EQ(B.Pixel(5, 1), I == 0 ? RGBColor(0xF0, 0x0F, 0xCC) : clWhite);
  }
}

TEST(BitmapDrawing, WidePenCoversItsWidthAndNotInvertsTheBackground) {
  TBitmap B(20, 9);
  B.Canvas()->Pen()->SetWidth(3);
  B.Canvas()->MoveTo(5, 4);
  B.Canvas()->LineTo(15, 4);
  // A width of 3 centred on row 4 covers rows 3 to 5 but not 6.
  EXPECT_EQ(B.Pixel(10, 3), clBlack);
  EXPECT_EQ(B.Pixel(10, 5), clBlack);
  EXPECT_EQ(B.Pixel(10, 6), clWhite);
  B.Canvas()->Pen()->SetWidth(1);
  B.Canvas()->Pen()->SetMode(pmNot);
  B.Canvas()->MoveTo(0, 4);
  B.Canvas()->LineTo(20, 4);
  // pmNot inverts what lies beneath, so black pixels of the wide line turn white and white
  // background turns black.
  EXPECT_EQ(B.Pixel(10, 4), clWhite);
  EXPECT_EQ(B.Pixel(1, 4), clBlack);
}

TEST(BitmapDrawing, DashedLineHasGaps) {
  TBitmap B(60, 1);
  B.Canvas()->Pen()->SetStyle(psDash);
  B.Canvas()->MoveTo(0, 0);
  B.Canvas()->LineTo(60, 0);
  // The first dash ends at x 17, and the last dash is cut short by the end of the line at 60.
  EXPECT_EQ(CountPixels(B, clBlack), 18 + 18 + 12);
  EXPECT_EQ(B.Pixel(17, 0), clBlack);
  EXPECT_EQ(B.Pixel(18, 0), clWhite);
}

TEST(BitmapDrawing, WildCoordinatesAreClipped) {
  TBitmap B(10, 10);
  // Endpoints near the int limit must be clipped without overflow; the diagonal still passes
  // through 0,0.
  B.Canvas()->MoveTo(-2000000000, -2000000000);
  B.Canvas()->LineTo(2000000000, 2000000000);
  B.Canvas()->Rectangle(-2000000000, 4, 2000000000, 6);
  B.Canvas()->TextOut(2000000000, 2000000000, "C");
  EXPECT_EQ(B.Pixel(0, 0), clBlack);
  EXPECT_EQ(B.Pixel(-1, 0), -1);
}

TEST(BitmapDrawing, TextIsDrawnInTheFontColourOnTheBrush) {
  TBitmap B(60, 30);
  TCanvas* C = B.Canvas();
  C->Brush()->SetColor(clYellow);
  C->Font()->SetColor(clBlack);
  C->Font()->SetSize(14);
  C->TextOut(2, 2, "HO");
  const TSize S = C->TextExtent("HO");
  // TextOut fills the text cell, TextExtent wide, with the brush colour before drawing glyphs.
  EXPECT_EQ(B.Pixel(2 + S.cx - 1, 2), clYellow);  // the cell is filled
  EXPECT_EQ(B.Pixel(2 + S.cx, 2), clWhite);       // and no more
  EXPECT_GT(CountPixels(B, clBlack), 10);         // glyph cores are solid
}

// The transparency recipe of the formula display: a mask (black glyphs on white) is
// ANDed onto the background, then the image (glyphs on black) ORed onto it.
TEST(BitmapCopy, AndThenOrDrawsOnlyTheGlyphs) {
  TBitmap Target(4, 1), Mask(4, 1), Image(4, 1);
  for (int X = 0; X < 4; ++X) {
    Target.Canvas()->SetPixels(X, 0, clBtnFace);
    Mask.Canvas()->SetPixels(X, 0, X == 1 ? clBlack : clWhite);
    Image.Canvas()->SetPixels(X, 0, X == 1 ? clRed : clBlack);
  }
  TCanvas* C = Target.Canvas();
  C->SetCopyMode(cmSrcAnd);
  // White mask pixels leave the target as it is, and the black one clears pixel 1; ORing the image
  // then adds red there and nothing where it is black.
  C->CopyRect(Rect(0, 0, 4, 1), Mask.Canvas(), Rect(0, 0, 4, 1));
  EXPECT_EQ(Target.Pixel(1, 0), clBlack);
  C->SetCopyMode(cmSrcPaint);
  C->Draw(0, 0, &Image);
  EXPECT_EQ(Target.Pixel(0, 0), ColorToPlain(clBtnFace));
  EXPECT_EQ(Target.Pixel(1, 0), clRed);
  EXPECT_EQ(Target.Pixel(3, 0), ColorToPlain(clBtnFace));
}

TEST(BitmapCopy, CopyModesCombineBits) {
  struct Case {
    TCopyMode Mode;
    TColor Expected;
  };
  const TColor Src = RGBColor(0xF0, 0x0F, 0x55), Dst = RGBColor(0x3C, 0x3C, 0xFF);
  // Per channel: AND F0&3C=30, OR F0|3C=FC, XOR F0^3C=CC, and NOT of source F0 gives 0F; blue 55
  // against FF gives 55, FF, AA, AA.
  for (const Case& K :
       {Case{cmSrcCopy, Src}, Case{cmSrcAnd, RGBColor(0x30, 0x0C, 0x55)},
        Case{cmSrcPaint, RGBColor(0xFC, 0x3F, 0xFF)}, Case{cmSrcInvert, RGBColor(0xCC, 0x33, 0xAA)},
        Case{cmNotSrcCopy, RGBColor(0x0F, 0xF0, 0xAA)}, Case{cmBlackness, clBlack},
        Case{cmWhiteness, clWhite}}) {
    TBitmap S(1, 1), D(1, 1);
    S.Canvas()->SetPixels(0, 0, Src);
    D.Canvas()->SetPixels(0, 0, Dst);
    D.Canvas()->SetCopyMode(K.Mode);
    D.Canvas()->Draw(0, 0, &S);
    EXPECT_EQ(D.Pixel(0, 0), K.Expected) << std::hex << K.Mode;
  }
}

TEST(BitmapCopy, CopyIsClippedToBothSurfaces) {
  TBitmap S(4, 4), D(4, 4);
  S.Canvas()->Brush()->SetColor(clRed);
  S.Canvas()->FillRect(Rect(0, 0, 4, 4));
  // Source columns 0..3 land on 2..5, of which 2 and 3 lie inside the target.
  D.Canvas()->CopyRect(Rect(-1, -1, 9, 9), S.Canvas(), Rect(-3, -3, 7, 7));
  // Only the 2x2 overlap of columns and rows 2..3 receives red.
  EXPECT_EQ(CountPixels(D, clRed), 4);
  EXPECT_EQ(D.Pixel(2, 2), clRed);
  EXPECT_EQ(D.Pixel(3, 3), clRed);
}

TEST(BitmapCopy, StretchedCopyScales) {
  TBitmap S(2, 1), D(4, 2);
  S.Canvas()->SetPixels(0, 0, clRed);
  S.Canvas()->SetPixels(1, 0, clBlue);
  // A 2x1 source drawn onto a 4x2 target doubles each way, so each source pixel becomes a 2x2
  // block.
  D.Canvas()->CopyRect(Rect(0, 0, 4, 2), S.Canvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(CountPixels(D, clRed), 4);
  EXPECT_EQ(D.Pixel(3, 1), clBlue);
}

TEST(Bitmap, ResizeKeepsTheCommonAreaAndWhitensTheRest) {
  TBitmap B(2, 2);
  B.Canvas()->SetPixels(1, 1, clRed);
  B.SetSize(3, 3);
  EXPECT_EQ(B.Pixel(1, 1), clRed);
  EXPECT_EQ(B.Pixel(2, 2), clWhite);
  // A negative width is clamped to 0, after which every pixel is off the bitmap.
  B.SetWidth(-5);
  EXPECT_EQ(B.Width(), 0);
  EXPECT_EQ(B.Pixel(0, 0), -1);
}

TEST(Bitmap, SavesPNG) {
  TBitmap B(30, 20);
  const std::string Png = B.SaveToPNG();
  ASSERT_GT(Png.size(), 8u);
  // A PNG signature has "PNG" at bytes 1 to 3; even an empty default bitmap produces one.
  EXPECT_EQ(Png.substr(1, 3), "PNG");
  const auto Path = std::filesystem::temp_directory_path() / "orv_bitmap_test.png";
  B.SaveToFile(Path.string());
  EXPECT_EQ(std::filesystem::file_size(Path), Png.size());
  std::filesystem::remove(Path);
  // A path in a directory that doesn't exist must raise EInOutError rather than fail silently.
  EXPECT_THROW(B.SaveToFile("/nonexistent-dir/x.png"), EInOutError);
  EXPECT_EQ(TBitmap().SaveToPNG().substr(1, 3), "PNG");
}

TEST(Bitmap, PNGRoundTripKeepsEveryPixel) {
  TBitmap B(37, 23);  // odd sizes: rows of several filter kinds and runs across rows
  TCanvas* C = B.Canvas();
  C->Brush()->SetColor(clBtnFace);
  C->FillRect(Rect(0, 0, 37, 12));
  C->Pen()->SetColor(RGBColor(1, 2, 3));
  C->MoveTo(0, 22);
  C->LineTo(36, 0);
  C->Font()->SetColor(clNavy);
  C->TextOut(3, 5, "NH");
  // Row 20 gets a different colour in every column, so the encoder can't rely on a run of equal
  // pixels in that row.
  for (int X = 0; X < 37; ++X) C->SetPixels(X, 20, RGBColor(X * 7, 255 - X, X * X));
  TBitmap Copy;
  ASSERT_TRUE(Copy.LoadFromPNG(B.SaveToPNG()));
  ASSERT_EQ(Copy.Width(), 37);
  ASSERT_EQ(Copy.Height(), 23);
  for (int Y = 0; Y < 23; ++Y)
    for (int X = 0; X < 37; ++X) ASSERT_EQ(Copy.Pixel(X, Y), B.Pixel(X, Y)) << X << "," << Y;
  // A failed load leaves the earlier image in place, 37 wide.
  EXPECT_FALSE(Copy.LoadFromPNG("not a png"));
  EXPECT_EQ(Copy.Width(), 37);
}

void DrawSample(TCanvas* C) {
  C->Pen()->SetColor(clMaroon);
  C->Rectangle(0, 0, 100, 60);
  C->MoveTo(10, 10);
  C->LineTo(90, 50);
  // With bsClear the text cell is not filled, so the glyphs lie directly on the drawing.
  C->Brush()->SetStyle(bsClear);
  C->TextOut(20, 20, "OH");
}

TEST(Drawing, WritesWellFormedVectorFiles) {
  TDrawing Svg(TDrawingFormat::dfSVG, 100, 60);
  DrawSample(Svg.Canvas());
  const std::string S = Svg.Finish();
  EXPECT_EQ(S.rfind("<?xml", 0), 0u);
  EXPECT_NE(S.find("width=\"100px\" height=\"60px\""), std::string::npos);
  EXPECT_EQ(S.substr(S.size() - 7), "</svg>\n");
  // Finish can be called again and returns the same text; calls made after it are ignored.
  EXPECT_EQ(Svg.Finish(), S);
  Svg.Canvas()->LineTo(0, 0);  // after the end: draws nothing, does not fail
  EXPECT_EQ(Svg.Finish(), S);

  TDrawing Pdf(TDrawingFormat::dfPDF, 100, 60);
  DrawSample(Pdf.Canvas());
  const std::string P = Pdf.Finish();
  EXPECT_EQ(P.substr(0, 5), "%PDF-");
  EXPECT_NE(P.rfind("%%EOF"), std::string::npos);

  TDrawing Png(TDrawingFormat::dfPNG, 100, 60);
  DrawSample(Png.Canvas());
  TBitmap Back;
  // The PNG format rasterises the canvas calls, so the output can be read back pixel by pixel.
  ASSERT_TRUE(Back.LoadFromPNG(Png.Finish()));
  EXPECT_EQ(Back.Pixel(10, 10), clMaroon);  // the start of the line
}

// Each drawing call is one element: pixel-centred lines, the pen inside rectangles,
// text kept as text with the face fontconfig chose as fallback, markup escaped.
TEST(Drawing, SvgElementsFollowTheCanvasCalls) {
  TDrawing D(TDrawingFormat::dfSVG, 50, 50);
  TCanvas* C = D.Canvas();
  C->Pen()->SetColor(clMaroon);
  C->MoveTo(-3, 4);
  C->LineTo(20, 4);
  C->Brush()->SetColor(clBtnFace);
  C->Rectangle(0, 0, 10, 10);
  C->Font()->SetName("Courier New");
  C->Font()->SetStyle({.fsItalic = true});
  C->Brush()->SetStyle(bsClear);
  C->TextOut(5, 6, "a<b&\x01\xB5");
  TBitmap B(2, 2);
  C->SetCopyMode(cmSrcPaint);
  C->Draw(40, 40, &B);
  const std::string S = D.Finish();
  // Coordinates are shifted by half a pixel to centre strokes on pixels; the negative start -3 is
  // kept as -2.5, not clipped.
  EXPECT_NE(S.find("<line x1=\"-2.5\" y1=\"4.5\" x2=\"20.5\" y2=\"4.5\" stroke=\"#800000\"/>"),
            std::string::npos)
      << S;
  // With the pen inside the rectangle, the 0..10 box strokes from 0.5 to 9.5, so width and height
  // are 9.
  EXPECT_NE(S.find("<rect x=\"0.5\" y=\"0.5\" width=\"9\" height=\"9\" fill=\"#f0f0f0\" "
                   "stroke=\"#800000\"/>"),
            std::string::npos)
      << S;
  // The requested face comes first, followed by the fallback face fontconfig picked.
  EXPECT_NE(S.find("font-family=\"'Courier New','Liberation Mono'\""), std::string::npos) << S;
  // Markup characters are escaped, the control character is dropped, and byte B5 is written as the
  // UTF-8 pair C2 B5.
  EXPECT_NE(S.find("font-style=\"italic\" fill=\"#000000\">a&lt;b&amp;\xC2\xB5</text>"),
            std::string::npos)
      << S;
  // A bitmap drawn with cmSrcPaint becomes an embedded base64 PNG image with the lighten blend
  // mode.
  EXPECT_NE(S.find("mix-blend-mode:lighten\" xlink:href=\"data:image/png;base64,iVBORw0KGgo"),
            std::string::npos)
      << S;
}

}  // namespace
}  // namespace orvchem
