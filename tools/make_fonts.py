#!/usr/bin/python3
"""Converts the game's two web fonts (WOFF2, from the @fontsource packages) to TrueType.

Use: /usr/bin/python3 tools/make_fonts.py NODE_MODULES_DIR
  NODE_MODULES_DIR holds @fontsource/carter-one and @fontsource/fredoka-one
  (npm install them into a scratch folder outside the repo).
Needs Debian's python3-fonttools and python3-brotli. Writes assets/fonts/*.ttf and the licence texts,
then checks that every character the game's texts use is in each font.
"""
import os
import shutil
import sys

from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "fonts")

FONTS = [
    # (fontsource package, woff2 file, output ttf, licence file name)
    ("carter-one", "carter-one-latin-400-normal.woff2", "CarterOne-Regular.ttf", "CarterOne-OFL.txt"),
    ("fredoka-one", "fredoka-one-latin-400-normal.woff2", "FredokaOne-Regular.ttf", "FredokaOne-OFL.txt"),
]

# Everything the game writes with these fonts, plus what the hint cards spell.
NEEDED = ("ABCDEFGHIJKLMNOPQRSTUVWXYZÑabcdefghijklmnopqrstuvwxyzñ0123456789! "
          "áéíóúÁÉÍÓÚ–:")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    modules = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    for package, woff2, ttf, licence in FONTS:
        src = os.path.join(modules, "@fontsource", package)
        font = TTFont(os.path.join(src, "files", woff2))
        font.flavor = None
        dest = os.path.join(OUT, ttf)
        font.save(dest)
        shutil.copyfile(os.path.join(src, "LICENSE"), os.path.join(OUT, licence))
        cmap = TTFont(dest).getBestCmap()
        missing = [c for c in NEEDED if ord(c) not in cmap]
        if missing:
            sys.exit(f"{ttf} lacks {''.join(missing)!r}")
        print(f"{ttf}: {os.path.getsize(dest)} bytes, all game characters present")


if __name__ == "__main__":
    main()
