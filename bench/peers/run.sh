#!/usr/bin/env bash
# orvchem next to RDKit and Open Babel on the same input, in one run; prints one table per
# job with the figure of each toolkit, the ratio of the best peer to orvchem (above 1:
# orvchem is faster) and the result counts. Not part of the test command.
#
#   bench/peers/run.sh [--install] [SAMPLE.sdf.gz]
#
# --install installs the peers from the OS packages first. The input defaults to the shared
# sample bench/data/nci5k.sdf.gz. Figures are CPU time (user + system), so that other work on
# the machine changes them less; the --jobs scaling is the one wall-clock figure.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ${1:-} == --install ]]; then
  shift
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get install -y -q librdkit-dev libboost-dev python3-rdkit rdkit-data openbabel libopenbabel-dev >/dev/null
fi
sample=${1:-bench/data/nci5k.sdf.gz}
build=${ORV_PEERS_BUILD:-build-peers}  # the build folder, a release build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF -DORV_BENCH=OFF -DORV_PEERS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" -t bench_peers orvchem_cli >/dev/null
orv=$PWD/$build/orvchem
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gunzip -c "$sample" >"$work/in.sdf"
records=$(grep -c '^\$\$\$\$' "$work/in.sdf")
rows=$work/rows.tsv

# In-process jobs; RDKit through Python when the peers program was built without it.
"$build/bench/peers/bench_peers" "$work/in.sdf" tests/data >"$rows"
python=/usr/bin/python3
if ! grep -q $'\tRDKit\t' "$rows" && $python -c 'import rdkit' 2>/dev/null; then
  $python bench/peers/rdkit_jobs.py inprocess "$work/in.sdf" >>"$rows"
fi

# Whole-process jobs: CPU seconds of the command, per record in microseconds.
have() { command -v "$1" >/dev/null; }
have_rdkit=false
$python -c 'import rdkit' 2>/dev/null && have_rdkit=true
whole() {  # job toolkit count-command what -- command...
  local job=$1 tk=$2 countcmd=$3 what=$4
  shift 5
  # The figures go to a file of their own: the command's error output is dropped, and a
  # peer's non-zero exit status is its own business.
  /usr/bin/time -o "$work/time" -f '%U %S' "$@" >"$work/out" 2>/dev/null || true
  local t
  t=$(tail -1 "$work/time")
  local us
  us=$(awk -v t="$t" -v n="$records" 'BEGIN { split(t, a, " "); printf "%.3f", (a[1] + a[2]) / n * 1e6 }')
  printf '%s\t%s\t%s\t%s\t%s\n' "$job" "$tk" "$us" "$(eval "$countcmd")" "$what" >>"$rows"
}
lines='wc -l <"$work/out"'
whole "info --json" orvchem "$lines" "orvchem info --json --jobs 1: every record's report" -- \
  "$orv" info --json --jobs 1 "$work/in.sdf"
have obabel && whole "info --json" "Open Babel" "$lines" "obabel -otxt --append 'formula MW': formula and weight" -- \
  obabel "$work/in.sdf" -otxt --append "formula MW"
$have_rdkit && whole "info --json" RDKit "$lines" "Python: formula, weight, Hs, rings as JSON lines" -- \
  $python bench/peers/rdkit_jobs.py info "$work/in.sdf"

count='tail -1 "$work/out" | grep -o "[0-9]*" | tail -1'
whole "search --count" orvchem "$count" "orvchem search --count --jobs 1, benzene query (Kekule), aromatic bonds as one class" -- \
  "$orv" search --count --jobs 1 tests/data/query_benzene.mol "$work/in.sdf"
have obabel && whole "search --count" "Open Babel" "grep -c . <\"\$work/out\" || true" "obabel -s c1ccccc1 -osmi" -- \
  obabel "$work/in.sdf" -s "c1ccccc1" -osmi
$have_rdkit && whole "search --count" RDKit "$count" "Python: HasSubstructMatch c1ccccc1" -- \
  $python bench/peers/rdkit_jobs.py count "$work/in.sdf" "c1ccccc1"

sdcount='grep -cxF "\$\$\$\$" "$work/conv.sdf" || true'
whole "convert SD to SD" orvchem "$sdcount" "orvchem convert --jobs 1" -- "$orv" convert --jobs 1 "$work/in.sdf" "$work/conv.sdf"
have obabel && whole "convert SD to SD" "Open Babel" "$sdcount" "obabel -osdf" -- \
  obabel "$work/in.sdf" -O "$work/conv.sdf"
