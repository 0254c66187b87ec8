// Formula finder: enumerates element counts between two bounding formulas, last position
// fastest and counting down, and loads the next combination whose mass fits.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "cdata/elements.h"
#include "cform/molform.h"
#include "support/rounding.h"

namespace orvchem {

bool TMolForm::InitFindFormula(double mass, double tol, const TFormulaRec& LowF,
                               const TFormulaRec& HighF) {
  FMassBForm = mass;
  FTolBForm = tol;
  FLowBForm = LowF;
  FHighBForm = HighF;
  // The record's arrays hold 20 positions; a length beyond them is cut to what they hold.
  FLowBForm.FLeng = std::clamp(LowF.FLeng, 0, MaxFormEntries);
  FHighBForm.FLeng = std::clamp(HighF.FLeng, 0, MaxFormEntries);
  for (int i = 1; i <= FHighBForm.FLeng; ++i) FPermutCnt[i] = FHighBForm.AtCnt[i];
  return true;
}

bool TMolForm::FindFormulaNominalMass(bool CheckPlausibility) {
  return FindFormulaIntern(true, CheckPlausibility);
}

bool TMolForm::FindFormulaExactMass(bool CheckPlausibility) {
  return FindFormulaIntern(false, CheckPlausibility);
}

namespace {

// Masses a search accepts. A window answers whether a range of sums may hold a match (with a
// margin for the rounding of sums formed in another order) and which masses the last
// positions may add to a base to give a match, so that the finder tests only those; the match
// itself is always decided on the sum as the search forms it.
struct NominalWindow {
  std::int64_t Target;  // -1: no sum can reach it (NaN, huge)
  bool Matches(std::int64_t Sum) const { return Sum == Target; }
  bool Reachable(std::int64_t Least, std::int64_t Most) const {
    return Target >= 0 && Least <= Target && Most >= Target;
  }
  bool TooLight(std::int64_t Most) const { return Target < 0 || Most < Target; }
  // The greatest count C with Base + Weight * C not above the target.
  std::int64_t HeaviestCount(std::int64_t Base, std::int64_t Weight) const {
    if (Weight == 0) return std::numeric_limits<std::int64_t>::max();
    return Target < Base ? -1 : (Target - Base) / Weight;
  }
  // Masses that may complete Base to a match, as [Lo, Hi] (empty when Lo > Hi).
  void RestRange(std::int64_t Base, double& Lo, double& Hi) const {
    Lo = Hi = static_cast<double>(Target - Base);
    if (Target < 0) Lo = 1.0;
  }
};

struct ExactWindow {
  double Mass;
  double Tol;
  double Margin;
  bool Matches(double Sum) const { return std::fabs(Sum - Mass) < Tol; }
  bool Reachable(double Least, double Most) const {
    return Least < Mass + Tol + Margin && Most > Mass - Tol - Margin;
  }
  bool TooLight(double Most) const { return !(Most > Mass - Tol - Margin); }
  // At least the greatest count C with Base + Weight * C below the window's top.
  std::int64_t HeaviestCount(double Base, double Weight) const {
    if (!(Weight > 0.0)) return std::numeric_limits<std::int64_t>::max();
    const double C = std::floor((Mass + Tol + Margin - Base) / Weight) + 1.0;
    return static_cast<std::int64_t>(std::clamp(C, -1.0, 1e9));
  }
  void RestRange(double Base, double& Lo, double& Hi) const {
    Lo = Mass - Tol - Margin - Base;
    Hi = Mass + Tol + Margin - Base;
  }
};

// The table holds at most this many combinations of the last positions.
constexpr std::int64_t MaxTableSize = 4096;
// Up to this many table entries in a mass window are searched for the next match by picking
// the next one in order among them; beyond it the combinations are stepped through in order.
constexpr std::ptrdiff_t PickLimit = 16;

}  // namespace

// The combinations of the last positions of a search, by mass, so that the finder looks up the
// counts that may complete a prefix of the other positions instead of stepping through them.
// A combination's code counts the combinations that follow it in the search's order: the code
// is a mixed-radix number of the counts above the least, the last position its lowest digit.
// Kept between calls while the positions, their bounds and the weights stay the same.
struct TFinderTable {
  struct Entry {
    double Mass;
    std::int32_t Code;
  };
  bool Nominal = false;
  int First = 0;  // the table holds positions First..N
  int N = 0;
  double Weights[MaxFormEntries + 1] = {};
  std::int32_t Least[MaxFormEntries + 1] = {};
  std::int32_t High[MaxFormEntries + 1] = {};
  std::int32_t Stride[MaxFormEntries + 1] = {};
  std::vector<Entry> ByMass;   // every combination, lightest first
  std::vector<double> ByCode;  // the mass of each code

