// The canvas outputs that draw through Cairo: a Cairo context (a PDF page, a caller's
// window), and the pixels of an image surface, where one-pixel lines, fills and
// unstretched copies are set exactly as the host sets them and the rest goes through Cairo.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "framework/canvas_target.h"

namespace orvchem::detail {

namespace {

// Extent of [A, B) without overflow, whatever the coordinates.
inline long long Span(int A, int B) {
  // Widened to 64 bits: for example, Span(INT_MIN, INT_MAX) gives 4294967295 instead of
  // overflowing.
  return static_cast<long long>(B) - A;
}

// Clips [A, B) (either order of the ends) to [0, Limit).
inline bool ClipSpan(long long& A, long long& B, long long Limit) {
  // Example: A = 120, B = -5 and Limit = 100 become [0, 100). False means no part of the span lies
  // inside.
  if (A > B) std::swap(A, B);
  A = std::max(A, 0LL);
  B = std::min(B, Limit);
  return A < B;
}

bool PenDraws(const TPen& Pen) {
  return Pen.Style() != psClear && Pen.Mode() != pmNop;
}

class TContextTarget : public TCanvasTarget {
 public:
  // A borrowed context is saved so the destructor can restore it. Anti-aliasing starts off,
  // matching the canvas default of exact pixel sets.
  TContextTarget(cairo_t* Cr, bool Owned) : FCr(Cr), FOwned(Owned) {
    if (!FOwned) cairo_save(FCr);
    cairo_set_antialias(FCr, CAIRO_ANTIALIAS_NONE);
  }
  ~TContextTarget() override {
    if (FOwned)
      cairo_destroy(FCr);
    else
      cairo_restore(FCr);
  }
  TContextTarget(const TContextTarget&) = delete;
  TContextTarget& operator=(const TContextTarget&) = delete;

  void Line(const TDrawState& S, TPoint From, TPoint To) override {
    if (PenDraws(S.Pen)) PenLine(S, From.X, From.Y, To.X, To.Y);
  }

  void Rectangle(const TDrawState& S, const TRect& R) override {
    // A zero-width or zero-height rectangle draws nothing, not even its outline.
    if (R.Left == R.Right || R.Top == R.Bottom) return;
    const bool Outline = PenDraws(S.Pen);
    // The pen is drawn inside the rectangle, so the brush fills what it leaves.
    const int Inset =
        Outline ? static_cast<int>(std::min({static_cast<long long>(S.Pen.Width()),
                                             Span(R.Left, R.Right) / 2, Span(R.Top, R.Bottom) / 2}))
                : 0;
    // Only a solid brush fills the interior.
    if (S.Brush.Style() == bsSolid)
      FillArea({R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset}, S.Brush.Color());
    if (Outline) RectangleOutline(S, R);
  }

  void FillRect(const TDrawState& S, const TRect& R) override {
    // Reversed corners count as empty here; the canvas does not put them in order for FillRect.
    if (S.Brush.Style() == bsClear || R.Left >= R.Right || R.Top >= R.Bottom) return;
    FillArea(R, S.Brush.Color());
  }

  void Polygon(const TDrawState& S, const TPoint* Points, int Count) override {
    UseAntiAlias(S);
    cairo_new_path(FCr);
    // The first cairo_line_to on an empty path acts as a move_to. The +0.5 puts each vertex on a
    // pixel centre, so one-pixel strokes land on whole pixels.
    for (int I = 0; I < Count; ++I) cairo_line_to(FCr, Points[I].X + 0.5, Points[I].Y + 0.5);
    cairo_close_path(FCr);
    FillAndStroke(S);
  }

