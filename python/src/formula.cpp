// Formulas: the component's syntax and conventional notation, the three weights, masses that
// honour labels and charge, comparison and the component's formula finder.

#include "formula.h"

#include <pybind11/stl.h>

#include <string>
#include <tuple>
#include <vector>

#include "call_lock.h"
#include "cdata/elements.h"
#include "cform/conventional_formula.h"
#include "cform/formula_masses.h"
#include "cform/isotope_pattern.h"

namespace orvchem::python {

// The component is created without an owner and hidden before LoadRecord runs, so the load itself
// already happens on a hidden component. The caller owns it through the unique_ptr. Parse and
// FormulaFinder pass an empty record and fill it through the component afterwards.
std::unique_ptr<TMolForm> ComponentOf(const TFormulaRec& Rec) {
  auto Form = std::make_unique<TMolForm>(nullptr);
  Form->SetVisible(false);
  LoadRecord(*Form, Rec);
  return Form;
}

TFormulaRec LowerBoundsOf(const Formula& High, const Formula* Low) {
  // A missing Low is passed as an empty record, and PlaceLowerBounds places each lower count at
  // the position of its element in High.
  const TLowerBounds Placed = PlaceLowerBounds(High.Rec, Low ? Low->Rec : TFormulaRec{});
  if (Placed.Error == TLowerBoundError::None) return Placed.Low;
  // On an error, Entry indexes Low's record. The message names that entry with its mass and tells
  // an element absent from High apart from a lower count above the upper one.
  const int J = Placed.Entry;
  const std::string Symbol = FormulaEntryText(Low->Rec.AtNum[J], Low->Rec.AtWgt[J], 1, 1);
  throw py::value_error(Placed.Error == TLowerBoundError::NotInUpper
                            ? "the lower bound's " + Symbol + " is not in the upper bound"
                            : "the lower count of " + Symbol + " is above its upper count");
}

namespace {

using Entry = std::tuple<std::string, int, int, int>;  // symbol, atomic number, mass, count

// "formula "<text>": <reason> at position <n>", as the command-line tool words it.
[[noreturn]] void RaiseFormulaError(const std::string& Text, int Position,
                                    const std::string& Reason) {
  // FormulaError is looked up through the module at raise time because BindFormulas creates it as
  // a module attribute rather than as a C++ type. For Text "C6X", Position 3 and a reason R, the
  // message reads: formula "C6X": R at position 3.
  const py::object Type = py::module_::import("orvchem._orvchem").attr("FormulaError");
  py::object Error = Type(
      TextOf("formula \"" + Text + "\": " + Reason + " at position " + std::to_string(Position)));
  // The parts are also set as attributes, so Python code can read the position without parsing the
  // message.
  Error.attr("text") = TextOf(Text);
  Error.attr("position") = Position;
  Error.attr("reason") = Reason;
  // Setting the Python error first and then throwing error_already_set makes pybind11 pass this
  // exact instance on, instead of translating a C++ exception into a new one.
  PyErr_SetObject(Type.ptr(), Error.ptr());
  throw py::error_already_set();
}

// Only the conventional reader gives a charge. Component text always yields charge 0 through
// Formula's default member.
Formula Parse(const std::string& Text, bool Groups, const std::string& Syntax) {
  if (Syntax == "conventional") {
    const TConventionalFormula R = ReadConventionalFormula(Text);
    // Conventional text must be read whole, so any error reported by the reader, with its
    // position, becomes a FormulaError.
    if (R.Error != TFormulaTextError::None)
      RaiseFormulaError(Text, R.ErrorPos, FormulaTextErrorText(R.Error));
    return Formula{R.Formula, R.Charge};
  }
  // Any other syntax string is refused before the component is created.
  if (Syntax != "component")
    throw py::value_error("syntax: 'component' or 'conventional', not '" + Syntax + "'");
  auto Form = ComponentOf(TFormulaRec{});
  // Groups chooses between the component's two readers: SetMolFormula reads groups with a
  // multiplier, and ReadFromString does not.
  if (Groups)
    Form->SetMolFormula(Text);
  else
    Form->ReadFromString(Text);
  // The component stops silently at what it cannot read; a value that does not fit its byte
  // would otherwise lose atoms without a word.
  if (Form->UnreadValueTooLarge())
    RaiseFormulaError(Text, Form->UnreadFrom(), "a mass or count above 255 does not fit an entry");
  // RecordOf reads back whatever part of the text the component accepted.
  return Formula{RecordOf(*Form)};
}

// The component's text without its closing blank.
std::string Text(const Formula& F, int Form) {
  // Form 0 gives symbols and counts and Form 1 puts each mass before its symbol, as the text and
  // text_with_masses properties use them. For example, "C6 H12 O6 " becomes "C6 H12 O6".
  std::string S = FormulaRecAsString(F.Rec, Form);
  // The emptiness check keeps back() off an empty string, which an empty formula could give.
  if (!S.empty() && S.back() == ' ') S.pop_back();
  return S;
}

std::vector<Entry> Entries(const Formula& F) {
  std::vector<Entry> List;
  // Record slots run from 1 to FLeng, and slot 0 is not used. The tuples are in the shape
  // FromEntries takes, so a pickled state converts straight back.
  for (int I = 1; I <= F.Rec.FLeng; ++I)
    List.emplace_back(FormulaEntryText(F.Rec.AtNum[I], F.Rec.AtWgt[I], 1, 0), F.Rec.AtNum[I],
                      F.Rec.AtWgt[I], F.Rec.AtCnt[I]);
  return List;
}

Formula FromEntries(const std::vector<Entry>& List, std::int32_t Charge) {
  // The count is checked before FLeng is set, so the loop never writes past the record's entries.
  if (List.size() > MaxFormEntries) throw py::value_error("a formula holds at most 20 entries");
  Formula F;
  F.Charge = Charge;
  F.Rec.FLeng = static_cast<std::int32_t>(List.size());
  for (int I = 1; I <= F.Rec.FLeng; ++I) {
    const auto& [Symbol, AtNum, Mass, Count] = List[static_cast<std::size_t>(I - 1)];
    // The checks come before the casts to uint8_t. Without them a count of 256 would silently wrap
    // to 0, and an atomic number of 0 would enter the record. The symbol is never checked or
    // stored.
    if (AtNum < 1 || AtNum > kMaxAtomicNumber || Mass < 0 || Mass > 255 || Count < 0 || Count > 255)
      throw py::value_error(
          "an entry holds an atomic number 1 to 103, a mass and a count 0 to 255");
    F.Rec.AtNum[I] = static_cast<std::uint8_t>(AtNum);
    F.Rec.AtWgt[I] = static_cast<std::uint8_t>(Mass);
    F.Rec.AtCnt[I] = static_cast<std::uint8_t>(Count);
  }
  return F;
}

int Compare(const Formula& A, const Formula& B) {
  // The result codes are those the compare docstring lists, and the charge plays no part in them.
  return CompareFormulaRecs(A.Rec, B.Rec);
}

// Steps the component's finder: each call to Next runs the search on to its next match.
// Threads may share it: each formula goes to exactly one of them.
class FormulaFinder {
 public:
  // An empty upper bound is refused here, and LowerBoundsOf may throw ValueError, so a bad request
  // fails when find_formulas is called rather than on the first next().
  FormulaFinder(double Mass, const Formula& High, const Formula* Low, bool Exact, double Tol,
                bool Plausible)
      : FForm(ComponentOf(TFormulaRec{})), FExact(Exact), FPlausible(Plausible) {
    if (High.Rec.FLeng == 0) throw py::value_error("the upper bound holds no elements");
    FForm->InitFindFormula(Mass, Tol, LowerBoundsOf(High, Low), High.Rec);
  }

