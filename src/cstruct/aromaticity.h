#pragma once
// Aromaticity perception on a connection table, read only: the table's scratch fields
// (AtFlag, Attrib) are neither read nor written, so the documented ring set and
// attributes stay as they are.
//
// The model follows RDKit's default model (docs/aromaticity.md lists where it differs):
//
// 1. Bond orders come from the table, with aromatic (type 4) bonds replaced by their Kekule
//    form (cstruct/kekule.h).
// 2. Rings: a smallest set of smallest rings of each ring system (the shortest cycle
//    through each ring bond, kept while independent of those kept before), rings of at
//    most 24 atoms. A ring bond is a bond on some cycle.
// 3. Each atom gives the ring's pi system 0, 1 or 2 electrons, or rules the ring out:
//    - only B, C, N, O, Si, P, S, Se and Te take part;
//    - an atom with more than three neighbours (hydrogens included: explicit ones, and the
//      implicit ones its charge-adjusted valence leaves), or with more than one double or
//      triple bond, rules the ring out; so does a radical on anything but a neutral carbon;
//    - a double bond on a ring bond: 1 (benzene's carbons, pyridine's nitrogen);
//    - an exocyclic double bond: 0 when the partner is more electronegative (C=O, C=N,
//      C=S: quinones, 2-pyridone's carbonyl carbon), else 1 (fulvene's carbon). One
//      element is more electronegative than another when it has more valence electrons,
//      or as many and a smaller atomic number;
//    - no double bond: its non-bonding electrons, at most 2 (pyrrole's NH, furan's O,
//      thiophene's S, the cyclopentadienyl anion's carbon: 2; a neutral carbon radical: 1;
//      the tropylium cation's carbon, boron: 0).
// 4. Hueckel: a ring whose electrons number 4n+2 is aromatic, its atoms and bonds too.
// 5. Fused systems (rings sharing a bond): a union of two or more rings, connected through
//    shared bonds, whose atoms together hold 4n+2 electrons makes its atoms and its
//    perimeter bonds aromatic (a bond the rings share only where a ring of its own is
//    aromatic, as RDKit has it), although a ring alone may not be: azulene; porphine, whose
//    outer ring is aromatic only with the whole. Unions are tried in systems of at most 16
//    rings that can take part.
//
// Results: per-atom and per-bond flags, the number of aromatic rings of the ring set
// (aromatic alone or in an aromatic union), and the aromatic systems (atoms joined by
// aromatic bonds). Stored
// aromatic bonds count only where the perception finds them: a search that takes every
// type 4 bond as aromatic asks for that itself.

#include <array>
#include <cstdint>

#include "cstruct/ctab.h"

namespace orvchem {

struct TAromaticity {
  static constexpr int MaxSystems = 32;

  std::uint64_t Atoms = 0;                          // bit A: atom A is aromatic
  std::array<std::uint64_t, MaxAtoms + 1> Bonds{};  // bit B of Bonds[A]: bond A-B is aromatic
  int AromaticRings = 0;  // rings of the ring set aromatic alone or in an aromatic union
  int NSystems = 0;       // aromatic systems: atoms joined by aromatic bonds
  std::array<std::uint64_t, MaxSystems> Systems{};  // their atoms, one bit each
  bool KekuleOk = true;                             // the stored aromatic bonds have a Kekule form

  bool AtomIsAromatic(int A) const { return A >= 1 && A <= MaxAtoms && ((Atoms >> A) & 1) != 0; }
  bool BondIsAromatic(int A, int B) const {
    return A >= 1 && A <= MaxAtoms && B >= 1 && B <= MaxAtoms && ((Bonds[A] >> B) & 1) != 0;
  }
};

TAromaticity PerceiveAromaticity(const TCTab& Tab);

}  // namespace orvchem
