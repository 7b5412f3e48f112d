#!/usr/bin/env python3
"""Puts the browser version's site together.

The program's files get names with a hash of their contents (ufocat.<hash>.wasm), so a server
may keep them for a year; the page, its worker and its manifest keep their names and are asked
for again each visit. The page and the worker learn the names and sizes; every compressible file
gets a .br and a .gz copy beside it, for a server that sends what the browser accepts.

Usage: scripts/web-site.py GAME_DIR WEB_DIR ICON_DIR SITE_DIR CACHE_DIR
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

PROGRAM = ['ufocat.js', 'ufocat.wasm', 'ufocat.data']
ICONS = ['icon-192.png', 'icon-512.png']
COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest')
# Below this a compressed copy saves less than its own request's headers.
MIN_COMPRESS = 1024
HASH_LENGTH = 10


def digest(data):
    return hashlib.sha256(data).hexdigest()


def versioned(name, data):
    stem, ext = os.path.splitext(name)
    return '%s.%s%s' % (stem, digest(data)[:HASH_LENGTH], ext)


def fill(text, marker, value):
    if marker not in text:
        sys.exit('web-site: %s is missing from a template' % marker)
    return text.replace(marker, value)


def compressed(data, cache_dir):
    """The brotli and gzip forms of data, kept by content hash, since brotli's best is slow."""
    key = digest(data)
    br_path = os.path.join(cache_dir, key + '.br')
    gz_path = os.path.join(cache_dir, key + '.gz')
    if not os.path.exists(br_path):
        out = subprocess.run(['brotli', '--best', '--stdout', '-'], input=data, stdout=subprocess.PIPE, check=True)
        with open(br_path + '.tmp', 'wb') as f:
            f.write(out.stdout)
        os.replace(br_path + '.tmp', br_path)
    if not os.path.exists(gz_path):
        with open(gz_path + '.tmp', 'wb') as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        os.replace(gz_path + '.tmp', gz_path)
    with open(br_path, 'rb') as f:
        br = f.read()
    with open(gz_path, 'rb') as f:
        gz = f.read()
    return br, gz


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[-1])
    game_dir, web_dir, icon_dir, site_dir, cache_dir = sys.argv[1:]
    os.makedirs(cache_dir, exist_ok=True)

    site = {}  # name on the site -> bytes
    files = {}
    for name in PROGRAM:
        with open(os.path.join(game_dir, name), 'rb') as f:
            data = f.read()
        url = versioned(name, data)
        site[url] = data
        files[name] = {'url': url, 'size': len(data)}
    for name in ICONS:
        with open(os.path.join(icon_dir, name), 'rb') as f:
            site[name] = f.read()
    with open(os.path.join(web_dir, 'manifest.webmanifest'), 'rb') as f:
        manifest = f.read()
    json.loads(manifest)  # a broken manifest stops the build, not the install
    site['manifest.webmanifest'] = manifest

    with open(os.path.join(web_dir, 'index.html'), encoding='utf-8') as f:
        page = f.read()
    page = fill(page, '/*@BUILD@*/null', json.dumps({'files': files}, sort_keys=True))
    site['index.html'] = page.encode('utf-8')

    # The build's name covers everything the worker keeps.
    build_id = digest(b''.join(digest(site[n]).encode() for n in sorted(site)))[:HASH_LENGTH]
    offline = ['./'] + [files[n]['url'] for n in PROGRAM] + ['manifest.webmanifest', 'icon-192.png']
    with open(os.path.join(web_dir, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    worker = fill(worker, "/*@BUILD_ID@*/'dev'", json.dumps(build_id))
    worker = fill(worker, '/*@FILES@*/[]', json.dumps(offline))
    site['sw.js'] = worker.encode('utf-8')

    # A fresh folder, so no file of an older build is left to be served.
    tmp = site_dir.rstrip('/') + '.tmp'
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    for name, data in site.items():
        with open(os.path.join(tmp, name), 'wb') as f:
            f.write(data)
        if name.endswith(COMPRESSED) and len(data) >= MIN_COMPRESS:
            br, gz = compressed(data, cache_dir)
            for ext, packed in (('.br', br), ('.gz', gz)):
                if len(packed) < len(data):
                    with open(os.path.join(tmp, name + ext), 'wb') as f:
                        f.write(packed)
    shutil.rmtree(site_dir, ignore_errors=True)
    os.replace(tmp, site_dir)

    raw = sum(len(site[files[n]['url']]) for n in PROGRAM)
    packed = sum(os.path.getsize(os.path.join(site_dir, files[n]['url'] + '.br')) for n in PROGRAM)
    print('web-site: build %s, the program %d bytes, %d with brotli' % (build_id, raw, packed))


if __name__ == '__main__':
    main()
