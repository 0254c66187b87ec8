/*
 * Maps atomic numbers to stored ground-state electron configurations, and can write out a leading
 * noble-gas core as its subshells. ShortElectronConfig indexes a one-based table of strings after
 * a range check. FullElectronConfig takes that string and replaces a leading bracketed core with
 * the matching subshell list from kCores. Numbers outside the range give empty text from both.
 */
#include "cdata/configuration.h"

#include <array>
#include <string_view>

#include "cdata/elements.h"
#include "support/onebased.h"

namespace orvchem {
namespace {

// clang-format off
constexpr OneBased<std::string_view, kMaxAtomicNumber> kConfigurations{{{
    "1s1",  // 1
    "1s2",  // 2
    "[He] 2s1",  // 3
    "[He] 2s2",  // 4
    "[He] 2s2 2p1",  // 5
    "[He] 2s2 2p2",  // 6
    "[He] 2s2 2p3",  // 7
    "[He] 2s2 2p4",  // 8
    "[He] 2s2 2p5",  // 9
    "[He] 2s2 2p6",  // 10
    "[Ne] 3s1",  // 11
    "[Ne] 3s2",  // 12
    "[Ne] 3s2 3p1",  // 13
    "[Ne] 3s2 3p2",  // 14
    "[Ne] 3s2 3p3",  // 15
    "[Ne] 3s2 3p4",  // 16
    "[Ne] 3s2 3p5",  // 17
    "[Ne] 3s2 3p6",  // 18
    "[Ar] 4s1",  // 19
    "[Ar] 4s2",  // 20
    "[Ar] 3d1 4s2",  // 21
    "[Ar] 3d2 4s2",  // 22
    "[Ar] 3d3 4s2",  // 23
    "[Ar] 3d5 4s1",  // 24
    "[Ar] 3d5 4s2",  // 25
    "[Ar] 3d6 4s2",  // 26
    "[Ar] 3d7 4s2",  // 27
    "[Ar] 3d8 4s2",  // 28
    "[Ar] 3d10 4s1",  // 29
    "[Ar] 3d10 4s2",  // 30
    "[Ar] 3d10 4s2 4p1",  // 31
    "[Ar] 3d10 4s2 4p2",  // 32
    "[Ar] 3d10 4s2 4p3",  // 33
    "[Ar] 3d10 4s2 4p4",  // 34
    "[Ar] 3d10 4s2 4p5",  // 35
    "[Ar] 3d10 4s2 4p6",  // 36
    "[Kr] 5s1",  // 37
    "[Kr] 5s2",  // 38
    "[Kr] 4d1 5s2",  // 39
    "[Kr] 4d2 5s2",  // 40
    "[Kr] 4d4 5s1",  // 41
    "[Kr] 4d5 5s1",  // 42
    "[Kr] 4d6 5s1",  // 43
    "[Kr] 4d7 5s1",  // 44
    "[Kr] 4d8 5s1",  // 45
    "[Kr] 4d10",  // 46
    "[Kr] 4d10 5s1",  // 47
    "[Kr] 4d10 5s2",  // 48
    "[Kr] 4d10 5s2 5p1",  // 49
    "[Kr] 4d10 5s2 5p2",  // 50
    "[Kr] 4d10 5s2 5p3",  // 51
    "[Kr] 4d10 5s2 5p4",  // 52
    "[Kr] 4d10 5s2 5p5",  // 53
    "[Kr] 4d10 5s2 5p6",  // 54
    "[Xe] 6s1",  // 55
    "[Xe] 6s2",  // 56
    "[Xe] 5d1 6s2",  // 57
    "[Xe] 4f2 6s2",  // 58
    "[Xe] 4f3 6s2",  // 59
    "[Xe] 4f4 6s2",  // 60
    "[Xe] 4f5 6s2",  // 61
    "[Xe] 4f6 6s2",  // 62
    "[Xe] 4f7 6s2",  // 63
    "[Xe] 4f7 5d1 6s2",  // 64
    "[Xe] 4f9 6s2",  // 65
    "[Xe] 4f10 6s2",  // 66
    "[Xe] 4f11 6s2",  // 67
    "[Xe] 4f12 6s2",  // 68
    "[Xe] 4f13 6s2",  // 69
    "[Xe] 4f14 6s2",  // 70
    "[Xe] 4f14 5d1 6s2",  // 71
    "[Xe] 4f14 5d2 6s2",  // 72
    "[Xe] 4f14 5d3 6s2",  // 73
    "[Xe] 4f14 5d4 6s2",  // 74
    "[Xe] 4f14 5d5 6s2",  // 75
    "[Xe] 4f14 5d6 6s2",  // 76
    "[Xe] 4f14 5d7 6s2",  // 77
    "[Xe] 4f14 5d9 6s1",  // 78
    "[Xe] 4f14 5d10 6s1",  // 79
    "[Xe] 4f14 5d10 6s2",  // 80
    "[Xe] 4f14 5d10 6s2 6p1",  // 81
    "[Xe] 4f14 5d10 6s2 6p2",  // 82
    "[Xe] 4f14 5d10 6s2 6p3",  // 83
    "[Xe] 4f14 5d10 6s2 6p4",  // 84
    "[Xe] 4f14 5d10 6s2 6p5",  // 85
    "[Xe] 4f14 5d10 6s2 6p6",  // 86
    "[Rn] 7s1",  // 87
    "[Rn] 7s2",  // 88
    "[Rn] 6d1 7s2",  // 89
    "[Rn] 6d2 7s2",  // 90
    "[Rn] 5f2 6d1 7s2",  // 91
    "[Rn] 5f3 6d1 7s2",  // 92
    "[Rn] 5f4 6d1 7s2",  // 93
    "[Rn] 5f6 7s2",  // 94
    "[Rn] 5f7 7s2",  // 95
    "[Rn] 5f7 6d1 7s2",  // 96
    "[Rn] 5f9 7s2",  // 97
    "[Rn] 5f10 7s2",  // 98
    "[Rn] 5f11 7s2",  // 99
    "[Rn] 5f12 7s2",  // 100
    "[Rn] 5f13 7s2",  // 101
    "[Rn] 5f14 7s2",  // 102
    "[Rn] 5f14 6d1 7s2",  // 103
}}};
// clang-format on

struct CoreExpansion {
  // The tag as it begins a stored configuration, such as "[Ar]".
  std::string_view Core;
  // The subshells that replace the tag, without a trailing blank.
  std::string_view Subshells;
};

// Tried in this order; the core must stand at the very start of the configuration.
constexpr std::array<CoreExpansion, 6> kCores{{
    {"[He]", "1s2"},
    {"[Ne]", "1s2 2s2 2p6"},
    {"[Ar]", "1s2 2s2 2p6 3s2 3p6"},
    {"[Kr]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6"},
    {"[Xe]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6"},
    {"[Rn]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6"},
}};

}  // namespace

std::string ShortElectronConfig(std::int32_t AtNum) {
  // The range check comes before indexing, so out-of-range numbers never reach the table.
  if (AtNum < 1 || AtNum > kMaxAtomicNumber) return {};
  return std::string(kConfigurations[static_cast<std::size_t>(AtNum)]);
}

std::string FullElectronConfig(std::int32_t AtNum) {
  const std::string Short = ShortElectronConfig(AtNum);
  for (const CoreExpansion& Core : kCores) {
    // Each stored string begins with at most one tag, so the first match is the only one. For 26,
    // "[Ar] 3d6 4s2" becomes "1s2 2s2 2p6 3s2 3p6 3d6 4s2".
    if (Short.starts_with(Core.Core)) {
      // The blank behind the bracketed core stays as the separator.
      std::string Full(Core.Subshells);
      // Copies from just behind the tag, so the leading blank separates the expanded core from the
      // rest.
      Full.append(Short, Core.Core.size());
      return Full;
    }
  }
  // Entries without a core (atomic numbers 1 and 2) come back as stored, and so does the empty
  // text for a number out of range.
  return Short;
}

}  // namespace orvchem
