// Formula finder: enumerates element counts between two bounding formulas, last position
// fastest and counting down, and loads the next combination whose mass fits.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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
// margin for the rounding of sums formed in another order) and which counts of the last
// position may match on top of a base, so that the finder tests only those; the match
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
  // Counts C with Base + Weight * C possibly a match, as [From, To].
  void LastCounts(std::int64_t Base, std::int64_t Weight, std::int64_t& From,
                  std::int64_t& To) const {
    if (Weight == 0 || Target < Base) {
      From = 0;
      To = (Weight == 0 && Target == Base) ? std::numeric_limits<std::int64_t>::max() : -1;
      return;
    }
    const std::int64_t Rest = Target - Base;
    From = To = (Rest % Weight == 0) ? Rest / Weight : -1;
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
  void LastCounts(double Base, double Weight, std::int64_t& From, std::int64_t& To) const {
    if (!(Weight > 0.0)) {  // no weight: every count or none matches
      From = 0;
      To = Reachable(Base, Base) ? std::numeric_limits<std::int64_t>::max() : -1;
      return;
    }
    // One count of slack each side; Matches decides at the edges.
    const double Lo = std::floor((Mass - Tol - Margin - Base) / Weight) - 1.0;
    const double Hi = std::ceil((Mass + Tol + Margin - Base) / Weight) + 1.0;
    From = static_cast<std::int64_t>(std::clamp(Lo, -1.0, 1e9));
    To = static_cast<std::int64_t>(std::clamp(Hi, -1.0, 1e9));
  }
};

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
// the window is skipped whole, and the last position visits only the counts that may match.
// The partial sums of the positions before each one make a step cost one multiply and add,
// and each sum is formed in the same order as a sum from scratch would be, so the matches,
// also at the tolerance's edge, are those of the full enumeration, in its order.
template <typename TSum, typename TWindow>
bool TMolForm::RunFinder(const TSum* Weights, const TWindow& Window, bool CheckPlausibility) {
  const int N = FHighBForm.FLeng;
  std::int32_t Cnt[MaxFormEntries + 1] = {};
  std::int32_t Low[MaxFormEntries + 1] = {};
  std::int32_t High[MaxFormEntries + 1] = {};
  TSum Partial[MaxFormEntries + 1] = {};  // Partial[k]: mass of positions 1..k
  TSum RestMin[MaxFormEntries + 1] = {};  // RestMin[k]: least mass positions k+1..N add
  TSum RestMax[MaxFormEntries + 1] = {};
  for (int i = 1; i <= N; ++i) {
    Cnt[i] = FPermutCnt[i];
    Low[i] = FLowBForm.AtCnt[i];
    High[i] = FHighBForm.AtCnt[i];
    Partial[i] = Partial[i - 1] + Weights[i] * static_cast<TSum>(Cnt[i]);
  }
  for (int k = N - 1; k >= 0; --k) {
    // A lower bound above the upper one holds the position at its upper bound.
    RestMin[k] =
        RestMin[k + 1] + Weights[k + 1] * static_cast<TSum>(std::min(Low[k + 1], High[k + 1]));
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
    for (int i = std::max(k, 1); i <= N; ++i)
      Partial[i] = Partial[i - 1] + Weights[i] * static_cast<TSum>(Cnt[i]);
    if (k == 0) FSearchWrapped = true;
    return k;
  };

  // The first count of the last position, from Start down, that matches on top of Base and
  // is plausible; -1 when there is none.
  const auto ScanLast = [&](TSum Base, std::int32_t Start) -> std::int32_t {
    std::int64_t From = 0, To = 0;
    Window.LastCounts(Base, Weights[N], From, To);
    std::int32_t Last = Start;
    if (To < Last) Last = static_cast<std::int32_t>(std::max<std::int64_t>(To, Low[N] - 1));
    const std::int32_t Stop = static_cast<std::int32_t>(std::max<std::int64_t>(From, Low[N]));
    for (; Last >= Stop; --Last) {
      if (!Window.Matches(Base + Weights[N] * static_cast<TSum>(Last))) continue;
      Cnt[N] = Last;
      if (!CheckPlausibility || IsPlausible(Cnt)) return Last;
    }
    return -1;
  };

  bool Found = false;
  int Moved = 1;                          // prefixes from this position on are to be checked
  const int Walked = std::max(N - 1, 0);  // the position walked together with the last
  while (!Found) {
    // The first prefix before the walked position that cannot reach the window, if any, is
    // passed over whole.
    int Dead = 0;
    for (int k = Moved; k < Walked && Dead == 0; ++k)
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

    if (Walked == 0) {  // a single position
      const std::int32_t Last = ScanLast(TSum(0), Cnt[N]);
      Found = Last >= 0;
      if (Found) Cnt[N] = Last;
    } else {
      // Walk the last-but-one position down over the counts that may still match, solving
      // the last position for each; a position whose lower bound lies above its upper one
      // only takes its upper bound.
      const TSum Base = Partial[Walked - 1];
      const TSum Weight = Weights[Walked];
      const std::int32_t Least = std::min(Low[Walked], High[Walked]);
      std::int32_t C = Cnt[Walked];
      const std::int64_t Heaviest = Window.HeaviestCount(Base + RestMin[Walked], Weight);
      if (Heaviest < C) {
        C = static_cast<std::int32_t>(std::max<std::int64_t>(Heaviest, Least - 1));
        Cnt[N] = High[N];
      }
      for (; C >= Least; --C, Cnt[N] = High[N]) {
        const TSum Here = Base + Weight * static_cast<TSum>(C);
        if (Window.TooLight(Here + RestMax[Walked])) break;  // lower counts are lighter still
        Cnt[Walked] = C;  // the plausibility rule reads every count
        const std::int32_t Last = ScanLast(Here, Cnt[N]);
        if (Last < 0) continue;
        Found = true;
        Cnt[N] = Last;
        Partial[Walked] = Here;
        break;
      }
    }
    if (Found) {
      // Loads the match and advances one combination past it, as every step does.
      LoadCombination(Cnt);
      Partial[N] = Partial[N - 1] + Weights[N] * static_cast<TSum>(Cnt[N]);
      Carry(N);
      break;
    }
    // The walked position ran out for this prefix: carry.
    Moved = Carry(Walked - 1 > 0 ? Walked - 1 : 0);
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
