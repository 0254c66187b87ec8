#include "framework/png.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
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

// Numbers 0, 1, 2... for 24-bit keys (colours, or colours with their low bits dropped) in
// the order the keys first turn up; open addressing, grown at half full.
class TKeyNumbers {
 public:
  explicit TKeyNumbers(std::size_t Expected) {
    while ((std::size_t{1} << FBits) < 2 * Expected) ++FBits;
    FKeys.assign(std::size_t{1} << FBits, Empty);
    FNumbers.resize(FKeys.size());
  }
  std::uint32_t Number(std::uint32_t Key) {
    const std::size_t Mask = FKeys.size() - 1;
    for (std::size_t Slot = (Key * 2654435761u) >> (32 - FBits);; Slot = (Slot + 1) & Mask) {
      if (FKeys[Slot] == Key) return FNumbers[Slot];
      if (FKeys[Slot] == Empty) return Add(Key, Slot);
    }
  }
  std::uint32_t Count() const { return FCount; }

 private:
  static constexpr std::uint32_t Empty = 0xFFFFFFFFu;
  std::uint32_t Add(std::uint32_t Key, std::size_t Slot) {
    if (2 * (FCount + 1) > FKeys.size()) {
      Grow();
      return Number(Key);
    }
    FKeys[Slot] = Key;
    FNumbers[Slot] = FCount;
    return FCount++;
  }
  void Grow() {
    std::vector<std::uint32_t> Keys = std::move(FKeys), Numbers = std::move(FNumbers);
    ++FBits;
    FKeys.assign(std::size_t{1} << FBits, Empty);
    FNumbers.resize(FKeys.size());
    const std::size_t Mask = FKeys.size() - 1;
    for (std::size_t I = 0; I < Keys.size(); ++I) {
      if (Keys[I] == Empty) continue;
      std::size_t Slot = (Keys[I] * 2654435761u) >> (32 - FBits);
      while (FKeys[Slot] != Empty) Slot = (Slot + 1) & Mask;
      FKeys[Slot] = Keys[I];
      FNumbers[Slot] = Numbers[I];
    }
  }
  int FBits = 9;
  std::vector<std::uint32_t> FKeys, FNumbers;
  std::uint32_t FCount = 0;
};

// Beyond this many colours an image is no drawing with smooth edges (a photograph, a
// gradient): it is written exactly without counting further.
constexpr std::size_t MaxCountedColors = 1 << 16;  // numbered in 16 bits

// The colours of an image in the order they first turn up, how many pixels have each, and
// the image as runs of one colour, row after row (a run ends at the end of its row).
struct THistogram {
  TKeyNumbers Numbers{1024};
  std::vector<std::uint32_t> Colors, Counts;
  struct TRun {           // as small as the pixels it stands for, at worst
    std::uint16_t Color;  // its number
    std::uint16_t Length;
  };
  std::vector<TRun> Runs;
};

// Where the run of one colour starting at X ends. Drawings are long runs: they are
// compared 8 pixels at a time, as four 64-bit words.
int RunEnd(const std::uint32_t* Row, int X, int Width) {
  const std::uint32_t Color = Row[X];
  const std::uint64_t Two = std::uint64_t{Color} << 32 | Color;
  ++X;
  for (; X + 8 <= Width; X += 8) {
    std::uint64_t W[4];
    std::memcpy(W, Row + X, sizeof W);
    if (((W[0] ^ Two) | (W[1] ^ Two) | (W[2] ^ Two) | (W[3] ^ Two)) != 0) break;
  }
  while (X < Width && Row[X] == Color) ++X;
  return X;
}

// False for more than Limit colours.
bool CountColors(const std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride,
                 std::size_t Limit, THistogram& Hist) {
  for (int Y = 0; Y < Height; ++Y) {
    const std::uint32_t* Row = Pixels + Y * Stride;
    int X = 0;
    while (X < Width) {
      const std::uint32_t Color = Row[X];
      const int Start = X;
      X = RunEnd(Row, X, Width);
      const std::uint32_t Number = Hist.Numbers.Number(Color & 0xFFFFFF);
      if (Number == Hist.Colors.size()) {
        if (Number == Limit) return false;
        Hist.Colors.push_back(Color & 0xFFFFFF);
        Hist.Counts.push_back(0);
      }
      Hist.Counts[Number] += static_cast<std::uint32_t>(X - Start);
      for (int Left = X - Start; Left > 0; Left -= 0xFFFF)
        Hist.Runs.push_back({static_cast<std::uint16_t>(Number),
                             static_cast<std::uint16_t>(std::min(Left, 0xFFFF))});
    }
  }
  return true;
}

std::uint32_t Coarse(std::uint32_t Color, int Shift) {
  return (((Color >> 16) & 0xFF) >> Shift) << 16 | (((Color >> 8) & 0xFF) >> Shift) << 8 |
         ((Color & 0xFF) >> Shift);
}

