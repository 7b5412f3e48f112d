#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), brings playwright-core from npm into the
# build folder, and runs web/test/web.test.mjs against Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/web}
bash scripts/web.sh "$BUILD_DIR" --browser
BUILD_DIR=$(realpath "$BUILD_DIR")
NODE_DIR="$BUILD_DIR/node"
if [ ! -d "$NODE_DIR/node_modules/playwright-core" ]; then
  mkdir -p "$NODE_DIR"
  [ -f "$NODE_DIR/package.json" ] || echo '{"private": true}' > "$NODE_DIR/package.json"
  (cd "$NODE_DIR" && npm install --no-audit --no-fund --loglevel=error playwright-core@1)
fi
SITE="$BUILD_DIR/site" PLAYWRIGHT="$NODE_DIR/node_modules" OUT="$BUILD_DIR" \
  node --test --test-reporter=spec web/test/web.test.mjs
