#include "export_view.h"

#include <algorithm>
#include <cctype>

#include "framework/bitmap.h"
#include "framework/errors.h"

namespace orvchem::view {

namespace {

// The component's margin round the fitted structure, in pixels.
constexpr int Margin = 8;

std::string Ending(const std::string& Path) {
  const std::size_t Dot = Path.rfind('.');
  if (Dot == std::string::npos || Path.find('/', Dot) != std::string::npos) return {};
  std::string E = Path.substr(Dot + 1);
  std::transform(E.begin(), E.end(), E.begin(), [](unsigned char C) { return std::tolower(C); });
  return E;
}

void DrawVector(TChemGraph* Graph, TDrawingFormat Format, const std::string& Path) {
  const int W = Graph->Width(), H = Graph->Height();
  TDrawing Drawing(Format, W, H);
  TCanvas* C = Drawing.Canvas();
  C->Brush()->SetColor(Graph->ColorBkg());
  C->Pen()->SetColor(Graph->ColorBkg());
  C->Rectangle(0, 0, W, H);
  // Labels stay 2 pixels clear of the edge, as in the window.
  Graph->ShowMoleculeInABox(C, Graph->DisplayMode(), Margin, Margin, W - Margin, H - Margin,
                            Graph->MaxBondLeng(), Margin - 2);
  Drawing.SaveToFile(Path);
  // The drawing pass took the mouse mapping with it; the window's own drawing gets it back.
  Graph->Repaint();
}

}  // namespace

bool ExportView(TChemGraph* Graph, const std::string& Path, std::string& Error) {
  const std::string E = Ending(Path);
  try {
    if (E == "png") {
      Graph->Image()->SaveToFile(Path);
    } else if (E == "svg") {
      DrawVector(Graph, TDrawingFormat::dfSVG, Path);
    } else if (E == "pdf") {
      DrawVector(Graph, TDrawingFormat::dfPDF, Path);
    } else {
      Error = Path + ": the name must end in .png, .svg or .pdf";
      return false;
    }
  } catch (const EInOutError& Ex) {
    Error = Path + ": " + Ex.what();
    return false;
  }
  return true;
}

}  // namespace orvchem::view
