#!/usr/bin/env bash
# Makes docs/images/viewer.png: orvchem-view on a record of the shared sample, with the
# pointer on a ring atom, photographed on a virtual X server.
#
#   scripts/view-screenshot.sh [path/to/orvchem-view]     (default build/orvchem-view)
set -euo pipefail
cd "$(dirname "$0")/.."
VIEWER=${1:-build/orvchem-view}
WORK=$(mktemp -d)
skip() { echo "cannot make the screenshot: $*" >&2; exit 1; }
fail() { skip "$@"; }
source tests/view/xvfb_session.sh
trap 'stop_session; rm -rf "$WORK"' EXIT

start_xvfb
start_viewer "$VIEWER" --size 1000x640 --record 108 bench/data/nci5k.sdf.gz
find_window 'record 108'
read -r AX AY < <(atom_pos 16)
xdotool mousemove --window "$WID" "$AX" "$AY"
sleep 2
import -window root -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage docs/images/viewer.png
echo "docs/images/viewer.png"
