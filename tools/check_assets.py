#!/usr/bin/env python3
"""Checks the assets folder against what the game reads. Standard library only.

Use: python3 tools/check_assets.py [ASSETS_DIR]     (exit status 1 and a list of problems if any)

What it checks:
  - levels.ini holds levels 1 to its last with no gaps, and every image they need exists, with the
    frames the naming rule of its [pictures] asks for;
  - every interface image exists at its size; every SVG has numeric width/height (as the game
    reads them), a viewBox, equal sizes across frames, and nothing nanosvg cannot draw;
  - sprites.ini names existing images with two-number origins; full-screen images sit at 0 0;
  - fonts.ini has the five fonts, each a TrueType/OpenType file; the sounds are WAV files
    of about the right length;
  - every hint card's book is one of levels.ini's [books], written in full; a book bearing the
    level's answer only where no other book tells the story;
  - CREDITS.md accounts for every shipped file and names none that is not there;
  - the whole folder stays under 3 MB;
  - the picture checks of tools/picture_checks.py over the compositions in art/ (people and props
    inside the frame, props in hands, one scale, no look-alikes, no graphic out of its time).
"""
import configparser
import json
import os
import re
import sys
import unicodedata
import wave

from level_table import LevelTable

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIMIT_BYTES = 3 * 1024 * 1024
PICTURE = (320, 320)

