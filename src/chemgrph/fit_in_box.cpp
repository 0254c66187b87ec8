/*
 * Fits the molecule into the box inset by M per side (4 in the picture style, else 8), letting
 * labels reach M-2 past it; an empty table draws nothing.
 */
#include "chemgrph/fit_in_box.h"

namespace orvchem {

void FitMoleculeInBox(TChemGraph& G, TCanvas* Canvas, TCGDispMode Mode, std::int32_t X,
                      std::int32_t Y, std::int32_t Width, std::int32_t Height,
                      std::int32_t MaxBondLength) {
  if (G.Structure->NAtoms() == 0) return;
  const std::int32_t M = G.PictureStyle() ? 4 : 8;
  G.ShowMoleculeInABox(Canvas, Mode, X + M, Y + M, X + Width - M, Y + Height - M, MaxBondLength,
                       M - 2);
}

}  // namespace orvchem
