#!/usr/bin/env python3
"""Writes the man page ufocat.6 from what `ufocat --help` prints and from the README's sections on
scripts and the trace, so the page says what the program and the README say.

Usage: manpage.py PROGRAM README.md VERSION OUT_FILE
"""
import re
import subprocess
import sys


def escape(text):
    """Roff text: backslashes escaped, `code` in bold, and a dash that starts a word (an option, a
    minus) as a minus sign rather than a hyphen."""
    text = text.replace("\\", "\\e")
    out = []
    for p in re.split(r"(`[^`]+`)", text):
        if p.startswith("`") and p.endswith("`") and len(p) > 1:
            out.append("\\fB" + p[1:-1].replace("-", "\\-") + "\\fR")
        else:
            out.append(re.sub(r"(?<!\w)-", r"\\-", p))
    return "".join(out)


def line(text):
    """One input line of roff: a leading dot or quote would be read as a request."""
    text = text.strip()
    return "\\&" + text if text[:1] in (".", "'") else text


def parse_help(text):
    """The usage line, the one-line description, the options and the advert sandbox's NAME=VALUE
    settings with their descriptions; lines that are none of these become paragraphs between."""
    usage, summary, items = "", "", []
    for raw in text.splitlines():
        if not raw.strip():
            continue
        if raw.startswith("usage:"):
            usage = raw[len("usage:"):].strip()
            continue
        m = re.match(r"^ {1,4}(-\S.*?)(?: {2,}(.*))?$", raw)
        setting = re.match(r"^ {1,4}([a-z][\w.]*=\S*(?:, [a-z][\w.]*=\S*)*)(?: {2,}(.*))?$", raw)
        if m or setting:
            m = m or setting
            items.append(["option" if not setting else "setting", m.group(1).strip(),
                          [m.group(2).strip()] if m.group(2) else []])
        elif re.match(r"^ {5,}\S", raw) and items and items[-1][0] in ("option", "setting"):
            items[-1][2].append(raw.strip())
        elif not summary and not items and re.match(r"^ufocat\b", raw):
            summary = raw.split(":", 1)[1].strip() if ":" in raw else raw.strip()
        else:
            items.append(["text", raw.strip(), []])
    return usage, summary, items


def readme_sections(text):
    sections, name = {}, None
    for raw in text.splitlines():
        m = re.match(r"^## (.*)$", raw)
        if m:
            name = m.group(1).strip()
            sections[name] = []
        elif name:
            sections[name].append(raw)
    return sections


def split_row(row):
    cells = re.split(r"(?<!\\)\|", row.strip().strip("|"))
    return [c.strip().replace("\\|", "|") for c in cells]


def markdown(lines):
    """Paragraphs, tables (first column as the tag; further columns under their headings) and
    code blocks of a README section."""
    out, para, i = [], [], 0

    def flush():
        if para:
            out.append(".PP")
            out.extend(line(escape(p)) for p in para)
            para.clear()

    while i < len(lines):
        raw = lines[i]
        if raw.startswith("```"):
            flush()
            out.append(".PP")
            out.append(".nf")
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                out.append(line(lines[i].replace("\\", "\\e").replace("-", "\\-")) or "\\&")
                i += 1
            out.append(".fi")
        elif raw.startswith("|"):
            flush()
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(split_row(lines[i]))
                i += 1
            head, body = rows[0], [r for r in rows[1:] if not all(re.match(r"^:?-+:?$", c) for c in r)]
            for r in body:
                out.append(".TP")
                out.append(line(escape(r[0])))
                cells = r[1:]
                if len(cells) == 1:
                    out.append(line(escape(cells[0])))
                else:
                    for h, c in zip(head[1:], cells):
                        if c:
                            out.append(line(escape(h + ": " + c)))
                            out.append(".br")
                    if out[-1] == ".br":
                        out.pop()
            continue
        elif raw.strip().startswith("<"):
            pass  # pictures have no place on a terminal
        elif not raw.strip():
            flush()
        else:
            para.append(raw)
        i += 1
    flush()
    return out


def main():
    program, readme_file, version, out_file = sys.argv[1:5]
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    usage, summary, items = parse_help(help_text)
    readme = open(readme_file, encoding="utf-8").read()
    sections = readme_sections(readme)
    intro = []
    for raw in readme.splitlines()[1:]:
        if raw.startswith("## "):
            break
        intro.append(raw)
    if not usage or not any(kind == "option" for kind, _, _ in items):
        sys.exit("manpage.py: no usage line or options in the help text")
    for name in ("Scripts", "The trace"):
        if name not in sections:
            sys.exit("manpage.py: the README has no section '## %s'" % name)

    page = ['.TH UFOCAT 6 "" "ufocat %s" "Games"' % version.lstrip("v")]
    page += [".SH NAME", "ufocat \\- " + escape(summary.rstrip("."))]
    page += [".SH SYNOPSIS", ".B ufocat"]
    synopsis = re.sub(r"^\S+\s*", "", usage)
    page += [line(escape(synopsis))]
    page += [".SH DESCRIPTION"] + markdown(intro)
    page += [".SH OPTIONS"]
    for kind, head, desc in items:
        if kind == "option":
            page += [".TP", line("\\fB" + head.split(" ", 1)[0].replace("-", "\\-") + "\\fR" +
                                 (" \\fI" + escape(head.split(" ", 1)[1]) + "\\fR" if " " in head else ""))]
            page += [line(escape(" ".join(desc)))] if desc else []
        elif kind == "setting":
            page += [".TP", line("\\fB" + head.replace("\\", "\\e").replace("-", "\\-") + "\\fR")]
            page += [line(escape(" ".join(desc)))] if desc else []
        else:
            page += [".PP", line(escape(head))]
    page += [".SH SCRIPTS"] + markdown(sections["Scripts"])
    page += [".SH TRACE"] + markdown(sections["The trace"])
    page += [".SH FILES", ".TP", "\\fI$XDG_DATA_HOME/ufocat/\\fR (by default \\fI~/.local/share/ufocat/\\fR)",
             "The saved game: preferences, best results, weeners and bought ships."]
    page += [".SH EXIT STATUS", "0 when the run ends normally; 1 when a script fails; 2 for bad arguments."]
    with open(out_file, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