UI = {
    "spr_Contenedor": (48, 60), "spr_Jugar": (200, 80), "spr_Biblia": (56, 56),
    "spr_CerrarAyuda": (48, 48), "spr_Mascara": (480, 800), "spr_Nivel": (160, 140),
    "spr_NivelRoom": (120, 44), "spr_Monedas": (112, 44), "spr_Fondo1": (480, 800),
    "spr_Fondo2": (480, 800), "spr_Fondo3": (480, 800), "spr_Fondo4": (480, 800),
    "spr_Titulo": (420, 140), "spr_Humo": (32, 32), "spr_Icono": (128, 128),
    "spr_Sonido": (64, 64), "spr_SinSonido": (64, 64), "spr_Confeti": (12, 8),
}
UI.update({f"spr_{c}": (70, 70) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"})
UI["spr_N2"] = (70, 70)
FULL_SCREEN = ["spr_Mascara", "spr_Fondo1", "spr_Fondo2", "spr_Fondo3", "spr_Fondo4"]
FONTS = ["Carter", "Nevis", "Nevis2", "Nevis3", "NevisChica"]
SOUNDS = {"sound0": (0.02, 0.12), "Burbuja": (0.1, 0.4), "Fallo": (0.15, 0.4), "Acierto": (0.25, 0.6)}

# A card whose book bears the level's answer would give it away: it cites another book's chapter that
# tells or recalls the story (Mateo 12 for Jonás, Santiago 5 for Job). Only where no other book does
# may it cite the person's own book; these are those levels, and why.
OWN_BOOK = {
    19: "no other book tells of the valley of dry bones",
    40: "no other book tells of Ester before the king",
}

# nanosvg ignores or cannot draw these
FORBIDDEN = re.compile(r"<(text|tspan|filter|mask|clipPath|image|style|use|foreignObject|pattern)\b")
LONG_HEX = re.compile(r'(fill|stroke|stop-color)="#[0-9a-fA-F]{8}"')
# the same reading of the root element as the game's loader
SIZE_ATTR = r"\s{}\s*=\s*[\"']\s*([0-9.]+)\s*(px)?\s*[\"']"


def svg_size(text):
    start = text[:8192].find("<svg")
    if start < 0:
        return None
    end = text.find(">", start)
    tag = text[start:end]
    w = re.search(SIZE_ATTR.format("width"), tag)
    h = re.search(SIZE_ATTR.format("height"), tag)
    if not (w and h):
        return None
    return float(w.group(1)), float(h.group(1)), "viewBox=" in tag


def plain(text):
    """Upper case without accents, as the answers are written."""
    return "".join(c for c in unicodedata.normalize("NFD", text.upper()) if unicodedata.category(c) != "Mn")


class Checker:
    def __init__(self, assets):
        self.assets = assets
        self.images = os.path.join(assets, "images")
        self.problems = []
        self.sprites = {}   # name -> {frame: path}; single-frame images use frame None

    def fail(self, msg):
        self.problems.append(msg)

    # ------------------------------------------------------------ images
    def scan_images(self):
        if not os.path.isdir(self.images):
            self.fail("no images folder")
            return
        for f in sorted(os.listdir(self.images)):
            if not f.endswith(".svg"):
                continue
            stem = f[:-4]
            m = re.fullmatch(r"(.+)\.(\d+)", stem)
            name, frame = (m.group(1), int(m.group(2))) if m else (stem, None)
            self.sprites.setdefault(name, {})[frame] = os.path.join(self.images, f)
        for name, frames in self.sprites.items():
            if None in frames and len(frames) > 1:
                self.fail(f"{name}: both a single image and numbered frames")
            numbered = sorted(k for k in frames if k is not None)
            if numbered and numbered != list(range(len(numbered))):
                self.fail(f"{name}: frames {numbered} have a gap")
            sizes = set()
            for k, p in frames.items():
                with open(p, encoding="utf-8") as fh:
                    text = fh.read()
                size = svg_size(text)
                if size is None:
                    self.fail(f"{os.path.basename(p)}: root <svg> lacks numeric width/height")
                    continue
                w, h, has_vb = size
                if not has_vb:
                    self.fail(f"{os.path.basename(p)}: no viewBox")
                sizes.add((w, h))
                bad = FORBIDDEN.search(text)
                if bad:
                    self.fail(f"{os.path.basename(p)}: uses <{bad.group(1)}>, which nanosvg cannot draw")
                if LONG_HEX.search(text):
                    self.fail(f"{os.path.basename(p)}: eight-digit colour, which nanosvg misreads")
                ids = set(re.findall(r'id="([^"]+)"', text))
                for ref in re.findall(r"url\(#([^)]+)\)", text):
                    if ref not in ids:
                        self.fail(f"{os.path.basename(p)}: refers to missing #{ref}")
            if len(sizes) > 1:
                self.fail(f"{name}: frames differ in size {sorted(sizes)}")

    def size_of(self, name):
        frames = self.sprites.get(name, {})
        for p in frames.values():
            with open(p, encoding="utf-8") as fh:
                s = svg_size(fh.read())
            return s[:2] if s else None
        return None

    def need(self, name, frames=None, size=None):
        """frames None: a single image; otherwise that many numbered frames."""
        have = self.sprites.get(name)
        if not have:
            self.fail(f"missing {name}" + (f" ({frames} frames)" if frames else ""))
            return
        if frames is None and None not in have:
            self.fail(f"{name}: expected a single image, found frames")
        if frames is not None and len([k for k in have if k is not None]) != frames:
            self.fail(f"{name}: expected {frames} frames, found {sorted(k for k in have if k is not None)}")
        got = self.size_of(name)
        if size and got and tuple(got) != tuple(map(float, size)):
            self.fail(f"{name}: size {got[0]:g}x{got[1]:g}, expected {size[0]}x{size[1]}")

    def check_levels(self):
        table = LevelTable(self.assets)
        if sorted(table.levels) != list(range(1, table.last + 1)):
            self.fail(f"levels.ini does not hold levels 1-{table.last} without a gap")
        rule = table.rule
        for n in sorted(table.levels):
            end = table.is_end_marker(n)
            if not end and not rule.covers(n):
                self.fail(f"level {n}: a puzzle, but [pictures] names no pictures for it")
            pictures, hint = rule.files(n)
            if n in rule.single:
                if not end:
                    self.need(pictures[0], size=PICTURE)
                self.need(hint, size=PICTURE)
            elif n in rule.sets:
                self.need(f"spr_N{n}", frames=rule.hint_frame + 1, size=PICTURE)
        # A board's frames are as many different pictures.
        for n in rule.boards:
            board = self.sprites.get(f"spr_N{n}", {})
            texts = set()
            for k in range(rule.hint_frame):
                if k in board:
                    with open(board[k], encoding="utf-8") as fh:
                        texts.add(fh.read())
            if len(texts) != rule.hint_frame:
                self.fail(f"spr_N{n}: frames 0-{rule.hint_frame - 1} should be different pictures")
        return table

    def check_hints(self, table):
        path = os.path.join(ROOT, "art", "hints.json")
        if not os.path.exists(path):
            return
        with open(path, encoding="utf-8") as fh:
            hints = json.load(fh)
        for key, (book, chapter) in hints.items():
            level = int(key)
            answer = table.levels.get(level, {}).get("answer", "").strip()
            if book not in table.books:
                self.fail(f"hint of level {key}: {book!r} is not a book of levels.ini's [books] written in full")
            if not re.fullmatch(r"\d+(–\d+)?", chapter):
                self.fail(f"hint of level {key}: chapter {chapter!r} is not a chapter or a range like 6–9")
            if not answer:
                continue
            if answer in plain(book).replace(" ", ""):
                if level not in OWN_BOOK:
                    self.fail(f"hint of level {key}: {book} names the answer; cite another book's chapter that "
                              "tells or recalls the story")
            elif level in OWN_BOOK:
                self.fail(f"hint of level {key}: listed as citing its own book, but {book} is not it")
            if answer in plain(chapter).replace(" ", ""):
                self.fail(f"hint of level {key} ({book} {chapter}) spells the answer {answer}")

    def check_ui(self):
        for name, size in UI.items():
            self.need(name, size=size)

    # ------------------------------------------------------------ ini files, fonts, sounds
    def check_sprites_ini(self):
        path = os.path.join(self.assets, "sprites.ini")
        ini = configparser.ConfigParser(inline_comment_prefixes=(";",))
        ini.read(path, encoding="utf-8")
        for sec in ini.sections():
            if sec not in self.sprites:
                self.fail(f"sprites.ini: [{sec}] names no image")
            origin = ini[sec].get("origin", "").split()
            if len(origin) != 2 or not all(re.fullmatch(r"-?[0-9.]+", v) for v in origin):
                self.fail(f"sprites.ini: [{sec}] origin must be two numbers")
        for name in FULL_SCREEN:
            if not ini.has_section(name) or ini[name].get("origin", "").split() != ["0", "0"]:
                self.fail(f"sprites.ini: {name} needs origin = 0 0")

    def check_fonts(self):
        ini = configparser.ConfigParser()
        ini.read(os.path.join(self.assets, "fonts.ini"), encoding="utf-8")
        for name in FONTS:
            if not ini.has_section(name):
                self.fail(f"fonts.ini: no [{name}]")
                continue
            file = ini[name].get("file", "")
            try:
                size = float(ini[name].get("size", "0"))
            except ValueError:
                size = 0
            if size <= 0:
                self.fail(f"fonts.ini: [{name}] needs a size above 0")
            p = os.path.join(self.assets, file)
            if not os.path.isfile(p):
                self.fail(f"fonts.ini: [{name}] file {file} is missing")
                continue
            with open(p, "rb") as fh:
                magic = fh.read(4)
            if magic not in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
                self.fail(f"{file}: not a TrueType/OpenType font")

    def check_sounds(self):
        for name, (lo, hi) in SOUNDS.items():
            p = os.path.join(self.assets, "sounds", name + ".wav")
            if not os.path.isfile(p):
                self.fail(f"missing sounds/{name}.wav")
                continue
            try:
                with wave.open(p) as w:
                    seconds = w.getnframes() / w.getframerate()
            except wave.Error as e:
                self.fail(f"sounds/{name}.wav: {e}")
                continue
            if not lo <= seconds <= hi:
                self.fail(f"sounds/{name}.wav lasts {seconds:.3f} s, expected {lo}-{hi} s")

    def check_credits(self):
        credits = os.path.join(self.assets, "CREDITS.md")
        if not os.path.isfile(credits):
            self.fail("missing CREDITS.md")
            return
        with open(credits, encoding="utf-8") as fh:
            text = fh.read()
        named = set(re.findall(r"`([^`<>\s]+)`", text))
        # every shipped file is accounted for: the images by who draws them, the rest by name
        for base, _, files in os.walk(self.assets):
            for f in files:
                rel = os.path.relpath(os.path.join(base, f), self.assets).replace(os.sep, "/")
                if rel.startswith("images/"):
                    if not (f[:-4] in UI or re.fullmatch(r"spr_N\d+(_\d|\.\d)\.svg", f)):
                        self.fail(f"{rel} is neither a level's image nor an interface image CREDITS.md accounts for")
                elif rel != "CREDITS.md" and rel not in named:
                    self.fail(f"CREDITS.md does not name {rel}")
        # and nothing is listed that is not there: shipped files in assets/, their sources in the repository
        for n in sorted(named):
            if n.startswith(("art/", "tools/")):
                where = ROOT
            elif n.startswith(("fonts/", "sounds/", "images/")) or n.endswith(".ini"):
                where = self.assets
            else:
                continue
            if not os.path.exists(os.path.join(where, n)):
                self.fail(f"CREDITS.md names {n}, which does not exist")

    def check_size(self):
        total = 0
        for base, _, files in os.walk(self.assets):
            total += sum(os.path.getsize(os.path.join(base, f)) for f in files)
        if total >= LIMIT_BYTES:
            self.fail(f"assets/ holds {total} bytes, over the {LIMIT_BYTES} limit")
        return total


def check_pictures(checker):
    """The compositions drawn in memory and checked as the builder checks them."""
    sys.path.insert(0, os.path.join(ROOT, "tools"))
    import build_pictures
    import picture_checks
    comp = build_pictures.load_compositions()
    drawn = []
    for key in comp["pictures"]:
        drawn.extend(build_pictures.draw_level(comp, int(key))[1])
    problems, _ = picture_checks.check(drawn)
    for p in problems:
        checker.fail(p)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    c = Checker(assets)
    if os.path.isdir(os.path.join(ROOT, "art", "pictures")):
        check_pictures(c)
    c.scan_images()
    table = c.check_levels()
    c.check_ui()
    c.check_hints(table)
    c.check_sprites_ini()
    c.check_fonts()
    c.check_sounds()
    c.check_credits()
    total = c.check_size()
    if c.problems:
        print("\n".join(c.problems))
        sys.exit(1)
    print(f"assets OK: {len(c.sprites)} sprites, {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
