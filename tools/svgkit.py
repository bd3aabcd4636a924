"""Small helpers shared by the image builders: number formatting, SVG documents that the game's
rasteriser (nanosvg) draws well, text as outline paths, smooth profiles and short path data."""
import math
import os
import re

import svgcompact

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "assets", "images")
FONTS = os.path.join(ROOT, "assets", "fonts")

CARTER = os.path.join(FONTS, "CarterOne-Regular.ttf")
FREDOKA = os.path.join(FONTS, "FredokaOne-Regular.ttf")


def num(v):
    """Shortest plain decimal for v (two places at most)."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    """Keyword arguments as SVG attributes; a trailing underscore is dropped and _ becomes -."""
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = num(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


class Doc:
    """An SVG document: gradients go into <defs> first, then the body in drawing order."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs = []
        self.body = []
        self._ids = 0

    def add(self, *parts):
        self.body.extend(parts)

    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        """A linear gradient; stops are (offset, colour[, opacity]). Returns 'url(#id)'."""
        gid = self._id("g")
        s = "".join(_stop(st) for st in stops)
        u = f' gradientUnits="{units}"' if units else ""
        c = _coord if not units else num
        self.defs.append(f'<linearGradient id="{gid}" x1="{c(x1)}" y1="{c(y1)}" x2="{c(x2)}" '
                         f'y2="{c(y2)}"{u}>{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units=None):
        gid = self._id("r")
        s = "".join(_stop(st) for st in stops)
        u = f' gradientUnits="{units}"' if units else ""
        c = _coord if not units else num
        self.defs.append(f'<radialGradient id="{gid}" cx="{c(cx)}" cy="{c(cy)}" r="{c(r)}"{u}>'
                         f"{s}</radialGradient>")
        return f"url(#{gid})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(self.width)}" '
                f'height="{num(self.height)}" viewBox="0 0 {num(self.width)} {num(self.height)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        # Written small (same drawing, bit for bit): the pictures travel to the browser in one pack.
        return svgcompact.compact(head + defs + "".join(self.body) + "</svg>") + "\n"

    def save(self, name):
        os.makedirs(IMAGES, exist_ok=True)
        with open(os.path.join(IMAGES, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(self.text())


def _coord(v):
    """A gradient coordinate relative to the shape's box. Written as a percentage: nanosvg reads a
    plain number there as pixels."""
    return num(v * 100) + "%"


def _stop(st):
    off, col = st[0], st[1]
    op = f' stop-opacity="{num(st[2])}"' if len(st) > 2 else ""
    return f'<stop offset="{num(off)}" stop-color="{col}"{op}/>'


def rrect(x, y, w, h, r, **kw):
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h), rx=float(r), ry=float(r), **kw)


def rrect_d(x, y, w, h, r):
    """Path data of a rounded rectangle (clockwise)."""
    return (f"M{num(x + r)} {num(y)} H{num(x + w - r)} A{num(r)} {num(r)} 0 0 1 {num(x + w)} {num(y + r)} "
            f"V{num(y + h - r)} A{num(r)} {num(r)} 0 0 1 {num(x + w - r)} {num(y + h)} H{num(x + r)} "
            f"A{num(r)} {num(r)} 0 0 1 {num(x)} {num(y + h - r)} V{num(y + r)} A{num(r)} {num(r)} 0 0 1 "
            f"{num(x + r)} {num(y)} Z")


def circle(cx, cy, r, **kw):
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def poly(points):
    """Closed path through the points."""
    return "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points) + " Z"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def smooth(points, closed=False):
    """Catmull-Rom curve through the points as cubic Bezier path data (without the leading M)."""
    pts = list(points)
    if closed:
        pts = [pts[-1]] + pts + pts[:2]
    else:
        pts = [pts[0]] + pts + [pts[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append(f"C{num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} {num(p2[0])} {num(p2[1])}")
    return " ".join(out)


# ---------------------------------------------------------------- text as paths

_fonts = {}


def _font(file):
    if file not in _fonts:
        from fontTools.ttLib import TTFont  # Debian: python3-fonttools
        f = TTFont(file)
        _fonts[file] = (f, f.getGlyphSet(), f.getBestCmap(), f["head"].unitsPerEm)
    return _fonts[file]


def text_width(text, size, font=CARTER, tracking=0.0):
    f, gs, cmap, upm = _font(font)
    hmtx = f["hmtx"]
    w = sum(hmtx[cmap[ord(c)]][0] for c in text) * size / upm
    return w + tracking * size * max(0, len(text) - 1)


def text_path(text, size, x, y, font=CARTER, anchor="middle", tracking=0.0, places=2):
    """Outline path data for text set at pixel size with its baseline at y.
    anchor: start, middle or end at x. tracking: extra space between letters, in ems."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    f, gs, cmap, upm = _font(font)
    hmtx = f["hmtx"]
    width = text_width(text, size, font, tracking)
    pen_x = x - {"start": 0, "middle": width / 2, "end": width}[anchor]
    k = size / upm
    parts = []
    for c in text:
        g = cmap[ord(c)]
        pen = SVGPathPen(gs, ntos=num if places == 2 else (lambda v: f"{v:.{places}f}".rstrip("0").rstrip(".") or "0"))
        placed = _accented(f, g)
        if placed:
            for name, dx, dy in placed:
                gs[name].draw(TransformPen(pen, (k, 0, 0, -k, pen_x + dx * k, y - dy * k)))
        else:
            gs[g].draw(TransformPen(pen, (k, 0, 0, -k, pen_x, y)))
        parts.append(pen.getCommands())
        pen_x += hmtx[g][0] * k + tracking * size
    return "".join(parts)


ACCENTS = {"acute", "grave", "circumflex", "dieresis", "tilde", "ring", "caron", "breve", "macron",
           "acutecomb", "gravecomb", "tildecomb", "dieresiscomb", "uni0301", "uni0300", "uni0303", "uni0308"}
_accent_cache = {}


def _mass_x(glyphs, name):
    """The x of a glyph outline's centre of area (shoelace over its flattened contours)."""
    from fontTools.pens.recordingPen import RecordingPen
    rec = RecordingPen()
    glyphs[name].draw(rec)
    area = cx = 0.0
    contour = []

    def close():
        nonlocal area, cx
        for (x0, y0), (x1, y1) in zip(contour, contour[1:] + contour[:1]):
            a = x0 * y1 - x1 * y0
            area += a
            cx += (x0 + x1) * a
        contour.clear()
    for op, args in rec.value:
        if op == "moveTo":
            close()
        contour.extend(args)
        if op in ("closePath", "endPath"):
            close()
    close()
    return cx / (3 * area) if area else 0.0


def _top_centre(glyphs, name):
    """The middle of a letter's top: where an accent over it should stand."""
    from fontTools.pens.recordingPen import RecordingPen
    rec = RecordingPen()
    glyphs[name].draw(rec)
    pts = [p for _, args in rec.value for p in args if p]
    top = max(y for _, y in pts)
    bottom = min(y for _, y in pts)
    near = [x for x, y in pts if y > top - (top - bottom) * 0.2]
    return (min(near) + max(near)) / 2


def _accented(font, glyph):
    """[(component, dx, dy)] of an accented letter with its accent centred by its mass over the top
    of its letter, or None for any other glyph. Carter One places its precomposed accents by their
    boxes, and its acute is a slanted stroke heavy at its lower left: placed that way it leans over
    the left half of the letter, against the capital before it (the accent of Génesis, Números)."""
    key = (id(font), glyph)
    if key in _accent_cache:
        return _accent_cache[key]
    out = None
    g = font["glyf"][glyph] if "glyf" in font else None
    if g is not None and g.isComposite() and len(g.components) == 2 and g.components[1].glyphName in ACCENTS:
        base, mark = g.components
        if not hasattr(base, "firstPt") and not hasattr(mark, "firstPt") and not hasattr(mark, "transform"):
            gs = font.getGlyphSet()
            want = _top_centre(gs, base.glyphName) + base.x
            have = _mass_x(gs, mark.glyphName) + mark.x
            out = [(base.glyphName, base.x, base.y), (mark.glyphName, mark.x + (want - have), mark.y)]
    _accent_cache[key] = out
    return out


def glyph_bounds(char, font=CARTER):
    """(xMin, yMin, xMax, yMax) of one glyph in font units, and the units per em."""
    from fontTools.pens.boundsPen import BoundsPen
    f, gs, cmap, upm = _font(font)
    pen = BoundsPen(gs)
    gs[cmap[ord(char)]].draw(pen)
    return pen.bounds, upm


def cap_height(size, font=CARTER):
    (x0, y0, x1, y1), upm = glyph_bounds("H", font)
    return y1 * size / upm


# ---------------------------------------------------------------- path data

_NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def _fmt(v, places):
    t = f"{round(v, places):.{places}f}"
    if "." in t:        # only a fraction's trailing zeros go ("30" keeps its zero)
        t = t.rstrip("0").rstrip(".")
    if t in ("-0", "", "-"):
        t = "0"
    if t.startswith("0."):
        t = t[1:]
    elif t.startswith("-0."):
        t = "-" + t[2:]
    return t


def _join(tokens):
    """Numbers separated only where needed: a space unless the next starts with '-', or with '.'
    after a number that already has a point."""
    out = ""
    prev = ""
    for t in tokens:
        if prev and prev[-1] not in "MLHVCSQTAZmlhvcsqtaz" and t[0] not in "MLHVCSQTAZmlhvcsqtaz":
            if not (t[0] == "-" or (t[0] == "." and "." in prev)):
                out += " "
        out += t
        prev = t
    return out


def _shorten_path(d, places):
    """Rewrites path data with numbers rounded to places decimals; arc flags stay single digits."""
    tokens = []
    i, n = 0, len(d)
    cmd = None
    argi = 0
    while i < n:
        c = d[i]
        if c in " ,\t\r\n":
            i += 1
            continue
        if c.isalpha():
            cmd = c
            argi = 0
            tokens.append(c)
            i += 1
            continue
        if cmd and cmd.lower() == "a" and argi % 7 in (3, 4):
            tokens.append(c)          # a flag: one character
            argi += 1
            i += 1
            continue
        m = _NUMBER.match(d, i)
        if not m:
            raise ValueError(f"bad path data near {d[i:i + 20]!r}")
        tokens.append(_fmt(float(m.group(0)), places))
        argi += 1
        i = m.end()
    return _join(tokens)


_CMD = re.compile(r"([MLHVCSQTZAmlhvcsqtza])|([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)")


def relative_path(d, places=1):
    """Path data rewritten with relative commands after its first point, numbers rounded to places
    decimals (each step taken between rounded points, so the drawing does not drift) and no spare
    characters: about half as long as absolute data and much kinder to gzip. Arcs and paths that
    already use relative commands are only shortened."""
    toks = [(m.group(1), m.group(2)) for m in _CMD.finditer(d)]
    if any(c and (c.islower() or c in "Aa") for c, _ in toks):
        return _shorten_path(d, places)
    q = 10 ** places
    rnd = lambda v: round(float(v) * q)          # integer units of 10^-places
    out = []
    cx = cy = sx = sy = 0                       # current and subpath start points, rounded
    cmd = None
    nums = []

    def emit(letter, vals):
        out.append(letter)
        out.extend(_fmt(v / q, places) for v in vals)

    def flush():
        nonlocal cx, cy, sx, sy
        if cmd is None:
            return
        n = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "Z": 0}[cmd]
        if n == 0:
            out.append("z")
            cx, cy = sx, sy
            return
        for i in range(0, len(nums), n):
            v = [rnd(x) for x in nums[i:i + n]]
            c = cmd if i == 0 or cmd != "M" else "L"
            if c == "M":
                if not out:
                    emit("M", v)
                else:
                    emit("m", [v[0] - cx, v[1] - cy])
                cx, cy = v
                sx, sy = cx, cy
            elif c == "H":
                emit("h", [v[0] - cx])
                cx = v[0]
            elif c == "V":
                emit("v", [v[0] - cy])
                cy = v[0]
            else:
                rel = [(v[k] - (cx if k % 2 == 0 else cy)) for k in range(n)]
                emit(c.lower(), rel)
                cx, cy = v[-2], v[-1]
    for c, v in toks:
        if c:
            flush()
            cmd, nums = c, []
            if c in "Zz":
                flush()
                cmd = None
        else:
            nums.append(v)
    flush()
    return _join(out)
