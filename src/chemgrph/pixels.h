#pragma once
// Pixel arithmetic and display-word bits shared by the drawing files of TChemGraph.

#include <cmath>
#include <cstdint>
#include <string>

#include "cstruct/ctab.h"
#include "framework/graphics.h"
#include "support/rounding.h"

namespace orvchem::chemgraph_detail {

// Bits of an atom's display word (AtDispAtb).
inline constexpr std::int32_t DispColorMask = 0x03FFFFFF;
inline constexpr std::int32_t DispStyleMask = 0x70000000;
inline constexpr std::int32_t DispBold = 0x10000000;
inline constexpr std::int32_t DispInverse = 0x20000000;
inline constexpr std::int32_t DispItalic = 0x40000000;
inline constexpr std::int32_t DispMolColor = INT32_MIN;  // bit 31

// Pixel positions are held within +-2^24: far beyond any surface, and small enough that
// the sums and products of the bond geometry cannot overflow. Wild or non-finite
// coordinates (a table may hold any float) thus still give defined pixels.
inline constexpr double MaxPixel = 16777216.0;

inline std::int32_t RoundPixel(double Value) {
  if (std::isnan(Value)) return 0;
  const double R = RoundHalfEven(Value);
  if (R > MaxPixel) return static_cast<std::int32_t>(MaxPixel);
  if (R < -MaxPixel) return static_cast<std::int32_t>(-MaxPixel);
  return static_cast<std::int32_t>(R);
}

// Where an atom lands with the transform of a drawing pass.
inline TPoint AtomPixel(const TCTab& Tab, int AtIx, double Scale, double OffX, double OffY) {
  return {RoundPixel(Tab.GetCoords(AtIx, 1) * Scale + OffX),
          RoundPixel(Tab.GetCoords(AtIx, 2) * Scale + OffY)};
}

// The half-height unit of a label box for a canvas font size: (size div 2) + 1. A
// negative size (a pixel height, to the host) counts by its magnitude, and the unit is
// held to 2^16, so that a box of a few characters still fits 32 bits.
inline std::int32_t LabelUnit(int FontSize) {
  const std::int32_t Half = FontSize < 0 ? -(FontSize / 2) : FontSize / 2;
  return Half < 65535 ? Half + 1 : 65536;
}

// The label of an atom in the component's own look: element symbol, implicit hydrogens
// and charge by the valence table; returns its length in characters.
std::int32_t ClassicElemSymb(const TCTab& Tab, std::int32_t AtIx, std::string& Label);

}  // namespace orvchem::chemgraph_detail
