#!/usr/bin/env bash
# Installs what is missing, builds the sanitized test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
./scripts/deps.sh
# Layout is checked first and never skipped: an unformatted file fails the run.
./scripts/check-format.sh
BUILD=${VELMORA_TEST_BUILD:-build/test}
# Line tables only (-g1): sanitizer reports still name file and line, and the build is a
# quarter faster than with full debug information.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON -DVELMORA_TESTS=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
cd "$BUILD"
# Tests draw offscreen (no display needed), hear nothing, and skip the system libraries' leaks.
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"
