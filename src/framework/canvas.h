#pragma once
// The 2-D canvas: pen, brush and font, lines, rectangles, polygons, ellipses, text and
// copies between canvases. The canvas keeps the state; what it draws on is one output
// class per kind of surface (pixels, a Cairo context such as a PDF page or a window,
// SVG text), with the log as a layer in front that records each call. A canvas without
// a surface draws nothing but still measures text and keeps its log, which is what most
// drawing tests need.
//
// Raster semantics follow the host's: integer coordinates address pixels; a line
// covers the pixels from its start up to, but not including, its end pixel; a
// rectangle covers x1..x2-1 by y1..y2-1. Lines and shapes are drawn without
// anti-aliasing (crisp, exact pixel sets) unless AntiAlias is switched on; text is
// drawn with grey anti-aliasing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/colors.h"
#include "framework/font.h"
#include "framework/graphics.h"

struct _cairo;
struct _cairo_surface;

namespace orvchem {

class TBitmap;
struct TCanvasFont;  // a resolved font face with its metrics, shared by all canvases
namespace detail {
struct TDrawState;
class TCanvasTarget;
class TLogTarget;
}  // namespace detail

// Raster operation of a copy: a ternary operation on pattern (brush), source and
// destination bits, numbered as the host numbers them.
using TCopyMode = std::int32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

// One drawing call as the canvas log records it.
enum class TCanvasOp : std::uint8_t {
  coLine,
  coRectangle,
  coFillRect,
  coText,
  coCopy,
  coPolygon,
  coEllipse
};

struct TCanvasLogEntry {
  TCanvasOp Op;
  TPoint From;   // lines
  TPoint To;     // lines
  TRect Bounds;  // rectangles, fills, ellipses, the text cell (position plus extent), copy target
  TRect Source;  // copies: the source rectangle
  TColor PenColor;
  int PenWidth;
  TPenStyle PenStyle;
  TPenMode PenMode;
  TColor BrushColor;
  TBrushStyle BrushStyle;
  std::string Text;
  std::string FontName;
  int FontSize;
  TFontStyles FontStyle;
  TColor FontColor;
  TCopyMode CopyMode;
  std::vector<TPoint> Points;  // polygons
};

// One line of text per entry, for readable failure messages, e.g.
// "line 10,20 -> 30,20 pen $00000080 w1 solid copy".
std::string DescribeLogEntry(const TCanvasLogEntry& Entry);

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  TFont* Font() { return &FFont; }

  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { FPenPos = Value; }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

  void MoveTo(int X, int Y);
  // Draws from the pen position to (X, Y), leaving out the end pixel; the pen moves there.
  void LineTo(int X, int Y);
  // Outline with the pen, interior with the brush; covers X1..X2-1 by Y1..Y2-1.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  // Fills with the brush, no outline; nothing with a clear brush.
  void FillRect(const TRect& R);
  // A closed polygon through the points: inside with the brush, outline with the pen.
  void Polygon(const TPoint* Points, int Count);
  // The ellipse inscribed in X1..X2 by Y1..Y2: inside with the brush, outline with the pen.
  void Ellipse(int X1, int Y1, int X2, int Y2);
  // Text with its top-left corner at (X, Y); the cell is filled with the brush unless the
  // brush is clear. Bytes that are not valid UTF-8 are read as Latin-1.
  void TextOut(int X, int Y, const std::string& Text);
  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);
  TSize TextExtent(const std::string& Text);

  // Copies the whole bitmap to (X, Y) with the copy mode.
  void Draw(int X, int Y, TBitmap* Graphic);
  // Copies (and stretches) Source of Canvas into Dest with the copy mode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // The pixel at (X, Y) as a plain colour; -1 outside the surface or on a canvas without
  // pixels (vector or none).
  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Color);

  // Smooth (anti-aliased) lines and shapes instead of exact pixel sets; off by default.
  bool AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(bool Value) { FAntiAlias = Value; }

  // Draws onto a Cairo context that the caller owns (a window's, while it paints) of
  // Width x Height pixels, one canvas unit per Cairo unit, until Detach or the next
  // attachment; the context's state is restored afterwards. Nothing is copied: each call
  // goes to the context as it is made.
  void AttachContext(_cairo* Context, int Width, int Height);
  // Leaves whatever surface or context the canvas draws on; pen, brush, font and log stay.
  void Detach();

  // The log of drawing calls, off by default (and then free).
  void SetLogging(bool Value);
  bool Logging() const { return FLog != nullptr; }
  const std::vector<TCanvasLogEntry>& Log() const;
  void ClearLog();

  // Size of the drawing surface in pixels (0 x 0 without one).
  int SurfaceWidth() const { return FWidth; }
  int SurfaceHeight() const { return FHeight; }
  bool HasPixels() const;
  // The pixel surface the canvas draws on (what copies from it read), or nullptr.
  _cairo_surface* PixelSurface() const;

 protected:
  friend class TBitmap;
  friend class TDrawing;
  // Points the canvas at a surface (not owned) or at none; pen, brush, font and the log
  // stay. Raster surfaces must be 32-bit image surfaces.
  void Attach(_cairo_surface* Surface);
  // Vector surfaces do not know their size; their owner tells it.
  void SetVectorSize(int Width, int Height);
  // Writes SVG elements to Out instead of drawing through Cairo (Cairo's SVG output costs
  // far more per element); DetachSvg closes the document.
  void AttachSvg(std::string* Out, int Width, int Height);
  void DetachSvg();
  // Fills pixels directly, past the log.
  void FillPixels(const TRect& R, TColor Color);

 private:
  detail::TCanvasTarget& Out();
  detail::TDrawState State() const;
  void SetTarget(std::unique_ptr<detail::TCanvasTarget> Target, int Width, int Height);
  const TCanvasFont& CurrentFont();

  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FPenPos{0, 0};
  TCopyMode FCopyMode = cmSrcCopy;
  bool FAntiAlias = false;

  std::unique_ptr<detail::TCanvasTarget> FTarget;  // nullptr: no surface
  std::unique_ptr<detail::TLogTarget> FLog;        // in front of the target while logging
  std::string* FSvg = nullptr;
  int FWidth = 0;
  int FHeight = 0;

  // The face last resolved for the font, so that unchanged fonts cost a comparison.
  const TCanvasFont* FFontEntry = nullptr;
  std::string FFontEntryName;
  int FFontEntrySize = 0;
  TFontStyles FFontEntryStyle;
  std::string FTextBuf;
};

}  // namespace orvchem
