#pragma once
// The picture style's labels, shared by the fitting (which keeps them inside the image)
// and the drawing: where each piece of a label goes, relative to its atom's pixel.

#include <array>
#include <cstdint>
#include <string>

#include "chemgrph/chemgraph.h"

namespace orvchem::chemgraph_detail {

// The one sans face of the picture style, in every output.
inline constexpr const char* PictureFont = "Liberation Sans";

// One run of text of a label: its top-left corner relative to the atom, in pixels.
struct TLabelPiece {
  std::string Text;
  int FontSize;  // points
  int X;
  int Y;
};

// A label as pieces (isotope, symbol, hydrogens, their count, charge) and the box round
// them, relative to the atom; Count 0 = no label. The electrons of a radical are
// dots (one for a doublet, two for a singlet or triplet) beside the label, or beside an
// unlabelled atom away from its bonds: their centres relative to the atom, and their size.
struct TAtomLabel {
  std::array<TLabelPiece, 5> Pieces;
  int Count = 0;
  TRect Box{0, 0, 0, 0};
  std::array<TPoint, 2> Dots{};
  int DotCount = 0;
  int DotSize = 0;  // diameter in pixels

  // What the label and its dots cover round the atom, an empty box at the atom for neither.
  TRect Extent() const;
};

// The label font size in points for a mean bond length in pixels.
int PictureFontSize(double BondPixels);

// The pen width of bonds for a mean bond length in pixels: a twenty-second of the bond,
// but 2 pixels from bonds of 20 pixels on, so that dense drawings keep their weight.
int PictureLineWidth(double BondPixels);

// Whether the picture style labels the atom in the mode.
bool PictureLabelled(const TCTab& Tab, int AtIx, TCGDispMode Mode);

// Lays out the label of an atom in the picture style at a font size, measuring with
// Canvas's font name; hydrogens go on the side away from the atom's bonds.
TAtomLabel LayoutPictureLabel(const TCTab& Tab, int AtIx, TCGDispMode Mode, int FontSize,
                              TCanvas* Canvas);

}  // namespace orvchem::chemgraph_detail
