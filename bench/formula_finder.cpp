// Formula finding per mass. The component's finder runs to exhaustion on C0-40 H0-80 N0-10
// O0-15 S0-4 P0-2, once on a control that keeps its lookup table between masses and once on a
// new control per mass, next to the walk that visits every combination and sums each mass
// from scratch, and a bare odometer over the same combinations that adds one number per
// visit: the least any search visiting every combination can cost. The accurate-mass
// finder and the component's finder then answer the exact masses of the first 1,000 records
// of nci5k whose formulas lie within C0-60 H0-120 N0-10 O0-20 S0-4 P0-2 Cl0-4 Br0-2 F0-6,
// at 3 ppm; both report masses per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cdata/elements.h"
#include "cform/accurate_finder.h"
#include "cform/formula_masses.h"
#include "cform/molform.h"
#include "cstruct/ctab.h"
#include "cstruct/record_reader.h"

namespace {

using namespace orvchem;

struct Bound {
  int AtNum, AtWgt, Low, High;
};

struct Bounds {
  TFormulaRec Low, High;
  double Combinations = 1;
};

template <std::size_t N>
Bounds Make(const Bound (&Bs)[N]) {
  Bounds R;
  R.Low.FLeng = R.High.FLeng = static_cast<int>(N);
  for (int i = 1; i <= static_cast<int>(N); ++i) {
    const Bound& B = Bs[i - 1];
    R.High.AtNum[i] = R.Low.AtNum[i] = static_cast<std::uint8_t>(B.AtNum);
    R.High.AtWgt[i] = R.Low.AtWgt[i] = static_cast<std::uint8_t>(B.AtWgt);
    R.Low.AtCnt[i] = static_cast<std::uint8_t>(B.Low);
    R.High.AtCnt[i] = static_cast<std::uint8_t>(B.High);
    R.Combinations *= B.High - B.Low + 1;
  }
  return R;
}

constexpr Bound kSmall[] = {{6, 12, 0, 40}, {1, 1, 0, 80},  {7, 14, 0, 10},
                            {8, 16, 0, 15}, {16, 32, 0, 4}, {15, 31, 0, 2}};
constexpr Bound kWide[] = {{6, 12, 0, 60}, {1, 1, 0, 120}, {7, 14, 0, 10},
                           {8, 16, 0, 20}, {16, 32, 0, 4}, {15, 31, 0, 2},
                           {17, 35, 0, 4}, {35, 79, 0, 2}, {9, 19, 0, 6}};
constexpr double kGlucose = 180.063388;
constexpr double kPpm = 3.0;

// Every match of glucose's mass on the small bounds, to exhaustion.
int GlucoseMatches(TMolForm& Form, const Bounds& B) {
  Form.InitFindFormula(kGlucose, 0.001, B.Low, B.High);
  int Matches = 0;
  while (Form.FindFormulaExactMass(false)) {
    ++Matches;
    if (Form.FindFormulaWrapped()) break;
  }
  return Matches;
}

void BM_ComponentFinderPerMass(benchmark::State& State) {
  const Bounds B = Make(kSmall);
  TMolForm Form(nullptr);
  int Matches = 0;
  for (auto _ : State) Matches = GlucoseMatches(Form, B);
  State.counters["matches"] = Matches;
  State.counters["combinations"] = B.Combinations;
}
BENCHMARK(BM_ComponentFinderPerMass)->Unit(benchmark::kMillisecond);

void BM_ComponentFinderPerMassNewControl(benchmark::State& State) {
  const Bounds B = Make(kSmall);
  int Matches = 0;
  for (auto _ : State) {
    TMolForm Form(nullptr);
    Matches = GlucoseMatches(Form, B);
  }
  State.counters["matches"] = Matches;
}
BENCHMARK(BM_ComponentFinderPerMassNewControl)->Unit(benchmark::kMillisecond);

void BM_NewControl(benchmark::State& State) {
  for (auto _ : State) {
    TMolForm Form(nullptr);
    benchmark::DoNotOptimize(&Form);
  }
}
BENCHMARK(BM_NewControl)->Unit(benchmark::kMillisecond);

void BM_EveryCombinationPerMass(benchmark::State& State) {
  constexpr int N = static_cast<int>(std::size(kSmall));
  double Weights[N];
  for (int i = 0; i < N; ++i) Weights[i] = ExactAtWeight(kSmall[i].AtNum);
  int Matches = 0;
  for (auto _ : State) {
    int Counts[N];
    for (int i = 0; i < N; ++i) Counts[i] = kSmall[i].High;
    Matches = 0;
    for (;;) {
      double Mass = 0.0;
      for (int i = 0; i < N; ++i) Mass += Weights[i] * Counts[i];
      Matches += std::fabs(Mass - kGlucose) < 0.001;
      int k = N - 1;
      while (k >= 0 && --Counts[k] < kSmall[k].Low) {
        Counts[k] = kSmall[k].High;
        --k;
      }
      if (k < 0) break;
    }
  }
  State.counters["matches"] = Matches;
}
BENCHMARK(BM_EveryCombinationPerMass)->Unit(benchmark::kMillisecond);

void BM_BareOdometerLimit(benchmark::State& State) {
  constexpr int N = static_cast<int>(std::size(kSmall));
  for (auto _ : State) {
    int Counts[N];
    for (int i = 0; i < N; ++i) Counts[i] = kSmall[i].High;
    double Sum = 0.0;
    for (;;) {
      Sum += Counts[N - 1];
      int k = N - 1;
      while (k >= 0 && --Counts[k] < kSmall[k].Low) {
        Counts[k] = kSmall[k].High;
        --k;
      }
      if (k < 0) break;
    }
    benchmark::DoNotOptimize(Sum);
  }
}
BENCHMARK(BM_BareOdometerLimit)->Unit(benchmark::kMillisecond);

// Exact masses of the first 1,000 records whose formulas lie within the wide bounds.
const std::vector<double>& SampleMasses() {
  static const std::vector<double> Masses = [] {
    std::vector<double> Out;
    std::map<int, int> Highest;
    for (const Bound& B : kWide) Highest[B.AtNum] = B.High;
    TCTab Tab(nullptr);
    TRecordReader Reader;
    Reader.Open(ORV_BENCH_DATA_DIR "/nci5k.sdf.gz");
    TRecordInfo R;
    while (Out.size() < 1000 && Reader.Next(Tab, R)) {
      TFormulaRec Rec;
      if (!R.Ok || !Tab.CalcMolecularFormula(Rec) || Rec.FLeng == 0) continue;
      std::map<int, int> Counts;
      for (int i = 1; i <= Rec.FLeng; ++i) Counts[Rec.AtNum[i]] += Rec.AtCnt[i];
      bool Fits = true;
      for (const auto& [AtNum, Count] : Counts)
        Fits = Fits && Highest.count(AtNum) > 0 && Count <= Highest[AtNum];
      if (Fits) Out.push_back(MonoisotopicMass(Rec));
    }
    return Out;
  }();
  return Masses;
}

void ReportMasses(benchmark::State& State, std::size_t Masses, std::size_t Candidates) {
  State.counters["masses/s"] = benchmark::Counter(static_cast<double>(Masses) * State.iterations(),
                                                  benchmark::Counter::kIsRate);
  State.counters["masses"] = static_cast<double>(Masses);
  State.counters["candidates"] = static_cast<double>(Candidates);
}

void BM_AccurateFinderSample(benchmark::State& State) {
  const std::vector<double>& Masses = SampleMasses();
  if (Masses.empty()) return State.SkipWithError("cannot read nci5k.sdf.gz");
  const Bounds B = Make(kWide);
  const TMassDecomposer Finder(B.Low, B.High);
  std::size_t Candidates = 0;
  for (auto _ : State) {
    Candidates = 0;
    for (const double M : Masses)
      Candidates += Finder.Find(M, kPpm * 1e-6 * M, TIonMode::Neutral, {}).size();
  }
  ReportMasses(State, Masses.size(), Candidates);
}
BENCHMARK(BM_AccurateFinderSample)->Unit(benchmark::kMillisecond);

// The component's finder on the same bounds, for the first 20 masses (it is far slower).
void BM_ComponentFinderSample(benchmark::State& State) {
  const std::vector<double>& All = SampleMasses();
  if (All.empty()) return State.SkipWithError("cannot read nci5k.sdf.gz");
  const std::vector<double> Masses(All.begin(),
                                   All.begin() + std::min<std::size_t>(20, All.size()));
  const Bounds B = Make(kWide);
  TMolForm Form(nullptr);
  std::size_t Candidates = 0;
  for (auto _ : State) {
    Candidates = 0;
    for (const double M : Masses) {
      Form.InitFindFormula(M, kPpm * 1e-6 * M, B.Low, B.High);
      while (Form.FindFormulaExactMass(false)) {
        ++Candidates;
        if (Form.FindFormulaWrapped()) break;
      }
    }
  }
  ReportMasses(State, Masses.size(), Candidates);
}
BENCHMARK(BM_ComponentFinderSample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
