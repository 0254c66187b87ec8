// The accurate-mass finder: every formula within a tolerance of a neutral mass or an ion's
// m/z, between lower and upper bounds, filtered by the rules mass spectrometrists use.

#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cform/accurate_finder.h"
#include "cform/conventional_formula.h"
#include "formula.h"

namespace orvchem::python {

namespace {

// Turns an ion text into its mode and raises ValueError for any text that IonModeFromText rejects,
// so every entry point taking ion= fails with the same message.
TIonMode IonOf(const std::string& Text) {
  const std::optional<TIonMode> Mode = IonModeFromText(Text);
  if (!Mode) throw py::value_error("ion: one of M, [M+H]+, [M+Na]+, [M-H]-, [M]+, not " + Text);
  return *Mode;
}

// One call's search settings as SearchOf gathers them; Find reads them without keeping them.
struct Search {
  // Ppm and Mda may each be unset, but ToleranceOf rejects a call that sets both.
  std::optional<double> Ppm;
  std::optional<double> Mda;
  std::string Ion;
  TAccurateFilters Filters;
  // Unset keeps every candidate found; Find rejects a value below 1.
  std::optional<int> Max;
};

// Tolerance in u: ppm of the measured value (5 unless mda is given), or mDa.
double ToleranceOf(const Search& S, double Mz) {
  // Runs before the default is applied, so ppm=None with mda=2 is allowed but ppm=5 with mda=2 is
  // not.
  if (S.Ppm && S.Mda) throw py::value_error("ppm and mda: give one tolerance");
  // With neither given, the tolerance is 5 ppm.
  const double Tol = S.Mda ? *S.Mda : S.Ppm.value_or(5.0);
  // A NaN fails the comparison, so the negated test also rejects NaN; isfinite then rejects
  // infinity.
  if (!(Tol >= 0.0) || !std::isfinite(Tol))
    throw py::value_error("the tolerance is a finite number of 0 or more");
  // ppm scales with the measured value, mDa does not: ppm=5 at mz=500 gives 5e-6 * 500 = 0.0025 u,
  // and mda=2 gives 0.002 u at any mz.
  return S.Mda ? Tol * 1e-3 : Tol * 1e-6 * Mz;
}

// Built once from the bounds, answers any number of masses.
class MassDecomposer {
 public:
  // CheckedLow runs inside the member initializer, so an empty upper bound raises before any
  // TMassDecomposer is built.
  MassDecomposer(const Formula& High, const Formula* Low)
      : FDecomposer(CheckedLow(High, Low), High.Rec) {}

  std::vector<TFormulaCandidate> Find(double Mz, const Search& S) const {
    // Written as a negation so that NaN, which fails every comparison, is rejected along with 0
    // and negative masses.
    if (!(Mz > 0.0) || !std::isfinite(Mz)) throw py::value_error("the mass is a number above 0");
    if (S.Max && *S.Max < 1) throw py::value_error("max: a whole number above 0");
    const double Tol = ToleranceOf(S, Mz);
    const TIonMode Mode = IonOf(S.Ion);
    std::vector<TFormulaCandidate> Found;
    {
      // The search reads only C++ values, so other Python threads run meanwhile; the GIL comes
      // back when Unlocked leaves the block, including when Find throws.
      py::gil_scoped_release Unlocked;
      Found = FDecomposer.Find(Mz, Tol, Mode, S.Filters, {}, kMaxAccurateCandidates);
    }
    // A result longer than kMaxAccurateCandidates is reported as too many matches rather than
    // returned in part.
    if (Found.size() > kMaxAccurateCandidates)
      throw py::value_error("more than " + std::to_string(kMaxAccurateCandidates) +
                            " formulas lie within the tolerance: narrow it or the bounds");
    // Keeps the first Max in the order the finder returned: 12 found with max=5 leaves 5.
    if (S.Max && static_cast<int>(Found.size()) > *S.Max)
      Found.resize(static_cast<std::size_t>(*S.Max));
    return Found;
  }

