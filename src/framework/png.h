#pragma once
// A small PNG encoder for the pixel surfaces of bitmaps. Drawings are mostly runs of one
// colour, so one pass of row filters and run-length matches compresses them well at a
// fraction of the cost of a general deflate.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvchem {

// Encodes Width x Height pixels (0x..RRGGBB, the top byte ignored; Stride in pixels) as
// an 8-bit RGB PNG file. Width and Height must be at least 1.
std::string EncodePNG(const std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride);

}  // namespace orvchem
