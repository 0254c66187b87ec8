#pragma once
// The drawing interface behind TCanvas: one class per output. The canvas keeps pen,
// brush, font and pen position and hands every drawing call, with the state it is drawn
// with, to its target: pixels (bitmaps, controls), a Cairo context (PDF pages, a
// caller's window), SVG text, or the log, which records each call and passes it on.

#include <memory>
#include <string>
#include <vector>

#include "framework/canvas.h"
#include "framework/canvas_detail.h"

namespace orvchem::detail {

// What one call is drawn with.
struct TDrawState {
  const TPen& Pen;
  const TBrush& Brush;
  const TFont& Font;
  TCopyMode CopyMode;
  bool AntiAlias;
};

// Every call may come with any coordinates; a target draws what falls on its surface and
// ignores the rest. The base class draws nothing (a canvas without a surface).
class TCanvasTarget {
 public:
  virtual ~TCanvasTarget() = default;

  // From the pen position to To, leaving out the end pixel.
  virtual void Line(const TDrawState&, TPoint, TPoint) {}
  // Corners in order (Left <= Right, Top <= Bottom); outline with the pen, inside with the
  // brush.
  virtual void Rectangle(const TDrawState&, const TRect&) {}
  // The brush over the rectangle, no outline.
  virtual void FillRect(const TDrawState&, const TRect&) {}
  // A closed polygon through the points: inside with the brush, outline with the pen.
  virtual void Polygon(const TDrawState&, const TPoint*, int) {}
  // The ellipse inscribed in the rectangle: inside with the brush, outline with the pen.
  virtual void Ellipse(const TDrawState&, const TRect&) {}
  // Text with its top-left corner at the cell's; the cell filled with the brush unless
  // it is clear.
  virtual void Text(const TDrawState&, const TRect&, const std::string&, const TCanvasFont&) {}
  // Source of another canvas (or this one) into Dest with the copy mode.
  virtual void Copy(const TDrawState&, const TRect&, TCanvas*, const TRect&) {}

  // Pixel access, for targets that have pixels: the image surface, else nullptr.
  virtual _cairo_surface* PixelSurface() { return nullptr; }
  // Fills pixels directly with a plain colour (bitmaps filling themselves).
  virtual void FillPixels(const TRect&, TColor) {}
};

// Pixels of a 32-bit image surface (not owned): exact one-pixel lines and raster
// operations, Cairo for wide pens, shapes, text and stretched copies.
std::unique_ptr<TCanvasTarget> NewRasterTarget(_cairo_surface* Surface);
// A Cairo context (PDF pages, a caller's window), drawn with the canvas's pixel
// coordinates as Cairo units. With Owned false the context stays the caller's: the
// target saves its state and restores it when it is destroyed.
std::unique_ptr<TCanvasTarget> NewContextTarget(_cairo* Context, bool Owned);
// SVG elements appended to Out: one element per call, text kept as text.
std::unique_ptr<TCanvasTarget> NewSvgTarget(std::string* Out, int Width, int Height);
// Closes an SVG document begun by NewSvgTarget.
void EndSvg(std::string* Out);

// Records each call with its state, then passes it on to Next (which may change).
class TLogTarget : public TCanvasTarget {
 public:
  explicit TLogTarget(TCanvasTarget* Next) : FNext(Next) {}
  void SetNext(TCanvasTarget* Next) { FNext = Next; }
  std::vector<TCanvasLogEntry>& Entries() { return FEntries; }

  void Line(const TDrawState& S, TPoint From, TPoint To) override;
  void Rectangle(const TDrawState& S, const TRect& R) override;
  void FillRect(const TDrawState& S, const TRect& R) override;
  void Polygon(const TDrawState& S, const TPoint* Points, int Count) override;
  void Ellipse(const TDrawState& S, const TRect& R) override;
  void Text(const TDrawState& S, const TRect& Cell, const std::string& Text,
            const TCanvasFont& F) override;
  void Copy(const TDrawState& S, const TRect& Dest, TCanvas* Source, const TRect& Src) override;
  _cairo_surface* PixelSurface() override { return FNext->PixelSurface(); }
  void FillPixels(const TRect& R, TColor Color) override { FNext->FillPixels(R, Color); }

 private:
  TCanvasLogEntry& Add(TCanvasOp Op, const TDrawState& S);

  TCanvasTarget* FNext;
  std::vector<TCanvasLogEntry> FEntries;
};

}  // namespace orvchem::detail
