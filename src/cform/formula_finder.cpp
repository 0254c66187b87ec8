// Formula finder: enumerates element counts between two bounding formulas, last position
// fastest and counting down, and loads the next combination whose mass fits.

#include <algorithm>
#include <cmath>
#include <cstdint>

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

bool TMolForm::FindFormulaIntern(bool NominalMode, bool CheckPlausibility) {
  const int N = FHighBForm.FLeng;
  bool Found = false;
  // A search without positions has nothing to offer: an empty formula is no answer.
  if (N > 0) {
    if (NominalMode) {
      std::int64_t Weights[MaxFormEntries + 1] = {};
      for (int i = 1; i <= N; ++i) Weights[i] = FHighBForm.AtWgt[i];
      // Sums are never negative, so -1 stands for a target no sum can reach (NaN, huge).
      const double Rounded = RoundHalfEven(FMassBForm);
      const std::int64_t Target =
          (Rounded >= 0.0 && Rounded <= 1e15) ? static_cast<std::int64_t>(Rounded) : -1;
      Found = RunFinder(
          Weights, [Target](std::int64_t Sum) { return Sum == Target; }, CheckPlausibility);
    } else {
      double Weights[MaxFormEntries + 1] = {};
      for (int i = 1; i <= N; ++i) Weights[i] = ExactAtWeight(FHighBForm.AtNum[i]);
      const double Mass = FMassBForm;
      const double Tol = FTolBForm;
      Found = RunFinder(
          Weights, [Mass, Tol](double Sum) { return std::fabs(Sum - Mass) < Tol; },
          CheckPlausibility);
    }
  }
  ShowIt();
  return Found;
}

// Keeps the partial sums of the positions before each one, so that a step of the last
// position costs one multiply and add. Each sum is formed in the same order as a sum from
// scratch would be, so the matches, also at the tolerance's edge, are the same.
template <typename TSum, typename TMatch>
bool TMolForm::RunFinder(const TSum* Weights, TMatch Matches, bool CheckPlausibility) {
  const int N = FHighBForm.FLeng;
  std::int32_t Cnt[MaxFormEntries + 1] = {};
  std::int32_t Low[MaxFormEntries + 1] = {};
  std::int32_t High[MaxFormEntries + 1] = {};
  TSum Partial[MaxFormEntries + 1] = {};  // Partial[k]: mass of positions 1..k
  for (int i = 1; i <= N; ++i) {
    Cnt[i] = FPermutCnt[i];
    Low[i] = FLowBForm.AtCnt[i];
    High[i] = FHighBForm.AtCnt[i];
    Partial[i] = Partial[i - 1] + Weights[i] * static_cast<TSum>(Cnt[i]);
  }

  bool Found = false;
  for (;;) {
    const TSum Base = Partial[N - 1];
    const TSum LastWeight = Weights[N];
    const std::int32_t LastLow = Low[N];
    std::int32_t Last = Cnt[N];
    for (;;) {
      if (Matches(Base + LastWeight * static_cast<TSum>(Last))) {
        Cnt[N] = Last;
        if (!CheckPlausibility || IsPlausible(Cnt)) {
          LoadCombination(Cnt);
          Found = true;
        }
      }
      --Last;
      if (Found || Last < LastLow) break;
    }
    if (Last >= LastLow) {  // stopped on a match; the advance stayed in the last position
      Cnt[N] = Last;
      break;
    }
    // The last position ran out: reset it and carry into the positions before it.
    Cnt[N] = High[N];
    int k = N - 1;
    while (k > 0 && --Cnt[k] < Low[k]) {
      Cnt[k] = High[k];
      --k;
    }
    for (int i = std::max(k, 1); i <= N; ++i)
      Partial[i] = Partial[i - 1] + Weights[i] * static_cast<TSum>(Cnt[i]);
    if (Found || k == 0) break;  // k == 0: exhausted, every count is back at its upper bound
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
