#pragma once
// What the canvas's source files share and nobody else needs.

#include <cairo.h>

#include <string>

#include "framework/canvas.h"

namespace orvchem {

// A resolved font: the scaled face, its metrics in whole pixels, and the family that
// fontconfig chose for the requested name.
struct TCanvasFont {
  cairo_scaled_font_t* Scaled = nullptr;
  int Ascent = 0;
  int Descent = 0;
  int Em = 0;
  std::string Family;
};

namespace detail {

// The face for a font name, size in points and style, from a cache that lives for the
// whole process (font.cpp).
const TCanvasFont& FindFont(const std::string& Name, int Size, TFontStyles Style);

// Colour of a plain TColor as Cairo's source.
void SetSourceColor(_cairo* Cr, TColor Color);

// Cairo and SVG want UTF-8; bytes that do not form UTF-8 are taken as Latin-1. Returns
// Text itself or Buffer.
const char* AsUTF8(const std::string& Text, std::string& Buffer);

// Dash patterns of one-pixel pens, in pixels on and off, as the host draws them.
struct TDashPattern {
  int Count;
  int Lengths[4];
};
TDashPattern DashPatternOf(TPenStyle Style);

// How a pen or a copy combines with what lies below on targets that blend instead of
// combining bits (vector targets, stretched copies): exact for black and white.
enum class TBlend { bNormal, bDifference, bMultiply, bLighten };

struct TPenLook {
  bool Visible;
  TColor Color;
  TBlend Blend;
};
TPenLook PenLook(const TPen& Pen);
TBlend CopyBlend(TCopyMode Mode);

}  // namespace detail
}  // namespace orvchem
