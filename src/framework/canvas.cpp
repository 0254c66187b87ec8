#include "framework/canvas.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <tuple>

#include "framework/bitmap.h"
#include "framework/canvas_detail.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig loses a few bytes while it parses its configuration files, once per
// process; that is not ours to fix, and it would fail every leak-checked program that
// draws text.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace orvchem {

using namespace detail;

struct TCanvas::TPixelView {
  std::uint32_t* Data;
  int Stride;  // in pixels
  int Width;
  int Height;
  std::uint32_t* Row(int Y) const { return Data + static_cast<std::ptrdiff_t>(Y) * Stride; }
};

namespace {

// Font sizes are held to this range of em heights in pixels, so that a wild size
// cannot ask the rasteriser for giant glyphs.
constexpr int MinEmPixels = 1;
constexpr int MaxEmPixels = 2048;

// Faces and scaled fonts live for the whole process: looking a family up through
// fontconfig costs far more than a drawing, and the set of fonts a program uses is small.
class TFontCache {
 public:
  ~TFontCache() {
    for (auto& [Key, Entry] : FScaled) cairo_scaled_font_destroy(Entry.Scaled);
    for (auto& [Key, Face] : FFaces) cairo_font_face_destroy(Face.Face);
    // Cairo keeps recently used fonts (and their fontconfig patterns) after their last
    // release; at exit they go too, so that leak checkers see a clean process.
    cairo_debug_reset_static_data();
  }

  const TCanvasFont* Get(const std::string& Name, int Size, TFontStyles Style);

 private:
  struct TFace {
    cairo_font_face_t* Face;
    std::string Family;
  };
  const TFace& Face(const std::string& Name, bool Bold, bool Italic);

