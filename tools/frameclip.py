"""Keeping scenery inside the picture's rounded frame, and finding what strays out of it.

The game's rasteriser has no clip paths, and the frame's wooden ring covers only what lies inside
its outer rounded rectangle: whatever is drawn past that (a beam of light, a glow, a column of
smoke, a hill) shows in the corners of the picture. So the kit clips the geometry itself.

  clip(fragment) -> fragment   every shape of an SVG fragment that reaches past the frame, cut
                               to the frame's rounded picture area (others are left as they are)
  spills(body, defs="")        [(element, opacity, (x, y))]: shapes of a drawn picture that reach
                               past the frame's outer rounded edge, with the first point outside
"""
import math
import re
import xml.etree.ElementTree as ET

from svgkit import num, relative_path

OUTER = (0, 0, 320, 316, 31)     # the frame ring's outer edge with its stroke: what lies past it shows
CLIP = (8, 8, 304, 300, 24)      # what the kit cuts to: inside the ring, past its inner edge
TOLERANCE = 0.6                  # pixels a shape's edge may stray (anti-aliasing)

_CMD = re.compile(r"([MLHVCSQTZAmlhvcsqtza])|([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)")
_FN = re.compile(r"(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^)]*)\)")
SHAPES = ("path", "circle", "ellipse", "rect", "polygon", "polyline")


# ---------------------------------------------------------------- transforms

def _mul(a, b):
    """The affine map a after b; maps are (a, b, c, d, e, f) as SVG's matrix()."""
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def transform(text):
    m = IDENTITY
    for fn, args in _FN.findall(text or ""):
        v = [float(x) for x in re.split(r"[\s,]+", args.strip()) if x]
        if fn == "matrix":
            t = tuple(v)
        elif fn == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif fn == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif fn == "rotate":
            a = math.radians(v[0])
            t = (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0)
            if len(v) == 3:
                t = _mul(_mul((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        else:
            k = math.tan(math.radians(v[0]))
            t = (1, 0, k, 1, 0, 0) if fn == "skewX" else (1, k, 0, 1, 0, 0)
        m = _mul(m, t)
    return m


def _apply(m, p):
    return (m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5])


def _inverse(m):
    det = m[0] * m[3] - m[1] * m[2]
    a, b, c, d = m[3] / det, -m[1] / det, -m[2] / det, m[0] / det
    return (a, b, c, d, -(a * m[4] + c * m[5]), -(b * m[4] + d * m[5]))


def _scale_of(m):
    return math.sqrt(abs(m[0] * m[3] - m[1] * m[2])) or 1.0


# ---------------------------------------------------------------- geometry as polylines

def _arc(p0, rx, ry, phi, large, sweep, p1):
    """Points along an elliptical arc (SVG's endpoint form), p0 excluded."""
    if rx == 0 or ry == 0 or p0 == p1:
        return [p1]
    rx, ry = abs(rx), abs(ry)
    c, s = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (p0[0] - p1[0]) / 2, (p0[1] - p1[1]) / 2
    x1, y1 = c * dx + s * dy, -s * dx + c * dy
    lam = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry)
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num_ = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1
    k = math.sqrt(max(0.0, num_) / (rx * rx * y1 * y1 + ry * ry * x1 * x1))
    if large == sweep:
        k = -k
    cx1, cy1 = k * rx * y1 / ry, -k * ry * x1 / rx
    cx = c * cx1 - s * cy1 + (p0[0] + p1[0]) / 2
    cy = s * cx1 + c * cy1 + (p0[1] + p1[1]) / 2
    ang = lambda ux, uy: math.atan2(uy, ux)
    t0 = ang((x1 - cx1) / rx, (y1 - cy1) / ry)
    dt = ang((-x1 - cx1) / rx, (-y1 - cy1) / ry) - t0
    if sweep and dt < 0:
        dt += 2 * math.pi
    elif not sweep and dt > 0:
        dt -= 2 * math.pi
    n = max(2, int(abs(dt) / (math.pi / 16)) + 1)
    out = []
    for i in range(1, n + 1):
        t = t0 + dt * i / n
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        out.append((c * ex - s * ey + cx, s * ex + c * ey + cy))
    out[-1] = p1
    return out


def _bezier(ps, n):
    out = []
    for i in range(1, n + 1):
        t = i / n
        if len(ps) == 3:
            a, b, c = ps
            out.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * b[0] + t * t * c[0],
                        (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * b[1] + t * t * c[1]))
        else:
            a, b, c, d = ps
            u = 1 - t
            out.append((u ** 3 * a[0] + 3 * u * u * t * b[0] + 3 * u * t * t * c[0] + t ** 3 * d[0],
                        u ** 3 * a[1] + 3 * u * u * t * b[1] + 3 * u * t * t * c[1] + t ** 3 * d[1]))
    return out


