#!/usr/bin/env bash
# menu_ready_ms: wall time from starting the velmora executable to the first frame of the menu's
# home screen that takes input, as the game logs it ("menu ready: screen 0 takes input, M ms after
# the start"), headless and drawn offscreen with OpenGL; the median of RUNS runs each, after one
# unseen run. Also total_ms: the whole run of the empty menu script, teardown included.
#   bench/menu_start.sh [VELMORA] [RUNS]      (default build/release/velmora, 9 runs)
set -euo pipefail
exe=${1:-build/release/velmora}
runs=${2:-9}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: > "$tmp/empty.menu"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
measure() { # NAME ARGS...
    local name=$1
    shift
    # A first run outside the count: the executable and the game data come into the page cache,
    # and the preference store is made.
    env -u DISPLAY -u WAYLAND_DISPLAY "$exe" "$@" --menu-script "$tmp/empty.menu" --data-dir "$tmp/data" >/dev/null 2>&1
    local ready=() total=()
    for ((i = 0; i < runs; i++)); do
        local t0=$EPOCHREALTIME
        env -u DISPLAY -u WAYLAND_DISPLAY "$exe" "$@" --menu-script "$tmp/empty.menu" --data-dir "$tmp/data" \
            >"$tmp/out.txt" 2>&1
        local t1=$EPOCHREALTIME
        total+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
        ready+=("$(sed -n 's/.*menu ready: screen 0 takes input, \([0-9]*\) ms after the start.*/\1/p' "$tmp/out.txt" | head -1)")
    done
    echo "${name}_runs_ms=${ready[*]}"
    echo "${name}_menu_ready_ms=$(printf '%s\n' "${ready[@]}" | median)"
    echo "${name}_total_ms=$(printf '%s\n' "${total[@]}" | median)"
}
measure headless --headless
measure offscreen --screenshot "$tmp/menu.png"
