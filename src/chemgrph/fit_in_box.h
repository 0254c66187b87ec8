#pragma once
// The component's molecule fitted into a box of a vector drawing (SVG, PDF), with the
// margins the component's own repaint keeps for raster images.

#include <cstdint>

#include "chemgrph/chemgraph.h"

namespace orvchem {

// Fits the molecule into the Width x Height box at (X, Y) of Canvas: the picture style
// keeps its labels inside the box, so a thin margin is enough; the component's own look
// keeps 8 pixels round the structure and its labels 2 pixels clear of the box's edge, as
// its repaint does. An empty table draws nothing.
void FitMoleculeInBox(TChemGraph& G, TCanvas* Canvas, TCGDispMode Mode, std::int32_t X,
                      std::int32_t Y, std::int32_t Width, std::int32_t Height,
                      std::int32_t MaxBondLength);

}  // namespace orvchem