  std::mutex FLock;
  std::map<std::tuple<std::string, bool, bool>, TFace> FFaces;
  std::map<std::tuple<std::string, bool, bool, int>, TCanvasFont> FScaled;
};

TFontCache& FontCache() {
  static TFontCache Cache;
  return Cache;
}

const TFontCache::TFace& TFontCache::Face(const std::string& Name, bool Bold, bool Italic) {
  auto Key = std::make_tuple(Name, Bold, Italic);
  auto It = FFaces.find(Key);
  if (It != FFaces.end()) return It->second;
  FcPattern* Pattern = FcPatternCreate();
  if (Pattern == nullptr) throw std::bad_alloc();
  if (!Name.empty())
    FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.c_str()));
  FcPatternAddInteger(Pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(Pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
  FcDefaultSubstitute(Pattern);
  FcResult Result;
  FcPattern* Match = FcFontMatch(nullptr, Pattern, &Result);
  cairo_font_face_t* Face = cairo_ft_font_face_create_for_pattern(Match ? Match : Pattern);
  FcChar8* Family = nullptr;
  std::string FamilyName;
  if (Match && FcPatternGetString(Match, FC_FAMILY, 0, &Family) == FcResultMatch)
    FamilyName = reinterpret_cast<const char*>(Family);
  if (Match) FcPatternDestroy(Match);
  FcPatternDestroy(Pattern);
  if (cairo_font_face_status(Face) == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  return FFaces.emplace(Key, TFace{Face, FamilyName}).first->second;
}

const TCanvasFont* TFontCache::Get(const std::string& Name, int Size, TFontStyles Style) {
  // Points at 96 pixels per inch, rounded as the host converts them.
  const long long Em64 = (std::llabs(static_cast<long long>(Size)) * 96 + 36) / 72;
  const int Em = static_cast<int>(std::clamp<long long>(Em64, MinEmPixels, MaxEmPixels));
  std::lock_guard<std::mutex> Guard(FLock);
  auto Key = std::make_tuple(Name, Style.fsBold, Style.fsItalic, Em);
  auto It = FScaled.find(Key);
  if (It != FScaled.end()) return &It->second;

  const TFace& Face = this->Face(Name, Style.fsBold, Style.fsItalic);
  cairo_matrix_t FontMatrix, Ctm;
  cairo_matrix_init_scale(&FontMatrix, Em, Em);
  cairo_matrix_init_identity(&Ctm);
  cairo_font_options_t* Options = cairo_font_options_create();
  // Whole-pixel metrics make text widths the same on every target.
  cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
  cairo_scaled_font_t* Scaled = cairo_scaled_font_create(Face.Face, &FontMatrix, &Ctm, Options);
  cairo_font_options_destroy(Options);
  if (cairo_scaled_font_status(Scaled) == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  cairo_font_extents_t Extents;
  cairo_scaled_font_extents(Scaled, &Extents);
  TCanvasFont Entry;
  Entry.Scaled = Scaled;
  Entry.Ascent = static_cast<int>(std::lround(Extents.ascent));
  Entry.Descent = static_cast<int>(std::lround(Extents.descent));
  Entry.Em = Em;
  Entry.Family = Face.Family;
  return &FScaled.emplace(Key, Entry).first->second;
}

// Truth tables of the pen modes over pen (P) and destination (D) bits: bit i of the
// table is the result for P = i >> 1, D = i & 1.
constexpr std::uint8_t PenModeTable[16] = {0x0, 0xF, 0xA, 0x5, 0xC, 0x3, 0xD, 0x4,
                                           0xB, 0x2, 0xE, 0x1, 0x8, 0x7, 0x6, 0x9};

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
  std::uint32_t R = 0;
  for (int I = 0; I < 8; ++I)
    if ((Op >> I) & 1) R |= ((I & 4) ? P : ~P) & ((I & 2) ? S : ~S) & ((I & 1) ? D : ~D);
  return R;
}

constexpr std::uint32_t OpaqueBit = 0xFF000000u;

inline TColor PixelToColor(std::uint32_t Pixel) {
  return RGBColor(static_cast<int>(Pixel >> 16), static_cast<int>(Pixel >> 8),
                  static_cast<int>(Pixel));
}

// Clips [A, B) (either order of the ends) to [0, Limit).
inline bool ClipSpan(long long& A, long long& B, long long Limit) {
  if (A > B) std::swap(A, B);
  A = std::max(A, 0LL);
  B = std::min(B, Limit);
  return A < B;
}

// Extent of [A, B) without overflow, whatever the coordinates.
inline long long Span(int A, int B) {
  return static_cast<long long>(B) - A;
}

inline int SaturatedAdd(int A, int B) {
  return static_cast<int>(std::clamp(static_cast<long long>(A) + B,
                                     static_cast<long long>(INT32_MIN),
                                     static_cast<long long>(INT32_MAX)));
}

const char* PenStyleName(TPenStyle S) {
  static const char* const Names[] = {"solid", "dash", "dot", "dashdot", "clear"};
  return S <= psClear ? Names[S] : "?";
}

const char* PenModeName(TPenMode M) {
  static const char* const Names[] = {"black",       "white",      "nop",         "not",
                                      "copy",        "notcopy",    "mergepennot", "maskpennot",
                                      "mergenotpen", "masknotpen", "merge",       "notmerge",
                                      "mask",        "notmask",    "xor",         "notxor"};
  return M <= pmNotXor ? Names[M] : "?";
}

std::string ColorText(TColor C) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "$%08X", static_cast<unsigned>(C));
  return Buf;
}

std::string PenText(const TCanvasLogEntry& E) {
  return "pen " + ColorText(E.PenColor) + " w" + std::to_string(E.PenWidth) + " " +
         PenStyleName(E.PenStyle) + " " + PenModeName(E.PenMode);
}

std::string BrushText(const TCanvasLogEntry& E) {
  return E.BrushStyle == bsClear ? "brush clear" : "brush " + ColorText(E.BrushColor);
}

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
         "," + std::to_string(R.Bottom);
}

}  // namespace

namespace detail {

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
  if (IsValidUTF8(Text)) return Text.c_str();
  Buffer.clear();
  for (char Ch : Text) {
    const auto C = static_cast<unsigned char>(Ch);
    if (C < 0x80) {
      Buffer.push_back(Ch);
    } else {
      Buffer.push_back(static_cast<char>(0xC0 | (C >> 6)));
      Buffer.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    }
  }
  return Buffer.c_str();
}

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

}  // namespace detail

