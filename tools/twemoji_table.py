#!/usr/bin/env python3
"""Rewrites the table of Twemoji graphics in assets/CREDITS.md from the files in art/twemoji/.

Use: python3 tools/twemoji_table.py
The table sits between the lines "<!-- twemoji table -->" and "<!-- end of twemoji table -->".
"""
import os
import re
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CREDITS = os.path.join(ROOT, "assets", "CREDITS.md")
TWEMOJI = os.path.join(ROOT, "art", "twemoji")
# names newer than this Python's Unicode tables
NEWER = {"1facf": "donkey", "1fabd": "wing", "1fae3": "face with peeking eye", "1fa87": "maracas",
         "1fa88": "flute", "1fabf": "goose", "1face": "moose", "1fadb": "pea pod"}
TONES = {"1f3fb": "light skin tone", "1f3fc": "medium-light skin tone", "1f3fd": "medium skin tone",
         "1f3fe": "medium-dark skin tone", "1f3ff": "dark skin tone"}


def describe(code):
    names = []
    for part in code.split("-"):
        if part in ("200d", "fe0f"):
            continue
        if part in TONES:
            names.append(TONES[part])
            continue
        try:
            names.append(unicodedata.name(chr(int(part, 16))).lower())
        except ValueError:
            names.append(NEWER.get(part, part))
    return ", ".join(names)


def main():
    rows = [f"| `{f[:-4]}` | {describe(f[:-4])} |" for f in sorted(os.listdir(TWEMOJI)) if f.endswith(".svg")]
    table = "| file | graphic |\n| --- | --- |\n" + "\n".join(rows) + "\n"
    with open(CREDITS, encoding="utf-8") as fh:
        text = fh.read()
    new, n = re.subn(r"(<!-- twemoji table -->\n).*?(<!-- end of twemoji table -->)",
                     lambda m: m.group(1) + table + m.group(2), text, flags=re.S)
    if n != 1:
        raise SystemExit("CREDITS.md has no twemoji table markers")
    with open(CREDITS, "w", encoding="utf-8") as fh:
        fh.write(new)
    print(f"{len(rows)} graphics listed")


if __name__ == "__main__":
    main()
