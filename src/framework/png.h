#pragma once
// PNG files of pixel surfaces, through libspng. Drawings have few colours, so an image
// with at most 256 of them is written with a palette: a third of the bytes to compress,
// and a smaller file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvchem {

// Encodes Width x Height pixels (0x..RRGGBB, the top byte ignored; Stride in pixels) as
// a PNG file. Width and Height must be at least 1. MaxColorError 0 writes every pixel
// exactly. Above 0 an image of more than 256 colours may still get a palette: its most
// frequent colours stay exact and its rare ones (the blended edges of smooth lines) are
// merged, each pixel then off by at most MaxColorError in each of red, green and blue;
// where that bound cannot be kept the pixels are written exactly.
std::string EncodePNG(const std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride,
                      int MaxColorError = 0);

// A decoded image: 0xFFRRGGBB pixels, row by row, transparency composed over white.
struct TDecodedPNG {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// Decodes a PNG file; false with a one-line reason in Error for bytes that are not a
// whole, readable PNG image, or one with more than MaxPixels pixels (refused before
// anything of its size is allocated).
bool DecodePNG(const std::string& Bytes, std::int64_t MaxPixels, TDecodedPNG& Image,
               std::string& Error);

}  // namespace orvchem
