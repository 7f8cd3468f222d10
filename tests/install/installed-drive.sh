#!/usr/bin/env bash
# Installs the build into a temporary prefix and has the installed game drive career scenario
# 1:14 headless, from a folder outside the tree, with the source and build trees out of its
# reach: covered by empty folders in a private mount namespace where that is allowed (root),
# else the install is moved to another folder first. Either way the game's log must say it read
# the data from the install, and the binary must not know where the source data lives.
# Arguments: cmake, the build folder, the source folder. VELMORA_INSTALL_TEST_MOVE=1 skips the
# namespace.
set -euo pipefail
CMAKE=$1
BUILD=$(realpath "$2")
SOURCE=$(realpath "$3")

fail() {
  echo "installed game: $*" >&2
  exit 1
}

tmp=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/velmora-install.XXXXXX")")
trap 'rm -rf "$tmp"' EXIT
case "$tmp/" in "$SOURCE/"* | "$BUILD/"*) fail "the temporary folder $tmp is inside the tree" ;; esac

"$CMAKE" --install "$BUILD" --prefix "$tmp/prefix" >/dev/null
for f in bin/velmora share/velmora/routes/route1.json share/velmora/layouts/DriveHud.json \
  share/velmora/fonts/DejaVuSans.ttf share/applications/velmora.desktop \
  share/icons/hicolor/scalable/apps/velmora.svg; do
  [ -e "$tmp/prefix/$f" ] || fail "$f was not installed"
done
for key in Name=Velmora Exec=velmora Icon=velmora "Categories=Game;Simulation;" Terminal=false; do
  grep -qxF "$key" "$tmp/prefix/share/applications/velmora.desktop" || fail "the desktop entry has no $key"
done
for path in "$SOURCE/authoring/data" "$BUILD/data"; do
  if grep -qF "$path" "$tmp/prefix/bin/velmora"; then fail "the binary names $path"; fi
done

# The leak suppressions live in the source tree, which the game must not see.
cp "$SOURCE/tests/lsan.supp" "$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp"
unset VELMORA_GAME_DATA
mkdir -p "$tmp/run" "$tmp/home"
drive=(--headless --autopilot --career 1:14 --data-dir "$tmp/home" --report "$tmp/r.json")

hide=("$SOURCE")
case "$BUILD/" in "$SOURCE/"*) ;; *) hide+=("$BUILD") ;; esac
if [ "${VELMORA_INSTALL_TEST_MOVE:-0}" != 1 ] && [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  prefix=$tmp/prefix
  echo "source and build trees hidden in a private mount namespace"
  unshare -m bash -c '
    set -e
    run=$1 prefix=$2 probe=$3
    shift 3
    while [ "$1" != -- ]; do
      mount -t tmpfs -o size=1m,mode=0555 velmora-hidden "$1"
      shift
    done
    shift
    [ ! -e "$probe" ] || { echo "the source tree is still in reach" >&2; exit 1; }
    cd "$run"
    exec "$prefix/bin/velmora" "$@"
  ' bash "$tmp/run" "$prefix" "$SOURCE/authoring/data/routes/route1.json" "${hide[@]}" -- "${drive[@]}" \
    >"$tmp/out.log" 2>&1 || { tail -20 "$tmp/out.log" >&2; fail "the drive failed"; }
else
  prefix=$tmp/moved
  echo "no private mount namespace: the install moved to $prefix"
  mv "$tmp/prefix" "$prefix"
  (cd "$tmp/run" && "$prefix/bin/velmora" "${drive[@]}") >"$tmp/out.log" 2>&1 ||
    { tail -20 "$tmp/out.log" >&2; fail "the drive failed"; }
fi

grep -qF "game data: $prefix/share/velmora (" "$tmp/home/velmora.log" ||
  { grep 'game data' "$tmp/home/velmora.log" >&2; fail "the data was not read from $prefix/share/velmora"; }
grep -q '"result": "completed"' "$tmp/r.json" || { cat "$tmp/r.json" >&2; fail "the drive did not complete"; }
echo "installed game drove career 1:14 to the end with the data of $prefix/share/velmora"
