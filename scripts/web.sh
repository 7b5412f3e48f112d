#!/usr/bin/env bash
# Builds the browser version: Debian's emscripten, the outside libraries from Debian's source
# packages (built once, kept in the build folder), the game, and the page in BUILD_DIR/site.
# Usage: scripts/web.sh [BUILD_DIR] [--browser]   (--browser also installs Chromium for the test)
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

SITE="$BUILD_DIR/site"
mkdir -p "$SITE"
cp web/index.html "$SITE/index.html"
cp "$BUILD_DIR"/game/ufocat.js "$BUILD_DIR"/game/ufocat.wasm "$BUILD_DIR"/game/ufocat.data "$SITE/"
echo "web: the page is in $SITE (serve it, e.g. python3 -m http.server -d $SITE 8000)"