std::string DescribeLogEntry(const TCanvasLogEntry& E) {
  switch (E.Op) {
    case TCanvasOp::coLine:
      return "line " + std::to_string(E.From.X) + "," + std::to_string(E.From.Y) + " -> " +
             std::to_string(E.To.X) + "," + std::to_string(E.To.Y) + " " + PenText(E);
    case TCanvasOp::coRectangle:
      return "rectangle " + RectText(E.Bounds) + " " + PenText(E) + " " + BrushText(E);
    case TCanvasOp::coFillRect:
      return "fillrect " + RectText(E.Bounds) + " " + BrushText(E);
    case TCanvasOp::coText: {
      std::string Style;
      if (E.FontStyle.fsBold) Style += " bold";
      if (E.FontStyle.fsItalic) Style += " italic";
      if (E.FontStyle.fsUnderline) Style += " underline";
      return "text " + std::to_string(E.Bounds.Left) + "," + std::to_string(E.Bounds.Top) + " \"" +
             E.Text + "\" font \"" + E.FontName + "\" " + std::to_string(E.FontSize) + Style + " " +
             ColorText(E.FontColor) + " " + BrushText(E);
    }
    case TCanvasOp::coCopy: {
      char Mode[16];
      std::snprintf(Mode, sizeof Mode, "$%08X", static_cast<unsigned>(E.CopyMode));
      return "copy " + RectText(E.Source) + " -> " + RectText(E.Bounds) + " mode " + Mode;
    }
  }
  return {};
}

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() {
  if (FCr != nullptr) cairo_destroy(FCr);
}

void TCanvas::Attach(cairo_surface_t* Surface) {
  if (FCr != nullptr) cairo_destroy(FCr);
  FCr = nullptr;
  FSvg = nullptr;
  FSurface = Surface;
  FRaster = false;
  FWidth = FHeight = 0;
  if (Surface == nullptr) return;
  FCr = cairo_create(Surface);
  if (cairo_status(FCr) == CAIRO_STATUS_NO_MEMORY) {
    cairo_destroy(FCr);
    FCr = nullptr;
    FSurface = nullptr;
    throw std::bad_alloc();
  }
  cairo_set_antialias(FCr, CAIRO_ANTIALIAS_NONE);
  if (cairo_surface_get_type(Surface) == CAIRO_SURFACE_TYPE_IMAGE) {
    FRaster = true;
    FWidth = cairo_image_surface_get_width(Surface);
    FHeight = cairo_image_surface_get_height(Surface);
  }
}

void TCanvas::SetVectorSize(int Width, int Height) {
  FWidth = Width;
  FHeight = Height;
}

TCanvas::TPixelView TCanvas::BeginPixels() {
  cairo_surface_flush(FSurface);
  return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(FSurface)),
          cairo_image_surface_get_stride(FSurface) / 4, FWidth, FHeight};
}

void TCanvas::EndPixels(const TRect& Dirty) {
  cairo_surface_mark_dirty_rectangle(FSurface, Dirty.Left, Dirty.Top, Dirty.Width(),
                                     Dirty.Height());
}

const TCanvasFont& TCanvas::CurrentFont() {
  if (FFontEntry == nullptr || FFontEntrySize != FFont.Size() || FFontEntryStyle != FFont.Style() ||
      FFontEntryName != FFont.Name()) {
    FFontEntry = FontCache().Get(FFont.Name(), FFont.Size(), FFont.Style());
    FFontEntryName = FFont.Name();
    FFontEntrySize = FFont.Size();
    FFontEntryStyle = FFont.Style();
  }
  return *FFontEntry;
}

TCanvasLogEntry& TCanvas::LogEntry(TCanvasOp Op) {
  TCanvasLogEntry& E = FLog->emplace_back();
  E.Op = Op;
  E.PenColor = FPen.Color();
  E.PenWidth = FPen.Width();
  E.PenStyle = FPen.Style();
  E.PenMode = FPen.Mode();
  E.BrushColor = FBrush.Color();
  E.BrushStyle = FBrush.Style();
  E.FontName = FFont.Name();
  E.FontSize = FFont.Size();
  E.FontStyle = FFont.Style();
  E.FontColor = FFont.Color();
  E.CopyMode = FCopyMode;
  return E;
}

