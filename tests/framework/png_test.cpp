#include "framework/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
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
