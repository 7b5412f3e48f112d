#!/usr/bin/env python3
"""The house's layers, checked: reads every include of the game's sources and fails on

- an include that goes up the layers (a folder may use only itself and the folders LAYERS gives
  it; docs/ARCHITECTURE.md tells why each stands where it does),
- a circle of folders, whatever the table says,
- an outside library used outside the one folder that wraps it (LIBRARIES).

Usage: check_layers.py SOURCE_DIR. Prints one line a problem; exit 1 if there is any."""
import os
import re
import sys

ENGINE_LOW = ['engine/base', 'engine/math']
ENGINE_CORE = ENGINE_LOW + ['engine/input', 'engine/runtime']
ENGINE_PARTS = ENGINE_CORE + ['engine/physics', 'engine/audio', 'engine/path', 'engine/prefs',
                              'engine/render', 'engine/ui']
ENGINE = ENGINE_PARTS + ['engine/platform']
SERVICES = ['services/settings', 'services/appservices', 'services/ads', 'services/links']
GAME_LOW = ['game/core', 'game/assets', 'game/audio', 'game/ads']
GAME_MID = GAME_LOW + ['game/manager']
GAME_SCREENS = GAME_MID + ['game/gameplay', 'game/shop', 'game/menus']
GAME = GAME_SCREENS + ['game/scenes']

# Each folder, lowest first, with the folders it may include besides itself.
LAYERS = {
    'engine/base': [],
    'engine/math': [],
    'engine/input': ENGINE_LOW,
    'engine/runtime': ENGINE_LOW + ['engine/input'],
    'engine/physics': ENGINE_CORE,
    'engine/audio': ENGINE_CORE,
    'engine/path': ENGINE_CORE,
    'engine/prefs': ['engine/base'],
    'engine/render': ENGINE_CORE,
    # Screen elements hand the renderer plain draw items and measure their letters with its
    # text pictures; the renderer knows no element.
    'engine/ui': ENGINE_CORE + ['engine/render'],
    # The platform is the top of the engine: its window and its letters serve the parts below
    # (the renderer's context and text interface), which never include it.
    'engine/platform': ENGINE_PARTS,
    'services/settings': [],
    'services/appservices': ENGINE + ['services/settings'],
    'services/ads': ENGINE + ['services/settings', 'services/appservices'],
    'services/links': ENGINE,
    'game/core': ENGINE,
    'game/assets': ENGINE + ['game/core'],
    'game/audio': ENGINE + ['game/core', 'game/assets'],
    'game/ads': ENGINE + ['services/ads', 'game/core'],
    'game/manager': ENGINE + SERVICES + GAME_LOW,
    'game/gameplay': ENGINE + SERVICES + GAME_MID,
    'game/shop': ENGINE + SERVICES + GAME_MID,
    'game/menus': ENGINE + SERVICES + GAME_MID,
    'game/scenes': ENGINE + SERVICES + GAME_SCREENS,
    'app': ENGINE + SERVICES + GAME,
    # The browser's program: its window and main stand where the desktop's do.
    'web/platform': ENGINE + SERVICES + GAME + ['app', 'web/shim'],
    'web/src': ['web/shim'],
    'web/shim': [],
}

# Outside libraries: the include that brings each in, and the folders allowed to call it. SDL
# counts SDL_ttf (engine/audio has SDL's sound device); the browser's stand-ins for them are in web/shim.
LIBRARIES = [
    ('SDL', re.compile(r'^SDL[^/]*\.h$|^SDL2/'), ['engine/platform', 'engine/audio', 'web/platform', 'web/shim']),
    ('OpenGL', re.compile(r'^epoxy/|^GL/|^GLES|^emscripten/html5_webgl'), ['engine/render', 'web/shim']),
    ('Bullet', re.compile(r'^btBullet|^Bullet|^LinearMath/|^bullet/'), ['engine/physics']),
    ('OpenAL', re.compile(r'^AL/'), ['engine/audio']),
    ('SQLite', re.compile(r'^sqlite3\.h$'), ['engine/prefs']),
    ('Crypto++', re.compile(r'^cryptopp/'), ['game/core']),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = ('.cpp', '.h', '.hpp', '.cc')


def folder_of(path):
    parts = path.split('/')
    if parts[0] == 'app':
        return 'app'
    return '/'.join(parts[:2])


def project_folder_of_include(inc):
    parts = inc.split('/')
    if parts[0] == 'app' and len(parts) >= 2:
        return 'app'
    if parts[0] in ('engine', 'services', 'game', 'web') and len(parts) >= 3:
        return '/'.join(parts[:2])
    return None


def scan(root):
    edges = {}  # folder -> {folder: first file that includes it}
    problems = []
    for top in ('engine', 'services', 'game', 'app', 'web'):
        for dirpath, dirnames, files in os.walk(os.path.join(root, top)):
            dirnames[:] = [d for d in dirnames if d not in ('test', 'node_modules')]
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, '/')
                src = folder_of(rel)
                if src not in LAYERS:
                    problems.append(f'{rel}: folder {src} has no place in the layers')
                    continue
                with open(full, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        inc = m.group(2)
                        dst = project_folder_of_include(inc) if m.group(1) == '"' else None
                        if dst:
                            if dst != src:
                                edges.setdefault(src, {}).setdefault(dst, f'{rel}:{number}')
                                if dst not in LAYERS[src]:
                                    problems.append(f'{rel}:{number}: {src} may not include {inc} ({dst})')
                            continue
                        for lib, pattern, allowed in LIBRARIES:
                            if pattern.search(inc) and src not in allowed:
                                problems.append(f'{rel}:{number}: {lib} ({inc}) is used outside '
                                                f'{", ".join(allowed)}')
    return edges, problems


def circles(edges):
    """Every folder circle once, as a list of folders."""
    found, seen = [], set()
    def walk(node, path):
        for nxt in sorted(edges.get(node, {})):
            if nxt in path:
                loop = path[path.index(nxt):]
                key = frozenset(loop)
                if key not in seen:
                    seen.add(key)
                    found.append(loop + [nxt])
            elif len(path) < 12:
                walk(nxt, path + [nxt])
    for start in sorted(edges):
        walk(start, [start])
    return found


def main(root):
    edges, problems = scan(root)
    for loop in circles(edges):
        steps = [f'{a} -> {b} ({edges[a][b]})' for a, b in zip(loop, loop[1:])]
        problems.append('folder circle: ' + '; '.join(steps))
    for p in problems:
        print(p)
    if not problems:
        print(f'layers hold: {sum(len(v) for v in edges.values())} folder uses, no circle, '
              'every outside library in its folder')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else '.'))
