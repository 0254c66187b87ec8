#include "framework/png.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>

namespace orvchem {

namespace {

struct TSpngFree {
  void operator()(spng_ctx* Ctx) const { spng_ctx_free(Ctx); }
};
using TSpng = std::unique_ptr<spng_ctx, TSpngFree>;

TSpng NewContext(int Flags) {
  TSpng Ctx(spng_ctx_new(Flags));
  if (!Ctx) throw std::bad_alloc();
  return Ctx;
}

// The colours of an image when there are at most 256, each pixel as its palette index.
class TPaletteBuilder {
 public:
  // False as soon as a 257th colour turns up.
  bool Add(std::uint32_t Color, std::uint8_t& Index) {
    Color &= 0xFFFFFF;
    std::uint32_t Slot = (Color * 2654435761u) >> 23;  // 512 slots
    while (true) {
      if (FKeys[Slot] == Empty) {
        if (FCount == 256) return false;
        FKeys[Slot] = Color;
        FIndex[Slot] = static_cast<std::uint8_t>(FCount);
        FColors[FCount++] = Color;
        break;
      }
      if (FKeys[Slot] == Color) break;
      Slot = (Slot + 1) & 511;
    }
    Index = FIndex[Slot];
    return true;
  }
  int Count() const { return FCount; }
  std::uint32_t Color(int I) const { return FColors[I]; }

