#!/usr/bin/env python3
"""Writes the AppStream metadata from its template, with the README's opening paragraph as the
description and the README's pictures of the desktop build as the screenshots, each at the
place the web site keeps the README's pictures (SITE + the README's own path).

Usage: metainfo.py TEMPLATE README.md SITE OUT_FILE [KEY=VALUE...]
"""
import html
import os
import re
import struct
import sys


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("metainfo.py: %s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def main():
    template, readme_file, site, out_file = sys.argv[1:5]
    values = dict(a.split("=", 1) for a in sys.argv[5:])
    readme = open(readme_file, encoding="utf-8").read()
    root = os.path.dirname(os.path.abspath(readme_file))

    intro, para = [], []
    for raw in readme.splitlines()[1:]:
        if raw.startswith("## "):
            break
        if raw.strip():
            para.append(raw.strip())
        elif para:
            intro.append(" ".join(para))
            para = []
    if para:
        intro.append(" ".join(para))
    if not intro:
        sys.exit("metainfo.py: the README has no opening paragraph")
    description = "\n".join("    <p>\n      %s\n    </p>" % html.escape(p, quote=False) for p in intro)

    pictures = readme.split("## Pictures", 1)
    if len(pictures) < 2:
        sys.exit("metainfo.py: the README has no section '## Pictures'")
    section = pictures[1].split("\n## ", 1)[0]
    shots = []
    for tag in re.findall(r"<img\b[^>]*>", section):
        src = re.search(r'src="([^"]+)"', tag)
        alt = re.search(r'alt="([^"]*)"', tag)
        if not src:
            continue
        width, height = png_size(os.path.join(root, src.group(1)))
        kind = ' type="default"' if not shots else ""
        shots.append(
            "    <screenshot%s>\n      <caption>%s</caption>\n"
            '      <image type="source" width="%d" height="%d">%s</image>\n    </screenshot>'
            % (kind, html.escape(alt.group(1) if alt else "", quote=False), width, height,
               html.escape(site.rstrip("/") + "/" + src.group(1), quote=False)))
    if not shots:
        sys.exit("metainfo.py: the README's pictures section has no pictures")

    text = open(template, encoding="utf-8").read()
    values["DESCRIPTION"] = description
    values["SCREENSHOTS"] = "\n".join(shots)
    for key, value in values.items():
        if key not in ("DESCRIPTION", "SCREENSHOTS"):
            value = html.escape(value, quote=False)
        text = text.replace("@%s@" % key, value)
    left = re.findall(r"@[A-Z_]+@", text)
    if left:
        sys.exit("metainfo.py: no value for " + ", ".join(sorted(set(left))))
    with open(out_file, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
