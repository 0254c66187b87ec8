/*
 * Backs a TBitmap with a Cairo RGB24 image surface that its canvas draws on, and turns it into PNG
 * bytes or fills it from them through EncodePNG and DecodePNG. TDrawing picks one of three back
 * ends: an owned TBitmap for PNG, an SVG text target writing into FData, or a Cairo PDF surface
 * streaming into FData. Finish turns whichever it holds into file bytes. Before a surface is
 * destroyed or replaced, the canvas is first pointed away from it (in SetSize, the destructors and
 * Finish). WriteBytesToFile is the last step of both SaveToFile methods.
 */
#include "framework/bitmap.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

#include "framework/errors.h"
#include "framework/png.h"

namespace orvchem {

namespace {

// Largest side accepted; SetSize and TDrawing clamp both sides to 0..32767, so a negative request
// gives an empty side.
constexpr int MaxBitmapSide = 32767;

// Write callback for the PDF stream surface. Closure is the TDrawing's FData, and each chunk Cairo
// emits is appended to it, so the whole PDF builds up in memory; it never reports an error.
cairo_status_t AppendBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
  static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
  return CAIRO_STATUS_SUCCESS;
}

// Only out-of-memory becomes an exception, raised after the surface is released; other error
// states stay on the surface.
void CheckSurface(cairo_surface_t* Surface) {
  if (cairo_surface_status(Surface) == CAIRO_STATUS_NO_MEMORY) {
    cairo_surface_destroy(Surface);
    throw std::bad_alloc();
  }
}

}  // namespace

void WriteBytesToFile(const std::string& FileName, const std::string& Bytes) {
  std::FILE* F = std::fopen(FileName.c_str(), "wb");
  // errno right after fopen tells why the file could not be opened.
  if (F == nullptr) throw EInOutError(IOErrorCodeFromErrno(errno, true), FileName);
  const bool Written = std::fwrite(Bytes.data(), 1, Bytes.size(), F) == Bytes.size();
  // errno is saved before fclose, which may change it. When fwrite fell short, the saved code is
  // reported; otherwise fclose's code is.
  const int WriteErr = errno;
  if (std::fclose(F) != 0 || !Written)
    throw EInOutError(IOErrorCodeFromErrno(Written ? errno : WriteErr, true), FileName);
}

TBitmap::TBitmap() : TBitmap(0, 0) {}

// With FSurface still null, SetSize creates the first surface even for 0 x 0.
TBitmap::TBitmap(int AWidth, int AHeight) {
  SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap() {
  // Detaching first lets the canvas's target drop its own Cairo context on the surface before the
  // surface is destroyed.
  FCanvas.Attach(nullptr);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::clamp(AWidth, 0, MaxBitmapSide);
  AHeight = std::clamp(AHeight, 0, MaxBitmapSide);
  // Asking for the current size does nothing. For example, SetSize(-5, 10) on a 0 x 10 bitmap
  // clamps -5 to 0 and returns here.
  if (FSurface != nullptr && AWidth == FWidth && AHeight == FHeight) return;
  cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, AWidth, AHeight);
  CheckSurface(Surface);
  cairo_t* Cr = cairo_create(Surface);
  // The new surface is painted white, then the old one is painted over it at the origin. Example:
  // going from 100x50 to 80x80 keeps columns 0..79 of rows 0..49, and rows 50..79 are white.
  cairo_set_source_rgb(Cr, 1, 1, 1);
  cairo_paint(Cr);
  if (FSurface != nullptr) {
    cairo_set_source_surface(Cr, FSurface, 0, 0);
    cairo_paint(Cr);
  }
  cairo_destroy(Cr);
  // The canvas moves to the new surface before the old one is destroyed.
  FCanvas.Attach(Surface);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
  FSurface = Surface;
  FWidth = AWidth;
  FHeight = AHeight;
}

void TBitmap::Fill(const TRect& Area, TColor Color) {
  FCanvas.FillPixels(Area, Color);
}

std::string TBitmap::SaveToPNG() {
  if (FWidth == 0 || FHeight == 0) {
    // PNG has no empty images; an empty bitmap is written as one white pixel.
    TBitmap One(1, 1);
    return One.SaveToPNG();
  }
  // Flushing puts Cairo's pending drawing into the raw data. The stride in bytes is divided by 4
  // to give 32-bit pixels per row.
  cairo_surface_flush(FSurface);
  return EncodePNG(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(FSurface)),
                   FWidth, FHeight, cairo_image_surface_get_stride(FSurface) / 4, FPNGColorError);
}

