#pragma once
// The parts of the Python module, one function per topic, called in order by the module's
// initialisation (module.cpp). Each adds its classes and functions to the module.

#include <pybind11/pybind11.h>

#include <string>

namespace orvchem::python {

namespace py = pybind11;

void BindElements(py::module_& M);        // elements, EDX lines, CAS numbers, name compression
void BindFormulas(py::module_& M);        // formula texts, weights, comparison, formula finding
void BindAccurateMasses(py::module_& M);  // the accurate-mass finder
void BindMolecules(py::module_& M);       // Molecule: data, analysis, writing, substructures
void BindDrawing(py::module_& M);         // Molecule.to_png, to_svg and the notebook views
void BindReading(py::module_& M);         // read() over structure files and file objects

// Text from files (names, data items, messages naming them) as str: UTF-8 where it is
// valid, else with U+FFFD for each byte that is not (a Latin-1 file's accented letters), so
// that no property raises UnicodeDecodeError.
inline py::str TextOf(const std::string& Bytes) {
  PyObject* S =
      PyUnicode_DecodeUTF8(Bytes.data(), static_cast<Py_ssize_t>(Bytes.size()), "replace");
  if (S == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(S);
}

// Lets pickle take the class's objects at every protocol (0 and 1 included) through its
// __getstate__ and __setstate__, which check what they are given.
void PickleAtEveryProtocol(const py::object& Class);

}  // namespace orvchem::python
