#!/usr/bin/env bash
# Makes the drive pictures of docs/img: offscreen 1280x720 screenshots at chosen moments of
# autopilot drives. Every moment is a fixed drive, seed and second, so a run after a change to
# the world shows the same place again.
#   scripts/take-pictures.sh [VELMORA] [OUTDIR]   (default build/release/velmora and docs/img)
# The seconds below were read from `--trace` of the same drives (speed, signalDistance,
# doorState, inTunnel) and the log's "AI train N stands at its station" lines; when the routes,
# the autopilot or the timetable change, check them again and look at every picture.
set -euo pipefail
cd "$(dirname "$0")/.."
VELMORA=${1:-build/release/velmora}
OUT=${2:-docs/img}
[ -x "$VELMORA" ] || { echo "no game at $VELMORA: build it first (see docs/RENDERING.md)"; exit 1; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Smaller files: pngquant when present, else a lossless recompression by ImageMagick.
shrink() {
  if command -v pngquant >/dev/null; then
    pngquant --force --skip-if-larger --quality 70-95 --output "$1" -- "$1" || true
  elif command -v convert >/dev/null; then
    convert "$1" -strip -define png:compression-level=9 "$1"
  fi
}

# shot NAME SECONDS VIEW QUICK [more velmora options]
# Drives QUICK with the autopilot (seed 7) in view VIEW and keeps the frame at SECONDS.
# Each picture gets its own preference store, so the stored view of one run (or of the
# player's own game) never leaks into another.
shot() {
  local name=$1 seconds=$2 view=$3 quick=$4
  shift 4
  local data="$WORK/$name"
  mkdir -p "$data"
  if ! env -u DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$VELMORA" --headless \
    --quick "$quick" --autopilot --seed 7 --camera "$view" --size 1280x720 \
    --max-seconds "$seconds" --data-dir "$data" --screenshot "$OUT/$name.png" "$@" \
    >"$WORK/$name.log" 2>&1; then
    echo "$name: the drive failed:"
    tail -5 "$WORK/$name.log"
    exit 1
  fi
  [ -s "$OUT/$name.png" ] || { echo "$name: no picture written"; exit 1; }
  shrink "$OUT/$name.png"
  echo "$OUT/$name.png ($(($(stat -c %s "$OUT/$name.png") / 1024)) KB)"
}

# --- Weather and time of day --------------------------------------------------------------
# Route 1 from station 1, rear chase view (4): the opening station's canopy moves the chase
# view (3) on to this one anyway, and from behind and above it shows the train, the line, the
# land and the sky. Second 60: 87 km/h on the open line between stations 1 and 2, no hint
# banner on the screen, the next signal 484 m ahead.
for w in 1 2 3 4 5; do
  shot "weather-$w" 60 4 "route=1,train=1,cars=4,from=1,to=6,weather=$w,time=2"
done
for t in 1 2 3 4 5; do
  shot "time-$t" 60 4 "route=1,train=1,cars=4,from=1,to=6,weather=1,time=$t"
done

# --- The eight views -----------------------------------------------------------------------
# Route 2 from station 1 (an open platform, so no view is moved on at the start), clear noon.
R2="route=2,train=1,cars=4,from=1,to=6,weather=1,time=2"
# Cab: second 230, 103 km/h on the straight towards station 3, the line and the wires ahead.
shot camera-view-1 230 1 "$R2"
# Close chase: second 200, 103 km/h, beside the leading car; an AI train far ahead on the
# other track.
shot camera-view-2 200 2 "$R2"
# Chase: second 200, the same stretch from behind and above the train.
shot camera-view-3 200 3 "$R2"
# Rear chase: second 230, the whole train from behind on the straight with the trees.
shot camera-view-4 230 4 "$R2"
# Signal: the view stands by the line at the signal last passed; signal 5 is passed at 214.4 s
# and at 217.6 s, after the "GOOD GOING" banner, the train runs past the camera at 103 km/h.
shot camera-view-5 217.6 5 "$R2"
# Overhead: second 200, the train at 103 km/h seen from above on the double track.
shot camera-view-6 200 6 "$R2"
# Orbit: second 200, the train from the side at 103 km/h.
shot camera-view-7 200 7 "$R2"
# Station: the stop at station 4 (doors open from 321.1 s to 325.2 s); at 324.8 s the last of
# the stop's banners is gone and the doors are still open.
shot camera-view-8 324.8 8 "$R2"

# --- A night stop ----------------------------------------------------------------------------
# Route 2 at 21:00, the same stop at station 4 with the doors open, from the station view that
# takes over at a stop.
shot night-station-stop 324.8 8 "route=2,train=1,cars=4,from=1,to=6,weather=1,time=5"

# --- A tunnel on route 3 ---------------------------------------------------------------------
# From station 1 the camera enters the long tunnel at 215.6 s (3412 m, 143 km/h); at 214 s the
# rear chase view shows the train going into the portal.
shot tunnel-route-3 214 4 "route=3,train=1,cars=4,from=1,to=6,weather=1,time=2"

# --- An AI train at its platform -------------------------------------------------------------
# Not made yet: the log says when and where each AI train stands at its station (for example
# AI train 7 on route 2 from station 1, at 283 s, 6719 m along AI line 1, at station 4), but no
# view of that drive shows it there (the cab view at 266-284 s and the station view at
# 287-300 s see the other track empty), so there is no honest moment to take.
