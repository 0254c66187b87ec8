#include "cdata/namecompress.h"

#include <cstddef>

namespace orvchem {

// clang-format off
constexpr std::array<std::string_view, kNumFragments> kNameFragments{{
    // 7 letters, codes 128..
    "benzoyl", "deutero", "methoxy", "hydroxy", "bicyclo", "aldehyd", "phospho", "carboxy",
    "mercapt", "salicyl",
    // 6 letters, codes 138..
    "benzyl", "methyl", "propyl", "naphth", "ethoxy", "sulfid", "phenyl", "acetyl", "formyl",
    "anthra", "chinon", "pentyl", "heptyl", "saeure", "nitril", "nitrid", "phosph", "sulfon",
    "pyrrol", "phthal", "styrol", "erythr",
    // 5 letters, codes 160..
    "butyl", "ethyl", "indol", "nitro", "amino", "chlor", "ether", "fluor", "allyl", "tetra",
    "penta", "hepta", "furan", "hydro", "cyano", "hexyl", "octyl", "epoxy", "cyclo", "ester",
    "inden", "pyren", "lacto", "menth", "silic", "quino", "piper", "malon", "stear", "xanth",
    "xylol", "vinyl", "ortho", "ammon", "thren", "alpha", "gamma",
    // 4 letters, codes 197..
    "gluc", "brom", "imid", "mono", "hexa", "octa", "nona", "deca", "glyc", "thio", "carb",
    "oxim", "dien", "semi", "acid", "tolu", "tert", "anil", "para", "meta", "acet", "pyri",
    "oxid", "amid", "amin", "phen", "benz", "oxal", "keto", "prop", "tere", "prog", "terp",
    "quin", "meth", "imin", "fruc", "ilid", "hydr", "beta",
    // 3 letters, codes 237..
    "oxy", "per", "ose", "oyl", "iod", "lin", "sil", "tri", "iso", "oxo", "bis", "azo",
    // 2 letters, codes 249..
    "yl", "on", "en", "an", "ol", "di", "in",
}};
// clang-format on

namespace {

char CodeOf(std::size_t Entry) {
  return static_cast<char>(kFirstFragmentCode + Entry);
}

void FoldAsciiToLower(std::string& S) {
  for (char& C : S) {
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  }
}

// Every occurrence of Fragment in S, from the left, replaced by Code. A code byte is part of
// no fragment, so nothing before a replacement can start a new occurrence: searching on
// behind it finds what a search from the start would. One copy per fragment keeps long names
// linear, where erasing in place would move the rest of the name at every occurrence.
void ReplaceAll(std::string& S, std::string_view Fragment, char Code) {
  std::size_t Pos = S.find(Fragment);
  if (Pos == std::string::npos) return;
  std::string Out;
  Out.reserve(S.size());
  std::size_t From = 0;
  for (; Pos != std::string::npos; Pos = S.find(Fragment, From)) {
    Out.append(S, From, Pos - From);
    Out += Code;
    From = Pos + Fragment.size();
  }
  Out.append(S, From);
  S.swap(Out);
}

}  // namespace

std::string CompressChemName(const std::string& Name) {
  std::string S = Name;
  FoldAsciiToLower(S);
  for (std::size_t Entry = 0; Entry < kNameFragments.size(); ++Entry)
    ReplaceAll(S, kNameFragments[Entry], CodeOf(Entry));
  return S;
}

std::string DeCompressChemName(const std::string& Compressed) {
  // Fragments are plain letters, so one pass expands every code exactly once.
  std::string S;
  S.reserve(Compressed.size() * 2);
  for (const char C : Compressed) {
    const auto Byte = static_cast<unsigned char>(C);
    if (Byte >= kFirstFragmentCode) {
      S.append(kNameFragments[Byte - kFirstFragmentCode]);
    } else {
      S.push_back(C);
    }
  }
  return S;
}

}  // namespace orvchem
