#pragma once
// Compact storage of chemical names: frequent fragments ("methyl", "chlor", "acid", "yl")
// become single bytes 128 to 255; bytes 0 to 127 stay plain text. Compression folds ASCII
// letters to lower case, so expansion gives back the lower-case name.

#include <array>
#include <string>
#include <string_view>

namespace orvchem {

constexpr int kFirstFragmentCode = 128;
constexpr int kNumFragments = 128;

// The fragment dictionary: entry i stands for the byte kFirstFragmentCode + i. Longest
// fragments first, which is also the order compression tries them in.
extern const std::array<std::string_view, kNumFragments> kNameFragments;

std::string CompressChemName(const std::string& Name);
// Every byte from 128 up is taken as a fragment code, also one that was a letter (for
// example Latin-1) of the name before compression.
std::string DeCompressChemName(const std::string& Compressed);

}  // namespace orvchem
