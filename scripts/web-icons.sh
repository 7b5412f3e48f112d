#!/usr/bin/env bash
# The page's home-screen icons, 192 and 512 px, from the game's own picture: the desktop program
# draws the first moment of play (off screen, no display needed), and the square around the
# landed ship with its cat is cut out and scaled.
# Usage: scripts/web-icons.sh UFOCAT_PROGRAM OUT_DIR
set -euo pipefail
PROGRAM=$(realpath "${1:?the desktop ufocat}")
OUT=${2:?folder for icon-192.png and icon-512.png}
mkdir -p "$OUT"
OUT=$(realpath "$OUT")
# Made again only when the program changed.
if [ -f "$OUT/icon-512.png" ] && [ -f "$OUT/icon-192.png" ] && [ "$OUT/icon-512.png" -nt "$PROGRAM" ]; then
  exit 0
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# ImageMagick's own converter (another convert may stand earlier on PATH).
CONVERT=/usr/bin/convert

# 9:16 at three times 540x960: the ship lands at the same place every time, so the square around
# it is fixed (x 1/3 to 2/3 of the width, centred 0.4365 of the height down).
W=1620 H=2880 SIDE=540 LEFT=540 TOP=987
cat > "$WORK/icon.script" <<EOF
wait-scene MainMenu
click btnEasy
wait-state Play
screenshot $WORK/play.png
quit
EOF
env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$PROGRAM" --data-dir "$WORK/data" --seed 1 --screen "${W}x${H}" --max-seconds 60 \
  --script "$WORK/icon.script" >"$WORK/log.txt" 2>&1 || { cat "$WORK/log.txt" >&2; exit 1; }
$CONVERT "$WORK/play.png" -crop "${SIDE}x${SIDE}+${LEFT}+${TOP}" +repage "$WORK/square.png"
# 256 colours, dithered: two thirds of the bytes, and the glow keeps its gradient.
for size in 192 512; do
  $CONVERT "$WORK/square.png" -filter Lanczos -resize "${size}x${size}" -strip -dither FloydSteinberg -colors 256 \
    "PNG8:$WORK/icon-$size.png"
  mv "$WORK/icon-$size.png" "$OUT/icon-$size.png"
done
echo "web-icons: $OUT/icon-192.png, $OUT/icon-512.png"
