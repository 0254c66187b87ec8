/*
 * Readies a read molecule for display in place. TurnYUp mirrors y about the largest y, which is at
 * least 0, and ColorByElement colours each atom whose element ElementColor knows, leaving every
 * other atom as it was.
 */
#include "chemgrph/display_prep.h"

#include <algorithm>

namespace orvchem {

void TurnYUp(TCTab& Tab) {
  float MaxY = 0;
  for (int I = 1; I <= Tab.NAtoms(); ++I) MaxY = std::max(MaxY, Tab.GetCoords(I, 2));
  // Each y becomes MaxY minus y: y of 1 and 4 become 3 and 0.
  for (int I = 1; I <= Tab.NAtoms(); ++I) Tab.SetCoords(I, 2, MaxY - Tab.GetCoords(I, 2));
}

std::optional<TColor> ElementColor(std::int32_t AtNum) {
  switch (AtNum) {
    case 7:
      return RGBColor(30, 60, 220);  // N
    case 8:
      return RGBColor(215, 0, 0);  // O
    // F falls through to Cl's green.
    case 9:                        // F
    case 17:
      return RGBColor(0, 140, 0);  // Cl
    case 15:
      return RGBColor(220, 110, 0);  // P
    case 16:
      return RGBColor(150, 120, 0);  // S, a yellow dark enough for white paper
    case 35:
      return RGBColor(150, 40, 40);  // Br
    case 53:
      return RGBColor(120, 0, 160);  // I
    default:
      return std::nullopt;
  }
}

void ColorByElement(TChemGraph& G) {
  for (int I = 1; I <= G.Structure->NAtoms(); ++I) {
    if (const std::optional<TColor> Color = ElementColor(G.Structure->GetAtNum(I)))
      G.SetAtColor(I, *Color);
  }
}

}  // namespace orvchem
