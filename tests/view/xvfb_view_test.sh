#!/usr/bin/env bash
# Drives orvchem-view as a person would, on a virtual X server: the pointer onto a ring
# atom must colour the ring, and Page Down must bring the next record into the title.
# Exits 77 (skipped) when no X server can be started here.
#
#   xvfb_view_test.sh <orvchem-view> <file.sdf>     the file's first record is toluene
#                                                   (ring atoms 2-7), the second ethanol
set -uo pipefail
VIEWER=$1
FILE=$2
WORK=$(mktemp -d)
# The viewer colours the ring magenta, RGB(200, 0, 150), and the atom under the pointer
# blue, RGB(0, 90, 210), as label boxes or as soft halos: pixels are told by hue, not by
# exact value (the structure itself is dark red, the background white).
RING_COLOUR=ring
ATOM_COLOUR=atom

source "$(dirname "$0")/xvfb_session.sh"
skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*"
  echo "--- viewer output"; cat "$WORK/out" "$WORK/err" 2>/dev/null | tail -40
  exit 1
}
trap 'stop_session; rm -rf "$WORK"' EXIT

start_xvfb
start_viewer "$VIEWER" --size 900x600 "$FILE"
grep -q '^record 1 toluene' "$WORK/out" || fail "record 1 is not toluene"
find_window toluene

# How many pixels of hue $4 (ring or atom) lie in the 13x13 box round ($2, $3) (window
# pixels) of screenshot $1.
colour_count() {
  local SX=$(($2 + WIN_X - 6)) SY=$(($3 + WIN_Y - 6))
  convert "$1" -crop "13x13+$SX+$SY" +repage -depth 8 txt:- |
    awk -v Hue="$4" -F'[(),]+' 'NR > 1 {
      R = $3; G = $4; B = $5
      if (Hue == "ring" && R - G > 40 && B - G > 30) n++
      if (Hue == "atom" && B - R > 60 && B - G > 30) n++
    } END { print n + 0 }'
}

read -r AX AY < <(atom_pos 3)
[[ -n ${AX:-} ]] || fail "no position reported for atom 3"
import -window root "$WORK/before.png" || fail "no screenshot"
[[ $(colour_count "$WORK/before.png" "$AX" "$AY" "$RING_COLOUR") -eq 0 ]] ||
  fail "ring colour before the pointer came"

xdotool mousemove --window "$WID" "$AX" "$AY"
highlighted() {
  import -window root "$WORK/after.png" &&
    [[ $(colour_count "$WORK/after.png" "$AX" "$AY" "$ATOM_COLOUR") -gt 0 ]]
}
wait_for 20 highlighted || fail "the atom under the pointer was not coloured"
for Atom in 2 4 5 6 7; do
  read -r PX PY < <(atom_pos "$Atom")
  [[ $(colour_count "$WORK/after.png" "$PX" "$PY" "$RING_COLOUR") -gt 0 ]] ||
    fail "ring atom $Atom is not in the ring colour"
done
read -r PX PY < <(atom_pos 1)
[[ $(colour_count "$WORK/after.png" "$PX" "$PY" "$RING_COLOUR") -eq 0 ]] ||
  fail "the methyl carbon, on no ring, is in the ring colour"

xdotool key Next
title_names_next() { xdotool getwindowname "$WID" | grep -q 'ethanol — record 2 of'; }
wait_for 20 title_names_next || fail "after Page Down the title is: $(xdotool getwindowname "$WID")"
echo "ring highlighted under the pointer; Page Down showed record 2"
