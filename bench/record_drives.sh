#!/usr/bin/env bash
# Records the reference drives into OUT: the career drive the drive bench times and one quick
# drive per route, each as its trace and its report without the wall-clock field. Two folders
# recorded before and after a change that must not change behaviour compare equal with diff -r.
#   bench/record_drives.sh VELMORA OUT
set -euo pipefail
exe=$1
out=$2
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
drive() {
    local name=$1
    shift
    ASAN_OPTIONS=detect_leaks=0 "$exe" --headless --autopilot --seed 7 --data-dir "$data/$name" \
        --report "$out/$name.json" --trace "$out/$name.csv" "$@" >"$out/$name.log" 2>&1
    # Wall seconds are the only field that differs between two runs of the same drive.
    grep -v '"wallSeconds"' "$out/$name.json" >"$out/$name.report" && rm "$out/$name.json"
    rm "$out/$name.log"
}
drive career-1-14 --career 1:14
for r in 1 2 3; do
    drive quick-route$r --quick route=$r,train=1,cars=3,from=1,to=6
done
