/*
 * Tests the chemical-name compressor, which lowercases a name and replaces dictionary fragments
 * with single bytes 128 to 255, each being 128 plus the fragment's index in kNameFragments. Round
 * trips must give back the lowercased name, and the dictionary must run longest first and hold
 * only lowercase letters. Bytes of the name already at 128 or above pass through compression
 * unchanged and are expanded as codes on decompression.
 */
#include "cdata/namecompress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvchem {
namespace {

// Plain characters as they stand, fragment codes as numbers.
std::string Bytes(const std::vector<int>& Codes) {
  // Each int is cast to char, so values 128 to 255 land in the string as the single bytes the
  // compressor uses as codes.
  std::string S;
  for (const int C : Codes) S.push_back(static_cast<char>(C));
  return S;
}

TEST(NameCompressionTest, CompressesKnownNames) {
  struct Case {
    std::string Name;
    std::string Compressed;
  };
  // Codes replace pieces anywhere in a word, including both repeats in "dimethyldimethyl", and
  // letters no fragment covers stay as lowercase characters.
  const Case Cases[] = {
      {"Methanol", Bytes({231, 252, 253})},
      {"ethanol", Bytes({'e', 't', 'h', 252, 253})},
      {"Benzoic acid", Bytes({223, 'o', 'i', 'c', ' ', 211})},
      {"2-Chloro-4-nitrophenol", Bytes({'2', '-', 165, 'o', '-', '4', '-', 163, 222, 253})},
      {"acetylsalicylic acid", Bytes({145, 137, 'i', 'c', ' ', 211})},
      {"Diethyl ether", Bytes({254, 161, ' ', 166})},
      {"dimethyldimethyl", Bytes({254, 139, 254, 139})},
      {"XYZ", "xyz"},
      {"", ""},
  };
  for (const Case& C : Cases) {
    const std::string Compressed = CompressChemName(C.Name);
    EXPECT_EQ(Compressed, C.Compressed) << C.Name;
    std::string Lower = C.Name;
    for (char& Ch : Lower) Ch = static_cast<char>(std::tolower(static_cast<unsigned char>(Ch)));
    // Decompression is compared with the lowercased input, because the compressed form keeps no
    // case.
    EXPECT_EQ(DeCompressChemName(Compressed), Lower) << C.Name;
  }
}

TEST(NameCompressionTest, DictionaryOrderLongestFirst) {
  ASSERT_EQ(kNameFragments.size(), 128u);
  const struct {
    int Code;
    std::string_view Fragment;
  } Anchors[] = {{128, "benzoyl"}, {137, "salicyl"}, {138, "benzyl"}, {159, "erythr"},
                 {160, "butyl"},   {196, "gamma"},   {197, "gluc"},   {211, "acid"},
                 {236, "beta"},    {237, "oxy"},     {248, "azo"},    {249, "yl"},
                 {255, "in"}};
  for (const auto& A : Anchors) EXPECT_EQ(kNameFragments[A.Code - 128], A.Fragment) << A.Code;

  // The expected counts by length, 2 to 7 letters, add up to 7 + 12 + 40 + 37 + 22 + 10 = 128, the
  // whole dictionary.
  int PerLength[8] = {};
  for (std::size_t I = 0; I < kNameFragments.size(); ++I) {
    const std::string_view F = kNameFragments[I];
    if (I > 0) {
      EXPECT_LE(F.size(), kNameFragments[I - 1].size()) << F;
    }
    EXPECT_EQ(F.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string_view::npos) << F;
    ++PerLength[F.size()];
  }
  const int Expected[8] = {0, 0, 7, 12, 40, 37, 22, 10};
  for (int L = 0; L < 8; ++L) EXPECT_EQ(PerLength[L], Expected[L]) << L;
}

TEST(NameCompressionTest, EveryCodeExpandsToItsFragment) {
  for (int Code = 128; Code <= 255; ++Code) {
    // Plain letters on both sides show that a code expands in place without touching its
    // neighbours.
    EXPECT_EQ(DeCompressChemName(Bytes({'a', Code, 'z'})),
              "a" + std::string(kNameFragments[Code - 128]) + "z");
    // A lone fragment compresses back to its own code.
    EXPECT_EQ(CompressChemName(std::string(kNameFragments[Code - 128])), Bytes({Code}));
  }
}

TEST(NameCompressionTest, HighBytesOfTheNameAreReadAsCodes) {
  const std::string Latin1 = "caf\xE9";  // e acute in Latin-1 is byte 233, the code of "fruc"
  EXPECT_EQ(CompressChemName(Latin1), Latin1);
  EXPECT_EQ(DeCompressChemName(Latin1), "caffruc");
}

}  // namespace
}  // namespace orvchem

namespace orvchem {
namespace {

// A name of many fragments compresses piece by piece as its parts do, also where it runs to
// megabytes (every occurrence replaced in one pass over the name).
TEST(NameCompressionTest, LongNamesCompressAsTheirParts) {
  const std::string Part = "2-Methylpropanoic acid, ethyl ester; ";
  std::string Name, Expected;
  for (int I = 0; I < 30000; ++I) {
    Name += Part;
    // The expected text is built copy by copy, so the test requires that no fragment match across
    // the boundary between two copies.
    Expected += CompressChemName(Part);
  }
  EXPECT_EQ(CompressChemName(Name), Expected);
  // Only the length is compared, since decompression returns the name lowercased, which keeps the
  // original length.
  EXPECT_EQ(DeCompressChemName(CompressChemName(Name)).size(), Name.size());
}

}  // namespace
}  // namespace orvchem