void TCanvas::SetLogging(bool Value) {
  if (Value && !FLog)
    FLog = std::make_unique<std::vector<TCanvasLogEntry>>();
  else if (!Value)
    FLog.reset();
}

const std::vector<TCanvasLogEntry>& TCanvas::Log() const {
  static const std::vector<TCanvasLogEntry> Empty;
  return FLog ? *FLog : Empty;
}

void TCanvas::ClearLog() {
  if (FLog) FLog->clear();
}

void TCanvas::SetSourceColor(TColor Color) {
  const std::uint32_t RGB = ColorToRGB(Color);
  cairo_set_source_rgb(FCr, ((RGB >> 16) & 0xFF) / 255.0, ((RGB >> 8) & 0xFF) / 255.0,
                       (RGB & 0xFF) / 255.0);
}

// Readies the pen for a Cairo path (source, operator, width, dashes) and starts the
// path; false when the pen draws nothing. StrokePath draws the path.
bool TCanvas::UsePenSource() {
  const TPenLook L = PenLook(FPen);
  if (!L.Visible) return false;
  static constexpr cairo_operator_t Operators[] = {CAIRO_OPERATOR_OVER, CAIRO_OPERATOR_DIFFERENCE,
                                                   CAIRO_OPERATOR_MULTIPLY, CAIRO_OPERATOR_LIGHTEN};
  cairo_set_operator(FCr, Operators[static_cast<int>(L.Blend)]);
  SetSourceColor(L.Color);
  const int W = FPen.Width();
  cairo_set_line_width(FCr, W);
  const TDashPattern Dash = DashPatternOf(FPen.Style());
  double Lengths[4];
  for (int I = 0; I < Dash.Count; ++I) Lengths[I] = double(Dash.Lengths[I]) * W;
  cairo_set_dash(FCr, Lengths, Dash.Count, 0);
  cairo_new_path(FCr);
  return true;
}

void TCanvas::FillArea(int X1, int Y1, int X2, int Y2, TColor Color) {
  if (FCr == nullptr) return;
  if (FRaster) {
    long long L = X1, R = X2, T = Y1, B = Y2;
    if (!ClipSpan(L, R, FWidth) || !ClipSpan(T, B, FHeight)) return;
    const std::uint32_t Pixel = ColorToRGB(Color) | OpaqueBit;
    TPixelView V = BeginPixels();
    for (long long Y = T; Y < B; ++Y) std::fill(V.Row(int(Y)) + L, V.Row(int(Y)) + R, Pixel);
    EndPixels({int(L), int(T), int(R), int(B)});
    return;
  }
  cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
  SetSourceColor(Color);
  cairo_new_path(FCr);
  cairo_rectangle(FCr, X1, Y1, double(X2) - X1, double(Y2) - Y1);
  cairo_fill(FCr);
}

void TCanvas::MoveTo(int X, int Y) {
  FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
  const TPoint From = FPenPos;
  FPenPos = {X, Y};
  if (FLog) {
    TCanvasLogEntry& E = LogEntry(TCanvasOp::coLine);
    E.From = From;
    E.To = FPenPos;
  }
  if (FSvg != nullptr) return SvgLine(From.X, From.Y, X, Y);
  if (FCr == nullptr || FPen.Style() == psClear || FPen.Mode() == pmNop) return;
  PenLine(From.X, From.Y, X, Y);
}

void TCanvas::PenLine(int X1, int Y1, int X2, int Y2) {
  // One-pixel pens on pixels are stepped exactly; lines far longer than the surface
  // (wild coordinates) go through Cairo's clipping instead of being stepped.
  const long long Steps = std::max(std::llabs(Span(X1, X2)), std::llabs(Span(Y1, Y2)));
  if (FRaster && FPen.Width() == 1 && Steps <= 4LL * (FWidth + FHeight) + 64)
    RasterLine(X1, Y1, X2, Y2);
  else
    PathLine(X1, Y1, X2, Y2);
}