def path_rings(d, step=1.0, texts=None):
    """The subpaths of path data as [(points, closed)], curves cut into pieces about step long;
    texts, when given, gets each one's own path data in absolute steps, curves kept."""
    toks = [(m.group(1), m.group(2)) for m in _CMD.finditer(d)]
    rings, cur = [], []
    seg = []
    P = lambda q: f"{num(q[0])} {num(q[1])}"
    x = y = sx = sy = 0.0
    cmd, last_ctrl, i = None, None, 0
    vals = []

    def pieces(ps):
        length = sum(math.dist(ps[j], ps[j + 1]) for j in range(len(ps) - 1))
        return max(2, min(32, int(length / step) + 1))

    def close(closed):
        nonlocal cur, seg
        if len(cur) > 1:
            rings.append((cur, closed))
            if texts is not None:
                texts.append(" ".join(seg) + (" Z" if closed else ""))
        cur, seg = [], []

    while i < len(toks):
        c, v = toks[i]
        if c:
            cmd = c
            i += 1
            if c in "Zz":
                close(True)
                x, y = sx, sy
                last_ctrl = None
            continue
        n = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7}[cmd.upper()]
        vals = [float(t[1]) for t in toks[i:i + n]]
        i += n
        rel = cmd.islower()
        up = cmd.upper()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        if up == "M":
            close(False)
            x, y = vals[0] + ox, vals[1] + oy
            sx, sy = x, y
            cur = [(x, y)]
            seg = [f"M{P((x, y))}"]
            cmd = "l" if rel else "L"
            last_ctrl = None
            continue
        if not cur:
            cur = [(x, y)]
            seg = [f"M{P((x, y))}"]
        if up == "L":
            p = (vals[0] + ox, vals[1] + oy)
            cur.append(p)
            seg.append(f"L{P(p)}")
            last_ctrl = None
        elif up == "H":
            p = (vals[0] + (x if rel else 0), y)
            cur.append(p)
            seg.append(f"L{P(p)}")
            last_ctrl = None
        elif up == "V":
            p = (x, vals[0] + (y if rel else 0))
            cur.append(p)
            seg.append(f"L{P(p)}")
            last_ctrl = None
        elif up in "CS":
            if up == "C":
                c1 = (vals[0] + ox, vals[1] + oy)
                c2, p = (vals[2] + ox, vals[3] + oy), (vals[4] + ox, vals[5] + oy)
            else:
                c1 = (2 * x - last_ctrl[0], 2 * y - last_ctrl[1]) if last_ctrl else (x, y)
                c2, p = (vals[0] + ox, vals[1] + oy), (vals[2] + ox, vals[3] + oy)
            ps = [(x, y), c1, c2, p]
            cur.extend(_bezier(ps, pieces(ps)))
            seg.append(f"C{P(c1)} {P(c2)} {P(p)}")
            last_ctrl = c2
        elif up in "QT":
            if up == "Q":
                c1, p = (vals[0] + ox, vals[1] + oy), (vals[2] + ox, vals[3] + oy)
            else:
                c1 = (2 * x - last_ctrl[0], 2 * y - last_ctrl[1]) if last_ctrl else (x, y)
                p = (vals[0] + ox, vals[1] + oy)
            ps = [(x, y), c1, p]
            cur.extend(_bezier(ps, pieces(ps)))
            seg.append(f"Q{P(c1)} {P(p)}")
            last_ctrl = c1
        else:
            p = (vals[5] + ox, vals[6] + oy)
            cur.extend(_arc((x, y), vals[0], vals[1], vals[2], int(vals[3]), int(vals[4]), p))
            seg.append(f"A{num(vals[0])} {num(vals[1])} {num(vals[2])} {int(vals[3])} {int(vals[4])} {P(p)}")
            last_ctrl = None
        x, y = cur[-1]
    close(False)
    return rings


