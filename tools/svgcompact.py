"""Rewrites an SVG document the builders made into fewer bytes with the same drawing: path data in
relative steps with implicit command letters, numbers without leading or trailing zeros, #abc
colours, no ry equal to its rx, no rotate(0), no line breaks. Elements, their order and their
attributes' meaning stay as they are, so it holds only what nanosvg (the game's rasteriser) draws."""
import re
import struct
import xml.etree.ElementTree as ET
from decimal import Decimal

SVG_NS = "http://www.w3.org/2000/svg"

_NUM = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_TOKEN = re.compile(r"([MLHVCSQTAZmlhvcsqtaz])|([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)")
_ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


# ---------------------------------------------------------------- numbers

def decimals(s):
    """Places after the point of a number as written (exponents are read as plain numbers)."""
    d = Decimal(s)
    e = d.as_tuple().exponent
    return max(0, -e)


def fmt_int(v, places):
    """An integer count of 10^-places units, written as the shortest plain decimal."""
    neg = v < 0
    whole, frac = divmod(abs(v), 10 ** places)
    frac_s = f"{frac:0{places}d}".rstrip("0") if places else ""
    s = ((str(whole) if whole else "") + "." + frac_s) if frac_s else str(whole)
    return "-" + s if neg and s != "0" else s


def fmt(v):
    """A plain number (str or float) in its shortest form: no leading zero, no trailing zeros."""
    d = Decimal(str(v))
    places = decimals(str(d)) if "e" not in str(d).lower() else 6
    q = int((d * (10 ** places)).to_integral_value())
    return fmt_int(q, places)


def join(tokens):
    """Tokens (letters and numbers) with a separator only where one is needed: none before a
    letter or a minus sign, none before a point after a number that already has one."""
    out = []
    prev = ""
    for t in tokens:
        if prev and not prev[-1].isalpha() and not t[0].isalpha():
            if not (t[0] == "-" or (t[0] == "." and "." in prev)):
                out.append(" ")
        out.append(t)
        prev = t
    return "".join(out)


# ---------------------------------------------------------------- path data
#
# Both renderers read path numbers as 32-bit floats and add a relative step to the current point
# in 32-bit floats, so a relative step lands a hair away from the absolute number it stands for,
# and a hair is enough to move an edge across one of nanosvg's sampling rows. Each step is
# therefore written relative only where that sum gives the very float the original data gives,
# and absolute otherwise: the rewritten path draws bit for bit the same points.

_F32 = struct.Struct("f")


def f32(v):
    """v rounded to a 32-bit float."""
    return _F32.unpack(_F32.pack(v))[0]


def read_float(s):
    """A number as nanosvg reads it: whole part plus fraction in doubles, then a 32-bit float."""
    t = s.lstrip("+-")
    sign = -1.0 if s.startswith("-") else 1.0
    if "e" in t or "E" in t:
        return f32(float(s))
    whole, _, frac = t.partition(".")
    res = float(int(whole)) if whole else 0.0
    if frac:
        res += float(int(frac)) / (10.0 ** len(frac))
    return f32(sign * res)


def _tokens(d):
    groups = []
    for m in _TOKEN.finditer(d):
        c, n = m.group(1), m.group(2)
        if c:
            groups.append([c, []])
        elif not groups:
            raise ValueError("path data starts with a number")
        else:
            groups[-1][1].append(n)
    out = []                    # (letter, [number strings]) one segment each
    for c, args in groups:
        n = _ARGS[c.upper()]
        if n == 0:
            if args:
                raise ValueError("numbers after z")
            out.append((c, []))
            continue
        if not args or len(args) % n:
            raise ValueError(f"bad argument count for {c}")
        for k in range(0, len(args), n):
            this = c
            if c in "Mm" and k > 0:
                this = "l" if c == "m" else "L"
            out.append((this, args[k:k + n]))
    return out


