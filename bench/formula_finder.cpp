// The formula finder run to exhaustion over a wide CHNOS search, in nanoseconds per
// combination visited, next to a bare odometer over the same combinations that adds one
// number per visit: the least any enumeration in that order can cost.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "cform/molform.h"

namespace {

using orvchem::TFormulaRec;
using orvchem::TMolForm;

struct Bound {
  int AtNum, AtWgt, Low, High;
};
constexpr Bound kBounds[] = {
    {6, 12, 0, 30}, {1, 1, 0, 60}, {7, 14, 0, 10}, {8, 16, 0, 15}, {16, 32, 0, 4}};
constexpr int kPositions = 5;
constexpr double kMass = 180.063388;  // C6 H12 O6
constexpr double kTolerance = 0.001;

double Combinations() {
  double N = 1;
  for (const Bound& B : kBounds) N *= B.High - B.Low + 1;
  return N;
}

void ReportPerCombination(benchmark::State& State) {
  // Shown as a time per combination, e.g. "1.2ns".
  State.counters["per_combination"] = benchmark::Counter(
      Combinations(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FindFormulaExactMass(benchmark::State& State) {
  TFormulaRec Low, High;
  Low.FLeng = High.FLeng = kPositions;
  for (int i = 1; i <= kPositions; ++i) {
    const Bound& B = kBounds[i - 1];
    High.AtNum[i] = Low.AtNum[i] = static_cast<std::uint8_t>(B.AtNum);
    High.AtWgt[i] = Low.AtWgt[i] = static_cast<std::uint8_t>(B.AtWgt);
    Low.AtCnt[i] = static_cast<std::uint8_t>(B.Low);
    High.AtCnt[i] = static_cast<std::uint8_t>(B.High);
  }
  TMolForm Form(nullptr);
  int Matches = 0;
  for (auto _ : State) {
    Form.InitFindFormula(kMass, kTolerance, Low, High);
    Matches = 0;
    while (Form.FindFormulaExactMass(false)) ++Matches;
  }
  ReportPerCombination(State);
  State.counters["matches"] = Matches;
}
BENCHMARK(BM_FindFormulaExactMass)->Unit(benchmark::kMillisecond);

void BM_BareOdometerLimit(benchmark::State& State) {
  for (auto _ : State) {
    int Counts[kPositions];
    for (int i = 0; i < kPositions; ++i) Counts[i] = kBounds[i].High;
    double Sum = 0.0;
    for (;;) {
      Sum += Counts[kPositions - 1];
      int k = kPositions - 1;
      while (k >= 0 && --Counts[k] < kBounds[k].Low) {
        Counts[k] = kBounds[k].High;
        --k;
      }
      if (k < 0) break;
    }
    benchmark::DoNotOptimize(Sum);
  }
  ReportPerCombination(State);
}
BENCHMARK(BM_BareOdometerLimit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
