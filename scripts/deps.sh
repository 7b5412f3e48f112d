#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play; does nothing when all are there.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libstb-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  fonts-dejavu-core fontconfig libfontconfig-dev libbullet-dev libcrypto++-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick sox openssl python3
  dpkg-dev lintian appstream desktop-file-utils man-db
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
