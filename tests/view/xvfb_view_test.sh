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
RING_COLOUR='#C80096'  # the viewer's ring highlight, RGB(200, 0, 150)
ATOM_COLOUR='#005AD2'  # the atom under the pointer, RGB(0, 90, 210)

skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*"
  echo "--- viewer output"; cat "$WORK/out" "$WORK/err" 2>/dev/null | tail -40
  exit 1
}
cleanup() {
  [[ -n ${VIEWER_PID:-} ]] && kill "$VIEWER_PID" 2>/dev/null
  [[ -n ${XVFB_PID:-} ]] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local Limit=$1; shift
  for ((I = 0; I < Limit * 10; ++I)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

for Tool in Xvfb xdotool import convert; do
  command -v "$Tool" >/dev/null || skip "$Tool is not installed"
done

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.err" &
XVFB_PID=$!
wait_for 10 test -s "$WORK/display" || skip "Xvfb did not start: $(head -c 300 "$WORK/xvfb.err")"
export DISPLAY=:$(head -n1 "$WORK/display")

# GTK's own allocations that live until exit are not the viewer's to free.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
GDK_BACKEND=x11 GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none \
  "$VIEWER" --report --size 900x600 "$FILE" >"$WORK/out" 2>"$WORK/err" &
VIEWER_PID=$!

wait_for 60 grep -q '^end' "$WORK/out" || fail "the viewer did not show record 1"
grep -q '^record 1 toluene' "$WORK/out" || fail "record 1 is not toluene"
WID=$(xdotool search --name 'toluene' | head -n1)
[[ -n $WID ]] || fail "no window is titled with record 1's name"
eval "$(xdotool getwindowgeometry --shell "$WID")"  # X, Y: the window on the screen
WIN_X=$X
WIN_Y=$Y

atom_pos() { awk -v A="$1" '$1 == "atom" && $2 == A { print $3, $4; exit }' "$WORK/out"; }
# How many pixels of colour $4 lie in the 13x13 box round ($2, $3) (window pixels) of
# screenshot $1.
colour_count() {
  local SX=$(($2 + WIN_X - 6)) SY=$(($3 + WIN_Y - 6))
  convert "$1" -crop "13x13+$SX+$SY" +repage -format %c histogram:info:- |
    awk -v C="$4" 'index($0, C) { sum += $1 } END { print sum + 0 }'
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