void TCanvas::RasterLine(int X1, int Y1, int X2, int Y2) {
  const long long Dx = std::llabs(Span(X1, X2));
  const long long Dy = -std::llabs(Span(Y1, Y2));
  const int Sx = X1 < X2 ? 1 : -1;
  const int Sy = Y1 < Y2 ? 1 : -1;
  const long long Steps = std::max(Dx, -Dy);
  if (Steps == 0) return;
  const std::uint8_t Table = PenModeTable[FPen.Mode()];
  const std::uint32_t P = ColorToRGB(FPen.Color());
  const TDashPattern Dash = DashPatternOf(FPen.Style());
  int DashIx = 0, DashLeft = Dash.Count ? Dash.Lengths[0] : 0;
  TPixelView V = BeginPixels();
  long long Err = Dx + Dy;
  long long X = X1, Y = Y1;
  long long MinX = X, MaxX = X, MinY = Y, MaxY = Y;
  for (long long I = 0; I < Steps; ++I) {
    const bool On = Dash.Count == 0 || (DashIx % 2) == 0;
    if (On && X >= 0 && X < V.Width && Y >= 0 && Y < V.Height) {
      std::uint32_t& Px = V.Row(int(Y))[X];
      Px = (Rop2(Table, P, Px) & 0xFFFFFF) | OpaqueBit;
    }
    if (Dash.Count && --DashLeft == 0) {
      DashIx = (DashIx + 1) % Dash.Count;
      DashLeft = Dash.Lengths[DashIx];
    }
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
  long long R = MaxX + 1, B = MaxY + 1;
  if (ClipSpan(MinX, R, FWidth) && ClipSpan(MinY, B, FHeight))
    EndPixels({int(MinX), int(MinY), int(R), int(B)});
}

void TCanvas::PathLine(int X1, int Y1, int X2, int Y2) {
  if (!UsePenSource()) return;
  // Wide pens end round, as the host's do; one-pixel lines end at the end pixel's edge.
  cairo_set_line_cap(FCr, FPen.Width() > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_move_to(FCr, X1 + 0.5, Y1 + 0.5);
  cairo_line_to(FCr, X2 + 0.5, Y2 + 0.5);
  StrokePath();
}

void TCanvas::StrokePath() {
  cairo_stroke(FCr);
  cairo_set_dash(FCr, nullptr, 0, 0);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  if (FLog) LogEntry(TCanvasOp::coRectangle).Bounds = {X1, Y1, X2, Y2};
  if (X1 == X2 || Y1 == Y2) return;
  if (FSvg != nullptr) return SvgRectangle(X1, Y1, X2, Y2);
  if (FCr == nullptr) return;
  const bool Outline = FPen.Style() != psClear && FPen.Mode() != pmNop;
  // The pen is drawn inside the rectangle, so the brush fills what it leaves.
  const int Inset = Outline ? static_cast<int>(std::min({static_cast<long long>(FPen.Width()),
                                                         (static_cast<long long>(X2) - X1) / 2,
                                                         (static_cast<long long>(Y2) - Y1) / 2}))
                            : 0;
  if (FBrush.Style() == bsSolid)
    FillArea(X1 + Inset, Y1 + Inset, X2 - Inset, Y2 - Inset, FBrush.Color());
  if (Outline) RectangleOutline(X1, Y1, X2, Y2);
}

void TCanvas::RectangleOutline(int X1, int Y1, int X2, int Y2) {
  if (FRaster && FPen.Width() == 1) {
    // Four one-pixel lines, each leaving out its end pixel, cover the border once.
    PenLine(X1, Y1, X2 - 1, Y1);
    PenLine(X2 - 1, Y1, X2 - 1, Y2 - 1);
    PenLine(X2 - 1, Y2 - 1, X1, Y2 - 1);
    PenLine(X1, Y2 - 1, X1, Y1);
    if (X2 - 1 == X1 && Y2 - 1 == Y1) {  // a one-pixel rectangle has no line length
      FillArea(X1, Y1, X2, Y2, FPen.Color());
    }
    return;
  }
  if (!UsePenSource()) return;
  const double W = FPen.Width();
  cairo_set_line_join(FCr, CAIRO_LINE_JOIN_MITER);
  cairo_rectangle(FCr, X1 + W / 2, Y1 + W / 2, std::max(0.0, double(X2) - X1 - W),
                  std::max(0.0, double(Y2) - Y1 - W));
  StrokePath();
}

void TCanvas::FillRect(const TRect& R) {
  if (FLog) LogEntry(TCanvasOp::coFillRect).Bounds = R;
  if (FBrush.Style() == bsClear || R.Left >= R.Right || R.Top >= R.Bottom) return;
  if (FSvg != nullptr) return SvgFill(R, FBrush.Color());
  if (FCr == nullptr) return;
  FillArea(R.Left, R.Top, R.Right, R.Bottom, FBrush.Color());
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
  if (Text.empty()) return {0, Height};
  cairo_text_extents_t Extents;
  cairo_scaled_font_text_extents(F.Scaled, AsUTF8(Text, FTextBuf), &Extents);
  return {static_cast<int>(std::lround(Extents.x_advance)), Height};
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  const TSize Size = TextExtent(Text);
  const TRect Cell{X, Y, SaturatedAdd(X, Size.cx), SaturatedAdd(Y, Size.cy)};
  if (FLog) {
    TCanvasLogEntry& E = LogEntry(TCanvasOp::coText);
    E.Bounds = Cell;
    E.Text = Text;
  }
  FPenPos = {Cell.Right, Y};
  if (FSvg != nullptr) {
    if (FBrush.Style() == bsSolid && Size.cx > 0) SvgFill(Cell, FBrush.Color());
    if (!Text.empty()) SvgText(X, Y, Text);
    return;
  }
  if (FCr == nullptr) return;
  if (FBrush.Style() == bsSolid)
    FillArea(Cell.Left, Cell.Top, Cell.Right, Cell.Bottom, FBrush.Color());
  if (Text.empty()) return;
  const TCanvasFont& F = CurrentFont();
  cairo_set_scaled_font(FCr, F.Scaled);
  cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
  SetSourceColor(FFont.Color());
  cairo_move_to(FCr, X, double(Y) + F.Ascent);
  cairo_show_text(FCr, AsUTF8(Text, FTextBuf));
  if (FFont.Style().fsUnderline) {
    const int Thick = std::max(1, F.Em / 14);
    const int Under = Y + F.Ascent + std::max(1, F.Descent / 3);
    FillArea(Cell.Left, Under, Cell.Right, Under + Thick, FFont.Color());
  }
}

void TCanvas::Draw(int X, int Y, TBitmap* Graphic) {
  if (Graphic == nullptr) return;
  const int W = Graphic->Width(), H = Graphic->Height();
  CopyRect({X, Y, X + W, Y + H}, Graphic->Canvas(), {0, 0, W, H});
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (FLog) {
    TCanvasLogEntry& E = LogEntry(TCanvasOp::coCopy);
    E.Bounds = Dest;
    E.Source = Source;
  }
  if (Canvas == nullptr || !Canvas->FRaster) return;
  if (FSvg != nullptr) return SvgImage(Dest, Canvas, Source);
  if (FCr == nullptr) return;
  const long long DW = Span(Dest.Left, Dest.Right), DH = Span(Dest.Top, Dest.Bottom);
  const long long SW = Span(Source.Left, Source.Right), SH = Span(Source.Top, Source.Bottom);
  if (DW == 0 || DH == 0 || SW == 0 || SH == 0) return;
  if (FRaster && DW == SW && DH == SH && DW > 0 && DH > 0)
    CopyPixels(Dest, Canvas, Source);
  else
    CopyFrom(Dest, Canvas, Source);
}

void TCanvas::CopyPixels(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  // Offsets into the rectangle that lie inside both surfaces.
  const long long W = Span(Dest.Left, Dest.Right), H = Span(Dest.Top, Dest.Bottom);
  const long long I0 =
      std::max({0LL, -static_cast<long long>(Source.Left), -static_cast<long long>(Dest.Left)});
  const long long I1 = std::min({W, static_cast<long long>(Canvas->FWidth) - Source.Left,
                                 static_cast<long long>(FWidth) - Dest.Left});
  const long long J0 =
      std::max({0LL, -static_cast<long long>(Source.Top), -static_cast<long long>(Dest.Top)});
  const long long J1 = std::min({H, static_cast<long long>(Canvas->FHeight) - Source.Top,
                                 static_cast<long long>(FHeight) - Dest.Top});
  if (I0 >= I1 || J0 >= J1) return;
  const std::uint8_t Op = static_cast<std::uint8_t>(FCopyMode >> 16);
  const std::uint32_t Pattern = ColorToRGB(FBrush.Color());
  const TPixelView S = Canvas->BeginPixels();
  const TPixelView D = BeginPixels();
  // Copying within one surface reads from a snapshot of the source rows.
  std::vector<std::uint32_t> Snapshot;
  if (Canvas == this)
    Snapshot.assign(S.Data, S.Data + static_cast<std::ptrdiff_t>(S.Stride) * S.Height);
  const std::uint32_t* SrcBase = Snapshot.empty() ? S.Data : Snapshot.data();
  auto Combine = [&](auto Op3) {
    for (long long J = J0; J < J1; ++J) {
      const std::uint32_t* Src = SrcBase + (Source.Top + J) * S.Stride + Source.Left;
      std::uint32_t* Dst = D.Row(int(Dest.Top + J)) + Dest.Left;
      for (long long I = I0; I < I1; ++I) Dst[I] = (Op3(Src[I], Dst[I]) & 0xFFFFFF) | OpaqueBit;
    }
  };
  // The copy modes in everyday use get loops of their own.
  switch (Op) {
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
  EndPixels({int(Dest.Left + I0), int(Dest.Top + J0), int(Dest.Left + I1), int(Dest.Top + J1)});
}

// Stretched copies and copies onto vector targets go through Cairo; the raster
// operations that have a blend counterpart use it (exact for black-and-white masks).
void TCanvas::CopyFrom(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  const std::uint8_t Op = static_cast<std::uint8_t>(FCopyMode >> 16);
  static constexpr cairo_operator_t Operators[] = {CAIRO_OPERATOR_SOURCE, CAIRO_OPERATOR_DIFFERENCE,
                                                   CAIRO_OPERATOR_MULTIPLY, CAIRO_OPERATOR_LIGHTEN};
  const cairo_operator_t Operator = Operators[static_cast<int>(CopyBlend(FCopyMode))];
  cairo_surface_t* Src = Canvas->FSurface;
  cairo_surface_t* Copy = nullptr;
  if (Canvas == this) {  // Cairo cannot read the surface it draws on
    Copy = cairo_surface_create_similar_image(Src, CAIRO_FORMAT_RGB24, FWidth, FHeight);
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
  cairo_rectangle(FCr, std::min(Dest.Left, Dest.Right), std::min(Dest.Top, Dest.Bottom),
                  std::abs(DW), std::abs(DH));
  cairo_clip(FCr);
  cairo_translate(FCr, Dest.Left, Dest.Top);
  cairo_scale(FCr, DW / (double(Source.Right) - Source.Left),
              DH / (double(Source.Bottom) - Source.Top));
  cairo_set_source_surface(FCr, Src, -Source.Left, -Source.Top);
  cairo_pattern_set_filter(cairo_get_source(FCr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(FCr, Operator);
  if (Op == 0x00 || Op == 0xFF) SetSourceColor(Op == 0 ? clBlack : clWhite);
  cairo_paint(FCr);
  cairo_restore(FCr);
  if (Copy != nullptr) cairo_surface_destroy(Copy);
}

TColor TCanvas::Pixels(int X, int Y) {
  if (!FRaster || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return -1;
  const TPixelView V = BeginPixels();
  return PixelToColor(V.Row(Y)[X]);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  if (!FRaster || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  TPixelView V = BeginPixels();
  V.Row(Y)[X] = ColorToRGB(Color) | OpaqueBit;
  EndPixels({X, Y, X + 1, Y + 1});
}

}  // namespace orvchem
