// Drawing a Molecule with the structure display component: PNG bytes (the component's own
// repaint) and SVG text (the same structure fitted into the same box on a vector canvas),
// and the views a notebook shows. The component's picture style (smooth lines, sub- and
// superscripts, stereo bonds) is on unless style="classic" asks for its own look; hetero
// atoms are coloured by element unless color=False.

#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "chemgrph/chemgraph.h"
#include "chemgrph/display_prep.h"
#include "chemgrph/fit_in_box.h"
#include "framework/bitmap.h"
#include "framework/drawing_limits.h"
#include "molecule.h"

namespace orvchem::python {
namespace {

struct DrawOptions {
  int Width = 300;
  int Height = 200;
  TCGDispMode Mode = dmHeteroOnly;
  int MaxBondLength = 75;  // the picture style's for the default size
  bool Classic = false;
  bool Color = true;
};

DrawOptions OptionsOf(int Width, int Height, const std::string& Mode,
                      std::optional<int> MaxBondLength, const std::string& Style, bool Color) {
  if (Width < 1 || Height < 1 || Width > kMaxImageSide || Height > kMaxImageSide)
    throw py::value_error("width and height are 1 to " + std::to_string(kMaxImageSide) + " pixels");
  if (static_cast<long long>(Width) * Height > kMaxImagePixels)
    throw py::value_error("an image of " + std::to_string(static_cast<long long>(Width) * Height) +
                          " pixels; the most is " + std::to_string(kMaxImagePixels) + " (256 MB)");
  if (MaxBondLength && *MaxBondLength < 0)
    throw py::value_error("max_bond_length is 0 (fill the image) or more");
  if (Style != "picture" && Style != "classic")
    throw py::value_error("style must be 'picture' or 'classic', not '" + Style + "'");
  const bool Classic = Style == "classic";
  // As the command-line tool draws: the picture style fills the image, a bond at most a
  // quarter of the smaller side.
  const int MaxBond = MaxBondLength ? *MaxBondLength
                      : Classic     ? 30
                                    : std::max(30, std::min(Width, Height) / 4);
  const std::pair<const char*, TCGDispMode> Modes[] = {{"skeleton", dmSkeleton},
                                                       {"hetero", dmHeteroOnly},
                                                       {"all", dmAllAtoms},
                                                       {"numbers", dmNumbers}};
  const auto M = std::find_if(std::begin(Modes), std::end(Modes),
                              [&](const auto& P) { return Mode == P.first; });
  if (M == std::end(Modes))
    throw py::value_error("mode must be 'skeleton', 'hetero', 'all' or 'numbers', not '" + Mode +
                          "'");
  return {Width, Height, M->second, MaxBond, Classic, Color};
}

// The component holding a copy of the molecule, turned for the screen and coloured as the
// command-line tool draws it.
std::unique_ptr<TChemGraph> GraphOf(const Molecule& Mol, const DrawOptions& O) {
  auto G = std::make_unique<TChemGraph>(nullptr);
  G->SetSuppressPaint(true);
  G->SetWidth(O.Width);
  G->SetHeight(O.Height);
  G->SetColorBakG(clWhite);
  G->SetMolColor(clBlack);
  G->SetFrameStyle(fsNone);
  G->SetDispMode(O.Mode);
  G->SetMaxbondleng(O.MaxBondLength);
  G->SetPictureStyle(!O.Classic);
  G->SetAntiAlias(!O.Classic);
  TCTab& T = *G->Structure;
  T.SetNAtoms(Mol.Tab->NAtoms());
  for (int I = 1; I <= T.NAtoms(); ++I) T.SetAtomEntries(I, Mol.Tab->GetAtomEntries(I));
  TurnYUp(T);
  if (O.Color) ColorByElement(*G);
  return G;
}

std::string Draw(const Molecule& Mol, const DrawOptions& O, TDrawingFormat Format) {
  auto G = GraphOf(Mol, O);
  py::gil_scoped_release Unlocked;
  TDrawing Drawing(Format, O.Width, O.Height);
  if (!O.Classic) Drawing.SetPNGColorError(SmoothPictureColorError);
  TCanvas* Canvas = Drawing.Canvas();
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clWhite);
  Canvas->FillRect(Rect(0, 0, O.Width, O.Height));
  if (Format == TDrawingFormat::dfPNG) {
    G->SetSuppressPaint(false);
    Canvas->Draw(0, 0, G->Image());
  } else {
    FitMoleculeInBox(*G, Canvas, O.Mode, 0, 0, O.Width, O.Height, O.MaxBondLength);
  }
  return Drawing.Finish();
}

}  // namespace

void BindDrawing(py::module_& M) {
  py::class_<Molecule> Cls = M.attr("Molecule");
  Cls.def(
         "to_png",
         [](const Molecule& Mol, int Width, int Height, const std::string& Mode,
            std::optional<int> MaxBond, const std::string& Style, bool Color) {
           return py::bytes(Draw(Mol, OptionsOf(Width, Height, Mode, MaxBond, Style, Color),
                                 TDrawingFormat::dfPNG));
         },
         py::arg("width") = 300, py::arg("height") = 200, py::arg("mode") = "hetero",
         py::arg("max_bond_length") = py::none(), py::arg("style") = "picture",
         py::arg("color") = true,
         "The structure diagram as PNG bytes. mode: which atoms are labelled, 'skeleton' "
         "(charged and lone atoms), 'hetero' (all but carbon), 'all', or 'numbers' (atom "
         "numbers from 1); max_bond_length: longest mean bond in pixels, 0 fills the image "
         "(default: a quarter of the smaller side in the picture style, 30 in the classic); "
         "style: 'picture' or 'classic' (the component's own look); color: N, O, S, P and "
         "the halogens in their colours (False: all black).")
      .def(
          "to_svg",
          [](const Molecule& Mol, int Width, int Height, const std::string& Mode,
             std::optional<int> MaxBond, const std::string& Style, bool Color) {
            return Draw(Mol, OptionsOf(Width, Height, Mode, MaxBond, Style, Color),
                        TDrawingFormat::dfSVG);
          },
          py::arg("width") = 300, py::arg("height") = 200, py::arg("mode") = "hetero",
          py::arg("max_bond_length") = py::none(), py::arg("style") = "picture",
          py::arg("color") = true, "The structure diagram as SVG text; options as to_png.")
      .def("_repr_png_",
           [](const Molecule& Mol) {
             return py::bytes(Draw(Mol, DrawOptions{}, TDrawingFormat::dfPNG));
           })
      .def("_repr_svg_",
           [](const Molecule& Mol) { return Draw(Mol, DrawOptions{}, TDrawingFormat::dfSVG); });
}

}  // namespace orvchem::python
