// Reading the 4,986 records of bench/data/nci5k.sdf.gz into a table, next to the least
// any reader of the same file must spend: splitting its bytes into lines with the same
// text file layer. Both report records/s and bytes/s; their ratio is the reader's cost
// over the line limit.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cstruct/structfile.h"

namespace {

using namespace orvchem;

// The unpacked file, written once to a temporary file (gunzip does the unpacking).
struct UnpackedFile {
  std::string Path;
  std::int64_t Bytes = 0;

  UnpackedFile() {
    const char* Dir = std::getenv("TMPDIR");
    Path = std::string(Dir ? Dir : "/tmp") + "/orvchem_bench_nci5k.sdf";
    const std::string Command = "gunzip -c '" ORV_BENCH_DATA_DIR "/nci5k.sdf.gz' > '" + Path + "'";
    if (std::system(Command.c_str()) != 0) Path.clear();
    if (FILE* F = std::fopen(Path.c_str(), "rb")) {
      std::fseek(F, 0, SEEK_END);
      Bytes = std::ftell(F);
      std::fclose(F);
    }
  }
  ~UnpackedFile() {
    if (!Path.empty()) std::remove(Path.c_str());
  }
};

const UnpackedFile& Input() {
  static const UnpackedFile File;
  return File;
}

void Report(benchmark::State& State, std::int64_t Records) {
  State.SetBytesProcessed(State.iterations() * Input().Bytes);
  State.counters["records/s"] =
      benchmark::Counter(static_cast<double>(Records), benchmark::Counter::kIsRate);
}

void BM_SDFileIntoTable(benchmark::State& State) {
  if (Input().Path.empty()) return State.SkipWithError("cannot unpack nci5k.sdf.gz");
  TCTab Tab(nullptr);
  TProps Props{};
  std::int64_t Records = 0, Accepted = 0;
  for (auto _ : State) {
    TextFile F = TextFile::OpenRead(Input().Path);
    while (!F.Eof()) {
      Accepted += Tab.ReadFromMDLSDFile(F, Props) ? 1 : 0;
      ++Records;
    }
    benchmark::DoNotOptimize(Tab.NAtoms());
  }
  State.counters["accepted"] = static_cast<double>(Accepted) / State.iterations();
  Report(State, Records);
}
BENCHMARK(BM_SDFileIntoTable)->Unit(benchmark::kMillisecond);

void BM_SplitIntoLines(benchmark::State& State) {
  if (Input().Path.empty()) return State.SkipWithError("cannot unpack nci5k.sdf.gz");
  std::int64_t Records = 0;
  for (auto _ : State) {
    TextFile F = TextFile::OpenRead(Input().Path);
    while (!F.Eof()) Records += F.ReadLineView() == "$$$$" ? 1 : 0;
  }
  Report(State, Records);
}
BENCHMARK(BM_SplitIntoLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