$have_rdkit && whole "convert SD to SD" RDKit "$sdcount" "Python: SDWriter" -- \
  $python bench/peers/rdkit_jobs.py convert "$work/in.sdf" "$work/conv.sdf"

head -n "$(grep -n '^\$\$\$\$' "$work/in.sdf" | sed -n 100p | cut -d: -f1)" "$work/in.sdf" >"$work/grid.sdf"
gridrecords=100
grid() {  # like whole, per record of the 100-record grid
  local job=$1 tk=$2 what=$3
  shift 4
  /usr/bin/time -o "$work/time" -f '%U %S' "$@" >/dev/null 2>/dev/null || true
  local t
  t=$(tail -1 "$work/time")
  printf '%s\t%s\t%s\t%s\t%s\n' "$job" "$tk" \
    "$(awk -v t="$t" -v n="$gridrecords" 'BEGIN { split(t, a, " "); printf "%.3f", (a[1] + a[2]) / n * 1e6 }')" \
    "$gridrecords" "$what" >>"$rows"
}
grid "draw --grid PNG, 100 records" orvchem "orvchem draw --grid 10x10 --size 300x200 --jobs 1" -- \
  "$orv" draw "$work/grid.sdf" --grid 10x10 --size 300x200 --jobs 1 -o "$work/grid.png"
have obabel && grid "draw --grid PNG, 100 records" "Open Babel" "obabel -opng, 10 columns, 300x200 cells" -- \
  obabel "$work/grid.sdf" -O "$work/grid_ob.png" -xc10 -xr10 -xw3000 -xh2000
$have_rdkit && grid "draw --grid PNG, 100 records" RDKit "Python: MolDraw2DCairo grid, 10 per row, names" -- \
  $python bench/peers/rdkit_jobs.py grid "$work/grid.sdf" "$work/grid_rd.png"

# --jobs scaling: info --json on 100,000 records, wall time of --jobs 1 against --jobs N.
big=$work/big.sdf
for _ in $(seq $(((100000 + records - 1) / records))); do cat "$work/in.sdf"; done >"$big"
wall() { /usr/bin/time -o "$work/time" -f '%e' "$@" >/dev/null 2>&1 && tail -1 "$work/time"; }
# Other work on the machine takes cores from --jobs: the load average is printed beside it.
load=$(cut -d' ' -f1 /proc/loadavg)
one=$(wall "$orv" info --json --jobs 1 "$big")
all=$(wall "$orv" info --json --jobs "$(nproc)" "$big")

$python - "$rows" "$(date -u +%F)" "$(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)" \
  "$one" "$all" "$(nproc)" "$load" <<'PY'
import sys
rows, date, machine, one, allj, cores, load = sys.argv[1:]
jobs = {}
for line in open(rows):
    job, tk, us, count, what = line.rstrip("\n").split("\t")
    jobs.setdefault(job, []).append((tk, float(us), count, what))
print(f"Peers benchmark, {date}, {machine}")
print("CPU microseconds per record (lower is better); ratio = best peer / orvchem\n")
print("| job | orvchem | RDKit | Open Babel | ratio | results (orvchem / RDKit / Open Babel) |")
print("|---|---:|---:|---:|---:|---|")
for job, entries in jobs.items():
    by = {tk: (us, count) for tk, us, count, _ in entries}
    cell = lambda tk: f"{by[tk][0]:.2f}" if tk in by else "-"
    peers = [by[tk][0] for tk in ("RDKit", "Open Babel") if tk in by]
    ratio = f"{min(peers) / by['orvchem'][0]:.1f}x" if peers and "orvchem" in by else "-"
    counts = " / ".join(by[tk][1] if tk in by else "-" for tk in ("orvchem", "RDKit", "Open Babel"))
    print(f"| {job} | {cell('orvchem')} | {cell('RDKit')} | {cell('Open Babel')} | {ratio} | {counts} |")
print(f"\n`info --json` on 100,000 records, wall seconds: --jobs 1 {one}, --jobs {cores} {allj}: "
      f"{float(one) / float(allj):.2f}x (load average {load} before the runs)")
print("\nWhat each side does:")
for job, entries in jobs.items():
    for tk, _, _, what in entries:
        print(f"- {job}, {tk}: {what}")
PY
