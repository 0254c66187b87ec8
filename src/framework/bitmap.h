#pragma once
// Off-screen bitmaps and drawings into files: a TBitmap is a pixel surface with its own
// canvas; a TDrawing is a PNG, SVG or PDF image drawn through a canvas and then
// encoded to memory or a file.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/canvas.h"

namespace orvchem {

// The PNG colour error for pictures with smooth lines: the edge blends of anti-aliased
// lines and text, a few pixels each, make most such pictures exceed 256 colours. Merged
// into groups of 8 levels per channel (no channel off by more than 7, under half a step of
// a 16-level edge, which looks the same at 1:1) they fit a palette, which is written in
// about half the time of RGB pixels.
constexpr int SmoothPictureColorError = 8;

// The most pixels a caller should ask of a bitmap or drawing: 256 MB at 4 bytes a pixel.
// PNG images from outside beyond it are refused.
constexpr std::int64_t MaxBitmapPixels = (std::int64_t{256} << 20) / 4;

class TBitmap : public TPersistent {
 public:
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  // A new size keeps the pixels of the common top-left area and makes the rest white.
  // Sizes are held to 0..32767.
  void SetSize(int AWidth, int AHeight);

  TCanvas* Canvas() { return &FCanvas; }

  // The pixel at (X, Y) as a plain colour; -1 outside the bitmap.
  TColor Pixel(int X, int Y) { return FCanvas.Pixels(X, Y); }

  // Fills pixels directly, not through the canvas: no log entry, pen and brush untouched.
  void Fill(const TRect& Area, TColor Color);

  // How far, at most, each of red, green and blue of a pixel may be off in the PNG file
  // (see EncodePNG): 0, the default, writes every pixel exactly.
  int PNGColorError() const { return FPNGColorError; }
  void SetPNGColorError(int Value) { FPNGColorError = std::clamp(Value, 0, 255); }

  // The image as a PNG file in memory.
  std::string SaveToPNG();
  // Replaces size and pixels with a PNG image (transparency over white); false, and the
  // bitmap unchanged, when the bytes are not a whole, readable PNG image or one of more
  // than MaxBitmapPixels pixels. The second form tells why in Error.
  bool LoadFromPNG(const std::string& Bytes);
  bool LoadFromPNG(const std::string& Bytes, std::string& Error);
  // Writes the image as a PNG file; EInOutError when the file cannot be written.
  void SaveToFile(const std::string& FileName);

  // Copies the size and pixels of another bitmap.
  void Assign(TPersistent* Source) override;

 private:
  _cairo_surface* FSurface = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  int FPNGColorError = 0;
  TCanvas FCanvas;
};

enum class TDrawingFormat { dfPNG, dfSVG, dfPDF };

// An image of Width x Height pixels being drawn in one output format. Vector formats
// take one pixel as one unit of the document (px in SVG, pt in PDF).
class TDrawing {
 public:
  TDrawing(TDrawingFormat Format, int Width, int Height);
  ~TDrawing();
  TDrawing(const TDrawing&) = delete;
  TDrawing& operator=(const TDrawing&) = delete;

  TDrawingFormat Format() const { return FFormat; }
  TCanvas* Canvas();

  // For PNG, as TBitmap::SetPNGColorError; nothing for the vector formats.
  void SetPNGColorError(int Value);

  // Ends the drawing and returns the encoded file; the canvas draws nothing afterwards.
  // Calling it again returns the same bytes.
  const std::string& Finish();
  // Finish, then write the bytes to a file; EInOutError when it cannot be written.
  void SaveToFile(const std::string& FileName);

 private:
  TDrawingFormat FFormat;
  std::unique_ptr<TBitmap> FBitmap;    // PNG
  _cairo_surface* FSurface = nullptr;  // PDF
  std::unique_ptr<TCanvas> FCanvas;    // SVG, PDF
  std::string FData;
  bool FFinished = false;
};

// Writes bytes to a file; EInOutError when it cannot be written.
void WriteBytesToFile(const std::string& FileName, const std::string& Bytes);

}  // namespace orvchem
