#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it; arguments go to velmora.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
BUILD=build/release
echo "Building velmora (optimised) in $BUILD ..."
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON >/dev/null
if ! cmake --build "$BUILD" -j"$(nproc)" > "$BUILD/build.log" 2>&1; then
  grep -E "error|Error" -A5 "$BUILD/build.log" | head -60
  echo "The build failed; the whole log is in $BUILD/build.log"
  exit 1
fi
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  has_headless=0
  for a in "${args[@]}"; do [ "$a" = "--headless" ] && has_headless=1; done
  if [ $has_headless -eq 0 ] && [ ${#args[@]} -eq 0 ]; then
    echo "No display found: running the headless autopilot demo."
    args=(--headless --autopilot)
  elif [ $has_headless -eq 0 ]; then
    echo "No display found: running headless."
    args=(--headless "${args[@]}")
  fi
fi
exec "$BUILD/velmora" "${args[@]}"