 private:
  // An upper bound with FLeng 0 has no element positions to search.
  static TFormulaRec CheckedLow(const Formula& High, const Formula* Low) {
    if (High.Rec.FLeng == 0) throw py::value_error("the upper bound holds no elements");
    return LowerBoundsOf(High, Low);
  }
  // Built once in the constructor; Find is const, so repeated calls reuse it.
  TMassDecomposer FDecomposer;
};

// The search arguments, the same for find_accurate() and MassDecomposer.find().
Search SearchOf(const std::optional<double>& Ppm, const std::optional<double>& Mda,
                const std::string& Ion, const std::optional<double>& RdbeMin,
                const std::optional<double>& RdbeMax, bool EvenElectron, bool NitrogenRule,
                bool GoldenRules, const std::optional<int>& Max) {
  // Filters starts value-initialised; only the five fields set below come from the caller.
  Search S{Ppm, Mda, Ion, {}, Max};
  S.Filters.RdbeMin = RdbeMin;
  S.Filters.RdbeMax = RdbeMax;
  S.Filters.EvenElectron = EvenElectron;
  S.Filters.NitrogenRule = NitrogenRule;
  S.Filters.GoldenRules = GoldenRules;
  return S;
}

// Shared docstring of MassDecomposer.find and find_accurate, so both describe the same keyword
// arguments.
constexpr const char* kSearchDoc =
    "Every formula within the tolerance of mz, sorted by absolute error: mz is the neutral "
    "mass (ion='M') or the m/z of '[M+H]+', '[M+Na]+', '[M-H]-' or '[M]+'. The tolerance "
    "is ppm parts per million of mz (5 by default) or mda millidalton. rdbe_min/rdbe_max "
    "bound the rings plus double bonds of M; even_electron keeps whole, non-negative RDBE; "
    "nitrogen_rule an odd nominal mass exactly when N is odd; golden_rules the valence, "
    "element ratio and heteroatom checks. max keeps the first max candidates.";

}  // namespace

// Registers Candidate, MassDecomposer, find_accurate, ion_mz and neutral_mass on the module.
void BindAccurateMasses(py::module_& M) {
  // Static, so the pointer from FindDoc.c_str() handed to find_accurate stays valid for as long as
  // the module lives.
  static const std::string FindDoc =
      std::string(
          "The accurate-mass finder between the bounds low and high (see "
          "MassDecomposer). ") +
      kSearchDoc;
  // Candidate exposes only read-only properties; formula and text are built from the stored
  // formula on each access.
  py::class_<TFormulaCandidate>(M, "Candidate", "A formula found by the accurate-mass finder.")
      .def_property_readonly(
          "formula", [](const TFormulaCandidate& C) { return Formula{C.Formula}; },
          "the neutral formula M, one entry per bound position (counts may be 0)")
      .def_property_readonly(
          "text", [](const TFormulaCandidate& C) { return WriteConventionalFormula(C.Formula); },
          "M in conventional notation: 'C6H12O6'")
      .def_readonly("mass", &TFormulaCandidate::Mass, "monoisotopic mass of M")
      .def_readonly("mz", &TFormulaCandidate::Mz, "m/z of the ion (the mass of M when neutral)")
      .def_readonly("error", &TFormulaCandidate::Error, "mz minus the measured value, in u")
      .def_property_readonly(
          "error_mda", [](const TFormulaCandidate& C) { return C.Error * 1e3; },
          "mz minus the measured value, in mDa")
      .def_readonly("error_ppm", &TFormulaCandidate::Ppm,
                    "the error relative to the measured value, in parts per million")
      .def_readonly("rdbe", &TFormulaCandidate::Rdbe, "rings plus double bonds of M")
      .def(py::pickle(
          [](const TFormulaCandidate& C) {
            // The state order (formula, mass, mz, error, ppm, rdbe) is what the restore function
            // below reads back; both must change together.
            return py::make_tuple(Formula{C.Formula}, C.Mass, C.Mz, C.Error, C.Ppm, C.Rdbe);
          },
          [](const py::tuple& S) {
            // A tuple of another length is rejected before any element is cast.
            if (S.size() != 6) throw py::value_error("not a pickled Candidate");
            // Aggregate initialisation relies on TFormulaCandidate declaring its members in this
            // order.
            return TFormulaCandidate{S[0].cast<Formula>().Rec, S[1].cast<double>(),
                                     S[2].cast<double>(),      S[3].cast<double>(),
                                     S[4].cast<double>(),      S[5].cast<double>()};
          }))
      .def("__repr__", [](const TFormulaCandidate& C) {
        // snprintf cuts the text at 95 characters and always ends it with a null.
        char Numbers[96];
        // The %+ shows the error's sign: mass 180.063388 and error -1.23 ppm give
        // "Candidate('C6H12O6', mass=180.063388, error_ppm=-1.23)".
        std::snprintf(Numbers, sizeof Numbers, "', mass=%.6f, error_ppm=%+.2f)", C.Mass, C.Ppm);
        return "Candidate('" + WriteConventionalFormula(C.Formula) + Numbers;
      });

  // Looks up the class just registered, so it must come after Candidate's py::class_.
  PickleAtEveryProtocol(M.attr("Candidate"));

  // Leaving low out passes a null pointer, which becomes None on the Python side.
  py::class_<MassDecomposer>(M, "MassDecomposer",
                             "The accurate-mass finder for one pair of bounds, built once "
                             "and asked for any number of masses. low names the least count "
                             "of some elements of high (the others may go down to 0).")
      .def(py::init<const Formula&, const Formula*>(), py::arg("high"), py::arg("low") = nullptr)
      .def(
          "find",
          [](const MassDecomposer& D, double Mz, const std::optional<double>& Ppm,
             const std::optional<double>& Mda, const std::string& Ion,
             const std::optional<double>& RdbeMin, const std::optional<double>& RdbeMax,
             bool EvenElectron, bool NitrogenRule, bool GoldenRules,
             const std::optional<int>& Max) {
            // Checks the mass, max, tolerance and ion on every call, since only the bounds are
            // fixed at construction.
            return D.Find(Mz, SearchOf(Ppm, Mda, Ion, RdbeMin, RdbeMax, EvenElectron, NitrogenRule,
                                       GoldenRules, Max));
          },
          py::arg("mz"), py::kw_only(), py::arg("ppm") = py::none(), py::arg("mda") = py::none(),
          py::arg("ion") = "M", py::arg("rdbe_min") = py::none(), py::arg("rdbe_max") = py::none(),
          py::arg("even_electron") = false, py::arg("nitrogen_rule") = false,
          py::arg("golden_rules") = false, py::arg("max") = py::none(), kSearchDoc);

  // Builds a new decomposer for each call; MassDecomposer saves that work when many masses share
  // one pair of bounds.
  M.def(
      "find_accurate",
      [](double Mz, const Formula& High, const Formula* Low, const std::optional<double>& Ppm,
         const std::optional<double>& Mda, const std::string& Ion,
         const std::optional<double>& RdbeMin, const std::optional<double>& RdbeMax,
         bool EvenElectron, bool NitrogenRule, bool GoldenRules, const std::optional<int>& Max) {
        return MassDecomposer(High, Low).Find(
            Mz, SearchOf(Ppm, Mda, Ion, RdbeMin, RdbeMax, EvenElectron, NitrogenRule, GoldenRules,
                         Max));
      },
      py::arg("mz"), py::arg("high"), py::arg("low") = nullptr, py::kw_only(),
      py::arg("ppm") = py::none(), py::arg("mda") = py::none(), py::arg("ion") = "M",
      py::arg("rdbe_min") = py::none(), py::arg("rdbe_max") = py::none(),
      py::arg("even_electron") = false, py::arg("nitrogen_rule") = false,
      py::arg("golden_rules") = false, py::arg("max") = py::none(), FindDoc.c_str());

  // ion_mz and neutral_mass convert in opposite directions, and both check the ion text through
  // IonOf first.
  M.def(
      "ion_mz", [](double Mass, const std::string& Ion) { return IonMzOf(Mass, IonOf(Ion)); },
      py::arg("mass"), py::arg("ion"),
      "m/z of the ion ('[M+H]+', '[M+Na]+', '[M-H]-', '[M]+' or 'M') of a neutral mass, "
      "electron masses included");
  M.def(
      "neutral_mass",
      [](double Mz, const std::string& Ion) { return NeutralMassOf(Mz, IonOf(Ion)); },
      py::arg("mz"), py::arg("ion"), "the neutral mass M of an ion's m/z (see ion_mz)");
}

}  // namespace orvchem::python