bool TBitmap::LoadFromPNG(const std::string& Bytes) {
  std::string Error;
  return LoadFromPNG(Bytes, Error);
}

bool TBitmap::LoadFromPNG(const std::string& Bytes, std::string& Error) {
  TDecodedPNG Image;
  // Decoding comes before any change, so a failed or oversized image leaves size and pixels as
  // they were.
  if (!DecodePNG(Bytes, MaxBitmapPixels, Image, Error)) return false;
  SetSize(Image.Width, Image.Height);
  cairo_surface_flush(FSurface);
  unsigned char* Data = cairo_image_surface_get_data(FSurface);
  const int Stride = cairo_image_surface_get_stride(FSurface);
  // Rows are copied one at a time because the surface stride may be wider than the image, while
  // the decoded pixels are packed Width per row.
  for (int Y = 0; Y < FHeight; ++Y)
    std::copy_n(Image.Pixels.data() + static_cast<std::size_t>(Y) * FWidth, FWidth,
                reinterpret_cast<std::uint32_t*>(Data + static_cast<std::ptrdiff_t>(Y) * Stride));
  // Tells Cairo the data was changed outside its drawing calls.
  cairo_surface_mark_dirty(FSurface);
  return true;
}

void TBitmap::SaveToFile(const std::string& FileName) {
  WriteBytesToFile(FileName, SaveToPNG());
}

void TBitmap::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TBitmap*>(Source);
  // Sources that are not bitmaps go to the base class.
  if (B == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  if (B == this) return;
  SetSize(B->FWidth, B->FHeight);
  // The copy mode is forced to plain source copy for the transfer and then restored, so the
  // canvas's raster operation does not blend the copied pixels.
  const TCopyMode Mode = FCanvas.CopyMode();
  FCanvas.SetCopyMode(cmSrcCopy);
  FCanvas.CopyRect({0, 0, FWidth, FHeight}, B->Canvas(), {0, 0, FWidth, FHeight});
  FCanvas.SetCopyMode(Mode);
}

// For SVG and PDF a separate canvas is created. SVG writes text into FData; PDF streams through
// AppendBytes into FData.
TDrawing::TDrawing(TDrawingFormat Format, int Width, int Height) : FFormat(Format) {
  Width = std::clamp(Width, 0, MaxBitmapSide);
  Height = std::clamp(Height, 0, MaxBitmapSide);
  if (Format == TDrawingFormat::dfPNG) {
    FBitmap = std::make_unique<TBitmap>(Width, Height);
    return;
  }
  FCanvas = std::make_unique<TCanvas>();
  if (Format == TDrawingFormat::dfSVG) {
    FCanvas->AttachSvg(&FData, Width, Height);
    return;
  }
  // PDF pages cannot be empty: a zero side becomes one point.
  FSurface = cairo_pdf_surface_create_for_stream(AppendBytes, &FData, std::max(Width, 1),
                                                 std::max(Height, 1));
  CheckSurface(FSurface);
  FCanvas->Attach(FSurface);
  // The canvas gets the clamped size, which can be 0 even though the page is at least one point.
  FCanvas->SetVectorSize(Width, Height);
}

TDrawing::~TDrawing() {
  if (FCanvas) FCanvas->Attach(nullptr);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
}

TCanvas* TDrawing::Canvas() {
  return FBitmap ? FBitmap->Canvas() : FCanvas.get();
}

void TDrawing::SetPNGColorError(int Value) {
  if (FBitmap) FBitmap->SetPNGColorError(Value);
}

const std::string& TDrawing::Finish() {
  // Repeated calls return the stored bytes without encoding again.
  if (FFinished) return FData;
  FFinished = true;
  if (FBitmap) {
    FData = FBitmap->SaveToPNG();
    // The bitmap's canvas is detached, so later drawing reaches no surface.
    FBitmap->Canvas()->Attach(nullptr);
    return FData;
  }
  if (FFormat == TDrawingFormat::dfSVG) {
    FCanvas->DetachSvg();
    return FData;
  }
  FCanvas->Attach(nullptr);
  // Finishing flushes the rest of the PDF through AppendBytes; the surface object itself stays
  // until the destructor.
  cairo_surface_finish(FSurface);
  if (cairo_surface_status(FSurface) == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  return FData;
}

void TDrawing::SaveToFile(const std::string& FileName) {
  WriteBytesToFile(FileName, Finish());
}

}  // namespace orvchem