  void Ellipse(const TDrawState& S, const TRect& R) override {
    if (R.Left == R.Right || R.Top == R.Bottom) return;
    UseAntiAlias(S);
    cairo_new_path(FCr);
    // The unit circle is traced under a scaled matrix that is restored before stroking, so the
    // path takes the ellipse's shape while the pen width stays unscaled.
    cairo_save(FCr);
    cairo_translate(FCr, (double(R.Left) + R.Right) / 2, (double(R.Top) + R.Bottom) / 2);
    cairo_scale(FCr, Span(R.Left, R.Right) / 2.0, Span(R.Top, R.Bottom) / 2.0);
    cairo_arc(FCr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(FCr);
    FillAndStroke(S);
  }

  void Text(const TDrawState& S, const TRect& Cell, const std::string& Text,
            const TCanvasFont& F) override {
    // The cell is filled before the glyphs, so the text sits on the brush colour.
    if (S.Brush.Style() == bsSolid) FillArea(Cell, S.Brush.Color());
    if (Text.empty()) return;
    cairo_set_scaled_font(FCr, F.Scaled);
    cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
    SetSourceColor(FCr, S.Font.Color());
    // Cairo places text on its baseline, which is the cell top plus the ascent.
    cairo_move_to(FCr, Cell.Left, double(Cell.Top) + F.Ascent);
    cairo_show_text(FCr, AsUTF8(Text, FTextBuf));
    if (S.Font.Style().fsUnderline) {
      // The underline is Em/14 thick, at least 1, and sits Descent/3 below the baseline, at least
      // 1. For example, Em 28 and Descent 6 give 2 pixels at baseline + 2.
      const int Thick = std::max(1, F.Em / 14);
      const int Under = Cell.Top + F.Ascent + std::max(1, F.Descent / 3);
      FillArea({Cell.Left, Under, Cell.Right, Under + Thick}, S.Font.Color());
    }
  }

  void Copy(const TDrawState& S, const TRect& Dest, TCanvas* Source, const TRect& Src) override {
    cairo_surface_t* Pixels = SourcePixels(Source);
    // A source canvas without pixels (vector or none), or a zero extent on either rectangle,
    // copies nothing.
    if (Pixels == nullptr || !HasArea(Dest, Src)) return;
    CopyFrom(S, Dest, Pixels, Src);
  }

 protected:
  cairo_surface_t* SourcePixels(TCanvas* Source);

  static bool HasArea(const TRect& Dest, const TRect& Src) {
    // Only zero extents count as empty; reversed rectangles pass, and CopyFrom's signed scale
    // mirrors them.
    return Span(Dest.Left, Dest.Right) != 0 && Span(Dest.Top, Dest.Bottom) != 0 &&
           Span(Src.Left, Src.Right) != 0 && Span(Src.Top, Src.Bottom) != 0;
  }

  // Virtual so that the raster target can replace the path fill with a direct pixel fill.
  virtual void FillArea(const TRect& R, TColor Color) {
    cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
    SetSourceColor(FCr, Color);
    cairo_new_path(FCr);
    cairo_rectangle(FCr, R.Left, R.Top, double(R.Right) - R.Left, double(R.Bottom) - R.Top);
    cairo_fill(FCr);
  }

  virtual void PenLine(const TDrawState& S, int X1, int Y1, int X2, int Y2) {
    PathLine(S, X1, Y1, X2, Y2);
  }

  void PathLine(const TDrawState& S, int X1, int Y1, int X2, int Y2) {
    if (!UsePenSource(S)) return;
    // Wide pens end round, as the host's do; one-pixel lines end at the end pixel's edge,
    // smooth ones round so that bonds meet without notches.
    cairo_set_line_cap(
        FCr, S.Pen.Width() > 1 || S.AntiAlias ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_move_to(FCr, X1 + 0.5, Y1 + 0.5);
    cairo_line_to(FCr, X2 + 0.5, Y2 + 0.5);
    StrokePath();
  }

  virtual void RectangleOutline(const TDrawState& S, const TRect& R) {
    if (!UsePenSource(S)) return;
    // The stroke is centred half a pen width inside, so its outer edge lies on the rectangle's
    // edge. For example, R = 0,0,10,10 with width 2 strokes the square from 1,1 to 9,9.
    const double W = S.Pen.Width();
    cairo_set_line_join(FCr, CAIRO_LINE_JOIN_MITER);
    cairo_rectangle(FCr, R.Left + W / 2, R.Top + W / 2, std::max(0.0, double(R.Right) - R.Left - W),
                    std::max(0.0, double(R.Bottom) - R.Top - W));
    StrokePath();
  }

  // Stretched copies and copies onto vector targets go through Cairo; the raster
  // operations that have a blend counterpart use it (exact for black-and-white masks).
  void CopyFrom(const TDrawState& S, const TRect& Dest, cairo_surface_t* Src, const TRect& Source);

  cairo_t* FCr;

 private:
  void UseAntiAlias(const TDrawState& S) {
    cairo_set_antialias(FCr, S.AntiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  }

  // Readies the pen for a Cairo path (source, operator, width, dashes) and starts the
  // path; false when the pen draws nothing. StrokePath draws the path.
  bool UsePenSource(const TDrawState& S) {
    const TPenLook L = PenLook(S.Pen);
    if (!L.Visible) return false;
    UseAntiAlias(S);
    // Indexed by the TBlend value, so the entries follow that enum's order.
    static constexpr cairo_operator_t Operators[] = {CAIRO_OPERATOR_OVER, CAIRO_OPERATOR_DIFFERENCE,
                                                     CAIRO_OPERATOR_MULTIPLY,
                                                     CAIRO_OPERATOR_LIGHTEN};
    cairo_set_operator(FCr, Operators[static_cast<int>(L.Blend)]);
    SetSourceColor(FCr, L.Color);
    const int W = S.Pen.Width();
    cairo_set_line_width(FCr, W);
    const TDashPattern Dash = DashPatternOf(S.Pen.Style());
    double Lengths[4];
    // Dash lengths grow with the pen: psDash at width 2 is 36 on and 12 off.
    for (int I = 0; I < Dash.Count; ++I) Lengths[I] = double(Dash.Lengths[I]) * W;
    cairo_set_dash(FCr, Lengths, Dash.Count, 0);
    cairo_new_path(FCr);
    return true;
  }

  void StrokePath() {
    cairo_stroke(FCr);
    // Dashes are cleared after each stroke, so later strokes start solid.
    cairo_set_dash(FCr, nullptr, 0, 0);
  }

  // Fills the path with the brush and outlines it with the pen.
  void FillAndStroke(const TDrawState& S) {
    // fill_preserve keeps the path for the stroke that follows.
    if (S.Brush.Style() == bsSolid) {
      cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
      SetSourceColor(FCr, S.Brush.Color());
      cairo_fill_preserve(FCr);
    }
    const TPenLook L = PenLook(S.Pen);
    // Even an invisible pen clears the path, so it does not carry into the next drawing.
    if (!L.Visible) {
      cairo_new_path(FCr);
      return;
    }
    SetSourceColor(FCr, L.Color);
    cairo_set_line_width(FCr, S.Pen.Width());
    cairo_set_line_join(FCr, CAIRO_LINE_JOIN_ROUND);
    StrokePath();
  }

  bool FOwned;
  std::string FTextBuf;
};

cairo_surface_t* TContextTarget::SourcePixels(TCanvas* Source) {
  // A null source canvas gives no pixels, so the copy is skipped.
  return Source == nullptr ? nullptr : Source->PixelSurface();
}

void TContextTarget::CopyFrom(const TDrawState& S, const TRect& Dest, cairo_surface_t* Src,
                              const TRect& Source) {
  // The raster operation byte, bits 16..23 of the copy mode.
  const std::uint8_t Op = static_cast<std::uint8_t>(S.CopyMode >> 16);
  // Plain copies use SOURCE rather than OVER, so destination pixels are replaced. The table is
  // indexed by TBlend like the pen's table.
  static constexpr cairo_operator_t Operators[] = {CAIRO_OPERATOR_SOURCE, CAIRO_OPERATOR_DIFFERENCE,
                                                   CAIRO_OPERATOR_MULTIPLY, CAIRO_OPERATOR_LIGHTEN};
  const cairo_operator_t Operator = Operators[static_cast<int>(CopyBlend(S.CopyMode))];
  cairo_surface_t* Copy = nullptr;
  // The source is first painted into a temporary image, which is used in its place and destroyed
  // at the end.
  if (Src == cairo_get_target(FCr)) {  // Cairo cannot read the surface it draws on
    Copy = cairo_surface_create_similar_image(Src, CAIRO_FORMAT_RGB24,
                                              cairo_image_surface_get_width(Src),
                                              cairo_image_surface_get_height(Src));
    cairo_t* Cr = cairo_create(Copy);
    cairo_set_source_surface(Cr, Src, 0, 0);
    cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(Cr);
    cairo_destroy(Cr);
    Src = Copy;
  }
  cairo_save(FCr);
  cairo_new_path(FCr);
  const double DW = double(Dest.Right) - Dest.Left, DH = double(Dest.Bottom) - Dest.Top;
  // The clip is the destination with its corners put in order, so the paint cannot spill outside
  // it.
  cairo_rectangle(FCr, std::min(Dest.Left, Dest.Right), std::min(Dest.Top, Dest.Bottom),
                  std::abs(DW), std::abs(DH));
  cairo_clip(FCr);
  cairo_translate(FCr, Dest.Left, Dest.Top);
  // The scale maps the source rectangle onto the destination. For example, Dest width 20 from
  // Source width 10 doubles each pixel, and a negative ratio mirrors.
  cairo_scale(FCr, DW / (double(Source.Right) - Source.Left),
              DH / (double(Source.Bottom) - Source.Top));
  cairo_set_source_surface(FCr, Src, -Source.Left, -Source.Top);
  // Nearest filtering keeps stretched pixels hard-edged instead of smoothed.
  cairo_pattern_set_filter(cairo_get_source(FCr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(FCr, Operator);
  // Blackness (0x00) and whiteness (0xFF) paint a flat colour through the clip instead of the
  // image.
  if (Op == 0x00 || Op == 0xFF) SetSourceColor(FCr, Op == 0 ? clBlack : clWhite);
  cairo_paint(FCr);
  cairo_restore(FCr);
  if (Copy != nullptr) cairo_surface_destroy(Copy);
}

// Truth tables of the pen modes over pen (P) and destination (D) bits: bit i of the
// table is the result for P = i >> 1, D = i & 1.
constexpr std::uint8_t PenModeTable[16] = {0x0, 0xF, 0xA, 0x5, 0xC, 0x3, 0xD, 0x4,
                                           0xB, 0x2, 0xE, 0x1, 0x8, 0x7, 0x6, 0x9};

// Applies a two-operand truth table to all 32 bits at once. Table 0xC (true only where P is 1) is
// plain copy and returns early. Table 0x6 (bits 1 and 2) gives P XOR D.
inline std::uint32_t Rop2(std::uint8_t Table, std::uint32_t P, std::uint32_t D) {
  if (Table == 0xC) return P;
  std::uint32_t R = 0;
  for (int I = 0; I < 4; ++I)
    if ((Table >> I) & 1) R |= ((I & 2) ? P : ~P) & ((I & 1) ? D : ~D);
  return R;
}

// Ternary raster operation over pattern (P), source (S) and destination (D) bits: bit i
// of the operation byte is the result for P = i >> 2, S = (i >> 1) & 1, D = i & 1.
inline std::uint32_t Rop3(std::uint8_t Op, std::uint32_t P, std::uint32_t S, std::uint32_t D) {
  // Example: 0xCC has bits 2, 3, 6 and 7 set, each with S = 1, so the result is S.
  std::uint32_t R = 0;
  for (int I = 0; I < 8; ++I)
    if ((Op >> I) & 1) R |= ((I & 4) ? P : ~P) & ((I & 2) ? S : ~S) & ((I & 1) ? D : ~D);
  return R;
}

// Every pixel written directly gets 0xFF in its top byte.
constexpr std::uint32_t OpaqueBit = 0xFF000000u;

struct TPixelView {
  std::uint32_t* Data;
  int Stride;  // in pixels
  int Width;
  int Height;
  // Y is widened before the multiply, so large rows times the stride cannot overflow int.
  std::uint32_t* Row(int Y) const { return Data + static_cast<std::ptrdiff_t>(Y) * Stride; }
};

TPixelView BeginPixels(cairo_surface_t* S) {
  // Flushing puts Cairo's pending drawing into the bytes; EndPixels must follow any change to
  // them.
  cairo_surface_flush(S);
  return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(S)),
          cairo_image_surface_get_stride(S) / 4, cairo_image_surface_get_width(S),
          cairo_image_surface_get_height(S)};
}

void EndPixels(cairo_surface_t* S, const TRect& Dirty) {
  // Only the changed rectangle is reported, so Cairo refreshes just that area.
  cairo_surface_mark_dirty_rectangle(S, Dirty.Left, Dirty.Top, Dirty.Width(), Dirty.Height());
}

cairo_t* NewContext(cairo_surface_t* Surface) {
  cairo_t* Cr = cairo_create(Surface);
  if (cairo_status(Cr) == CAIRO_STATUS_NO_MEMORY) {
    cairo_destroy(Cr);
    throw std::bad_alloc();
  }
  return Cr;
}

class TRasterTarget : public TContextTarget {
 public:
  // The raster target owns the context it creates on the image, but never the surface. Cairo paths
  // use that context, while one-pixel lines, fills and same-size copies write the bytes directly.
  explicit TRasterTarget(cairo_surface_t* Surface)
      : TContextTarget(NewContext(Surface), true),
        FSurface(Surface),
        FWidth(cairo_image_surface_get_width(Surface)),
        FHeight(cairo_image_surface_get_height(Surface)) {}

  cairo_surface_t* PixelSurface() override { return FSurface; }
  // Direct fills use the same clipped pixel fill as brush fills.
  void FillPixels(const TRect& R, TColor Color) override { FillArea(R, Color); }

  void Copy(const TDrawState& S, const TRect& Dest, TCanvas* Source, const TRect& Src) override {
    cairo_surface_t* Pixels = SourcePixels(Source);
    if (Pixels == nullptr || !HasArea(Dest, Src)) return;
    const long long DW = Span(Dest.Left, Dest.Right), DH = Span(Dest.Top, Dest.Bottom);
    // Only same-size copies with positive extents go pixel by pixel; stretched, shrunk or mirrored
    // copies go through CopyFrom.
    if (DW == Span(Src.Left, Src.Right) && DH == Span(Src.Top, Src.Bottom) && DW > 0 && DH > 0)
      CopyPixels(S, Dest, Pixels, Src);
    else
      CopyFrom(S, Dest, Pixels, Src);
  }

 protected:
  void FillArea(const TRect& R, TColor Color) override {
    long long L = R.Left, Rt = R.Right, T = R.Top, B = R.Bottom;
    // Clipping comes first. For example, a fill from -5 to 3 on a surface 100 wide covers columns
    // 0..2.
    if (!ClipSpan(L, Rt, FWidth) || !ClipSpan(T, B, FHeight)) return;
    // Fills write the opaque colour outright, with no pen mode or copy mode.
    const std::uint32_t Pixel = ColorToRGB(Color) | OpaqueBit;
    TPixelView V = BeginPixels(FSurface);
    for (long long Y = T; Y < B; ++Y) std::fill(V.Row(int(Y)) + L, V.Row(int(Y)) + Rt, Pixel);
    EndPixels(FSurface, {int(L), int(T), int(Rt), int(B)});
  }

  void PenLine(const TDrawState& S, int X1, int Y1, int X2, int Y2) override {
    // One-pixel pens on pixels are stepped exactly; lines far longer than the surface
    // (wild coordinates) go through Cairo's clipping instead of being stepped.
    const long long Steps = std::max(std::llabs(Span(X1, X2)), std::llabs(Span(Y1, Y2)));
    // The step budget is 4 times width plus height, plus 64; on a 100 x 100 surface that is 864
    // steps.
    if (!S.AntiAlias && S.Pen.Width() == 1 && Steps <= 4LL * (FWidth + FHeight) + 64)
      RasterLine(S.Pen, X1, Y1, X2, Y2);
    else
      PathLine(S, X1, Y1, X2, Y2);
  }

  void RectangleOutline(const TDrawState& S, const TRect& R) override {
    if (S.AntiAlias || S.Pen.Width() != 1) return TContextTarget::RectangleOutline(S, R);
    const int X1 = R.Left, Y1 = R.Top, X2 = R.Right, Y2 = R.Bottom;
    // Four one-pixel lines, each leaving out its end pixel, cover the border once.
    PenLine(S, X1, Y1, X2 - 1, Y1);
    PenLine(S, X2 - 1, Y1, X2 - 1, Y2 - 1);
    PenLine(S, X2 - 1, Y2 - 1, X1, Y2 - 1);
    PenLine(S, X1, Y2 - 1, X1, Y1);
    if (X2 - 1 == X1 && Y2 - 1 == Y1)  // a one-pixel rectangle has no line length
      FillArea(R, S.Pen.Color());
  }

 private:
  void RasterLine(const TPen& Pen, int X1, int Y1, int X2, int Y2);
  void CopyPixels(const TDrawState& S, const TRect& Dest, cairo_surface_t* Src,
                  const TRect& Source);

  cairo_surface_t* FSurface;
  int FWidth;
  int FHeight;
};

// Integer Bresenham stepping in 64 bits. It visits Steps pixels from (X1, Y1) and stops before
// (X2, Y2), so the end pixel is left out. Each visited pixel is combined with the pen colour
// through the pen mode's truth table.
void TRasterTarget::RasterLine(const TPen& Pen, int X1, int Y1, int X2, int Y2) {
  const long long Dx = std::llabs(Span(X1, X2));
  const long long Dy = -std::llabs(Span(Y1, Y2));
  const int Sx = X1 < X2 ? 1 : -1;
  const int Sy = Y1 < Y2 ? 1 : -1;
  const long long Steps = std::max(Dx, -Dy);
  // A zero-length line sets no pixel.
  if (Steps == 0) return;
  // The pen mode indexes the 16-entry table.
  const std::uint8_t Table = PenModeTable[Pen.Mode()];
  const std::uint32_t P = ColorToRGB(Pen.Color());
  const TDashPattern Dash = DashPatternOf(Pen.Style());
  int DashIx = 0, DashLeft = Dash.Count ? Dash.Lengths[0] : 0;
  TPixelView V = BeginPixels(FSurface);
  long long Err = Dx + Dy;
  long long X = X1, Y = Y1;
  long long MinX = X, MaxX = X, MinY = Y, MaxY = Y;
  for (long long I = 0; I < Steps; ++I) {
    // Even dash indexes are drawn segments and odd ones are gaps: psDot sets 3 pixels, skips 3,
    // and so on from the line's start.
    const bool On = Dash.Count == 0 || (DashIx % 2) == 0;
    // Off-surface pixels are skipped but still counted, so clipping does not shift the dash
    // pattern.
    if (On && X >= 0 && X < V.Width && Y >= 0 && Y < V.Height) {
      std::uint32_t& Px = V.Row(int(Y))[X];
      Px = (Rop2(Table, P, Px) & 0xFFFFFF) | OpaqueBit;
    }
    if (Dash.Count && --DashLeft == 0) {
      DashIx = (DashIx + 1) % Dash.Count;
      DashLeft = Dash.Lengths[DashIx];
    }
    // Err tracks the distance from the ideal line. Comparing E2 with Dy and Dx decides whether to
    // step in X, in Y or in both.
    const long long E2 = 2 * Err;
    if (E2 >= Dy) {
      Err += Dy;
      X += Sx;
    }
    if (E2 <= Dx) {
      Err += Dx;
      Y += Sy;
    }
    MinX = std::min(MinX, X), MaxX = std::max(MaxX, X);
    MinY = std::min(MinY, Y), MaxY = std::max(MaxY, Y);
  }
  // The bounds include the final position, which is not set; this only widens the dirty area.
  long long R = MaxX + 1, B = MaxY + 1;
  if (ClipSpan(MinX, R, FWidth) && ClipSpan(MinY, B, FHeight))
    EndPixels(FSurface, {int(MinX), int(MinY), int(R), int(B)});
}

void TRasterTarget::CopyPixels(const TDrawState& St, const TRect& Dest, cairo_surface_t* Src,
                               const TRect& Source) {
  const TPixelView S = BeginPixels(Src);
  // Offsets into the rectangle that lie inside both surfaces.
  const long long W = Span(Dest.Left, Dest.Right), H = Span(Dest.Top, Dest.Bottom);
  // I0..I1 and J0..J1 are the offsets where both the source and the destination pixel lie on their
  // surfaces. Example: Source.Left = -3, Dest.Left = 10, W = 20 on surfaces 50 wide gives I0 = 3
  // and I1 = 20.
  const long long I0 =
      std::max({0LL, -static_cast<long long>(Source.Left), -static_cast<long long>(Dest.Left)});
  const long long I1 = std::min({W, static_cast<long long>(S.Width) - Source.Left,
                                 static_cast<long long>(FWidth) - Dest.Left});
  const long long J0 =
      std::max({0LL, -static_cast<long long>(Source.Top), -static_cast<long long>(Dest.Top)});
  const long long J1 = std::min({H, static_cast<long long>(S.Height) - Source.Top,
                                 static_cast<long long>(FHeight) - Dest.Top});
  if (I0 >= I1 || J0 >= J1) return;
  const std::uint8_t Op = static_cast<std::uint8_t>(St.CopyMode >> 16);
  // The brush colour is the pattern operand P.
  const std::uint32_t Pattern = ColorToRGB(St.Brush.Color());
  const TPixelView D = BeginPixels(FSurface);
  // Copying within one surface reads from a snapshot of the source rows.
  std::vector<std::uint32_t> Snapshot;
  if (Src == FSurface)
    Snapshot.assign(S.Data, S.Data + static_cast<std::ptrdiff_t>(S.Stride) * S.Height);
  const std::uint32_t* SrcBase = Snapshot.empty() ? S.Data : Snapshot.data();
  // Combine is generic over the operation, so each case gets its own loop. The top byte of every
  // result is forced to 0xFF.
  auto Combine = [&](auto Op3) {
    for (long long J = J0; J < J1; ++J) {
      const std::uint32_t* SrcRow = SrcBase + (Source.Top + J) * S.Stride + Source.Left;
      std::uint32_t* Dst = D.Row(int(Dest.Top + J)) + Dest.Left;
      for (long long I = I0; I < I1; ++I) Dst[I] = (Op3(SrcRow[I], Dst[I]) & 0xFFFFFF) | OpaqueBit;
    }
  };
  // The copy modes in everyday use get loops of their own.
  switch (Op) {
    // 0xCC is plain copy, 0x88 is AND and 0xEE is OR. Every other operation, including those that
    // use the brush, goes through Rop3.
    case 0xCC:
      Combine([](std::uint32_t Sv, std::uint32_t) { return Sv; });
      break;
    case 0x88:
      Combine([](std::uint32_t Sv, std::uint32_t Dv) { return Sv & Dv; });
      break;
    case 0xEE:
      Combine([](std::uint32_t Sv, std::uint32_t Dv) { return Sv | Dv; });
      break;
    default:
      Combine(
          [Op, Pattern](std::uint32_t Sv, std::uint32_t Dv) { return Rop3(Op, Pattern, Sv, Dv); });
      break;
  }
  // Only the area actually written is marked dirty.
  EndPixels(FSurface,
            {int(Dest.Left + I0), int(Dest.Top + J0), int(Dest.Left + I1), int(Dest.Top + J1)});
}

}  // namespace

std::unique_ptr<TCanvasTarget> NewRasterTarget(cairo_surface_t* Surface) {
  return std::make_unique<TRasterTarget>(Surface);
}

std::unique_ptr<TCanvasTarget> NewContextTarget(cairo_t* Context, bool Owned) {
  return std::make_unique<TContextTarget>(Context, Owned);
}

}  // namespace orvchem::detail
