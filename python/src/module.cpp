// The extension module orvchem._orvchem; the package orvchem re-exports what it holds.

#include "bindings.h"

namespace orvchem::python {

// As pickle does at protocol 2 and up, at every protocol: the object is made by
// copyreg.__newobj__ (the class's __new__) and filled by __setstate__.
void PickleAtEveryProtocol(const py::object& Class) {
  Class.attr("__reduce_ex__") = py::cpp_function(
      [](const py::object& Self, int) {
        return py::make_tuple(py::module_::import("copyreg").attr("__newobj__"),
                              py::make_tuple(py::type::of(Self)), Self.attr("__getstate__")());
      },
      py::is_method(Class), py::name("__reduce_ex__"), py::arg("protocol"));
}

}  // namespace orvchem::python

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
