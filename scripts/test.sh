#!/usr/bin/env bash
# The whole test suite, built under AddressSanitizer and UndefinedBehaviorSanitizer
# with warnings as errors, in build-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" \
  -DORV_SANITIZE=ON -DORV_WERROR=ON -DORV_BENCH=OFF -DORV_VIEWER=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
ORVCHEM_CLI="$PWD/build-test/orvchem" scripts/test-python.sh
