#!/usr/bin/env bash
# Makes the drive pictures of docs/img: offscreen 1280x720 screenshots at chosen moments of
# autopilot drives. Every moment is a fixed drive, seed and second, so a run after a change to
# the world shows the same place again.
#   scripts/take-pictures.sh [VELMORA] [OUTDIR]   (default build/release/velmora and docs/img)
# The seconds below were read from `--trace` of the same drives (speed, signalCounter,
# doorState, inTunnel) and the log's "AI train N stands at its station" lines; when the routes,
# the autopilot or the timetable change, check them again and look at every picture.
set -euo pipefail
# Paths given are the caller's; the defaults are the checkout's.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
VELMORA=$(realpath -m "${1:-$ROOT/build/release/velmora}")
OUT=$(realpath -m "${2:-$ROOT/docs/img}")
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

# shot NAME SECONDS VIEW QUICK CHECK [more velmora options]
# Drives QUICK with the autopilot (seed 7) in view VIEW and keeps the frame at SECONDS. CHECK is
# an awk condition on the drive's last trace row, by column name (see docs/CONTROLS.md), that
# says the moment is still the one described: after a change to the world it tells which
# pictures need a new second. Each picture gets its own preference store, so the stored view of
# one run (or of the player's own game) never leaks into another.
MOVED=()
shot() {
  local name=$1 seconds=$2 view=$3 quick=$4 check=$5
  shift 5
  local data="$WORK/$name"
  mkdir -p "$data"
  if ! env -u DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$VELMORA" --headless \
    --quick "$quick" --autopilot --seed 7 --camera "$view" --size 1280x720 \
    --max-seconds "$seconds" --data-dir "$data" --trace "$WORK/$name.csv" \
    --screenshot "$OUT/$name.png" "$@" >"$WORK/$name.log" 2>&1; then
    echo "$name: the drive failed:"
    tail -5 "$WORK/$name.log"
    exit 1
  fi
  [ -s "$OUT/$name.png" ] || { echo "$name: no picture written"; exit 1; }
  shrink "$OUT/$name.png"
  echo "$OUT/$name.png ($(($(stat -c %s "$OUT/$name.png") / 1024)) KB)"
  # The header names the columns; the last row is the frame kept.
  local names
  names=$(head -1 "$WORK/$name.csv" | awk -F, '{for (i = 1; i <= NF; i++) printf "%s=$%d;", $i, i}')
  if ! awk -F, "END { $names exit !($check) }" "$WORK/$name.csv"; then
    echo "  $name: the moment has moved ($check does not hold):"
    head -1 "$WORK/$name.csv"
    tail -1 "$WORK/$name.csv"
    MOVED+=("$name")
  fi
}

# expect_log NAME TEXT: the drive of picture NAME logged TEXT (a grep pattern).
expect_log() {
  if ! grep -q -- "$2" "$WORK/$1.log"; then
    echo "  $1: the moment has moved (the log has no \"$2\")"
    MOVED+=("$1")
  fi
}

# --- Weather and time of day --------------------------------------------------------------
# Route 1 from station 1, rear chase view (4): the opening station's canopy moves the chase
# view (3) on to this one anyway, and from behind and above it shows the train, the line, the
# land and the sky. Second 60: 87 km/h on the open line between stations 1 and 2, no hint
# banner on the screen, the next signal 484 m ahead.
for w in 1 2 3 4 5; do
  shot "weather-$w" 60 4 "route=1,train=1,cars=4,from=1,to=6,weather=$w,time=2" \
    "speed > 80 && inTunnel == 0 && message == 0 && camCount == 3"
done
# At 21:00 the autopilot switches the head light on as it leaves, and a caution banner shows at
# second 60: the night picture is taken at 65, on the same stretch with the lamps lit.
for t in 1 2 3 4 5; do
  at=60
  [ "$t" = 5 ] && at=65
  shot "time-$t" "$at" 4 "route=1,train=1,cars=4,from=1,to=6,weather=1,time=$t" \
    "speed > 80 && inTunnel == 0 && message == 0 && camCount == 3"
done

