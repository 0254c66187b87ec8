#include "host_paint.h"

#include <cstring>
#include <string>

namespace orvchem::view {

namespace {

struct PngSource {
  const std::string* Bytes;
  std::size_t Pos;
};

cairo_status_t ReadPng(void* Closure, unsigned char* Data, unsigned int Length) {
  auto* Source = static_cast<PngSource*>(Closure);
  if (Source->Bytes->size() - Source->Pos < Length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(Data, Source->Bytes->data() + Source->Pos, Length);
  Source->Pos += Length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void ShowControlImage(cairo_t* Cr, TGraphicControl* Control) {
  const std::string Png = Control->Image()->SaveToPNG();
  PngSource Source{&Png, 0};
  cairo_surface_t* Image = cairo_image_surface_create_from_png_stream(ReadPng, &Source);
  if (cairo_surface_status(Image) == CAIRO_STATUS_SUCCESS) {
    cairo_set_source_surface(Cr, Image, 0, 0);
    cairo_paint(Cr);
  }
  cairo_surface_destroy(Image);
}

}  // namespace orvchem::view
