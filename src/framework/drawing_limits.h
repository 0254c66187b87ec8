#pragma once
// The largest drawing the tools make, refused before anything is drawn.

namespace orvchem {

inline constexpr int kMaxImageSide = 32767;  // pixels of each side
// Pixels in all: 256 MB at 4 bytes a pixel.
inline constexpr long long kMaxImagePixels = (256LL << 20) / 4;

}  // namespace orvchem
