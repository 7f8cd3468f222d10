#!/usr/bin/env bash
# The velmora executable in a real window on an X server of its own (Xvfb, 800x600):
#   lost-display  the server goes away under a running drive: the game ends within 2 s with a
#                 failing status and the reason on stderr, and still writes the drive's report.
#   huge-window   a window far larger than the display opens cut down to its usable area.
# usage: windowed_game_test.sh VELMORA lost-display|huge-window
set -uo pipefail
velmora=$1
mode=$2
tmp=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill -9 "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the game's stderr:"
  cat "$tmp/err" 2>/dev/null
  exit 1
}
# Polls a condition every 0.05 s, at most the given number of times.
wait_for() {
  local tries=$1
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# Xvfb chooses a free display number itself and writes it to descriptor 3 once it accepts
# clients, so tests running side by side never share a server.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
wait_for 200 grep -q . "$tmp/display" || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=":$(head -n1 "$tmp/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export ALSOFT_DRIVERS=null

case "$mode" in
lost-display)
  "$velmora" --quick route=1,train=1,cars=3,from=1,to=3 --mute --data-dir "$tmp/data" \
    --report "$tmp/report.json" --trace "$tmp/trace.csv" >"$tmp/out" 2>"$tmp/err" &
  game=$!
  # The drive's frames are running (the trace, streamed into its temporary file until the drive
  # ends, has rows) in a shown window. The route is built in one long frame, which ends before
  # the game can; so the display goes away after it.
  running() {
    kill -0 "$game" 2>/dev/null || fail "the game ended before its drive ran in a window"
    local rows
    rows=$(cat "$tmp"/.trace.csv.tmp-* 2>/dev/null | wc -l)
    [ "$rows" -gt 10 ] && xdotool search --onlyvisible --name '^Velmora$' >/dev/null 2>&1
  }
  # Start-up under sanitizers on a busy machine takes a while: up to 60 s.
  wait_for 1200 running || fail "no window of a running drive after 60 s"
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null
  xvfb=""
  ended() { ! kill -0 "$game" 2>/dev/null; }
  wait_for 40 ended || fail "the game still runs 2 s after its display went away"
  wait "$game"
  status=$?
  game=""
  [ "$status" -ne 0 ] || fail "the game exited with status 0 after losing its display"
  [ "$status" -lt 128 ] || fail "the game was killed by signal $((status - 128))"
  grep -q "the display connection was lost" "$tmp/err" || fail "no message about the lost display"
  grep -q '"result": *"error"' "$tmp/report.json" 2>/dev/null || fail "no report of the drive ended by the error"
  grep -q 'display connection was lost' "$tmp/report.json" || fail "the report does not give the reason"
  ;;
huge-window)
  "$velmora" --scene RenderTest --frames 5 --size 99999x99999 --mute --data-dir "$tmp/data" \
    >"$tmp/out" 2>"$tmp/err" || fail "exit status $?"
  grep -q "does not fit the display's usable area of 800x600: opening it at 800x600" "$tmp/err" ||
    fail "the cut-down size was not logged"
  grep -q "OpenGL .* 800x600 pixels" "$tmp/err" || fail "no 800x600 window with OpenGL"
  if grep -q "running headless" "$tmp/err"; then fail "fell back to headless"; fi
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "ok: $mode"