class _Pen:
    """The current point and subpath start as nanosvg keeps them (32-bit floats)."""

    def __init__(self):
        self.x = self.y = self.sx = self.sy = f32(0.0)

    def run(self, letter, vals):
        """Floats of the points a segment sets (vals already read as floats, flags included);
        moves the pen. Returns the tuple of coordinates the segment contributes."""
        up = letter.upper()
        rel = letter != up
        x, y = self.x, self.y
        if up == "Z":
            self.x, self.y = self.sx, self.sy
            return ()
        if up == "H":
            self.x = f32(x + vals[0]) if rel else vals[0]
            return (self.x, self.y)
        if up == "V":
            self.y = f32(y + vals[0]) if rel else vals[0]
            return (self.x, self.y)
        if up == "A":
            ex = f32(x + vals[5]) if rel else vals[5]
            ey = f32(y + vals[6]) if rel else vals[6]
            self.x, self.y = ex, ey
            return tuple(vals[:5]) + (ex, ey)
        pts = tuple((f32(v + (x if i % 2 == 0 else y)) if rel else v) for i, v in enumerate(vals))
        self.x, self.y = pts[-2], pts[-1]
        if up == "M":
            self.sx, self.sy = self.x, self.y
        return pts


def parse_path(d):
    """[(COMMAND, absolute integer arguments, floats the renderer gets)], places: every command
    made absolute with its numbers counted in units of 10^-places (the most the data writes), so
    the grid arithmetic is exact; arcs keep radii and flags as written."""
    segs_in = _tokens(d)
    places = max([decimals(n) for _, a in segs_in for n in a] + [0])
    places = min(places, 6)
    q = 10 ** places

    def grid(s):
        return int((Decimal(s) * q).to_integral_value())
    pen = _Pen()
    segs = []
    cx = cy = sx = sy = 0
    for letter, args in segs_in:
        up = letter.upper()
        rel = letter != up
        target = pen.run(letter, [read_float(a) for a in args])
        if up == "Z":
            segs.append(("Z", [], target))
            cx, cy = sx, sy
            continue
        if up == "A":
            x, y = grid(args[5]), grid(args[6])
            if rel:
                x, y = x + cx, y + cy
            segs.append(("A", list(args[:5]) + [x, y], target))
            cx, cy = x, y
            continue
        v = [grid(a) for a in args]
        if up == "H":
            cx = v[0] + (cx if rel else 0)
            segs.append(("H", [cx], target))
        elif up == "V":
            cy = v[0] + (cy if rel else 0)
            segs.append(("V", [cy], target))
        else:
            if rel:
                v = [v[j] + (cx if j % 2 == 0 else cy) for j in range(len(v))]
            segs.append((up, v, target))
            cx, cy = v[-2], v[-1]
            if up == "M":
                sx, sy = cx, cy
    return segs, places


def _forms(c, v, cx, cy, places, first):
    """Ways to write one segment, shortest first: [(letter, [number strings])]."""
    f = lambda n: fmt_int(n, places)
    if c == "M":
        if first:
            return [("M", [f(v[0]), f(v[1])])]
        return [("m", [f(v[0] - cx), f(v[1] - cy)]), ("M", [f(v[0]), f(v[1])])]
    if c == "A":
        rx, ry, rot, fa, fs, x, y = v
        head = [fmt(rx), fmt(ry), fmt(rot), fa, fs]
        return [("a", head + [f(x - cx), f(y - cy)]), ("A", head + [f(x), f(y)])]
    if c == "H":
        return [("h", [f(v[0] - cx)]), ("H", [f(v[0])])]
    if c == "V":
        return [("v", [f(v[0] - cy)]), ("V", [f(v[0])])]
    out = []
    if c == "L" and v[0] == cx and v[1] != cy:
        out += [("v", [f(v[1] - cy)]), ("V", [f(v[1])])]
    elif c == "L" and v[1] == cy and v[0] != cx:
        out += [("h", [f(v[0] - cx)]), ("H", [f(v[0])])]
    out.append((c.lower(), [f(v[j] - (cx if j % 2 == 0 else cy)) for j in range(len(v))]))
    out.append((c, [f(x) for x in v]))
    return out


