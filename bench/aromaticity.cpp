// Aromaticity perception (with the Kekule form it starts from) and the Kekule form alone, per
// structure of the shared sample; and the aromatic search of a few queries over it, beside the
// classic search. "per_structure" is the time per record.

#include "cstruct/aromaticity.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/cstruct/builder.h"
#include "../tests/cstruct/sample.h"
#include "cstruct/aromatic_search.h"
#include "cstruct/kekule.h"

namespace orvchem {
namespace {

// Every record of the sample that the reader accepts, read once.
const std::vector<std::unique_ptr<TCTab>>& Sample() {
  return test::SampleTables();
}

template <typename Op>
void RunSample(benchmark::State& State, Op&& Operation) {
  const auto& Tabs = Sample();
  if (Tabs.empty()) return State.SkipWithError("cannot read nci5k.sdf.gz");
  long long Sum = 0;
  for (auto _ : State) {
    Sum = 0;
    for (const auto& Tab : Tabs) Sum += Operation(*Tab);
    benchmark::DoNotOptimize(Sum);
  }
  State.counters["records"] = static_cast<double>(Tabs.size());
  State.counters["result"] = static_cast<double>(Sum);
  State.counters["per_structure"] = benchmark::Counter(
      static_cast<double>(Tabs.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PerceiveAromaticitySample(benchmark::State& State) {
  RunSample(State, [](const TCTab& Tab) { return PerceiveAromaticity(Tab).AromaticRings; });
}
BENCHMARK(BM_PerceiveAromaticitySample)->Unit(benchmark::kMillisecond);

void BM_KekuleSample(benchmark::State& State) {
  RunSample(State, [](const TCTab& Tab) { return AssignKekule(Tab).Ok ? 1 : 0; });
}
BENCHMARK(BM_KekuleSample)->Unit(benchmark::kMillisecond);

// The sample with every bond of a perceived aromatic ring stored as type 4: the Kekule form
// then has work to do.
const std::vector<std::unique_ptr<TCTab>>& AromaticSample() {
  static const std::vector<std::unique_ptr<TCTab>> Tabs = [] {
    std::vector<std::unique_ptr<TCTab>> Out;
    for (const auto& Tab : Sample()) {
      Out.push_back(std::make_unique<TCTab>(nullptr));
      TCTab& Copy = *Out.back();
      Copy.CopyFrom(Tab.get());
      const TAromaticity A = PerceiveAromaticity(*Tab);
      for (int I = 1; I <= Copy.NAtoms(); ++I)
        for (int K = 1; K <= MaxConns; ++K)
          if (A.BondIsAromatic(I, Copy.GetConnTo(I, K))) Copy.SetTypConn(I, K, 4);
    }
    return Out;
  }();
  return Tabs;
}

void BM_KekuleAromaticBondsSample(benchmark::State& State) {
  const auto& Tabs = AromaticSample();
  long long Ok = 0;
  for (auto _ : State) {
    Ok = 0;
    for (const auto& Tab : Tabs) Ok += AssignKekule(*Tab).Ok;
    benchmark::DoNotOptimize(Ok);
  }
  State.counters["kekule_ok"] = static_cast<double>(Ok);
  State.counters["per_structure"] = benchmark::Counter(
      static_cast<double>(Tabs.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KekuleAromaticBondsSample)->Unit(benchmark::kMillisecond);

// Benzene (Kekule) searched in every record: perception of each record plus the search, as
// `orvchem search` does it, against the classic search with bonds compared.
void BM_SearchBenzeneSample(benchmark::State& State) {
  const bool Aromatic = State.range(0) != 0;
  TCTab Query(nullptr);
  if (!test::BuildCTab(Query, "C C C C C C", "1=2 2-3 3=4 4-5 5=6 6-1")) std::abort();
  const TAromaticity QA = PerceiveAromaticity(Query);
  State.SetLabel(Aromatic ? "aromatic" : "classic");
  RunSample(State, [&](const TCTab& Tab) {
    AtFlagType Marks{};
    if (Aromatic) return SearchSubStrucAromatic(Tab, PerceiveAromaticity(Tab), Query, QA, Marks);
    return Tab.SearchSubStruc(&Query, Marks, true, nullptr);
  });
}
BENCHMARK(BM_SearchBenzeneSample)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvchem

BENCHMARK_MAIN();
