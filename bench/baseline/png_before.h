#pragma once
// The hand-written PNG encoder the library used before libspng (row filters and
// run-length matches in one fixed-code deflate block), kept only as the drawing
// benchmark's yardstick: the library's encoder is to be no slower and its files no larger.
// The code is src/framework/png.cpp as it stood before commit 96eb60c.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvchem::bench {

// Encodes Width x Height pixels (0x..RRGGBB, the top byte ignored; Stride in pixels) as
// an 8-bit RGB PNG file. Width and Height must be at least 1.
std::string EncodePNGBefore(const std::uint32_t* Pixels, int Width, int Height,
                            std::ptrdiff_t Stride);

}  // namespace orvchem::bench
