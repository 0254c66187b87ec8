// Formulas: the component's text syntax, the three weights, comparison and the component's
// formula finder.

#include "formula.h"

#include <pybind11/stl.h>

#include <string>
#include <tuple>
#include <vector>

#include "cdata/elements.h"

namespace orvchem::python {

std::unique_ptr<TMolForm> ComponentOf(const TFormulaRec& Rec) {
  auto Form = std::make_unique<TMolForm>(nullptr);
  Form->SetVisible(false);
  Form->Clear();
  Form->SetNumAtoms(Rec.FLeng);
  for (int I = 1; I <= Form->GetNumAtoms(); ++I) {
    Form->SetAtNum(I, Rec.AtNum[I]);
    Form->SetAtWgt(I, Rec.AtWgt[I]);
    Form->SetAtCnt(I, Rec.AtCnt[I]);
  }
  return Form;
}

TFormulaRec RecordOf(const TMolForm& Form) {
  TFormulaRec Rec;
  Rec.FLeng = Form.GetNumAtoms();
  for (int I = 1; I <= Rec.FLeng; ++I) {
    Rec.AtNum[I] = static_cast<std::uint8_t>(Form.GetAtNum(I));
    Rec.AtWgt[I] = static_cast<std::uint8_t>(Form.GetAtWgt(I));
    Rec.AtCnt[I] = static_cast<std::uint8_t>(Form.GetAtCnt(I));
  }
  return Rec;
}

namespace {

using Entry = std::tuple<std::string, int, int, int>;  // symbol, atomic number, mass, count

Formula Parse(const std::string& Text, bool Groups) {
  auto Form = ComponentOf(TFormulaRec{});
  if (Groups)
    Form->SetMolFormula(Text);
  else
    Form->ReadFromString(Text);
  return Formula{RecordOf(*Form)};
}

// The component's text without its closing blank.
std::string Text(const Formula& F, int Form) {
  std::string S = ComponentOf(F.Rec)->AsString(Form);
  if (!S.empty() && S.back() == ' ') S.pop_back();
  return S;
}

std::vector<Entry> Entries(const Formula& F) {
  const auto Form = ComponentOf(F.Rec);
  std::vector<Entry> List;
  for (int I = 1; I <= F.Rec.FLeng; ++I)
    List.emplace_back(Form->ChemElem(F.Rec.AtNum[I], F.Rec.AtWgt[I], 1, 0), F.Rec.AtNum[I],
                      F.Rec.AtWgt[I], F.Rec.AtCnt[I]);
  return List;
}

Formula FromEntries(const std::vector<Entry>& List) {
  if (List.size() > MaxFormEntries) throw py::value_error("a formula holds at most 20 entries");
  Formula F;
  F.Rec.FLeng = static_cast<std::int32_t>(List.size());
  for (int I = 1; I <= F.Rec.FLeng; ++I) {
    const auto& [Symbol, AtNum, Mass, Count] = List[I - 1];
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
  return ComponentOf(A.Rec)->CompareTo(ComponentOf(B.Rec).get());
}

// Lower bounds by upper-bound position: each entry of Low goes to the first position of High
// with the same element and mass; positions it does not name may go down to 0.
TFormulaRec LowerBounds(const TFormulaRec& High, const TFormulaRec& Low) {
  TFormulaRec Bounds = High;
  for (int I = 1; I <= High.FLeng; ++I) Bounds.AtCnt[I] = 0;
  for (int J = 1; J <= Low.FLeng; ++J) {
    int I = 1;
    while (I <= High.FLeng && (High.AtNum[I] != Low.AtNum[J] || High.AtWgt[I] != Low.AtWgt[J])) ++I;
    if (I > High.FLeng)
      throw py::value_error("the lower bound names an element the upper bound does not hold");
    Bounds.AtCnt[I] = Low.AtCnt[J];
  }
  return Bounds;
}

// Steps the component's finder: each call to Next runs the search on to its next match.
class FormulaFinder {
 public:
  FormulaFinder(double Mass, const Formula& High, const Formula* Low, bool Exact, double Tol,
                bool Plausible)
      : FForm(ComponentOf(TFormulaRec{})), FExact(Exact), FPlausible(Plausible) {
    if (High.Rec.FLeng == 0) throw py::value_error("the upper bound holds no elements");
    FForm->InitFindFormula(
        Mass, Tol, Low ? LowerBounds(High.Rec, Low->Rec) : LowerBounds(High.Rec, {}), High.Rec);
  }

  Formula Next() {
    bool Found = false;
    if (!FDone) {
      py::gil_scoped_release Unlocked;
      Found = FExact ? FForm->FindFormulaExactMass(FPlausible)
                     : FForm->FindFormulaNominalMass(FPlausible);
    }
    // A search that ran to its end starts again from the top: this iterator stops instead.
    if (!Found) {
      FDone = true;
      throw py::stop_iteration();
    }
    return Formula{RecordOf(*FForm)};
  }

 private:
  std::unique_ptr<TMolForm> FForm;
  bool FExact;
  bool FPlausible;
  bool FDone = false;
};

}  // namespace

void BindFormulas(py::module_& M) {
  py::class_<Formula>(M, "Formula",
                      "A molecular formula: up to 20 entries of element, mass and count.\n\n"
                      "Formula(text) reads the formula component's syntax: case-insensitive "
                      "symbols, each followed by its count or a blank ('C6 H12 O6', 'C1O2'; "
                      "'CO2' is cobalt), an optional mass before a symbol ('13C6'), 'D' for "
                      "deuterium, and groups with a multiplier ('Si(C1H3)4') unless "
                      "groups=False. Reading stops silently at the first part it cannot "
                      "read, as the component does.")
      .def(py::init([](const std::string& Text, bool Groups) { return Parse(Text, Groups); }),
           py::arg("text") = "", py::arg("groups") = true)
      .def_static("from_entries", &FromEntries, py::arg("entries"),
                  "A formula of (symbol, atomic_number, mass, count) tuples; the symbol is "
                  "not read.")
      .def_property_readonly("entries", &Entries,
                             "(symbol, atomic_number, mass, count) of each entry, in order")
      .def_property_readonly(
          "text", [](const Formula& F) { return Text(F, 0); }, "symbols and counts: 'C6 H12 O6'")
      .def_property_readonly(
          "text_with_masses", [](const Formula& F) { return Text(F, 1); },
          "each symbol with its mass before it: '12C6 1H12 16O6'")
      .def_property_readonly(
          "chemical_weight", [](const Formula& F) { return ComponentOf(F.Rec)->ChemMolWgt(); },
          "sum of the standard atomic weights (labels do not enter it)")
      .def_property_readonly(
          "exact_weight", [](const Formula& F) { return ComponentOf(F.Rec)->ExactMolWgt(); },
          "sum of the most abundant isotopes' masses (labels do not enter it)")
      .def_property_readonly(
          "nominal_weight", [](const Formula& F) { return ComponentOf(F.Rec)->NominalMolWgt(); },
          "sum of the entries' integer masses, labels included")
      .def("compare", &Compare, py::arg("other"),
           "0 equal, 1 this contains the other and more, 2 the other contains this and more, "
           "-1 neither, -2 either formula is empty.")
      .def("__eq__",
           [](const Formula& A, const py::object& B) {
             return py::isinstance<Formula>(B) && Compare(A, B.cast<Formula>()) == 0;
           })
      .def("__ge__",
           [](const Formula& A, const Formula& B) {
             const int C = Compare(A, B);
             return C == 0 || C == 1;
           })
      .def("__le__",
           [](const Formula& A, const Formula& B) {
             const int C = Compare(A, B);
             return C == 0 || C == 2;
           })
      .def("__gt__", [](const Formula& A, const Formula& B) { return Compare(A, B) == 1; })
      .def("__lt__", [](const Formula& A, const Formula& B) { return Compare(A, B) == 2; })
      .def("__hash__",
           [](const Formula&) -> py::int_ { throw py::type_error("unhashable type: 'Formula'"); })
      .def("__len__", [](const Formula& F) { return F.Rec.FLeng; })
      .def("__str__", [](const Formula& F) { return Text(F, 0); })
      .def("__repr__", [](const Formula& F) { return "Formula('" + Text(F, 1) + "')"; })
      .def(py::pickle([](const Formula& F) { return Entries(F); },
                      [](const std::vector<Entry>& List) { return FromEntries(List); }));

  py::class_<FormulaFinder>(M, "FormulaFinder",
                            "Iterator over the formulas find_formulas() finds, in the order "
                            "the component's finder visits them.")
      .def("__iter__", [](FormulaFinder& F) -> FormulaFinder& { return F; })
      .def("__next__", &FormulaFinder::Next);

  M.def(
      "find_formulas",
      [](double Mass, const Formula& High, const Formula* Low, bool Exact, double Tol,
         bool Plausible) { return FormulaFinder(Mass, High, Low, Exact, Tol, Plausible); },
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
