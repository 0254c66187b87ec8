#include "framework/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/bitmap.h"

namespace orvchem {
namespace {

void PutBE32(std::string& Out, std::uint32_t V) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out += static_cast<char>(V >> Shift);
}

// A PNG signature and header chunk of the given size, with a valid checksum.
std::string HeaderOnly(std::uint32_t Width, std::uint32_t Height) {
  std::string Png("\x89PNG\r\n\x1a\n", 8);
  std::string Chunk = "IHDR";
  PutBE32(Chunk, Width);
  PutBE32(Chunk, Height);
  Chunk += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  PutBE32(Png, 13);
  Png += Chunk;
  PutBE32(Png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(Chunk.data()), Chunk.size())));
  return Png;
}

std::vector<std::uint32_t> Gradient(int W, int H, int Colors) {
  std::vector<std::uint32_t> P(static_cast<std::size_t>(W) * H);
  for (std::size_t I = 0; I < P.size(); ++I)
    P[I] = static_cast<std::uint32_t>((I % Colors) * 0x010203u) & 0xFFFFFF;
  return P;
}

// Few colours go into a palette, many stay RGB; both come back exactly.
TEST(PNG, RoundTripsImagesOfFewAndManyColours) {
  for (int Colors : {1, 2, 256, 257, 5000}) {
    const int W = 97, H = 31;
    const std::vector<std::uint32_t> Pixels = Gradient(W, H, Colors);
    const std::string Png = EncodePNG(Pixels.data(), W, H, W);
    TDecodedPNG Back;
    std::string Error;
    ASSERT_TRUE(DecodePNG(Png, MaxBitmapPixels, Back, Error)) << Colors << ": " << Error;
    ASSERT_EQ(Back.Width, W);
    ASSERT_EQ(Back.Height, H);
    for (std::size_t I = 0; I < Pixels.size(); ++I)
      ASSERT_EQ(Back.Pixels[I], Pixels[I] | 0xFF000000u) << Colors << " at " << I;
  }
}