 private:
  static constexpr std::uint32_t Empty = 0xFFFFFFFFu;
  std::array<std::uint32_t, 512> FKeys = [] {
    std::array<std::uint32_t, 512> K{};
    K.fill(Empty);
    return K;
  }();
  std::array<std::uint8_t, 512> FIndex{};
  std::array<std::uint32_t, 256> FColors{};
  int FCount = 0;
};

// Palette indices of every pixel, or false for an image of more than 256 colours.
bool ToIndexed(const std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride,
               TPaletteBuilder& Palette, std::vector<std::uint8_t>& Indices) {
  Indices.resize(static_cast<std::size_t>(Width) * Height);
  std::uint8_t* Out = Indices.data();
  for (int Y = 0; Y < Height; ++Y) {
    const std::uint32_t* Row = Pixels + Y * Stride;
    std::uint32_t Last = ~Row[0];
    std::uint8_t LastIndex = 0;
    for (int X = 0; X < Width; ++X) {
      // Drawings are runs of one colour: a repeat costs a comparison.
      if (Row[X] != Last) {
        if (!Palette.Add(Row[X], LastIndex)) return false;
        Last = Row[X];
      }
      *Out++ = LastIndex;
    }
  }
  return true;
}

int EncodeRows(spng_ctx* Ctx, const std::uint32_t* Pixels, int Width, int Height,
               std::ptrdiff_t Stride, const std::vector<std::uint8_t>& Indices) {
  int Err = spng_encode_image(Ctx, nullptr, 0, SPNG_FMT_PNG,
                              SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  if (Err) return Err;
  std::vector<std::uint8_t> Rgb(Indices.empty() ? static_cast<std::size_t>(Width) * 3 : 0);
  for (int Y = 0; Y < Height; ++Y) {
    if (!Indices.empty()) {
      Err = spng_encode_row(Ctx, Indices.data() + static_cast<std::size_t>(Y) * Width, Width);
    } else {
      const std::uint32_t* Row = Pixels + Y * Stride;
      std::uint8_t* Out = Rgb.data();
      for (int X = 0; X < Width; ++X) {
        *Out++ = static_cast<std::uint8_t>(Row[X] >> 16);
        *Out++ = static_cast<std::uint8_t>(Row[X] >> 8);
        *Out++ = static_cast<std::uint8_t>(Row[X]);
      }
      Err = spng_encode_row(Ctx, Rgb.data(), Rgb.size());
    }
    if (Err && Err != SPNG_EOI) return Err;
  }
  return 0;
}

}  // namespace

std::string EncodePNG(const std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride) {
  TPaletteBuilder Palette;
  std::vector<std::uint8_t> Indices;
  if (!ToIndexed(Pixels, Width, Height, Stride, Palette, Indices)) Indices.clear();

  TSpng Ctx = NewContext(SPNG_CTX_ENCODER);
  spng_set_option(Ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // Palette indices of a drawing are long runs: run-length matches find nearly all there
  // is to find, far faster than the default search. Smooth drawings of many colours
  // repeat 3-byte pixels, which run-length matches miss; the fast default search finds
  // them (files a sixth smaller) for no more time.
  spng_set_option(Ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY,
                  Indices.empty() ? Z_DEFAULT_STRATEGY : Z_RLE);
  spng_set_option(Ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, Indices.empty() ? 2 : 6);
  spng_ihdr Header{};
  Header.width = static_cast<std::uint32_t>(Width);
  Header.height = static_cast<std::uint32_t>(Height);
  Header.bit_depth = 8;
  Header.color_type = Indices.empty() ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_INDEXED;
  spng_set_ihdr(Ctx.get(), &Header);
  // No row filters: palette indices are no numbers to predict from their neighbours, and
  // on smooth drawings the filters' search costs more time than it saves bytes.
  spng_set_option(Ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  if (!Indices.empty()) {
    spng_plte Plte{};
    Plte.n_entries = static_cast<std::uint32_t>(Palette.Count());
    for (int I = 0; I < Palette.Count(); ++I) {
      const std::uint32_t C = Palette.Color(I);
      Plte.entries[I] = {static_cast<std::uint8_t>(C >> 16), static_cast<std::uint8_t>(C >> 8),
                         static_cast<std::uint8_t>(C), 0};
    }
    spng_set_plte(Ctx.get(), &Plte);
  }
  const int Err = EncodeRows(Ctx.get(), Pixels, Width, Height, Stride, Indices);
  std::size_t Length = 0;
  int BufErr = 0;
  void* Buffer = spng_get_png_buffer(Ctx.get(), &Length, &BufErr);
  // Encoding checked input can only fail for want of memory.
  if (Err != 0 || Buffer == nullptr) {
    std::free(Buffer);
    throw std::bad_alloc();
  }
  std::string Out(static_cast<const char*>(Buffer), Length);
  std::free(Buffer);
  return Out;
}

bool DecodePNG(const std::string& Bytes, std::int64_t MaxPixels, TDecodedPNG& Image,
               std::string& Error) {
  TSpng Ctx = NewContext(0);
  // Text and other side chunks of a hostile file cannot ask for more than this.
  spng_set_chunk_limits(Ctx.get(), 1 << 24, 1 << 26);
  spng_set_png_buffer(Ctx.get(), Bytes.data(), Bytes.size());
  spng_ihdr Header{};
  int Err = spng_get_ihdr(Ctx.get(), &Header);
  if (Err) {
    Error = std::string("not a PNG image: ") + spng_strerror(Err);
    return false;
  }
  const std::int64_t Pixels = static_cast<std::int64_t>(Header.width) * Header.height;
  if (Header.width > 32767 || Header.height > 32767 || Pixels > MaxPixels) {
    Error = "the PNG image of " + std::to_string(Header.width) + " x " +
            std::to_string(Header.height) + " pixels is too large";
    return false;
  }
  std::size_t Size = 0;
  Err = spng_decoded_image_size(Ctx.get(), SPNG_FMT_RGBA8, &Size);
  std::vector<std::uint8_t> Rgba;
  if (!Err) {
    Rgba.resize(Size);
    Err = spng_decode_image(Ctx.get(), Rgba.data(), Size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  }
  if (Err) {
    Error = std::string("cannot read the PNG image: ") + spng_strerror(Err);
    return false;
  }
  Image.Width = static_cast<int>(Header.width);
  Image.Height = static_cast<int>(Header.height);
  Image.Pixels.resize(static_cast<std::size_t>(Pixels));
  for (std::size_t I = 0; I < Image.Pixels.size(); ++I) {
    const std::uint8_t* P = &Rgba[I * 4];
    // Over white: c + (255 - c) x (1 - alpha).
    auto Over = [A = P[3]](std::uint32_t C) { return (C * A + 255u * (255u - A) + 127) / 255; };
    Image.Pixels[I] = 0xFF000000u | (Over(P[0]) << 16) | (Over(P[1]) << 8) | Over(P[2]);
  }
  return true;
}

}  // namespace orvchem
