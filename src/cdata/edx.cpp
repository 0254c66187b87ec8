#include "cdata/edx.h"

#include <array>
#include <cstddef>

namespace orvchem {
namespace {

constexpr std::int32_t kFirstEDXElement = 4;
constexpr std::int32_t kLastEDXElement = 92;
// Room for every line of the table (147 are stored).
constexpr std::size_t kMaxEDXLines = 184;

struct EDXRow {
  double K;
  double L;
  double M;
};

// clang-format off
constexpr std::array<EDXRow, kLastEDXElement - kFirstEDXElement + 1> kEDXLines{{
    {0.11, 0.0, 0.0},  // 4 Be
    {0.183, 0.0, 0.0},  // 5 B
    {0.277, 0.0, 0.0},  // 6 C
    {0.392, 0.0, 0.0},  // 7 N
    {0.525, 0.0, 0.0},  // 8 O
    {0.677, 0.0, 0.0},  // 9 F
    {0.848, 0.0, 0.0},  // 10 Ne
    {1.041, 0.0, 0.0},  // 11 Na
    {1.253, 0.0, 0.0},  // 12 Mg
    {1.486, 0.0, 0.0},  // 13 Al
    {1.739, 0.0, 0.0},  // 14 Si
    {2.013, 0.0, 0.0},  // 15 P
    {2.307, 0.0, 0.0},  // 16 S
    {2.621, 0.0, 0.0},  // 17 Cl
    {2.957, 0.0, 0.0},  // 18 Ar
    {3.312, 0.0, 0.0},  // 19 K
    {3.69, 0.0, 0.0},  // 20 Ca
    {4.088, 0.395, 0.0},  // 21 Sc
    {4.508, 0.452, 0.0},  // 22 Ti
    {4.949, 0.511, 0.0},  // 23 V
    {5.411, 0.573, 0.0},  // 24 Cr
    {5.894, 0.637, 0.0},  // 25 Mn
    {6.398, 0.705, 0.0},  // 26 Fe
    {6.924, 0.776, 0.0},  // 27 Co
    {7.471, 0.851, 0.0},  // 28 Ni
    {8.04, 0.93, 0.0},  // 29 Cu
    {8.63, 1.012, 0.0},  // 30 Zn
    {9.241, 1.098, 0.0},  // 31 Ga
    {9.874, 1.188, 0.0},  // 32 Ge
    {10.53, 1.282, 0.0},  // 33 As
    {11.207, 1.379, 0.0},  // 34 Se
    {11.907, 1.48, 0.0},  // 35 Br
    {12.631, 1.586, 0.0},  // 36 Kr
    {13.373, 1.694, 0.0},  // 37 Rb
    {14.14, 1.806, 0.0},  // 38 Sr
    {14.931, 1.922, 0.0},  // 39 Y
    {15.744, 2.042, 0.0},  // 40 Zr
    {16.581, 2.166, 0.0},  // 41 Nb
    {17.441, 2.293, 0.0},  // 42 Mo
    {18.325, 2.424, 0.0},  // 43 Tc
    {19.233, 2.558, 0.0},  // 44 Ru
    {0.0, 2.696, 0.0},  // 45 Rh
    {0.0, 2.838, 0.0},  // 46 Pd
    {0.0, 2.984, 0.0},  // 47 Ag
    {0.0, 3.133, 0.0},  // 48 Cd
    {0.0, 3.286, 0.368},  // 49 In
    {0.0, 3.443, 0.691},  // 50 Sn
    {0.0, 3.604, 0.733},  // 51 Sb
    {0.0, 3.769, 0.778},  // 52 Te
    {0.0, 3.937, 0.0},  // 53 I
    {0.0, 4.109, 0.0},  // 54 Xe
    {0.0, 4.286, 0.0},  // 55 Cs
    {0.0, 4.465, 0.972},  // 56 Ba
    {0.0, 4.65, 0.833},  // 57 La
    {0.0, 4.839, 0.883},  // 58 Ce
    {0.0, 5.033, 0.929},  // 59 Pr
    {0.0, 5.229, 0.978},  // 60 Nd
    {0.0, 5.432, 0.0},  // 61 Pm
    {0.0, 5.635, 1.081},  // 62 Sm
    {0.0, 5.845, 1.131},  // 63 Eu
    {0.0, 6.056, 1.185},  // 64 Gd
    {0.0, 6.272, 1.24},  // 65 Tb
    {0.0, 6.494, 1.293},  // 66 Dy
    {0.0, 6.719, 1.347},  // 67 Ho
    {0.0, 6.947, 1.405},  // 68 Er
    {0.0, 7.179, 1.462},  // 69 Tm
    {0.0, 7.414, 1.521},  // 70 Yb
    {0.0, 7.654, 1.581},  // 71 Lu
    {0.0, 7.898, 1.644},  // 72 Hf
    {0.0, 8.145, 1.709},  // 73 Ta
    {0.0, 8.396, 1.774},  // 74 W
    {0.0, 8.651, 1.842},  // 75 Re
    {0.0, 8.91, 1.914},  // 76 Os
    {0.0, 9.174, 1.977},  // 77 Ir
    {0.0, 9.441, 2.048},  // 78 Pt
    {0.0, 9.712, 2.12},  // 79 Au
    {0.0, 9.987, 2.195},  // 80 Hg
    {0.0, 10.267, 2.267},  // 81 Tl
    {0.0, 10.55, 2.342},  // 82 Pb
    {0.0, 10.837, 2.419},  // 83 Bi
    {0.0, 11.129, 0.0},  // 84 Po
    {0.0, 11.425, 0.0},  // 85 At
    {0.0, 11.725, 0.0},  // 86 Rn
    {0.0, 12.029, 0.0},  // 87 Fr
    {0.0, 12.34, 0.0},  // 88 Ra
    {0.0, 12.65, 0.0},  // 89 Ac
    {0.0, 12.967, 2.991},  // 90 Th
    {0.0, 13.288, 3.077},  // 91 Pa
    {0.0, 13.612, 3.164},  // 92 U
}};
// clang-format on

const EDXRow& EDXEntry(std::int32_t AtNum) {
  return kEDXLines[static_cast<std::size_t>(AtNum - kFirstEDXElement)];
}

}  // namespace

std::int32_t GetEDXLines(std::int32_t AtNum, double& KLine, double& LLine, double& MLine) {
  KLine = 0.0;
  LLine = 0.0;
  MLine = 0.0;
  if (AtNum < kFirstEDXElement || AtNum > kLastEDXElement) return -1;
  const EDXRow& Row = EDXEntry(AtNum);
  KLine = Row.K;
  LLine = Row.L;
  MLine = Row.M;
  return (KLine > 0.0) + (LLine > 0.0) + (MLine > 0.0);
}

std::int32_t GetEDXLines(double LowEnergy, double HighEnergy, TDoubleArray& Energies,
                         TIntArray& AtNums) {
  Energies.resize(kMaxEDXLines);
  AtNums.resize(kMaxEDXLines);
  std::size_t Found = 0;
  for (std::int32_t Z = kFirstEDXElement; Z <= kLastEDXElement; ++Z) {
    const EDXRow& Row = EDXEntry(Z);
    for (const double Energy : {Row.K, Row.L, Row.M}) {
      if (Energy > 0.0 && LowEnergy <= Energy && Energy <= HighEnergy) {
        Energies[Found] = Energy;
        AtNums[Found] = Z;
        ++Found;
      }
    }
  }
  Energies.resize(Found);
  AtNums.resize(Found);

  TIntArray Order;
  SortArray(true, Energies, Order);
  const TIntArray Unsorted = AtNums;
  for (std::size_t K = 0; K < Found; ++K) {
    AtNums[K] = Unsorted[static_cast<std::size_t>(Order[K] - 1)];
  }
  return static_cast<std::int32_t>(Found);
}

}  // namespace orvchem
