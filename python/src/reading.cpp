// Reading structures: a molfile from a text.

#include "bindings.h"
#include "cstruct/structfile.h"
#include "molecule.h"

namespace orvchem::python {

void BindReading(py::module_& M) {
  py::class_<Molecule> Cls = M.attr("Molecule");
  Cls.def_static(
      "from_molblock",
      [](const std::string& Text) {
        Molecule Mol;
        TextFile In = TextFile::FromString(Text);
        if (!Mol.Tab->ReadFromMDLMolFile(In))
          throw py::value_error("not a molfile the reader takes");
        Mol.Tab->Changed();
        return Mol;
      },
      py::arg("text"), "The structure of a molfile given as text.");
}

}  // namespace orvchem::python