# --- The eight views -----------------------------------------------------------------------
# Route 2 from station 1 (an open platform, so no view is moved on at the start), clear noon.
R2="route=2,train=1,cars=4,from=1,to=6,weather=1,time=2"
# Cab: second 230, 103 km/h on the straight towards station 3, the line and the wires ahead.
shot camera-view-1 230 1 "$R2" "speed > 90 && message == 0 && camCount == 0"
# Close chase: second 200, 103 km/h, beside the leading car; an AI train far ahead on the
# other track.
shot camera-view-2 200 2 "$R2" "speed > 90 && message == 0 && camCount == 1"
# Chase: second 200, the same stretch from behind and above the train.
shot camera-view-3 200 3 "$R2" "speed > 90 && message == 0 && camCount == 2"
# Rear chase: second 230, the whole train from behind on the straight with the trees.
shot camera-view-4 230 4 "$R2" "speed > 90 && message == 0 && camCount == 3"
# Signal: the view stands by the line before the signal the train approaches; signal 5 is passed
# at 214.4 s and at 217.6 s, after the "GOOD GOING" banner, the camera looks after the train
# running past the signal's lit face at 103 km/h.
shot camera-view-5 217.6 5 "$R2" \
  "signalCounter == 6 && signalDistance > 900 && message == 0 && camCount == 4"
# Overhead: second 200, the train at 103 km/h seen from above on the double track.
shot camera-view-6 200 6 "$R2" "speed > 90 && message == 0 && camCount == 5"
# Orbit: second 200, the train from the side at 103 km/h.
shot camera-view-7 200 7 "$R2" "speed > 90 && message == 0 && camCount == -1"
# Station: the stop at station 4 (doors open from 321.1 s to 325.2 s); at 324.8 s the last of
# the stop's banners is gone and the doors are still open.
shot camera-view-8 324.8 8 "$R2" "speed == 0 && doorState == 1 && message == 0 && camCount == 6"

# --- A night stop ----------------------------------------------------------------------------
# Route 2 at 21:00, the same stop at station 4 with the doors open, from the station view that
# takes over at a stop.
shot night-station-stop 324.8 8 "route=2,train=1,cars=4,from=1,to=6,weather=1,time=5" \
  "speed == 0 && doorState == 1 && message == 0 && camCount == 6"

# --- A tunnel on route 3 ---------------------------------------------------------------------
# From station 1 the rear chase camera enters the tunnel under the hill past station 4 at
# 491.3 s (8361 m); at 489.8 s the train, at 70 km/h with its lamps on, is going into the portal
# in the hillside.
shot tunnel-route-3 489.8 4 "route=3,train=1,cars=4,from=1,to=6,weather=1,time=2" \
  "trainPos > 8250 && trainPos < 8360 && inTunnel == 0 && speed > 50 && camCount == 3"

# --- An AI train at its platform -------------------------------------------------------------
# Route 2 the other way, from station 6. AI trains stop 40 m past their line's station marks; the
# log says "AI train 4 stands at its station on AI line 0, 9337 m along its line at 186 s", at the
# platform of station 3, beside the player's stop there, which the autopilot leaves at 182 s.
# The orbit view (7) follows the player's train as it pulls out on the far track; a drag down
# at 186 s lowers it to the platform, and at 189 s it looks across the platform at the AI
# train's open doors. (With an input script every frame is drawn: this one takes some minutes.)
printf '186.0 pointer down 640 360\n186.3 pointer move 640 460\n186.6 pointer up\n' >"$WORK/orbit-down.txt"
shot ai-train-at-platform 189 7 "route=2,train=1,cars=4,from=6,to=1,weather=1,time=2" \
  "aiTrains >= 1 && speed > 0 && speed < 40 && message == 0 && camCount == -1" \
  --input-script "$WORK/orbit-down.txt"
expect_log ai-train-at-platform "stands at its station on AI line 0, 9337 m along its line at 18[4-7] s"

if [ ${#MOVED[@]} -gt 0 ]; then
  echo "These pictures no longer show their moment; choose a new second and look: ${MOVED[*]}"
  exit 1
fi