def _ellipse(cx, cy, rx, ry, step=None):
    n = 48 if step is None else max(16, min(40, int(2 * math.pi * max(rx, ry) / step)))
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def rounded_rect(x, y, w, h, r, n=10):
    """A rounded rectangle as a convex polygon, clockwise on screen."""
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _f(el, name, default=0.0):
    v = el.get(name)
    return float(v) if v not in (None, "") else default


def element_rings(el, step=1.0):
    tag = el.tag
    if tag == "path":
        return path_rings(el.get("d", ""), step)
    if tag == "circle":
        r = _f(el, "r")
        return [(_ellipse(_f(el, "cx"), _f(el, "cy"), r, r, step), True)]
    if tag == "ellipse":
        return [(_ellipse(_f(el, "cx"), _f(el, "cy"), _f(el, "rx"), _f(el, "ry"), step), True)]
    if tag == "rect":
        x, y, w, h = _f(el, "x"), _f(el, "y"), _f(el, "width"), _f(el, "height")
        r = min(_f(el, "rx", _f(el, "ry")), w / 2, h / 2)
        return [(rounded_rect(x, y, w, h, r) if r > 0 else [(x, y), (x + w, y), (x + w, y + h), (x, y + h)], True)]
    pts = [float(v) for v in re.split(r"[\s,]+", el.get("points", "").strip()) if v]
    return [(list(zip(pts[0::2], pts[1::2])), tag == "polygon")]


# ---------------------------------------------------------------- inside, and cutting

def inside_rrect(p, rr, margin=0.0):
    x, y, w, h, r = rr
    px = min(max(p[0], x + r), x + w - r)
    py = min(max(p[1], y + r), y + h - r)
    if not (x - margin <= p[0] <= x + w + margin and y - margin <= p[1] <= y + h + margin):
        return False
    return math.dist(p, (px, py)) <= r + margin


def _side(a, b, p):
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])


def clip_polygon(poly, region):
    """Sutherland-Hodgman: the part of poly inside the convex region (clockwise on screen)."""
    out = list(poly)
    for j in range(len(region)):
        a, b = region[j], region[(j + 1) % len(region)]
        src, out = out, []
        if not src:
            break
        for k in range(len(src)):
            p, q = src[k - 1], src[k]
            sp, sq = _side(a, b, p) >= 0, _side(a, b, q) >= 0
            if sq:
                if not sp:
                    out.append(_cross(a, b, p, q))
                out.append(q)
            elif sp:
                out.append(_cross(a, b, p, q))
    return out


def _cross(a, b, p, q):
    dp, dq = _side(a, b, p), _side(a, b, q)
    t = dp / (dp - dq)
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def clip_polyline(pts, region):
    """The pieces of an open line inside the convex region (Cyrus-Beck on each segment)."""
    pieces, cur = [], []
    for p, q in zip(pts, pts[1:]):
        t0, t1 = 0.0, 1.0
        for j in range(len(region)):
            a, b = region[j], region[(j + 1) % len(region)]
            dp, dq = _side(a, b, p), _side(a, b, q)
            if dp < 0 and dq < 0:
                t0, t1 = 1.0, 0.0
                break
            if dp < 0:
                t0 = max(t0, dp / (dp - dq))
            elif dq < 0:
                t1 = min(t1, dp / (dp - dq))
        if t0 >= t1:
            if cur:
                pieces.append(cur)
                cur = []
            continue
        a = (p[0] + (q[0] - p[0]) * t0, p[1] + (q[1] - p[1]) * t0)
        b = (p[0] + (q[0] - p[0]) * t1, p[1] + (q[1] - p[1]) * t1)
        if not cur:
            cur = [a]
        cur.append(b)
        if t1 < 1.0:
            pieces.append(cur)
            cur = []
    if cur:
        pieces.append(cur)
    return [c for c in pieces if len(c) > 1]


