#!/usr/bin/python3
"""Lays out the browser build's site: the page's own files from web/, and the game's assets with an
index the browser backend reads instead of listing folders.

usage: build_web_site.py REPO SITE

Fonts become WOFF2 subset to the letters Spanish is written with (when fontTools is there; else the
TrueType files are copied as they are). The site's fonts.ini names the files it holds.

The page's words come from assets/texts.ini: {{section/key}} in index.html and the manifest is its
text, and texts.js hands the page (and the game's page side) the texts of [page] and [notices].

The images travel as one file, assets/images.pack.gz: every SVG one after the other, gzipped (the
pictures share most of their text, so one file compresses to half of what they do alone; like
pictures go side by side). Each image line of the index ends with where its bytes lie in the unpacked
file; the page unpacks it."""
import configparser
import gzip
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

# The letters Spanish is written with: ASCII, the accented vowels, Ü, Ñ, ¡ ¿ « » ª º, dashes, curly
# quotes and the ellipsis.
FONT_UNICODES = ("U+0020-007E,U+00A1,U+00AA,U+00AB,U+00BA,U+00BB,U+00BF,U+00C1,U+00C9,U+00CD,U+00D1,U+00D3,"
                 "U+00DA,U+00DC,U+00E1,U+00E9,U+00ED,U+00F1,U+00F3,U+00FA,U+00FC,U+2013-2014,U+2018-201D,U+2026")
SVG_TAG = re.compile(rb"<svg\b[^>]*>", re.S)


def svg_size(path):
    with open(path, "rb") as f:
        head = f.read(8192)
    tag = SVG_TAG.search(head)
    if not tag:
        sys.exit(f"{path}: not an SVG image")
    size = []
    for name in (b"width", b"height"):
        m = re.search(rb"\s" + name + rb"\s*=\s*[\"']([0-9.]+)(px)?[\"']", tag.group(0))
        if not m:
            sys.exit(f"{path}: the <svg> element has no numeric {name.decode()}")
        size.append(m.group(1).decode())
    return size


def without_comment_lines(script):
    """The page's script as served: its lines that hold only a // comment left out (never one
    inside a template string), so a phone downloads the code and not its notes."""
    out = []
    in_template = False
    for line in script.split(b"\n"):
        if not in_template and line.lstrip().startswith(b"//"):
            continue
        out.append(line)
        # A line with an odd number of backticks opens or closes a template string.
        if (line.count(b"`") - line.count(b"\\`")) % 2:
            in_template = not in_template
    return b"\n".join(out)


def page_script(script):
    """The page's script as served: minified by esbuild when it is installed (a third smaller, gzip
    and all), else without its comment-only lines."""
    esbuild = shutil.which("esbuild")
    if esbuild:
        run = subprocess.run([esbuild, "--minify", "--log-level=warning"], input=script, capture_output=True)
        if run.returncode == 0 and run.stdout:
            return run.stdout
        sys.exit(f"esbuild: {run.stderr.decode(errors='replace')}")
    return without_comment_lines(script)


def copy_if_changed(src, dst):
    if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
        return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)


def write_if_changed(target, data):
    old = open(target, "rb").read() if os.path.exists(target) else None
    if old != data:
        with open(target, "wb") as f:
            f.write(data)


def pack_order(images, old_pack=None, window=32768):
    """The order of the images in the pack: each next the one that packs best after the last 32 KB
    (gzip's reach back), so that pictures drawn with the same kit parts sit together (a quarter
    smaller than in name order). Small files go first in name order. The order of the last pack
    is kept when it still holds exactly these images (the search takes some 5 s)."""
    try:
        with open(old_pack, "rb") as f:
            old = gzip.decompress(f.read())
        kept, pos = [], 0
        left = dict(images)
        while pos < len(old):
            name = next((n for n, b in left.items() if old.startswith(b, pos)), None)
            if name is None:
                break
            kept.append(name)
            pos += len(left.pop(name))
        if pos == len(old) and not left:
            return kept
    except (OSError, TypeError, EOFError, gzip.BadGzipFile):
        pass
    small = sorted(n for n, b in images.items() if len(b) < 2048)
    left = sorted(n for n, b in images.items() if len(b) >= 2048)
    alone = {n: len(zlib.compress(images[n], 1)) for n in left}
    order, tail = [], b""
    while left:
        base = len(zlib.compress(tail, 1)) if tail else 0
        best = min(left, key=lambda n: (len(zlib.compress(tail + images[n], 1)) - base - alone[n], n))
        left.remove(best)
        order.append(best)
        tail = (tail + images[best])[-window:]
    return small + order


def write_pack(target, data):
    """The images' pack as plain gzip: zopfli's when it is installed (some 7 % smaller, 10 s to
    make, so only when the pictures changed), gzip -9's otherwise."""
    plain = gzip.compress(data, 9, mtime=0)
    zopfli = shutil.which("zopfli")
    try:
        with open(target, "rb") as f:
            old = f.read()
        # Kept when it holds these pictures and is already zopfli's (smaller than gzip's).
        if gzip.decompress(old) == data and (not zopfli or len(old) < len(plain)):
            return
    except (OSError, EOFError, gzip.BadGzipFile):
        pass
    packed = None
    if zopfli:
        with tempfile.NamedTemporaryFile() as raw:
            raw.write(data)
            raw.flush()
            run = subprocess.run(["zopfli", "-c", raw.name], capture_output=True)
        if run.returncode == 0 and gzip.decompress(run.stdout) == data:
            packed = run.stdout
    write_if_changed(target, packed or plain)


