#!/usr/bin/env bash
# The Python module's tests. The module is built in build-python/ without the sanitizers
# (the interpreter does not load their runtimes) and without -Werror, which the test build
# enforces (GCC's -O3 warnings such as -Wrestrict have false alarms); the tests that compare with the
# command-line tool run the one named by ORVCHEM_CLI (scripts/test.sh passes its own).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-python -DCMAKE_BUILD_TYPE=Release -DORV_PYTHON=ON -DORV_TESTS=OFF \
  -DORV_BENCH=OFF -DORV_WERROR=OFF -DPython_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build build-python -j"$(nproc)" -t orvchem_python
PYTHONPATH="$PWD/build-python/python" /usr/bin/python3 -m pytest -q -p no:cacheprovider python/tests