REGION = rounded_rect(*CLIP)
CANVAS = [(0, 0), (320, 0), (320, 320), (0, 320)]    # clockwise on screen: nothing shows beyond it


def _outside(pix, filled, margin):
    """The first point of a ring (in picture pixels) that shows past the frame's outer edge: the
    ring is first cut to the canvas, as nothing beyond the image shows."""
    parts = [clip_polygon(pix, CANVAS)] if filled else clip_polyline(pix, CANVAS)
    for part in parts:
        for q in part:
            if not inside_rrect(q, OUTER, margin):
                return q
    return None


def _walk(el, m, op, inherited, out):
    m = _mul(m, transform(el.get("transform")))
    op *= float(el.get("opacity", 1))
    attrs = dict(inherited)
    for k in ("fill", "stroke", "stroke-width", "fill-opacity"):
        if el.get(k) is not None:
            attrs[k] = el.get(k)
    if el.tag in SHAPES:
        out.append((el, m, op, attrs))
    for child in el:
        _walk(child, m, op, attrs, out)


def shapes(root):
    """(element, map to picture pixels, opacity, inherited paint) of every shape under root."""
    out = []
    _walk(root, IDENTITY, 1.0, {"fill": "#000"}, out)
    return out


def well_inside(box, margin=14):
    """Whether a drawn box lies well inside the picture area, so nothing of it can reach the frame
    (a box is a piece's own bound, a little loose; the margin covers that)."""
    return bool(box) and box[0] >= margin and box[1] >= margin and box[2] <= 320 - margin and box[3] <= 316 - margin


def _oval_of(el):
    if el.tag == "circle":
        r = _f(el, "r")
        return _f(el, "cx"), _f(el, "cy"), r, r
    return _f(el, "cx"), _f(el, "cy"), _f(el, "rx"), _f(el, "ry")


def _oval_cut(cut, pix, back, oval):
    """A cut circle or ellipse as path data: what is left of its own outline as one arc, the cut
    along the frame as lines (much shorter than the outline as a polygon)."""
    index = {q: i for i, q in enumerate(pix)}
    n = len(pix)
    own = [q in index for q in cut]
    if all(own) or not any(own):
        loc = [_apply(back, q) for q in cut]
        return f"M{num(loc[0][0])} {num(loc[0][1])} " + " ".join(f"L{num(x)} {num(y)}" for x, y in loc[1:]) + " Z"
    start = own.index(False)            # begin on the cut, so each run of the outline is whole
    cut, own = cut[start:] + cut[:start], own[start:] + own[:start]
    _, _, rx, ry = oval
    loc = [_apply(back, q) for q in cut]
    out = [f"M{num(loc[0][0])} {num(loc[0][1])}"]
    i = 1
    while i < len(cut):
        if own[i]:
            j = i
            while j + 1 < len(cut) and own[j + 1]:
                j += 1
            span = ((index[cut[j]] - index[cut[i]]) % n) * 2 * math.pi / n
            out.append(f"L{num(loc[i][0])} {num(loc[i][1])}")
            if j > i:
                out.append(f"A{num(rx)} {num(ry)} 0 {int(span > math.pi)} 1 {num(loc[j][0])} {num(loc[j][1])}")
            i = j + 1
        else:
            out.append(f"L{num(loc[i][0])} {num(loc[i][1])}")
            i += 1
    return " ".join(out) + " Z"


