#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over engine/ and game/ with the test build's
# compile commands; prints only the findings. Run ./test.sh (or configure build/test) first.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${VELMORA_TEST_BUILD:-build/test}
[ -f "$BUILD/compile_commands.json" ] || { echo "no $BUILD/compile_commands.json: run ./test.sh first" >&2; exit 2; }
out=$(run-clang-tidy -p "$BUILD" -j "$(nproc)" -quiet "$(pwd)/(engine|game)/" 2>&1 || true)
findings=$(sed 's/\x1b\[[0-9;]*m//g' <<<"$out" | grep -E ': (warning|error):' | sort -u || true)
if [ -n "$findings" ]; then
  sed "s|$(pwd)/||" <<<"$findings"
  exit 1
fi
echo "clang-tidy: engine/ and game/ are clean"
