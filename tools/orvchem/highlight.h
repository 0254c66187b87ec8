#pragma once
// Highlighting a ring or chain of a drawn structure, as a host does on mouse-over: the
// ring or chain found at a point is coloured atom by atom through AtColor.
//
//   --highlight-ring X,Y     the ring at (X, Y): molecule coordinates as the drawing holds
//   --highlight-chain X,Y    them (y grows downwards, as in the image); either option given
//   --at-atom N              without a point takes the position of atom N instead

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chemgrph/chemgraph.h"

namespace orvchem::cli {

struct HighlightOptions {
  std::optional<std::string> Ring;   // the point text; empty when given without one
  std::optional<std::string> Chain;  // likewise
  std::int32_t AtAtom = 0;
};

// Label colours of the highlighted atoms, drawn inverse (white on a coloured box).
inline constexpr TColor RingHighlight = RGBColor(200, 0, 150);
inline constexpr TColor ChainHighlight = RGBColor(0, 130, 110);

void AddHighlightOptions(CLI::App* Cmd, HighlightOptions& Options);

// Checks the options; when a highlight is asked for, adds the step that applies it to
// Steps and makes sure that Mode labels carbon atoms (colour shows on labels only).
// Returns the bad-argument message, or empty.
std::string PlanHighlight(const HighlightOptions& Options, TCGDispMode& Mode,
                          std::vector<std::function<std::string(TChemGraph&)>>& Steps);

// Colours the ring and then the chain at their points in Graph's structure. False, with
// the reason in Error, for a point that cannot be read or an atom the structure does not
// have. A point with no ring there colours nothing.
bool ApplyHighlight(TChemGraph& Graph, const HighlightOptions& Options, std::string& Error);

}  // namespace orvchem::cli
