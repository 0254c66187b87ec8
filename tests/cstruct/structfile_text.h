/*
 * Builds fixed-column MDL molfile text for the reader tests. Counts, Atom and Bond each format one
 * line; CTab joins them under a counts line; Mol adds the header lines and the closing line.
 */
#pragma once
// MDL lines for reader tests, each field in its columns:
//   Mol("name", {Atom(0, 0, 0, "C"), Atom(1.5, 0, 0, "O", 0, 5)}, {Bond(1, 2, 1)})

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace orvchem::test {

inline std::string Counts(int Atoms, int Bonds) {
  char Line[64];
  std::snprintf(Line, sizeof Line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", Atoms, Bonds);
  return Line;
}

inline std::string Atom(double X, double Y, double Z, const char* Symbol, int MassDiff = 0,
                        int ChargeCode = 0) {
  char Line[128];
  // Atom fields: coordinates are 10 wide with 4 decimals, the symbol is left-aligned in 3 columns,
  // then the mass difference takes 2 columns and the charge code 3.
  std::snprintf(Line, sizeof Line, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0  0  0  0  0  0  0\n",
                X, Y, Z, Symbol, MassDiff, ChargeCode);
  return Line;
}

inline std::string Bond(int First, int Second, int Typ) {
  char Line[32];
  std::snprintf(Line, sizeof Line, "%3d%3d%3d  0\n", First, Second, Typ);
  return Line;
}

inline std::string CTab(std::initializer_list<std::string> Atoms,
                        std::initializer_list<std::string> Bonds) {
  // The counts are taken from the list sizes, so they match the lines written.
  std::string Text = Counts(static_cast<int>(Atoms.size()), static_cast<int>(Bonds.size()));
  for (const std::string& A : Atoms) Text += A;
  for (const std::string& B : Bonds) Text += B;
  return Text;
}

inline std::string Mol(const std::string& Name, std::initializer_list<std::string> Atoms,
                       std::initializer_list<std::string> Bonds) {
  // The header is the name line, a program line and an empty line. No "$$$$" is written; callers
  // append it.
  return Name + "\n  test\n\n" + CTab(Atoms, Bonds) + "M  END\n";
}

// Coordinates of N atoms on a zigzag line: (i, i mod 2, 0).
inline std::vector<std::array<float, 3>> ZigZag(int N) {
  std::vector<std::array<float, 3>> Coords;
  // y alternates between 0 and 1, so ZigZag(3) gives (0,0,0), (1,1,0) and (2,0,0).
  for (int I = 0; I < N; ++I)
    Coords.push_back({static_cast<float>(I), static_cast<float>(I % 2), 0});
  return Coords;
}

}  // namespace orvchem::test
