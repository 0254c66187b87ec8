/*
 * Builds an 8-bit RGB PNG file in memory from 32-bit pixels without a compression library.
 * EncodePNGBefore filters each row and feeds the filtered bytes to TRunDeflater. The deflater
 * writes a single zlib stream holding one fixed-code deflate block, whose only back-references
 * repeat the previous byte. The stream is then cut into IDAT chunks, and PutChunk frames every
 * chunk with its big-endian length and a CRC. The deflater must exist before any byte is fed, and
 * Finish must be called once after the last byte, because the constructor writes the stream header
 * and Finish writes the end code, padding and checksum.
 */
#include "baseline/png_before.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace orvchem::bench {

namespace {

// Builds the 256-entry lookup for the byte-at-a-time CRC below. Each entry is its index shifted
// right eight times, XORed with the constant whenever the dropped bit was 1.
std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> T{};
  for (std::uint32_t N = 0; N < 256; ++N) {
    std::uint32_t C = N;
    for (int K = 0; K < 8; ++K) C = (C & 1) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
    T[N] = C;
  }
  return T;
}

// Starts from all ones and inverts at the end. From lets PutChunk skip the four length bytes
// already in Out, because a chunk's CRC covers only its type and data.
std::uint32_t Crc32(const std::string& Bytes, std::size_t From) {
  static const std::array<std::uint32_t, 256> Table = MakeCrcTable();
  std::uint32_t C = 0xFFFFFFFFu;
  for (std::size_t I = From; I < Bytes.size(); ++I)
    C = Table[(C ^ static_cast<unsigned char>(Bytes[I])) & 0xFF] ^ (C >> 8);
  return C ^ 0xFFFFFFFFu;
}

void PutBE32(std::string& Out, std::uint32_t V) {
  Out.push_back(static_cast<char>(V >> 24));
  Out.push_back(static_cast<char>(V >> 16));
  Out.push_back(static_cast<char>(V >> 8));
  Out.push_back(static_cast<char>(V));
}

// Length counts the data only, so IEND with no data gets length 0. Start marks where the type
// begins.
void PutChunk(std::string& Out, const char* Type, const char* Data, std::size_t Length) {
  PutBE32(Out, static_cast<std::uint32_t>(Length));
  const std::size_t Start = Out.size();
  Out.append(Type, 4);
  Out.append(Data, Length);
  PutBE32(Out, Crc32(Out, Start));
}

// Reverses the low Length bits, so Code 0b110 with Length 3 gives 0b011. PutBits emits least
// significant bit first, so each Huffman code is stored reversed.
std::uint32_t ReverseBits(std::uint32_t Code, int Length) {
  std::uint32_t R = 0;
  for (int I = 0; I < Length; ++I) R |= ((Code >> I) & 1u) << (Length - 1 - I);
  return R;
}

// The fixed Huffman code of deflate, bit-reversed for least-significant-first output.
struct TFixedCode {
  std::array<std::uint16_t, 288> Code;
  std::array<std::uint8_t, 288> Length;
};

// Worked case: V = 65 falls in the first range and gets code 0x30 + 65 = 0x71 of length 8. Values
// 256 and up are the end code and the length symbols used by PutLength.
TFixedCode MakeFixedCode() {
  TFixedCode F{};
  for (int V = 0; V < 288; ++V) {
    std::uint32_t Code;
    int Len;
    if (V < 144) {
      Code = 0x30 + V, Len = 8;
    } else if (V < 256) {
      Code = 0x190 + (V - 144), Len = 9;
    } else if (V < 280) {
      Code = V - 256, Len = 7;
    } else {
      Code = 0xC0 + (V - 280), Len = 8;
    }
    F.Code[V] = static_cast<std::uint16_t>(ReverseBits(Code, Len));
    F.Length[V] = static_cast<std::uint8_t>(Len);
  }
  return F;
}

// Holds the smallest length of each symbol 257..285. LengthExtra gives how many extra bits add to
// that length, and the last symbol stands for 258 alone.
constexpr std::array<std::uint16_t, 29> LengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// A zlib stream of one fixed-code deflate block whose only matches repeat the byte
// before (distance 1).
class TRunDeflater {
 public:
  // The header bytes go straight into FOut before any bit passes through PutBits, while the output
  // is still byte-aligned.
  explicit TRunDeflater(std::string& Out) : FOut(Out) {
    FOut.push_back(0x78);
    FOut.push_back(0x01);
    PutBits(1, 1);  // last block
    PutBits(1, 2);  // fixed codes
  }

