#!/usr/bin/env bash
# Runs every fuzz target for SECONDS seconds each (default 60), one after the other, at
# the lowest CPU priority, from its seed corpus. The fuzz build (clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) goes to build-fuzz/. New inputs go to
# build-fuzz/corpus/<target>/ (the seeds in fuzz/corpus/ stay as they are); an input that
# breaks a property or the sanitizers is saved as build-fuzz/findings/<target>/crash-*.
# Allocation budget: no single allocation above 512 MB and at most 2 GB resident.
#   fuzz/run.sh [SECONDS] [TARGET...]
# ORV_FUZZ_RUNS=N ends a target after N executions if that comes first; ORV_FUZZ_NICE sets
# the priority (default 19, the lowest).
set -euo pipefail
cd "$(dirname "$0")/.."
Seconds="${1:-60}"
shift || true
Targets=("$@")
Runs="${ORV_FUZZ_RUNS:--1}"
Nice="${ORV_FUZZ_NICE:-19}"
if [ ${#Targets[@]} -eq 0 ]; then
  Targets=(molfile sdfile contab ctabg molconnx records formula cas namedecompress textfile properties png)
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORV_FUZZ=ON -DORV_SANITIZE=ON -DORV_TESTS=OFF -DORV_BENCH=OFF >/dev/null
nice -n 19 cmake --build build-fuzz -j2 --target "${Targets[@]/#/fuzz_}" >/dev/null
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Fontconfig keeps its configuration for the life of the process.
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
mkdir -p build-fuzz/logs
Status=0
for T in "${Targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$T" "build-fuzz/findings/$T"
  Log="build-fuzz/logs/$T.log"
  nice -n "$Nice" "build-fuzz/fuzz/fuzz_$T" "build-fuzz/corpus/$T" "fuzz/corpus/$T" \
    -max_total_time="$Seconds" -runs="$Runs" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$T/" \
    >"$Log" 2>&1 || { Status=1; echo "$T: FINDING, see $Log"; }
  # The last progress line: executions, coverage and features.
  echo "$T: $(grep -E '^#[0-9]+' "$Log" | tail -1)"
done
exit $Status
