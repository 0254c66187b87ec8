// Element data, EDX lines, CAS registry numbers and chemical-name compression.

#include "cdata/elements.h"

#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bindings.h"
#include "cdata/cas.h"
#include "cdata/configuration.h"
#include "cdata/edx.h"
#include "cdata/namecompress.h"

namespace orvchem::python {
namespace {

// One element of the table, by atomic number; every field is read from the table on access.
struct Element {
  // The only state; ElementOf checks it lies in 1 to kMaxAtomicNumber, while EDXLine.element wraps
  // the table's number without a check.
  std::int32_t AtNum;
};

// The K, L and M line energies (keV) of an element; 0 for a line the table does not hold.
struct EdxSeries {
  // Starting at 0 is what lets edx_lines skip a series with its > 0 tests.
  double K = 0, L = 0, M = 0;
};

// GetEDXLines fills the three energies through its reference arguments.
EdxSeries EdxOf(std::int32_t AtNum) {
  EdxSeries S;
  GetEDXLines(AtNum, S.K, S.L, S.M);
  return S;
}

// One X-ray line of an energy window.
struct EdxLine {
  double Energy;
  std::int32_t AtNum;
  std::string Series;  // "K", "L" or "M"
};

// Recovers a line's series by comparing its energy with the element's K, then L; an energy
// matching neither is called M without being tested.
std::string SeriesOf(std::int32_t AtNum, double Energy) {
  const EdxSeries S = EdxOf(AtNum);
  return Energy == S.K ? "K" : Energy == S.L ? "L" : "M";
}

// Accepts a symbol or an int; bool is excluded because Python's bool is an int subclass, so
// element(True) would otherwise give hydrogen.
Element ElementOf(const py::object& Key) {
  std::int32_t AtNum = 0;
  if (py::isinstance<py::str>(Key)) {
    // AtomicNumber gives 0 for a symbol it does not know, so 'fe' or 'Xx' ends here.
    AtNum = AtomicNumber(Key.cast<std::string>());
    if (AtNum == 0)
      throw py::key_error("unknown element symbol (symbols are case-sensitive, e.g. Fe): " +
                          Key.cast<std::string>());
  } else if (py::isinstance<py::int_>(Key) && !py::isinstance<py::bool_>(Key)) {
    // Reads as long long and checks the range before narrowing, so a value such as 2**40 cannot
    // wrap into a valid atomic number.
    const long long Value = Key.cast<long long>();
    if (Value < 1 || Value > kMaxAtomicNumber)
      throw py::key_error("atomic number out of range 1 to 103: " + std::to_string(Value));
    AtNum = static_cast<std::int32_t>(Value);
  } else {
    // Any other type, a float such as 26.0 included, raises TypeError rather than KeyError.
    throw py::type_error("element() takes a symbol (str) or an atomic number (int)");
  }
  return Element{AtNum};
}

// The table's 0.0 means "not stored": None says so.
py::object OrNone(double Value) {
  // Anything not above 0 becomes None: a stored 0.0 reads as None, 1.008 stays a float.
  return Value > 0.0 ? py::object(py::float_(Value)) : py::none();
}

// Names are one-byte texts: str must be plain ASCII, because the bytes 128 to 255 of a
// compressed name are fragment codes.
std::string NameBytes(const py::object& Name) {
  // bytes pass unchanged, fragment codes 128 to 255 included; only str is checked.
  if (py::isinstance<py::bytes>(Name)) return Name.cast<std::string>();
  if (!py::isinstance<py::str>(Name)) throw py::type_error("a name is str or bytes");
  // The cast yields UTF-8, so any non-ASCII character shows up as bytes of 128 or more: 'é'
  // becomes two such bytes and is rejected.
  const std::string Text = Name.cast<std::string>();
  for (unsigned char C : Text)
    if (C >= 128)
      throw py::value_error(
          "names are ASCII text: the characters 128 to 255 of a compressed name are fragment "
          "codes (pass bytes to handle them yourself)");
  return Text;
}

// Registers the Element and EDXLine classes; each property calls the table functions anew, so
// nothing is cached.
void BindElementClass(py::module_& M) {
  py::class_<Element>(M, "Element",
                      "An element of the periodic table; element() gives one by symbol or "
                      "atomic number.")
      .def_property_readonly("atomic_number", [](const Element& E) { return E.AtNum; })
      .def_property_readonly("symbol", [](const Element& E) { return CElemSymb(E.AtNum); })
      .def_property_readonly("name", [](const Element& E) { return CElemName(E.AtNum); })
      .def_property_readonly(
          "integer_weight", [](const Element& E) { return IntAtWeight(E.AtNum); },
          "nominal mass: the integer weight the formula entries use")
      .def_property_readonly(
          "exact_weight", [](const Element& E) { return ExactAtWeight(E.AtNum); },
          "mass of the most abundant isotope")
      .def_property_readonly(
          "chemical_weight", [](const Element& E) { return OrNone(ChemAtWeight(E.AtNum)); },
          "standard atomic weight; None where the table stores none")
      .def_property_readonly(
          "vdw_radius", [](const Element& E) { return OrNone(VDWRadius(E.AtNum)); },
          "van der Waals radius in Angstrom; None where the table stores none")
      .def_property_readonly(
          "grid_position",
          [](const Element& E) {
            // PerSysCoord fills the column and row through its reference arguments.
            std::int32_t Col = 0, Row = 0;
            PerSysCoord(E.AtNum, Col, Row);
            return py::make_tuple(Col, Row);
          },
          "(column, row) of the element in the periodic system grid")
      .def_property_readonly("outer_electrons",
                             [](const Element& E) { return NumOuterElectrons(E.AtNum); })
      .def_property_readonly(
          "configuration", [](const Element& E) { return ShortElectronConfig(E.AtNum); },
          "electron configuration after the noble-gas core, e.g. '[Ar] 3d6 4s2'")
      .def_property_readonly("full_configuration",
                             [](const Element& E) { return FullElectronConfig(E.AtNum); })
      .def_property_readonly(
          "edx_lines",
          [](const Element& E) {
            const EdxSeries S = EdxOf(E.AtNum);
            py::dict Lines;
            // Only lines above 0 are added, so an element without stored lines gives an empty
            // dict.
            if (S.K > 0) Lines["K"] = S.K;
            if (S.L > 0) Lines["L"] = S.L;
            if (S.M > 0) Lines["M"] = S.M;
            return Lines;
          },
          "X-ray emission lines in keV by series ('K', 'L', 'M'), those the table holds")
      .def("__eq__",
           [](const Element& A, const py::object& B) {
             // Two Elements are equal when their atomic numbers are; a non-Element gives False.
             return py::isinstance<Element>(B) && A.AtNum == B.cast<Element>().AtNum;
           })
      .def("__hash__", [](const Element& E) { return E.AtNum; })
      .def(py::pickle([](const Element& E) { return py::make_tuple(E.AtNum); },
                      [](const py::tuple& State) {
                        // A state that is not a one-int tuple is rejected here; ElementOf then
                        // checks the range, so a state holding 0 raises KeyError.
                        if (State.size() != 1 || !py::isinstance<py::int_>(State[0]))
                          throw py::value_error("not a pickled Element");
                        return ElementOf(State[0]);
                      }))
      .def("__repr__", [](const Element& E) {
        return "Element(" + std::to_string(E.AtNum) + ", '" + CElemSymb(E.AtNum) + "', '" +
               CElemName(E.AtNum) + "')";
      });

  py::class_<EdxLine>(M, "EDXLine", "One X-ray emission line: energy in keV, element, series.")
      .def_readonly("energy", &EdxLine::Energy, "keV")
      .def_property_readonly("element", [](const EdxLine& L) { return Element{L.AtNum}; })
      .def_property_readonly("symbol", [](const EdxLine& L) { return CElemSymb(L.AtNum); })
      .def_readonly("series", &EdxLine::Series, "'K', 'L' or 'M'")
      .def("__repr__", [](const EdxLine& L) {
        // py::repr prints the energy as Python does, 6.404 rather than std::to_string's 6.404000.
        return "EDXLine(" + py::repr(py::float_(L.Energy)).cast<std::string>() + ", '" +
               CElemSymb(L.AtNum) + "', '" + L.Series + "')";
      });
}

}  // namespace

// Element must be registered before PickleAtEveryProtocol looks it up by attribute.
void BindElements(py::module_& M) {
  BindElementClass(M);
  PickleAtEveryProtocol(M.attr("Element"));
  M.def("element", &ElementOf, py::arg("key"),
        "The element with this symbol (case-sensitive: 'Fe') or atomic number (1 to 103); "
        "KeyError for neither.");
  M.def(
      "edx_lines",
      [](double Low, double High) {
        // Equal bounds are allowed and select the lines at exactly that energy.
        if (Low > High) throw py::value_error("the lower energy lies above the upper one");
        TDoubleArray Energies;
        TIntArray AtNums;
        // Only the first Count entries of both arrays are read.
        const std::int32_t Count = GetEDXLines(Low, High, Energies, AtNums);
        std::vector<EdxLine> Lines;
        for (std::int32_t I = 0; I < Count; ++I)
          Lines.push_back({Energies[I], AtNums[I], SeriesOf(AtNums[I], Energies[I])});
        return Lines;
      },
      py::arg("low"), py::arg("high"),
      "The X-ray lines between two energies in keV (both included), in the table's order.");

  M.def(
      "cas_check",
      [](const py::object& Number) {
        // A str must have the written form; any other object goes through an int32 cast, which
        // raises when the value does not fit.
        if (py::isinstance<py::str>(Number)) {
          std::int32_t Value = 0;
          // The parsed value is discarded; only the check result is returned.
          return ConvertStrToCASNr(Number.cast<std::string>(), Value);
        }
        return CheckCASNr(Number.cast<std::int32_t>());
      },
      py::arg("number"),
      "True when a CAS number, written ('7732-18-5') or as an integer (7732185), has the "
      "right check digit; a text must also have the written form.");
  // Formats any integer it is given, a wrong check digit included.
  M.def("cas_format", &FormatCASNr, py::arg("number"),
        "The written form of a CAS number held as an integer: 7732185 -> '7732-18-5'. The "
        "check digit is not tested.");
  M.def(
      "cas_parse",
      [](const std::string& Text) {
        std::int32_t Value = 0;
        // Rejects both a malformed text and a wrong check digit with one ValueError.
        if (!ConvertStrToCASNr(Text, Value))
          throw py::value_error("not a CAS number with a right check digit: " + Text);
        return Value;
      },
      py::arg("text"), "The integer of a written CAS number; ValueError when it is not one.");

  M.def(
      "compress_name",
      [](const py::object& Name) {
        const std::string Bytes = NameBytes(Name);
        std::string Compressed;
        {
          // Bytes is a C++ copy, so compression runs while other Python threads hold the GIL.
          py::gil_scoped_release Unlocked;  // megabytes of text take a while
          Compressed = CompressChemName(Bytes);
        }
        // Returned as bytes because the codes 128 to 255 are not text.
        return py::bytes(Compressed);
      },
      py::arg("name"),
      "The name in lower case with frequent fragments replaced by the one-byte codes 128 to "
      "255.");
  M.def(
      "decompress_name",
      [](const py::object& Compressed) {
        // The same check as compress_name: a str must be ASCII, while bytes may carry fragment
        // codes.
        const std::string Bytes = NameBytes(Compressed);
        std::string Text;
        {
          py::gil_scoped_release Unlocked;
          Text = DeCompressChemName(Bytes);
        }
        // Latin-1 maps each byte to one code point, so any expanded text decodes without error.
        return py::reinterpret_steal<py::str>(
            PyUnicode_DecodeLatin1(Text.data(), static_cast<Py_ssize_t>(Text.size()), nullptr));
      },
      py::arg("compressed"), "The lower-case name of a compressed one.");
}

}  // namespace orvchem::python
