#!/usr/bin/env bash
# Builds the browser version: Debian's emscripten, the outside libraries from Debian's source
# packages (built once, kept in the build folder), the game, its icons (drawn by the desktop
# program UFOCAT_PROGRAM, which make web builds first) and the site in BUILD_DIR/site, with
# compressed copies of its files.
# Usage: [UFOCAT_PROGRAM=build/release/ufocat] scripts/web.sh [BUILD_DIR] [--browser]
#   (--browser also installs Chromium for the test)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/web}
WANT_BROWSER=${2:-}
JOBS=${JOBS:-$(nproc)}
mkdir -p "$BUILD_DIR"
BUILD_DIR=$(realpath "$BUILD_DIR")
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

bash scripts/web-deps.sh "$BUILD_DIR" $WANT_BROWSER
JOBS=$JOBS bash scripts/web-thirdparty.sh "$BUILD_DIR"

if [ ! -f "$BUILD_DIR/game/build.ninja" ]; then
  emcmake cmake -S web -B "$BUILD_DIR/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DUFOCAT_THIRDPARTY="$BUILD_DIR/thirdparty/prefix" >/dev/null
fi
cmake --build "$BUILD_DIR/game" -j "$JOBS"

PROGRAM=${UFOCAT_PROGRAM:-build/release/ufocat}
if [ ! -x "$PROGRAM" ]; then
  echo "web: the icons are drawn by the desktop program, and $PROGRAM is not there (make web builds it)" >&2
  exit 1
fi
bash scripts/web-icons.sh "$PROGRAM" "$BUILD_DIR/icons"

SITE="$BUILD_DIR/site"
python3 scripts/web-site.py "$BUILD_DIR/game" web "$BUILD_DIR/icons" "$SITE" "$BUILD_DIR/compressed"
echo "web: the site is in $SITE (serve it with node web/test/server.mjs $SITE 8000)"
