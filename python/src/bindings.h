#pragma once
// The parts of the Python module, one function per topic, called in order by the module's
// initialisation (module.cpp). Each adds its classes and functions to the module.

#include <pybind11/pybind11.h>

namespace orvchem::python {

namespace py = pybind11;

void BindElements(py::module_& M);        // elements, EDX lines, CAS numbers, name compression
void BindFormulas(py::module_& M);        // formula texts, weights, comparison, formula finding
void BindAccurateMasses(py::module_& M);  // the accurate-mass finder
void BindMolecules(py::module_& M);       // Molecule: data, analysis, writing, substructures
void BindDrawing(py::module_& M);         // Molecule.to_png, to_svg and the notebook views
void BindReading(py::module_& M);         // read() over structure files and file objects

}  // namespace orvchem::python