  void Feed(const unsigned char* Data, std::size_t N) {
    std::size_t I = 0;
    while (I < N) {
      const unsigned char B = Data[I];
      const std::size_t Run = RunLength(Data + I, N - I);
      FeedRun(B, Run);
      I += Run;
    }
  }

  // N copies of the byte B.
  void FeedRun(unsigned char B, std::size_t N) {
    if (N == 0) return;
    AdlerRun(B, N);
    // A new byte must first go out as a literal, because a distance-1 match can only copy a byte
    // already written. For AAAA after B this gives a literal A and FRun = 3. A run of FLast's byte
    // adds all N copies to FRun, even across Feed calls.
    if (static_cast<int>(B) != FLast) {
      FlushRun();
      PutSymbol(B);
      FLast = B;
      --N;
    }
    FRun += N;
  }

  void Finish() {
    FlushRun();
    PutSymbol(256);
    // FBitCount is below 8 after every PutBits, so this pads 1 to 7 zero bits.
    if (FBitCount > 0) PutBits(0, 8 - FBitCount % 8);
    // N = 0 takes the closed-form branch with M and Triangle both zero. Neither sum changes, but
    // both are reduced before they are written.
    AdlerRun(0, 0);
    PutBE32(FOut, static_cast<std::uint32_t>((FAdlerB << 16) | FAdlerA));
  }

 private:
  // Number of bytes from Data on equal to the first, at least 1; eight at a time.
  static std::size_t RunLength(const unsigned char* Data, std::size_t N) {
    // Data[0] is copied into all eight bytes, so one 64-bit compare checks eight bytes. memcpy
    // reads the word whatever the alignment.
    const std::uint64_t Pattern = 0x0101010101010101ull * Data[0];
    std::size_t I = 1;
    while (I + 8 <= N) {
      std::uint64_t Word;
      std::memcpy(&Word, Data + I, 8);
      if (Word != Pattern) break;
      I += 8;
    }
    while (I < N && Data[I] == Data[0]) ++I;
    return I;
  }

  // The Adler-32 sums after N copies of B, in closed form, so that long runs cost no
  // more than single bytes.
  void AdlerRun(unsigned char B, std::size_t N) {
    constexpr std::uint64_t Mod = 65521;
    // The modulo is deferred for up to 4096 single bytes. FAdlerA grows by at most 255 per byte,
    // so the 64-bit sums cannot overflow in that span.
    if (N == 1) {
      FAdlerA += B;
      FAdlerB += FAdlerA;
      if (++FPending < 4096) return;
    } else {
      // N copies of byte B add N*B to FAdlerA, and add N*FAdlerA + B*(1+...+N) to FAdlerB.
      // Example: sums 1 and 0 with three bytes of 2 give 7 and 3 + 2*6 = 15, matching (3,3),
      // (5,8), (7,15) summed one byte at a time.
      const std::uint64_t M = N % Mod;
      const std::uint64_t Triangle = ((static_cast<std::uint64_t>(N) * (N + 1)) / 2) % Mod;
      FAdlerB = (FAdlerB % Mod + M * (FAdlerA % Mod) + B * Triangle) % Mod;
      FAdlerA = (FAdlerA + static_cast<std::uint64_t>(B) * M) % Mod;
    }
    FAdlerA %= Mod;
    FAdlerB %= Mod;
    FPending = 0;
  }

  void PutBits(std::uint32_t Bits, int N) {
    FBits |= static_cast<std::uint64_t>(Bits) << FBitCount;
    FBitCount += N;
    while (FBitCount >= 8) {
      FOut.push_back(static_cast<char>(FBits & 0xFF));
      FBits >>= 8;
      FBitCount -= 8;
    }
  }

  void PutSymbol(int V) { PutBits(Code().Code[V], Code().Length[V]); }

