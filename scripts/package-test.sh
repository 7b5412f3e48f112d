#!/usr/bin/env bash
# Checks the Debian package as a player gets it: Debian's checkers on the package, its desktop
# entry and AppStream metadata, then the package unpacked into a scratch root (the machine
# itself is not changed) and the installed program run without a display: one headless game,
# and one start of the desktop game whose saved game must land in the player's data folder.
# Usage: scripts/package-test.sh PACKAGE.deb [WORK_DIR]
set -euo pipefail
DEB=$(realpath "$1")
WORK=${2:-$(dirname "$DEB")/test}
rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(realpath "$WORK")
ROOT="$WORK/root"
fail() { echo "package-test: FAIL: $*" >&2; exit 1; }
step() { echo "package-test: $*"; }

step "$(basename "$DEB"), $(stat -c %s "$DEB") bytes"

# Debian's package checker: no error (warnings and notes are printed).
lintian --fail-on error --display-info "$DEB" > "$WORK/lintian.txt" 2>&1 || { cat "$WORK/lintian.txt"; fail "lintian"; }
step "lintian: $(grep -c '^E:' "$WORK/lintian.txt" || true) errors, $(grep -c '^W:' "$WORK/lintian.txt" || true) warnings, $(grep -c '^I:' "$WORK/lintian.txt" || true) notes"
grep -E '^[EWI]:' "$WORK/lintian.txt" | sed 's/^/  /' || true

dpkg -x "$DEB" "$ROOT"
GAME="$ROOT/usr/games/ufocat"
[ -x "$GAME" ] || fail "no /usr/games/ufocat"

# The desktop entry, the icons it names and the AppStream metadata.
DESKTOP=$(ls "$ROOT"/usr/share/applications/*.desktop)
desktop-file-validate "$DESKTOP" || fail "desktop-file-validate $(basename "$DESKTOP")"
grep -qx 'Categories=Game;ArcadeGame;' "$DESKTOP" || fail "the desktop entry is not in Game/ArcadeGame"
EXEC=$(sed -n 's/^Exec=//p' "$DESKTOP")
[ -x "$ROOT$EXEC" ] || fail "the desktop entry starts $EXEC, which the package does not have"
ICON=$(sed -n 's/^Icon=//p' "$DESKTOP")
for size in 48 128 256 512; do
  png="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/$ICON.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon $ICON.png"
  python3 - "$png" "$size" <<'EOF' || fail "icon $png"
import struct, sys
data = open(sys.argv[1], "rb").read(26)
w, h = struct.unpack(">II", data[16:24])
size = int(sys.argv[2])
# 6: RGBA, so the tile's corners show the desktop behind it.
if data[:8] != b"\x89PNG\r\n\x1a\n" or (w, h) != (size, size) or data[25] != 6:
    sys.exit("not a %d x %d RGBA PNG" % (size, size))
EOF
done
appstreamcli validate --no-net "$ROOT"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$ROOT" || fail "appstreamcli validate-tree"

# The man page: formats without warnings and has every option --help names.
zcat "$ROOT/usr/share/man/man6/ufocat.6.gz" > "$WORK/ufocat.6"
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$WORK/ufocat.6" > "$WORK/ufocat.txt" 2> "$WORK/man-warnings.txt"
[ ! -s "$WORK/man-warnings.txt" ] || { cat "$WORK/man-warnings.txt"; fail "the man page has warnings"; }
"$GAME" --help > "$WORK/help.txt"
for option in $(grep -oE -- '^ +--[a-z-]+' "$WORK/help.txt"); do
  grep -qF -- "$option" "$WORK/ufocat.txt" || fail "the man page lacks $option"
done
for section in SCRIPTS REPLAYS TRACE; do
  grep -qx "$section" "$WORK/ufocat.txt" || fail "the man page lacks its $section section"
done

# A headless game: autoplay catches weeners, then a meteor ends it.
cat > "$WORK/game.txt" <<'EOF'
wait-scene MainMenu 10
click btnEasy
wait-scene Game 10
wait-state Play 10
autoplay on
wait 10
autoplay off
wait-state GameOver 600
wait 3
quit
EOF
export SDL_AUDIODRIVER=dummy
rc=0
"$GAME" --headless --seed 3 --data-dir "$WORK/headless-save" --script "$WORK/game.txt" --trace "$WORK/game.json" \
  2> "$WORK/game.log" || rc=$?
[ $rc -eq 0 ] || { cat "$WORK/game.log"; fail "the headless game ended with $rc"; }
grep -q '"ev":"state","state":"GameOver"' "$WORK/game.json" || fail "the headless game never reached GameOver"
grep -q '"ev":"store","key":"top_scores"' "$WORK/game.json" || fail "the headless game stored no best results"
step "headless game: game over at frame $(grep '"state":"GameOver"' "$WORK/game.json" | sed 's/.*"f":\([0-9]*\).*/\1/')"

# The desktop game (SDL's offscreen driver: no display) as a player starts it: its saved game
# goes to the player's data folder, and the main menu is drawn with its fonts.
HOMEDIR="$WORK/home"
mkdir -p "$HOMEDIR"
printf 'wait-scene MainMenu 20\nwait 0.5\nscreenshot %s\nquit\n' "$WORK/menu.png" > "$WORK/menu.txt"
rc=0
env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$HOMEDIR" SDL_VIDEODRIVER=offscreen \
  "$GAME" --script "$WORK/menu.txt" --trace "$WORK/menu.json" 2> "$WORK/menu.log" || rc=$?
[ $rc -eq 0 ] || { cat "$WORK/menu.log"; fail "the desktop game ended with $rc"; }
[ -s "$HOMEDIR/.local/share/ufocat/prefs.sqlite3" ] || fail "no saved game in ~/.local/share/ufocat"
if grep '"level":"error"' "$WORK/menu.json"; then fail "the desktop game logged errors"; fi
[ -s "$WORK/menu.png" ] || fail "the desktop game drew no main menu"
step "desktop start: saved game in ~/.local/share/ufocat/prefs.sqlite3"
step "passed"
