#pragma once
// Readying a molecule read from a file for display: y turned to count downwards as on the
// screen, and the labels of the common hetero atoms coloured by element.

#include <cstdint>
#include <optional>

#include "chemgrph/chemgraph.h"
#include "cstruct/ctab.h"
#include "framework/colors.h"

namespace orvchem {

// Molfiles count y upwards, the screen downwards: turned over so that the drawing is not
// the mirror image of what other programs show. The readers put the smallest y at 0, so
// the turned y stay within 0 and the largest y.
void TurnYUp(TCTab& Tab);

// The label colour of N, O, F, Cl, P, S, Br and I, dark enough to read on white; none for
// the other elements.
std::optional<TColor> ElementColor(std::int32_t AtNum);

// Gives each atom of those elements its colour; the others keep the molecule's colour.
void ColorByElement(TChemGraph& G);

}  // namespace orvchem
