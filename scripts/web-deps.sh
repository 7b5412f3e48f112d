#!/usr/bin/env bash
# The browser build's own needs: Debian's emscripten (and Chromium for the browser test), plus the
# source packages of Bullet, SQLite and Crypto++ fetched once into the build folder.
# (tcl: SQLite makes its one-file source with tclsh; python3-fonttools: the fonts cut to the
# game's characters; brotli and imagemagick: the site's compressed copies and its icons.)
# Usage: scripts/web-deps.sh BUILD_DIR [--browser]
set -euo pipefail
BUILD_DIR=${1:?build folder}
WANT_BROWSER=${2:-}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(emscripten dpkg-dev cmake ninja-build make gcc tcl python3 libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core python3-fonttools brotli imagemagick)
if [ "$WANT_BROWSER" = "--browser" ]; then
  PACKAGES+=(chromium)
  # A node of another origin may already stand on PATH; Debian's comes only where none does.
  if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(nodejs npm); fi
fi
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages: a deb-src entry only for as long as the fetch takes.
SRC_DIR="$BUILD_DIR/thirdparty/src"
if [ ! -f "$SRC_DIR/.fetched" ]; then
  mkdir -p "$SRC_DIR"
  LIST=/etc/apt/sources.list.d/ufocat-web-src.sources
  cleanup() {
    if [ -f "$LIST" ]; then
      $SUDO rm -f "$LIST"
      $SUDO apt-get update -qq || true
    fi
  }
  trap cleanup EXIT
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$LIST" >/dev/null
  $SUDO apt-get update -qq
  (cd "$SRC_DIR" && apt-get source --download-only bullet sqlite3 libcrypto++)
  cleanup
  trap - EXIT
  touch "$SRC_DIR/.fetched"
fi
