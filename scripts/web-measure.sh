#!/usr/bin/env bash
# The browser version's figures (web/test/measure.mjs): bytes over the wire on a first and a
# second visit and the time to the main menu on an emulated slow link, then Lighthouse's mobile
# scores. Brings playwright-core and lighthouse from npm into the build folder.
# Usage: scripts/web-measure.sh [BUILD_DIR]   (make measure-web builds the site first)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=$(realpath "${1:-build/web}")
NODE_DIR="$BUILD_DIR/node"
mkdir -p "$NODE_DIR"
[ -f "$NODE_DIR/package.json" ] || echo '{"private": true}' > "$NODE_DIR/package.json"
need=()
[ -d "$NODE_DIR/node_modules/playwright-core" ] || need+=(playwright-core@1)
[ -d "$NODE_DIR/node_modules/lighthouse" ] || need+=(lighthouse@12)
if [ ${#need[@]} -gt 0 ]; then
  (cd "$NODE_DIR" && npm install --no-audit --no-fund --loglevel=error "${need[@]}")
fi
SITE="$BUILD_DIR/site" PLAYWRIGHT="$NODE_DIR/node_modules" OUT="$BUILD_DIR" \
  LIGHTHOUSE="$NODE_DIR/node_modules/.bin/lighthouse" node web/test/measure.mjs
