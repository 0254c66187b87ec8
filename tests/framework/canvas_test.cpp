/*
 * Tests TCanvas in four areas. Its drawing log, once switched on with SetLogging, records each
 * operation with a snapshot of the pen, brush, font or copy mode current at that call. Its text
 * metrics respond to face, size, style and byte encoding. Anti-aliasing changes only the shading
 * at edges. It can draw onto a host's Cairo context and hand that context back as it was given.
 */
#include "framework/canvas.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "framework/bitmap.h"

namespace orvchem {
namespace {

// Pen changes made after the first LineTo must not reach the first entry, so each entry holds its
// own copy of the pen settings.
TEST(CanvasLog, RecordsLinesWithThePenOfTheirTime) {
  TCanvas C;
  C.SetLogging(true);
  C.Pen()->SetColor(clMaroon);
  // MoveTo makes no entry, so only the two LineTo calls are logged, and the second starts where
  // the first ended, at 30,20.
  C.MoveTo(10, 20);
  C.LineTo(30, 20);
  C.Pen()->SetWidth(3);
  C.Pen()->SetStyle(psDash);
  C.Pen()->SetMode(pmXor);
  C.LineTo(30, 40);
  ASSERT_EQ(C.Log().size(), 2u);
  const TCanvasLogEntry& A = C.Log()[0];
  EXPECT_EQ(A.Op, TCanvasOp::coLine);
  EXPECT_EQ(A.From, (TPoint{10, 20}));
  EXPECT_EQ(A.To, (TPoint{30, 20}));
  EXPECT_EQ(A.PenColor, clMaroon);
  EXPECT_EQ(A.PenWidth, 1);
  // The description gives the pen colour as eight hex digits after a dollar sign, then width,
  // style and mode; this entry has the defaults: width 1, solid, copy.
  EXPECT_EQ(DescribeLogEntry(A), "line 10,20 -> 30,20 pen $00000080 w1 solid copy");
  const TCanvasLogEntry& B = C.Log()[1];
  EXPECT_EQ(B.From, (TPoint{30, 20}));
  EXPECT_EQ(B.PenWidth, 3);
  EXPECT_EQ(B.PenStyle, psDash);
  EXPECT_EQ(B.PenMode, pmXor);
  // Each LineTo leaves the pen at its end point.
  EXPECT_EQ(C.PenPos(), (TPoint{30, 40}));
}

TEST(CanvasLog, RecordsRectanglesFillsTextAndCopies) {
  TCanvas C;
  C.SetLogging(true);
  C.Brush()->SetColor(clBtnFace);
  // Rectangle(50, 40, 10, 20) is logged as Rect(10, 20, 50, 40): left and top take the smaller
  // coordinate of each pair.
  C.Rectangle(50, 40, 10, 20);  // corners in any order
  C.Brush()->SetStyle(bsClear);
  // The brush style is captured per call, so this entry shows bsClear while the rectangle before
  // it does not.
  C.FillRect(Rect(1, 2, 3, 4));
  C.Font()->SetName("Courier New");
  C.Font()->SetSize(12);
  // Only the bold flag is set here; the other style flags stay false.
  C.Font()->SetStyle({.fsBold = true});
  C.Font()->SetColor(clRed);
  C.TextOut(5, 6, "NH2");
  C.SetCopyMode(cmSrcAnd);
  // The canvas may copy from itself; the entry keeps the copy mode set before the call and the
  // source rectangle.
  C.CopyRect(Rect(0, 0, 4, 4), &C, Rect(1, 1, 5, 5));
  ASSERT_EQ(C.Log().size(), 4u);
  EXPECT_EQ(C.Log()[0].Op, TCanvasOp::coRectangle);
  EXPECT_EQ(C.Log()[0].Bounds, Rect(10, 20, 50, 40));
  EXPECT_EQ(C.Log()[0].BrushColor, clBtnFace);
  EXPECT_EQ(C.Log()[1].Op, TCanvasOp::coFillRect);
  EXPECT_EQ(C.Log()[1].BrushStyle, bsClear);
  const TCanvasLogEntry& T = C.Log()[2];
  EXPECT_EQ(T.Op, TCanvasOp::coText);
  EXPECT_EQ(T.Text, "NH2");
  EXPECT_EQ(T.FontName, "Courier New");
  EXPECT_EQ(T.FontSize, 12);
  EXPECT_TRUE(T.FontStyle.fsBold);
  EXPECT_EQ(T.FontColor, clRed);
  // The logged text bounds come from the same measurement as TextWidth and TextHeight, anchored at
  // the text origin.
  EXPECT_EQ(T.Bounds, Rect(5, 6, 5 + C.TextWidth("NH2"), 6 + C.TextHeight("NH2")));
  EXPECT_EQ(C.PenPos(), (TPoint{T.Bounds.Right, 6}));  // text moves the pen past itself
  EXPECT_EQ(C.Log()[3].Op, TCanvasOp::coCopy);
  EXPECT_EQ(C.Log()[3].CopyMode, cmSrcAnd);
  EXPECT_EQ(C.Log()[3].Source, Rect(1, 1, 5, 5));
}

TEST(CanvasLog, IsOffByDefaultAndCanBeCleared) {
  TCanvas C;
  C.LineTo(5, 5);
  EXPECT_TRUE(C.Log().empty());
  C.SetLogging(true);
  C.LineTo(6, 6);
  C.ClearLog();
  EXPECT_TRUE(C.Log().empty());
}

// Each added character must widen the text, so width rises strictly with length in this face.
TEST(CanvasText, WidthGrowsWithTextAndSize) {
  TCanvas C;
  C.Font()->SetName("Arial");
  C.Font()->SetSize(10);
  EXPECT_EQ(C.TextWidth(""), 0);
  int Last = 0;
  for (const char* T : {"C", "CH", "CH3", "CH3O", "CH3OH"}) {
    const int W = C.TextWidth(T);
    EXPECT_GT(W, Last) << T;
    Last = W;
  }
  const int Small = C.TextWidth("Cl"), SmallH = C.TextHeight("Cl");
  C.Font()->SetSize(20);
  EXPECT_GT(C.TextWidth("Cl"), Small);
  EXPECT_GT(C.TextHeight("Cl"), SmallH);
  // 10 points at 96 dpi is a 13-pixel em; a line of text is at least that high.
  EXPECT_GE(SmallH, 13);
  EXPECT_LE(SmallH, 18);
}

TEST(CanvasText, WidthDependsOnTheFace) {
  TCanvas C;
  C.Font()->SetSize(12);
  C.Font()->SetName("Courier New");
  // In a monospaced face four narrow and four wide letters measure alike; in Arial the narrow ones
  // are shorter.
  EXPECT_EQ(C.TextWidth("iiii"), C.TextWidth("MMMM"));  // monospaced
  C.Font()->SetName("Arial");
  EXPECT_LT(C.TextWidth("iiii"), C.TextWidth("MMMM"));
  const int Plain = C.TextWidth("Br");
  C.Font()->SetStyle({.fsBold = true});
  // Bold must widen the same text at the same size.
  EXPECT_GT(C.TextWidth("Br"), Plain);
}

TEST(CanvasText, BytesThatAreNotUTF8AreMeasuredAsLatin1) {
  TCanvas C;
  // 0xB5 alone is not UTF-8; read as Latin-1 it is the micro sign, one character.
  EXPECT_GT(C.TextWidth("\xB5"), 0);
  // A lone byte and its two-byte UTF-8 form measure the same, so invalid UTF-8 is read one byte
  // per character.
  EXPECT_EQ(C.TextWidth("\xB5"), C.TextWidth("\xC2\xB5"));
}

TEST(CanvasText, WildFontSizesStayUsable) {
  TCanvas C;
  // One canvas is reused, and each size replaces the one before; zero, negative, tiny and huge
  // sizes must each still give a positive height.
  for (int Size : {0, -10, 1, 100000}) {
    C.Font()->SetSize(Size);
    EXPECT_GT(C.TextHeight("M"), 0) << Size;
  }
}

TEST(CanvasLog, RecordsPolygonsAndEllipses) {
  TCanvas C;
  C.SetLogging(true);
  const TPoint Wedge[] = {{0, 0}, {10, 4}, {10, -4}};
  // Polygon takes an array and a count; the description lists each vertex in order, negative ones
  // included, then the pen and the default brush colour.
  C.Polygon(Wedge, 3);
  C.Ellipse(8, 9, 2, 3);
  ASSERT_EQ(C.Log().size(), 2u);
  EXPECT_EQ(DescribeLogEntry(C.Log()[0]),
            "polygon 0,0 10,4 10,-4 pen $00000000 w1 solid copy brush $00FFFFFF");
  EXPECT_EQ(C.Log()[1].Op, TCanvasOp::coEllipse);
  // Ellipse corners are normalised as for Rectangle: 8,9,2,3 becomes Rect(2, 3, 8, 9).
  EXPECT_EQ(C.Log()[1].Bounds, Rect(2, 3, 8, 9));
}

// Exact pixel sets by default; smooth edges, with shades between pen and paper, when
// switched on.
TEST(CanvasAntiAlias, ShadesTheEdgesOfLinesAndShapesOnlyWhenOn) {
  // Each pass starts from a fresh bitmap, so the anti-alias switch is the only difference.
  for (bool Smooth : {false, true}) {
    TBitmap B(40, 40);
    TCanvas* C = B.Canvas();
    C->SetAntiAlias(Smooth);
    C->Pen()->SetWidth(2);
    C->MoveTo(3, 5);
    C->LineTo(35, 17);
    // The pen is black by default, so with a black brush an unsmoothed picture can hold only black
    // and the white background, as the set check requires.
    C->Brush()->SetColor(clBlack);
    C->Ellipse(10, 20, 30, 38);
    std::set<TColor> Colors;
    for (int Y = 0; Y < 40; ++Y)
      for (int X = 0; X < 40; ++X) Colors.insert(B.Pixel(X, Y));
    if (Smooth)
      EXPECT_GT(Colors.size(), 4u);
    else
      EXPECT_EQ(Colors, (std::set<TColor>{clBlack, clWhite}));
  }
}

// A host's window hands the canvas its Cairo context while it paints: the drawing lands
// on the window's surface directly, and the context is left as it was given.
TEST(CanvasContext, DrawsOntoACallersContextAndRestoresIt) {
  // RGB24 keeps each pixel in a 32-bit word with the top byte unused, which the Pixel lambda masks
  // off.
  cairo_surface_t* Window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
  cairo_t* Cr = cairo_create(Window);
  cairo_set_source_rgb(Cr, 1, 1, 1);
  cairo_paint(Cr);
  // The host's line width of 7 must still be there after Detach, so nothing the canvas sets on the
  // context leaks back to the host.
  cairo_set_line_width(Cr, 7);
  TCanvas C;
  C.SetLogging(true);
  // An attached canvas has a size but no pixels of its own, because its drawing goes straight to
  // the host's surface.
  C.AttachContext(Cr, 40, 30);
  EXPECT_EQ(C.SurfaceWidth(), 40);
  EXPECT_FALSE(C.HasPixels());
  C.Brush()->SetColor(clRed);
  C.FillRect(Rect(5, 5, 15, 15));
  C.Pen()->SetColor(clBlue);
  C.MoveTo(20, 20);
  C.LineTo(35, 20);
  C.Detach();
  EXPECT_EQ(cairo_get_line_width(Cr), 7);
  EXPECT_EQ(C.Log().size(), 2u);  // the log stays with the canvas
  // Cairo requires a flush before the raw surface data is read.
  cairo_surface_flush(Window);
  auto Pixel = [&](int X, int Y) {
    const auto* Row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(Window) + Y * cairo_image_surface_get_stride(Window));
    return Row[X] & 0xFFFFFF;
  };
  // Surface words read as 0xRRGGBB, so the red brush appears as 0xFF0000 and the blue pen as
  // 0x0000FF.
  EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
  // 27,20 lies on the horizontal line from 20,20 to 35,20.
  EXPECT_EQ(Pixel(27, 20), 0x0000FFu);
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
  // The context is still alive here, so this checks that a detached canvas no longer touches it.
  C.FillRect(Rect(0, 0, 40, 30));  // detached: drawn nowhere
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
  cairo_destroy(Cr);
  cairo_surface_destroy(Window);
}

}  // namespace
}  // namespace orvchem