// A palette of at most 256 entries for the counted colours, and each colour's entry in
// Entry: as many of the most frequent colours as fit stay exact, the rest are merged by
// their top bits, the fewest bits dropped that make everything fit. Each group is written
// as its members' mean (weighted by their pixels), which lies in the group's interval of
// 2^Shift values: no channel moves by more than 2^Shift - 1, so Shift goes only as far as
// MaxError allows. False when nothing fits within MaxError.
bool MergeRareColors(const THistogram& Hist, int MaxError, std::vector<std::uint32_t>& Palette,
                     std::vector<std::uint8_t>& Entry) {
  const std::size_t N = Hist.Colors.size();
  Entry.assign(N, 0);
  if (N <= 256) {
    Palette = Hist.Colors;
    for (std::size_t I = 0; I < N; ++I) Entry[I] = static_cast<std::uint8_t>(I);
    return true;
  }
  // Most frequent first, ties in the order first seen: sorted as one number each, the
  // count's complement above the colour's number.
  std::vector<std::uint64_t> Keys(N);
  for (std::size_t I = 0; I < N; ++I) Keys[I] = std::uint64_t{~Hist.Counts[I]} << 32 | I;
  std::sort(Keys.begin(), Keys.end());
  std::vector<std::uint32_t> Order(N);
  for (std::size_t I = 0; I < N; ++I) Order[I] = static_cast<std::uint32_t>(Keys[I]);
  for (int Shift = 1; Shift <= 8 && (1 << Shift) - 1 <= MaxError; ++Shift) {
    // The rare colours join the groups one by one, rarest first, until the exact ones
    // left and the groups fit.
    TKeyNumbers Groups(N);
    std::size_t Exact = N;
    while (Exact > 0 && Exact + Groups.Count() > 256)
      Groups.Number(Coarse(Hist.Colors[Order[--Exact]], Shift));
    if (Exact + Groups.Count() > 256) continue;
    Palette.clear();
    for (std::size_t I = 0; I < Exact; ++I) {
      Palette.push_back(Hist.Colors[Order[I]]);
      Entry[Order[I]] = static_cast<std::uint8_t>(I);
    }
    std::vector<std::array<std::uint64_t, 4>> Sums(Groups.Count());  // red, green, blue, pixels
    for (std::size_t I = Exact; I < N; ++I) {
      const std::uint32_t C = Hist.Colors[Order[I]], Count = Hist.Counts[Order[I]];
      const std::uint32_t G = Groups.Number(Coarse(C, Shift));
      Sums[G][0] += std::uint64_t{(C >> 16) & 0xFF} * Count;
      Sums[G][1] += std::uint64_t{(C >> 8) & 0xFF} * Count;
      Sums[G][2] += std::uint64_t{C & 0xFF} * Count;
      Sums[G][3] += Count;
      Entry[Order[I]] = static_cast<std::uint8_t>(Exact + G);
    }
    for (const auto& S : Sums) {
      auto Mean = [&](int Channel) {
        return static_cast<std::uint32_t>((S[Channel] + S[3] / 2) / S[3]);
      };
      Palette.push_back(Mean(0) << 16 | Mean(1) << 8 | Mean(2));
    }
    return true;
  }
  return false;
}

// Palette and indices of every pixel with each channel off by at most MaxError (0: exact),
// or false when that needs more than 256 entries. The palette lists the exact colours in
// the order they first turn up.
bool ToIndexedWithin(const std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride,
                     int MaxError, std::vector<std::uint32_t>& Palette,
                     std::vector<std::uint8_t>& Indices) {
  THistogram Hist;
  std::vector<std::uint8_t> Entry;
  // Exactly, a 257th colour already decides it.
  const std::size_t Limit = MaxError > 0 ? MaxCountedColors : 256;
  if (!CountColors(Pixels, Width, Height, Stride, Limit, Hist) ||
      !MergeRareColors(Hist, MaxError, Palette, Entry))
    return false;
  Indices.resize(static_cast<std::size_t>(Width) * Height);
  std::uint8_t* Out = Indices.data();
  for (const THistogram::TRun& Run : Hist.Runs) {
    std::memset(Out, Entry[Run.Color], Run.Length);
    Out += Run.Length;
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

std::string EncodePNG(const std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride,
                      int MaxColorError) {
  std::vector<std::uint32_t> Colors;
  std::vector<std::uint8_t> Indices;
  if (!ToIndexedWithin(Pixels, Width, Height, Stride, MaxColorError, Colors, Indices))
    Indices.clear();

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
    Plte.n_entries = static_cast<std::uint32_t>(Colors.size());
    for (std::size_t I = 0; I < Colors.size(); ++I) {
      const std::uint32_t C = Colors[I];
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
