#pragma once
// Saving the structure as the window shows it: PNG takes the component's pixels as they
// are, SVG and PDF draw the structure again into a vector document of the same size.

#include <string>

#include "chemgrph/chemgraph.h"

namespace orvchem::view {

// The format follows the file name's ending (.png, .svg, .pdf). False, with the reason in
// Error, for another ending or a file that cannot be written.
bool ExportView(TChemGraph* Graph, const std::string& Path, std::string& Error);

}  // namespace orvchem::view
