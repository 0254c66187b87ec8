#pragma once
// Fragment codes: an atom's element and its bonded neighbours packed into one integer, and
// the selectors of the bond and functional-group counts (TCTab::FragmentCode and
// TCTab::FragmentCount).

#include <array>
#include <cstdint>
#include <string>

namespace orvchem {

// Bond counts and functional groups, in this order (ordinals 0..28).
enum FrgType : std::int32_t {
  NSglBnd,   // single bonds
  NCCSgl,    // C-C single bonds
  NDblBnd,   // double bonds
  NCCDbl,    // C=C double bonds
  NTrplBnd,  // triple bonds
  NCCTrpl,   // C#C triple bonds
  NAroBnd,   // aromatic bonds
  NBranch,   // atoms with more than two connections
  XCnt,      // chlorine and bromine atoms
  COOH,      // carboxylic acids
  COO,       // esters
  NO2,       // nitro groups
  AnyCO,     // carbonyl carbons
  AroCl,     // chlorine on an aromatic atom
  AroBr,     // bromine on an aromatic atom
  AnyOH,     // hydroxyl oxygens
  PhOH,      // phenolic OH
  NH2,       // primary amines
  NHR,       // secondary amines
  NR2,       // tertiary amines
  NCON,      // urea carbons
  CN,        // nitrile carbons
  CONR2,     // amide carbons
  CHO,       // aldehyde carbons
  COX,       // acyl halides
  AnySO,     // S=O sulfur
  OCH3,      // methoxy groups
  NO,        // nitroso nitrogens
  NNH2,      // hydrazine NH2 ends
};

inline constexpr int FrgTypeCount = NNH2 + 1;

// Name of a selector as written above ("COOH"); empty outside 0..28.
const char* FrgTypeName(FrgType FrgCode);

class TCTab;

// Every count TCTab::FragmentCount gives, indexed by selector, from one pass over the atoms
// instead of one per selector.
std::array<int, FrgTypeCount> FragmentCounts(const TCTab& Tab);

// Text of a fragment code: the atom's symbol, then bond character and symbol of each
// neighbour ("C2O1C"); "ERROR" for a negative code.
std::string FragmentStr(std::int32_t Code);

}  // namespace orvchem
