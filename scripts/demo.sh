#!/usr/bin/env bash
# Builds the release tool and runs it on a few examples.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cli=build/orvchem
run() { echo "\$ orvchem $*"; "$cli" "$@" || true; echo; }
run element C Fe 92
run edx 6.3 6.5
run cas 7732-18-5 50-00-0 7732-18-4
run compress "2-methylpropanoic acid"
