#!/usr/bin/env bash
# Builds the release tool and runs it on examples: elements, formulas, structure files,
# substructure search and drawings (written to demo-out/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cli=build/orvchem
out=demo-out
mkdir -p "$out"
gunzip -c bench/data/nci5k.sdf.gz > "$out/nci5k.sdf"
run() { echo "\$ orvchem $*"; "$cli" "$@" || true; echo; }
run element C Fe 92
run edx 6.3 6.5
run cas 7732-18-5 50-00-0 7732-18-4
run compress "2-methylpropanoic acid"
run formula "C6H12O6" --compare "C6 H12 O6"
run formula "CuSO4·5H2O" "[Fe(CN)6]3-" "C2H5OH+" --pattern
run findformula --mass 181.049535 --ion "[M+H]+" --ppm 3 --high "C30 H60 N10 O15 S4" --plausible
run findformula --component --mass 180.063388 --exact --tol 0.001 --high "C30 H60 N10 O15 S4" --plausible
run groups
run info tests/data/files_good.sdf
run info --json tests/data/files_ethanol.mol
run convert tests/data/files_good.sdf "$out/good.ctab"
run search --count tests/data/query_benzene.mol "$out/nci5k.sdf"
run search tests/data/query_carboxylic_acid.mol tests/data/files_good.sdf --bonds --json
run draw "$out/nci5k.sdf" --record 22 -o "$out/molecule.png" --size 400x300
run draw "$out/nci5k.sdf" --grid 4x3 -o "$out/grid.svg"
run draw "$out/nci5k.sdf" --record 108 --highlight-ring 390,320 -o "$out/highlight.png"
run relax "$out/nci5k.sdf" --record 7 -o "$out/relaxed.mol" --seed 1
run formula "C6H12O6" -o "$out/glucose.png"
ls -l "$out"
