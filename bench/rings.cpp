// Ring perception per molecule: the ring set (FindSSSR, which the ring attributes use), the
// smallest rings through one atom, and the ring count; and the ring set of every record of the
// shared sample, next to the plain walk that takes no shortcuts. Every operator new in the process
// is counted, and a benchmark whose timed loop allocates reports an error: these paths must work on
// fixed arrays only.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../tests/cstruct/builder.h"
#include "../tests/cstruct/plain_rings.h"
#include "../tests/cstruct/sample.h"
#include "alloc_counter.h"
#include "cstruct/ctab.h"

namespace orvchem {
namespace {

// 14 linearly fused six-membered rings (58 atoms) closed by a four-membered ring: 60 atoms.
std::string Polycycle60Bonds() {
  return test::FusedStripBonds(14) + "29-59 59-60 60-58";
}

void Build(TCTab& Tab, int Kind) {
  bool Ok = false;
  switch (Kind) {
    case 0:
      Ok = test::BuildCTab(Tab, test::Benzene);
      break;
    case 1:
      Ok = test::BuildCTab(Tab, test::Naphthalene);
      break;
    case 2:
      Ok = test::BuildCTab(Tab, test::Steroid);
      break;
    case 3:
      Ok = test::BuildCTab(Tab, test::Cubane);
      break;
    default:
      Ok = test::BuildCTab(Tab, test::RepeatAtom("C", 60), Polycycle60Bonds());
      break;
  }
  if (!Ok) std::abort();
}

const char* const Names[] = {"benzene", "naphthalene", "steroid", "cubane", "polycycle60"};

template <typename Op>
void RunRings(benchmark::State& State, Op&& Operation) {
  TCTab Tab(nullptr);
  Build(Tab, static_cast<int>(State.range(0)));
  State.SetLabel(Names[State.range(0)]);
  RingListType Rings;
  const long long Before = Allocations;
  for (auto _ : State) benchmark::DoNotOptimize(Operation(Tab, Rings));
  const long long Made = Allocations - Before;
  State.counters["allocs"] = static_cast<double>(Made);
  if (Made != 0) State.SkipWithError("ring perception allocated memory");
}

void BM_FindSSSR(benchmark::State& State) {
  RunRings(State, [](TCTab& Tab, RingListType& Rings) { return Tab.FindSSSR(Rings); });
}

void BM_FindShortestRings(benchmark::State& State) {
  RunRings(State, [](TCTab& Tab, RingListType& Rings) { return Tab.FindShortestRings(1, Rings); });
}

void BM_RingsInMolecule(benchmark::State& State) {
  RunRings(State, [](TCTab& Tab, RingListType&) { return Tab.RingsInMolecule(); });
}

// Every record of the sample that the reader accepts, read once.
const std::vector<std::unique_ptr<TCTab>>& Sample() {
  return test::SampleTables();
}

template <typename Op>
void RunSample(benchmark::State& State, Op&& Operation) {
  const auto& Tabs = Sample();
  if (Tabs.empty()) return State.SkipWithError("cannot read nci5k.sdf.gz");
  RingListType Rings;
  long long Found = 0;
  for (auto _ : State) {
    Found = 0;
    for (const auto& Tab : Tabs) Found += Operation(*Tab, Rings);
  }
  State.counters["records"] = static_cast<double>(Tabs.size());
  State.counters["rings"] = static_cast<double>(Found);
}

void BM_FindSSSRSample(benchmark::State& State) {
  RunSample(State, [](TCTab& Tab, RingListType& Rings) { return Tab.FindSSSR(Rings); });
}

void BM_PlainWalkSample(benchmark::State& State) {
  RunSample(State, [](TCTab& Tab, RingListType& Rings) {
    return test::ReferenceRings(Tab).RingSet(Rings);
  });
}

// The sample with one-sided connection lists, as a host building tables through the API may
// leave them: each atom lists only its partners of higher index.
const std::vector<std::unique_ptr<TCTab>>& OneSidedSample() {
  static const std::vector<std::unique_ptr<TCTab>> Tabs = [] {
    std::vector<std::unique_ptr<TCTab>> Out;
    for (const auto& Tab : Sample()) {
      Out.push_back(std::make_unique<TCTab>(nullptr));
      TCTab& Copy = *Out.back();
      Copy.CopyFrom(Tab.get());
      for (int A = 1; A <= Copy.NAtoms(); ++A) {
        int Kept = 0;
        for (int K = 1; K <= MaxConns; ++K) {
          const std::uint8_t Partner = Tab->GetConnTo(A, K);
          if (Partner <= A) continue;
          ++Kept;
          Copy.SetConnTo(A, Kept, Partner);
          Copy.SetTypConn(A, Kept, Tab->GetTypConn(A, K));
        }
        for (int K = Kept + 1; K <= MaxConns; ++K) {
          Copy.SetConnTo(A, K, 0);
          Copy.SetTypConn(A, K, 0);
        }
      }
    }
    return Out;
  }();
  return Tabs;
}

void BM_FindSSSROneSidedSample(benchmark::State& State) {
  const auto& Tabs = OneSidedSample();
  if (Tabs.empty()) return State.SkipWithError("cannot read nci5k.sdf.gz");
  RingListType Rings;
  for (auto _ : State) {
    for (const auto& Tab : Tabs) benchmark::DoNotOptimize(Tab->FindSSSR(Rings));
  }
  State.counters["records"] = static_cast<double>(Tabs.size());
}

BENCHMARK(BM_FindSSSR)->DenseRange(0, 4);
BENCHMARK(BM_FindSSSROneSidedSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSSSRSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindShortestRings)->DenseRange(0, 4);
BENCHMARK(BM_RingsInMolecule)->DenseRange(0, 4);

}  // namespace
}  // namespace orvchem

BENCHMARK_MAIN();
