// The extension module orvchem._orvchem; the package orvchem re-exports what it holds.

#include "bindings.h"

PYBIND11_MODULE(_orvchem, M) {
  M.doc() =
      "Element data, molecular formulas and structures: the orvchem library from Python.\n\n"
      "Atom indices are 0-based, as Python counts; files and the command-line tool count "
      "atoms from 1.";
  orvchem::python::BindElements(M);
  orvchem::python::BindFormulas(M);
  orvchem::python::BindAccurateMasses(M);
  orvchem::python::BindMolecules(M);
  orvchem::python::BindDrawing(M);
  orvchem::python::BindReading(M);
}
