#!/usr/bin/env bash
# The README's pictures of the desktop build (540x960), taken in a virtual X display: the main
# menu, the shop, the settings, a countdown, a catch with its reward text, play, the ship at a top
# corner, the pause menu and the game-over screen. The browser's two (docs/web-*.png) come from
# scripts/web-pictures.mjs. Usage: scripts/pictures.sh [BUILD_DIR] (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/release}
DOCS=$(realpath docs)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cat > "$WORK/pictures.txt" <<SCRIPT
wait-scene MainMenu 20
wait 1.5
screenshot $DOCS/menu.png
click btnShop
wait-scene Buyables 10
wait 1.5
screenshot $DOCS/shop.png
click btnBack
wait-scene MainMenu 10
click btnSettings
wait-scene Settings 10
wait 1
screenshot $DOCS/settings.png
click btnBack
wait-scene MainMenu 10
click btnEasy
wait-scene Game 10
wait 1.6
screenshot $DOCS/countdown.png
wait-state Play 10
autoplay on
wait-text tmpWeeners "Weener 1" 90
wait 0.15
screenshot $DOCS/catch.png
wait 3
screenshot $DOCS/play.png
autoplay off
press 270 300
move 20 960
wait 0.4
screenshot $DOCS/play-corner.png
release
wait 0.2
click btnPause
wait 0.8
screenshot $DOCS/pause.png
click btnResume
wait-state GameOver 180
wait 3.5
screenshot $DOCS/gameover.png
quit
SCRIPT
xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/ufocat" --screen 540x960 --seed 7 --data-dir "$WORK/data" \
  --script "$WORK/pictures.txt"