def write_path(segs, places):
    """Path data drawing the same floats as segs: the first move absolute, later steps relative
    where that is exact, a command letter only where it changes (bare pairs after a move are lines)."""
    out = []
    cx = cy = sx = sy = 0
    pen = _Pen()
    prev = None          # the command a bare number would continue
    first = True
    for c, v, target in segs:
        if c == "Z":
            out.append("z")
            pen.run("z", [])
            cx, cy = sx, sy
            prev = None
            continue
        for letter, args in _forms(c, v, cx, cy, places, first):
            trial = _Pen()
            trial.__dict__.update(pen.__dict__)
            if trial.run(letter, [read_float(a) for a in args]) == target:
                break
        else:
            raise AssertionError("no exact form for a path step")
        pen = trial
        if letter != prev:
            out.append(letter)
        out.extend(args)
        if c == "M":
            sx, sy = v
            first = False
            prev = "l" if letter == "m" else "L"
        else:
            prev = letter
        if c == "H":
            cx = v[0]
        elif c == "V":
            cy = v[0]
        else:
            cx, cy = v[-2], v[-1]
    return join(out)


def compact_path(d):
    segs, places = parse_path(d)
    return write_path(segs, places)


# ---------------------------------------------------------------- document

def _local(tag):
    return tag.split("}", 1)[-1]


_NUMERIC = {"x", "y", "width", "height", "cx", "cy", "r", "rx", "ry", "x1", "y1", "x2", "y2",
            "stroke-width", "opacity", "fill-opacity", "stroke-opacity", "stop-opacity", "offset"}
_HEX6 = re.compile(r"#([0-9a-fA-F]{6})\b")


def short_colour(v):
    """#aabbcc as #abc; other colours as they are."""
    def one(m):
        h = m.group(1).lower()
        return "#" + h[0] + h[2] + h[4] if h[0] == h[1] and h[2] == h[3] and h[4] == h[5] else "#" + h
    return _HEX6.sub(one, v)


def _short_number(v):
    """A plain number or percentage without its leading zero or trailing zeros."""
    m = re.fullmatch(r"\s*([-+]?(?:\d+\.?\d*|\.\d+))(%?)\s*", v)
    return fmt(m.group(1)) + m.group(2) if m else v


def _short_transform(v):
    v = _NUM.sub(lambda m: fmt(m.group(0)) if "e" not in m.group(0).lower() else m.group(0), v)
    v = re.sub(r"\s*rotate\(0\)\s*", " ", v).strip()
    return v


def compact(text):
    """The document text rewritten small; what it draws is unchanged to the bit in nanosvg."""
    root = ET.fromstring(text)
    for e in root.iter():
        for k, v in list(e.attrib.items()):
            name = _local(k)
            if name == "d":
                e.set(k, compact_path(v))
            elif name in _NUMERIC and e is not root:
                e.set(k, _short_number(v))
            elif name in ("fill", "stroke", "stop-color"):
                e.set(k, short_colour(v))
            elif name == "transform":
                e.set(k, _short_transform(v))
        if _local(e.tag) == "rect" and e.get("ry") is not None and e.get("ry") == e.get("rx"):
            del e.attrib["ry"]
    return serialise(root)


def _esc(v):
    return v.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def serialise(node, top=True):
    if (node.text or "").strip() or (node.tail or "").strip():
        raise ValueError(f"text inside <{_local(node.tag)}>: the writer keeps drawing elements only")
    tag = _local(node.tag)
    a = "".join(f' {_local(k)}="{_esc(v)}"' for k, v in node.attrib.items())
    if top:
        a = f' xmlns="{SVG_NS}"' + a
    inner = "".join(serialise(c, False) for c in node)
    if inner:
        return f"<{tag}{a}>{inner}</{tag}>"
    return f"<{tag}{a}/>"
