/*
 * Keeps the drawing state of a TCanvas (pen, brush, font, pen position, copy mode and
 * anti-aliasing) and turns each drawing call into one call on a TCanvasTarget, passing a snapshot
 * of that state. Out picks the receiver. While logging is on, that is the log target, which
 * records the call and passes it to the target behind it. Otherwise it is the attached target, or
 * a shared target that draws nowhere. Attach, AttachContext and AttachSvg all go through
 * SetTarget, which also re-points the log. The detail helpers map pen styles, pen modes and copy
 * modes to dash patterns and blends, and make text acceptable to Cairo.
 */
#include "framework/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "framework/bitmap.h"
#include "framework/canvas_target.h"

namespace orvchem {

using namespace detail;

namespace {

// Adds in 64 bits and clamps to the int range, so a text cell near the limit does not wrap. For
// example, X = 2147483600 with width 100 gives Right = 2147483647.
inline int SaturatedAdd(int A, int B) {
  return static_cast<int>(std::clamp(static_cast<long long>(A) + B,
                                     static_cast<long long>(INT32_MIN),
                                     static_cast<long long>(INT32_MAX)));
}

// Calls on a canvas without a surface go here: measured, logged, drawn nowhere.
TCanvasTarget& NoTarget() {
  // One function-local static shared by every canvas that has no surface.
  static TCanvasTarget None;
  return None;
}

}  // namespace

namespace detail {

// Accepts a lead byte in 0x00..0x7F, 0xC2..0xDF, 0xE0..0xEF or 0xF0..0xF4, followed by 0, 1, 2 or
// 3 bytes of the form 10xxxxxx. Any other lead, or a sequence cut short by the end, fails the
// whole string.
static bool IsValidUTF8(const std::string& S) {
  std::size_t I = 0;
  const std::size_t N = S.size();
  while (I < N) {
    const auto C = static_cast<unsigned char>(S[I]);
    int More;
    if (C < 0x80)
      More = 0;
    else if ((C & 0xE0) == 0xC0 && C >= 0xC2)
      More = 1;
    else if ((C & 0xF0) == 0xE0)
      More = 2;
    else if ((C & 0xF8) == 0xF0 && C <= 0xF4)
      More = 3;
    else
      return false;
    // Written as N - I - 1 so the unsigned comparison cannot wrap. A two-byte lead as the last
    // byte has 0 bytes left and fails.
    if (N - I - 1 < static_cast<std::size_t>(More)) return false;
    for (int K = 1; K <= More; ++K)
      if ((static_cast<unsigned char>(S[I + K]) & 0xC0) != 0x80) return false;
    I += 1 + More;
  }
  return true;
}

// Cairo wants UTF-8 and puts a context into a permanent error state on anything else,
// so bytes that do not form UTF-8 are taken as Latin-1.
const char* AsUTF8(const std::string& Text, std::string& Buffer) {
  // Valid text is passed through as it is; otherwise every byte is rewritten into Buffer.
  if (IsValidUTF8(Text)) return Text.c_str();
  Buffer.clear();
  for (char Ch : Text) {
    const auto C = static_cast<unsigned char>(Ch);
    if (C < 0x80) {
      Buffer.push_back(Ch);
    } else {
      // Each byte 0x80..0xFF becomes the two-byte UTF-8 form of the same code point; for example,
      // 0xE9 gives 0xC3 0xA9.
      Buffer.push_back(static_cast<char>(0xC0 | (C >> 6)));
      Buffer.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    }
  }
  return Buffer.c_str();
}

// Lengths are in units of the pen width: the Cairo path multiplies them by the width, and the
// raster stepper counts them as pixels. Count 0 means a solid line.
TDashPattern DashPatternOf(TPenStyle Style) {
  switch (Style) {
    case psDash:
      return {2, {18, 6, 0, 0}};
    case psDot:
      return {2, {3, 3, 0, 0}};
    case psDashDot:
      return {4, {9, 6, 3, 6}};
    default:
      return {0, {0, 0, 0, 0}};
  }
}

TPenLook PenLook(const TPen& Pen) {
  // Visible is false for a clear pen or the no-op mode, whatever the colour.
  TPenLook L{Pen.Style() != psClear && Pen.Mode() != pmNop, Pen.Color(), TBlend::bNormal};
  switch (Pen.Mode()) {
    case pmBlack:
      L.Color = clBlack;
      break;
    case pmWhite:
      L.Color = clWhite;
      break;
    case pmNotCopy: {
      const std::uint32_t Inverse = ~ColorToRGB(Pen.Color());
      L.Color = RGBColor(int(Inverse >> 16), int(Inverse >> 8), int(Inverse));
      break;
    }
    // A white difference blend makes each channel 255 minus the destination's, inverting the
    // background.
    case pmNot:
      L.Color = clWhite;
      L.Blend = TBlend::bDifference;
      break;
    case pmXor:
      L.Blend = TBlend::bDifference;
      break;
    case pmMask:
      L.Blend = TBlend::bMultiply;
      break;
    case pmMerge:
      L.Blend = TBlend::bLighten;
      break;
    default:
      break;
  }
  return L;
}

TBlend CopyBlend(TCopyMode Mode) {
  // Only bits 16..23, the operation byte, matter. 0x88 is source AND destination (multiply), 0xEE
  // is source OR destination (lighten), and 0x66 is source XOR destination (difference). These
  // blends match the bit operations where channels are 0 or 255.
  switch (static_cast<std::uint8_t>(Mode >> 16)) {
    case 0x88:
      return TBlend::bMultiply;
    case 0xEE:
      return TBlend::bLighten;
    case 0x66:
      return TBlend::bDifference;
    default:
      return TBlend::bNormal;
  }
}

void SetSourceColor(cairo_t* Cr, TColor Color) {
  // Red is read from bits 16..23, green from 8..15 and blue from 0..7, each scaled from 0..255 to
  // Cairo's 0..1.
  const std::uint32_t RGB = ColorToRGB(Color);
  cairo_set_source_rgb(Cr, ((RGB >> 16) & 0xFF) / 255.0, ((RGB >> 8) & 0xFF) / 255.0,
                       (RGB & 0xFF) / 255.0);
}

}  // namespace detail

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() = default;

TCanvasTarget& TCanvas::Out() {
  if (FLog) return *FLog;
  return FTarget ? *FTarget : NoTarget();
}

// Replacing FTarget destroys the previous target, along with any context it owns. A running log is
// re-pointed, so logging continues across attach and detach. FSvg is cleared here, so AttachSvg
// sets it only after this call.
void TCanvas::SetTarget(std::unique_ptr<TCanvasTarget> Target, int Width, int Height) {
  FTarget = std::move(Target);
  FSvg = nullptr;
  FWidth = Width;
  FHeight = Height;
  if (FLog) FLog->SetNext(FTarget ? FTarget.get() : &NoTarget());
}

void TCanvas::Attach(cairo_surface_t* Surface) {
  if (Surface == nullptr) return SetTarget(nullptr, 0, 0);
  // Image surfaces get the raster target, which knows its size. Other surfaces, such as PDF, get
  // an owned context and a 0 x 0 size until SetVectorSize.
  if (cairo_surface_get_type(Surface) == CAIRO_SURFACE_TYPE_IMAGE)
    return SetTarget(NewRasterTarget(Surface), cairo_image_surface_get_width(Surface),
                     cairo_image_surface_get_height(Surface));
  cairo_t* Cr = cairo_create(Surface);
  // On out-of-memory the canvas is left without a target before throwing.
  if (cairo_status(Cr) == CAIRO_STATUS_NO_MEMORY) {
    cairo_destroy(Cr);
    SetTarget(nullptr, 0, 0);
    throw std::bad_alloc();
  }
  // true: the target owns this context and destroys it.
  SetTarget(NewContextTarget(Cr, true), 0, 0);
}

void TCanvas::AttachContext(cairo_t* Context, int Width, int Height) {
  if (Context == nullptr) return SetTarget(nullptr, 0, 0);
  // false: the caller's context is saved now and restored when the target is dropped.
  SetTarget(NewContextTarget(Context, false), Width, Height);
}

void TCanvas::Detach() {
  // An SVG attachment is closed through DetachSvg so the document gets its ending.
  if (FSvg != nullptr) return DetachSvg();
  SetTarget(nullptr, 0, 0);
}

void TCanvas::SetVectorSize(int Width, int Height) {
  FWidth = Width;
  FHeight = Height;
}

void TCanvas::AttachSvg(std::string* Out, int Width, int Height) {
  SetTarget(NewSvgTarget(Out, Width, Height), Width, Height);
  FSvg = Out;
}

void TCanvas::DetachSvg() {
  // Without an SVG attachment this does nothing, so a second call has no effect.
  if (FSvg == nullptr) return;
  EndSvg(FSvg);
  SetTarget(nullptr, 0, 0);
}

bool TCanvas::HasPixels() const {
  return PixelSurface() != nullptr;
}

cairo_surface_t* TCanvas::PixelSurface() const {
  return FTarget ? FTarget->PixelSurface() : nullptr;
}

void TCanvas::FillPixels(const TRect& R, TColor Color) {
  // The call bypasses Out(), so it is neither logged nor sent anywhere without a target.
  if (FTarget) FTarget->FillPixels(R, Color);
}

const TCanvasFont& TCanvas::CurrentFont() {
  // The face is resolved again only when name, size or style changed since the last call; the
  // result is kept by pointer between calls.
  if (FFontEntry == nullptr || FFontEntrySize != FFont.Size() || FFontEntryStyle != FFont.Style() ||
      FFontEntryName != FFont.Name()) {
    FFontEntry = &FindFont(FFont.Name(), FFont.Size(), FFont.Style());
    FFontEntryName = FFont.Name();
    FFontEntrySize = FFont.Size();
    FFontEntryStyle = FFont.Style();
  }
  return *FFontEntry;
}

void TCanvas::SetLogging(bool Value) {
  // Switching on twice keeps the existing log; switching off discards its entries.
  if (Value && !FLog)
    FLog = std::make_unique<TLogTarget>(FTarget ? FTarget.get() : &NoTarget());
  else if (!Value)
    FLog.reset();
}

const std::vector<TCanvasLogEntry>& TCanvas::Log() const {
  static const std::vector<TCanvasLogEntry> Empty;
  // Without a log, a shared empty vector is returned, so the reference is always valid.
  return FLog ? FLog->Entries() : Empty;
}

void TCanvas::ClearLog() {
  if (FLog) FLog->Entries().clear();
}

TDrawState TCanvas::State() const {
  return {FPen, FBrush, FFont, FCopyMode, FAntiAlias};
}

void TCanvas::MoveTo(int X, int Y) {
  FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
  // The pen moves before drawing, so it ends at (X, Y) even when nothing is drawn.
  const TPoint From = FPenPos;
  FPenPos = {X, Y};
  Out().Line(State(), From, FPenPos);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  // Corners are put in order so targets see Left <= Right and Top <= Bottom.
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  Out().Rectangle(State(), {X1, Y1, X2, Y2});
}

void TCanvas::FillRect(const TRect& R) {
  Out().FillRect(State(), R);
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
  // A null array or no points draws and logs nothing.
  if (Points == nullptr || Count < 1) return;
  Out().Polygon(State(), Points, Count);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  Out().Ellipse(State(), {X1, Y1, X2, Y2});
}

int TCanvas::TextWidth(const std::string& Text) {
  return TextExtent(Text).cx;
}

int TCanvas::TextHeight(const std::string& Text) {
  return TextExtent(Text).cy;
}

TSize TCanvas::TextExtent(const std::string& Text) {
  const TCanvasFont& F = CurrentFont();
  const int Height = F.Ascent + F.Descent;
  // Empty text has zero width and the font's line height, without asking Cairo.
  if (Text.empty()) return {0, Height};
  cairo_text_extents_t Extents;
  cairo_scaled_font_text_extents(F.Scaled, AsUTF8(Text, FTextBuf), &Extents);
  // The width is the rounded horizontal advance rather than the ink extent, so trailing spaces
  // count.
  return {static_cast<int>(std::lround(Extents.x_advance)), Height};
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  const TSize Size = TextExtent(Text);
  // The cell spans the advance by the font's ascent plus descent, and the pen moves to its right
  // edge on the starting line.
  const TRect Cell{X, Y, SaturatedAdd(X, Size.cx), SaturatedAdd(Y, Size.cy)};
  FPenPos = {Cell.Right, Y};
  Out().Text(State(), Cell, Text, CurrentFont());
}

void TCanvas::Draw(int X, int Y, TBitmap* Graphic) {
  if (Graphic == nullptr) return;
  const int W = Graphic->Width(), H = Graphic->Height();
  // Draws the whole bitmap at its own size, using the current copy mode.
  CopyRect({X, Y, X + W, Y + H}, Graphic->Canvas(), {0, 0, W, H});
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  Out().Copy(State(), Dest, Canvas, Source);
}

TColor TCanvas::Pixels(int X, int Y) {
  cairo_surface_t* S = PixelSurface();
  // The bounds are FWidth and FHeight, which SetTarget took from the image surface.
  if (S == nullptr || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return -1;
  cairo_surface_flush(S);
  // The top byte is dropped and the low three bytes become red, green and blue.
  const std::uint32_t Pixel = reinterpret_cast<const std::uint32_t*>(
      cairo_image_surface_get_data(S) +
      static_cast<std::ptrdiff_t>(Y) * cairo_image_surface_get_stride(S))[X];
  return RGBColor(static_cast<int>(Pixel >> 16), static_cast<int>(Pixel >> 8),
                  static_cast<int>(Pixel));
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  // Single pixels go through FillPixels, so they are not logged.
  FillPixels({X, Y, X + 1, Y + 1}, Color);
}

}  // namespace orvchem