  void FlushRun() {
    // A match covers at most 258 bytes. FRun = 600 gives 258, 258 and a match of 84. FRun = 260
    // gives 258 and then two literals, since a match needs at least 3.
    while (FRun >= 258) {
      PutLength(258);
      FRun -= 258;
    }
    if (FRun >= 3) {
      PutLength(FRun);
    } else {
      for (std::size_t I = 0; I < FRun; ++I) PutSymbol(FLast);
    }
    FRun = 0;
  }

  // A match of Length (3..258) bytes, one byte back.
  void PutLength(std::size_t Length) {
    // Finds the last K whose base is at most Length. 84 lies between 83 and 99, so K = 21, the
    // symbol is 278, and 84 - 83 = 1 goes in 4 extra bits.
    int K = 0;
    while (K + 1 < 29 && LengthBase[K + 1] <= Length) ++K;
    PutSymbol(257 + K);
    PutBits(static_cast<std::uint32_t>(Length - LengthBase[K]), LengthExtra[K]);
    PutBits(0, 5);  // distance code 0: one byte back
  }

  static const TFixedCode& Code() {
    static const TFixedCode Fixed = MakeFixedCode();
    return Fixed;
  }

  std::string& FOut;
  std::uint64_t FBits = 0;
  int FBitCount = 0;
  // Starts at -1, which matches no byte, so the first byte fed always goes out as a literal.
  int FLast = -1;
  // Copies of FLast still owed as matches, written by FlushRun.
  std::size_t FRun = 0;
  std::uint64_t FAdlerA = 1, FAdlerB = 0;
  int FPending = 0;  // single bytes summed since the last reduction
};

}  // namespace

std::string EncodePNGBefore(const std::uint32_t* Pixels, int Width, int Height,
                            std::ptrdiff_t Stride) {
  std::string Out("\x89PNG\r\n\x1a\n", 8);
  std::string Header;
  PutBE32(Header, static_cast<std::uint32_t>(Width));
  PutBE32(Header, static_cast<std::uint32_t>(Height));
  Header.append({8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
  PutChunk(Out, "IHDR", Header.data(), Header.size());

  std::string Z;
  TRunDeflater Deflater(Z);
  // Each row is a filter byte followed by three bytes per pixel, so a 100-pixel row is 301 bytes.
  const std::size_t RowBytes = static_cast<std::size_t>(Width) * 3;
  std::vector<unsigned char> Row(RowBytes + 1), Filtered(RowBytes + 1);
  for (int Y = 0; Y < Height; ++Y) {
    const std::uint32_t* P = Pixels + Y * Stride;
    // A row equal to the one above goes as "up" (all zeros); any other as "sub", which
    // turns runs of one colour into zeros.
    bool SameAsAbove =
        Y > 0 && std::equal(P, P + Width, P - Stride, [](std::uint32_t A, std::uint32_t B) {
          return ((A ^ B) & 0xFFFFFF) == 0;
        });
    if (!SameAsAbove) {
      for (int X = 0; X < Width; ++X) {
        unsigned char* D = &Row[1 + 3 * static_cast<std::size_t>(X)];
        D[0] = static_cast<unsigned char>(P[X] >> 16);
        D[1] = static_cast<unsigned char>(P[X] >> 8);
        D[2] = static_cast<unsigned char>(P[X]);
      }
    }
    if (SameAsAbove) {
      // Writes filter byte 2 followed by all-zero differences, fed as runs so no row buffer is
      // needed.
      Deflater.FeedRun(2, 1);
      Deflater.FeedRun(0, RowBytes);
      continue;
    }
    Filtered[0] = 1;
    for (std::size_t I = 1; I <= RowBytes; ++I)
      Filtered[I] = static_cast<unsigned char>(Row[I] - (I > 3 ? Row[I - 3] : 0));
    Deflater.Feed(Filtered.data(), Filtered.size());
  }
  Deflater.Finish();
  // Decoders join consecutive IDAT chunks, so 2.5 MiB of stream goes out as chunks of 1, 1 and 0.5
  // MiB.
  constexpr std::size_t MaxChunk = 1 << 20;
  for (std::size_t At = 0; At < Z.size(); At += MaxChunk)
    PutChunk(Out, "IDAT", Z.data() + At, std::min(MaxChunk, Z.size() - At));
  PutChunk(Out, "IEND", "", 0);
  return Out;
}

}  // namespace orvchem::bench
