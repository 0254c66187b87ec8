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

constexpr int MaxBitmapSide = 32767;

cairo_status_t AppendBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
  static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
  return CAIRO_STATUS_SUCCESS;
}

void CheckSurface(cairo_surface_t* Surface) {
  if (cairo_surface_status(Surface) == CAIRO_STATUS_NO_MEMORY) {
    cairo_surface_destroy(Surface);
    throw std::bad_alloc();
  }
}

}  // namespace

void WriteBytesToFile(const std::string& FileName, const std::string& Bytes) {
  std::FILE* F = std::fopen(FileName.c_str(), "wb");
  if (F == nullptr) throw EInOutError(IOErrorCodeFromErrno(errno, true), FileName);
  const bool Written = std::fwrite(Bytes.data(), 1, Bytes.size(), F) == Bytes.size();
  const int WriteErr = errno;
  if (std::fclose(F) != 0 || !Written)
    throw EInOutError(IOErrorCodeFromErrno(Written ? errno : WriteErr, true), FileName);
}

TBitmap::TBitmap() : TBitmap(0, 0) {}

TBitmap::TBitmap(int AWidth, int AHeight) {
  SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap() {
  FCanvas.Attach(nullptr);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::clamp(AWidth, 0, MaxBitmapSide);
  AHeight = std::clamp(AHeight, 0, MaxBitmapSide);
  if (FSurface != nullptr && AWidth == FWidth && AHeight == FHeight) return;
  cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, AWidth, AHeight);
  CheckSurface(Surface);
  cairo_t* Cr = cairo_create(Surface);
  cairo_set_source_rgb(Cr, 1, 1, 1);
  cairo_paint(Cr);
  if (FSurface != nullptr) {
    cairo_set_source_surface(Cr, FSurface, 0, 0);
    cairo_paint(Cr);
  }
  cairo_destroy(Cr);
  FCanvas.Attach(Surface);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
  FSurface = Surface;
  FWidth = AWidth;
  FHeight = AHeight;
}

void TBitmap::Fill(const TRect& Area, TColor Color) {
  FCanvas.FillArea(Area.Left, Area.Top, Area.Right, Area.Bottom, Color);
}

std::string TBitmap::SaveToPNG() {
  if (FWidth == 0 || FHeight == 0) {
    // PNG has no empty images; an empty bitmap is written as one white pixel.
    TBitmap One(1, 1);
    return One.SaveToPNG();
  }
  cairo_surface_flush(FSurface);
  return EncodePNG(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(FSurface)),
                   FWidth, FHeight, cairo_image_surface_get_stride(FSurface) / 4);
}

namespace {

struct TByteReader {
  const std::string* Bytes;
  std::size_t At;
};

cairo_status_t ReadBytes(void* Closure, unsigned char* Data, unsigned int Length) {
  auto* R = static_cast<TByteReader*>(Closure);
  if (R->Bytes->size() - R->At < Length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(R->Bytes->data() + R->At, Length, Data);
  R->At += Length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool TBitmap::LoadFromPNG(const std::string& Bytes) {
  TByteReader Reader{&Bytes, 0};
  cairo_surface_t* Png = cairo_image_surface_create_from_png_stream(ReadBytes, &Reader);
  // Cairo reports some malformed files as out of memory, so every failure reads as "not
  // an image".
  if (cairo_surface_status(Png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(Png);
    return false;
  }
  const int W = cairo_image_surface_get_width(Png), H = cairo_image_surface_get_height(Png);
  cairo_surface_t* Old = FSurface;
  FSurface = nullptr;  // a fresh white surface, then the image over it
  try {
    SetSize(W, H);
  } catch (...) {
    FSurface = Old;
    cairo_surface_destroy(Png);
    throw;
  }
  cairo_t* Cr = cairo_create(FSurface);
  cairo_set_source_surface(Cr, Png, 0, 0);
  cairo_paint(Cr);
  cairo_destroy(Cr);
  cairo_surface_destroy(Png);
  if (Old != nullptr) cairo_surface_destroy(Old);
  return true;
}

void TBitmap::SaveToFile(const std::string& FileName) {
  WriteBytesToFile(FileName, SaveToPNG());
}

void TBitmap::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TBitmap*>(Source);
  if (B == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  if (B == this) return;
  SetSize(B->FWidth, B->FHeight);
  const TCopyMode Mode = FCanvas.CopyMode();
  FCanvas.SetCopyMode(cmSrcCopy);
  FCanvas.CopyRect({0, 0, FWidth, FHeight}, B->Canvas(), {0, 0, FWidth, FHeight});
  FCanvas.SetCopyMode(Mode);
}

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
  FCanvas->SetVectorSize(Width, Height);
}

TDrawing::~TDrawing() {
  if (FCanvas) FCanvas->Attach(nullptr);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
}

TCanvas* TDrawing::Canvas() {
  return FBitmap ? FBitmap->Canvas() : FCanvas.get();
}

const std::string& TDrawing::Finish() {
  if (FFinished) return FData;
  FFinished = true;
  if (FBitmap) {
    FData = FBitmap->SaveToPNG();
    FBitmap->Canvas()->Attach(nullptr);
    return FData;
  }
  if (FFormat == TDrawingFormat::dfSVG) {
    FCanvas->DetachSvg();
    return FData;
  }
  FCanvas->Attach(nullptr);
  cairo_surface_finish(FSurface);
  if (cairo_surface_status(FSurface) == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  return FData;
}

void TDrawing::SaveToFile(const std::string& FileName) {
  WriteBytesToFile(FileName, Finish());
}

}  // namespace orvchem