  bool Holds(bool IsNominal, int AtFirst, int AtN, const double* W, const std::int32_t* L,
             const std::int32_t* H) const {
    if (Nominal != IsNominal || First != AtFirst || N != AtN) return false;
    for (int i = First; i <= N; ++i)
      if (Weights[i] != W[i] || Least[i] != L[i] || High[i] != H[i]) return false;
    return true;
  }
  std::int32_t CodeOf(const std::int32_t* Cnt) const {
    std::int32_t Code = 0;
    for (int i = First; i <= N; ++i) Code += (Cnt[i] - Least[i]) * Stride[i];
    return Code;
  }
  void Decode(std::int32_t Code, std::int32_t* Cnt) const {
    for (int i = First; i <= N; ++i) {
      Cnt[i] = Least[i] + Code / Stride[i];
      Code %= Stride[i];
    }
  }
};

namespace {

// Sums in the order the search forms them, so that equal masses stay equal.
template <typename TSum>
std::shared_ptr<const TFinderTable> BuildTable(bool Nominal, int First, int N, const TSum* Weights,
                                               const std::int32_t* Least,
                                               const std::int32_t* High) {
  auto T = std::make_shared<TFinderTable>();
  T->Nominal = Nominal;
  T->First = First;
  T->N = N;
  std::int32_t Size = 1;
  for (int i = N; i >= First; --i) {
    T->Weights[i] = static_cast<double>(Weights[i]);
    T->Least[i] = Least[i];
    T->High[i] = High[i];
    T->Stride[i] = Size;
    Size *= High[i] - Least[i] + 1;
  }
  T->ByCode.resize(static_cast<std::size_t>(Size));
  T->ByMass.resize(static_cast<std::size_t>(Size));
  std::int32_t Cnt[MaxFormEntries + 1] = {};
  for (std::int32_t Code = 0; Code < Size; ++Code) {
    T->Decode(Code, Cnt);
    TSum Sum = 0;
    for (int i = First; i <= N; ++i) Sum = Sum + Weights[i] * static_cast<TSum>(Cnt[i]);
    T->ByCode[static_cast<std::size_t>(Code)] = static_cast<double>(Sum);
    T->ByMass[static_cast<std::size_t>(Code)] = {static_cast<double>(Sum), Code};
  }
  std::sort(
      T->ByMass.begin(), T->ByMass.end(),
      [](const TFinderTable::Entry& A, const TFinderTable::Entry& B) { return A.Mass < B.Mass; });
  return T;
}

}  // namespace

bool TMolForm::FindFormulaIntern(bool NominalMode, bool CheckPlausibility) {
  const int N = FHighBForm.FLeng;
  bool Found = false;
  FSearchWrapped = false;
  // A search without positions has nothing to offer: an empty formula is no answer.
  if (N > 0) {
    if (NominalMode) {
      std::int64_t Weights[MaxFormEntries + 1] = {};
      for (int i = 1; i <= N; ++i) Weights[i] = FHighBForm.AtWgt[i];
      const double Rounded = RoundHalfEven(FMassBForm);
      const NominalWindow Window{
          (Rounded >= 0.0 && Rounded <= 1e15) ? static_cast<std::int64_t>(Rounded) : -1};
      Found = RunFinder(Weights, Window, CheckPlausibility);
    } else {
      double Weights[MaxFormEntries + 1] = {};
      for (int i = 1; i <= N; ++i) Weights[i] = ExactAtWeight(FHighBForm.AtNum[i]);
      const double Scale = std::fabs(FMassBForm) + std::fabs(FTolBForm) + 1.0;
      const ExactWindow Window{FMassBForm, FTolBForm, Scale * 1e-9};
      Found = RunFinder(Weights, Window, CheckPlausibility);
    }
  }
  ShowIt();
  return Found;
}

// Steps through the combinations in the documented order, but passes over those that cannot
// match: a prefix of positions whose mass, with whatever the later positions may add, misses
// the window is skipped whole, and the last positions' combinations that may complete a
// prefix are looked up in a table by mass. Each candidate's mass is summed in the order a sum
// from scratch would be, so the matches, also at the tolerance's edge, are those of the full
// enumeration, in its order.
template <typename TSum, typename TWindow>
bool TMolForm::RunFinder(const TSum* Weights, const TWindow& Window, bool CheckPlausibility) {
  const int N = FHighBForm.FLeng;
  std::int32_t Cnt[MaxFormEntries + 1] = {};
  std::int32_t Low[MaxFormEntries + 1] = {};
  std::int32_t Least[MaxFormEntries + 1] = {};
  std::int32_t High[MaxFormEntries + 1] = {};
  for (int i = 1; i <= N; ++i) {
    Cnt[i] = FPermutCnt[i];
    Low[i] = FLowBForm.AtCnt[i];
    High[i] = FHighBForm.AtCnt[i];
    // A lower bound above the upper one holds the position at its upper bound.
    Least[i] = std::min(Low[i], High[i]);
  }

  // The table takes the last positions, as many as it can hold.
  int First = N;
  for (std::int64_t Size = High[N] - Least[N] + 1; First > 1;) {
    Size *= High[First - 1] - Least[First - 1] + 1;
    if (Size > MaxTableSize) break;
    --First;
  }
  const int P = First - 1;  // positions 1..P are stepped through
  double TableWeights[MaxFormEntries + 1] = {};
  for (int i = First; i <= N; ++i) TableWeights[i] = static_cast<double>(Weights[i]);
  constexpr bool Nominal = std::is_integral_v<TSum>;
  if (!FFinderTable || !FFinderTable->Holds(Nominal, First, N, TableWeights, Least, High))
    FFinderTable = BuildTable(Nominal, First, N, Weights, Least, High);
  const TFinderTable& Table = *FFinderTable;

  TSum Partial[MaxFormEntries + 1] = {};  // Partial[k]: mass of positions 1..k
  TSum RestMin[MaxFormEntries + 1] = {};  // RestMin[k]: least mass positions k+1..N add
  TSum RestMax[MaxFormEntries + 1] = {};
  for (int i = 1; i <= P; ++i) Partial[i] = Partial[i - 1] + Weights[i] * static_cast<TSum>(Cnt[i]);
  for (int k = N - 1; k >= 0; --k) {
    RestMin[k] = RestMin[k + 1] + Weights[k + 1] * static_cast<TSum>(Least[k + 1]);
    RestMax[k] = RestMax[k + 1] + Weights[k + 1] * static_cast<TSum>(High[k + 1]);
  }

  // Moves position k one step down, carrying into the positions before it. Gives the
  // position that moved, 0 when the enumeration ran out (every count is back at its upper
  // bound).
  const auto Carry = [&](int k) {
    for (int i = k + 1; i <= N; ++i) Cnt[i] = High[i];
    while (k > 0 && --Cnt[k] < Low[k]) {
      Cnt[k] = High[k];
      --k;
    }
    for (int i = std::max(k, 1); i <= P; ++i)
      Partial[i] = Partial[i - 1] + Weights[i] * static_cast<TSum>(Cnt[i]);
    if (k == 0) FSearchWrapped = true;
    return k;
  };

  // Loads the table's combination Code into the counts and tells whether it completes the
  // prefix to a plausible match.
  const auto Fits = [&](std::int32_t Code) {
    Table.Decode(Code, Cnt);
    TSum Sum = Partial[P];
    for (int i = First; i <= N; ++i) Sum = Sum + Weights[i] * static_cast<TSum>(Cnt[i]);
    return Window.Matches(Sum) && (!CheckPlausibility || IsPlausible(Cnt));
  };

  // The first combination of the table's positions, from the current one on, that completes
  // the prefix to a match; false when there is none.
  const auto FindRest = [&]() {
    double Lo = 0.0, Hi = 0.0;
    Window.RestRange(Partial[P], Lo, Hi);
    if (!(Lo <= Hi)) return false;
    const auto ByMass = [](const TFinderTable::Entry& E, double M) { return E.Mass < M; };
    const auto From = std::lower_bound(Table.ByMass.begin(), Table.ByMass.end(), Lo, ByMass);
    auto To = From;
    while (To != Table.ByMass.end() && To->Mass <= Hi && To - From <= PickLimit) ++To;
    std::int32_t Bound = Table.CodeOf(Cnt);
    if (To - From <= PickLimit) {
      // Few candidates: take the next one in order among them until one fits.
      for (;;) {
        std::int32_t Next = -1;
        for (auto E = From; E != To; ++E)
          if (E->Code <= Bound && E->Code > Next) Next = E->Code;
        if (Next < 0) return false;
        if (Fits(Next)) return true;
        Bound = Next - 1;
      }
    }
    for (; Bound >= 0; --Bound) {
      const double M = Table.ByCode[static_cast<std::size_t>(Bound)];
      if (M >= Lo && M <= Hi && Fits(Bound)) return true;
    }
    return false;
  };

  bool Found = false;
  int Moved = 1;  // prefixes from this position on are to be checked
  for (;;) {
    // The first prefix that cannot reach the window, if any, is passed over whole.
    int Dead = 0;
    for (int k = Moved; k <= P && Dead == 0; ++k)
      if (!Window.Reachable(Partial[k] + RestMin[k], Partial[k] + RestMax[k])) Dead = k;
    if (Dead > 0) {
      if (Window.TooLight(Partial[Dead] + RestMax[Dead])) {
        // The lower counts of this position are lighter still: carry past them.
        Cnt[Dead] = Low[Dead];
      } else {
        // Too heavy: go straight to the heaviest count that may still reach the window (the
        // estimate may be one too high; each step still moves down).
        const std::int64_t Heaviest =
            Window.HeaviestCount(Partial[Dead - 1] + RestMin[Dead], Weights[Dead]);
        Cnt[Dead] = static_cast<std::int32_t>(
            std::max<std::int64_t>(std::min<std::int64_t>(Heaviest, Cnt[Dead] - 1), Low[Dead] - 1) +
            1);
      }
      Moved = Carry(Dead);
      if (Moved == 0) break;
      continue;
    }
    if (FindRest()) {
      // Loads the match and advances one combination past it, as every step does.
      Found = true;
      LoadCombination(Cnt);
      Carry(N);
      break;
    }
    // No combination of the table's positions completes this prefix: carry.
    Moved = Carry(P);
    if (Moved == 0) break;
  }

  for (int i = 1; i <= N; ++i) FPermutCnt[i] = Cnt[i];
  return Found;
}

bool TMolForm::IsPlausible(const std::int32_t* Counts) const {
  std::int32_t H = 0, C = 0, N = 0, F = 0, Cl = 0, Br = 0, I = 0;
  for (int i = 1; i <= FHighBForm.FLeng; ++i) {
    switch (FHighBForm.AtNum[i]) {
      case 1:
        H = Counts[i];
        break;
      case 6:
        C = Counts[i];
        break;
      case 7:
        N = Counts[i];
        break;
      case 9:
        F = Counts[i];
        break;
      case 17:
        Cl = Counts[i];
        break;
      case 35:
        Br = Counts[i];
        break;
      case 53:
        I = Counts[i];
        break;
      default:
        break;
    }
  }
  return H + F + Cl + Br + I <= 2 * C + N + 2;
}

void TMolForm::LoadCombination(const std::int32_t* Counts) {
  FBFLeng = FHighBForm.FLeng;
  for (int i = 1; i <= FBFLeng; ++i) {
    FAtNum[i] = FHighBForm.AtNum[i];
    FAtWgt[i] = FHighBForm.AtWgt[i];
    FAtCnt[i] = static_cast<std::uint8_t>(Counts[i] & 0xFF);
  }
}

}  // namespace orvchem
