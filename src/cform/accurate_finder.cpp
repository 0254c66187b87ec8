// Mass decomposition with bounds: the heaviest elements are enumerated, each only over the
// counts that leave a remainder the lighter elements can still reach (an interval kept from
// the bounds' least and greatest masses), and the lightest two or three elements, which have
// the widest count ranges, are looked up together in a sorted table of their combined
// masses. The work then grows with the decompositions near the target, not with the
// product of the count ranges.

#include "cform/accurate_finder.h"

#include <algorithm>
#include <cmath>

#include "cform/formula_masses.h"
#include "cform/isotopes.h"

namespace orvchem {
namespace {

// Widening of the search interval against rounding in the partial sums; every candidate is
// checked again with its mass summed in full.
constexpr double Slop = 1e-6;
// Largest number of combinations the lookup table of the lightest elements may hold.
constexpr std::size_t MaxTable = std::size_t{1} << 18;

double ProtonMass() {
  return EntryExactMass(1, 1) - ElectronMass;
}
double SodiumIonMass() {
  return EntryExactMass(11, 23) - ElectronMass;
}

}  // namespace

std::optional<TIonMode> IonModeFromText(const std::string& Text) {
  for (TIonMode Mode : {TIonMode::Neutral, TIonMode::ProtonAdduct, TIonMode::SodiumAdduct,
                        TIonMode::Deprotonated, TIonMode::RadicalCation})
    if (Text == IonModeText(Mode)) return Mode;
  return std::nullopt;
}

std::string IonModeText(TIonMode Mode) {
  switch (Mode) {
    case TIonMode::Neutral:
      return "M";
    case TIonMode::ProtonAdduct:
      return "[M+H]+";
    case TIonMode::SodiumAdduct:
      return "[M+Na]+";
    case TIonMode::Deprotonated:
      return "[M-H]-";
    case TIonMode::RadicalCation:
      return "[M]+";
  }
  return "M";
}

double IonMzOf(double NeutralMass, TIonMode Mode) {
  switch (Mode) {
    case TIonMode::Neutral:
      break;
    case TIonMode::ProtonAdduct:
      return NeutralMass + ProtonMass();
    case TIonMode::SodiumAdduct:
      return NeutralMass + SodiumIonMass();
    case TIonMode::Deprotonated:
      return NeutralMass - ProtonMass();
    case TIonMode::RadicalCation:
      return NeutralMass - ElectronMass;
  }
  return NeutralMass;
}

double NeutralMassOf(double Mz, TIonMode Mode) {
  return Mz - (IonMzOf(0.0, Mode));
}

TMassDecomposer::TMassDecomposer(const TFormulaRec& Low, const TFormulaRec& High) : Bounds(High) {
  Bounds.FLeng = std::clamp(High.FLeng, 0, MaxFormEntries);
  EntryMass.assign(static_cast<std::size_t>(Bounds.FLeng) + 1, 0.0);
  for (int i = 1; i <= Bounds.FLeng; ++i)
    EntryMass[static_cast<std::size_t>(i)] = EntryExactMass(Bounds.AtNum[i], Bounds.AtWgt[i]);
  std::vector<Element> All;
  for (int i = 1; i <= Bounds.FLeng; ++i) {
    const std::int32_t Hi = Bounds.AtCnt[i];
    // A lower bound above the upper one pins the count to the upper, as the component does.
    const std::int32_t Lo = std::min<std::int32_t>(Low.AtCnt[i], Hi);
    All.push_back(
        {i, Bounds.AtNum[i], Bounds.AtWgt[i], EntryMass[static_cast<std::size_t>(i)], Lo, Hi});
  }
  std::stable_sort(All.begin(), All.end(),
                   [](const Element& A, const Element& B) { return A.Mass > B.Mass; });

  // The lightest elements make the tail table, the next ones the middle table, each while
  // it stays small; the heaviest, if any are left, are enumerated.
  const auto TakeLightest = [&All](std::vector<Element>& Into) {
    std::size_t Combinations = 1;
    while (!All.empty()) {
      const std::size_t Range = static_cast<std::size_t>(All.back().High - All.back().Low + 1);
      if (!Into.empty() && Combinations * Range > MaxTable) break;
      Combinations *= Range;
      Into.push_back(All.back());
      All.pop_back();
    }
  };
  TakeLightest(Tail.Elements);
  TakeLightest(Middle.Elements);
  Heavy = All;
  Tail.Build();
  Middle.Build();

  RestMin.assign(Heavy.size() + 1, Middle.Min + Tail.Min);
  RestMax.assign(Heavy.size() + 1, Middle.Max + Tail.Max);
  for (std::size_t i = Heavy.size(); i-- > 0;) {
    RestMin[i] = RestMin[i + 1] + Heavy[i].Low * Heavy[i].Mass;
    RestMax[i] = RestMax[i + 1] + Heavy[i].High * Heavy[i].Mass;
  }
}

void TMassDecomposer::Table::Build() {
  std::size_t Combinations = 1;
  for (const Element& E : Elements) {
    Combinations *= static_cast<std::size_t>(E.High - E.Low + 1);
    Min += E.Low * E.Mass;
    Max += E.High * E.Mass;
  }
  Entries.reserve(Combinations);
  for (std::uint32_t Code = 0; Code < Combinations; ++Code) {
    double Mass = 0.0;
    std::uint32_t Rest = Code;
    for (const Element& E : Elements) {
      const std::uint32_t Range = static_cast<std::uint32_t>(E.High - E.Low + 1);
      Mass += (E.Low + static_cast<std::int32_t>(Rest % Range)) * E.Mass;
      Rest /= Range;
    }
    Entries.push_back({Mass, Code});
  }
  std::sort(Entries.begin(), Entries.end(),
            [](const Entry& A, const Entry& B) { return A.Mass < B.Mass; });
}

void TMassDecomposer::Table::Decode(std::uint32_t Code, std::int32_t* Counts) const {
  for (const Element& E : Elements) {
    const std::uint32_t Range = static_cast<std::uint32_t>(E.High - E.Low + 1);
    Counts[E.Position] = E.Low + static_cast<std::int32_t>(Code % Range);
    Code /= Range;
  }
}

// Both tables are sorted by mass: as the middle mass rises, the tail masses that complete it
// fall, so one pass down the tail serves every middle entry.
template <typename TEmit>
bool TMassDecomposer::Merge(double Lo, double Hi, std::int32_t* Counts, TEmit& Emit) const {
  const std::vector<Entry>& M = Middle.Entries;
  const std::vector<Entry>& T = Tail.Entries;
  auto First = std::lower_bound(M.begin(), M.end(), Lo - Tail.Max,
                                [](const Entry& E, double V) { return E.Mass < V; });
  if (First == M.end()) return true;
  std::size_t P = static_cast<std::size_t>(
      std::lower_bound(T.begin(), T.end(), Lo - First->Mass,
                       [](const Entry& E, double V) { return E.Mass < V; }) -
      T.begin());
  for (auto It = First; It != M.end() && It->Mass + Tail.Min <= Hi; ++It) {
    const double From = Lo - It->Mass, To = Hi - It->Mass;
    while (P > 0 && T[P - 1].Mass >= From) --P;
    if (P < T.size() && T[P].Mass <= To) Middle.Decode(It->Code, Counts);
    for (std::size_t Q = P; Q < T.size() && T[Q].Mass <= To; ++Q) {
      Tail.Decode(T[Q].Code, Counts);
      if (!Emit(Counts)) return false;
    }
  }
  return true;
}

template <typename TEmit>
bool TMassDecomposer::Descend(std::size_t Index, double Lo, double Hi, std::int32_t* Counts,
                              TEmit& Emit, const std::function<void(double)>& Progress) const {
  if (Index == Heavy.size()) return Merge(Lo, Hi, Counts, Emit);
  const Element& E = Heavy[Index];
  // Counts whose remainder the lighter elements can still fill.
  const double First = std::ceil((Lo - RestMax[Index + 1]) / E.Mass);
  const double Last = std::floor((Hi - RestMin[Index + 1]) / E.Mass);
  const std::int32_t From = static_cast<std::int32_t>(std::max<double>(E.Low, First));
  const std::int32_t To = static_cast<std::int32_t>(std::min<double>(E.High, Last));
  for (std::int32_t C = From; C <= To; ++C) {
    if (Index == 0 && Progress) Progress(double(C - From) / double(To - From + 1));
    Counts[E.Position] = C;
    if (!Descend(Index + 1, Lo - C * E.Mass, Hi - C * E.Mass, Counts, Emit, Progress)) return false;
  }
  return true;
}

std::vector<TFormulaCandidate> TMassDecomposer::Find(double Mz, double Tolerance, TIonMode Mode,
                                                     const TAccurateFilters& Filters,
                                                     const std::function<void(double)>& Progress,
                                                     std::size_t Limit) const {
  std::vector<TFormulaCandidate> Found;
  if (!std::isfinite(Mz) || !std::isfinite(Tolerance) || Tolerance < 0.0 || Bounds.FLeng == 0)
    return Found;
  const double Lo = NeutralMassOf(Mz - Tolerance, Mode) - Slop;
  const double Hi = NeutralMassOf(Mz + Tolerance, Mode) + Slop;
  std::int32_t Counts[MaxFormEntries + 1] = {};
  const bool Filtered = Filters.RdbeMin || Filters.RdbeMax || Filters.EvenElectron ||
                        Filters.NitrogenRule || Filters.GoldenRules;
  const double IonShift = IonMzOf(0.0, Mode);
  const auto Emit = [&](const std::int32_t* C) {
    // Summed as MonoisotopicMass sums the record: the same masses in the same order.
    double Mass = 0.0;
    for (int i = 1; i <= Bounds.FLeng; ++i) Mass += EntryMass[static_cast<std::size_t>(i)] * C[i];
    const double Error = (Mode == TIonMode::Neutral ? Mass : Mass + IonShift) - Mz;
    if (std::fabs(Error) > Tolerance) return true;
    TFormulaCandidate Cand{};
    Cand.Formula = Bounds;
    for (int i = 1; i <= Bounds.FLeng; ++i) Cand.Formula.AtCnt[i] = static_cast<std::uint8_t>(C[i]);
    if (Filtered && !PassesFilters(Cand.Formula, Filters)) return true;
    Cand.Mass = Mass;
    Cand.Mz = IonMzOf(Mass, Mode);
    Cand.Error = Cand.Mz - Mz;
    Cand.Ppm = Mz != 0.0 ? Cand.Error / Mz * 1e6 : 0.0;
    Cand.Rdbe = RingsPlusDoubleBonds(Cand.Formula);
    Found.push_back(Cand);
    return Limit == 0 || Found.size() <= Limit;
  };
  if (Hi >= RestMin[0] && Lo <= RestMax[0]) Descend(0, Lo, Hi, Counts, Emit, Progress);
  std::stable_sort(Found.begin(), Found.end(),
                   [](const TFormulaCandidate& A, const TFormulaCandidate& B) {
                     return std::fabs(A.Error) < std::fabs(B.Error);
                   });
  return Found;
}

namespace {

struct ElementCounts {
  double C = 0, H = 0, N = 0, O = 0, P = 0, S = 0, F = 0, Cl = 0, Br = 0, Si = 0;
};

ElementCounts CountsOf(const TFormulaRec& F) {
  ElementCounts E;
  for (int i = 1; i <= F.FLeng; ++i) {
    const double N = F.AtCnt[i];
    switch (F.AtNum[i]) {
      case 1:
        E.H += N;
        break;
      case 6:
        E.C += N;
        break;
      case 7:
        E.N += N;
        break;
      case 8:
        E.O += N;
        break;
      case 9:
        E.F += N;
        break;
      case 14:
        E.Si += N;
        break;
      case 15:
        E.P += N;
        break;
      case 16:
        E.S += N;
        break;
      case 17:
        E.Cl += N;
        break;
      case 35:
        E.Br += N;
        break;
      default:
        break;
    }
  }
  return E;
}

// A molecular graph can exist: the valences pair up (their sum is even), and they suffice to
// connect every atom and to bind the atom of highest valence.
bool ValencesFit(const TFormulaRec& F) {
  std::int64_t Sum = 0, Atoms = 0, Highest = 0;
  for (int i = 1; i <= F.FLeng; ++i) {
    const std::int64_t V = RdbeValence(F.AtNum[i]);
    Sum += V * F.AtCnt[i];
    Atoms += F.AtCnt[i];
    if (F.AtCnt[i] > 0) Highest = std::max(Highest, V);
  }
  return Sum % 2 == 0 && Sum >= 2 * Highest && Sum >= 2 * (Atoms - 1);
}

// Ratios and heteroatom combinations found in nearly all known small molecules.
bool RatiosFit(const ElementCounts& E) {
  if (E.C < 1) return false;
  const double C = E.C;
  if (E.H / C < 0.2 || E.H / C > 3.1) return false;
  if (E.N / C > 1.3 || E.O / C > 1.2 || E.P / C > 0.3 || E.S / C > 0.8 || E.F / C > 1.5 ||
      E.Cl / C > 0.8 || E.Br / C > 0.8 || E.Si / C > 0.5)
    return false;
  if (E.N > 1 && E.O > 1 && E.P > 1 && E.S > 1 && (E.N >= 10 || E.O >= 20 || E.P >= 4 || E.S >= 3))
    return false;
  if (E.N > 3 && E.O > 3 && E.P > 3 && (E.N >= 11 || E.O >= 22 || E.P >= 6)) return false;
  if (E.O > 1 && E.P > 1 && E.S > 1 && (E.O >= 14 || E.P >= 3 || E.S >= 3)) return false;
  if (E.P > 1 && E.S > 1 && E.N > 1 && (E.P >= 3 || E.S >= 3 || E.N >= 4)) return false;
  if (E.N > 6 && E.O > 6 && E.S > 6 && (E.N >= 19 || E.O >= 14 || E.S >= 8)) return false;
  return true;
}

}  // namespace

bool PassesFilters(const TFormulaRec& F, const TAccurateFilters& Filters) {
  const double Rdbe = RingsPlusDoubleBonds(F);
  if (Filters.RdbeMin && Rdbe < *Filters.RdbeMin - 1e-9) return false;
  if (Filters.RdbeMax && Rdbe > *Filters.RdbeMax + 1e-9) return false;
  if (Filters.EvenElectron && (Rdbe < -1e-9 || std::fabs(Rdbe - std::round(Rdbe)) > 1e-9))
    return false;
  if (Filters.NitrogenRule) {
    std::int64_t Nominal = 0, Nitrogen = 0;
    for (int i = 1; i <= F.FLeng; ++i) {
      Nominal += std::int64_t{F.AtWgt[i]} * F.AtCnt[i];
      if (F.AtNum[i] == 7) Nitrogen += F.AtCnt[i];
    }
    if (Nominal % 2 != Nitrogen % 2) return false;
  }
  if (Filters.GoldenRules && (!ValencesFit(F) || !RatiosFit(CountsOf(F)))) return false;
  return true;
}

}  // namespace orvchem
