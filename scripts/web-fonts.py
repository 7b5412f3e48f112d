#!/usr/bin/env python3
"""The two DejaVu Sans faces the browser version ships, cut to the characters the game can show.

The whole faces cover dozens of scripts and weigh 1.4 MB, a third of what a phone had to
download. The game writes Latin text, digits and punctuation only: the cut keeps Latin-1 and
Latin Extended-A, the general punctuation, arrows and a few signs, and every other character
that appears in the game's sources, with the kerning (the page draws with stb_truetype, which
reads no hinting: that goes).

Usage: /usr/bin/python3 scripts/web-fonts.py FONT_DIR OUT_DIR SOURCE_ROOT
(Debian's python, which has fontTools: another python3 may stand earlier on PATH.)
"""
import logging
import os
import sys

from fontTools import subset

FACES = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']
KEPT = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x205E), (0x20AC, 0x20AC), (0x2122, 0x2122),
        (0x2190, 0x2199), (0x2212, 0x2212), (0xFFFD, 0xFFFD)]
SOURCES = ['engine', 'services', 'game', 'app', 'web/platform']


def characters(root):
    chars = set()
    for low, high in KEPT:
        chars.update(range(low, high + 1))
    for folder in SOURCES:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith(('.cpp', '.h')):
                    with open(os.path.join(base, name), encoding='utf-8', errors='replace') as f:
                        chars.update(ord(c) for c in f.read() if ord(c) > 0x7E)
    return chars


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    font_dir, out_dir, root = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    logging.getLogger('fontTools').setLevel(logging.ERROR)  # tables it drops, such as FFTM
    chars = characters(root)
    options = subset.Options()
    options.hinting = False
    options.name_IDs = ['*']  # the licence and the names stay with the faces
    options.notdef_outline = True
    for face in FACES:
        font = subset.load_font(os.path.join(font_dir, face), options)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=chars)
        cutter.subset(font)
        subset.save_font(font, os.path.join(out_dir, face), options)


if __name__ == '__main__':
    main()
