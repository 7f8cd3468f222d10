#!/usr/bin/env bash
# cold_start_ms: wall time from starting the velmora executable to the end of its first headless
# drive frame (the route scene is built at the end of the frame before), the median of RUNS runs.
#   bench/cold_start.sh [VELMORA] [RUNS]      (default build/release/velmora, 9 runs)
set -euo pipefail
exe=${1:-build/release/velmora}
runs=${2:-9}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# A first run outside the count: the executable and the game data come into the page cache.
"$exe" --headless --career 1:14 --frames 2 --data-dir "$data" >/dev/null 2>&1
times=()
for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME
    "$exe" --headless --career 1:14 --frames 2 --data-dir "$data" >/dev/null 2>&1
    t1=$EPOCHREALTIME
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "runs_ms=${times[*]}"
echo "cold_start_ms=$median"
