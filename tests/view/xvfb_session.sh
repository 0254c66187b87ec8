# Shell functions for driving orvchem-view on a virtual X server; sourced by the viewer's
# test and by the script that makes the README's screenshot. The caller sets WORK (a
# scratch folder) and defines skip and fail.

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local Limit=$1
  shift
  for ((I = 0; I < Limit * 10; ++I)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starts Xvfb on a free display and exports DISPLAY; skips when it cannot be started.
start_xvfb() {
  local Tool
  for Tool in Xvfb xdotool import convert; do
    command -v "$Tool" >/dev/null || skip "$Tool is not installed"
  done
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.err" &
  XVFB_PID=$!
  wait_for 10 test -s "$WORK/display" || skip "Xvfb did not start: $(head -c 300 "$WORK/xvfb.err")"
  export DISPLAY=:$(head -n1 "$WORK/display")
}

# Starts the viewer ($1) with the options after it and --report; its report goes to
# $WORK/out. Waits until the first record is on screen.
start_viewer() {
  local Viewer=$1
  shift
  # GTK's own allocations that live until exit are not the viewer's to free.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 GDK_BACKEND=x11 GSK_RENDERER=cairo \
    NO_AT_BRIDGE=1 GTK_A11Y=none "$Viewer" --report "$@" >"$WORK/out" 2>"$WORK/err" &
  VIEWER_PID=$!
  wait_for 60 grep -q '^end' "$WORK/out" || fail "the viewer did not show a record"
}

stop_session() {
  [[ -n ${VIEWER_PID:-} ]] && kill "$VIEWER_PID" 2>/dev/null
  [[ -n ${XVFB_PID:-} ]] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
}

# The window whose title holds $1; sets WID, WIN_X, WIN_Y, WIN_W, WIN_H.
find_window() {
  WID=$(xdotool search --name "$1" | head -n1)
  [[ -n $WID ]] || fail "no window is titled with $1"
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# "x y" of atom $1 in the window, as the viewer reported it last.
atom_pos() { awk -v A="$1" '$1 == "atom" && $2 == A { P = $3 " " $4 } END { print P }' "$WORK/out"; }