def web_font(src, dst_dir):
    """The font as the site serves it; returns its file name."""
    stem = os.path.splitext(os.path.basename(src))[0]
    try:
        from fontTools import subset
        import brotli  # noqa: F401  (WOFF2 needs it)
    except ImportError:
        name = os.path.basename(src)
        copy_if_changed(src, os.path.join(dst_dir, name))
        return name
    name = stem + ".woff2"
    dst = os.path.join(dst_dir, name)
    if not (os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src)):
        os.makedirs(dst_dir, exist_ok=True)
        subset.main([src, "--unicodes=" + FONT_UNICODES, "--flavor=woff2", "--layout-features=kern,liga",
                     "--output-file=" + dst])
    return name


def read_texts(assets):
    """assets/texts.ini as {"section/key": text}."""
    ini = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    ini.optionxform = str
    ini.read(os.path.join(assets, "texts.ini"), encoding="utf-8")
    return {f"{s}/{k}": v.replace("\\n", "\n") for s in ini.sections() for k, v in ini[s].items()}


def filled(path, texts, escape):
    """The file's text with each {{section/key}} replaced by that text, escaped for the file's kind."""
    with open(path, encoding="utf-8") as f:
        text = f.read()

    def one(m):
        if m.group(1) not in texts:
            sys.exit(f"{path}: no text {m.group(1)} in assets/texts.ini")
        return escape(texts[m.group(1)])
    return re.sub(r"\{\{([^{}]+)\}\}", one, text).encode()


def main():
    repo, site = sys.argv[1], sys.argv[2]
    assets = os.path.join(repo, "assets")
    out = os.path.join(site, "assets")
    os.makedirs(out, exist_ok=True)
    texts = read_texts(assets)
    escapes = {".html": html.escape, ".webmanifest": lambda t: json.dumps(t, ensure_ascii=False)[1:-1]}
    for name in sorted(os.listdir(os.path.join(repo, "web"))):
        src = os.path.join(repo, "web", name)
        ext = os.path.splitext(name)[1]
        # The build's own notes stay out of the site.
        if not os.path.isfile(src) or name.endswith((".cmake", ".md")):
            continue
        if ext in escapes:
            write_if_changed(os.path.join(site, name), filled(src, texts, escapes[ext]))
        elif ext == ".js":
            with open(src, "rb") as f:
                write_if_changed(os.path.join(site, name), page_script(f.read()))
        else:
            copy_if_changed(src, os.path.join(site, name))
    page = {k: v for k, v in texts.items() if k.startswith(("page/", "notices/"))}
    write_if_changed(os.path.join(site, "texts.js"),
                     ("// The page's words, from assets/texts.ini.\nwindow.teselasTexts = " +
                      json.dumps(page, ensure_ascii=False, indent=1, sort_keys=True) + ";\n").encode())

    entries = []
    images = {}
    for name in sorted(os.listdir(os.path.join(assets, "images"))):
        if name.endswith(".svg"):
            with open(os.path.join(assets, "images", name), "rb") as f:
                images[name] = f.read()
    order = pack_order(images, os.path.join(out, "images.pack.gz"))
    at, pack = {}, bytearray()
    for name in order:
        at[name] = len(pack)
        pack += images[name]
    for name in images:
        w, h = svg_size(os.path.join(assets, "images", name))
        entries.append(f"image images/{name} {w} {h} {at[name]} {len(images[name])}")
    shutil.rmtree(os.path.join(out, "images"), ignore_errors=True)
    # The tab's icon is the game's own.
    copy_if_changed(os.path.join(assets, "images", "spr_Icono.svg"), os.path.join(site, "favicon.svg"))
    write_pack(os.path.join(out, "images.pack.gz"), bytes(pack))
    for name in sorted(os.listdir(os.path.join(assets, "sounds"))):
        if name.endswith((".wav", ".ogg")):
            copy_if_changed(os.path.join(assets, "sounds", name), os.path.join(out, "sounds", name))
            entries.append(f"file sounds/{name}")

    # fonts.ini names the site's font files; the licences travel with them.
    fonts = configparser.ConfigParser(interpolation=None)
    fonts.read(os.path.join(assets, "fonts.ini"), encoding="utf-8")
    served = {}
    lines = []
    for section in fonts.sections():
        src = os.path.join(assets, fonts[section]["file"])
        if src not in served:
            served[src] = web_font(src, os.path.join(out, "fonts"))
            entries.append(f"file fonts/{served[src]}")
        lines += [f"[{section}]", f"file = fonts/{served[src]}", f"size = {fonts[section]['size']}", ""]
    for name in sorted(os.listdir(os.path.join(assets, "fonts"))):
        if name.endswith(".txt"):
            copy_if_changed(os.path.join(assets, "fonts", name), os.path.join(out, "fonts", name))
    copy_if_changed(os.path.join(assets, "CREDITS.md"), os.path.join(out, "CREDITS.md"))

    files = {"fonts.ini": "\n".join(lines).encode()}
    for name in sorted(os.listdir(assets)):
        if name.endswith(".ini") and name != "fonts.ini":
            with open(os.path.join(assets, name), "rb") as f:
                files[name] = f.read()
    index = "\n".join(entries).encode() + b"\n"
    for name, data in sorted(files.items()):
        index += f"text {name} {len(data)}\n".encode() + data + b"\n"
    write_if_changed(os.path.join(out, "index.txt"), index)


if __name__ == "__main__":
    main()
