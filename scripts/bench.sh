#!/usr/bin/env bash
# Builds the release benchmarks and runs each of them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
for b in build/bench/bench_*; do echo "== $(basename "$b")"; "$b" "$@"; done
