#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with; quiet and quick when all are present.
set -euo pipefail
PACKAGES=(cmake ninja-build pkg-config g++ libsdl2-dev libepoxy-dev libglm-dev libstb-dev
  libopenal-dev libtinygltf-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev
  libsqlite3-dev libcpp-httplib-dev libimgui-dev libzstd-dev libssl-dev libgtest-dev
  libgmock-dev libbenchmark-dev libegl-dev libegl-mesa0 libgl1-mesa-dri mesa-utils xvfb xauth
  xdotool fonts-dejavu-core curl clang-format)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
