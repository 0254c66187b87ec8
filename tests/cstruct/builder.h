#pragma once
// Test molecules in one line.
//
//   TCTab Tab(nullptr);
//   BuildCTab(Tab, "C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1");      // cyclohexane
//   BuildCTab(Tab, "C C O", "1-2 2-3", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
//   BuildCTab(Tab, Benzene);                                         // a named molecule
//
// Atoms: element symbols separated by blanks. A symbol may carry a mass number in front
// ("13C") and a charge behind ("N+", "O-", "Fe++"). AtWeight is the given mass number or
// else the element's integer weight, as the file readers store it.
// Bonds: "a-b" single, "a=b" double, "a#b" triple, "a:b" aromatic, separated by blanks.
// Each bond is entered on atom a in the order written and then completed on atom b with
// MakeSymmetricConnections, as the file readers do. So atom a lists its bonds in the order
// written, followed by the bonds that name it second: in "1-2 2-3 ... 6-1" each atom's first
// place names the next atom round the ring.
// Coordinates (optional): one {x, y, z} per atom; atoms without one stay at 0.
// The table is Cleared first (which fires OnChange); the rest fires nothing. Returns false
// (leaving a partly built table) for an unknown symbol, a malformed bond or too many atoms.

#include <array>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cdata/elements.h"
#include "cstruct/ctab.h"

namespace orvchem::test {

struct Molecule {
  const char* Atoms;
  const char* Bonds;
};

inline constexpr Molecule Cyclohexane{"C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1"};
inline constexpr Molecule Benzene{"C C C C C C", "1:2 2:3 3:4 4:5 5:6 6:1"};
inline constexpr Molecule Toluene{"C C C C C C C", "1:2 2:3 3:4 4:5 5:6 6:1 1-7"};
inline constexpr Molecule Naphthalene{"C C C C C C C C C C",
                                      "1:2 2:3 3:4 4:5 5:6 6:1 5:7 7:8 8:9 9:10 10:6"};
inline constexpr Molecule Cubane{"C C C C C C C C",
                                 "1-2 2-3 3-4 4-1 5-6 6-7 7-8 8-5 1-5 2-6 3-7 4-8"};
// Gonane, the steroid skeleton: rings A, B, C of six atoms and D of five.
inline constexpr Molecule Steroid{
    "C C C C C C C C C C C C C C C C C",
    "1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 10-1 5-10 9-11 11-12 12-13 13-14 14-8 14-15 15-16 "
    "16-17 17-13"};
inline constexpr Molecule Propane{"C C C", "1-2 2-3"};
inline constexpr Molecule Ethanol{"C C O", "1-2 2-3"};

// Bonds of a strip of NRings linearly fused six-membered rings (4 NRings + 2 atoms):
// top row 1..2n+1, bottom row 2n+2..4n+2, rungs at every other atom.
inline std::string FusedStripBonds(int NRings) {
  const int Row = 2 * NRings + 1;
  std::string Bonds;
  for (int I = 1; I < Row; ++I) {
    Bonds += std::to_string(I) + "-" + std::to_string(I + 1) + " ";
    Bonds += std::to_string(Row + I) + "-" + std::to_string(Row + I + 1) + " ";
  }
  for (int I = 1; I <= Row; I += 2)
    Bonds += std::to_string(I) + "-" + std::to_string(Row + I) + " ";
  return Bonds;
}

// A case's name as a test name: its letters and digits.
inline std::string TestName(const char* Name) {
  std::string Out;
  for (const char* P = Name; *P != '\0'; ++P)
    if (std::isalnum(static_cast<unsigned char>(*P))) Out += *P;
  return Out;
}

inline std::string RepeatAtom(const char* Symbol, int N) {
  std::string Atoms;
  for (int I = 0; I < N; ++I) Atoms += std::string(I ? " " : "") + Symbol;
  return Atoms;
}

namespace detail {

inline bool ParseAtom(const std::string& Token, CTElem& AE) {
  std::size_t Pos = 0;
  int Mass = 0;
  while (Pos < Token.size() && std::isdigit(static_cast<unsigned char>(Token[Pos]))) {
    Mass = Mass * 10 + (Token[Pos++] - '0');
  }
  std::size_t End = Pos;
  while (End < Token.size() && std::isalpha(static_cast<unsigned char>(Token[End]))) ++End;
  const int AtNum = AtomicNumber(Token.substr(Pos, End - Pos));
  if (AtNum == 0) return false;
  int Charge = 0;
  for (; End < Token.size(); ++End) {
    if (Token[End] == '+')
      ++Charge;
    else if (Token[End] == '-')
      --Charge;
    else
      return false;
  }
  ClearCTElem(AE);
  AE.AtNum = static_cast<std::uint8_t>(AtNum);
  AE.AtWeight = static_cast<std::uint8_t>(Mass ? Mass : IntAtWeight(AtNum));
  AE.Charge = static_cast<std::int8_t>(Charge);
  return true;
}

inline bool ParseNumber(std::string_view Text, int& Value) {
  const auto [Ptr, Ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Ec == std::errc() && Ptr == Text.data() + Text.size();
}

inline bool ParseBond(std::string_view Token, int& A, int& B, int& Typ) {
  constexpr std::string_view Kinds = "-=#:";
  const std::size_t Sep = Token.find_first_of(Kinds, 1);
  if (Sep == std::string_view::npos) return false;
  Typ = static_cast<int>(Kinds.find(Token[Sep])) + 1;
  return ParseNumber(Token.substr(0, Sep), A) && ParseNumber(Token.substr(Sep + 1), B);
}

}  // namespace detail

inline bool BuildCTab(TCTab& Tab, std::string_view Atoms, std::string_view Bonds,
                      const std::vector<std::array<float, 3>>& Coords = {}) {
  Tab.Clear();
  std::istringstream AtomIn{std::string(Atoms)};
  std::string Token;
  for (std::size_t I = 0; AtomIn >> Token; ++I) {
    CTElem AE;
    if (!detail::ParseAtom(Token, AE)) return false;
    if (I < Coords.size()) {
      for (int D = 1; D <= 3; ++D) AE.Coords[D] = Coords[I][D - 1];
    }
    if (!Tab.AddAtom(AE)) return false;
  }
  std::istringstream BondIn{std::string(Bonds)};
  while (BondIn >> Token) {
    int A = 0, B = 0, Typ = 0;
    if (!detail::ParseBond(Token, A, B, Typ)) return false;
    Tab.EnterConn(A, B, Typ);
  }
  Tab.MakeSymmetricConnections();
  return true;
}

inline bool BuildCTab(TCTab& Tab, const Molecule& M,
                      const std::vector<std::array<float, 3>>& Coords = {}) {
  return BuildCTab(Tab, M.Atoms, M.Bonds, Coords);
}

}  // namespace orvchem::test
