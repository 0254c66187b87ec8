#!/usr/bin/env bash
# Release build of the library, the command-line tool and the benchmarks, in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
