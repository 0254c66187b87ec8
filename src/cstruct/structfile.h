#pragma once
// What callers of the structure file readers and writers of TCTab need: the text file and
// stream classes, and the property items that an SD file record carries.
//
// Layouts written:
// - MDL connection table and molfile (V2000): coordinates as the table holds them (%10.4f,
//   fewer places or an exponent where a value needs the room), symbol left-aligned in
//   columns 32-34 ("*" for an atom without element), mass difference in columns 35-36 and
//   charge code in columns 37-39, each bond once. The molfile adds "M  CHG" and "M  ISO"
//   lines, for other toolkits, and "M  END". Header line 2 holds User (2 characters),
//   ProgName (8), a blank date, the dimension code ("2D", or "3D" when a z is set) and
//   Regnum in columns 47-52 (omitted when 0); line 3 is comment.
// - "CONTAB": "/CONTAB L A", the name in lines of at most 70 characters behind one blank,
//   then per atom "index AtNum AtWeight Attrib Charge x y z" and "c neighbours types".
// - MolConnX: a plain listing for the MolConnX descriptor program and for people:
//     MOLCONNX <MolID> <atoms> <bonds>          MolID numbers the structure in a file that
//     NAME <name>                               holds several (1, 2, ... per record)
//     ATOM <index> <symbol> <mass> <charge> <neighbours...>
//     BOND <first> <second> <type>              each bond once, type 1/2/3/4 (4 aromatic)
//     END
//   No operation reads it back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cstruct/ctab.h"
#include "framework/stream.h"
#include "framework/textfile.h"
#include "support/onebased.h"

namespace orvchem {

// A short string of at most MaxLen one-byte characters, held in place (trivially
// copyable); longer texts are cut.
template <std::size_t MaxLen>
struct ShortString {
  std::uint8_t Length;
  std::array<char, MaxLen> Chars;

  std::string_view View() const { return std::string_view(Chars.data(), Length); }
  bool Empty() const { return Length == 0; }
  void Assign(std::string_view Text) {
    Length = static_cast<std::uint8_t>(Text.size() < MaxLen ? Text.size() : MaxLen);
    for (std::size_t I = 0; I < Length; ++I) Chars[I] = Text[I];
  }
  void Clear() { Length = 0; }
};

// One numeric data item of an SD file record; an empty ID marks a free slot.
struct TPropRec {
  ShortString<15> ID;
  double Par;
};

inline constexpr int MaxProps = 20;
using TProps = OneBased<TPropRec, MaxProps>;

// The data items whose values ReadFromMDLSDFile collects, in slot-search order.
inline constexpr OneBased<std::string_view, MaxProps> PropKeys{
    {"MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
     "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"}};

// Number of bonds of the valid atoms, each pair once (as the writers list them).
int BondCount(const TCTab& Tab);

}  // namespace orvchem