def clip(fragment):
    """The fragment with every shape that reaches past the frame's outer edge cut to the picture
    area; unchanged (the same text) when nothing does."""
    root = ET.fromstring(f"<g>{fragment}</g>")
    changed = False
    parents = {c: p for p in root.iter() for c in p}
    for el, m, _, attrs in shapes(root):
        step = 3.0 / _scale_of(m)     # chords of 3 px: a curve bends less than a tenth of a pixel from them
        texts = [] if el.tag == "path" else None
        rings = path_rings(el.get("d", ""), step, texts) if el.tag == "path" else element_rings(el, step)
        filled = attrs.get("fill") != "none"
        if not any(_outside([_apply(m, p) for p in pts] + ([] if filled or not closed else [_apply(m, pts[0])]),
                            filled, TOLERANCE / 2) for pts, closed in rings):
            continue
        back = _inverse(m)
        d = []
        for k, (pts, closed) in enumerate(rings):
            pix = [_apply(m, p) for p in pts]
            if texts is not None and all(inside_rrect(q, CLIP) for q in pix):
                d.append(texts[k])        # wholly inside: kept as it was drawn, curves and all
                continue
            if filled:
                parts = [clip_polygon(pix, REGION)]
                parts = [c for c in parts if len(c) > 2]
            else:
                parts = clip_polyline(pix + ([pix[0]] if closed else []), REGION)
            oval = _oval_of(el) if filled and el.tag in ("circle", "ellipse") else None
            for c in parts:
                if oval:
                    d.append(_oval_cut(c, pix, back, oval))
                    continue
                loc = [_apply(back, p) for p in c]
                d.append(f"M{num(loc[0][0])} {num(loc[0][1])} " + " ".join(f"L{num(x)} {num(y)}" for x, y in loc[1:])
                         + (" Z" if filled else ""))
        changed = True
        parent = parents.get(el)
        if not d:
            if parent is not None:
                parent.remove(el)
            continue
        keep = {k: v for k, v in el.attrib.items()
                if k not in ("d", "cx", "cy", "r", "rx", "ry", "x", "y", "width", "height", "points")}
        tail = el.tail
        el.clear()
        el.tag = "path"
        el.set("d", relative_path(" ".join(d), 1 if _scale_of(m) < 3 else 2))
        for k, v in keep.items():
            el.set(k, v)
        el.tail = tail
    if not changed:
        return fragment
    text = ET.tostring(root, encoding="unicode", short_empty_elements=True).replace(" />", "/>")
    return text[3:-4]


def _translucent(el, op, attrs, defs):
    if op * float(attrs.get("fill-opacity", 1)) < 0.999:
        return True
    fill = attrs.get("fill", "")
    if fill.startswith("url(#"):
        gid = fill[5:-1]
        g = re.search(r'<(?:linear|radial)Gradient id="%s"(.*?)</(?:linear|radial)Gradient>' % re.escape(gid), defs, re.S)
        return bool(g and re.search(r'stop-opacity="0?\.\d+|stop-opacity="0"', g.group(1)))
    return False


def spills(body, defs=""):
    """Shapes of a picture's drawing (SVG text of what lies under the frame) that reach past the
    frame's outer rounded edge: [(description, translucent, first point outside)]."""
    root = ET.fromstring(f"<g>{body}</g>")
    out = []
    for el, m, op, attrs in shapes(root):
        if attrs.get("fill") == "none" and attrs.get("stroke", "none") == "none":
            continue
        filled = attrs.get("fill") != "none"
        for pts, closed in element_rings(el, 2.0 / _scale_of(m)):
            pix = [_apply(m, p) for p in pts]
            bad = _outside(pix + ([pix[0]] if closed and not filled else []), filled, TOLERANCE)
            if bad:
                out.append((el.tag, _translucent(el, op, attrs, defs), bad))
                break
    return out


def spans_at(fragment, x, min_op=0.5):
    """Where the filled shapes of a drawn piece cross the upright line at x (picture pixels):
    [(top, bottom)] of each outline that does, so what stands on it can be told from what floats."""
    root = ET.fromstring(f"<g>{fragment}</g>")
    out = []
    for el, m, op, attrs in shapes(root):
        if attrs.get("fill") == "none" or op < min_op:
            continue
        for pts, _ in element_rings(el, 2.0 / _scale_of(m)):
            pix = [_apply(m, p) for p in pts]
            ys = []
            for (ax, ay), (bx, by) in zip(pix, pix[1:] + pix[:1]):
                if (ax <= x < bx) or (bx <= x < ax):
                    ys.append(ay + (by - ay) * (x - ax) / (bx - ax))
            if ys:
                out.append((min(ys), max(ys)))
    return out