  Formula Next() {
    // The lock on FMutex is held for the whole call, so two threads never advance FForm at the
    // same time or read a half-updated FDone.
    CallLock Lock(FMutex);
    bool Found = false;
    if (!FDone) {
      // The GIL is dropped only around the search itself. Only FForm is touched there, and FMutex,
      // not the GIL, guards it.
      py::gil_scoped_release Unlocked;
      Found = FExact ? FForm->FindFormulaExactMass(FPlausible)
                     : FForm->FindFormulaNominalMass(FPlausible);
    }
    // Once a search finds nothing, FDone stays set, and every later call raises StopIteration
    // without searching again.
    if (!Found) {
      FDone = true;
      throw py::stop_iteration();
    }
    // A match on the last combination (the empty formula, when it fits) leaves the search
    // at its start, from where it would find every match again: this one is the last.
    FDone = FForm->FindFormulaWrapped();
    // RecordOf copies the match now held by the component, so the returned Formula stays valid as
    // the search moves on.
    return Formula{RecordOf(*FForm)};
  }

 private:
  std::mutex FMutex;
  // The component keeps the search position between calls, so every Next continues from the
  // previous match.
  std::unique_ptr<TMolForm> FForm;
  bool FExact;
  bool FPlausible;
  // Set when a search fails or wraps; from then on Next only raises StopIteration.
  bool FDone = false;
};

}  // namespace

void BindFormulas(py::module_& M) {
  // Created through the C API as a subclass of ValueError, so "except ValueError" also catches it.
  // reinterpret_steal takes over the new reference that the call returns.
  M.attr("FormulaError") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "orvchem.FormulaError",
      "Formula text that could not be read: text, position (of the first character not "
      "read, from 1) and reason say where and why.",
      PyExc_ValueError, nullptr));

  py::class_<Formula>(M, "Formula",
                      "A molecular formula: up to 20 entries of element, mass and count, and "
                      "an ionic charge.\n\n"
                      "Formula(text) reads the formula component's syntax: case-insensitive "
                      "symbols, each followed by its count or a blank ('C6 H12 O6', 'C1O2'; "
                      "'CO2' is cobalt), an optional mass before a symbol ('13C6'), 'D' for "
                      "deuterium, and groups with a multiplier ('Si(C1H3)4') unless "
                      "groups=False. Reading stops silently at the first part it cannot "
                      "read, as the component does, except that a mass or count above 255 "
                      "raises FormulaError.\n\n"
                      "Formula(text, syntax='conventional') reads formulas as chemists write "
                      "them: case-sensitive symbols with an implicit count of 1 ('CO2' is "
                      "carbon dioxide), nested groups in () and [], hydrates and adducts "
                      "('CuSO4·5H2O', 'CuSO4*5H2O'), isotopes as '[13C]', '13C', 'D' or 'T', "
                      "and a trailing charge ('SO4 2-', '[Fe(CN)6]3-', 'NH4+'). The whole "
                      "text must be read: FormulaError names the position where it was not.")
      .def(py::init([](const std::string& Text, bool Groups, const std::string& Syntax) {
             // Defaults let Formula() build the empty formula in component syntax.
             return Parse(Text, Groups, Syntax);
           }),
           py::arg("text") = "", py::arg("groups") = true, py::kw_only(),
           py::arg("syntax") = "component")
      .def_static("from_entries", &FromEntries, py::arg("entries"), py::arg("charge") = 0,
                  "A formula of (symbol, atomic_number, mass, count) tuples; the symbol is "
                  "not read.")
      .def_property_readonly("entries", &Entries,
                             "(symbol, atomic_number, mass, count) of each entry, in order")
      .def_property_readonly(
          "charge", [](const Formula& F) { return F.Charge; },
          "the ionic charge (0 unless read from conventional text or given)")
      .def_property_readonly(
          "text", [](const Formula& F) { return Text(F, 0); }, "symbols and counts: 'C6 H12 O6'")
      .def_property_readonly(
          "text_with_masses", [](const Formula& F) { return Text(F, 1); },
          "each symbol with its mass before it: '12C6 1H12 16O6'")
      .def_property_readonly(
          "conventional",
          [](const Formula& F) { return WriteConventionalFormula(F.Rec, F.Charge); },
          "conventional notation with the charge: 'C6H12O6', '[13C]H4', 'SO4 2-'")
      .def_property_readonly(
          "chemical_weight", [](const Formula& F) { return FormulaChemWeight(F.Rec); },
          "sum of the standard atomic weights (labels do not enter it)")
      .def_property_readonly(
          "exact_weight", [](const Formula& F) { return FormulaExactWeight(F.Rec); },
          "sum of the most abundant isotopes' masses (labels do not enter it)")
      .def_property_readonly(
          "nominal_weight", [](const Formula& F) { return FormulaNominalWeight(F.Rec); },
          "sum of the entries' integer masses, labels included")
      .def_property_readonly(
          "monoisotopic_mass", [](const Formula& F) { return MonoisotopicMass(F.Rec); },
          "exact mass with each labelled entry's own isotope (the charge's electrons not "
          "counted)")
      .def_property_readonly(
          "average_mass", [](const Formula& F) { return AverageMass(F.Rec); },
          "standard atomic weights for unlabelled entries, the isotope's mass for labelled "
          "ones")
      .def_property_readonly(
          "mz", [](const Formula& F) { return IonMz(MonoisotopicMass(F.Rec), F.Charge); },
          "m/z of the ion: monoisotopic mass less the charge's electrons, over |charge|; "
          "the monoisotopic mass when neutral")
      .def_property_readonly(
          "rdbe", [](const Formula& F) { return RingsPlusDoubleBonds(F.Rec); },
          "rings plus double bonds: 1 + sum of count * (valence - 2) / 2")
      .def(
          "isotope_pattern",
          [](const Formula& F, double Resolution, double Threshold) {
            std::vector<std::pair<double, double>> Peaks;
            {
              // The pattern is computed without the GIL into a C++ vector. It is converted to a
              // Python list only on return, once the GIL is held again.
              py::gil_scoped_release Unlocked;
              // The threshold is given in percent and the routine takes a fraction, so 0.1 becomes
              // 0.001, and intensities are scaled back to percent.
              for (const TIsotopePeak& P :
                   IsotopePattern(F.Rec, F.Charge, Resolution, Threshold / 100.0))
                Peaks.emplace_back(P.Mz, 100.0 * P.Intensity);
            }
            return Peaks;
          },
          py::arg("resolution") = 10000.0, py::arg("threshold") = 0.1,
          "(m/z, intensity in % of the tallest) of the isotope pattern, in order of m/z: "
          "peaks closer than m/resolution merge; peaks below threshold % are left out.")
      .def("compare", &Compare, py::arg("other"),
           "0 equal, 1 this contains the other and more, 2 the other contains this and more, "
           "-1 neither, -2 either formula is empty. The charge does not enter it.")
      .def(
          "__eq__",
          [](const Formula& A, const py::object& B) {
            // Comparing with any other type gives False instead of raising.
            if (!py::isinstance<Formula>(B)) return false;
            const auto& Other = B.cast<const Formula&>();
            // Compare returns -2 when either formula is empty, so without this case two empty
            // formulas with the same charge would be unequal.
            const bool BothEmpty = A.Rec.FLeng == 0 && Other.Rec.FLeng == 0;
            return A.Charge == Other.Charge && (BothEmpty || Compare(A, Other) == 0);
          },
          "the same entries (in any order) and the same charge; empty formulas are equal")
      .def("__ge__",
           [](const Formula& A, const Formula& B) {
             const int C = Compare(A, B);
             // Equal or containing the other: 'C6H12O6' >= 'C6H6' holds, and 'C6' >= 'H2' does
             // not.
             return C == 0 || C == 1;
           })
      .def("__le__",
           [](const Formula& A, const Formula& B) {
             const int C = Compare(A, B);
             // Mirror of __ge__: equal, or contained in the other.
             return C == 0 || C == 2;
           })
      .def("__gt__", [](const Formula& A, const Formula& B) { return Compare(A, B) == 1; })
      .def("__lt__", [](const Formula& A, const Formula& B) { return Compare(A, B) == 2; })
      .def("__hash__",
           [](const Formula&) -> py::int_ { throw py::type_error("unhashable type: 'Formula'"); })
      .def("__len__", [](const Formula& F) { return F.Rec.FLeng; })
      .def("__str__", [](const Formula& F) { return Text(F, 0); })
      .def("__repr__",
           [](const Formula& F) {
             // A neutral formula is shown with masses in component syntax, which reads back the
             // same entries. A charged one needs conventional syntax, because only that syntax
             // carries a charge.
             if (F.Charge == 0) return "Formula('" + Text(F, 1) + "')";
             return "Formula('" + WriteConventionalFormula(F.Rec, F.Charge) +
                    "', syntax='conventional')";
           })
      .def(py::pickle([](const Formula& F) { return py::make_tuple(Entries(F), F.Charge); },
                      [](const py::tuple& State) {
                        // The state is the (entries, charge) pair written by the getter. Restoring
                        // it goes through FromEntries, so an altered state meets the same range
                        // checks.
                        if (State.size() != 2) throw py::value_error("not a pickled Formula");
                        return FromEntries(State[0].cast<std::vector<Entry>>(),
                                           State[1].cast<std::int32_t>());
                      }));
  // This makes every pickle protocol use __getstate__ and __setstate__ as the binding defines
  // them.
  PickleAtEveryProtocol(M.attr("Formula"));

  // A finder is its own iterator, so a for loop calls Next until StopIteration.
  py::class_<FormulaFinder>(M, "FormulaFinder",
                            "Iterator over the formulas find_formulas() finds, in the order "
                            "the component's finder visits them.")
      .def("__iter__", [](FormulaFinder& F) -> FormulaFinder& { return F; })
      .def("__next__", &FormulaFinder::Next);

  M.def(
      "find_formulas",
      [](double Mass, const Formula& High, const Formula* Low, bool Exact, double Tol,
         bool Plausible) {
        // Python takes ownership of the finder, and a bad bound raises here through the
        // constructor.
        return std::make_unique<FormulaFinder>(Mass, High, Low, Exact, Tol, Plausible);
      },
      py::arg("mass"), py::arg("high"), py::arg("low") = nullptr, py::kw_only(),
      py::arg("exact") = true, py::arg("tolerance") = 0.05, py::arg("plausible") = false,
      "The formulas between low and high whose mass fits, found by the formula component: "
      "every count combination from the upper bounds down is tried in turn. exact=True "
      "compares exact weights within the tolerance (Da); exact=False compares nominal "
      "weights with the mass rounded. plausible=True keeps only formulas with "
      "H + halogens <= 2C + N + 2. Low names the least count of some elements of high "
      "(the others may go down to 0).");
}

}  // namespace orvchem::python