TEST(PNG, StrideSkipsTheRestOfEachRow) {
  const std::uint32_t Pixels[] = {0xFF0000, 0x00FF00, 0x123456, 0x0000FF, 0xFFFFFF, 0x123456};
  TDecodedPNG Back;
  std::string Error;
  ASSERT_TRUE(DecodePNG(EncodePNG(Pixels, 2, 2, 3), MaxBitmapPixels, Back, Error));
  EXPECT_EQ(Back.Pixels,
            (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
}

// A drawing's colours: white ground, black, red and blue strokes, and one pixel each of
// the rare blends smooth edges make (every grey, red and blue towards white): 460 colours.
std::vector<std::uint32_t> SmoothDrawing(int W, int H) {
  std::vector<std::uint32_t> P(static_cast<std::size_t>(W) * H, 0xFFFFFF);
  for (int X = 0; X < W; ++X) {
    P[static_cast<std::size_t>(10) * W + X] = 0x000000;
    P[static_cast<std::size_t>(20) * W + X] = 0xD00000;
    P[static_cast<std::size_t>(30) * W + X] = 0x0000D0;
  }
  std::size_t At = static_cast<std::size_t>(40) * W;
  for (std::uint32_t I = 0; I < 256; ++I) P[At++] = I * 0x010101;
  for (std::uint32_t I = 1; I <= 100; ++I) {
    const std::uint32_t Strong = 0xD0 + 0x2F * I / 100, Weak = 255 * I / 100;
    P[At++] = Strong << 16 | Weak << 8 | Weak;
    P[At++] = Weak << 16 | Weak << 8 | Strong;
  }
  return P;
}

// The header's colour type: 2 RGB, 3 palette.
int ColorType(const std::string& Png) {
  return Png[25];
}

// A colour error allowed lets a smooth drawing of more than 256 colours have a palette:
// the frequent colours stay exact, every pixel stays within the bound; where the bound is
// too tight for the rare colours, or none is allowed, the pixels are written exactly.
TEST(PNG, ColorErrorGivesManyColouredDrawingsAPaletteWithinTheBound) {
  const int W = 120, H = 50;
  const std::vector<std::uint32_t> Smooth = SmoothDrawing(W, H);
  const std::vector<std::uint32_t> Spread = Gradient(W, H, 5000);
  const std::uint32_t Frequent[] = {0xFFFFFF, 0x000000, 0xD00000, 0x0000D0};
  const struct {
    const char* Name;
    const std::vector<std::uint32_t>& Pixels;
    int MaxError;
    int Type;
  } Cases[] = {
      {"smooth, exact", Smooth, 0, 2},
      {"smooth, within 8", Smooth, 8, 3},
      {"smooth, within 3", Smooth, 3, 3},
      {"spread, within 8", Spread, 8, 2},
  };
  for (const auto& C : Cases) {
    const std::string Png = EncodePNG(C.Pixels.data(), W, H, W, C.MaxError);
    EXPECT_EQ(ColorType(Png), C.Type) << C.Name;
    TDecodedPNG Back;
    std::string Error;
    ASSERT_TRUE(DecodePNG(Png, MaxBitmapPixels, Back, Error)) << C.Name << ": " << Error;
    const int Allowed = C.Type == 2 ? 0 : C.MaxError;
    for (std::size_t I = 0; I < C.Pixels.size(); ++I) {
      const std::uint32_t Was = C.Pixels[I], Is = Back.Pixels[I];
      for (int Shift : {0, 8, 16}) {
        const int Off =
            static_cast<int>((Is >> Shift) & 0xFF) - static_cast<int>((Was >> Shift) & 0xFF);
        ASSERT_LE(std::abs(Off), Allowed) << C.Name << " at " << I;
      }
      if (std::find(std::begin(Frequent), std::end(Frequent), Was) != std::end(Frequent)) {
        ASSERT_EQ(Is, Was | 0xFF000000u) << C.Name << " at " << I;
      }
    }
  }
}

// With at most 256 colours the bound changes nothing: the same file, byte for byte.
TEST(PNG, ColorErrorLeavesImagesOfFewColoursAsTheyWere) {
  for (int Colors : {1, 7, 256}) {
    const std::vector<std::uint32_t> Pixels = Gradient(97, 31, Colors);
    EXPECT_EQ(EncodePNG(Pixels.data(), 97, 31, 97, 8), EncodePNG(Pixels.data(), 97, 31, 97))
        << Colors;
  }
}

// A bitmap writes exactly unless its owner allows an error.
TEST(PNG, BitmapAllowsAColorErrorOnlyWhenAsked) {
  const int W = 120, H = 50;
  const std::vector<std::uint32_t> Pixels = SmoothDrawing(W, H);
  TBitmap B(W, H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const std::uint32_t P = Pixels[static_cast<std::size_t>(Y) * W + X];
      // TColor holds blue in its high byte
      B.Fill(Rect(X, Y, X + 1, Y + 1),
             static_cast<TColor>((P & 0xFF) << 16 | (P & 0xFF00) | P >> 16));
    }
  EXPECT_EQ(B.PNGColorError(), 0);
  EXPECT_EQ(ColorType(B.SaveToPNG()), 2);
  B.SetPNGColorError(SmoothPictureColorError);
  EXPECT_EQ(ColorType(B.SaveToPNG()), 3);
}

// Files from outside: each bad one is refused with a reason, none crashes or allocates
// what its header claims.
TEST(PNG, RefusesBadFilesWithAReason) {
  const std::vector<std::uint32_t> Pixels = Gradient(64, 64, 1000);
  const std::string Good = EncodePNG(Pixels.data(), 64, 64, 64);
  std::string Corrupt = Good;
  Corrupt[Corrupt.size() / 2] ^= 0x55;
  const struct {
    const char* Name;
    std::string Bytes;
    const char* Reason;
  } Cases[] = {
      {"empty", "", "not a PNG image"},
      {"text", "not a png at all", "not a PNG image"},
      {"signature only", Good.substr(0, 8), "not a PNG image"},
      {"truncated", Good.substr(0, Good.size() / 2), "cannot read"},
      {"corrupt", Corrupt, "cannot read"},
      {"huge", HeaderOnly(30000, 30000), "too large"},
      {"beyond 2^31", HeaderOnly(0x7FFFFFFF, 0x7FFFFFFF), ""},
  };
  for (const auto& C : Cases) {
    TDecodedPNG Back;
    std::string Error;
    EXPECT_FALSE(DecodePNG(C.Bytes, MaxBitmapPixels, Back, Error)) << C.Name;
    EXPECT_NE(Error.find(C.Reason), std::string::npos) << C.Name << ": " << Error;
    EXPECT_TRUE(Back.Pixels.empty()) << C.Name;
  }
}

TEST(PNG, BitmapKeepsItsPixelsWhenALoadFails) {
  TBitmap B(3, 2);
  B.Fill(Rect(0, 0, 3, 2), clRed);
  std::string Error;
  EXPECT_FALSE(B.LoadFromPNG(HeaderOnly(20000, 20000), Error));
  EXPECT_NE(Error.find("too large"), std::string::npos);
  EXPECT_EQ(B.Width(), 3);
  EXPECT_EQ(B.Pixel(1, 1), clRed);
}

}  // namespace
}  // namespace orvchem
