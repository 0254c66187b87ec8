// Screening an SD file with substructure queries: the 4,986 records of nci5k are read into
// tables before timing, then every table is searched for each of five queries. Reported per
// structure (us_per_structure): with the trace off, and once with the trace written to a
// file. Without a trace the search must not allocate: every operator new is counted.

#include "cstruct/substruct.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "cstruct/ctab.h"
#include "cstruct/record_reader.h"
#include "cstruct/structfile.h"
#include "framework/textfile.h"

namespace orvchem {
namespace {

// The query molfiles of the tool's tests: benzene drawn with alternating bonds, carboxylic
// acid C(=O)O, cyclohexane, chlorobenzene (alternating bonds), amide O=C-N.
const char* const Queries[] = {"benzene", "carboxylic_acid", "cyclohexane", "chlorobenzene",
                               "amide"};
constexpr int NQueries = sizeof Queries / sizeof Queries[0];

struct Library {
  std::vector<std::unique_ptr<TCTab>> Structures;
  std::vector<std::unique_ptr<TCTab>> QueryTabs;
};

const Library& Data() {
  static const Library Lib = [] {
    Library L;
    TRecordReader Reader;
    Reader.Open(ORV_BENCH_DATA_DIR "/nci5k.sdf.gz");
    auto Tab = std::make_unique<TCTab>(nullptr);
    TRecordInfo R;
    while (Reader.Next(*Tab, R)) {
      if (!R.Ok) continue;
      L.Structures.push_back(std::move(Tab));
      Tab = std::make_unique<TCTab>(nullptr);
    }
    for (const char* Name : Queries) {
      auto Tab = std::make_unique<TCTab>(nullptr);
      TextFile QIn = TextFile::OpenRead(std::string(ORV_BENCH_DATA_DIR) +
                                        "/../../tests/data/query_" + Name + ".mol");
      Tab->ReadFromMDLMolFile(QIn);
      L.QueryTabs.push_back(std::move(Tab));
    }
    return L;
  }();
  return Lib;
}

// Searches every structure for the queries First..Last; the number of hits.
int Screen(const Library& L, int First, int Last, bool CompareBonds, TSSSTrace* Trace) {
  int Hits = 0;
  AtFlagType Marks{};
  for (int Q = First; Q <= Last; ++Q) {
    for (const auto& S : L.Structures) {
      Hits += S->SearchSubStruc(L.QueryTabs[Q].get(), Marks, CompareBonds, Trace);
    }
  }
  return Hits;
}

void Report(benchmark::State& State, const Library& L, int NQueriesScreened, int Hits) {
  State.counters["structures"] = static_cast<double>(L.Structures.size());
  State.counters["hits"] = Hits;
  // Seconds per structure and query, shown with an SI prefix (u = microseconds).
  State.counters["us_per_structure"] = benchmark::Counter(
      static_cast<double>(L.Structures.size()) * NQueriesScreened,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Argument 0: the query (NQueries: all five in turn); argument 1: compare bond types.
void BM_ScreenTraceOff(benchmark::State& State) {
  const Library& L = Data();
  const int Q = static_cast<int>(State.range(0));
  const int First = Q == NQueries ? 0 : Q, Last = Q == NQueries ? NQueries - 1 : Q;
  const bool CompareBonds = State.range(1) != 0;
  State.SetLabel(Q == NQueries ? "all five" : Queries[Q]);
  int Hits = 0;
  const long long AllocationsBefore = Allocations;
  for (auto _ : State) {
    Hits = Screen(L, First, Last, CompareBonds, nullptr);
    benchmark::DoNotOptimize(Hits);
  }
  if (Allocations != AllocationsBefore) State.SkipWithError("the search allocated");
  Report(State, L, Last - First + 1, Hits);
}
BENCHMARK(BM_ScreenTraceOff)
    ->ArgsProduct({{0, 1, 2, 3, 4, NQueries}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// All five queries once, the trace appended to a file in the temporary directory.
void BM_ScreenTraceOn(benchmark::State& State) {
  const Library& L = Data();
  const std::string Path =
      (std::filesystem::temp_directory_path() / "orv_bench_substrct.txt").string();
  int Hits = 0;
  for (auto _ : State) {
    std::filesystem::remove(Path);
    TSSSFileTrace Trace(Path);
    Hits = Screen(L, 0, NQueries - 1, false, &Trace);
  }
  State.counters["trace_mb"] = static_cast<double>(std::filesystem::file_size(Path)) / 1e6;
  std::filesystem::remove(Path);
  Report(State, L, NQueries, Hits);
}
BENCHMARK(BM_ScreenTraceOn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvchem
BENCHMARK_MAIN();
