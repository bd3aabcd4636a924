"""The figure kit: people, animals and held props drawn as SVG from a skeleton and a few names.

Units: a figure is built in body units, an adult standing about 100 tall, the ground at y = 0 and
x growing in the direction the figure faces; the picture places it with a scale (pixels per unit).
Every drawn element is also recorded (kind, bounding box, grip and hand points, look) so that the
picture checks can test what was drawn, not what was meant.

A person:  person(doc, opts, scale)  with opts keys
  who        the person's name (the checks tell people apart by it)
  x, y       ground point under the hips, picture pixels;   facing  1 right, -1 left
  pose       a name of POSES;  tweak  {joint: value} overriding the pose (see POSES for the keys)
  age        baby, child, young, adult, old;   skin  a name of SKIN or a colour
  hair, hair_colour, beard, beard_colour, face (an expression of EXPRESSIONS)
  clothes    a name of OUTFITS (tunic, robe, ...) and colours: main, trim, belt, cloak, head
  headwear   headcloth, veil, headscarf, crown, turban, mitre, helmet, roman_helmet, hood, none
  hold       {"near": prop, "far": prop}: a prop is {"prop": name, ...options} held at that hand
  head_shape, nose, brow, eyes, beard_shape   the face's own make (HEAD_SHAPES, NOSES, ...)
  stoop      true (or 0-1.5): bowed by age
"""
import copy
import math
import random
import re

from svgkit import num, relative_path, smooth


COARSE_SPAN = 26     # body units: shapes larger than this are written in whole units


def _c(d):
    """Path data in relative steps of a tenth of a body unit (whole units for big shapes, where a
    tenth of a pixel shows nowhere), with no spare characters."""
    return relative_path(d, 0 if _span(d) > COARSE_SPAN else 1)

# ---------------------------------------------------------------- colours

INK = "#3a2418"            # the one outline colour
LINE = 1.5                 # outline width in picture pixels, the same for every figure


def _rgb(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02x}" for v in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def lighter(c, t=0.18):
    return mix(c, "#ffffff", t)


def darker(c, t=0.2):
    return mix(c, "#2a1608", t)


SKIN = {"olive": "#d6a476", "tan": "#c48c5c", "bronze": "#b07848", "umber": "#98643c",
        "light_olive": "#e0b48a", "dark": "#7e5132"}
HAIR = {"black": "#2b1d16", "dark": "#4a2e1e", "brown": "#6b4226", "auburn": "#8a3f22",
        "red": "#a8522a", "grey": "#a49a90", "white": "#ece8e0", "sandy": "#9a6a3a",
        "iron": "#6f6b67", "pepper": "#8c847c", "silver": "#c9c5be", "snow": "#f7f5f0"}

# ---------------------------------------------------------------- geometry helpers


def _pt(p):
    return f"{num(p[0])} {num(p[1])}"


def _add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


def _dirv(angle, facing):
    """Unit vector of a limb angle: 0 straight down, 90 forward (the way the figure faces),
    180 straight up, -90 backward."""
    r = math.radians(angle)
    return (facing * math.sin(r), math.cos(r))


def _len(v):
    return math.hypot(v[0], v[1])


def _unit(v):
    n = _len(v) or 1.0
    return (v[0] / n, v[1] / n)


def capsule(a, b, ra, rb):
    """Path data of a tapered limb from a (radius ra) to b (radius rb) with round ends."""
    u = _unit((b[0] - a[0], b[1] - a[1]))
    n = (-u[1], u[0])
    k = 0.5523 * 2 * 0.9
    p1 = _add(a, n, ra)
    p2 = _add(b, n, rb)
    p3 = _add(b, n, -rb)
    p4 = _add(a, n, -ra)
    c = lambda p, r: _add(p, u, r * k)
    d = lambda p, r: _add(p, u, -r * k)
    return (f"M{_pt(p1)} L{_pt(p2)} C{_pt(c(p2, rb))} {_pt(c(p3, rb))} {_pt(p3)} "
            f"L{_pt(p4)} C{_pt(d(p4, ra))} {_pt(d(p1, ra))} {_pt(p1)} Z")


def _meet(p1, d1, p2, d2):
    """Where the line through p1 along d1 meets the line through p2 along d2 (None if parallel)."""
    den = d1[0] * d2[1] - d1[1] * d2[0]
    if abs(den) < 1e-6:
        return None
    t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / den
    return (p1[0] + d1[0] * t, p1[1] + d1[1] * t)


def limb(a, b, c, ra, rb, rc):
    """One outline round a two-segment tapered limb a-b-c (radii ra, rb, rc): no seam at the joint,
    so it is drawn once with its outline."""
    u1 = _unit((b[0] - a[0], b[1] - a[1]))
    u2 = _unit((c[0] - b[0], c[1] - b[1]))
    n1, n2 = (-u1[1], u1[0]), (-u2[1], u2[0])
    k = 0.5523 * 2 * 0.9
    sides = []
    for sgn in (1, -1):
        p_a = _add(a, n1, sgn * ra)
        p_b1 = _add(b, n1, sgn * rb)
        p_b2 = _add(b, n2, sgn * rb)
        p_c = _add(c, n2, sgn * rc)
        m = _meet(p_a, u1, p_c, u2)
        inner = m is not None and _len((m[0] - b[0], m[1] - b[1])) < rb * 2.5 and \
            ((m[0] - p_a[0]) * u1[0] + (m[1] - p_a[1]) * u1[1]) > 0 and \
            ((p_c[0] - m[0]) * u2[0] + (p_c[1] - m[1]) * u2[1]) > 0
        sides.append((p_a, [m] if inner else [p_b1, p_b2], p_c))
    (a1, mid1, c1), (a2, mid2, c2) = sides
    d = f"M{_pt(a1)}"
    for p in mid1:
        d += f" L{_pt(p)}"
    d += f" L{_pt(c1)} C{_pt(_add(c1, u2, rc * k))} {_pt(_add(c2, u2, rc * k))} {_pt(c2)}"
    for p in reversed(mid2):
        d += f" L{_pt(p)}"
    d += f" L{_pt(a2)} C{_pt(_add(a2, u1, -ra * k))} {_pt(_add(a1, u1, -ra * k))} {_pt(a1)} Z"
    return d


def shaped_limb(a, b, c, prof1, prof2, back=None):
    """One smooth outline round a two-segment limb a-b-c drawn as an illustrator draws it: the
    width follows a profile along each segment (prof: [(t, radius), ...] from its start to its end,
    or (t, front radius, back radius)), the inside of the bend creases at the joint and the outside
    rounds over it, and the end at c is a rounded cap. back: a point the back of the limb faces
    (the calf, the under side of the forearm), so a bulge is drawn on that side only."""
    u1 = _unit((b[0] - a[0], b[1] - a[1]))
    u2 = _unit((c[0] - b[0], c[1] - b[1]))
    n1, n2 = (-u1[1], u1[0]), (-u2[1], u2[0])
    l1, l2 = _len((b[0] - a[0], b[1] - a[1])), _len((c[0] - b[0], c[1] - b[1]))
    turn = u1[0] * u2[1] - u1[1] * u2[0]          # which side the joint bends toward

    def rad(q, sgn, n):
        if len(q) == 2:
            return q[1]
        if back is None:
            return (q[1] + q[2]) / 2
        bk = (back[0] - b[0]) * n[0] + (back[1] - b[1]) * n[1]
        return q[2] if bk * sgn > 0 else q[1]
    sides = []
    for sgn in (1, -1):
        pts = [_add(_add(a, u1, l1 * q[0]), n1, sgn * rad(q, sgn, n1)) for q in prof1[:-1]]
        rb = rad(prof1[-1], sgn, n1)
        rb2 = rad(prof2[0], sgn, n2)
        inner = abs(turn) > 0.05 and (turn > 0) == (sgn > 0)
        if inner:      # the crease: where the two sides meet inside the bend
            m = _meet(_add(b, n1, sgn * rb), u1, _add(b, n2, sgn * rb2), u2)
            if m is None or _len((m[0] - b[0], m[1] - b[1])) > (rb + rb2) * 1.6:
                m = _add(b, _unit(_add(n1, n2)), sgn * (rb + rb2) / 2)
            pts.append(m)
        elif abs(turn) > 0.05:     # the outside of the joint: round over it
            bis = _unit(_add(n1, n2))
            pts.append(_add(b, bis, sgn * (rb + rb2) / 2 * 1.04))
        else:
            pts.append(_add(b, n1, sgn * (rb + rb2) / 2))
        pts += [_add(_add(b, u2, l2 * q[0]), n2, sgn * rad(q, sgn, n2)) for q in prof2[1:]]
        sides.append(pts)
    rc = (rad(prof2[-1], 1, n2) + rad(prof2[-1], -1, n2)) / 2
    ra = (rad(prof1[0], 1, n1) + rad(prof1[0], -1, n1)) / 2
    cap_c = [_add(c, u2, rc * 1.05)]
    cap_a = [_add(a, u1, -ra * 1.0)]
    ring = sides[0] + cap_c + list(reversed(sides[1])) + cap_a
    return spline_loop(ring)


def spline_loop(ring):
    """A closed smooth curve round the points: it runs through the middle of each side and bends at
    each point (a quadratic spline), short to write and with no kinks."""
    mid = lambda p, q: ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
    n = len(ring)
    d = f"M{_pt(mid(ring[-1], ring[0]))}"
    for i in range(n):
        d += f" Q{_pt(ring[i])} {_pt(mid(ring[i], ring[(i + 1) % n]))}"
    return d + " Z"


class Oval(str):
    """Path data of an unrotated ellipse that remembers its centre and radii, so that drawn alone it
    is written as the shorter <ellipse> element."""
    geometry = None


def ellipse_d(cx, cy, rx, ry, rot=0.0):
    """An ellipse as path data (so it can join other subpaths of one silhouette)."""
    d = _ellipse_path(cx, cy, rx, ry, rot)
    if rot % 180 == 0:
        d = Oval(d)
        d.geometry = (cx, cy, rx, ry)
    return d


def _ellipse_path(cx, cy, rx, ry, rot=0.0):
    pts = []
    for i in range(4):
        a = math.radians(rot + 90 * i)
        pts.append((cx + rx * math.cos(a) * math.cos(math.radians(rot)) * 0 + 0, 0))
    # four-arc approximation
    k = 0.5523
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))

    def p(x, y):
        return (cx + x * cr - y * sr, cy + x * sr + y * cr)
    q = [p(rx, 0), p(0, ry), p(-rx, 0), p(0, -ry)]
    c = [(p(rx, k * ry), p(k * rx, ry)), (p(-k * rx, ry), p(-rx, k * ry)),
         (p(-rx, -k * ry), p(-k * rx, -ry)), (p(k * rx, -ry), p(rx, -k * ry))]
    d = f"M{_pt(q[0])}"
    for i in range(4):
        d += f" C{_pt(c[i][0])} {_pt(c[i][1])} {_pt(q[(i + 1) % 4])}"
    return d + " Z"


def rounded_poly(points, r):
    """Closed path through the points with every corner rounded by about r."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = _unit((p0[0] - p1[0], p0[1] - p1[1]))
        v2 = _unit((p2[0] - p1[0], p2[1] - p1[1]))
        l1 = min(r, _len((p0[0] - p1[0], p0[1] - p1[1])) / 2)
        l2 = min(r, _len((p2[0] - p1[0], p2[1] - p1[1])) / 2)
        a = _add(p1, v1, l1)
        b = _add(p1, v2, l2)
        out.append((a, p1, b))
    d = f"M{_pt(out[0][0])} Q{_pt(out[0][1])} {_pt(out[0][2])}"
    for a, p, b in out[1:]:
        d += f" L{_pt(a)} Q{_pt(p)} {_pt(b)}"
    return d + " Z"



def _crossing(poly, y):
    """Where the horizontal line at y crosses a convex polygon: its leftmost and rightmost x."""
    xs = []
    for (ax, ay), (bx, by) in zip(poly, poly[1:] + poly[:1]):
        if (ay - y) * (by - y) <= 0 and ay != by:
            xs.append(ax + (bx - ax) * (y - ay) / (by - ay))
    return (min(xs), max(xs)) if xs else (0.0, 0.0)

def hull(points):
    """Convex hull (clockwise on screen)."""
    pts = sorted(set((round(x, 2), round(y, 2)) for x, y in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def ik(s, t, a, b, bend):
    """Elbow (or knee) of a two-segment limb from s reaching for t; bend +1 or -1 picks the side."""
    dx, dy = t[0] - s[0], t[1] - s[1]
    d = max(1e-6, min(a + b - 1e-3, math.hypot(dx, dy)))
    ang = math.atan2(dy, dx)
    cos_a = (a * a + d * d - b * b) / (2 * a * d)
    off = math.acos(max(-1.0, min(1.0, cos_a)))
    e_ang = ang + bend * off
    return (s[0] + a * math.cos(e_ang), s[1] + a * math.sin(e_ang))


# ---------------------------------------------------------------- drawing context

SHADE_SPAN = 14      # body units: shapes smaller than this are filled flat


def _span(d):
    """The larger side of the box of path data's numbers (a rough measure, enough to pick shading)."""
    nums = [float(v) for v in re.findall(r"-?(?:\d+\.?\d*|\.\d+)", d)]
    if len(nums) < 4:
        return 0.0
    xs, ys = nums[0::2], nums[1::2]
    return max(max(xs) - min(xs), max(ys) - min(ys))


class Pen:
    """Collects SVG for one figure in body units; shading gradients are shared per document."""

    def __init__(self, doc, scale):
        self.doc = doc
        self.scale = scale
        self.lw = LINE / scale
        self.parts = []
        self.points = []   # every drawn point, for the bounding box

    def shade(self, colour, d=None):
        """A soft light-to-shadow gradient of the colour for big shapes; small ones stay flat."""
        if d is not None and (d == "" or _span(d) < SHADE_SPAN):
            return colour
        cache = self.doc.__dict__.setdefault("_kit_shades", {})
        if colour not in cache:
            gid = f"k{len(cache)}"
            # x1, y1 and the first offset are the defaults (0); percentages, as nanosvg reads the box
            self.doc.defs.append(f'<linearGradient id="{gid}" x2="100%" y2="35%"><stop stop-color="{lighter(colour, 0.14)}"/>'
                                 f'<stop offset="1" stop-color="{darker(colour, 0.16)}"/></linearGradient>')
            cache[colour] = f"url(#{gid})"
        return cache[colour]

    def _w(self, w):
        return num(w) if w >= 0.1 else f"{w:.3f}".rstrip("0")

    def _oval(self, d, fill, st):
        cx, cy, rx, ry = d.geometry
        r1 = lambda v: f"{v:.1f}".rstrip("0").rstrip(".")
        if abs(rx - ry) < 0.05:
            return f'<circle cx="{r1(cx)}" cy="{r1(cy)}" r="{r1(rx)}" fill="{fill}"{st}/>'
        return f'<ellipse cx="{r1(cx)}" cy="{r1(cy)}" rx="{r1(rx)}" ry="{r1(ry)}" fill="{fill}"{st}/>'

    def fill(self, d, colour, outline=True, shade=True, extra=""):
        st = ("" if outline else ' stroke="none"') + extra
        if isinstance(d, Oval):
            f = self.shade(colour, None if max(d.geometry[2:]) * 2 >= SHADE_SPAN else "") if shade else colour
            self.parts.append(self._oval(d, f, st))
            return
        d = _c(d)
        f = self.shade(colour, d) if shade else colour
        self.parts.append(f'<path d="{d}" fill="{f}"{st}/>')

    def silhouette(self, d, colour, shade=True):
        """Several subpaths filled as one shape with one outline round them all."""
        d = _c(d)
        self.parts.append(f'<path d="{d}" fill="{INK}" stroke-width="{self._w(self.lw * 2)}"/>')
        f = self.shade(colour, d) if shade else colour
        self.parts.append(f'<path d="{d}" fill="{f}" stroke="none"/>')

    def line(self, d, colour=INK, w=None, op=None):
        o = f' opacity="{num(op)}"' if op is not None else ""
        c = "" if colour == INK else f' stroke="{colour}"'
        w = w or self.lw
        sw = "" if abs(w - self.lw) < 1e-6 else f' stroke-width="{self._w(w)}"'
        self.parts.append(f'<path d="{_c(d)}" fill="none"{c}{sw}{o}/>')

    def flat(self, d, colour, op=None):
        o = f' opacity="{num(op)}"' if op is not None else ""
        if isinstance(d, Oval):
            self.parts.append(self._oval(d, colour, ' stroke="none"' + o))
            return
        self.parts.append(f'<path d="{_c(d)}" fill="{colour}" stroke="none"{o}/>')

    def mark(self, *pts, r=0.0):
        for p in pts:
            self.points.append((p[0] - r, p[1] - r))
            self.points.append((p[0] + r, p[1] + r))

    def bbox(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return (min(xs), min(ys), max(xs), max(ys))


def place(pen, x, y, flip=False):
    """The pen's drawing moved to picture pixels (x, y) at its scale, and its box with it."""
    k = pen.scale
    body = "".join(pen.parts)
    # the outline's colour, width and joins are set once for the whole figure
    g = (f'<g transform="translate({num(x)} {num(y)}) scale({num(k)})" stroke="{INK}" '
         f'stroke-width="{pen._w(pen.lw)}" stroke-linejoin="round" stroke-linecap="round">{body}</g>')
    x0, y0, x1, y1 = pen.bbox()
    return g, (x + x0 * k, y + y0 * k, x + x1 * k, y + y1 * k)


# ---------------------------------------------------------------- bodies

AGES = {
    #          head r, neck, torso, thigh, shin, upper arm, forearm, shoulder half-width, hip half-width
    "child": dict(R=10, neck=1.5, torso=19, thigh=14, shin=13, upper=11.5, fore=10, sw=8, hw=6, limb=2.5),
    "young": dict(R=10.4, neck=2.5, torso=27, thigh=21, shin=20, upper=15.5, fore=14, sw=11, hw=8.5, limb=3.2),
    "adult": dict(R=10.6, neck=2.5, torso=28, thigh=22, shin=21, upper=16, fore=14.5, sw=12, hw=9, limb=3.5),
    "old":   dict(R=10.6, neck=2, torso=27, thigh=21, shin=20.5, upper=15.5, fore=14, sw=11.5, hw=9, limb=3.3),
}

# Poses: absolute limb angles (0 down, 90 forward, 180 up, -90 back) as [upper, lower] for the near
# arm an, far arm af, near leg ln, far leg lf; lean of the torso (+ forward); head tilt (+ nods down).
# A hand may instead be given a target hn / hf: [forward, down] in units from the neck.
POSES = {
    "standing":   dict(lean=0, an=[6, 12], af=[-6, -2], ln=[3, 0], lf=[-3, -1]),
    "walking":    dict(lean=4, an=[-22, -8], af=[24, 45], ln=[22, 4], lf=[-16, -34]),
    "running":    dict(lean=16, an=[-50, 30], af=[55, 125], ln=[62, -8], lf=[-28, -95], head=-4),
    "kneeling":   dict(lean=4, an=[10, 30], af=[-4, 10], ln=[0, -90], lf=[-6, -92]),
    "kneeling_one": dict(lean=4, an=[10, 30], af=[-4, 10], ln=[88, 2], lf=[-4, -92]),
    "sitting":    dict(lean=0, an=[14, 70], af=[8, 60], ln=[88, 4], lf=[84, 0]),
    "sitting_ground": dict(lean=-4, an=[24, 80], af=[30, 96], ln=[112, 38], lf=[104, 30]),
    "lying":      dict(lean=-88, an=[92, 90], af=[86, 92], ln=[88, 90], lf=[92, 92], head=0),
    "asleep":     dict(lean=-82, an=[96, 60], af=[70, 96], ln=[104, 66], lf=[96, 80], head=0, face="sleep"),
    "praying":    dict(lean=2, hn=[9, 16], hf=[10, 15], ln=[3, 0], lf=[-3, -1], face="prayer", head=4),
    "praying_kneeling": dict(lean=4, hn=[9, 15], hf=[10, 14], ln=[0, -90], lf=[-6, -92], face="prayer", head=-6),
    "arms_raised": dict(lean=-3, an=[-160, -172], af=[158, 170], ln=[4, 0], lf=[-4, -1], head=-8),
    "pointing":   dict(lean=2, an=[8, 14], af=[82, 88], ln=[5, 0], lf=[-5, -2]),
    "holding_one": dict(lean=0, an=[14, 82], af=[-6, -2], ln=[3, 0], lf=[-3, -1]),
    "holding_two": dict(lean=2, hn=[15, 18], hf=[15, 12], ln=[3, 0], lf=[-3, -1]),
    "carrying_shoulder": dict(lean=6, hn=[-1, -3], hf=[7, 2], ln=[10, 0], lf=[-10, -10]),
    "reaching":   dict(lean=10, an=[-14, 0], af=[118, 116], ln=[8, 0], lf=[-12, -8], head=-6),
    "falling":    dict(lean=-30, an=[150, 120], af=[-150, -170], ln=[40, 10], lf=[70, 60], face="fear"),
    "throwing":   dict(lean=-4, an=[-150, -170], af=[60, 80], ln=[20, 2], lf=[-18, -30]),
    "sling":      dict(lean=-2, af=[165, 200], an=[72, 84], ln=[16, 2], lf=[-14, -20]),
    "welcoming":  dict(lean=4, an=[40, 80], af=[60, 110], ln=[3, 0], lf=[-3, -1]),
    # weight and action: the weight on one leg, a lean into a step or a heave, a start back
    "at_ease":    dict(lean=-2, an=[-28, 64], af=[-4, 8], ln=[16, -8], lf=[-2, 0], head=2),
    "striding":   dict(lean=10, an=[-38, -18], af=[42, 84], ln=[38, 8], lf=[-30, -56], head=-2),
    "heaving":    dict(lean=32, hn=[24, 12], hf=[27, 6], ln=[32, -4], lf=[-34, -40], head=-8, face="strain"),
    "recoil":     dict(lean=-14, an=[50, 130], af=[70, 150], ln=[22, 2], lf=[-18, -14], head=8, face="fear"),
    "toppling":   dict(lean=62, an=[70, 40], af=[110, 90], ln=[-20, -40], lf=[10, -10], head=-20, face="pain"),
}

EXPRESSIONS = ("calm", "joy", "fear", "grief", "anger", "sleep", "prayer", "surprise", "smile", "worry", "resolve",
               "shame", "sly", "pain", "awe", "laugh", "strain", "weep", "stern", "plead")
# The face's own shape, one of each (the first is the default): so two old men are two people
HEAD_SHAPES = ("oval", "long", "broad", "round", "thin", "square", "heart", "narrow")
NOSES = ("small", "long", "hooked", "broad", "straight", "button")
BROWS = ("plain", "heavy", "arched", "thin", "knit")
EYE_SHAPES = ("dot", "narrow", "deep", "large", "hooded", "almond")
LIPS = ("plain", "full", "thin")
BEARD_SHAPES = ("round", "pointed", "forked", "square", "wide")
HAIRS = ("short", "curly", "long", "bald", "receding", "bun", "none", "wild")
BEARDS = ("none", "short", "full", "long", "very_long")
HEADWEAR = ("none", "headcloth", "veil", "headscarf", "crown", "turban", "mitre", "helmet",
            "roman_helmet", "hood", "wreath", "thorns")
OUTFITS = ("tunic", "robe", "royal", "priest", "armour", "roman", "grave", "loincloth", "rags", "eden", "camel")


class Skeleton:
    """Joint positions (body units, ground y = 0 at the lowest point) of a pose."""

    def __init__(self, age, pose, facing=1):
        self.age = age
        self.b = AGES[age]
        self.f = facing
        self.p = pose
        self.solve()

    def solve(self):
        b, f, p = self.b, self.f, self.p
        lean = p.get("lean", 0)
        up = (f * math.sin(math.radians(lean)), -math.cos(math.radians(lean)))
        fwd = (f * math.cos(math.radians(lean)), math.sin(math.radians(lean)))   # across the chest
        self.up, self.fwd = up, fwd
        pelvis = (0.0, 0.0)
        neck = _add(pelvis, up, b["torso"])
        self.pelvis, self.neck = pelvis, neck
        self.head = _add(neck, up, b["neck"] + b["R"] * 0.9)
        self.head = _add(self.head, fwd, p.get("head_fwd", 0.6))
        # shoulders a little below the neck; the near one toward the back in the three-quarter view
        sh = _add(neck, up, -2.5)
        self.sh_n = _add(sh, fwd, -b["sw"] * 0.55)
        self.sh_f = _add(sh, fwd, b["sw"] * 0.5)
        self.hip_n = _add(pelvis, fwd, -b["hw"] * 0.35)
        self.hip_f = _add(pelvis, fwd, b["hw"] * 0.35)
        # a raised arm lifts its shoulder with it (the shoulder follows the arm, not a peg)
        for side in ("n", "f"):
            if "h" + side in p:
                rise = max(0.0, min(1.0, (p["h" + side][1] * -1 + 2) / 14)) if p["h" + side][1] < -2 else 0.0
            else:
                rise = max(0.0, -math.cos(math.radians(p["a" + side][0])))
            if rise:
                setattr(self, "sh_" + side, _add(getattr(self, "sh_" + side), up, 1.8 * rise))
        for side, sh in (("n", self.sh_n), ("f", self.sh_f)):
            if "h" + side in p:
                tx, ty = p["h" + side]
                target = _add(_add(neck, fwd, tx), up, -ty)
                elbow = ik(sh, target, b["upper"], b["fore"], 1 if f > 0 else -1)
                if elbow[1] < sh[1] - 1 and p.get("elbow_up") is None:
                    elbow = ik(sh, target, b["upper"], b["fore"], -1 if f > 0 else 1)
                hand = target
                if _len((hand[0] - sh[0], hand[1] - sh[1])) > b["upper"] + b["fore"]:
                    u = _unit((hand[0] - sh[0], hand[1] - sh[1]))
                    hand = _add(sh, u, b["upper"] + b["fore"] - 0.01)
            else:
                ua, fa = p["a" + side]
                elbow = _add(sh, _dirv(ua, f), b["upper"])
                hand = _add(elbow, _dirv(fa, f), b["fore"])
            setattr(self, "el_" + side, elbow)
            setattr(self, "ha_" + side, hand)
        for side, hip in (("n", self.hip_n), ("f", self.hip_f)):
            ta, sa = p["l" + side]
            knee = _add(hip, _dirv(ta, f), b["thigh"])
            ankle = _add(knee, _dirv(sa, f), b["shin"])
            setattr(self, "kn_" + side, knee)
            setattr(self, "an_" + side, ankle)
            setattr(self, "shin_" + side, sa)
        # ground: the lowest drawn point rests on y = 0
        low = [self.an_n[1] + 3.2, self.an_f[1] + 3.2, self.kn_n[1] + b["limb"] + 0.8,
               self.kn_f[1] + b["limb"] + 0.8, pelvis[1] + b["hw"] * 0.9, self.head[1] + b["R"],
               self.neck[1] + 5]
        dy = -max(low)
        for k, v in list(vars(self).items()):
            if isinstance(v, tuple) and len(v) == 2 and k not in ("up", "fwd"):
                setattr(self, k, (v[0], v[1] + dy))


def make_pose(name, tweak=None):
    if name not in POSES:
        raise KeyError(f"unknown pose {name!r}; poses: {', '.join(sorted(POSES))}")
    p = {k: (list(v) if isinstance(v, list) else v) for k, v in POSES[name].items()}
    for k, v in (tweak or {}).items():
        p[k] = v
        if k.startswith("h") and len(k) == 2:       # a hand target replaces the arm angles
            p.pop("a" + k[1], None)
        if k.startswith("a") and len(k) == 2:
            p.pop("h" + k[1], None)
    return p


# ---------------------------------------------------------------- hands and feet

def hand_d(c, direction, r, kind, f):
    """A hand at c pointing along direction, as one outline: an open hand with a thumb, a fist round
    a grip, or a pointing finger."""
    u = _unit(direction)
    n = (-u[1], u[0])
    side = -f   # the thumb on the upper side
    at = lambda a, b: (c[0] + u[0] * a * r + n[0] * b * r * side, c[1] + u[1] * a * r + n[1] * b * r * side)
    if kind == "fist":
        shape = [(-0.5, -0.85), (0.55, -0.95), (1.05, -0.45), (1.05, 0.4), (0.75, 0.95), (0.2, 1.05), (-0.3, 1.25),
                 (-0.75, 0.95), (-0.6, 0.3)]
    elif kind == "point":
        shape = [(-0.5, -0.85), (0.5, -0.9), (0.8, -0.55), (2.3, -0.4), (2.35, 0.05), (0.9, 0.15), (0.7, 0.85),
                 (0.1, 1.0), (-0.2, 1.3), (-0.7, 0.9), (-0.6, 0.3)]
    else:
        # the four fingers together, split at their tips by small notches, the thumb apart
        shape = [(-0.55, -0.8), (0.7, -0.92), (1.7, -0.9), (2.12, -0.62), (1.86, -0.4), (2.22, -0.2), (1.9, 0.0),
                 (2.16, 0.22), (1.82, 0.38), (1.92, 0.62), (1.5, 0.8), (0.95, 0.8), (1.3, 1.3), (0.85, 1.62),
                 (0.2, 1.1), (-0.55, 0.9)]
        return spline_loop([at(a, b) for a, b in shape])
    return rounded_poly([at(a, b) for a, b in shape], r * 0.4)


def finger_lines(c, direction, r, kind, f):
    """The splits between the fingers (and the thumb's edge on a fist), so a hand reads as a hand
    and not a mitten."""
    u = _unit(direction)
    n = (-u[1], u[0])
    side = -f
    at = lambda a, b: (c[0] + u[0] * a * r + n[0] * b * r * side, c[1] + u[1] * a * r + n[1] * b * r * side)
    if kind == "fist":
        segs = [((0.55, -0.5), (1.0, -0.55)), ((0.6, 0.0), (1.05, -0.02)), ((0.55, 0.45), (0.95, 0.5)),
                ((-0.2, 0.95), (0.55, 0.7))]
    elif kind == "point":
        segs = [((0.55, 0.15), (0.85, 0.55)), ((-0.1, 0.95), (0.55, 0.7))]
    else:
        segs = [((1.15, -0.36), (1.9, -0.4)), ((1.2, 0.02), (1.98, 0.0)), ((1.1, 0.38), (1.78, 0.36))]
    return " ".join(f"M{_pt(at(*p))} L{_pt(at(*q))}" for p, q in segs)


def foot(pen, ankle, shin_angle, f, skin, sandal="#7a4a26", r=3.0):
    if abs(shin_angle) > 55:
        return _foot_behind(pen, ankle, shin_angle, f, skin, sandal, r)
    a = math.radians(shin_angle)
    # the foot points forward, square to the shin
    u = (f * math.cos(a), -math.sin(a))
    toe = _add(ankle, u, r * 2.2)
    heel = _add(ankle, u, -r * 0.4)
    sole_n = (u[1] * f * -1 * -1, -u[0] * f * -1 * -1)
    down = _unit((math.sin(a) * f, math.cos(a)))      # along the shin, toward the sole
    d = capsule(heel, toe, r * 0.95, r * 0.8)
    pen.fill(d, skin)
    if sandal:      # no sandal on a bare foot
        strap = _add(ankle, u, r * 1.1)
        pen.line(f"M{_pt(_add(heel, down, r * 1.05))} L{_pt(_add(toe, down, r * 0.95))} "
                 f"M{_pt(_add(strap, down, -r * 0.9))} L{_pt(_add(strap, down, r * 0.7))}", sandal, w=r * 0.6)
    pen.mark(toe, heel, _add(toe, down, r * 1.3), r=r)
    del sole_n


def _foot_behind(pen, ankle, shin_angle, f, skin, sandal, r):
    """The foot of a shin that lies along the ground (kneeling): stretched out behind on its top,
    the toes on the ground and the sole turned up, not standing upright at the shin's end."""
    u = _dirv(shin_angle, f)
    u = _unit((u[0], u[1] + 0.45))
    toe = _add(ankle, u, r * 1.55)
    heel = _add(ankle, u, -r * 0.35)
    up = (-u[1], u[0]) if u[0] > 0 else (u[1], -u[0])      # the sole's side, turned up
    pen.fill(capsule(heel, toe, r * 0.85, r * 0.7), skin)
    if sandal:
        pen.line(f"M{_pt(_add(heel, up, r * 0.9))} L{_pt(_add(toe, up, r * 0.75))}", sandal, w=r * 0.6)
    pen.mark(toe, heel, r=r)


# ---------------------------------------------------------------- faces

def _head_profile(shape):
    """The head's outline in head radii, x toward the face: the jaw and chin make the shape."""
    prof = [(0.0, -1.0), (0.62, -0.8), (0.93, -0.22), (0.95, 0.3), (0.78, 0.78), (0.38, 1.06), (-0.05, 1.0),
            (-0.55, 0.78), (-0.9, 0.32), (-0.93, -0.3), (-0.62, -0.82)]
    if shape not in HEAD_SHAPES:
        raise KeyError(f"unknown head_shape {shape!r}; head shapes: {', '.join(HEAD_SHAPES)}")
    if shape == "long":         # a long face and a long chin
        prof = [(x * 0.92, y * 1.12 if y > 0 else y * 1.02) for x, y in prof]
    elif shape == "broad":      # a wide jaw
        prof[3:8] = [(1.0, 0.3), (0.9, 0.8), (0.45, 1.02), (-0.05, 1.0), (-0.62, 0.84)]
        prof = [(x * 1.04, y) for x, y in prof]
    elif shape == "round":
        prof = [(x * 1.05, y * 0.97) for x, y in prof]
        prof[4:7] = [(0.82, 0.74), (0.34, 0.98), (-0.1, 0.96)]
    elif shape == "thin":       # a thin face: the cheek falls in toward a narrow chin
        prof[3:8] = [(0.86, 0.3), (0.68, 0.8), (0.32, 1.08), (-0.05, 1.02), (-0.5, 0.8)]
    elif shape == "square":
        prof[3:8] = [(0.97, 0.3), (0.9, 0.86), (0.5, 1.04), (-0.02, 1.04), (-0.62, 0.86)]
    elif shape == "heart":      # wide at the cheekbones, the jaw falling to a small pointed chin
        prof[2:8] = [(0.97, -0.25), (0.96, 0.18), (0.7, 0.72), (0.36, 1.1), (0.12, 1.06), (-0.5, 0.74)]
    elif shape == "narrow":     # a slender face, long in the jaw
        prof = [(x * 0.86, y * 1.08 if y > 0 else y) for x, y in prof]
    return prof


def _beard_points(f, R, length, shape):
    """The beard's outline from the ear down the jaw and back up to the mouth's corner."""
    if shape not in BEARD_SHAPES:
        raise KeyError(f"unknown beard_shape {shape!r}; beard shapes: {', '.join(BEARD_SHAPES)}")
    L = length
    low = {"round": [(-0.35, 0.95 + L * 0.6), (0.35, 1.05 + L), (0.98, 0.75 + L * 0.3)],
           "pointed": [(-0.3, 0.95 + L * 0.5), (0.32, 1.18 + L * 1.12), (0.92, 0.75 + L * 0.22)],
           "forked": [(-0.42, 0.95 + L * 0.62), (-0.04, 1.05 + L), (0.2, 0.98 + L * 0.72), (0.52, 1.05 + L * 0.98),
                      (1.0, 0.75 + L * 0.32)],
           "square": [(-0.55, 1.0 + L * 0.95), (0.78, 1.05 + L), (1.02, 0.75 + L * 0.72)],
           "wide": [(-0.95, 0.9 + L * 0.62), (0.35, 1.05 + L), (1.18, 0.75 + L * 0.5)]}[shape]
    pts = [(-0.42, -0.12), (-0.78, 0.45)] + low + [(0.98, 0.5), (0.78, 0.42), (0.5, 0.72), (0.2, 0.55), (-0.05, 0.25),
                                                  (-0.22, -0.05)]
    return [(f * x * R, y * R) for x, y in pts]


def draw_head(pen, sk, o):
    """The head of a person: o holds age, skin, hair, hair_colour, beard, beard_colour, face,
    headwear, head colours; faces three-quarters toward the figure's facing."""
    b, f = sk.b, sk.f
    R = b["R"]
    c = sk.head
    skin = o["skin"]
    tilt = o.get("head_tilt", 0) + sk.p.get("head", 0) + sk.p.get("lean", 0) * 0.6
    hair = o["hair"]
    hc = o["hair_colour"]
    head = o["headwear"]
    parts_before = len(pen.parts)

    # hair or cloth behind the head
    if head in ("veil", "headscarf", "hood", "headcloth"):
        drape_len = {"veil": 2.6, "hood": 2.4, "headcloth": 2.2, "headscarf": 1.7}[head]
        col = o["head_colour"]
        back = [(-f * R * 1.15, -R * 0.6), (-f * R * 1.5, R * drape_len), (f * R * 0.25, R * drape_len * 0.9),
                (f * R * 0.9, R * 0.6), (f * R * 0.2, -R * 1.1)]
        pen.fill(rounded_poly([_add(c, p) for p in back], R * 0.5), darker(col, 0.08))
        pen.mark(*[_add(c, p) for p in back])
    elif hair in ("long",):
        hl = o.get("hair_length", 2.0)
        back = [(-f * R * 1.05, -R * 0.7), (-f * R * 1.25, R * hl), (f * R * 0.1, R * (hl - 0.1)), (f * R * 0.6, -R * 0.8)]
        pen.fill(rounded_poly([_add(c, p) for p in back], R * 0.6), hc)
    elif hair == "bun":
        pen.fill(ellipse_d(c[0] - f * R * 0.95, c[1] - R * 0.35, R * 0.42, R * 0.42), hc)
    elif hair == "wild":        # a shaggy uncut mane standing out round the head and down the back (the desert's man)
        spikes = []
        for i in range(15):
            a = math.radians(-200 + i * 16)
            rr = R * (1.42 if i % 2 else 1.12)
            spikes.append(_add(c, (-f * math.cos(a) * rr * 0.95 - f * R * 0.18, math.sin(a) * rr + R * 0.1)))
        spikes += [_add(c, (-f * R * 1.1, R * 1.7)), _add(c, (-f * R * 0.5, R * 1.35))]
        pen.fill(rounded_poly(spikes, R * 0.12), hc)
        pen.mark(*spikes)

    if o.get("locks"):      # a Nazirite's uncut hair in braided locks hanging from the back of the head
        _locks(pen, c, R, f, o)
    g0 = len(pen.parts)
    # the head itself, one outline with the jaw and chin toward the face, the ear over it
    prof = _head_profile(o.get("head_shape", "oval"))
    if o.get("fem"):    # a woman's face: the jaw tapering softly to a smaller chin, the cheek kept full
        prof = [(x * (1 - 0.27 * min(1.0, (y - 0.15) / 0.7)) if y > 0.15 else x, y * 0.92 if y > 0.6 else y) for x, y in prof]
    t = o.get("turn", 1.0)
    # turned three-quarters the far cheek falls in (the nose will stand out past it), the skull
    # swells behind; from the front the jaw comes round to the middle
    prof = [(x * (1 - 0.1 * t) if x > 0 and -0.55 < y < 0.75 else x, y) for x, y in prof]
    if t < 0.5:         # from the front: the face side mirrored, the chin in the middle
        side = sorted((y, x) for x, y in prof if x > 0.05)
        chin = max(y for x, y in prof)
        prof = [(0.0, -1.0)] + [(x, y) for y, x in side] + [(0.0, chin)] + [(-x, y) for y, x in reversed(side)]
    pts = [(c[0] + f * x * R, c[1] + y * R) for x, y in prof]
    pen.fill(f"M{_pt(pts[0])} " + smooth(pts + [pts[0]], closed=False) + " Z", skin)
    pen.mark(_add(c, (-R, -R)), _add(c, (R, R * 1.1)))

    # hair on top
    if head in ("none", "crown", "wreath", "thorns") or head not in HEADWEAR:
        if hair in ("short", "curly", "long", "bun", "receding", "wild"):
            top = [(-f * R * 1.0, R * 0.25), (-f * R * 1.05, -R * 0.5), (-f * R * 0.3, -R * 1.12),
                   (f * R * 0.55, -R * 1.05), (f * R * 0.95, -R * 0.35), (f * R * 0.55, -R * 0.62),
                   (-f * R * 0.05, -R * 0.55), (-f * R * 0.45, -R * 0.1), (-f * R * 0.6, R * 0.3)]
            if hair == "receding":
                top = [(-f * R * 1.0, R * 0.25), (-f * R * 1.02, -R * 0.55), (-f * R * 0.55, -R * 0.98),
                       (-f * R * 0.2, -R * 0.7), (-f * R * 0.55, R * 0.28)]
            pts = [_add(c, p) for p in top]
            pen.fill(rounded_poly(pts, R * 0.35), hc)
            if hair in ("short", "receding", "long", "bun", "wild"):   # a few strands, so it reads as hair and not a cap
                strands = ((-0.25, -0.95, -0.85, -0.2), (0.2, -0.92, -0.55, -0.55), (0.5, -0.82, 0.05, -0.62)) \
                    if hair != "receding" else ((-0.45, -0.85, -0.85, -0.1), (-0.4, -0.7, -0.8, 0.05))
                d = " ".join(f"M{_pt(_add(c, (f * x0 * R, y0 * R)))} Q{_pt(_add(c, (f * (x0 + x1) * 0.5 * R, (y0 + y1) * 0.5 * R - R * 0.08)))} "
                             f"{_pt(_add(c, (f * x1 * R, y1 * R)))}" for x0, y0, x1, y1 in strands)
                pen.line(d, darker(hc, 0.2 if _rgb(hc)[0] > 150 else 0.3) if _rgb(hc)[0] > 60 else lighter(hc, 0.25), w=pen.lw * 0.6)
            if hair == "curly":
                for i in range(5):
                    a = math.radians(200 + i * 32)
                    q = _add(c, (f * math.cos(a) * R * 0.92 * -1, math.sin(a) * R * 0.98))
                    pen.fill(ellipse_d(q[0], q[1], R * 0.3, R * 0.3), hc)
        elif hair == "bald":
            side = [(-f * R * 0.98, R * 0.3), (-f * R * 1.0, -R * 0.35), (-f * R * 0.55, -R * 0.25), (-f * R * 0.55, R * 0.3)]
            pen.fill(rounded_poly([_add(c, p) for p in side], R * 0.2), hc)

    # the ear over the hair at the temple
    covered = head in ("veil", "headscarf", "hood", "headcloth") or hair in ("long", "wild")
    for side in ((1,) if t > 0.5 else (1, -1)):
        if covered:
            break
        # the ear on the side of the head behind the cheek, its rim open toward the face (no ring)
        ex = -f * side * R * (0.5 if t > 0.5 else 0.9)
        ear = (c[0] + ex, c[1] + R * 0.08)
        e = -f * side
        rim = (f"M{_pt(_add(ear, (-e * R * 0.04, -R * 0.2)))} C{_pt(_add(ear, (e * R * 0.26, -R * 0.3)))} "
               f"{_pt(_add(ear, (e * R * 0.26, R * 0.22)))} {_pt(_add(ear, (-e * R * 0.02, R * 0.24)))}")
        pen.fill(rim + " Z", darker(skin, 0.04), shade=False, outline=False)
        pen.line(rim, INK, w=pen.lw * 0.85)
        pen.line(f"M{_pt(_add(ear, (e * R * 0.02, -R * 0.1)))} q{num(e * R * 0.1)} {num(R * 0.04)} {num(e * R * 0.02)} {num(R * 0.18)}",
                 darker(skin, 0.35), w=pen.lw * 0.65)
    _face(pen, c, R, f, o, skin)

    # beard over the jaw
    beard = o["beard"]
    if beard != "none":
        bc = o["beard_colour"]
        length = {"short": 0.25, "full": 0.55, "long": 1.3, "very_long": 4.2}[beard]
        # from the ear down the jaw to the chin, up the face side to the mouth's corner, leaving
        # the cheeks, eyes and mouth clear
        shape = o.get("beard_shape", "round")
        t = o.get("turn", 1.0)
        # from the front the beard comes round to hang from the middle of the chin
        pts = [_add(c, (p[0] - f * R * 0.28 * (1 - t), p[1])) for p in _beard_points(f, R, length, shape)]
        pen.fill(rounded_poly(pts, R * (0.12 if shape in ("pointed", "forked") else 0.25)), bc)
        pen.mark(*pts)
        if length >= 1.0:       # strands down a long beard, so it reads as hair and not a bib
            tip = max(pts, key=lambda q: q[1])
            for k in (-0.42, 0.0, 0.42):
                a = _add(c, (f * R * (0.3 + k * 0.6), R * 0.95))
                b2 = (a[0] * 0.35 + tip[0] * 0.65 + k * R * 0.5, a[1] * 0.25 + tip[1] * 0.75)
                pen.line(f"M{_pt(a)} Q{_pt((a[0] + k * R * 0.3, (a[1] + b2[1]) / 2))} {_pt(b2)}", darker(bc, 0.16),
                         w=pen.lw * 0.7)
        if o.get("beard_streaks"):     # salt and pepper: dark strands through a grey beard
            top_y = c[1] + R * 0.62
            tip = max(pts, key=lambda q: q[1])
            for k in (-0.6, -0.3, 0.05, 0.35, 0.62):
                a = _add(c, (f * R * (0.28 + k * 0.75), R * (0.7 + abs(k) * 0.15)))
                b2 = (a[0] * 0.45 + tip[0] * 0.55 + k * R * 0.45, top_y + (tip[1] - top_y) * (0.78 - abs(k) * 0.3))
                pen.line(f"M{_pt(a)} Q{_pt((a[0] + k * R * 0.2, (a[1] + b2[1]) / 2))} {_pt(b2)}", o["beard_streaks"],
                         w=pen.lw * 0.85)
        # the moustache and the mouth over the beard
        mo = _add(c, (f * R * (0.06 + 0.46 * t), R * 0.43))
        pen.fill(f"M{_pt(_add(mo, (-f * R * 0.42, R * 0.08)))} Q{_pt(_add(mo, (0, -R * 0.16)))} {_pt(_add(mo, (f * R * 0.44, R * 0.1)))} "
                 f"Q{_pt(_add(mo, (0, R * 0.04)))} {_pt(_add(mo, (-f * R * 0.42, R * 0.08)))} Z", darker(bc, 0.1), outline=False)
        # an open mouth (fear, pain, laughter) is drawn larger, so it shows through the beard
        big = o["face"] in ("fear", "pain", "strain", "laugh", "joy", "awe", "surprise", "weep", "grief")
        _turned_mouth(pen, _add(c, (f * R * (0.05 + 0.43 * t), R * 0.62)), R, o["face"], f, t, 0.85 if big else 0.8)
    # hair showing under the edge of a veil or cloth: grey at the temples of an old woman
    # and a woman's own hair framing her face under it, so she reads as a woman at game size
    show = o.get("hair_show")
    o["fringe"] = head in ("veil", "headscarf", "hood", "headcloth", "turban") and bool(
        show if show is not None else (hair != "none" and (o["age"] == "old" or o.get("fem"))))
    if o["fringe"]:
        edge = [(-0.76, 0.72), (-0.56, 0.1), (-0.3, -0.31), (0.25, -0.4), (0.88, -0.4), (1.02, -0.62), (0.3, -0.86),
                (-0.46, -0.62), (-0.92, 0.3)]
        if head in ("headcloth", "turban"):     # a man's: the side locks at the temple only
            edge = [(-0.7, 0.45), (-0.5, -0.1), (-0.15, -0.32), (-0.2, -0.62), (-0.62, -0.5), (-0.9, 0.2)]
        pts = [_add(c, (f * x * R, y * R)) for x, y in edge]
        pen.fill(rounded_poly(pts, R * 0.18), hc, shade=False)
        for a, b2 in (((-0.55, 0.3), (-0.36, -0.2)), ((-0.2, -0.28), (0.3, -0.5)), ((0.4, -0.48), (0.8, -0.42))):
            if head in ("headcloth", "turban") and a[0] > -0.2:
                continue
            pen.line(f"M{_pt(_add(c, (f * a[0] * R, a[1] * R)))} L{_pt(_add(c, (f * b2[0] * R, b2[1] * R)))}",
                     darker(hc, 0.22), w=pen.lw * 0.6)
    if o.get("face_cloth"):     # the cloth bound round the face of the dead: only the eyes show
        cl = o["face_cloth"]
        low = [(-f * R * 0.75, R * 0.12), (f * R * 1.0, R * 0.14), (f * R * 0.98, R * 0.62), (f * R * 0.45, R * 1.1),
               (-f * R * 0.2, R * 1.08), (-f * R * 0.8, R * 0.7)]
        pen.fill(rounded_poly([_add(c, p) for p in low], R * 0.2), cl)
        brow = [(-f * R * 0.8, -R * 0.72), (f * R * 0.7, -R * 0.78), (f * R * 1.02, -R * 0.28), (-f * R * 0.75, -R * 0.3)]
        pen.fill(rounded_poly([_add(c, p) for p in brow], R * 0.18), cl)
        for a, b in (((-f * R * 0.6, R * 0.45), (f * R * 0.95, R * 0.4)), ((-f * R * 0.4, R * 0.78), (f * R * 0.7, R * 0.75))):
            pen.line(f"M{_pt(_add(c, a))} L{_pt(_add(c, b))}", darker(cl, 0.28), w=pen.lw * 0.7)
    # headwear over everything
    _headwear(pen, c, R, f, o)
    if tilt:
        inner = "".join(pen.parts[parts_before:])
        del pen.parts[parts_before:]
        pen.parts.append(f'<g transform="rotate({num(tilt * f)} {_pt(_add(c, (0, R)))})">{inner}</g>')
    del g0


def _eye(pen, p, R, kind, f, far=False, shape="dot", k=None, look=(0.0, 0.0), old=False, lashes=False):
    k = k if k is not None else (0.85 if far else 1.0)
    if kind in ("closed", "sleep", "prayer", "happy", "weep"):      # a shut lid a little shorter than the open eye
        k *= 0.85
    if kind in ("closed", "sleep", "prayer"):
        pen.line(f"M{_pt(_add(p, (-R * 0.16 * k, -R * 0.02)))} q{num(R * 0.16 * k)} {num(R * 0.14)} "
                 f"{num(R * 0.32 * k)} 0", INK, w=pen.lw * 0.9)
    if lashes and kind in ("closed", "sleep", "prayer", "weep"):     # lashes along a shut lid
        for t in (0.35, 0.75):
            q = _add(p, (f * (-1 if not far else 1) * R * 0.16 * k * (2 * t - 1) * -1, R * (0.07 if kind != "weep" else 0.05)))
            pen.line(f"M{_pt(q)} l{num(f * (-1 if not far else 1) * R * 0.07 * t)} {num(R * 0.045)}", INK, w=pen.lw * 0.55)
    if kind in ("closed", "sleep", "prayer"):
        pass
    elif kind == "happy":
        pen.line(f"M{_pt(_add(p, (-R * 0.16 * k, R * 0.04)))} q{num(R * 0.16 * k)} {num(-R * 0.2)} "
                 f"{num(R * 0.32 * k)} 0", INK, w=pen.lw * 0.9)
    elif kind in ("wide", "stare", "upward") and not lashes:
        # a man's eyes flown open: the white with a heavy upper lid and a faint lower one, never a ring
        # round it (two rings side by side read as spectacles)
        w, h = R * 0.155 * k, R * 0.17
        pen.flat(ellipse_d(p[0], p[1], w, h), "#fbf6ee")
        dx, dy, ir = {"wide": (0.03, 0.02, 0.085), "stare": (0.02, 0.01, 0.06), "upward": (0.04, -0.06, 0.09)}[kind]
        pen.flat(ellipse_d(p[0] + f * R * dx, p[1] + R * dy, R * ir * k, R * ir * 1.15), INK)
        if kind == "upward":
            pen.flat(ellipse_d(p[0] + f * R * 0.07, p[1] - R * 0.1, R * 0.03, R * 0.03), "#ffffff")
        pen.line(f"M{_pt(_add(p, (-w * 1.1, h * 0.15)))} Q{_pt(_add(p, (0, -h * 1.45)))} {_pt(_add(p, (w * 1.1, h * 0.1)))}",
                 INK, w=pen.lw * 1.15)
        pen.line(f"M{_pt(_add(p, (-w * 0.85, h * 0.55)))} Q{_pt(_add(p, (0, h * 1.25)))} {_pt(_add(p, (w * 0.85, h * 0.5)))}",
                 darker(pen.skin, 0.45), w=pen.lw * 0.55)
    elif kind == "wide":
        pen.fill(ellipse_d(p[0], p[1], R * 0.15 * k, R * 0.19), "#fbf6ee", shade=False, outline=True)
        pen.flat(ellipse_d(p[0] + f * R * 0.03, p[1] + R * 0.02, R * 0.08 * k, R * 0.1), INK)
    elif kind == "stare":       # fear: the white all round a small pupil
        pen.fill(ellipse_d(p[0], p[1], R * 0.16 * k, R * 0.21), "#fbf6ee", shade=False, outline=True)
        pen.flat(ellipse_d(p[0] + f * R * 0.02, p[1] + R * 0.01, R * 0.055 * k, R * 0.065), INK)
    elif kind == "plead":       # wide, open eyes lifted to the one besought
        _open_eye(pen, p, R, f, k, "large" if shape in ("dot", "hooded", "narrow") else shape, kind, look, old, lashes, not far)
    elif kind == "upward":      # awe: wide eyes lifted to what is above
        pen.fill(ellipse_d(p[0], p[1], R * 0.15 * k, R * 0.2), "#fbf6ee", shade=False, outline=True)
        pen.flat(ellipse_d(p[0] + f * R * 0.04, p[1] - R * 0.06, R * 0.09 * k, R * 0.11), INK)
        pen.flat(ellipse_d(p[0] + f * R * 0.07, p[1] - R * 0.1, R * 0.03, R * 0.03), "#ffffff")
    elif kind == "squeeze":     # pain: shut tight, creased toward the nose
        s = 1 if not far else -1
        pen.line(f"M{_pt(_add(p, (-f * s * R * 0.17 * k, -R * 0.1)))} L{_pt(_add(p, (f * s * R * 0.12 * k, R * 0.01)))} "
                 f"L{_pt(_add(p, (-f * s * R * 0.17 * k, R * 0.1)))}", INK, w=pen.lw * 1.05)
    elif kind == "squint":      # strain: narrowed under a heavy lid
        pen.flat(ellipse_d(p[0], p[1] + R * 0.03, R * 0.1 * k, R * 0.07), INK)
        pen.line(f"M{_pt(_add(p, (-R * 0.19 * k, -R * 0.03)))} l{num(R * 0.38 * k)} {num(R * 0.02)}", INK, w=pen.lw * 1.1)
    elif kind == "weep":        # eyes shut in tears, the lids pulled down at the outer end
        pen.line(f"M{_pt(_add(p, (-R * 0.17 * k, R * 0.06)))} q{num(R * 0.17 * k)} {num(-R * 0.1)} "
                 f"{num(R * 0.34 * k)} {num(R * 0.02)}", INK, w=pen.lw * 1.05)
    elif kind == "sad":
        pen.flat(ellipse_d(p[0], p[1] + R * 0.03, R * 0.085 * k, R * 0.1), INK)
        pen.line(f"M{_pt(_add(p, (-R * 0.18 * k, -R * 0.06)))} l{num(R * 0.36 * k)} {num(R * 0.0)}", INK,
                 w=pen.lw * 0.9)
    else:
        _open_eye(pen, p, R, f, k, shape, kind, look, old, lashes, not far)


IRIS = "#2b1a12"


def _open_eye(pen, p, R, f, k, shape, kind, look=(0.0, 0.0), old=False, lashes=False, near=True):
    """An open eye that reads at game size: a light almond, a large dark iris turned toward the
    look with a light catch, and the upper lid drawn over it as a dark line (heavier on the old)."""
    big = 1.2 if shape == "large" else 1.0
    fem = getattr(pen, "fem", False)
    if fem:             # a woman's eyes a little larger under a fuller lid
        big *= 1.18
    tall = {"narrow": 0.72, "hooded": 0.72, "almond": 0.82}.get(shape, 1.0)
    if fem:
        tall = 1.0 - (1.0 - tall) * 0.5
    w, h = R * 0.17 * k * big * (1.15 if shape == "almond" else 1.0), R * 0.13 * big * tall
    if kind == "joy":           # smiling eyes: the lower lid pushed up by the cheeks
        h *= 0.8
    elif kind == "plead":       # opened wide, the white showing over the iris
        h *= 1.4
    white = (f"M{_pt(_add(p, (-w, 0)))} Q{_pt(_add(p, (0, -h * 1.5)))} {_pt(_add(p, (w, 0)))} "
             f"Q{_pt(_add(p, (0, h * 1.25)))} {_pt(_add(p, (-w, 0)))} Z")
    pen.flat(white, "#f7f1e6")
    ir = R * 0.095 * big * min(1.0, 0.55 + 0.45 * k)
    ix = p[0] + max(-w + ir * 0.7, min(w - ir * 0.7, look[0] * 0.6 + f * R * 0.02))
    iy = p[1] + look[1] * 0.35 - h * 0.08
    pen.flat(ellipse_d(ix, iy, ir * (0.75 + 0.25 * k), ir * tall ** 0.5), IRIS)
    pen.flat(ellipse_d(ix + f * ir * 0.35, iy - ir * 0.4, ir * 0.36, ir * 0.36), "#ffffff")
    drop = {"narrow": 0.25, "hooded": 0.45}.get(shape, 0.0) + (0.3 if old else 0.0)
    lid_y = -h * (0.75 - drop)
    lw = pen.lw * (1.25 if old or shape == "hooded" else 1.05) * (1.2 if fem else 1.0)
    pen.line(f"M{_pt(_add(p, (-w * 1.12, h * 0.1)))} Q{_pt(_add(p, (0, lid_y * 1.9)))} {_pt(_add(p, (w * 1.12, h * 0.05)))}",
             INK, w=lw)
    if drop:        # the lid laid over the top of the iris
        pen.flat(f"M{_pt(_add(p, (-w, -h * 0.1)))} Q{_pt(_add(p, (0, -h * 1.6)))} {_pt(_add(p, (w, -h * 0.1)))} "
                 f"Q{_pt(_add(p, (0, lid_y * 1.5)))} {_pt(_add(p, (-w, -h * 0.1)))} Z", darker(pen.skin, 0.12))
    if lashes or shape == "almond":      # the lid drawn out at the outer corner in a lash
        out = -1 if near else 1
        a = _add(p, (f * out * w * 1.1, -h * 0.05))
        pen.line(f"M{_pt(a)} l{num(f * out * R * 0.09)} {num(-R * 0.07)}", INK, w=lw * 0.85)
    if old:         # the fold of an old lid above it
        pen.line(f"M{_pt(_add(p, (-w * 0.8, -h * 1.35)))} q{num(w * 0.8)} {num(-h * 0.45)} {num(w * 1.6)} {num(h * 0.1)}",
                 darker(pen.skin, 0.38), w=pen.lw * 0.6)
    if kind == "joy":
        pen.line(f"M{_pt(_add(p, (-w * 0.9, h * 0.85)))} q{num(w * 0.9)} {num(-h * 0.5)} {num(w * 1.8)} 0",
                 darker(pen.skin, 0.4), w=pen.lw * 0.7)
    elif shape == "deep":       # set deep under the brow
        pen.line(f"M{_pt(_add(p, (-w, -h * 1.2)))} q{num(w)} {num(-h * 0.6)} {num(w * 2)} 0", "#7a4a30", w=pen.lw * 0.8, op=0.6)


def _mouth(pen, m, R, face, f):
    if face == "joy":
        pen.fill(f"M{_pt(_add(m, (-R * 0.28, -R * 0.04)))} q{num(R * 0.28)} {num(R * 0.4)} {num(R * 0.56)} 0 Z",
                 "#8c3a2c", shade=False)
    elif face == "laugh":       # thrown open, the upper teeth showing
        pen.fill(f"M{_pt(_add(m, (-R * 0.32, -R * 0.07)))} q{num(R * 0.32)} {num(R * 0.55)} {num(R * 0.64)} 0 Z",
                 "#8c3a2c", shade=False)
        pen.flat(f"M{_pt(_add(m, (-R * 0.27, -R * 0.04)))} l{num(R * 0.54)} 0 l{num(-R * 0.06)} {num(R * 0.09)} "
                 f"l{num(-R * 0.42)} 0 Z", "#fbf6ee")
    elif face == "surprise":
        pen.fill(ellipse_d(m[0], m[1] + R * 0.02, R * 0.1, R * 0.14), "#7a3024", shade=False)
    elif face == "fear":        # open and stretched wide, the corners dragged down and back, teeth showing
        pen.fill(f"M{_pt(_add(m, (-R * 0.3, R * 0.12)))} q{num(R * 0.06)} {num(-R * 0.2)} {num(R * 0.3)} {num(-R * 0.2)} "
                 f"q{num(R * 0.24)} 0 {num(R * 0.3)} {num(R * 0.2)} q{num(-R * 0.3)} {num(R * 0.12)} {num(-R * 0.6)} 0 Z",
                 "#6a2a20", shade=False)
        pen.flat(f"M{_pt(_add(m, (-R * 0.2, -R * 0.03)))} q{num(R * 0.2)} {num(-R * 0.07)} {num(R * 0.4)} 0 "
                 f"l{num(-R * 0.03)} {num(R * 0.06)} l{num(-R * 0.34)} 0 Z", "#fbf6ee")
    elif face == "grief":       # the corners pulled down, the lips parted
        pen.fill(f"M{_pt(_add(m, (-R * 0.24, R * 0.14)))} q{num(R * 0.24)} {num(-R * 0.28)} {num(R * 0.48)} 0 "
                 f"q{num(-R * 0.24)} {num(-R * 0.1)} {num(-R * 0.48)} 0 Z", "#7a3024", shade=False)
    elif face == "weep":        # sobbing: open, square and turned down
        pen.fill(f"M{_pt(_add(m, (-R * 0.26, R * 0.16)))} q{num(R * 0.06)} {num(-R * 0.24)} {num(R * 0.26)} {num(-R * 0.24)} "
                 f"q{num(R * 0.2)} 0 {num(R * 0.26)} {num(R * 0.24)} q{num(-R * 0.26)} {num(-R * 0.08)} {num(-R * 0.52)} 0 Z",
                 "#7a3024", shade=False)
    elif face == "anger":       # a shout: the mouth open and squared, the corners down, the teeth bared
        pen.fill(f"M{_pt(_add(m, (-R * 0.26, R * 0.12)))} l{num(R * 0.06)} {num(-R * 0.16)} q{num(R * 0.2)} {num(-R * 0.06)} "
                 f"{num(R * 0.4)} 0 l{num(R * 0.06)} {num(R * 0.16)} q{num(-R * 0.26)} {num(-R * 0.06)} {num(-R * 0.52)} 0 Z",
                 "#6a2a20", shade=False)
        pen.flat(f"M{_pt(_add(m, (-R * 0.18, -R * 0.03)))} q{num(R * 0.18)} {num(-R * 0.05)} {num(R * 0.36)} 0 "
                 f"l{num(R * 0.01)} {num(R * 0.05)} l{num(-R * 0.38)} 0 Z", "#fbf6ee")
    elif face in ("sleep", "prayer"):
        pen.line(f"M{_pt(_add(m, (-R * 0.12, 0)))} l{num(R * 0.24)} 0", INK, w=pen.lw * 0.8)
    elif face == "smile":
        pen.line(f"M{_pt(_add(m, (-R * 0.2, -R * 0.02)))} q{num(R * 0.2)} {num(R * 0.14)} {num(R * 0.4)} 0", INK,
                 w=pen.lw * 0.9)
    elif face in ("worry", "shame"):       # a small mouth turned down, a little askew
        pen.line(f"M{_pt(_add(m, (-R * 0.16, R * 0.06)))} q{num(R * 0.1)} {num(-R * 0.08)} {num(R * 0.18)} {num(-R * 0.02)} "
                 f"t{num(R * 0.14)} {num(R * 0.05)}", INK, w=pen.lw * 0.9)
    elif face == "stern":       # a hard, disapproving mouth: pressed flat, the corners drawn down
        pen.line(f"M{_pt(_add(m, (-R * 0.2, R * 0.07)))} q{num(R * 0.04)} {num(-R * 0.06)} {num(R * 0.2)} {num(-R * 0.06)} "
                 f"t{num(R * 0.2)} {num(R * 0.06)}", INK, w=pen.lw * 1.1)
    elif face == "resolve":     # lips pressed in a firm line
        pen.line(f"M{_pt(_add(m, (-R * 0.2, R * 0.02)))} l{num(R * 0.4)} 0", INK, w=pen.lw * 1.05)
    elif face == "sly":         # a one-sided smirk
        pen.line(f"M{_pt(_add(m, (-R * 0.16 * f, R * 0.04)))} q{num(R * 0.2 * f)} {num(R * 0.02)} {num(R * 0.34 * f)} {num(-R * 0.12)}", INK,
                 w=pen.lw * 0.9)
    elif face == "pain":        # a grimace: the teeth bared, the corners dragged down
        pen.fill(f"M{_pt(_add(m, (-R * 0.27, R * 0.12)))} q{num(R * 0.05)} {num(-R * 0.2)} {num(R * 0.27)} {num(-R * 0.2)} "
                 f"q{num(R * 0.22)} 0 {num(R * 0.27)} {num(R * 0.2)} q{num(-R * 0.27)} {num(-R * 0.06)} {num(-R * 0.54)} 0 Z",
                 "#7a3024", shade=False)
        pen.flat(f"M{_pt(_add(m, (-R * 0.2, R * 0.0)))} q{num(R * 0.2)} {num(-R * 0.12)} {num(R * 0.4)} 0 "
                 f"l{num(-R * 0.02)} {num(R * 0.06)} l{num(-R * 0.36)} 0 Z", "#fbf6ee")
    elif face == "strain":      # teeth clenched hard, lips drawn back
        d = (f"M{_pt(_add(m, (-R * 0.3, -R * 0.06)))} l{num(R * 0.6)} {num(-R * 0.02)} l{num(-R * 0.02)} {num(R * 0.2)} "
             f"l{num(-R * 0.56)} {num(R * 0.02)} Z")
        pen.fill(d, "#fbf6ee", shade=False)
        pen.line(f"M{_pt(_add(m, (-R * 0.29, R * 0.04)))} l{num(R * 0.58)} {num(-R * 0.01)} "
                 f"M{_pt(_add(m, (-R * 0.1, -R * 0.07)))} l0 {num(R * 0.21)} M{_pt(_add(m, (R * 0.1, -R * 0.08)))} l0 {num(R * 0.21)}",
                 INK, w=pen.lw * 0.6)
    elif face == "plead":       # lips parted to speak, the corners a little down
        pen.fill(f"M{_pt(_add(m, (-R * 0.15, R * 0.06)))} q{num(R * 0.15)} {num(-R * 0.12)} {num(R * 0.3)} 0 "
                 f"q{num(-R * 0.15)} {num(R * 0.1)} {num(-R * 0.3)} 0 Z", "#7a3024", shade=False)
    elif face == "awe":         # a soft open mouth, held still
        pen.fill(ellipse_d(m[0], m[1] + R * 0.04, R * 0.11, R * 0.13), "#7a3024", shade=False)
    else:       # calm: at rest, neither smiling nor sad
        pen.line(f"M{_pt(_add(m, (-R * 0.16, R * 0.01)))} q{num(R * 0.16)} {num(R * 0.06)} {num(R * 0.32)} 0", INK,
                 w=pen.lw * 0.9)


STRONG = ("fear", "grief", "pain", "strain", "awe", "anger", "weep", "surprise", "stern")   # faces with bolder brows


def _nose(pen, fc, R, f, skin, kind, t=1.0, soft=False):
    """The nose from the brow down: turned with the face, so in three-quarters it stands out past
    the far cheek's outline toward the look; from the front it is a short line down the middle."""
    if kind not in NOSES:
        raise KeyError(f"unknown nose {kind!r}; noses: {', '.join(NOSES)}")
    n0 = _add(fc, (f * R * (0.02 + 0.18 * t), R * 0.04))
    edge = darker(skin, 0.38)
    if t > 0.5:
        reach = {"small": 0.22, "button": 0.2, "broad": 0.26, "straight": 0.3, "long": 0.34, "hooked": 0.34}[kind] * t
        if soft:        # a woman's nose: shorter, its line lighter
            reach *= 0.62
        tip = _add(n0, (f * R * reach, R * (0.26 if kind != "long" else 0.32)))
        bridge = _add(n0, (f * R * reach * 0.35, -R * 0.2))
        hump = _add(n0, (f * R * reach * (1.05 if kind == "hooked" else 0.75), -R * (0.02 if kind == "hooked" else -0.06)))
        base = _add(tip, (-f * R * (0.2 if kind in ("broad", "button") else 0.14), R * 0.08))
        d = f"M{_pt(bridge)} Q{_pt(hump)} {_pt(tip)} Q{_pt(_add(tip, (f * R * 0.04, R * 0.08)))} {_pt(base)}"
        pen.fill(d + f" L{_pt(_add(base, (-f * R * 0.1, -R * 0.2)))} Z", skin, shade=False, outline=False)
        pen.line(d, INK if kind != "small" and not soft else edge, w=pen.lw * (0.9 if not soft else 0.8))
        pen.line(f"M{_pt(_add(base, (-f * R * 0.02, -R * 0.04)))} q{num(-f * R * 0.08)} {num(-R * 0.02)} {num(-f * R * 0.08)} {num(-R * 0.1)}",
                 edge, w=pen.lw * 0.7)
        return
    if kind == "small":
        pen.line(f"M{_pt(n0)} q{num(f * R * 0.16)} {num(R * 0.16)} 0 {num(R * 0.2)}", edge, w=pen.lw * 0.9)
        return
    shape = {"long": [(0.02, -0.26), (0.2, 0.06), (0.3, 0.3), (0.16, 0.36), (0.0, 0.32)],
             "hooked": [(0.02, -0.24), (0.22, -0.1), (0.3, 0.12), (0.3, 0.3), (0.14, 0.3), (0.0, 0.26)],
             "broad": [(0.04, -0.12), (0.2, 0.12), (0.24, 0.26), (0.08, 0.32), (-0.14, 0.28)],
             "straight": [(0.02, -0.22), (0.24, 0.2), (0.22, 0.28), (0.02, 0.28)],
             "button": [(0.06, 0.02), (0.2, 0.1), (0.2, 0.24), (0.04, 0.26)]}[kind]
    pts = [_add(n0, (f * x * R, y * R)) for x, y in shape]
    d = f"M{_pt(pts[0])} " + smooth(pts, closed=False)
    pen.fill(d + " Z", darker(skin, 0.04), shade=False, outline=False)
    pen.line(d, edge, w=pen.lw * 0.9)
    nos = _add(n0, (f * R * 0.12, R * 0.25))
    pen.flat(ellipse_d(nos[0], nos[1], R * 0.05, R * 0.035), darker(skin, 0.45))


def face_edge(shape, turn, y):
    """How far the outline of the face side of a head lies from its centre at height y (head radii)."""
    prof = [(x * (1 - 0.1 * turn) if x > 0 and -0.55 < y0 < 0.75 else x, y0) for x, y0 in _head_profile(shape)]
    side = sorted((y0, x) for x, y0 in prof if x > 0)
    for (ya, xa), (yb, xb) in zip(side, side[1:]):
        if ya <= y <= yb:
            return xa + (xb - xa) * (y - ya) / (yb - ya)
    return 0.9


def _face(pen, c, R, f, o, skin):
    face = o["face"]
    if face not in EXPRESSIONS:
        raise KeyError(f"unknown expression {face!r}; expressions: {', '.join(EXPRESSIONS)}")
    pen.skin = skin
    tn = o.get("turn", 1.0)      # 1 three-quarters toward the look, 0 to the front
    fc = _add(c, (f * R * (0.05 + 0.39 * tn), 0))
    near = _add(fc, (-f * R * (0.31 - 0.03 * tn), -R * 0.02))
    far = _add(fc, (f * R * (0.31 - 0.1 * tn), -R * (0.02 + 0.02 * tn)))
    # keep the far eye and the mouth inside the cheek's outline on a narrow face
    edge = lambda y: face_edge(o.get("head_shape", "oval"), tn, y)
    far = (c[0] + f * min(abs(far[0] - c[0]), (edge(-0.04) - 0.2) * R), far[1])
    fk = 1.0 - 0.3 * tn          # the far eye narrower as the face turns from it
    eye = {"calm": "dot", "joy": "happy", "laugh": "happy", "fear": "stare", "grief": "weep", "anger": "dot", "sleep": "sleep",
           "prayer": "prayer", "surprise": "wide", "smile": "dot", "worry": "dot", "resolve": "dot", "shame": "sad",
           "sly": "dot", "pain": "squeeze", "awe": "upward", "strain": "squint", "weep": "weep", "stern": "dot",
           "plead": "plead"}[face]
    if o["age"] == "baby" and face == "calm":
        eye = "dot"
    eyes = o.get("eyes", "dot")
    if eyes not in EYE_SHAPES:
        raise KeyError(f"unknown eyes {eyes!r}; eyes: {', '.join(EYE_SHAPES)}")
    if face in ("sly", "stern"):     # a schemer's narrowed eyes sliding sideways; a hard, level look
        eyes = "hooded" if eyes in ("dot", "large") else eyes
    g = _gaze(o.get("gaze"), R, f)
    old = o["age"] == "old"
    lash = bool(o.get("lashes"))
    fem = bool(o.get("fem"))
    pen.fem = fem
    _eye(pen, near, R, eye, f, shape=eyes, k=1.0, look=g, old=old, lashes=lash)
    _eye(pen, _add(far, (-f * g[0] * 0.3, 0)), R, eye, f, far=True, shape=eyes, k=fk, look=g, old=old, lashes=lash)
    # brows
    brow = o.get("brow", "plain")
    if brow not in BROWS:
        raise KeyError(f"unknown brow {brow!r}; brows: {', '.join(BROWS)}")
    bw = pen.lw * {"plain": 1.1, "heavy": 1.9, "arched": 1.1, "thin": 0.8, "knit": 1.4}[brow]
    if face in STRONG:
        bw *= 1.3 if not fem else 1.05
    if fem and face not in STRONG + ("plead",):     # a woman's brows at rest: finer, set higher
        bw *= 0.75
    brow_c = darker(o["hair_colour"] if o["hair"] not in ("none", "bald") else o["beard_colour"], 0.1)
    if brow == "heavy" and o["age"] == "old":
        brow_c = darker(brow_c, 0.12)
    if _rgb(brow_c)[0] > 150:     # pale brows dark enough to read at game size, more so on a strong face
        brow_c = darker(brow_c, 0.4 if face in STRONG else 0.28)
    lift = {"joy": -0.08, "fear": -0.2, "surprise": -0.17, "grief": -0.04, "anger": 0.1, "worry": -0.06, "resolve": 0.04,
            "awe": -0.2, "sly": 0.04, "pain": 0.04, "strain": 0.1, "weep": -0.05, "stern": 0.12, "plead": -0.14}.get(face, 0)
    slope = {"anger": 0.14, "grief": -0.14, "fear": -0.12, "worry": -0.1, "resolve": 0.06, "shame": -0.07, "sly": 0.07,
             "pain": -0.13, "strain": 0.15, "weep": -0.14, "stern": 0.04, "plead": -0.15}.get(face, 0)
    if brow == "knit":
        lift += 0.03
        slope = slope or 0.04
    arch = 0.12 if brow == "arched" or face == "awe" else 0.07
    if fem:
        lift -= 0.05
        slope *= 0.75 if face != "plead" else 1.0
        arch += 0.03
    span = 0.21 if brow == "heavy" else 0.17
    for p, s, inward in ((near, 1, f), (far, fk * 0.95, -f)):
        y = p[1] - R * 0.27 + lift * R
        sl = slope
        if face == "sly" and s < 1:      # one brow cocked high, the other drawn down: a schemer's look
            y -= R * 0.1
            sl = -0.04
        inner = (p[0] + inward * R * span * s, y + sl * R)
        reach = 1.0 if inward == f else 1.0 - 0.45 * tn      # the far brow ends short of the turned cheek
        outer = (p[0] - inward * R * span * s * reach, y - sl * R * reach)
        if sl:
            pen.line(f"M{_pt(outer)} L{_pt(inner)}", brow_c, w=bw * (1.3 if face == "anger" else 1.0))
        else:
            pen.line(f"M{_pt(outer)} Q{_pt((p[0], y - R * arch))} {_pt(inner)}", brow_c, w=bw)
    if face in ("pain", "strain", "anger", "stern"):     # the furrow between the brows
        q = _add(fc, (-f * R * 0.02, -R * 0.3))
        pen.line(f"M{_pt(q)} l{num(f * R * 0.02)} {num(R * 0.12)}", darker(skin, 0.35), w=pen.lw * 0.7)
    _nose(pen, fc, R, f, skin, o.get("nose", "small"), tn, soft=fem)
    # cheeks: a soft warm shade, not paint
    pen.flat(ellipse_d(near[0] - f * R * 0.05, near[1] + R * 0.3, R * 0.16, R * 0.1), "#d9785a",
             op=(0.14 if o["age"] == "old" else 0.22) + (0.06 if fem else 0))
    if o["age"] == "old":
        line = darker(skin, 0.38)
        pen.line(f"M{_pt(_add(far, (f * R * 0.16, R * 0.02)))} l{num(f * R * 0.1)} {num(-R * 0.05)} "
                 f"M{_pt(_add(far, (f * R * 0.16, R * 0.1)))} l{num(f * R * 0.1)} {num(R * 0.03)}",
                 line, w=pen.lw * 0.6)
        pen.line(f"M{_pt(_add(c, (-f * R * 0.1, -R * 0.62)))} q{num(f * R * 0.3)} {num(-R * 0.06)} {num(f * R * 0.6)} 0",
                 darker(skin, 0.25), w=pen.lw * 0.6)
        # the marks of great age: lines under the eyes, at the eye's corner, from the nose to the mouth
        pen.line(f"M{_pt(_add(near, (-R * 0.12, R * 0.17)))} q{num(R * 0.12)} {num(R * 0.07)} {num(R * 0.24)} 0 "
                 f"M{_pt(_add(near, (-f * R * 0.2, R * 0.0)))} l{num(-f * R * 0.1)} {num(-R * 0.04)} "
                 f"M{_pt(_add(near, (-f * R * 0.2, R * 0.07)))} l{num(-f * R * 0.1)} {num(R * 0.04)}", line, w=pen.lw * 0.55)
        if o["beard"] == "none":
            a = _add(fc, (-f * R * 0.1, R * 0.3))
            pen.line(f"M{_pt(a)} q{num(-f * R * 0.1)} {num(R * 0.18)} {num(-f * R * 0.02)} {num(R * 0.36)} "
                     f"M{_pt(_add(fc, (f * R * 0.36, R * 0.36)))} q{num(f * R * 0.06)} {num(R * 0.14)} {num(-f * R * 0.02)} {num(R * 0.28)}",
                     line, w=pen.lw * 0.75)
            pen.line(f"M{_pt(_add(fc, (-f * R * 0.25, R * 0.72)))} q{num(f * R * 0.3)} {num(R * 0.12)} {num(f * R * 0.6)} {num(R * 0.02)}",
                     line, w=pen.lw * 0.5, op=0.7)
    if o.get("wrinkles"):       # a face worn by years: furrows across the brow, crow's feet, the cheek falling in
        wl = darker(skin, 0.42)
        n = int(o["wrinkles"])
        for i in range(n + 1):
            y = -R * (0.52 + 0.11 * i)
            pen.line(f"M{_pt(_add(fc, (-f * R * (0.5 - 0.06 * i), y + R * 0.03)))} q{num(f * R * 0.3)} {num(-R * 0.07)} "
                     f"{num(f * R * (0.62 - 0.1 * i))} {num(-R * 0.01)}", wl, w=pen.lw * 0.6)
        for dy in ((-0.05, 0.05, 0.14) if n > 1 else (-0.03, 0.09)):
            pen.line(f"M{_pt(_add(near, (-f * R * 0.2, R * dy * 0.6)))} l{num(-f * R * 0.14)} {num(R * dy)}", wl, w=pen.lw * 0.55)
        a = _add(near, (f * R * 0.12, R * 0.24))
        pen.line(f"M{_pt(a)} q{num(-f * R * 0.16)} {num(R * 0.12)} {num(-f * R * 0.1)} {num(R * 0.3)}", wl, w=pen.lw * 0.6)
    if face in ("grief", "weep"):       # tears down both cheeks
        for p, k in ((near, 1.0), (far, 0.8)):
            # a wet trail down the cheek with a bead at its end, glistening: not a blue sticker drop
            t = _add(p, (f * R * 0.02, R * 0.1))
            trail = f"M{_pt(t)} q{num(-f * R * 0.05 * k)} {num(R * 0.2)} {num(f * R * 0.02)} {num(R * 0.4)}"
            pen.line(trail, "#9fd4f2", w=pen.lw * 1.1 * k, op=0.85)
            pen.line(trail, "#ffffff", w=pen.lw * 0.35 * k, op=0.7)
            pen.flat(ellipse_d(t[0] + f * R * 0.02, t[1] + R * 0.44, R * 0.045 * k, R * 0.06), "#9fd4f2")
    if face == "strain":        # the cheeks bunched up by the effort
        pen.line(f"M{_pt(_add(fc, (-f * R * 0.28, R * 0.36)))} q{num(-f * R * 0.06)} {num(R * 0.12)} 0 {num(R * 0.24)}",
                 darker(skin, 0.32), w=pen.lw * 0.7)
    if o["beard"] == "none":
        lips = o.get("lips", "plain")
        if lips not in LIPS:
            raise KeyError(f"unknown lips {lips!r}; lips: {', '.join(LIPS)}")
        mouth = o.get("mouth") or face      # a mouth of its own: Ana weeping with her lips moving silently
        if mouth not in EXPRESSIONS:
            raise KeyError(f"unknown mouth {mouth!r}; mouths: {', '.join(EXPRESSIONS)}")
        mx = min(0.05 + 0.47 * tn, edge(0.52) - (0.36 if mouth in MOUTH_BIG else 0.3))
        _turned_mouth(pen, (c[0] + f * R * mx, c[1] + R * 0.52), R, mouth, f, tn, lips=lips, soft=fem)
    pen.fem = False


MOUTH_BIG = ("fear", "grief", "pain", "strain", "anger", "awe", "joy", "weep", "laugh", "surprise")


def _turned_mouth(pen, m, R, face, f, t, k=1.0, lips="plain", soft=False):
    """The mouth drawn a little larger for a strong moment, so it reads at game size, and narrowed
    toward the far side as the face turns."""
    start = len(pen.parts)
    if soft:            # a woman's mouth: smaller, so a strong moment does not read as a man's shout
        k *= 0.85
    if soft and face in ("fear", "anger"):      # open without bared teeth, so no woman snarls
        r = R * k * 1.15
        if face == "fear":      # a gasp: open and drawn down at the corners
            pen.fill(f"M{_pt(_add(m, (-r * 0.22, r * 0.1)))} q{num(r * 0.04)} {num(-r * 0.2)} {num(r * 0.22)} {num(-r * 0.2)} "
                     f"q{num(r * 0.18)} 0 {num(r * 0.22)} {num(r * 0.2)} q{num(-r * 0.22)} {num(r * 0.1)} {num(-r * 0.44)} 0 Z",
                     "#7a3024", shade=False)
        else:                   # a sharp word: the lips parted, the corners pulled down
            pen.fill(f"M{_pt(_add(m, (-r * 0.22, r * 0.08)))} q{num(r * 0.22)} {num(-r * 0.16)} {num(r * 0.44)} 0 "
                     f"q{num(-r * 0.22)} {num(r * 0.02)} {num(-r * 0.44)} 0 Z", "#7a3024", shade=False)
    else:
        _mouth(pen, m, R * k * (1.15 if face in MOUTH_BIG else 1.0), face, f)
    if (lips != "plain" or soft) and face not in MOUTH_BIG:       # the lower lip under a closed mouth
        d = (0.1, 0.1) if lips == "full" else (0.06, 0.05) if lips == "thin" else (0.08, 0.07)
        pen.line(f"M{_pt(_add(m, (-R * d[0], R * d[1])))} q{num(R * d[0])} {num(R * d[1] * 0.8)} {num(R * d[0] * 2)} 0",
                 "#a8584a" if not soft else "#b24a4a", w=pen.lw * (0.9 if lips == "full" else 0.6) * (1.25 if soft else 1.0),
                 op=0.75)
    sx = 1.0 - 0.14 * t
    if sx != 1.0:
        inner = "".join(pen.parts[start:])
        del pen.parts[start:]
        pen.parts.append(f'<g transform="matrix({num(sx)} 0 0 1 {num(m[0] * (1 - sx))} 0)">{inner}</g>')


def _headwear(pen, c, R, f, o):
    head = o["headwear"]
    col = o.get("head_colour", "#e8dcc0")
    if head not in HEADWEAR:
        raise KeyError(f"unknown headwear {head!r}; headwear: {', '.join(HEADWEAR)}")
    if head in ("veil", "headscarf", "hood", "headcloth"):
        front = [(-f * R * 1.18, R * 0.7), (-f * R * 1.2, -R * 0.5), (-f * R * 0.45, -R * 1.3), (f * R * 0.6, -R * 1.25),
                 (f * R * 1.12, -R * 0.55), (f * R * 0.95, -R * 0.32), (f * R * 0.3, -R * 0.62), (-f * R * 0.35, -R * 0.35),
                 (-f * R * 0.62, R * 0.35), (-f * R * 0.7, R * 1.2)]
        if head == "headcloth":
            front[4] = (f * R * 1.16, -R * 0.3)
            front[5] = (f * R * 0.98, -R * 0.12)
        elif o.get("fringe"):     # set back a little, so the grey hair under it shows
            front[6] = (f * R * 0.3, -R * 0.8)
            front[7] = (-f * R * 0.45, -R * 0.54)
            front[8] = (-f * R * 0.74, R * 0.3)
        pts = [_add(c, p) for p in front]
        pen.fill(rounded_poly(pts, R * 0.4), col)
        pen.mark(*pts)
        if head == "headcloth":       # the cord round the head
            cord = o.get("cord_colour", "#3a2a22")
            pen.line(f"M{_pt(_add(c, (-f * R * 1.08, -R * 0.42)))} Q{_pt(_add(c, (f * R * 0.1, -R * 0.98)))} "
                     f"{_pt(_add(c, (f * R * 1.02, -R * 0.56)))}", cord, w=R * 0.22)
            # stripes of the cloth
            pen.line(f"M{_pt(_add(c, (-f * R * 1.25, R * 0.9)))} L{_pt(_add(c, (-f * R * 1.1, -R * 0.2)))}",
                     darker(col, 0.25), w=pen.lw * 0.9)
        else:
            pen.line(f"M{_pt(_add(c, (-f * R * 0.5, -R * 0.9)))} Q{_pt(_add(c, (f * R * 0.2, -R * 1.05)))} "
                     f"{_pt(_add(c, (f * R * 0.85, -R * 0.55)))}", darker(col, 0.2), w=pen.lw * 0.8)
    elif head == "crown":
        gold = o.get("head_colour", "#e2b23a")
        y0 = c[1] - R * 0.72
        pts = [(c[0] - R * 0.85, y0 + R * 0.1), (c[0] - R * 0.9, y0 - R * 0.55), (c[0] - R * 0.5, y0 - R * 0.25),
               (c[0] - R * 0.15, y0 - R * 0.75), (c[0] + R * 0.2, y0 - R * 0.25), (c[0] + R * 0.55, y0 - R * 0.7),
               (c[0] + R * 0.88, y0 - R * 0.2), (c[0] + R * 0.86, y0 + R * 0.12)]
        pen.fill(rounded_poly(pts, R * 0.08), gold)
        for i, x in enumerate((-0.45, 0.05, 0.5)):
            pen.fill(ellipse_d(c[0] + x * R, y0 - R * 0.02, R * 0.1, R * 0.1), ("#c0392b", "#2e86c1", "#27ae60")[i],
                     shade=False, outline=False)
        pen.mark(*pts)
    elif head == "thorns":      # the crown of thorns: twisted brown briars round the brow, their thorns out
        wood = o.get("head_colour", "#6e4a2a")
        a, b, m = _add(c, (-R * 1.02, -R * 0.38)), _add(c, (R * 1.02, -R * 0.38)), _add(c, (0, -R * 0.98))
        for dy, col, w in ((0, darker(wood, 0.25), 0.3), (-R * 0.1, wood, 0.2), (R * 0.06, lighter(wood, 0.12), 0.14)):
            pen.line(f"M{_pt(_add(a, (0, dy)))} Q{_pt(_add(m, (0, dy)))} {_pt(_add(b, (0, dy)))}", col, w=R * w)
        spikes = []
        for i in range(9):
            t = (i + 0.5) / 9
            px = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * m[0] + t * t * b[0]
            py = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * m[1] + t * t * b[1] + R * (0.1 if i % 2 else -0.12)
            nx, ny = (px - c[0]), (py - c[1])
            ln = math.hypot(nx, ny) or 1
            spikes.append(f"M{_pt((px, py))} l{num(nx / ln * R * 0.26)} {num(ny / ln * R * 0.26)}")
        pen.line(" ".join(spikes), darker(wood, 0.3), w=R * 0.07)
        pen.mark(_add(a, (-R * 0.2, -R * 0.3)), _add(b, (R * 0.2, R * 0.3)), _add(m, (0, -R * 0.35)))
    elif head == "wreath":
        pen.line(f"M{_pt(_add(c, (-R * 0.95, -R * 0.2)))} Q{_pt(_add(c, (0, -R * 1.4)))} {_pt(_add(c, (R * 0.95, -R * 0.2)))}",
                 "#5f8a3a", w=R * 0.28)
    elif head in ("turban", "mitre"):
        h = 1.2 if head == "mitre" else 0.9
        pts = [(-R * 1.0, -R * 0.25), (-R * 1.08, -R * (0.6 + h * 0.3)), (-R * 0.5, -R * (0.9 + h * 0.45)),
               (R * 0.5, -R * (0.92 + h * 0.45)), (R * 1.08, -R * (0.6 + h * 0.3)), (R * 1.0, -R * 0.25)]
        pts = [_add(c, p) for p in pts]
        pen.fill(rounded_poly(pts, R * 0.4), col)
        for k in (0.55, 0.95):
            pen.line(f"M{_pt(_add(c, (-R * 1.0, -R * k)))} Q{_pt(_add(c, (0, -R * (k + 0.25))))} "
                     f"{_pt(_add(c, (R * 1.0, -R * k)))}", darker(col, 0.18), w=pen.lw * 0.8)
        if head == "mitre":     # the gold plate on the forehead
            p = _add(c, (f * R * 0.35, -R * 0.55))
            pen.fill(ellipse_d(p[0], p[1], R * 0.28, R * 0.14), "#e2b23a", shade=False)
        pen.mark(*pts)
    elif head in ("helmet", "roman_helmet"):
        metal = o.get("head_colour", "#b8863b" if head == "helmet" else "#9aa3a8")
        d = (f"M{_pt(_add(c, (-R * 1.05, R * 0.1)))} Q{_pt(_add(c, (-R * 1.1, -R * 1.35)))} {_pt(_add(c, (0, -R * 1.3)))} "
             f"Q{_pt(_add(c, (R * 1.1, -R * 1.35)))} {_pt(_add(c, (R * 1.05, R * 0.1)))} "
             f"L{_pt(_add(c, (R * 0.8, -R * 0.35)))} L{_pt(_add(c, (-R * 0.8, -R * 0.35)))} Z")
        pen.fill(d, metal)
        # cheek guard on the back side
        pen.fill(rounded_poly([_add(c, (-f * R * 1.05, -R * 0.1)), _add(c, (-f * R * 0.55, -R * 0.1)),
                               _add(c, (-f * R * 0.6, R * 0.75)), _add(c, (-f * R * 0.95, R * 0.7))], R * 0.15), metal)
        crest = o.get("crest", "#b03a2e" if head == "roman_helmet" else None)
        if crest:
            pen.fill(f"M{_pt(_add(c, (-R * 0.9, -R * 1.15)))} Q{_pt(_add(c, (0, -R * 2.0)))} {_pt(_add(c, (R * 0.9, -R * 1.15)))} "
                     f"Q{_pt(_add(c, (0, -R * 1.45)))} {_pt(_add(c, (-R * 0.9, -R * 1.15)))} Z", crest)
        pen.mark(_add(c, (-R * 1.1, -R * 2.0)), _add(c, (R * 1.1, R * 0.8)))


# ---------------------------------------------------------------- clothes

def _hem_points(sk, frac, flare):
    """Points of the hem on each leg: frac of the way from hip (0) to ankle (1)."""
    b = sk.b
    out = []
    for side in ("n", "f"):
        hip, knee, ankle = getattr(sk, "hip_" + side), getattr(sk, "kn_" + side), getattr(sk, "an_" + side)
        total = b["thigh"] + b["shin"]
        at = frac * total
        if at <= b["thigh"]:
            a, bb, t = hip, knee, at / b["thigh"]
        else:
            a, bb, t = knee, ankle, (at - b["thigh"]) / b["shin"]
        p = (a[0] + (bb[0] - a[0]) * t, a[1] + (bb[1] - a[1]) * t)
        u = _unit((bb[0] - a[0], bb[1] - a[1]))
        n = (-u[1], u[0])
        out += [_add(p, n, flare), _add(p, n, -flare)]
    return out


def _knee_bend(sk, side):
    """The cosine between a leg's thigh and its shin (1 straight, 0 square, below 0 folded back)."""
    hip, knee, ankle = getattr(sk, "hip_" + side), getattr(sk, "kn_" + side), getattr(sk, "an_" + side)
    u1 = _unit((knee[0] - hip[0], knee[1] - hip[1]))
    u2 = _unit((ankle[0] - knee[0], ankle[1] - knee[1]))
    return u1[0] * u2[0] + u1[1] * u2[1]


def _bent(sk, length=0.0):
    """True when the thighs leave the torso's line (sitting, kneeling on one knee, running), or a
    long garment reaches past a sharply bent knee (kneeling): a garment then follows the lap and
    the shins instead of spanning the corner between them."""
    for side in ("n", "f"):
        hip, knee = getattr(sk, "hip_" + side), getattr(sk, "kn_" + side)
        th = _unit((knee[0] - hip[0], knee[1] - hip[1]))
        down = (-sk.up[0], -sk.up[1])
        if th[0] * down[0] + th[1] * down[1] < 0.6:      # more than about 53 degrees off
            return True
        if length * (sk.b["thigh"] + sk.b["shin"]) > sk.b["thigh"] + 2 and _knee_bend(sk, side) < 0.5:
            return True
    return False


def cloth_parts(sk, length, flare, width=1.0):
    """The garment as one outline, or for a bent body as several that overlap: the upper body,
    and for each leg the cloth over the lap (hips to knee) and the cloth falling from the knee
    along the shin to the hem, so the seat under the thighs and the bent leg under the robe show."""
    if not _bent(sk, length):
        return [body_cloth(sk, length, flare, width)]
    b = sk.b
    top = hull([_add(sk.sh_n, sk.fwd, -3.6 * width), _add(sk.sh_f, sk.fwd, 3.6 * width),
                _add(_add(sk.neck, sk.up, 1.0), sk.fwd, 2.5), _add(_add(sk.neck, sk.up, 1.0), sk.fwd, -2.5),
                _add(_add(sk.neck, sk.up, -8), sk.fwd, b["sw"] * 0.75 * width),
                _add(_add(sk.pelvis, sk.up, -1), sk.fwd, -b["hw"] * 1.15 * width),
                _add(_add(sk.pelvis, sk.up, -1), sk.fwd, b["hw"] * 1.15 * width)])
    hips = [_add(_add(sk.pelvis, sk.up, 5), sk.fwd, -b["hw"] * 1.1 * width),
            _add(_add(sk.pelvis, sk.up, 5), sk.fwd, b["hw"] * 1.1 * width),
            _add(_add(sk.pelvis, sk.up, -2), sk.fwd, -b["hw"] * 1.12 * width),
            _add(_add(sk.pelvis, sk.up, -2), sk.fwd, b["hw"] * 1.12 * width)]
    hem = _hem_points(sk, length, flare)
    total = b["thigh"] + b["shin"]
    out = [top]
    rk = b["limb"] * 1.9
    # legs side by side (sitting, kneeling on both knees): one lap and one fall of cloth for both
    legs = [("n", "f")] if _len((sk.kn_n[0] - sk.kn_f[0], sk.kn_n[1] - sk.kn_f[1])) < b["limb"] * 3 else [("n",), ("f",)]
    if length * total <= b["thigh"] + 1:        # a short garment ends on the thigh
        return out + [hull(hips + hem)]
    for group in legs:
        lap, fall = list(hips), []
        for side in group:
            i = "nf".index(side)
            hip, knee, ankle = getattr(sk, "hip_" + side), getattr(sk, "kn_" + side), getattr(sk, "an_" + side)
            u1 = _unit((knee[0] - hip[0], knee[1] - hip[1]))
            u2 = _unit((ankle[0] - knee[0], ankle[1] - knee[1]))
            n1, n2 = (-u1[1], u1[0]), (-u2[1], u2[0])
            cap = _add(knee, _unit((u1[0] - u2[0], u1[1] - u2[1])), rk * 0.95)    # round over the knee
            lap += [_add(knee, n1, rk), _add(knee, n1, -rk), cap]
            fall += [_add(knee, n2, rk), _add(knee, n2, -rk), cap] + hem[2 * i:2 * i + 2]
        out += [hull(lap), hull(fall)]
    return out


def body_cloth(sk, length, flare, width=1.0):
    """The outline of a garment from the shoulders to a hem (length: fraction of the leg)."""
    b = sk.b
    pts = [_add(sk.sh_n, sk.fwd, -3.6 * width), _add(sk.sh_f, sk.fwd, 3.6 * width),
           _add(_add(sk.neck, sk.up, 1.0), sk.fwd, 2.5), _add(_add(sk.neck, sk.up, 1.0), sk.fwd, -2.5),
           _add(sk.pelvis, sk.fwd, -b["hw"] * 1.15 * width), _add(sk.pelvis, sk.fwd, b["hw"] * 1.15 * width)]
    # the chest and the belly ease a little forward
    chest = _add(_add(sk.neck, sk.up, -8), sk.fwd, b["sw"] * 0.75 * width)
    pts.append(chest)
    pts += _hem_points(sk, length, flare)
    # a knee bent sharply under a long garment (kneeling): the cloth covers the knee and the thigh
    # in front of it, instead of cutting from the hips straight back to the hem on the shins
    if length * (b["thigh"] + b["shin"]) > b["thigh"] + 2:
        for side in ("n", "f"):
            hip, knee, ankle = getattr(sk, "hip_" + side), getattr(sk, "kn_" + side), getattr(sk, "an_" + side)
            u1 = _unit((knee[0] - hip[0], knee[1] - hip[1]))
            u2 = _unit((ankle[0] - knee[0], ankle[1] - knee[1]))
            if u1[0] * u2[0] + u1[1] * u2[1] < 0.5:        # bent by more than 60 degrees
                r = b["limb"] * 1.5
                pts += [_add(knee, (r, 0)), _add(knee, (-r, 0)), _add(knee, (0, r * 0.8)), _add(knee, (0, -r))]
    return hull(pts)


OUTFIT_DEFAULTS = {
    "tunic": dict(length=0.62, flare=4.5, sleeve="short", main="#b9874f"),
    "robe": dict(length=0.97, flare=5.5, sleeve="long", main="#9a6a44"),
    "royal": dict(length=1.0, flare=6.5, sleeve="long", main="#7a3a8c", trim="#e2b23a", cloak="#b0302a"),
    "priest": dict(length=1.0, flare=5.5, sleeve="long", main="#f2ede2", trim="#3a62a8"),
    "armour": dict(length=0.55, flare=4.5, sleeve="short", main="#9b4a32", trim="#b8863b"),
    "roman": dict(length=0.5, flare=4.2, sleeve="short", main="#b0302a", trim="#9aa3a8"),
    "grave": dict(length=1.05, flare=2.8, sleeve="none", main="#efe8d6"),
    "loincloth": dict(length=0.32, flare=3.0, sleeve="none", main="#d9c49a"),
    "rags": dict(length=0.7, flare=4.5, sleeve="short", main="#a89070"),
    # Eden before the fall: the body in plain skin, no garment; leaves and hair in front keep it modest
    "eden": dict(length=0.1, flare=3.0, sleeve="none", main=None),
    # Juan el Bautista's rough garment of camel's hair: shaggy, ragged at the hem, a wide leather belt
    "camel": dict(length=0.58, flare=4.5, sleeve="none", main="#a07a48"),
}


# ---------------------------------------------------------------- props (grip point at 0, 0)

def _prop(kind, **kw):
    return dict(kind=kind, **kw)


def prop_shape(pen, name, o):
    """Draws prop name at the origin (the grip point), pointing up (-y) before rotation.
    Returns the local points that bound it."""
    wood = o.get("colour", "#8a5a30")
    L = o.get("length", 1.0)
    if name in ("staff", "crook", "rod"):
        top = -62 * L
        bottom = 40 * L if name != "rod" else 14 * L
        if o.get("cane"):       # a walking stick held at its knob: the stick runs down to the ground
            top, bottom = -5 * L, 97 * L
        if name == "crook":
            d = (f"M0 {num(bottom)} L0 {num(top + 8)} C0 {num(top - 6)} 12 {num(top - 6)} 12 {num(top + 4)}")
            pen.line(d, INK, w=3.4)
            pen.line(d, wood, w=2.0)
            return [(-2, bottom), (13, top - 7)]
        pen.line(f"M0 {num(bottom)} L0 {num(top)}", INK, w=3.6)
        pen.line(f"M0 {num(bottom)} L0 {num(top)}", wood, w=2.2)
        pen.fill(ellipse_d(0, top, 2.2, 2.6), darker(wood, 0.1), shade=False)
        if o.get("bud"):   # a budding rod
            for i, (x, y) in enumerate(((2.5, top + 6), (-2.5, top + 12), (2.5, top + 18))):
                pen.fill(ellipse_d(x, y, 2.2, 1.4, 30 if x > 0 else -30), "#7aa04a", shade=False)
                pen.fill(ellipse_d(x * 1.4, y - 2, 1.4, 1.4), "#f4d7e0", shade=False)
        if o.get("bloom"):   # Aaron's rod in full flower: almond blossoms, leaves and ripe almonds
            for i, (x, y) in enumerate(((3.5, top + 3), (-3.5, top + 8), (4, top + 14), (-4, top + 20), (3, top + 26), (0, top - 2))):
                pen.fill(ellipse_d(x * 1.2, y + 2.5, 3.2, 1.6, 35 if x > 0 else -35), "#6f9a3a", shade=False)
                if i % 3 == 2:      # a pair of ripe almonds: velvety green-grey husks, pointed, split on one
                    for dx, rot in ((-1.4, -24), (1.6, 26)):
                        q = (x * 0.8 + dx, y)
                        pen.fill(f"M{num(q[0])} {num(q[1] - 3.4)} Q{num(q[0] + 2.6)} {num(q[1] - 0.6)} {num(q[0])} {num(q[1] + 2.6)} "
                                 f"Q{num(q[0] - 2.6)} {num(q[1] - 0.6)} {num(q[0])} {num(q[1] - 3.4)} Z", "#a6ad6a", shade=False)
                    pen.line(f"M{num(x * 0.8 + 1.6)} {num(y - 2.6)} Q{num(x * 0.8 + 2.4)} {num(y)} {num(x * 0.8 + 1.6)} {num(y + 2)}",
                             "#6a5a34", w=0.7)
                else:
                    for k in range(5):
                        a = math.radians(k * 72)
                        pen.flat(ellipse_d(x + math.cos(a) * 2.2, y + math.sin(a) * 2.2, 1.7, 1.7), "#fbe6ee")
                    pen.flat(ellipse_d(x, y, 1.0, 1.0), "#d0607a")
            return [(-7, bottom), (7, top - 6)]
        return [(-3, bottom), (3, top - 3)]
    if name == "spear":
        pen.line(f"M0 {num(34 * L)} L0 {num(-70 * L)}", INK, w=3.0)
        pen.line(f"M0 {num(34 * L)} L0 {num(-70 * L)}", wood, w=1.8)
        pen.fill(f"M0 {num(-86 * L)} L3 {num(-72 * L)} L0 {num(-68 * L)} L-3 {num(-72 * L)} Z", "#a8afb2")
        return [(-3, 34 * L), (3, -86 * L)]
    if name == "sword":
        blade = "#c9d0d4"
        pen.fill("M-1.6 -4 L-1.6 -34 L0 -38 L1.6 -34 L1.6 -4 Z", blade)
        pen.fill("M-5 -4 L5 -4 L5 -2 L-5 -2 Z", "#b8863b")
        pen.fill("M-1.4 -2 L1.4 -2 L1.4 5 L-1.4 5 Z", "#6b3d22")
        return [(-5, 6), (5, -38)]
    if name == "knife":
        pen.fill("M-1.2 -3 L-1.2 -18 L1.6 -14 L1.4 -3 Z", "#c9d0d4")
        pen.fill("M-1.4 -3 L1.6 -3 L1.4 4 L-1.2 4 Z", "#6b3d22")
        return [(-2, 4), (2, -18)]
    if name == "sling" and o.get("empty"):      # the stone gone: the cords swing loose, the pouch hangs open
        cord = "#6a4a2a"
        pen.line("M0 0 Q-5 9 -3 20", cord, w=1.5)
        pen.line("M0 0 Q5 12 4 21", cord, w=1.5)
        pen.fill("M-4.5 19 Q0.5 27 5.5 20 Q0.5 23 -4.5 19 Z", "#6b4226")
        return [(-5, 0), (6, 26)]
    if name == "sling":
        cord = "#7a5a34"
        pen.line("M0 0 Q-3 10 -1 22", cord, w=1.0)
        pen.line("M0 0 Q4 10 3 22", cord, w=1.0)
        pen.fill(ellipse_d(1, 23, 3.6, 2.4), "#6b4226")
        pen.fill(ellipse_d(1, 22, 1.9, 1.6), "#9a9a92", shade=False)
        return [(-4, 0), (5, 26)]
    if name == "stone":     # held, it sits on top of the fist so the fist does not hide it
        y0 = -3.6 if o.get("held") else 0
        pen.fill(ellipse_d(0, y0, 3.6, 3.0, 20), "#9a968c")
        pen.flat(ellipse_d(-1, y0 - 1, 1.4, 0.9, 20), "#c8c4ba", op=0.8)
        return [(-4, y0 - 4), (4, y0 + 4)]
    if name == "lyre":
        gold = o.get("colour", "#b8863b")
        d = "M-9 -2 Q-14 -20 -9 -34 L-6 -34 Q-9 -20 -5 -6 L5 -6 Q9 -20 6 -34 L9 -34 Q14 -20 9 -2 Z"
        pen.fill(d, gold)
        pen.fill("M-10 -36 L10 -36 L10 -32 L-10 -32 Z", darker(gold, 0.15))
        for x in (-3, 0, 3):
            pen.line(f"M{x} -32 L{x} -6", "#f3ead0", w=0.6)
        return [(-12, 0), (12, -37)]
    if name == "scroll":
        pen.fill("M-9 -4 L9 -4 L9 6 L-9 6 Z", "#efe2bf")
        pen.fill(ellipse_d(-9, 1, 2.4, 6.2), "#c9a870")
        pen.fill(ellipse_d(9, 1, 2.4, 6.2), "#c9a870")
        for y in (-1, 2):
            pen.line(f"M-5 {y} L5 {y}", "#b09068", w=0.6)
        return [(-11.5, -5), (11.5, 7)]
    if name in ("jar", "pitcher"):
        clay = o.get("colour", "#b5643a")
        d = "M-4 -12 L4 -12 L3.5 -9 Q9 -5 8 3 Q7 10 0 11 Q-7 10 -8 3 Q-9 -5 -3.5 -9 Z"
        pen.fill(d, clay)
        if name == "pitcher":
            pen.line("M4 -9 Q10 -10 8 -2", INK, w=1.8)
            pen.line("M4 -9 Q10 -10 8 -2", clay, w=0.9)
        pen.line("M-6 -2 Q0 0 6 -2", darker(clay, 0.25), w=0.7)
        return [(-9, -12), (10, 11)]
    if name == "torch":
        pen.line("M0 12 L0 -14", INK, w=3.0)
        pen.line("M0 12 L0 -14", wood, w=1.8)
        flame(pen, 0, -14, 1.0)
        return [(-6, 12), (6, -30)]
    if name == "horn":
        d = "M0 -2 Q8 -4 14 -14 Q17 -20 22 -22 L24 -18 Q18 -14 14 -6 Q8 4 0 3 Z"
        pen.fill(d, "#e8d7b0")
        return [(-1, -23), (25, 4)]
    if name == "sceptre" and o.get("ornate"):    # a king's golden sceptre: bands down the rod, a jewelled head
        pen.line("M0 10 L0 -32", INK, w=3.6)
        pen.line("M0 10 L0 -32", "#e2b23a", w=2.2)
        pen.line("M-.5 8 L-.5 -30", "#f6dc82", w=0.7)
        for y in (6, -8, -22):
            pen.fill(f"M-2.4 {y - 1.4} L2.4 {y - 1.4} L2.4 {y + 1.4} L-2.4 {y + 1.4} Z", "#c8922a", shade=False)
        pen.fill("M-3.2 -31 Q0 -34 3.2 -31 L5 -38 Q3 -45 0 -47 Q-3 -45 -5 -38 Z", "#e2b23a")
        pen.fill(ellipse_d(0, -39, 1.9, 2.3), o.get("gem", "#b8323a"), shade=False)
        return [(-5, 10), (5, -47)]
    if name == "sceptre":
        pen.line("M0 10 L0 -34", INK, w=2.8)
        pen.line("M0 10 L0 -34", "#e2b23a", w=1.6)
        pen.fill(ellipse_d(0, -36, 3.2, 3.2), "#e2b23a")
        return [(-4, 10), (4, -40)]
    if name == "tablets":
        for dx in (-8, 8):
            pen.fill(f"M{dx - 7} 10 L{dx - 7} -12 Q{dx} -20 {dx + 7} -12 L{dx + 7} 10 Z", "#cfc6b4")
            for y in (-8, -3, 2, 6):
                pen.line(f"M{dx - 4} {y} L{dx + 4} {y}", "#8e8576", w=0.7)
        return [(-16, -20), (16, 11)]
    if name == "bread":
        pen.fill(ellipse_d(0, -2, 7, 4), "#d49a52")
        pen.line("M-3 -5 L-2 -2 M1 -5 L2 -2", "#a46a30", w=0.7)
        return [(-7, -6), (7, 2)]
    if name == "branch":
        pen.line("M0 0 Q3 -6 2 -14", "#6b5a32", w=1.0)
        for i, (x, y, a) in enumerate(((2, -6, 40), (-0.5, -9, -40), (3, -12, 30), (0.5, -14, -20))):
            pen.fill(ellipse_d(x + (2 if a > 0 else -2), y, 2.8, 1.1, a), o.get("leaf", "#6f9a4a"), shade=False)
        return [(-4, -16), (6, 1)]
    if name == "fish":
        fish_shape(pen, 0, 0, 1.0, o.get("colour", "#8aa4b0"))
        return [(-11, -5), (12, 5)]
    if name == "bundle":     # firewood carried on the shoulder
        for i, y in enumerate((-3, 0, 3)):
            pen.fill(capsule((-18, y), (18, y + (i - 1) * 1.0), 2.0, 2.0), ("#8a5a30", "#7a4e2a", "#9a6a3a")[i])
        pen.line("M-9 -6 L-9 6 M9 -6 L9 6", "#c9b48e", w=1.2)
        return [(-20, -6), (20, 6)]
    if name == "net":
        pen.flat("M-14 -2 Q0 6 14 -2 L10 22 Q0 26 -10 22 Z", "#b9a57e", op=0.85)
        pen.line("M-12 2 L-8 22 M-6 4 L-4 24 M0 5 L0 25 M6 4 L4 24 M12 2 L8 22 M-13 8 L13 8 M-12 14 L12 14 M-11 20 L11 20",
                 "#7a6a4a", w=0.7)
        return [(-14, -3), (14, 26)]
    if name == "cup" and o.get("bowl"):   # a wide silver drinking bowl on a low foot
        col = o.get("colour", "#d6dade")
        pen.fill("M-8 -8 L8 -8 Q7 -1 1.5 0 L2.5 3 L-2.5 3 L-1.5 0 Q-7 -1 -8 -8 Z", col)
        pen.flat(ellipse_d(0, -8, 8, 1.4), darker(col, 0.25))
        pen.line("M-6.5 -5 Q0 -3 6.5 -5", darker(col, 0.2), w=0.6)
        return [(-8, -9.5), (8, 3)]
    if name == "cup":
        pen.fill("M-5 -10 L5 -10 Q5 -3 1 -2 L1 2 L4 4 L-4 4 L-1 2 L-1 -2 Q-5 -3 -5 -10 Z", o.get("colour", "#d9b24a"))
        return [(-5, -10), (5, 4)]
    if name == "basket":
        if o.get("bread", True):
            for x in (-6, 0, 6):
                pen.fill(ellipse_d(x, -7, 5, 3.4), "#d49a52")
        pen.fill("M-12 -6 L12 -6 L9 8 L-9 8 Z", "#c49a5a")
        pen.line("M-11 -1 L11 -1 M-10 4 L10 4", "#8a6432", w=0.8)
        return [(-12, -8), (12, 8)]
    if name == "rope":        # hanging down from the hand
        n = o.get("length", 1.0) * 80
        pen.line(f"M0 0 Q3 {num(n * 0.5)} 0 {num(n)}", INK, w=2.6)
        pen.line(f"M0 0 Q3 {num(n * 0.5)} 0 {num(n)}", "#c9a66b", w=1.4)
        return [(-2, 0), (4, n)]
    if name == "casket":      # a gift box of gold
        pen.fill("M-7 -10 L7 -10 L7 2 L-7 2 Z", "#e2b23a")
        pen.fill("M-8 -13 Q0 -17 8 -13 L8 -9 L-8 -9 Z", "#c9962a")
        pen.fill(ellipse_d(0, -4, 1.6, 1.6), "#c0392b", shade=False)
        return [(-8, -17), (8, 2)]
    if name == "cloth":       # folded garments over an arm
        # cloaks hanging over the forearm in soft folds, their ends falling to either side
        col, col2 = o.get("colour", "#a0724a"), o.get("colour2", "#6a7a9a")
        pen.fill("M-3 -2 Q-9 -1 -12 8 Q-13 18 -10 24 Q-7 20 -5 23 Q-3 14 -1 3 Z", col2)
        pen.fill("M-2 -3 Q6 -4 10 6 Q13 16 11 26 Q8 22 6 25 Q4 22 2 24 Q1 12 -1 2 Z", col)
        pen.line("M1 2 Q4 12 4 22 M6 4 Q9 14 8 22", darker(col, 0.25), w=0.8)
        pen.line("M-5 3 Q-8 12 -8 20", darker(col2, 0.25), w=0.8)
        return [(-13, -4), (13, 26)]
    if name == "jar_torch":   # a clay jar with a torch burning in it, held up
        pen.fill("M-4 -2 L4 -2 Q8 3 6 10 Q0 13 -6 10 Q-8 3 -4 -2 Z", o.get("colour", "#b5643a"))
        flame(pen, 0, -2, 0.9)
        return [(-8, -17), (8, 12)]
    if name == "lamb" and o.get("cradled"):   # held in the arms, its legs folded under it
        import animalkit
        n0 = len(pen.points)
        animalkit.quadruped(pen, "lamb", -2, 8, 1, {"pose": "lying", "colour": o.get("colour", "#f4efe4"), "k": 0.72})
        del pen.points[n0:]
        return [(-18, -12), (20, 8)]
    if name == "lamb":        # carried on the shoulders: drawn by the animal kit
        animal_body(pen, "lamb", 0, 6, 1, {})
        return [(-16, -14), (16, 10)]
    if name == "baby":        # held in the arms
        baby_bundle(pen, 0, 0, o.get("colour", "#efe6d2"), o.get("skin", SKIN["olive"]), o.get("angle", 0))
        return [(-14, -8), (14, 8)]
    if name == "mantle" and o.get("rolled") and o.get("cloth"):   # the cloak twisted up, its loose end flapping: cloth, not a pole
        col = o.get("colour", "#6a4a2e")
        L = o.get("length", 34)
        pen.fill(f"M-2.6 2 Q-4.2 {num(-L * 0.3)} -2 {num(-L * 0.55)} Q-3.6 {num(-L * 0.8)} -1.5 {num(-L)} "
                 f"L2.5 {num(-L + 1)} Q4.2 {num(-L * 0.8)} 2.4 {num(-L * 0.55)} Q4.4 {num(-L * 0.3)} 2.6 2 Q0 3.5 -2.6 2 Z", col)
        for i in range(1, 7):
            y = -L * i / 7
            pen.line(f"M-2.8 {num(y + 2.5)} Q0 {num(y + 1)} 3 {num(y - 2)}", darker(col, 0.35), w=0.7)
        # the loose end, spread and rippling where it slaps the water
        pen.fill(f"M-1.5 {num(-L + 2)} C-8 {num(-L - 1)} -13 {num(-L - 5)} -12 {num(-L - 10)} Q-8 {num(-L - 9)} -5 {num(-L - 12)} "
                 f"Q-1 {num(-L - 9)} 3 {num(-L - 11)} C5 {num(-L - 6)} 4 {num(-L - 2)} 2.5 {num(-L + 1)} Z", lighter(col, 0.08))
        pen.line(f"M-1 {num(-L)} Q-6 {num(-L - 3)} -8 {num(-L - 8)}", darker(col, 0.3), w=0.7)
        # a corner of the cloth hanging from the hand
        pen.fill("M2 0 Q8 4 7 12 Q5 10 3 13 Q2 8 -1 6 Z", darker(col, 0.1))
        return [(-15, -L - 14), (9, 14)]
    if name == "mantle" and o.get("rolled"):   # the cloak rolled up tight, to strike with
        col = o.get("colour", "#6a4a2e")
        L = o.get("length", 34)
        pen.fill(f"M-3 3 Q-4 {num(-L * 0.5)} -1 {num(-L)} Q2 {num(-L - 3)} 4 {num(-L + 1)} Q3 {num(-L * 0.5)} 4 3 Q0 5 -3 3 Z", col)
        for i in range(1, 5):
            y = -L * i / 5
            pen.line(f"M-3 {num(y + 2)} Q0 {num(y - 1)} 3.5 {num(y + 1)}", darker(col, 0.3), w=0.8)
        pen.fill(f"M3 {num(-L + 4)} Q10 {num(-L + 10)} 9 {num(-L + 18)} Q6 {num(-L + 12)} 3 {num(-L + 10)} Z", lighter(col, 0.1))
        return [(-5, -L - 4), (11, 5)]
    if name == "mantle":      # a prophet's cloak blowing loose as it falls: collar up, hem rippling
        col = o.get("colour", "#6a4a2e")
        # one loose cloth tumbling in the air, not a fan: its top dipping open between two lifted
        # corners to show the darker inside, its sides and hem rippling in uneven waves, folds running
        # down from the dip to the hem
        pen.fill("M-17 -15 C-10 -10 -4 -8 0 -9 C5 -10 11 -14 17 -19 C18 -8 15 2 19 14 C14 11 11 17 6 13 "
                 "C2 18 -3 12 -7 16 C-11 11 -16 15 -20 10 C-16 0 -20 -7 -17 -15 Z", col)
        pen.fill("M-17 -15 C-10 -10 -4 -8 0 -9 C5 -10 11 -14 17 -19 C12 -12 5 -5 0 -4 C-5 -4 -12 -8 -17 -15 Z",
                 darker(col, 0.32), outline=False, shade=False)
        pen.line("M-8 -5 C-10 2 -8 8 -9 13 M1 -3 C0 3 2 8 1 14 M9 -8 C11 -1 10 6 12 12", darker(col, 0.3), w=0.8)
        pen.line("M-15 -8 C-16 -2 -15 4 -17 9", lighter(col, 0.25), w=0.9)
        return [(-21, -20), (21, 18)]
    if name == "lamp":        # a small clay oil lamp carried in the palm, its wick burning
        clay = o.get("colour", "#b5743a")
        pen.fill("M-8 -3 Q0 -6 8 -3 L11 -4 L10 -1 Q6 3 0 3 Q-7 3 -8 -3 Z", clay)
        pen.fill(ellipse_d(-1, -3.6, 2.6, 1), darker(clay, 0.35), shade=False)
        flame(pen, 10, -4, 0.55)
        return [(-9, -14), (14, 4)]
    if name == "fruit":       # a round fruit with its stalk and leaf
        col = o.get("colour", "#c8452c")
        pen.fill(ellipse_d(0, -4, 4.4, 4.0), col)
        pen.flat(ellipse_d(-1.4, -5.6, 1.2, 0.9), lighter(col, 0.35), op=0.8)
        pen.line("M0 -8 L0.6 -10.5", "#5a3a22", w=0.8)
        pen.fill(ellipse_d(2.4, -10, 2.2, 0.9, -25), "#5f8a3a", shade=False)
        return [(-4.5, -11), (4.6, 0.2)]
    if name == "sack":        # a grain sack standing open; "cup": true shows a silver cup in the grain
        col = o.get("colour", "#c9ab78")
        pen.fill("M-11 12 Q-14 0 -9 -10 L9 -10 Q14 0 11 12 Z", col)
        pen.fill(ellipse_d(0, -10, 9.5, 3), "#e0c070")
        pen.line("M-9 -7 Q0 -4 9 -7", darker(col, 0.3), w=0.9)
        pen.line("M-6 3 L-5 10 M4 1 L6 9", darker(col, 0.2), w=0.6)
        if o.get("cup"):
            pen.fill("M-3 -17 L3 -17 Q3 -12 0.6 -11 L0.6 -10 L-0.6 -10 L-0.6 -11 Q-3 -12 -3 -17 Z", "#d6dade")
        return [(-13, -18), (13, 12)]
    raise KeyError(f"unknown prop {name!r}; props: {', '.join(PROPS)}")


PROPS = ("staff", "crook", "rod", "spear", "sword", "knife", "sling", "stone", "lyre", "scroll", "jar",
         "pitcher", "torch", "horn", "sceptre", "tablets", "bread", "branch", "fish", "bundle", "net", "cup",
         "basket", "lamb", "baby", "rope", "casket", "cloth", "jar_torch", "fruit", "sack", "mantle", "lamp")


def flame(pen, x, y, k):
    pen.fill(f"M{num(x)} {num(y + 2 * k)} C{num(x - 7 * k)} {num(y - 2 * k)} {num(x - 3 * k)} {num(y - 10 * k)} "
             f"{num(x)} {num(y - 16 * k)} C{num(x + 4 * k)} {num(y - 9 * k)} {num(x + 7 * k)} {num(y - 3 * k)} "
             f"{num(x)} {num(y + 2 * k)} Z", "#f08a24", outline=False, shade=False)
    pen.fill(f"M{num(x)} {num(y + 1 * k)} C{num(x - 3.5 * k)} {num(y - 2 * k)} {num(x - 1.5 * k)} {num(y - 6 * k)} "
             f"{num(x)} {num(y - 9 * k)} C{num(x + 2 * k)} {num(y - 5 * k)} {num(x + 3.5 * k)} {num(y - 2 * k)} "
             f"{num(x)} {num(y + 1 * k)} Z", "#fbd54a", outline=False, shade=False)


def fish_shape(pen, x, y, k, colour):
    d = (f"M{num(x - 9 * k)} {num(y)} Q{num(x)} {num(y - 7 * k)} {num(x + 9 * k)} {num(y)} "
         f"Q{num(x)} {num(y + 7 * k)} {num(x - 9 * k)} {num(y)} Z "
         f"M{num(x - 7 * k)} {num(y)} L{num(x - 12 * k)} {num(y - 5 * k)} L{num(x - 12 * k)} {num(y + 5 * k)} Z")
    pen.silhouette(d, colour)
    pen.flat(ellipse_d(x + 5 * k, y - 1 * k, 0.9 * k, 0.9 * k), INK)


def baby_bundle(pen, x, y, cloth, skin, angle=0):
    """A swaddled baby lying along x, head to the right."""
    parts0 = len(pen.parts)
    pen.fill(rounded_poly([(x - 15, y - 4), (x + 4, y - 7), (x + 6, y + 6), (x - 14, y + 5)], 5), cloth)
    for i in range(3):
        pen.line(f"M{num(x - 11 + i * 5)} {num(y - 5)} q2 5 0 10", darker(cloth, 0.2), w=0.7)
    pen.fill(ellipse_d(x + 8, y - 1, 6, 5.6), skin)
    pen.line(f"M{num(x + 7)} {num(y - 1.5)} q1 1 2 0 M{num(x + 10)} {num(y - 1.5)} q1 1 2 0", INK, w=0.6)
    pen.flat(ellipse_d(x + 10, y + 1.5, 1.6, 1.0), "#d9785a", op=0.3)
    pen.fill(f"M{num(x + 2)} {num(y - 6)} Q{num(x + 8)} {num(y - 10)} {num(x + 14)} {num(y - 3)} "
             f"Q{num(x + 8)} {num(y - 6)} {num(x + 2)} {num(y - 2)} Z", cloth)
    if angle:
        inner = "".join(pen.parts[parts0:])
        del pen.parts[parts0:]
        pen.parts.append(f'<g transform="rotate({num(angle)} {num(x)} {num(y)})">{inner}</g>')
    pen.mark((x - 16, y - 11), (x + 15, y + 7))


# ---------------------------------------------------------------- the person

def _limb(pen, a, b, c, ra, rb, rc, colour):
    pen.fill(limb(a, b, c, ra, rb, rc), colour)
    pen.mark(a, b, c, r=ra)


def _arm(pen, sk, side, o, cloth, sleeve, skin, grip):
    b = sk.b
    sh, el, ha = getattr(sk, "sh_" + side), getattr(sk, "el_" + side), getattr(sk, "ha_" + side)
    r = b["limb"]
    fore_dir = (ha[0] - el[0], ha[1] - el[1])
    wrist = _add(ha, _unit(fore_dir), -r * 0.6)
    # the bare arm: full at the shoulder, narrow at the elbow, the forearm swelling below it and
    # slim at the wrist
    bare1 = [(0, r * 1.12), (1, r * 0.74)]
    bare2 = [(0, r * 0.74), (0.28, r * 0.86), (1, r * 0.55)]
    uf = _unit(fore_dir)
    nf = (-uf[1], uf[0])
    if sleeve == "long":
        # a loose sleeve: eased at the elbow, wider toward the wrist where it falls open
        pen.fill(shaped_limb(sh, el, wrist, [(0, r * 1.32), (1, r * 1.05)], [(0, r * 1.05), (1, r * 1.36)]), cloth)
        fold = darker(cloth, 0.25)
        pen.line(f"M{_pt(_add(wrist, nf, r * 1.25))} L{_pt(_add(wrist, nf, -r * 1.25))} " + _sleeve_folds(sh, el, wrist, r),
                 fold, w=pen.lw * 0.75)
    elif sleeve == "short":
        pen.fill(shaped_limb(sh, el, wrist, bare1, bare2), skin)
        ua = _unit((el[0] - sh[0], el[1] - sh[1]))
        na = (-ua[1], ua[0])
        hem = _add(sh, ua, _len((el[0] - sh[0], el[1] - sh[1])) * 0.62)
        top = _add(sh, ua, -r * 0.6)
        pts = [_add(top, na, r * 1.45), _add(hem, na, r * 1.55), _add(hem, na, -r * 1.55), _add(top, na, -r * 1.45)]
        pen.fill(spline_loop(pts), cloth)
    else:
        pen.fill(shaped_limb(sh, el, wrist, bare1, bare2), skin)
    pen.mark(sh, el, ha, r=r * 1.3)
    return wrist, fore_dir


def _sleeve_folds(sh, el, wrist, r):
    """The fold of a long sleeve: a crease into the inside of a bent elbow."""
    u1 = _unit((el[0] - sh[0], el[1] - sh[1]))
    u2 = _unit((wrist[0] - el[0], wrist[1] - el[1]))
    turn = u1[0] * u2[1] - u1[1] * u2[0]
    n2 = (-u2[1], u2[0])
    s = 1 if turn > 0 else -1
    d = ""
    if abs(turn) > 0.25:        # bent: the crease from the inside of the elbow
        n1 = (-u1[1], u1[0])
        inner = _add(el, _unit(_add(n1, n2)), s * r * 1.0)
        d += f"M{_pt(inner)} Q{_pt(_add(_add(el, u2, r * 0.9), n2, s * r * 0.2))} {_pt(_add(_add(el, u2, r * 1.6), n2, -s * r * 0.3))} "
    return d


def hand_grip(sk, side):
    """Where a hand holds: inside the fist, a little along the forearm from the wrist joint."""
    ha, el = getattr(sk, "ha_" + side), getattr(sk, "el_" + side)
    return _add(ha, _unit((ha[0] - el[0], ha[1] - el[1])), sk.b["limb"] * 0.2)


def _wound(pen, sk, side, fore_dir):
    """A nail wound in the middle of the palm of an open hand."""
    ha = getattr(sk, "ha_" + side)
    q = _add(ha, _unit(fore_dir), sk.b["limb"] * 0.45)
    pen.fill(ellipse_d(q[0], q[1], 1.05, 1.05), "#8a1c1c", shade=False, outline=False)
    pen.flat(ellipse_d(q[0], q[1], 1.8, 1.8), "#b03a30", op=0.35)


def camel_hair(pen, sk, main, length, flare):
    """Tufts over a garment of camel's hair and a ragged hem of hanging locks."""
    hem = _hem_points(sk, length, flare)
    lo = (hem[1][0], hem[1][1]) if sk.f > 0 else hem[0]
    xs = [p[0] for p in hem]
    y = max(p[1] for p in hem)
    x0, x1 = min(xs), max(xs)
    d = f"M{num(x0)} {num(y - 2)}"
    n = 7
    for i in range(n):
        xa = x0 + (x1 - x0) * (i + 0.5) / n
        xb = x0 + (x1 - x0) * (i + 1) / n
        d += f" L{num(xa)} {num(y + 3.2 + (i % 2) * 1.2)} L{num(xb)} {num(y - 0.5)}"
    d += f" L{num(x1)} {num(y - 3)} Z"
    pen.fill(d, darker(main, 0.05), shade=False)
    tuft = darker(main, 0.28)
    top = _add(sk.neck, sk.up, -4)
    dd = ""
    for i in range(9):
        q = _add(_add(top, sk.up, -4.5 * (i // 3) - 3), sk.fwd, -5 + (i % 3) * 5 + (i // 3 % 2) * 2)
        dd += f"M{_pt(q)} l{num(-0.8)} 2.2 M{_pt(_add(q, (1.4, 0.4)))} l0.6 2 "
    for i in range(5):
        q = (x0 + 2 + (x1 - x0 - 4) * i / 4, y - 6)
        dd += f"M{_pt(q)} l-0.6 2.4 "
    pen.line(dd, tuft, w=pen.lw * 0.7)
    del lo


def grave_wrap(pen, sk, main, length, flare):
    """A body wound in linen bands from the shoulders to the feet: the strips cross each other
    round the body, a little uneven, as they were wound."""
    pts = body_cloth(sk, length, flare, 0.92)
    pen.fill(rounded_poly(pts, 4), main)
    lo, hi = min(p[1] for p in pts), max(p[1] for p in pts)
    xs = [p[0] for p in pts]
    x0, x1 = min(xs) + 0.8, max(xs) - 0.8
    band = darker(main, 0.26)
    n = 11
    for i in range(n):
        y = lo + (hi - lo) * (i + 0.6) / (n + 0.4)
        tilt = 3.2 if i % 2 else -2.4
        pen.line(f"M{num(x0)} {num(y)} Q{num((x0 + x1) / 2)} {num(y + tilt * 0.2 + 1.2)} {num(x1)} {num(y + tilt)}", band,
                 w=pen.lw * 0.8)
    # a loose end of a strip hanging at the knee
    k = _add(sk.kn_n, sk.fwd, 2)
    pen.fill(f"M{_pt(k)} l{num(sk.f * 3.5)} 1 l{num(-sk.f * 1.2)} 9 l{num(-sk.f * 2.6)} -1 Z", lighter(main, 0.05))
    pen.mark(*pts)


def eden_body(pen, sk, skin):
    """The body in plain skin, no garment and no detail (Eden before the fall): the picture keeps it
    modest with leaves in front of the hips and long hair over the chest."""
    b = sk.b
    at = lambda base, a, u: _add(_add(base, sk.fwd, a), sk.up, u)
    pts = [at(sk.sh_n, -3.0, -0.5), at(sk.sh_f, 3.0, -0.5), at(sk.neck, 2.4, 1.0), at(sk.neck, -2.4, 1.0),
           at(sk.neck, b["sw"] * 0.62, -8), at(sk.neck, -b["sw"] * 0.6, -9),
           at(sk.pelvis, -b["hw"] * 0.92, 9), at(sk.pelvis, b["hw"] * 0.95, 9),
           at(sk.pelvis, -b["hw"] * 1.12, 0), at(sk.pelvis, b["hw"] * 1.12, 0)]
    pts += _hem_points(sk, 0.12, b["limb"] * 1.3)
    pen.fill(rounded_poly(hull(pts), 4), skin)
    pen.mark(*pts)


def hair_front(pen, sk, colour):
    """Long hair falling from behind the head over the near shoulder down to the waist in front."""
    at = lambda a, u: _add(_add(sk.neck, sk.fwd, a), sk.up, u)
    # wavy tresses, their ends parted into pointed locks, so it reads as hair and not a garment
    lock = [at(-9.5, 15), at(-10.2, 2), at(-8.4, -6), at(-9.4, -13), at(-7.2, -19), at(-5.4, -16), at(-3.4, -22),
            at(-1.2, -17), at(1.4, -22), at(3.2, -15.5), at(5.8, -18), at(6.2, -11), at(7.6, -5), at(6.2, 0),
            at(2.5, 4), at(-2, 11)]
    pen.fill(f"M{_pt(lock[0])} " + smooth(lock + [lock[0]], closed=False) + " Z", colour)
    for a0, a1, a2 in ((-7, -9, -6.6), (-4, -5.5, -3.2), (-1, 0.2, 1.0), (2.4, 4.2, 4.8)):
        pen.line(f"M{_pt(at(a0, 6))} C{_pt(at(a0 - 1.6, -3))} {_pt(at(a1 + 1.2, -9))} {_pt(at(a2, -16))}",
                 darker(colour, 0.28), w=pen.lw * 0.7)
    pen.line(f"M{_pt(at(-2.5, 2))} Q{_pt(at(-3.5, -8))} {_pt(at(-1.5, -16))}", lighter(colour, 0.2), w=pen.lw * 0.6, op=0.7)
    pen.mark(*lock)


def grip_hand(pen, sk, side, skin, axis, fore_dir):
    """A fist closed round a held prop: the fingers stacked across the prop's shaft (their creases
    square to it) and the thumb wrapped over the top, so the hand is seen to hold, not to touch."""
    ha = getattr(sk, "ha_" + side)
    r = sk.b["limb"] * 1.05
    u = _unit(axis)                      # along the shaft, toward the prop's top
    n = (-u[1], u[0])
    fo = _unit(fore_dir)
    # the fist sits on the shaft, its back toward the forearm's side
    side_k = 1 if (n[0] * fo[0] + n[1] * fo[1]) < 0 else -1
    c = _add(ha, n, -side_k * r * 0.15)
    at = lambda a, b: _add(_add(c, u, a * r), n, b * r * side_k)
    box = [at(-1.15, -0.95), at(1.0, -1.0), at(1.2, 0.55), at(0.95, 1.05), at(-1.0, 1.05), at(-1.25, 0.5)]
    pen.fill(rounded_poly(box, r * 0.55), skin)
    crease = darker(skin, 0.42)
    # between the fingers, across the shaft on the knuckle side (one path: one element to write)
    pen.line(" ".join(f"M{_pt(at(a, 0.15))} L{_pt(at(a + 0.06, 1.0))}" for a in (-0.5, 0.12, 0.7)), crease,
             w=pen.lw * 0.75)
    # the thumb over the fingers' top, along the shaft
    pen.fill(capsule(at(0.35, -0.55), at(1.2, 0.25), r * 0.42, r * 0.36), skin)
    pen.mark(ha, r=r * 2)


def _hand(pen, sk, side, skin, kind, fore_dir, axis=None):
    ha = getattr(sk, "ha_" + side)
    if kind == "fist" and axis is not None:
        grip_hand(pen, sk, side, skin, axis, fore_dir)
        return
    r = sk.b["limb"] * 0.95
    pen.fill(hand_d(ha, fore_dir, r, kind, sk.f), skin)
    if kind != "open":
        pen.line(finger_lines(ha, fore_dir, r, kind, sk.f), darker(skin, 0.38), w=pen.lw * 0.6)
    pen.mark(ha, r=r * 2)


def _leg(pen, sk, side, skin, bare, covered=0.0):
    """A leg and its foot; covered: the fraction of the leg (from the hip) a garment hides, so only
    what shows below the hem is drawn."""
    b = sk.b
    hip, kn, an = getattr(sk, "hip_" + side), getattr(sk, "kn_" + side), getattr(sk, "an_" + side)
    r = b["limb"] * 1.25
    if covered > 0.6:       # only the ankle shows under a long hem: the shin's end, slim at the ankle
        t = max(0.0, (covered - 0.12) * (b["thigh"] + b["shin"]) - b["thigh"]) / b["shin"]
        pen.fill(capsule(_add(kn, (an[0] - kn[0], an[1] - kn[1]), t), an, r * 0.78, r * 0.52), skin)
        pen.mark(an, r=r)
        foot(pen, an, getattr(sk, "shin_" + side), sk.f, skin, sandal=None if bare else "#7a4a26", r=b["limb"] * 0.95)
        return
    # the thigh full, the knee narrower, the calf swelling behind the shin, a slim ankle
    u1 = _unit((kn[0] - hip[0], kn[1] - hip[1]))
    u2 = _unit((an[0] - kn[0], an[1] - kn[1]))
    inside = (u2[0] - u1[0], u2[1] - u1[1])
    back = _add(kn, _unit(inside), 10) if _len(inside) > 0.2 else _add(kn, (-sk.f * 10, 0))
    pen.fill(shaped_limb(hip, kn, an, [(0, r * 1.2), (1, r * 0.84)],
                         [(0, r * 0.84), (0.32, r * 0.82, r * 1.06), (1, r * 0.52)], back=back), skin)
    pen.mark(hip, kn, an, r=r * 1.2)
    foot(pen, an, getattr(sk, "shin_" + side), sk.f, skin, sandal=None if bare else "#7a4a26", r=b["limb"] * 0.95)


# ---------------------------------------------------------------- wings

# A wing in its own plane: the wrist W and the hand's end H as (out, up) from the shoulder, the
# direction of the feathers at the hand (a_tip) and at the shoulder (a_root) in degrees (0 out, 90 up),
# their lengths, and how many. Feathers are drawn one by one, long ones under short ones, the coverts
# over their roots, so a wing reads as feathers and not a lump.
WING_SHAPES = {
    "raised": dict(W=(8, 15), H=(15, 27), a_tip=52, a_root=-36, l_tip=26, l_root=15, n=8),
    "swept":  dict(W=(13, 9), H=(26, 12), a_tip=8, a_root=-62, l_tip=26, l_root=15, n=8),
    "spread": dict(W=(14, 15), H=(29, 25), a_tip=34, a_root=-44, l_tip=25, l_root=14, n=9),
    "folded": dict(W=(6, 8), H=(10, -2), a_tip=-76, a_root=-100, l_tip=30, l_root=20, n=6),
    "cover":  dict(W=(3, 5), H=(5, 8), a_tip=100, a_root=166, l_tip=13, l_root=17, n=6),
    "feet":   dict(W=(3, -5), H=(5, -14), a_tip=-96, a_root=-135, l_tip=28, l_root=20, n=5),
    # a seraph's face pair raised over the head, the tips meeting above it (the face stays seen)
    "crest":  dict(W=(12, 2), H=(23, -3), a_tip=-16, a_root=-74, l_tip=17, l_root=11, n=7),
}


def draw_wing(pen, root, out, up, shape, span, col):
    """One wing from root; out and up are the wing plane's axes in body units (a shortened out
    axis foreshortens the wing, as the far one of a pair turned away)."""
    w = WING_SHAPES[shape]
    at = lambda b, u: _add(_add(root, out, b * span), up, u * span)
    dv = lambda a: _add((out[0] * math.cos(math.radians(a)), out[1] * math.cos(math.radians(a))), up, math.sin(math.radians(a)))
    bone = [at(0, 0), at(*w["W"]), at(*w["H"])]
    n = w["n"]
    feathers = []
    for i in range(n):
        t = i / (n - 1)         # 0 at the hand's end, 1 at the shoulder
        if t < 0.5:
            q = t * 2
            base = (bone[2][0] * (1 - q) + bone[1][0] * q, bone[2][1] * (1 - q) + bone[1][1] * q)
        else:
            q = (t - 0.5) * 2
            base = (bone[1][0] * (1 - q) + bone[0][0] * q, bone[1][1] * (1 - q) + bone[0][1] * q)
        a = w["a_tip"] * (1 - t) + w["a_root"] * t
        length = (w["l_tip"] * (1 - t) + w["l_root"] * t) * span
        feathers.append((base, dv(a), length, t))
    edge = darker(col, 0.18)
    tips = [_add(base, d, length) for base, d, length, t in feathers]
    # between two feathers' ends the edge draws back toward the bone: the notch
    notches = [_add(((a_[0] + b_[0]) / 2, (a_[1] + b_[1]) / 2), fa[1], -0.2 * (fa[2] + fb[2]) / 2)
               for a_, b_, fa, fb in zip(tips, tips[1:], feathers, feathers[1:])]
    # one silhouette: the leading edge along the bone out to the longest feather, then the trailing
    # edge feather by feather, each end a curve swelling out to a point (feathers laid like shingles)
    lead = _add(bone[1], up, 1.6 * span)
    d = f"M{_pt(bone[0])} Q{_pt(lead)} {_pt(bone[2])} L{_pt(tips[0])}"
    for i in range(1, n):
        start = notches[i - 1]
        swell = _add(_add(((start[0] + tips[i][0]) / 2, (start[1] + tips[i][1]) / 2), feathers[i][1], feathers[i][2] * 0.16),
                     feathers[i - 1][1], feathers[i][2] * 0.06)
        d += f" L{_pt(start)} Q{_pt(swell)} {_pt(tips[i])}"
    d += f" Q{_pt(_add(bone[0], feathers[-1][1], feathers[-1][2] * 0.4))} {_pt(bone[0])} Z"
    pen.fill(d, col, shade=False)
    pen.mark(*tips, *bone)
    # the flight feathers parted by a fine line from each notch toward the bone, darker toward the hand
    for i, nt in enumerate(notches):
        base, dd, length, t = feathers[i + 1]
        pen.line(f"M{_pt(nt)} L{_pt(_add(nt, dd, -length * 0.5))}", edge, w=pen.lw * 0.5)
    # the coverts: a lighter band over the feathers' roots, its lower edge scalloped
    lower = [_add(base, d_, length * 0.4) for base, d_, length, t in feathers]
    pen.fill(f"M{_pt(bone[0])} Q{_pt(lead)} {_pt(bone[2])} " +
             " ".join(f"L{_pt(p)}" for p in lower) + " Z", lighter(col, 0.1), outline=False, shade=False)
    sc = f"M{_pt(lower[0])}"
    for a_, b_ in zip(lower, lower[1:]):
        m = ((a_[0] + b_[0]) / 2, (a_[1] + b_[1]) / 2)
        dd = _unit((b_[0] - a_[0], b_[1] - a_[1]))
        bulge = _add(m, (dd[1], -dd[0]), -1.6 * span)
        sc += f" Q{_pt(bulge)} {_pt(b_)}"
    pen.line(sc, edge, w=pen.lw * 0.6)
    pen.line(f"M{_pt(bone[0])} Q{_pt(lead)} {_pt(bone[2])}", INK)


def _rot(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def wings_behind(pen, sk, opts):
    """An angel's two wings (a seraph's flying pair) behind the body: the near one out behind the
    back, the far one smaller beyond the far shoulder, both from the shoulders, never over the head."""
    col = opts.get("wing_colour", "#f7f3ea")
    shape = opts.get("wing_shape", "raised")
    if shape not in WING_SHAPES:
        raise KeyError(f"unknown wing_shape {shape!r}; wing shapes: {', '.join(WING_SHAPES)}")
    span = opts.get("wing_span", 1.0)
    six = opts.get("wings") == 6
    if six:
        shape, span = opts.get("wing_shape", "spread"), span * 1.1
    back = (-sk.fwd[0], -sk.fwd[1])
    root = _add(_add(sk.neck, sk.up, -5), sk.fwd, -2.0)
    # the far wing of the pair: the same wing mirrored beyond the far shoulder, turned away from the
    # viewer and so foreshortened (its spread shortened, its height kept) and a little in shadow
    far_root = _add(_add(sk.neck, sk.up, -4), sk.fwd, 3.0)
    fore = opts.get("wing_fore", 0.58)
    far_out = (sk.fwd[0] * fore, sk.fwd[1] * fore)
    draw_wing(pen, far_root, far_out, sk.up, shape, span * 0.94, darker(col, 0.08))
    draw_wing(pen, root, back, sk.up, shape, span, col)
    if six and opts.get("face_wings") == "crest":     # behind the head, rising over it, over the flying pair
        sh = _add(sk.neck, sk.up, -1)
        lift = opts.get("crest_lift", 62)
        for side, col_ in ((1, darker(col, 0.05)), (-1, lighter(col, 0.04))):
            out = _rot(sk.up, side * (90 - lift) * sk.f)
            draw_wing(pen, _add(sh, sk.fwd, side * 2.5), out, _rot(out, side * 90 * sk.f), "crest",
                      span * opts.get("crest_span", 1.0), col_)
    pen.mark(root)


def wings_front(pen, sk, opts, where):
    """A seraph's other wings (Isaías 6:2): two cover the face, two the feet."""
    if opts.get("wings") != 6:
        return
    col = opts.get("wing_colour", "#f7f3ea")
    span = opts.get("wing_span", 1.0)
    back = (-sk.fwd[0], -sk.fwd[1])
    if where == "feet":
        hips = _add(sk.pelvis, sk.up, 6)
        fs = span * opts.get("feet_span", 1.0)
        draw_wing(pen, _add(hips, sk.fwd, -4), back, sk.up, "feet", fs, darker(col, 0.06))
        draw_wing(pen, _add(hips, sk.fwd, 4), sk.fwd, sk.up, "feet", fs * 0.95, col)
    elif opts.get("face_wings") != "crest":
        sh = _add(sk.neck, sk.up, -3)
        draw_wing(pen, _add(sh, sk.fwd, -5), back, sk.up, "cover", span, darker(col, 0.04))
        draw_wing(pen, _add(sh, sk.fwd, 5), sk.fwd, sk.up, "cover", span * 0.95, col)


# props held in the arms or on the palm rather than closed in a fist round a shaft
UNGRIPPED = {"baby", "lamb", "basket", "bundle", "cloth", "sheaf", "bread", "fruit", "stone", "casket", "tablets",
             "coat", "mantle", "net", "basin", "stew", "cup", "lamp", "scroll", "fish", "sack", "jar", "block"}

# things carried on the open hand rather than in a fist, and how much of their lower half sits in it:
# the hand is seen under them, holding them up (a baby lies in the crook of the arm, drawn over it)
BORNE = {"baby": 0.55, "basket": 0.7, "basin": 0.6, "stew": 0.6, "bread": 0.6, "casket": 0.1}

CAST = {}      # a person's usual look by name (art/cast.json), under what a picture gives


def _posed(opts):
    """The pose (with the stoop of age) and the skeleton of a person's options."""
    pose = make_pose(opts.get("pose", "standing"), opts.get("tweak"))
    if opts.get("on"):      # a rider astride: the far leg hangs down the beast's far side, hidden by it
        pose["lf"] = list(pose["ln"])
    stoop = opts.get("stoop", 0)
    if stoop:       # bowed by age: the back bends forward, the head lifts to look ahead
        stoop = 1.0 if stoop is True else float(stoop)
        pose["lean"] = pose.get("lean", 0) + 13 * stoop
        pose["head"] = pose.get("head", 0) - 11 * stoop
        pose["head_fwd"] = pose.get("head_fwd", 0.6) + 1.6 * stoop
    return pose, Skeleton(opts.get("age", "adult"), pose, opts.get("facing", 1))


def head_at(opts, scale):
    """Where a person's head will be drawn, in picture pixels (for others to look at)."""
    who = opts.get("who")
    if who in CAST and not opts.get("own_look"):
        opts = dict(CAST[who], **opts)
    if opts.get("age", "adult") not in AGES or opts.get("bones"):
        return (opts["x"], opts["y"] - 8 * scale)
    _, sk = _posed(opts)
    return (opts["x"] + sk.head[0] * scale, opts["y"] + sk.head[1] * scale)


def hip_drop(sk):
    """How far below the hip joints the seated body's underside is drawn (the thigh's thickness)."""
    return sk.b["limb"] * 1.25 * 1.2


def seated(opts, scale, seat_y):
    """A sitter's thighs tilted so that the underside of the hips rests on a seat whose top is at
    seat_y (picture pixels) while the feet stay on the floor: a low seat lifts the knees, a high
    one slopes the thighs down. Returns the options to draw with (unchanged when already seated)."""
    pose, sk = _posed(opts)
    hips = opts["y"] + (sk.pelvis[1] + hip_drop(sk)) * scale
    d = (seat_y - hips) / scale          # body units the hips must go down
    if abs(d) < 0.3:
        return opts
    tweak = dict(opts.get("tweak") or {})
    for leg in ("ln", "lf"):
        ta, sa = pose[leg]
        c = max(math.cos(math.radians(118)), min(math.cos(math.radians(58)), math.cos(math.radians(ta)) - d / sk.b["thigh"]))
        tweak[leg] = [round(math.degrees(math.acos(c)), 1), sa]
    return dict(opts, tweak=tweak)


LOOK_SHUT = ("sleep", "prayer", "pain", "weep", "laugh", "grief")   # faces whose eyes are shut or lowered


def gaze(opts, head, facing):
    """Where a person looks: (unit vector in the picture, turned) or None to look straight ahead.
    look: another person's name, an x in the picture, [x, y], "ahead" or "up"; by default the
    nearest other person in front of the face (people stood about talk to each other, not to the
    reader), unless the picture set the eyes with gaze. turned: the target is behind, so the head turns over the shoulder toward it."""
    look = opts.get("look")
    people = opts.get("_people", {})
    target = None
    if look is None and opts.get("gaze"):       # the picture set the eyes itself
        return None
    if look in (None, "auto"):
        ahead = [(math.dist(h, head), h) for name, h in people.items()
                 if name != opts.get("who") and (h[0] - head[0]) * facing > 4]
        if not ahead:
            return None
        target = min(ahead)[1]
    elif look in ("ahead", "viewer"):
        return None
    elif look == "up":
        target = (head[0] + facing * 20, head[1] - 60)
    elif isinstance(look, str):
        if look not in people:
            raise KeyError(f"look: no person {look!r} in the picture")
        target = people[look]
    elif isinstance(look, (int, float)):
        target = (look, head[1])
    else:
        target = tuple(look)
    v = (target[0] - head[0], target[1] - head[1])
    if _len(v) < 1:
        return None
    u = _unit(v)
    return u, (u[0] * facing < -0.2 and look not in (None, "auto"))


def face_turn(opts, g):
    """1 when the face is drawn three-quarters toward whom the person looks at, 0 from the front:
    for one who looks out at the viewer (look "viewer") or straight up to heaven; turn sets it."""
    if "turn" in opts:
        return float(opts["turn"])
    look, gz = opts.get("look"), opts.get("gaze")
    if look == "viewer" or (look == "up" and gz in (None, "up")) or (look is None and gz == "up"):
        return 0.0
    if g and abs(g[0][0]) < 0.3:         # looking almost straight up or down
        return 0.0
    return 1.0


def person(doc, opts, scale):
    """Draws one person; returns (svg, record) where record describes what was drawn."""
    who = opts.get("who")
    if who in CAST and not opts.get("own_look"):
        opts = dict(CAST[who], **opts)
    age = opts.get("age", "adult")
    if age == "baby":
        return baby(doc, opts, scale)
    if age not in AGES:
        raise KeyError(f"unknown age {age!r}; ages: baby, {', '.join(AGES)}")
    if opts.get("bones"):        # the dry bones of Ezequiel's valley, joined into a body in a pose
        return bones_figure(doc, opts, scale)
    f = opts.get("facing", 1)
    pose, sk = _posed(opts)
    pen = Pen(doc, scale)
    skin = SKIN.get(opts.get("skin", "olive"), opts.get("skin", "olive"))
    outfit = opts.get("clothes", "robe")
    if outfit not in OUTFIT_DEFAULTS:
        raise KeyError(f"unknown clothes {outfit!r}; clothes: {', '.join(OUTFIT_DEFAULTS)}")
    od = dict(OUTFIT_DEFAULTS[outfit])
    main = opts.get("main", od["main"]) if outfit != "eden" else skin
    trim = opts.get("trim", od.get("trim"))
    belt = opts.get("belt", "#6b4424")
    cloak = opts.get("cloak", od.get("cloak"))
    length = opts.get("length", od["length"])
    sleeve = opts.get("sleeve", od["sleeve"])
    hair = opts.get("hair", "short")
    old = age == "old"
    hair_colour = HAIR.get(opts.get("hair_colour", "white" if old else "dark"), opts.get("hair_colour"))
    beard = opts.get("beard", "none")
    if beard not in BEARDS:
        raise KeyError(f"unknown beard {beard!r}; beards: {', '.join(BEARDS)}")
    if hair not in HAIRS:
        raise KeyError(f"unknown hair {hair!r}; hair: {', '.join(HAIRS)}")
    face = opts.get("face", pose.get("face", "calm"))
    o = dict(age=age, skin=skin, hair=hair, hair_colour=hair_colour, beard=beard,
             beard_colour=HAIR.get(opts.get("beard_colour", ""), opts.get("beard_colour", hair_colour)),
             face=face, headwear=opts.get("headwear", "none"),
             head_colour=opts.get("head_colour", {"veil": "#3f6fb0", "headcloth": "#e9dcc0", "headscarf": "#b0503a",
                                                  "turban": "#efe6d2", "mitre": "#f4efe4", "hood": main}
                                  .get(opts.get("headwear", "none"), "#e2b23a")),
             cord_colour=opts.get("cord_colour", "#3a2a22"), head_tilt=opts.get("head_tilt", 0),
             hair_length=opts.get("hair_length", 3.6 if outfit == "eden" else 2.0),
             head_shape=opts.get("head_shape", "thin" if old and beard == "none" else "oval"),
             nose=opts.get("nose", "small"), brow=opts.get("brow", "plain"), eyes=opts.get("eyes", "dot"),
             lashes=opts.get("lashes", False), lips=opts.get("lips", "plain"), fem=opts.get("fem", False), mouth=opts.get("mouth"),
             beard_shape=opts.get("beard_shape", "round"), hair_show=opts.get("hair_show"),
             gaze=opts.get("gaze"), locks=opts.get("locks"), wrinkles=opts.get("wrinkles", 0),
             beard_streaks=HAIR.get(opts.get("beard_streaks", ""), opts.get("beard_streaks")))
    hold = opts.get("hold", {})
    if hold.get("both"):
        hold = dict(hold)
        hold["near"] = hold.pop("both")
        hold["near"]["both"] = True
    records = []
    axes = {}       # the shaft of each held prop, for the fist closed round it

    def hold_prop(side):
        pr = hold.get({"n": "near", "f": "far"}[side])
        if not pr:
            return None
        ha = getattr(sk, "ha_" + side)
        el = getattr(sk, "el_" + side)
        fore = _unit((ha[0] - el[0], ha[1] - el[1]))
        angle = pr.get("angle")
        if angle is None:      # upright in the hand unless told otherwise
            angle = 0
        g0 = len(pen.parts)
        pts = prop_shape(pen, pr["prop"], dict(pr, held=True, _facing=f))
        inner = "".join(pen.parts[g0:])
        del pen.parts[g0:]
        flip = pr.get("flip", False) != (f < 0)
        sx = -1 if flip else 1
        k = pr.get("s", 1.0)
        ang = angle * f
        # the grip sits inside the fist, a little along the forearm
        grip = _add(ha, fore, sk.b["limb"] * 0.2)
        at = grip
        if pr["prop"] in BORNE and not pr.get("both"):
            # borne on the hand: the thing rests on the palm and fingers, its lower part in the hand
            at = _add(grip, (0, -1), pts[1][1] * k * BORNE[pr["prop"]])
        if pr.get("grip"):    # the point of the prop (its own units) that lies in the hand: a jar held by its neck
            gx, gy = pr["grip"][0] * sx * k, pr["grip"][1] * k
            ra = math.radians(ang)
            at = (at[0] - (gx * math.cos(ra) - gy * math.sin(ra)), at[1] - (gx * math.sin(ra) + gy * math.cos(ra)))
        pen.parts.append(f'<g transform="translate({_pt(at)}) rotate({num(ang)}) scale({num(sx * k)} {num(k)})">{inner}</g>')
        ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
        world = []
        for (px, py) in [(pts[0][0], pts[0][1]), (pts[1][0], pts[1][1]), (pts[0][0], pts[1][1]), (pts[1][0], pts[0][1])]:
            px, py = px * sx * k, py * k
            world.append((at[0] + px * ca - py * sa, at[1] + px * sa + py * ca))
        pen.mark(*world)
        if pr["prop"] not in UNGRIPPED:
            axes[side] = (math.sin(math.radians(ang)), -math.cos(math.radians(ang)))
        records.append(dict(kind="prop", name=pr["prop"], side=side, grip=grip, hand=hand_grip(sk, side), pts=world,
                            variant=pr.get("colour", "")))
        return pr

    # --- a soft shadow on the ground under the figure, so it stands on it
    if opts.get("shadow", True):
        xs = [p[0] for p in (sk.an_n, sk.an_f, sk.kn_n, sk.kn_f, sk.pelvis, sk.head)
              if p[1] > -12]
        if xs:
            cx, half = (min(xs) + max(xs)) / 2, (max(xs) - min(xs)) / 2 + 9
            pen.flat(ellipse_d(cx, 0.5, half, 3.2), "#2a1608", op=0.16)
    # --- behind the body: cloak back, far arm and far leg
    if o["headwear"] in ("veil", "hood", "headscarf", "headcloth") or hair == "long" or hair == "bun":
        pass
    if opts.get("wings"):
        wings_behind(pen, sk, opts)
    cloak_pts = None
    if cloak:
        cloak_pts = hull([_add(sk.sh_n, sk.fwd, -4.5), _add(sk.sh_f, sk.fwd, 2.5), _add(sk.neck, sk.up, 1.5)]
                         + _hem_points(sk, min(1.0, length - 0.04), od["flare"] + 2.5))
        pen.fill(rounded_poly(cloak_pts, 3), darker(cloak, 0.12))
        pen.mark(*cloak_pts)
    borne = lambda pr: pr and pr.get("prop") in BORNE and not pr.get("both")
    far_fist = ("open" if borne(hold.get("far")) else "fist") if hold.get("far") else opts.get("hand_far", "open")
    near_fist = ("open" if borne(hold.get("near")) else "fist") if hold.get("near") else opts.get("hand_near", "open")
    if pose.get("point") or opts.get("pose") == "pointing":
        far_fist = opts.get("hand_far", "point")
    # in grave bands the hands, feet and neck are wrapped too: only the eyes show
    limb_skin = darker(main, 0.04) if outfit == "grave" else skin
    bare = opts.get("barefoot", False) or outfit == "grave"
    covered = 0.0 if outfit == "eden" else min(length, 1.0)
    if opts.get("far_leg", not opts.get("on")):   # a rider astride: the far leg is hidden by the beast's body
        _leg(pen, sk, "f", limb_skin, bare, covered)

    def far_arm():
        wrist_f, fore_f = _arm(pen, sk, "f", o, darker(main, 0.12) if sleeve == "long" else main, sleeve, limb_skin, None)
        hold_prop("f")
        _hand(pen, sk, "f", darker(limb_skin, 0.06), far_fist, fore_f, axes.get("f"))
        if opts.get("wounds"):
            _wound(pen, sk, "f", fore_f)
    # a far arm raised above the shoulder is drawn over the body (still under the head), so the
    # raised hand is seen joined to its shoulder and not floating beside the head
    raised_far = sk.ha_f[1] < sk.sh_f[1] - 4 and not opts.get("far_arm_behind")
    if not raised_far:
        far_arm()
    _leg(pen, sk, "n", limb_skin, bare, covered)
    # --- the garment
    if outfit == "eden":
        eden_body(pen, sk, skin)
    elif outfit == "grave":
        grave_wrap(pen, sk, main, length, od["flare"])
    else:
        parts = cloth_parts(sk, length, od["flare"])
        if len(parts) == 1:
            pen.fill(rounded_poly(parts[0], 3.5), main)
        else:
            pen.silhouette(" ".join(rounded_poly(p, 3.5) for p in parts), main)
        pts = [p for part in parts for p in part]
        pen.mark(*pts)
        # folds: two soft lines from the waist toward the hem
        hem = _hem_points(sk, length, od["flare"])
        waist = _add(sk.pelvis, sk.up, 6)
        if len(parts) > 2 and length * (sk.b["thigh"] + sk.b["shin"]) > sk.b["thigh"] + 1:
            # a bent body: the folds fall from the knee to the hem, where the cloth hangs
            folds = []
            for side, i in (("n", 0), ("f", 1)):
                kn = getattr(sk, "kn_" + side)
                for hp in hem[2 * i:2 * i + 2]:
                    folds.append((_add(kn, (hp[0] - kn[0], hp[1] - kn[1]), 0.3), _add(kn, (hp[0] - kn[0], hp[1] - kn[1]), 0.85)))
            folds = folds[:1] + folds[3:]
        else:
            folds = [(_add(waist, (hp[0] - waist[0], hp[1] - waist[1]), 0.35), _add(waist, (hp[0] - waist[0], hp[1] - waist[1]), 0.9))
                     for hp in (hem[1], hem[2])]
        pen.line(" ".join(f"M{_pt(a)} L{_pt(b)}" for a, b in folds), darker(main, 0.18), w=pen.lw * 0.9)
        if trim and outfit in ("royal",):
            pen.line(f"M{_pt(_add(sk.neck, sk.up, 0.5))} L{_pt(_add(waist, sk.fwd, 1))}", trim, w=2.2)
        if outfit == "priest":       # the ephod and the breastplate of twelve stones
            e = hull([_add(sk.sh_n, sk.fwd, -1.5), _add(sk.sh_f, sk.fwd, 1.5), _add(waist, sk.fwd, -sk.b["hw"]),
                      _add(waist, sk.fwd, sk.b["hw"] + 1), _add(_add(waist, sk.up, -8), sk.fwd, -sk.b["hw"] * 0.9),
                      _add(_add(waist, sk.up, -8), sk.fwd, sk.b["hw"] + 0.5)])
            pen.fill(rounded_poly(e, 2), opts.get("ephod", "#3a62a8"))
            bp = _add(_add(sk.neck, sk.up, -9), sk.fwd, 1.5)
            pen.fill(rounded_poly([_add(bp, (-4.5, -4.5)), _add(bp, (4.5, -4.5)), _add(bp, (4.5, 5)), _add(bp, (-4.5, 5))], 1),
                     "#e2b23a")
            cols = ["#c0392b", "#27ae60", "#2e86c1", "#8e44ad"]
            for i in range(4):
                for j in range(3):
                    q = _add(bp, (-3 + j * 3, -3 + i * 2.3))
                    pen.flat(ellipse_d(q[0], q[1], 0.9, 0.8), cols[(i + j) % 4])
        if outfit in ("armour", "roman"):
            metal = trim or "#b8863b"
            a = hull([_add(sk.sh_n, sk.fwd, -2.2), _add(sk.sh_f, sk.fwd, 2.2), _add(_add(sk.neck, sk.up, -8), sk.fwd, sk.b["sw"] * 0.8),
                      _add(sk.pelvis, sk.fwd, -sk.b["hw"] * 1.1), _add(sk.pelvis, sk.fwd, sk.b["hw"] * 1.15)])
            pen.fill(rounded_poly(a, 2.5), metal)
            lo = min(p[1] for p in a)
            hi = max(p[1] for p in a)
            for i in range(1, 6):
                y = lo + (hi - lo) * i / 6
                # Each row spans the plate where it crosses the row, not its bounding box, so a
                # plate leaning with the body keeps its rows inside it.
                x0, x1 = _crossing(a, y)
                if outfit == "armour":      # scales
                    x = x0 + 2
                    row = ""
                    while x < x1 - 3:
                        row += f"M{num(x)} {num(y)} q1.5 2 3 0 "
                        x += 3
                    if row:
                        pen.line(row, darker(metal, 0.3), w=pen.lw * 0.6)
                elif x1 - x0 > 2:
                    pen.line(f"M{num(x0 + 1)} {num(y)} L{num(x1 - 1)} {num(y)}", darker(metal, 0.3), w=pen.lw * 0.7)
        elif outfit not in ("loincloth", "grave"):
            if outfit == "camel":
                camel_hair(pen, sk, main, length, od["flare"])
            # the belt or sash at the waist (a wide one of leather on the camel's hair)
            wl = _add(waist, sk.fwd, -sk.b["hw"] * 1.2)
            wr = _add(waist, sk.fwd, sk.b["hw"] * 1.25)
            bw = 1.6 if outfit == "camel" else 1.0
            if opts.get("belt") is not False:     # a body bowed far forward reads better ungirded than with a belt slanting across it
                pen.line(f"M{_pt(wl)} L{_pt(wr)}", INK, w=3.4 * bw)
                pen.line(f"M{_pt(wl)} L{_pt(wr)}", belt, w=2.2 * bw)
    if opts.get("tassels"):     # the tassels of a devout man's garment, at its corners
        tc = opts.get("tassels") if isinstance(opts.get("tassels"), str) else "#2a4a9a"
        for q in (hem[0], hem[-1]) if outfit != "grave" else ():
            pen.line(f"M{_pt(q)} l0 5", INK, w=pen.lw * 2.6)
            pen.line(f"M{_pt(q)} l0 5", tc, w=pen.lw * 1.4)
            pen.fill(f"M{_pt(_add(q, (0, 4.2)))} l-1.3 3.2 l2.6 0 Z", tc, shade=False)
    if opts.get("girded"):      # a sword in its scabbard hung from the belt at the near hip, hilt forward
        waist = _add(sk.pelvis, sk.up, 6)
        top = _add(waist, sk.fwd, -sk.b["hw"] * 0.9)
        down = _unit(_add(_add((0, 0), sk.up, -1), sk.fwd, -0.32))
        tip = _add(top, down, 22)
        sc = opts.get("scabbard", "#5a3a22")
        pen.line(f"M{_pt(top)} L{_pt(tip)}", INK, w=pen.lw * 2 + 3.8)
        pen.line(f"M{_pt(top)} L{_pt(tip)}", sc, w=3.8)
        pen.line(f"M{_pt(_add(top, down, 3))} L{_pt(_add(top, down, 5))} M{_pt(_add(tip, down, -3.5))} L{_pt(tip)}", "#b8863b", w=3.6)
        guard = _add(top, down, -1.5)
        side = (-down[1], down[0])
        pen.line(f"M{_pt(_add(guard, side, -3.5))} L{_pt(_add(guard, side, 3.5))}", INK, w=pen.lw * 2 + 1.6)
        pen.line(f"M{_pt(_add(guard, side, -3.5))} L{_pt(_add(guard, side, 3.5))}", "#b8863b", w=1.6)
        hilt = _add(guard, down, -5)
        pen.line(f"M{_pt(guard)} L{_pt(hilt)}", INK, w=pen.lw * 2 + 1.8)
        pen.line(f"M{_pt(guard)} L{_pt(hilt)}", "#6b3d22", w=1.8)
        pen.fill(ellipse_d(hilt[0], hilt[1], 1.7, 1.7), "#b8863b", shade=False)
        pen.mark(top, tip, hilt, r=3)
    if cloak and opts.get("cloak_front", True):   # the near edge of the cloak falls over the shoulder in front
        c1 = _add(sk.sh_n, sk.fwd, -3.8)
        hem = _hem_points(sk, min(1.0, length - 0.06), od["flare"] + 2)
        bottom = min(hem, key=lambda p: p[0] * f)
        drape = [c1, _add(sk.sh_n, sk.fwd, 1.2), _add(sk.pelvis, sk.fwd, -sk.b["hw"] * 0.4), bottom,
                 _add(bottom, sk.fwd, -2.5)]
        pen.fill(rounded_poly(drape, 2.5), cloak)
        if trim and outfit == "royal":
            pen.line(f"M{_pt(_add(sk.sh_n, sk.fwd, 1.2))} L{_pt(_add(sk.pelvis, sk.fwd, -sk.b['hw'] * 0.4))} L{_pt(bottom)}",
                     trim, w=1.6)
    wings_front(pen, sk, opts, "feet")
    if raised_far:
        far_arm()
    # --- neck and head
    pen.silhouette(capsule(sk.neck, _add(sk.head, (0, sk.b["R"] * 0.3)), 2.6, 2.4), limb_skin)
    if outfit not in ("grave", "eden"):
        # the neckline of the garment over the neck's foot
        pen.fill(f"M{_pt(_add(sk.neck, sk.fwd, -3.2))} Q{_pt(_add(_add(sk.neck, sk.up, -2.8), sk.fwd, 0.5))} "
                 f"{_pt(_add(sk.neck, sk.fwd, 3.2))} L{_pt(_add(_add(sk.neck, sk.up, -1.0), sk.fwd, 3.6))} "
                 f"L{_pt(_add(_add(sk.neck, sk.up, -1.0), sk.fwd, -3.6))} Z", main, outline=False, shade=False)
    if outfit == "grave":
        o["headwear"] = opts.get("headwear", "hood")
        o["head_colour"] = opts.get("head_colour", main)
        o["face_cloth"] = opts.get("face_cloth", main)
    if outfit == "eden" and hair == "long":
        hair_front(pen, sk, hair_colour)
    g = gaze(opts, (opts["x"] + sk.head[0] * scale, opts["y"] + sk.head[1] * scale), f)
    hsk = sk
    if g:
        u, turned = g
        if turned:      # the head turned over the shoulder, the body still facing on
            hsk = copy.copy(sk)
            hsk.f = -f
            hsk.p = dict(sk.p, lean=-sk.p.get("lean", 0))
        # the head nods toward what it looks at, a little; the eyes do the rest
        pitch = math.degrees(math.atan2(u[1], abs(u[0]) + 1e-6))
        o["head_tilt"] = o.get("head_tilt", 0) + max(-14.0, min(12.0, pitch * 0.45))
        if face not in LOOK_SHUT and not opts.get("gaze"):     # the eyes turn to it (an own gaze wins)
            o["gaze"] = (u[0] * hsk.f * 1.2, u[1] * 1.1)
    o["turn"] = face_turn(opts, g)
    draw_head(pen, hsk, o)
    wings_front(pen, sk, opts, "face")
    # --- near arm in front
    if hold.get("near", {}).get("prop") == "baby":     # the baby first: the near arm is round it
        hold_prop("n")
        wrist_n, fore_n = _arm(pen, sk, "n", o, main, sleeve, limb_skin, None)
    else:
        wrist_n, fore_n = _arm(pen, sk, "n", o, main, sleeve, limb_skin, None)
        hold_prop("n")
    _hand(pen, sk, "n", limb_skin, near_fist, fore_n, axes.get("n"))
    if opts.get("hairy"):       # Esaú: hair on the bare forearms and shins, in short strokes
        hc = darker(o["beard_colour"] if beard != "none" else hair_colour, 0.1)
        for a, b in ((sk.el_n, sk.ha_n), (sk.kn_n, sk.an_n), (sk.el_f, sk.ha_f)):
            u = _unit((b[0] - a[0], b[1] - a[1]))
            n = (-u[1], u[0])
            d = ""
            for t in (0.2, 0.4, 0.6):
                q = _add(_add(a, u, _len((b[0] - a[0], b[1] - a[1])) * t), n, sk.b["limb"] * 0.7 * sk.f)
                d += f"M{_pt(q)} l{num(n[0] * 1.6 + u[0] * 1.2)} {num(n[1] * 1.6 + u[1] * 1.2)} "
            pen.line(d, hc, w=pen.lw * 0.8)
    if opts.get("wounds"):      # the risen Jesús: the nail wounds in his palms and his feet
        _wound(pen, sk, "n", fore_n)
        for side in ("n", "f"):
            an = getattr(sk, "an_" + side)
            q = _add(_add(an, sk.fwd, 2.2 * sk.f * sk.f), (0, -0.2))
            pen.flat(ellipse_d(q[0], q[1], 1.0, 0.8), "#8a1c1c", op=0.95)
    if outfit == "grave":      # bands round the arm too
        for t in (0.3, 0.65):
            q = _add(sk.sh_n, (sk.el_n[0] - sk.sh_n[0], sk.el_n[1] - sk.sh_n[1]), t)
            pen.line(f"M{_pt(_add(q, (-3.6, -1.4)))} l7.2 2.8", darker(main, 0.28), w=pen.lw * 0.8)
        for t in (0.35, 0.75):
            q = _add(sk.el_n, (sk.ha_n[0] - sk.el_n[0], sk.ha_n[1] - sk.el_n[1]), t)
            pen.line(f"M{_pt(_add(q, (-3.4, 1.2)))} l6.8 -2.4", darker(main, 0.28), w=pen.lw * 0.8)
    if opts.get("bound"):      # cords tied round the body: across the chest, the waist and the shins
        cord = opts.get("cord", "#c9a66b")
        for q, w in ((_add(sk.neck, sk.up, -9), sk.b["sw"] * 0.75), (_add(sk.pelvis, sk.up, 4), sk.b["hw"] * 1.25),
                     ((sk.kn_n[0] * 0.4 + sk.an_n[0] * 0.6, sk.kn_n[1] * 0.4 + sk.an_n[1] * 0.6), sk.b["limb"] * 2.2)):
            a, b2 = _add(q, sk.fwd, -w), _add(q, sk.fwd, w)
            pen.line(f"M{_pt(a)} L{_pt(b2)}", INK, w=pen.lw * 2.2)
            pen.line(f"M{_pt(a)} L{_pt(b2)}", cord, w=pen.lw * 1.1)
    if opts.get("sores"):      # boils on the skin (Job): small sore spots on the face and the bare arms
        R = sk.b["R"]
        spots = [_add(sk.head, (f * R * 0.25, R * 0.35)), _add(sk.head, (-f * R * 0.05, -R * 0.45)),
                 _add(sk.el_n, (0.5, 1.2)), _add(sk.ha_n, (-f * 2.5, -2.5)), _add(sk.el_f, (0.5, 1.2)),
                 _add(sk.kn_n, (0, -3)) if hasattr(sk, "kn_n") else _add(sk.pelvis, (0, 8))]
        # and down the bare shins and forearms: each a raised boil, an angry rim round a dark head
        shins = ((sk.kn_n, sk.an_n), (sk.kn_f, sk.an_f))
        if opts.get("length", 0) >= 0.9:     # shins under a long garment: only the knee's spot and the arms
            shins = ()
            spots.pop()
        for a, b in shins + ((sk.el_n, sk.ha_n),):
            spots += [_add(a, (b[0] - a[0], b[1] - a[1]), t) for t in (0.3, 0.65)]
        for i, q in enumerate(spots):
            r = 1.5 if i % 3 else 1.9
            pen.flat(ellipse_d(q[0], q[1], r * 1.6, r * 1.3, 20), "#c8584a", op=0.4)
            pen.fill(ellipse_d(q[0], q[1], r * 0.75, r * 0.65), "#8e2a22", shade=False, outline=False)
    if opts.get("salt"):       # turned to salt: the figure crusted over, glinting crystals and cracks on it
        _salt_crust(pen, sk)
    svg, box = place(pen, opts["x"], opts["y"])
    look = (age, skin, hair, hair_colour, beard, o["beard_colour"] if beard != "none" else "", outfit, main,
            cloak or "", o["headwear"], o["head_colour"] if o["headwear"] != "none" else "")
    # the face alone, as a reader tells two people apart at a glance: its shape, its hair and beard
    face_look = (age, hair if o["headwear"] in ("none", "crown", "wreath") else "", beard,
                 o["beard_colour"] if beard != "none" else "", o["beard_shape"] if beard != "none" else "",
                 o["head_shape"], o["nose"], o["brow"], o["eyes"], o["headwear"], o["lashes"], o["lips"])
    rec = dict(kind="person", who=opts.get("who"), box=box, scale=scale, look=look, face_look=face_look, props=[],
               skin_on=(skin, main) if outfit not in ("eden", "grave", "loincloth") and not opts.get("salt") else None)
    for r in records:
        r["grip"] = (opts["x"] + r["grip"][0] * scale, opts["y"] + r["grip"][1] * scale)
        r["hand"] = (opts["x"] + r["hand"][0] * scale, opts["y"] + r["hand"][1] * scale)
        xs = [opts["x"] + p[0] * scale for p in r["pts"]]
        ys = [opts["y"] + p[1] * scale for p in r["pts"]]
        r["box"] = (min(xs), min(ys), max(xs), max(ys))
        del r["pts"]
        rec["props"].append(r)
    # the hands' points in picture pixels, for things a composition puts into a hand
    rec["hands"] = {s: (opts["x"] + hand_grip(sk, s)[0] * scale, opts["y"] + hand_grip(sk, s)[1] * scale)
                    for s in ("n", "f")}
    rec["head"] = (opts["x"] + sk.head[0] * scale, opts["y"] + sk.head[1] * scale)
    rec["seat"] = (opts["x"], opts["y"] + (sk.pelvis[1] + hip_drop(sk)) * scale)
    if outfit == "eden":     # unclothed: the checks ask for something drawn in front of the hips
        rec["bare_hips"] = (opts["x"] + sk.pelvis[0] * scale, opts["y"] + (sk.pelvis[1] + 2) * scale)
    return svg, rec


def baby(doc, opts, scale):
    pen = Pen(doc, scale)
    skin = SKIN.get(opts.get("skin", "olive"), opts.get("skin", "olive"))
    baby_bundle(pen, 0, -7, opts.get("main", "#efe6d2"), skin, opts.get("angle", 0) * opts.get("facing", 1))
    if opts.get("facing", 1) < 0:
        inner = "".join(pen.parts)
        pen.parts = [f'<g transform="scale(-1 1)">{inner}</g>']
        pen.points = [(-x, y) for x, y in pen.points]
    svg, box = place(pen, opts["x"], opts["y"])
    look = ("baby", skin, opts.get("main", "#efe6d2"))
    return svg, dict(kind="person", who=opts.get("who"), box=box, scale=scale, look=look, props=[], hands={},
                     head=(opts["x"], opts["y"]), seat=(opts["x"], opts["y"]))


# ---------------------------------------------------------------- animals

ANIMALS = {
    # name: body length, shoulder height (body units), colour
    "sheep": dict(L=46, H=36, col="#f1ece0", face="#3b3029"),
    "lamb": dict(L=30, H=27, col="#f6f2e8", face="#5a4638"),
    "ram": dict(L=50, H=44, col="#e9e1cf", face="#4a3a2e", horns=True),
    "goat": dict(L=44, H=42, col="#6b5040", face="#5a4030"),
    "lion": dict(L=95, H=62, col="#d39a4a", face="#d39a4a", mane="#8a4e22"),
    "lioness": dict(L=88, H=58, col="#d7a660", face="#d7a660"),
    "donkey": dict(L=78, H=72, col="#8e8a86", face="#8e8a86", ears=True),
    "camel": dict(L=110, H=120, col="#c9a06a", face="#c9a06a", hump=True),
    "ox": dict(L=110, H=88, col="#8a5a34", face="#8a5a34", horns_ox=True),
    "deer": dict(L=70, H=62, col="#a8703e", face="#a8703e", antlers=True),
    "horse": dict(L=96, H=96, col="#8a5230", face="#8a5230", horse=True),
}


def animal_body(pen, name, x, y, f, o):
    """A four-legged animal standing on y at x (its middle), facing f, in body units."""
    a = ANIMALS[name]
    L, H = a["L"], a["H"]
    col = o.get("colour", a["col"])
    face = o.get("face", a["face"])
    woolly = name in ("sheep", "lamb", "ram")
    legh = H * (0.3 if woolly else 0.42 if name not in ("camel", "donkey", "deer", "horse") else 0.55)
    by = y - legh - (H - legh) * 0.45          # body centre
    bry = (H - legh) * 0.55
    brx = L * 0.5
    fx = lambda dx: x + f * dx
    lw = max(1.6, L * (0.038 if woolly else 0.055))
    lying = o.get("lying")
    if lying:
        legh = H * 0.12
        by = y - bry
    legs = [(-brx * 0.62, 1, "hind"), (brx * 0.55, 1, "fore"), (-brx * 0.48, 0, "hind"), (brx * 0.68, 0, "fore")]

    def leg(dx, kind, colour):
        top = (fx(dx), by + bry * 0.2)
        knee_y = y - legh * 0.45
        if kind == "hind":      # the hock bends back
            knee = (fx(dx - lw * 0.9), knee_y)
        else:
            knee = (fx(dx + lw * 0.2), knee_y)
        foot_p = (fx(dx + (lw * 0.3 if kind == "hind" else 0)), y - 1.4)
        if o.get("gallop"):     # at full stretch: forelegs reaching and folded, hind legs thrown back
            if kind == "fore":
                knee = (fx(dx + lw * 2.4), y - legh * 0.6)
                foot_p = (fx(dx + lw * 1.0), y - legh * 0.22)
            else:
                knee = (fx(dx - lw * 2.0), y - legh * 0.5)
                foot_p = (fx(dx - lw * 4.0), y - legh * 0.2)
        t = 1.15 if woolly else 1.7
        pen.fill(limb(top, knee, foot_p, lw * t, lw * 0.85 if woolly else lw * 0.95, lw * 0.75 if woolly else lw * 0.8), colour)
        if name in ("lion", "lioness"):
            pen.fill(ellipse_d(foot_p[0] + f * lw * 0.4, y - lw * 0.6, lw * 1.2, lw * 0.7), colour)
        else:
            pen.fill(ellipse_d(foot_p[0], y - 1.2, lw * 0.9, 1.4), "#3a2a22", shade=False)
    # far legs first, darker
    woolly_legs = mix(face, col, 0.35) if woolly else col
    for dx, near, kind in legs:
        if near or lying:
            continue
        leg(dx, kind, darker(woolly_legs, 0.14))
    if name in ("lion",) and o.get("tail", True):
        pen.line(f"M{num(fx(-brx * 0.9))} {num(by - bry * 0.2)} Q{num(fx(-brx * 1.4))} {num(by + bry * 0.3)} "
                 f"{num(fx(-brx * 1.35))} {num(by - bry * 0.6)}", INK, w=lw * 0.9)
        pen.line(f"M{num(fx(-brx * 0.9))} {num(by - bry * 0.2)} Q{num(fx(-brx * 1.4))} {num(by + bry * 0.3)} "
                 f"{num(fx(-brx * 1.35))} {num(by - bry * 0.6)}", col, w=lw * 0.5)
        pen.fill(ellipse_d(fx(-brx * 1.35), by - bry * 0.65, lw * 0.8, lw * 1.1), a.get("mane", darker(col, 0.3)))
    elif not woolly and name != "camel":
        pen.line(f"M{num(fx(-brx * 0.95))} {num(by - bry * 0.3)} q{num(-f * lw)} {num(bry * 0.6)} {num(-f * lw * 0.6)} {num(bry * 1.1)}",
                 darker(col, 0.3), w=lw * 0.6)
    # body: chest, belly and haunch
    if woolly:
        d = ""
        for i in range(9):
            ang = math.radians(i * 40)
            d += ellipse_d(fx(math.cos(ang) * brx * 0.82), by + math.sin(ang) * bry * 0.78, brx * 0.32, bry * 0.42) + " "
        d += ellipse_d(fx(0), by, brx * 0.9, bry * 0.95)
        pen.silhouette(d, col)
    else:
        d = ellipse_d(fx(0), by + bry * 0.05, brx * 0.82, bry * 0.85)
        d += " " + ellipse_d(fx(brx * 0.45), by - bry * 0.05, brx * 0.48, bry * 0.95)
        d += " " + ellipse_d(fx(-brx * 0.5), by - bry * 0.08, brx * 0.46, bry * 0.92)
        if a.get("hump"):
            d += " " + ellipse_d(fx(-brx * 0.05), by - bry * 0.75, brx * 0.42, bry * 0.8)
        pen.silhouette(d, col)
    for dx, near, kind in legs:
        if not near or lying:
            continue
        leg(dx, kind, woolly_legs)
    # neck and head
    hx = brx * (1.05 if name not in ("camel",) else 1.2)
    if name == "camel":     # the neck bows forward and rises, the head held level
        base = (fx(brx * 0.8), by - bry * 0.1)
        bend = (fx(brx * 1.3), by - bry * 0.2)
        neck_top = (fx(brx * 1.55), by - bry * 1.3)
        pen.fill(limb(base, bend, neck_top, lw * 2.2, lw * 1.5, lw * 1.3), col)
        head_c = (neck_top[0] + f * lw * 1.6, neck_top[1] - lw * 0.4)
        pen.fill(capsule((neck_top[0] - f * lw * 0.6, neck_top[1] - lw * 0.4), (head_c[0] + f * lw * 2.2, head_c[1] + lw * 0.6),
                         lw * 1.4, lw * 1.0), col)
        pen.fill(ellipse_d(neck_top[0] - f * lw * 0.5, neck_top[1] - lw * 1.6, lw * 0.4, lw * 0.6), darker(col, 0.1))
    elif name in ("donkey", "deer", "ox", "goat", "horse"):
        neck_top = (fx(brx * (1.05 if name != "horse" else 1.0)), by - bry * (1.45 if name != "ox" else 0.5) - (lw * 1.5 if name == "horse" else 0))
        pen.silhouette(capsule((fx(brx * 0.6), by - bry * 0.05), neck_top, lw * 2.4, lw * 1.6), col)
        head_c = _add(neck_top, (f * lw * 0.6, lw * 0.3))
        muzzle = _add(head_c, (f * lw * 3.2, lw * 2.6))
        pen.silhouette(capsule(head_c, muzzle, lw * 1.6, lw * 1.15) + " " + ellipse_d(muzzle[0], muzzle[1], lw * 1.3, lw * 1.1), col)
        pen.flat(ellipse_d(muzzle[0], muzzle[1] + lw * 0.1, lw * 1.0, lw * 0.8), lighter(col, 0.3) if name == "donkey" else darker(col, 0.2), op=0.9)
        pen.flat(ellipse_d(muzzle[0] + f * lw * 0.5, muzzle[1] - lw * 0.2, lw * 0.22, lw * 0.16), INK)
    else:
        head_c = (fx(hx), by - bry * 0.5)
        r = bry * (0.55 if name not in ("lion", "lioness") else 0.6)
        if a.get("mane"):
            md = ""
            for i in range(10):
                ang = math.radians(i * 36)
                md += ellipse_d(head_c[0] + math.cos(ang) * r * 1.05, head_c[1] + math.sin(ang) * r * 1.05, r * 0.55, r * 0.55) + " "
            md += ellipse_d(head_c[0], head_c[1], r * 1.2, r * 1.2)
            pen.silhouette(md, a["mane"])
        if name in ("lion", "lioness"):
            hx0, hy0 = head_c
            P = lambda dx, dy: (hx0 + f * dx * r, hy0 + dy * r)
            roar = not o.get("mouth_shut", True)
            # a small round ear on top, the head in profile with its muzzle forward
            pen.fill(ellipse_d(*P(-0.25, -0.72), r * 0.22, r * 0.22), darker(face, 0.1))
            prof = [P(-0.55, -0.55), P(0.15, -0.78), P(0.75, -0.5), P(1.2, -0.12), P(1.3, 0.22), P(1.05, 0.45),
                    P(0.5, 0.62 if not roar else 0.5), P(-0.2, 0.68), P(-0.7, 0.3)]
            pen.fill(f"M{_pt(prof[0])} " + smooth(prof + [prof[0]]) + " Z", face)
            if roar:      # the jaws apart, teeth showing
                pen.fill(f"M{_pt(P(0.45, 0.3))} L{_pt(P(1.25, 0.25))} L{_pt(P(1.0, 0.9))} L{_pt(P(0.4, 0.75))} Z", "#6a2424")
                pen.fill(f"M{_pt(P(1.0, 0.27))} l{num(-f * r * 0.08)} {num(r * 0.22)} l{num(-f * r * 0.08)} {num(-r * 0.22)} Z",
                         "#fbf6ee", shade=False)
                pen.fill(f"M{_pt(P(0.45, 0.66))} L{_pt(P(1.0, 0.85))} L{_pt(P(0.95, 1.0))} L{_pt(P(0.4, 0.86))} Z", face)
            else:
                pen.line(f"M{_pt(P(0.55, 0.42))} Q{_pt(P(0.85, 0.5))} {_pt(P(1.15, 0.34))}")
            pen.flat(ellipse_d(*P(0.95, 0.12), r * 0.3, r * 0.2), lighter(face, 0.3), op=0.8)
            pen.fill(f"M{_pt(P(1.12, -0.1))} L{_pt(P(1.34, -0.06))} L{_pt(P(1.3, 0.12))} Z", "#4a2a1a", shade=False)
            if o.get("asleep"):
                pen.line(f"M{_pt(P(0.35, -0.22))} q{num(f * r * 0.14)} {num(r * 0.1)} {num(f * r * 0.28)} 0")
            else:
                pen.fill(ellipse_d(*P(0.45, -0.24), r * 0.14, r * 0.1), "#f2d060", shade=False)
                pen.flat(ellipse_d(*P(0.5, -0.24), r * 0.06, r * 0.08), INK)
                pen.line(f"M{_pt(P(0.25, -0.45 if roar else -0.4))} L{_pt(P(0.62, -0.34 if roar else -0.42))}", w=pen.lw * 1.2)
        else:
            pen.silhouette(ellipse_d(head_c[0] + f * r * 0.2, head_c[1] + r * 0.1, r * 0.95, r * 0.8, 0) + " "
                           + ellipse_d(head_c[0] + f * r * 0.75, head_c[1] + r * 0.35, r * 0.55, r * 0.45), face)
    if lying and woolly:    # the forelegs folded under the chest, a hoof showing; the hind ones tucked away
        leg_c = darker(woolly_legs, 0.05)
        pen.fill(capsule((fx(brx * 0.3), y - lw * 1.5), (fx(brx * 0.78), y - lw * 0.9), lw * 0.95, lw * 0.8), leg_c)
        pen.fill(ellipse_d(fx(brx * 0.82), y - lw * 0.9, lw * 0.8, lw * 0.7), "#3a2a22", shade=False)
        pen.fill(ellipse_d(fx(-brx * 0.7), y - lw * 0.9, lw * 1.2, lw * 0.8), leg_c)
    elif lying:   # front paws stretched out under the chin, the haunch's paw tucked in
        pen.fill(capsule((fx(brx * 0.5), y - lw * 1.1), (fx(brx * 1.25), y - lw * 0.9), lw * 1.1, lw * 1.0), col)
        pen.fill(ellipse_d(fx(-brx * 0.55), y - lw * 1.0, lw * 1.6, lw * 1.0), darker(col, 0.05))
        del paw
    # eye and ears
    eye = (head_c[0] + f * lw * 0.7, head_c[1] - lw * 0.1) if name in ("camel", "donkey", "deer", "ox", "goat", "horse") else \
          (head_c[0] + f * bry * 0.3, head_c[1] - bry * 0.05)
    if name in ("lion", "lioness"):
        pass
    elif o.get("asleep") or o.get("face_calm"):
        pen.line(f"M{_pt(_add(eye, (-1, 0)))} q1 1 2 0", INK, w=pen.lw)
    else:
        pen.flat(ellipse_d(eye[0], eye[1], max(0.9, lw * 0.35), max(1.0, lw * 0.4)), INK)
    if a.get("ears"):
        for k in (0, 1):
            pen.silhouette(capsule(_add(head_c, (-f * lw * (0.2 + k * 0.6), -lw * 0.9)), _add(head_c, (-f * lw * (1.0 + k * 1.6), -lw * 4.6)),
                                   lw * 0.65, lw * 0.45), darker(col, 0.05 * k))
    if name in ("sheep", "lamb", "ram"):
        pen.fill(ellipse_d(head_c[0] - f * bry * 0.35, head_c[1] - bry * 0.25, bry * 0.3, bry * 0.14, -20 * f), face)
    if a.get("horns"):
        hcx, hcy = head_c[0] - f * bry * 0.2, head_c[1] - bry * 0.15
        pen.line(f"M{num(hcx)} {num(hcy - bry * 0.3)} a{num(bry * 0.38)} {num(bry * 0.38)} 0 1 {0 if f > 0 else 1} "
                 f"{num(-f * bry * 0.2)} {num(bry * 0.65)} a{num(bry * 0.2)} {num(bry * 0.2)} 0 1 {0 if f > 0 else 1} "
                 f"{num(f * bry * 0.1)} {num(-bry * 0.3)}", "#c8b48a", w=bry * 0.2)
    if a.get("horns_ox"):
        pen.line(f"M{_pt(_add(head_c, (-f * lw * 1.2, -lw * 1.2)))} q{num(-f * lw * 2)} {num(-lw * 2)} {num(-f * lw * 0.5)} {num(-lw * 3.5)}",
                 "#e8dcc0", w=lw * 0.7)
    if a.get("antlers"):
        base = _add(head_c, (-f * lw * 0.8, -lw * 1.1))
        pen.line(f"M{_pt(base)} l{num(-f * lw * 1.2)} {num(-lw * 4)} m{num(f * lw * 0.4)} {num(lw * 1.6)} l{num(f * lw * 1.5)} {num(-lw * 1.2)} "
                 f"m{num(-f * lw * 1.7)} {num(-lw * 0.8)} l{num(-f * lw * 1.4)} {num(-lw * 1.1)}", "#6b4a2a", w=lw * 0.55)
    if a.get("horse"):      # the flowing mane, short pricked ears and a long tail
        mane = o.get("mane", darker(col, 0.45))
        nb = (fx(brx * 0.55), by - bry * 0.75)
        md = ""
        for i in range(5):
            t = i / 4
            q = (nb[0] + (neck_top[0] - nb[0]) * t - f * lw * 0.9, nb[1] + (neck_top[1] - nb[1]) * t)
            md += ellipse_d(q[0], q[1], lw * 1.0, lw * 1.5, -30 * f) + " "
        pen.silhouette(md, mane)
        pen.silhouette(capsule(_add(head_c, (-f * lw * 0.3, -lw * 0.9)), _add(head_c, (-f * lw * 0.1, -lw * 2.6)), lw * 0.6, lw * 0.35), col)
        tl = (fx(-brx * 0.95), by - bry * 0.55)
        pen.silhouette(f"M{_pt(tl)} Q{num(fx(-brx * 1.35))} {num(by)} {num(fx(-brx * 1.2))} {num(by + bry * 1.3)} "
                       f"L{num(fx(-brx * 1.0))} {num(by + bry * 1.1)} Q{num(fx(-brx * 1.05))} {num(by)} {num(fx(-brx * 0.85))} {num(by - bry * 0.3)} Z", mane)
        if o.get("fire"):   # a horse of fire: flames along its back and mane
            for i in range(6):
                flame(pen, fx(-brx * 0.8 + i * brx * 0.36), by - bry * (0.8 if i < 4 else 1.2 + (i - 4) * 0.5), 1.3)
        if o.get("harness"):
            hc = o.get("harness_colour", "#7a2a22")
            pen.line(f"M{_pt(_add(head_c, (f * lw * 2.4, lw * 1.6)))} L{num(fx(brx * 0.2))} {num(by - bry * 0.2)}", hc, w=lw * 0.4)
            pen.line(f"M{num(fx(brx * 0.55))} {num(by - bry * 0.75)} L{num(fx(brx * 0.45))} {num(by + bry * 0.8)}", hc, w=lw * 0.55)
        if o.get("saddle"):     # a royal cloth over its back
            sc = o.get("saddle_colour", "#7a3a8c")
            pen.fill(f"M{num(fx(-brx * 0.45))} {num(by - bry * 0.8)} Q{num(fx(0))} {num(by - bry * 1.05)} {num(fx(brx * 0.35))} {num(by - bry * 0.85)} "
                     f"L{num(fx(brx * 0.3))} {num(by + bry * 0.25)} L{num(fx(-brx * 0.4))} {num(by + bry * 0.25)} Z", sc)
            pen.line(f"M{num(fx(-brx * 0.4))} {num(by + bry * 0.2)} L{num(fx(brx * 0.3))} {num(by + bry * 0.2)}", "#e2b23a", w=lw * 0.5)
    if name == "donkey":   # the mane and the dark cross of a donkey
        pen.line(f"M{num(fx(brx * 0.7))} {num(by - bry * 0.6)} L{num(fx(-brx * 0.3))} {num(by - bry * 0.85)}", "#4a4642", w=lw * 0.5)
    top = min(head_c[1] - lw * 5, by - bry * 1.9)
    tail = 1.45 if name == "lion" else 1.3 if name == "horse" else 1.08
    pen.mark((fx(-brx * tail), top), (fx(hx + lw * 2.5 + bry * 0.5), y))


# ---------------------------------------------------------------- beasts drawn from their own profile

# Each species by its own outline (facing right, ground y = 0, in design units; k scales them to
# body units): the body, neck and head as one silhouette, and each leg along its own joints
# (shoulder or hip, knee or hock, fetlock, hoof or paw) with its own thickness.
BEASTS = {
    "horse": dict(
        k=1.2, seat=(-4, -63),
        body=[(-44, -58), (-30, -66), (-6, -62), (16, -66), (28, -76), (38, -90), (42, -93), (47, -90),
              (60, -74), (62, -69), (57, -66), (49, -70), (40, -72), (35, -60), (34, -46), (20, -38),
              (-8, -37), (-30, -40), (-45, -50)],
        legs=[("hind", [(-32, -46), (-37, -30), (-40, -17), (-37, -5), (-36, 0)], (5.5, 3.2, 2.2, 2.0)),
              ("fore", [(24, -42), (26, -30), (27, -17), (27, -5), (28, 0)], (4.6, 2.8, 2.2, 2.0))],
        far_dx=(7, -6), eye=(48, -83), nose=(59, -71), ears=[((41, -92), (39, -101)), ((44, -91), (45, -100))],
        mane="crest", tail="long", hoof=True),
    "donkey": dict(
        k=0.95, seat=(-4, -60),
        body=[(-42, -56), (-28, -62), (-4, -60), (14, -62), (26, -70), (36, -84), (42, -86), (48, -82),
              (62, -68), (63, -61), (56, -58), (46, -62), (38, -66), (33, -54), (32, -44), (18, -36),
              (-8, -35), (-30, -38), (-43, -48)],
        legs=[("hind", [(-31, -44), (-35, -28), (-38, -16), (-35, -5), (-34, 0)], (5.5, 3.2, 2.4, 2.2)),
              ("fore", [(23, -40), (24, -28), (25, -16), (25, -5), (26, 0)], (4.8, 3.0, 2.4, 2.2))],
        far_dx=(7, -6), eye=(47, -77), nose=(60, -64), ears=[((38, -84), (30, -108)), ((42, -85), (40, -109))],
        mane="brush", tail="tuft", hoof=True, muzzle="#d8d2c8", cross=True),
    "deer": dict(
        k=0.95, seat=None,
        body=[(-40, -52), (-28, -58), (-4, -55), (16, -58), (24, -66), (30, -82), (34, -88), (40, -86),
              (52, -76), (52, -72), (46, -71), (38, -76), (32, -66), (30, -50), (18, -36), (-8, -36),
              (-30, -38), (-41, -46)],
        legs=[("hind", [(-30, -42), (-34, -28), (-38, -16), (-35, -4), (-34, 0)], (4.6, 2.4, 1.6, 1.5)),
              ("fore", [(22, -40), (23, -27), (24, -15), (24, -4), (25, 0)], (3.8, 2.2, 1.6, 1.5))],
        far_dx=(6, -5), eye=(40, -82), nose=(51, -74), ears=[((33, -87), (24, -94)), ((36, -88), (30, -97))],
        antlers=True, tail="flag", hoof=True, belly="#e8d2b0"),
    "camel": dict(
        k=1.05, seat=(-6, -108),
        body=[(-44, -72), (-36, -82), (-20, -96), (-6, -104), (8, -98), (18, -84), (30, -80), (42, -74),
              (52, -72), (58, -82), (60, -96), (64, -100), (72, -100), (84, -95), (85, -90), (78, -88),
              (68, -88), (62, -80), (58, -66), (46, -58), (32, -56), (22, -54), (0, -52), (-24, -54),
              (-40, -60)],
        legs=[("hind", [(-32, -58), (-34, -40), (-38, -26), (-35, -6), (-34, 0)], (6.0, 3.2, 2.6, 3.4)),
              ("fore", [(22, -54), (24, -40), (25, -27), (25, -6), (26, 0)], (5.0, 3.0, 2.6, 3.4))],
        far_dx=(7, -6), eye=(72, -95), nose=(84, -92), ears=[((64, -99), (62, -104))],
        tail="rope", hoof=False, pad=True, knees=True),
    "lion": dict(
        k=1.0, seat=None,
        body=[(-46, -46), (-34, -54), (-10, -50), (18, -57), (34, -54), (42, -40), (36, -24), (26, -20),
              (12, -27), (-4, -30), (-22, -30), (-36, -26), (-46, -34)],
        legs=[("hind", [(-32, -42), (-38, -30), (-44, -16), (-39, -4), (-37, 0)], (11.0, 6.4, 4.4, 4.2)),
              ("fore", [(27, -40), (29, -28), (30, -14), (30, -4), (31, 0)], (8.4, 5.8, 4.6, 4.4))],
        far_dx=(8, -8), head="lion", tail="lion", paws=True),
    "lioness": dict(
        k=0.95, seat=None,
        body=[(-46, -44), (-28, -50), (0, -48), (22, -52), (34, -48), (40, -38), (36, -27), (24, -23),
              (0, -23), (-26, -25), (-44, -33)],
        legs=[("hind", [(-32, -38), (-38, -25), (-42, -13), (-38, -4), (-36, 0)], (7.5, 4.6, 3.4, 3.3)),
              ("fore", [(26, -36), (28, -25), (29, -13), (29, -4), (30, 0)], (6.0, 4.2, 3.4, 3.3))],
        far_dx=(8, -7), head="lioness", tail="lion", paws=True),
}


def _taper(pen, pts, radii, colour):
    """A leg along its joints: tapered capsules joined at each joint, one outline round the whole."""
    d = " ".join(capsule(pts[i], pts[i + 1], radii[min(i, len(radii) - 1)], radii[min(i + 1, len(radii) - 1)])
                 for i in range(len(pts) - 1))
    pen.silhouette(d, colour)


def _lion_head(pen, P, k, col, mane, o, lioness=False):
    """A lion's head in three-quarter view: mane ruff, face with eye, nose and muzzle."""
    roar = o.get("mouth_shut") is False
    c = P(44, -52)
    r = 13 * k
    if not lioness:
        md = ""
        for i in range(14):
            a = math.radians(i * 360 / 14)
            md += ellipse_d(c[0] + math.cos(a) * r * 1.05, c[1] + math.sin(a) * r * 1.05, r * 0.42, r * 0.42) + " "
        md += ellipse_d(c[0], c[1], r * 1.15, r * 1.15)
        pen.silhouette(md, mane)
        pen.fill(ellipse_d(*P(38, -66), r * 0.22, r * 0.22), darker(col, 0.12))
    else:
        pen.fill(ellipse_d(*P(38, -62), r * 0.2, r * 0.22), darker(col, 0.12))
    face = [P(38, -62), P(46, -64), P(54, -58), P(58, -50), P(56, -42), P(48, -38), P(40, -42), P(36, -52)]
    pen.fill(f"M{_pt(face[0])} " + smooth(face + [face[0]]) + " Z", col)
    pen.flat(ellipse_d(*P(53, -46), r * 0.36, r * 0.26), lighter(col, 0.4), op=0.9)
    # nose: a dark rounded triangle at the tip of the muzzle
    n = P(57, -51)
    pen.fill(f"M{_pt(_add(n, (-2.4 * k, -1.6 * k)))} L{_pt(_add(n, (2.4 * k, -1.6 * k)))} L{_pt(_add(n, (0, 1.6 * k)))} Z",
             "#4a2a1a", shade=False)
    e = P(49, -56)
    if o.get("asleep"):
        pen.line(f"M{_pt(_add(e, (-2 * k, 0)))} q{num(2 * k)} {num(1.4 * k)} {num(4 * k)} 0")
    else:
        pen.fill(ellipse_d(e[0], e[1], 1.9 * k, 1.5 * k), "#f2d060", shade=False)
        pen.flat(ellipse_d(e[0] + 0.3 * k, e[1], 0.9 * k, 1.2 * k), INK)
        if roar:        # brows drawn down in anger
            pen.line(f"M{_pt(_add(e, (-2.6 * k, -2.4 * k)))} L{_pt(_add(e, (2.4 * k, -2.0 * k)))}", w=pen.lw * 1.1)
        else:           # at peace: the brow a soft arch over the eye
            pen.line(f"M{_pt(P(47, -59))} Q{_pt(P(49.5, -61))} {_pt(P(52, -59.4))}", w=pen.lw * 0.9)
    if roar and o.get("fierce"):     # jaws wide, fangs bared, the brow and muzzle wrinkled in a snarl
        pen.fill(f"M{_pt(P(46, -45))} L{_pt(P(60, -48))} L{_pt(P(57, -31))} L{_pt(P(45, -37))} Z", "#5a1a1a")
        pen.flat(f"M{_pt(P(48, -36.5))} Q{_pt(P(52, -37))} {_pt(P(56, -33))} L{_pt(P(52, -33))} Z", "#c05060")
        for a, b2, c2 in (((50, -46), (51.2, -41), (52.4, -46.4)), ((56, -47.4), (56.8, -42.4), (58, -47.8)),
                          ((48.5, -37.6), (49.8, -41.8), (51, -37)), ((54, -34.6), (55.2, -38.8), (56.2, -34))):
            pen.fill(f"M{_pt(P(*a))} L{_pt(P(*b2))} L{_pt(P(*c2))} Z", "#fbf6ee", shade=False)
        pen.line(f"M{_pt(P(44, -60))} L{_pt(P(50, -58))} L{_pt(P(54, -60))} M{_pt(P(52, -54))} q{num(1.5 * k)} {num(-1 * k)} {num(3 * k)} 0 "
                 f"M{_pt(P(53, -51.5))} q{num(1.5 * k)} {num(-1 * k)} {num(3 * k)} 0", w=pen.lw * 1.1)
    elif roar:
        pen.fill(f"M{_pt(P(48, -44))} L{_pt(P(58, -46))} L{_pt(P(55, -36))} L{_pt(P(47, -39))} Z", "#6a2424")
        for tx in (50, 55):
            pen.fill(f"M{_pt(P(tx, -45.5))} l{num(1.0 * k)} {num(2.6 * k)} l{num(1.0 * k)} {num(-2.6 * k)} Z", "#fbf6ee", shade=False)
    else:
        pen.line(f"M{_pt(P(57, -49))} L{_pt(P(56, -45))} M{_pt(P(50, -43))} Q{_pt(P(53, -41))} {_pt(P(56, -45))}")


def beast(pen, name, x, y, f, o):
    """A four-legged animal of BEASTS standing on y at x (its middle), facing f, in body units;
    returns its seat (where a rider sits, body units from x, y) or None."""
    b = BEASTS[name]
    a = ANIMALS[name]
    k = b["k"]
    col = o.get("colour", a["col"])
    lying = bool(o.get("lying")) and b.get("paws")
    drop = 20 if lying else 0       # a big cat lying down: the body lowered onto its folded legs
    if o.get("gallop") and o.get("shadow", True) is not False:
        # at full stretch the legs are drawn up under the body: lower it until a hoof meets the ground
        drop = -max(pts[0][1] + (31 if kind == "fore" else 32) for kind, pts, _ in b["legs"])
    P = lambda dx, dy: (x + f * dx * k, y + (dy + drop) * k)
    far = darker(col, 0.16)
    legs = b["legs"]
    if lying:       # forelegs stretched out along the ground, the hind leg folded under the haunch
        legs = [("hind", [(-32, -40), (-42, -30), (-30, -23), (-16, -22)], (11.0, 6.0, 4.4, 4.2)),
                ("fore", [(26, -38), (34, -28), (46, -23), (56, -22)], (8.4, 5.4, 4.6, 4.4))]

    def leg(kind, pts, radii, colour, dx):
        if o.get("gallop"):     # at full stretch: forelegs reaching and folded, hind legs thrown back
            top = pts[0]
            if kind == "fore":
                pts = [top, (top[0] + 10, top[1] + 10), (top[0] + 20, top[1] + 18), (top[0] + 14, top[1] + 28),
                       (top[0] + 18, top[1] + 31)]
            else:
                pts = [top, (top[0] - 6, top[1] + 14), (top[0] - 18, top[1] + 22), (top[0] - 30, top[1] + 30),
                       (top[0] - 33, top[1] + 32)]
        q = [P(px + dx, py) for px, py in pts]
        _taper(pen, q, [r * k for r in radii], colour)
        end = q[-1]
        if b.get("hoof"):
            pen.fill(f"M{_pt(_add(end, (-f * radii[-1] * k * 1.05, -2.6 * k)))} L{_pt(_add(end, (f * radii[-1] * k * 1.2, -2.6 * k)))} "
                     f"L{_pt(_add(end, (f * radii[-1] * k * 1.35, 0.2)))} L{_pt(_add(end, (-f * radii[-1] * k * 1.1, 0.2)))} Z",
                     "#3a2a22", shade=False)
        elif b.get("pad"):
            pen.fill(ellipse_d(end[0] + f * 1.2 * k, end[1] - 1.2 * k, radii[-1] * k * 1.35, 1.6 * k), darker(colour, 0.1))
        elif b.get("paws"):
            pen.fill(ellipse_d(end[0] + f * 1.8 * k, end[1] - 2.2 * k, radii[-1] * k * 1.45, 2.4 * k), colour)
            for t in (-0.5, 0.5):
                pen.line(f"M{_pt(_add(end, (f * (1.8 + t * 2.4) * k, -3.4 * k)))} l0 {num(2.2 * k)}", w=pen.lw * 0.7)
        if b.get("knees"):     # the camel's knobby knees
            pen.fill(ellipse_d(q[2][0], q[2][1], radii[2] * k * 1.35, radii[2] * k * 1.2), colour)
    # far legs first, a shade darker and a step along the body
    for (kind, pts, radii), dx in zip(legs, b["far_dx"] if not lying else (10, 8)):
        leg(kind, pts, radii, far, dx)
    # the tail behind the body
    tr = P(*b["body"][0])
    tail = b.get("tail")
    mane_col = o.get("mane", a.get("mane", darker(col, 0.45)))
    if tail == "long":
        pen.silhouette(f"M{_pt(tr)} Q{_pt(P(-58, -54))} {_pt(P(-56, -24))} L{_pt(P(-50, -22))} Q{_pt(P(-50, -46))} {_pt(P(-40, -56))} Z", mane_col)
    elif tail in ("tuft", "rope", "lion"):
        end = P(-54, -26) if tail != "lion" else P(-62, -30)
        ctrl = P(-52, -52) if tail != "lion" else P(-66, -50)
        pen.line(f"M{_pt(tr)} Q{_pt(ctrl)} {_pt(end)}", INK, w=2.2 * k)
        pen.line(f"M{_pt(tr)} Q{_pt(ctrl)} {_pt(end)}", col, w=1.2 * k)
        tuft = mane_col if tail == "lion" else darker(col, 0.4)
        pen.fill(ellipse_d(end[0], end[1] + 2 * k, 2.4 * k, 3.6 * k), tuft)
    elif tail == "flag":
        pen.fill(ellipse_d(*P(-42, -52), 3.2 * k, 4.5 * k, -30 * f), "#f4efe4")
    # the body, neck and head as one outline
    pts = [P(*p) for p in b["body"]]
    pen.fill(f"M{_pt(pts[0])} " + smooth(pts + [pts[0]]) + " Z", col)
    if b.get("belly"):
        bl = [P(-30, -40), P(-8, -38), P(18, -39), P(10, -44), P(-24, -44)]
        pen.flat(f"M{_pt(bl[0])} " + smooth(bl + [bl[0]]) + " Z", b["belly"], op=0.8)
    if b.get("cross"):     # the dark cross on a donkey's back and shoulders
        pen.line(f"M{_pt(P(-30, -59))} Q{_pt(P(-6, -59))} {_pt(P(14, -60))} M{_pt(P(6, -60))} L{_pt(P(2, -50))}", darker(col, 0.25), w=1.4 * k)
    # near legs over the body
    for kind, pts_, radii in legs:
        leg(kind, pts_, radii, col, 0)
    # the manes and heads
    if b.get("mane") == "crest":
        # a mane falling along the crest of the neck, its lower edge in locks
        pts_m = [P(41, -96), P(34, -89), P(26, -78), P(15, -68), P(10, -63), P(16, -60), P(21, -66), P(25, -64),
                 P(29, -72), P(33, -71), P(36, -80), P(40, -80), P(44, -90)]
        pen.fill(f"M{_pt(pts_m[0])} " + smooth(pts_m + [pts_m[0]]) + " Z", mane_col)
    elif b.get("mane") == "brush":
        pen.line(f"M{_pt(P(40, -86))} Q{_pt(P(28, -80))} {_pt(P(16, -64))}", darker(col, 0.45), w=2.6 * k)
    if b.get("head") in ("lion", "lioness"):
        _lion_head(pen, P, k, o.get("face", col), mane_col, o, lioness=b["head"] == "lioness")
    else:
        for base, tip in b.get("ears", []):
            bp_, tp = P(*base), P(*tip)
            pen.fill(capsule(bp_, tp, 2.4 * k, 0.9 * k) if name == "donkey" else
                     f"M{_pt(_add(bp_, (-f * 2.2 * k, 0)))} L{_pt(tp)} L{_pt(_add(bp_, (f * 2.2 * k, 0.6 * k)))} Z", col)
        if b.get("muzzle"):
            pen.flat(ellipse_d(*P(58, -64), 5.5 * k, 4.0 * k), b["muzzle"], op=0.9)
        n = P(*b["nose"])
        pen.flat(ellipse_d(n[0], n[1], 1.2 * k, 0.9 * k, 20 * f), INK)
        e = P(*b["eye"])
        if o.get("asleep") or o.get("face_calm"):
            pen.line(f"M{_pt(_add(e, (-1.4 * k, 0)))} q{num(1.4 * k)} {num(1.1 * k)} {num(2.8 * k)} 0", w=pen.lw)
        else:
            pen.flat(ellipse_d(e[0], e[1], 1.4 * k, 1.6 * k), INK)
            pen.flat(ellipse_d(e[0] + f * 0.4 * k, e[1] - 0.5 * k, 0.45 * k, 0.45 * k), "#ffffff")
        if b.get("antlers"):     # two antlers, each a beam with its tines
            for dx, c2 in ((0, "#7a5a36"), (4, "#6b4a2a")):
                base = P(34 + dx, -89)
                beam = [base, P(30 + dx, -100), P(32 + dx, -112), P(28 + dx, -122)]
                d = f"M{_pt(beam[0])} " + smooth(beam)
                d += f" M{_pt(P(30.5 + dx, -101))} L{_pt(P(38 + dx, -108))} M{_pt(P(31.6 + dx, -110))} L{_pt(P(38 + dx, -118))}"
                d += f" M{_pt(P(30.8 + dx, -104))} L{_pt(P(24 + dx, -110))}"
                pen.line(d, INK, w=2.6 * k)
                pen.line(d, c2, w=1.4 * k)
        if o.get("harness"):
            hc = o.get("harness_colour", "#7a2a22")
            if o.get("reins", True):
                pen.line(f"M{_pt(P(58, -68))} L{_pt(P(44, -84))} M{_pt(P(56, -66))} Q{_pt(P(34, -56))} {_pt(P(20, -56))}", hc, w=1.6 * k)
            else:   # a led horse: the headstall alone (noseband and cheek strap), held at the bit by whoever leads it
                pen.line(f"M{_pt(P(58, -68))} L{_pt(P(44, -84))} M{_pt(P(52, -76))} L{_pt(P(60, -72))}", hc, w=1.6 * k)
                pen.fill(ellipse_d(*P(56, -67), 1.5 * k, 1.5 * k), "#c9a040", shade=False)
        if o.get("crown") and b.get("ears"):    # the royal crown set on its head between the ears (Ester 6:8)
            c0 = P(42.5, -93)
            cw, ch = 5.5 * k, 4.2 * k
            pen.fill(f"M{num(c0[0] - cw)} {num(c0[1])} L{num(c0[0] - cw)} {num(c0[1] - ch)} L{num(c0[0] - cw / 2)} {num(c0[1] - ch * 0.55)} "
                     f"L{num(c0[0])} {num(c0[1] - ch * 1.15)} L{num(c0[0] + cw / 2)} {num(c0[1] - ch * 0.55)} L{num(c0[0] + cw)} {num(c0[1] - ch)} "
                     f"L{num(c0[0] + cw)} {num(c0[1])} Z", o.get("crown") if isinstance(o.get("crown"), str) else "#e2b23a")
            pen.flat(ellipse_d(c0[0], c0[1] - ch * 0.35, 0.9 * k, 0.9 * k), "#c0392b")
        if o.get("saddle"):     # a royal cloth over its back
            sc = o.get("saddle_colour", "#7a3a8c")
            sx0, sy0 = b["seat"]
            pen.fill(f"M{_pt(P(sx0 - 16, sy0 + 1))} Q{_pt(P(sx0, sy0 - 2))} {_pt(P(sx0 + 14, sy0 + 1))} L{_pt(P(sx0 + 12, sy0 + 22))} "
                     f"L{_pt(P(sx0 - 14, sy0 + 22))} Z", sc)
            pen.line(f"M{_pt(P(sx0 - 14, sy0 + 20))} L{_pt(P(sx0 + 12, sy0 + 20))}", "#e2b23a", w=1.4 * k)
        if o.get("fire"):   # a horse of fire: flames along its back and mane
            for i in range(6):
                q = P(-36 + i * 14, -64 - (i > 3) * 14 * (i - 3))
                flame(pen, q[0], q[1], 1.3)
    ends = {"long": (-56, -24), "tuft": (-56, -24), "rope": (-56, -24), "lion": (-64, -30), "flag": (-46, -52)}
    extra = [P(*ends[tail])] if tail in ends else []
    extra += [P(*t) for _, t in b.get("ears", [])]
    if b.get("antlers"):
        extra += [P(24, -112), P(42, -122)]
    if b.get("head") == "lion":
        extra += [P(44 + dx, -52 + dy) for dx, dy in ((-20, 0), (20, 0), (0, -20), (0, 20))]
    pen.mark(*pts, *extra, (x, y))
    return None if b["seat"] is None else (b["seat"][0] * k * f, b["seat"][1] * k)


def bird(pen, name, x, y, f, o):
    """Small birds by their true size: a dove about 12 long, a rooster about 22 tall."""
    if name == "dove":
        col = o.get("colour", "#f4f4f0")
        fly = o.get("flying", True)
        pen.silhouette(ellipse_d(x, y, 6, 3.2) + " " + ellipse_d(x + f * 5.5, y - 2.2, 2.6, 2.3) + " "
                       + f"M{num(x - f * 5)} {num(y - 0.5)} L{num(x - f * 10)} {num(y - 2.5)} L{num(x - f * 10)} {num(y + 2.2)} Z", col)
        if fly:
            pen.silhouette(f"M{num(x - f * 1)} {num(y - 1)} Q{num(x - f * 4)} {num(y - 10)} {num(x - f * 9)} {num(y - 13)} "
                           f"Q{num(x + f * 1)} {num(y - 10)} {num(x + f * 3)} {num(y - 1.5)} Z", lighter(col, 0.1))
        pen.fill(f"M{num(x + f * 7.8)} {num(y - 2.6)} l{num(f * 2)} 0.6 l{num(-f * 2)} 0.8 Z", "#e0a040", shade=False)
        pen.flat(ellipse_d(x + f * 6, y - 2.8, 0.55, 0.55), INK)
        if o.get("branch") and o.get("sprig"):      # the olive sprig drawn large enough to read, leaves and all
            k = o["sprig"]
            b0 = (x + f * 9.2, y - 1.8)
            pen.line(f"M{_pt(b0)} q{num(f * 2 * k)} {num(2 * k)} {num(f * 4.5 * k)} {num(2.2 * k)}", "#6b5a32", w=0.7 * k)
            for i, (dx, dy, a) in enumerate(((1.6, 1.8, 40), (2.8, 0.6, -20), (3.8, 2.8, 50), (4.9, 1.6, -10))):
                q = (b0[0] + f * dx * k, b0[1] + dy * k)
                pen.fill(ellipse_d(q[0], q[1], 1.5 * k, 0.6 * k, a * f), "#5f8a3a" if i % 2 else "#6f9a44", shade=False)
            pen.mark((b0[0] + f * 6.5 * k, b0[1] + 4 * k))
        elif o.get("branch"):
            pen.line(f"M{num(x + f * 9.5)} {num(y - 1.8)} q{num(f * 2)} 2 {num(f * 4)} 2.5", "#6b5a32", w=0.6)
            for i in range(3):
                pen.flat(ellipse_d(x + f * (10.5 + i * 1.3), y - 0.6 + i * 0.5, 1.3, 0.55, 30 * f), "#5f8a3a")
        pen.mark((x - 11, y - 14), (x + 11, y + 4))
    elif name == "rooster":
        col = o.get("colour", "#b0502a")
        pen.silhouette(ellipse_d(x, y - 9, 7, 5.5) + " " + capsule((x + f * 3, y - 11), (x + f * 5.5, y - 18), 2.6, 2.3), col)
        pen.silhouette(f"M{num(x - f * 5)} {num(y - 10)} Q{num(x - f * 12)} {num(y - 22)} {num(x - f * 9)} {num(y - 7)} Z", "#2e4a3a")
        pen.fill(f"M{num(x + f * 4)} {num(y - 20)} q{num(f * 1)} -3 {num(f * 2)} 0 q{num(f * 1)} -2.5 {num(f * 2)} 0.5 l{num(-f * 1.5)} 1.5 Z", "#d2302a")
        pen.fill(f"M{num(x + f * 7.5)} {num(y - 18)} l{num(f * 2.2)} 0.8 l{num(-f * 2.2)} 0.8 Z", "#e0a040", shade=False)
        pen.flat(ellipse_d(x + f * 6, y - 18.5, 0.5, 0.5), INK)
        pen.line(f"M{num(x - 1)} {num(y - 4)} L{num(x - 1)} {num(y)} M{num(x + 2)} {num(y - 4)} L{num(x + 2)} {num(y)}", "#e0a040", w=0.9)
        pen.mark((x - f * 12, y - 23), (x + f * 10, y))
    elif name == "raven":
        col = "#262a30"
        pen.silhouette(ellipse_d(x, y, 6, 3.2) + " " + ellipse_d(x + f * 5.5, y - 2, 2.6, 2.3), col)
        pen.silhouette(f"M{num(x - f * 1)} {num(y - 1)} Q{num(x - f * 4)} {num(y - 10)} {num(x - f * 9)} {num(y - 12)} "
                       f"Q{num(x + f * 1)} {num(y - 10)} {num(x + f * 3)} {num(y - 1.5)} Z", "#343a42")
        pen.mark((x - 10, y - 13), (x + 10, y + 4))


def tempter(pen, x, y, f, o):
    """The serpent of Eden coiled twice round a branch at (x, y) and hanging down in loops, its head
    raised toward f holding out the fruit in its mouth (fruit colour, none with fruit false);
    thick, patterned and bright, so it reads at the size of a phone's picture."""
    col = o.get("colour", "#5f9a2e")
    belly = o.get("belly", "#d9d27a")
    k = o.get("girth", 1.0)
    at = lambda px, py: (x + f * px * k, y + py * k)
    branch = capsule(at(-36, -3), at(22, -8), 3.4 * k, 2.4 * k)
    body = [at(-36, -9), at(-30, -8), at(-22, -9), at(-14, -8), at(-6, -8), at(2, -6), at(9, 3), at(4, 15), at(-5, 25),
            at(-1, 36), at(11, 39), at(20, 31), at(26, 24)]
    d = f"M{_pt(body[0])} " + smooth(body)
    pen.line(d, INK, w=7.4 * k)
    pen.line(d, col, w=5.4 * k)
    pen.line(d, belly, w=1.7 * k, op=0.9)
    for a, b in zip(body[6:-2], body[7:-1]):      # the diamonds along its back
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        pen.flat(ellipse_d(m[0], m[1], 1.5 * k, 1.5 * k), darker(col, 0.35))
    # the branch over the body lying along it, then the coils wound round the branch in front
    pen.fill(branch, "#7a5a3a")
    for cx in (-26, -15, -4):
        coil = f"M{_pt(at(cx - 3.5, -12))} Q{_pt(at(cx + 1, -6))} {_pt(at(cx + 2.5, 1))}"
        pen.line(coil, INK, w=6.8 * k)
        pen.line(coil, col, w=4.8 * k)
        pen.line(coil, lighter(col, 0.3), w=1.4 * k, op=0.8)
    # the head, raised and turned toward the one it tempts
    h = at(31, 21)
    pen.silhouette(_ellipse_path(h[0], h[1], 6.2 * k, 4.2 * k, -22 * f), col)
    eye = at(31.5, 18.6)
    pen.fill(ellipse_d(eye[0], eye[1], 1.5 * k, 1.5 * k), "#f2d04a", shade=False)
    pen.flat(ellipse_d(eye[0] + f * 0.2 * k, eye[1], 0.45 * k, 1.2 * k), INK)
    pen.line(f"M{_pt(at(33, 23.5))} Q{_pt(at(35, 24))} {_pt(at(36.5, 22.5))}", INK, w=pen.lw * 0.8)
    fruit = o.get("fruit", "#d23a26")
    top = at(38, 20)
    if fruit:
        fc = at(40.5, 21.5)
        pen.fill(ellipse_d(fc[0], fc[1], 4.2 * k, 4.0 * k), fruit)
        pen.flat(ellipse_d(fc[0] - f * 1.3 * k, fc[1] - 1.4 * k, 1.1 * k, 0.8 * k), "#ffffff", op=0.55)
        pen.fill(f"M{_pt(at(40.5, 17.6))} q{num(f * 2 * k)} {num(-2.6 * k)} {num(f * 4.4 * k)} {num(-1.6 * k)} "
                 f"q{num(-f * 2 * k)} {num(1.8 * k)} {num(-f * 4.4 * k)} {num(1.6 * k)} Z", "#4f8a2e", shade=False)
        top = at(46, 14)
    pen.mark(at(-36, -12), at(-36, 42), top, at(46, 42))


def serpent(pen, x, y, f, o):
    col = o.get("colour", "#6f8f3a")
    if o.get("coiled"):
        tempter(pen, x, y, f, o)
        return
    if o.get("hanging"):     # coiled round a branch at (x, y), hanging down, its head raised toward f
        L = o.get("length", 44)
        d = (f"M{num(x - f * 14)} {num(y - 3)} C{num(x - f * 6)} {num(y - 8)} {num(x + f * 4)} {num(y + 6)} {num(x + f * 8)} {num(y)} "
             f"C{num(x + f * 12)} {num(y - 6)} {num(x + f * 2)} {num(y + L * 0.3)} {num(x - f * 4)} {num(y + L * 0.45)} "
             f"C{num(x - f * 10)} {num(y + L * 0.62)} {num(x + f * 2)} {num(y + L * 0.8)} {num(x + f * 8)} {num(y + L * 0.72)}")
        pen.line(d, INK, w=5.4)
        pen.line(d, col, w=3.6)
        pen.line(d, darker(col, 0.25), w=0.8)
        hx, hy = x + f * 12, y + L * 0.68
        pen.silhouette(ellipse_d(hx, hy, 3.8, 2.5, -15 * f), col)
        pen.flat(ellipse_d(hx + f * 1.2, hy - 0.9, 0.65, 0.65), INK)
        pen.line(f"M{num(hx + f * 3.6)} {num(hy - 0.6)} l{num(f * 2.5)} -0.4 m0 0 l{num(f * 0.8)} -0.8 m{num(-f * 0.8)} 0.8 l{num(f * 0.8)} 0.6", "#c0392b", w=0.6)
        pen.mark((x - 17, y - 9), (x + 19, y + L * 0.85))
        return
    d = (f"M{num(x - f * 20)} {num(y)} C{num(x - f * 10)} {num(y - 6)} {num(x)} {num(y + 4)} {num(x + f * 8)} {num(y - 2)} "
         f"C{num(x + f * 14)} {num(y - 8)} {num(x + f * 10)} {num(y - 18)} {num(x + f * 14)} {num(y - 22)}")
    pen.line(d, INK, w=5.4)
    pen.line(d, col, w=3.6)
    pen.silhouette(ellipse_d(x + f * 16, y - 23, 3.6, 2.4, 0), col)
    pen.flat(ellipse_d(x + f * 16.5, y - 24, 0.6, 0.6), INK)
    pen.line(f"M{num(x + f * 19.4)} {num(y - 23)} l{num(f * 2.5)} 0.5", "#c0392b", w=0.6)
    pen.mark((x - f * 22, y - 27), (x + f * 22, y + 4))


def great_fish(pen, x, y, f, o):
    """The great fish of Jonás, about two people long, rising with its jaws open toward x + f * 96;
    (x, y) the middle of its body at the waterline."""
    col = o.get("colour", "#3f6f8f")
    belly = o.get("belly", "#c9dde2")
    X = lambda dx: x + f * dx
    gape = o.get("gape", 22)
    # upper body and head down to the upper jaw, tail on the left
    upper = [(X(-118), y - 8), (X(-80), y - 42), (X(-10), y - 62), (X(50), y - 58), (X(88), y - 40), (X(104), y - 22),
             (X(96), y - 12), (X(40), y - 8)]
    lower = [(X(40), y - 4), (X(92), y - 4 + gape * 0.4), (X(86), y + gape * 0.8), (X(40), y + 26), (X(-40), y + 24),
             (X(-100), y + 6), (X(-118), y - 2)]
    body = f"M{_pt(upper[0])} " + smooth(upper + lower + [upper[0]]) + " Z"
    tail = (f"M{_pt((X(-110), y - 4))} L{_pt((X(-150), y - 46))} Q{_pt((X(-138), y - 6))} {_pt((X(-154), y + 26))} Z")
    pen.fill(tail, darker(col, 0.08))
    # the open mouth, dark inside, behind the jaws
    pen.fill(f"M{_pt((X(44), y - 8))} L{_pt((X(100), y - 16))} L{_pt((X(92), y + gape * 0.55))} Z", "#6a2232", shade=False)
    pen.fill(body, col)
    pen.flat(f"M{_pt((X(-96), y + 8))} " + smooth([(X(-96), y + 8), (X(-30), y + 22), (X(40), y + 22), (X(84), y + gape * 0.7),
                                                 (X(88), y + 2), (X(40), y + 4), (X(-40), y + 8), (X(-96), y + 8)]) + " Z", belly, op=0.95)
    for i in range(5):
        gx = 10 + i * 12
        pen.line(f"M{_pt((X(gx - 6), y + 10))} L{_pt((X(gx), y + 20))}", darker(belly, 0.22))
    # the mouth's edge: the upper jaw over the gape
    pen.line(f"M{_pt((X(40), y - 6))} Q{_pt((X(74), y - 10))} {_pt((X(100), y - 17))}")
    pen.fill(ellipse_d(X(56), y - 36, 5, 5.5), "#fbf6ee", shade=False)
    pen.flat(ellipse_d(X(57.5), y - 36, 2.6, 3.0), INK)
    pen.flat(ellipse_d(X(58.5), y - 37.5, 0.9, 0.9), "#ffffff")
    # a fin on its side
    pen.fill(f"M{_pt((X(0), y + 2))} Q{_pt((X(-14), y + 22))} {_pt((X(-30), y + 28))} Q{_pt((X(-12), y + 12))} {_pt((X(-4), y - 2))} Z",
             darker(col, 0.15))
    pen.mark((x - f * 156, y - 64), (x + f * 106, y + 30))


def animal(doc, opts, scale):
    """An animal at its true size beside people of the same scale."""
    name = opts["animal"]
    f = opts.get("facing", 1)
    pen = Pen(doc, scale)
    seat = None
    if name in ANIMALS:
        if opts.get("shadow", True):
            half = ANIMALS[name]["L"] * 0.6
            pen.flat(ellipse_d(0, 0.5, half, 3.4), "#2a1608", op=0.16)
        import animalkit
        if name in animalkit.SPECIES and not opts.get("old_body"):
            beast_seat = animalkit.quadruped(pen, name, 0, 0, f, opts)
            if beast_seat is not None:
                seat = (opts["x"] + beast_seat[0] * scale, opts["y"] + beast_seat[1] * scale)
        elif name in BEASTS and (not opts.get("lying") or name in ("lion", "lioness")) and not opts.get("old_body"):
            beast_seat = beast(pen, name, 0, 0, f, opts)
            if beast_seat is not None:
                seat = (opts["x"] + beast_seat[0] * scale, opts["y"] + beast_seat[1] * scale)
        else:
            animal_body(pen, name, 0, 0, f, opts)
    if name in ("horse", "donkey") and seat is None:
        a = ANIMALS[name]
        legh = a["H"] * 0.55
        back = -legh - (a["H"] - legh) * 0.45 - (a["H"] - legh) * 0.55 * 0.85
        seat = (opts["x"], opts["y"] + back * scale)
    if name in ANIMALS:
        pass
    elif name in ("dove", "rooster", "raven"):
        bird(pen, name, 0, 0, f, opts)
    elif name == "serpent":
        serpent(pen, 0, 0, f, opts)
    elif name == "great_fish":
        great_fish(pen, 0, 0, f, opts)
    elif name == "fish":
        fish_shape(pen, 0, 0, 1.0, opts.get("colour", "#8aa4b0"))
        if f < 0:
            pen.parts = [f'<g transform="scale(-1 1)">{"".join(pen.parts)}</g>']
        pen.mark((-12, -7), (12, 7))
    else:
        raise KeyError(f"unknown animal {name!r}; animals: {', '.join(ANIMAL_NAMES)}")
    if opts.get("rot"):     # tilted (a fish rising, a lamb on a shoulder): its box turns with it
        a = math.radians(opts["rot"])
        x0, y0, x1, y1 = pen.bbox()
        pts = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
        pen.points = [(px * math.cos(a) - py * math.sin(a), px * math.sin(a) + py * math.cos(a)) for px, py in pts]
        pen.parts = [f'<g transform="rotate({num(opts["rot"])})">{"".join(pen.parts)}</g>']
    svg, box = place(pen, opts["x"], opts["y"])
    rec = dict(kind="animal", name=name, box=box, scale=scale)
    if seat is not None:    # where a rider's seat goes on its back (for the long-legged beasts)
        rec["seat"] = seat
    return svg, rec


ANIMAL_NAMES = tuple(ANIMALS) + ("dove", "rooster", "raven", "serpent", "great_fish", "fish")


# ---------------------------------------------------------------- more props (drawn like the others:
# at the grip point, pointing up before rotation)

def _more_prop(pen, name, o):
    if name == "shield":      # a round shield of hide on a wooden frame, bronze boss; held by its grip
        col = o.get("colour", "#9a6a3a")
        pen.fill(ellipse_d(0, -2, 13, 15), col)
        pen.fill(ellipse_d(0, -2, 10, 12), lighter(col, 0.12), outline=False)
        pen.fill(ellipse_d(0, -2, 3.4, 3.6), "#c9962a")
        return [(-13, -17), (13, 13)]
    if name == "bow":         # a hunter's bow held at its middle, the string toward the body
        wood = o.get("colour", "#7a4a22")
        d = "M-2 -30 Q12 -16 4 0 Q12 16 -2 30"
        pen.line(d, INK, w=3.4)
        pen.line(d, wood, w=2.0)
        pen.line("M-2 -30 L-2 30", "#e8dcc0", w=0.6)
        return [(-3, -31), (10, 31)]
    if name == "tambourine":  # a hand drum with small cymbals in its rim
        col = o.get("colour", "#c9a870")
        pen.fill(ellipse_d(0, -8, 10, 10), "#f3e6c4")
        pen.line(ellipse_d(0, -8, 10, 10), darker(col, 0.2), w=2.4)
        for k in range(6):
            a = math.radians(k * 60 + 30)
            pen.fill(ellipse_d(math.cos(a) * 10, -8 + math.sin(a) * 10, 1.9, 1.3, k * 60 + 120), "#e2b23a", shade=False)
        pen.flat(ellipse_d(-3, -11, 3, 2, -30), "#ffffff", op=0.5)
        return [(-12, -20), (12, 4)]
    if name == "tongs":       # long tongs holding a live coal from the altar
        pen.line("M0 2 L-1.2 -30 M0 2 L1.6 -30", INK, w=2.2)
        pen.line("M0 2 L-1.2 -30 M0 2 L1.6 -30", "#8a8f94", w=1.1)
        if o.get("glow"):       # the coal burning bright: its light round it
            pen.flat(ellipse_d(0.2, -33, 8, 8), "#ffd27a", op=0.3)
            pen.flat(ellipse_d(0.2, -33, 5.6, 5.6), "#ffe9a0", op=0.45)
        pen.fill(ellipse_d(0.2, -33, 4.2, 3.4), "#e0502a")
        pen.flat(ellipse_d(0.2, -33.6, 2.2, 1.8), "#fbd54a")
        return [(-5, -37), (5, 3)]
    if name == "trowel":      # a mason's trowel: a wooden handle, the iron shank cranked down to a flat blade, mortar on it
        pen.fill("M-1.5 -6 L1.5 -6 L1.5 3 L-1.5 3 Z", "#7a4a22")
        pen.line("M0 -6 L0 -9 L3 -10", "#5a5e62", w=1.4)
        pen.fill("M2.5 -15 L2.5 -4 L23 -9 Z", "#b4bcc2")
        pen.fill("M6 -11 Q10 -14 15 -10 Q11 -8 6 -11 Z", "#d8d0bc", shade=False)
        return [(-2, -15), (23, 3)]
    if name == "purse":       # a leather money bag tied at its neck, hanging from the hand
        col = o.get("colour", "#8a5a2a")
        pen.fill("M-2 2 L2 2 Q10 8 8 16 Q6 22 0 22 Q-6 22 -8 16 Q-10 8 -2 2 Z", col)
        pen.line("M-3 4 Q0 6 3 4", "#e2c070", w=1.0)
        pen.fill(ellipse_d(0, 0.5, 2.2, 1.6), darker(col, 0.2), shade=False)
        return [(-9, -2), (9, 22)]
    if name == "basin":       # a wide bowl of bronze held out in both hands
        col = o.get("colour", "#c9a05a")
        pen.fill("M-15 -6 L15 -6 Q13 4 0 5 Q-13 4 -15 -6 Z", col)
        pen.flat(ellipse_d(0, -6, 15, 2.6), "#7fb3d0")
        pen.line(ellipse_d(0, -6, 15, 2.6), darker(col, 0.25), w=0.9)
        return [(-16, -9), (16, 6)]
    if name == "stew":        # a clay bowl of red lentil stew, steaming
        col = o.get("colour", "#a0643a")
        pen.fill("M-10 -4 L10 -4 Q9 4 0 5 Q-9 4 -10 -4 Z", col)
        pen.flat(ellipse_d(0, -4, 10, 2.2), "#b8442a")
        pen.line("M-3 -8 q-2 -4 0 -7 M3 -8 q2 -4 0 -7", "#ffffff", w=0.9, op=0.6)
        return [(-11, -16), (11, 6)]
    if name == "coat":        # the long-sleeved coat of many colours, held up by its shoulders
        cols = o.get("colours", ["#c0392b", "#e2b23a", "#2f7fb0", "#4f9a4a", "#8a4fa0", "#e07a2a"])
        if o.get("garment"):
            return _coat_garment(pen, o, cols)
        outline = "M-9 0 L9 0 L22 8 L19 14 L11 9 L13 44 L-13 44 L-11 9 L-19 14 L-22 8 Z"
        pen.fill(outline, cols[0])
        n = len(cols)
        for i, c in enumerate(cols[1:], 1):
            y0, y1 = 44 * i / n, 44 * (i + 1) / n
            w0, w1 = 11 + 2 * y0 / 44, 11 + 2 * y1 / 44
            pen.flat(f"M{num(-w0)} {num(y0)} L{num(w0)} {num(y0)} L{num(w1)} {num(y1)} L{num(-w1)} {num(y1)} Z", c)
        pen.flat("M-11 9 L-19 14 L-22 8 L-9 0 Z", cols[2])
        pen.flat("M11 9 L19 14 L22 8 L9 0 Z", cols[3])
        if o.get("blood"):    # stained dark with the goat's blood the brothers dipped it in
            for (x, y, rx, ry, a) in ((-6, 24, 5.5, 4.2, 20), (5, 32, 6, 4.5, -15), (8, 14, 3.6, 3, 0), (-9, 36, 3.2, 2.6, 0)):
                pen.flat(ellipse_d(x, y, rx, ry, a), "#6a0e10", op=0.92)
            pen.flat(ellipse_d(-1, 27, 2.2, 6, 8), "#6a0e10", op=0.92)
        pen.line(outline, INK, w=1.2)
        pen.line("M-4 0 Q0 4 4 0", INK, w=0.9)
        return [(-22, -1), (22, 45)]
    if name == "hoe":         # a farmer's hoe: a long handle, a broad blade at its foot
        wood = o.get("colour", "#8a5a30")
        L = o.get("length", 1.0)
        pen.line(f"M0 {num(-40 * L)} L0 {num(30 * L)}", INK, w=3.4)
        pen.line(f"M0 {num(-40 * L)} L0 {num(30 * L)}", wood, w=2.0)
        f = 30 * L
        # the blade hafted square to the handle in a socket, flaring to a wide edge, earth on it
        pen.fill(f"M-2.2 {num(f - 2)} L2.2 {num(f - 2)} L2.2 {num(f + 4)} L-2.2 {num(f + 4)} Z", "#5a4a3a")
        # the blade bent back toward the grip, as a hoe's is, so it reads as no axe or spade
        k = -1 if o.get("blade_back") else 1      # which side of the handle the blade stands on
        pen.fill(f"M{num(1.5 * k)} {num(f + 3)} L{num(1.5 * k)} {num(f - 2)} L{num(12 * k)} {num(f - 11)} L{num(17 * k)} {num(f - 4)} Z", "#8a8f94")
        pen.line(f"M{num(12.4 * k)} {num(f - 10)} L{num(16.4 * k)} {num(f - 4.4)}", "#6a5034", w=1.6)
        return [(min(-2.2, 17 * k), -40 * L), (max(2.2, 17 * k), f + 4)]
    if name == "sheaf":       # a sheaf of grain carried in the arms
        col = o.get("colour", "#d9b24a")
        for a in (-16, -8, 0, 8, 16):
            pen.line(f"M0 10 L{num(a * 0.5)} -16", darker(col, 0.25), w=1.6)
        for a in (-16, -8, 0, 8, 16):
            pen.fill(ellipse_d(a * 0.55, -19, 2.2, 5, a), col, shade=False)
        pen.line("M-3 0 L3 0", "#8a5a2a", w=1.8)
        return [(-11, -25), (11, 11)]
    if name == "block":       # a dressed building stone carried in both hands
        col = o.get("colour", "#cdb48a")
        if o.get("on_hands"):     # borne up on the hands: the stone above the grip, the fists under its edge
            pen.fill("M-12 -17 L12 -17 L12 -1 L-12 -1 Z", col)
            pen.line("M-9 -14 L-5 -14 M4 -5 L9 -5", darker(col, 0.2), w=0.7)
            return [(-12, -17), (12, 1)]
        pen.fill("M-12 -9 L12 -9 L12 7 L-12 7 Z", col)
        pen.line("M-9 -6 L-5 -6 M4 3 L9 3", darker(col, 0.2), w=0.7)
        return [(-12, -9), (12, 7)]
    if name == "cord":        # a coloured cord hanging down from the hand (the scarlet cord)
        n = o.get("length", 1.0) * 80
        pen.line(f"M0 0 Q2 {num(n * 0.5)} 0 {num(n)}", INK, w=3.2)
        pen.line(f"M0 0 Q2 {num(n * 0.5)} 0 {num(n)}", o.get("colour", "#c0392b"), w=1.9)
        return [(-2, 0), (3, n)]
    return None


def _coat_garment(pen, o, cols):
    """The coat of many colours held up by its shoulders as a garment: long sleeves falling at its
    sides, the cloth widening to a curved hem, its bands of colour sagging with the cloth and folds down it."""
    H = 40.0
    half = lambda y: 9.5 + 6.5 * (y / H) ** 1.2
    sag = 2.6
    for sx in (-1, 1):      # the sleeves, behind the body, hanging from the shoulders
        sl = (f"M{num(sx * 7)} 1 Q{num(sx * 15)} 1 {num(sx * 19)} 10 L{num(sx * 22)} 30 Q{num(sx * 18)} 33 "
              f"{num(sx * 14)} 30 L{num(sx * 12)} 14 Z")
        pen.fill(sl, cols[(2 if sx < 0 else 3) % len(cols)])
        pen.flat(f"M{num(sx * 21)} 25 L{num(sx * 22)} 30 Q{num(sx * 18)} 33 {num(sx * 14)} 30 L{num(sx * 13.4)} 25 "
                 f"Q{num(sx * 17)} 27 {num(sx * 21)} 25 Z", cols[0])
        pen.line(sl, INK, w=1.1)
    body = (f"M-7 0 Q0 3 7 0 Q11 1 {num(half(6))} 6 L{num(half(H))} {num(H)} Q{num(half(H) * 0.5)} {num(H + sag + 1)} 0 {num(H + 1)} "
            f"Q{num(-half(H) * 0.5)} {num(H + sag + 1)} {num(-half(H))} {num(H)} L{num(-half(6))} 6 Q-11 1 -7 0 Z")
    pen.fill(body, cols[0])
    n = len(cols)
    for i, c in enumerate(cols[1:], 1):
        y0, y1 = 6 + (H - 6) * i / n, 6 + (H - 6) * (i + 1) / n
        w0, w1 = half(y0), half(y1)
        bot = f"Q{num(w1 * 0.5)} {num(y1 + sag + 1)} 0 {num(y1 + 1)} Q{num(-w1 * 0.5)} {num(y1 + sag + 1)} {num(-w1)} {num(y1)}" \
            if i == n - 1 else f"Q0 {num(y1 + sag)} {num(-w1)} {num(y1)}"
        pen.flat(f"M{num(-w0)} {num(y0)} Q0 {num(y0 + sag)} {num(w0)} {num(y0)} L{num(w1)} {num(y1)} {bot} Z", c)
    for x0, x1 in ((-4, -7), (3, 6)):      # folds falling down the cloth
        pen.line(f"M{num(x0)} 10 Q{num(x0 - 1)} 28 {num(x1)} {num(H - 1)}", INK, w=0.7, op=0.35)
    if o.get("blood"):    # stained dark with the goat's blood the brothers dipped it in
        for (x, y, rx, ry, a) in ((-6, 24, 5.5, 4.2, 20), (5, 34, 6, 4.5, -15), (8, 14, 3.6, 3, 0), (-9, 38, 3.2, 2.6, 0)):
            pen.flat(ellipse_d(x, y, rx, ry, a), "#6a0e10", op=0.92)
        pen.flat(ellipse_d(-1, 28, 2.2, 6, 8), "#6a0e10", op=0.92)
    pen.line(body, INK, w=1.2)
    pen.fill("M-4.5 0.6 Q0 6 4.5 0.6 Q0 2.6 -4.5 0.6 Z", "#5a3424", shade=False)      # the neck opening
    return [(-22, -1), (22, H + 4)]


MORE_PROPS = ("cord", "block", "shield", "bow", "tambourine", "tongs", "trowel", "purse", "basin", "stew", "coat", "hoe", "sheaf")
_prop_shape_first = prop_shape


def prop_shape(pen, name, o):
    if name in MORE_PROPS:
        return _more_prop(pen, name, o)
    return _prop_shape_first(pen, name, o)


PROPS = PROPS + MORE_PROPS


def _potsherd(pen, o):
    """A broken piece of a clay pot, curved, its rim showing, with a sharp broken edge (Job scraped
    his sores with one); held at its middle."""
    col = o.get("colour", "#b8643a")
    pen.fill("M-7 -3 Q-2 -7 7 -5 L8 -1 L5 1 L6 4 L2 3 L-1 6 L-3 3 L-7 4 Z", col)
    pen.line("M-6.6 -2.2 Q-1.5 -6 6.6 -4", lighter(col, 0.3), w=1.0)
    pen.line("M-5 1 Q0 -1 5 -1", darker(col, 0.25), w=0.6)
    return [(-8, -8), (9, 7)]


_prop_shape_kit = prop_shape


def prop_shape(pen, name, o):
    if name == "potsherd":
        return _potsherd(pen, o)
    return _prop_shape_kit(pen, name, o)


PROPS = PROPS + ("potsherd",)


# ---------------------------------------------------------------- story props: the ram's horn, the oil
# flask, cut braids (drawn like the others: at the grip point, pointing up before rotation)

def _down_in_hand(o, length):
    """A local path end that falls straight down in the picture from (0, 0) however the hand turns
    the prop (a pour of oil), for a prop held at angle with the picture's facing."""
    ang = math.radians(o.get("angle", 0) * o.get("_facing", 1))
    sx = -1 if (o.get("flip", False) != (o.get("_facing", 1) < 0)) else 1
    return (math.sin(ang) / sx * length, math.cos(ang) * length)


def _story_prop(pen, name, o):
    if name == "shofar":      # a ram's horn blown as a trumpet: the mouthpiece at the lips, held near it,
        # the horn sweeping forward and up in a curve to its wide bell, ringed with the horn's ridges
        col = o.get("colour", "#c89a5a")
        top = [(-5, -9), (-1, -6), (6, -5), (13, -9), (18, -16), (21, -25), (26, -29)]
        bot = [(-5, -7), (-1, -2.5), (7, -1.5), (16, -5), (23, -12), (27, -20), (33, -23)]
        d = f"M{_pt(top[0])} " + " ".join(f"L{_pt(p)}" for p in top[1:]) + " " + \
            " ".join(f"L{_pt(p)}" for p in reversed(bot)) + " Z"
        pen.fill(d, col)
        if o.get("open_bell"):      # the bell seen open: a rim of horn round the dark mouth
            pen.fill(ellipse_d(29.5, -26, 3.4, 5.4, 40), lighter(col, 0.15), shade=False)
            pen.flat(ellipse_d(30.2, -26.4, 2.0, 3.8, 40), "#3a2414")
        else:
            pen.fill(ellipse_d(29.5, -26, 2.6, 4.6, 40), darker(col, 0.45), shade=False)
        for a, b in zip(top[1:-1], bot[1:-1]):
            pen.line(f"M{_pt(a)} L{_pt(b)}", darker(col, 0.28), w=0.6)
        pen.flat(f"M0 -5.4 L7 -4.2 L13 -7.6 L12 -6 L7 -3.2 Z", lighter(col, 0.35), op=0.8)
        return [(-6, -31), (33, 0)]
    if name == "flask":       # a small clay flask of oil tipped over to pour, the oil running down
        col = o.get("colour", "#d8c8a8")
        pen.fill("M-5 -2 Q-6 -10 -2 -13 L-1.5 -18 L1.5 -18 L2 -13 Q6 -10 5 -2 Q4 2 0 2 Q-4 2 -5 -2 Z", col)
        pen.fill("M-2.2 -20 L2.2 -20 L2.2 -17.5 L-2.2 -17.5 Z", darker(col, 0.2))
        pen.line("M-4 -6 Q0 -4.5 4 -6", darker(col, 0.25), w=0.6)
        pts = [(-6, -21), (6, 3)]
        if o.get("pour", True):
            # the oil leaves the mouth and falls straight down, a thin golden thread
            dx, dy = _down_in_hand(o, o.get("pour_length", 16))
            mx, my = 0, -20
            pen.line(f"M{num(mx)} {num(my)} Q{num(mx + dx * 0.2 - 1)} {num(my + dy * 0.35)} {num(mx + dx)} {num(my + dy)}",
                     "#c9a020", w=1.6)
            pen.line(f"M{num(mx)} {num(my)} Q{num(mx + dx * 0.2 - 1)} {num(my + dy * 0.35)} {num(mx + dx)} {num(my + dy)}",
                     "#f4d35a", w=0.8)
            pen.fill(ellipse_d(mx + dx, my + dy + 0.8, 1.0, 1.4), "#f0c840", outline=False, shade=False)
            pts += [(mx + dx - 1, my + dy - 1), (mx + dx + 1, my + dy + 2)]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return [(min(xs), min(ys)), (max(xs), max(ys))]
    if name == "braids":      # long braided locks of hair, hanging from the grip (or from a head): n of them
        col = o.get("colour", HAIR["black"])
        n, L = o.get("n", 1), o.get("length", 1.0) * 26
        spread = o.get("spread", 3.0)
        pts = []
        for i in range(n):
            x0 = (i - (n - 1) / 2) * spread
            sway = (i % 3 - 1) * 2.0
            # the braid as a thick cord with the plaits marked across it
            mid = (x0 + sway * 0.5 + x0 * 0.25 + 0.8, L * 0.5)
            end = (x0 + sway + x0 * 0.5, L)
            d = f"M{num(x0)} 0 Q{num(mid[0])} {num(mid[1])} {num(end[0])} {num(end[1])}"
            pen.line(d, INK, w=3.2 + pen.lw * 2)
            pen.line(d, col, w=3.2)
            marks = ""
            for j in range(1, 6):
                t = j / 6
                px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mid[0] + t * t * end[0]
                marks += f"M{num(px - 1.4)} {num(t * L - 0.8)} l2.8 1.6 "
            pen.line(marks, lighter(col, 0.25), w=0.6)
            tip = (x0 + sway + x0 * 0.5, L + 1.5)
            pen.line(f"M{num(tip[0] - 1)} {num(tip[1] - 1.5)} L{num(tip[0] - 0.6)} {num(tip[1] + 1.5)} "
                     f"M{num(tip[0] + 1)} {num(tip[1] - 1.5)} L{num(tip[0] + 0.8)} {num(tip[1] + 1.5)}", col, w=0.7)
            pts += [(x0 - 2, 0), tip]
        pen.fill(ellipse_d(0, 0, max(2.0, (n - 1) / 2 * spread + 1.8), 1.6), darker(col, 0.1), shade=False) if o.get("tie") else None
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return [(min(xs) - 1, -2), (max(xs) + 2, max(ys) + 1)]
    return None


STORY_PROPS = ("shofar", "flask", "braids")
_prop_shape_second = prop_shape


def prop_shape(pen, name, o):
    if name in STORY_PROPS:
        return _story_prop(pen, name, o)
    return _prop_shape_second(pen, name, o)


PROPS = PROPS + STORY_PROPS


# ---------------------------------------------------------------- a skeleton in a pose (the dry bones
# coming together): the same joints as a person, drawn as sun-bleached bones, solemn rather than spooky

def bones_figure(doc, opts, scale):
    age = opts.get("age", "adult")
    f = opts.get("facing", 1)
    sk = Skeleton(age, make_pose(opts.get("pose", "standing"), opts.get("tweak")), f)
    pen = Pen(doc, scale)
    col = opts.get("colour", "#ece2c8")
    shade = darker(col, 0.18)
    b = sk.b
    r = b["limb"] * 0.55

    # each bone a stroke with round ends; the joints a little thicker, as dots on the same strokes
    def bones_of(side):
        sh, el, ha = getattr(sk, "sh_" + side), getattr(sk, "el_" + side), getattr(sk, "ha_" + side)
        hip, kn, an = getattr(sk, "hip_" + side), getattr(sk, "kn_" + side), getattr(sk, "an_" + side)
        a = math.radians(getattr(sk, "shin_" + side))
        u = (f * math.cos(a), -math.sin(a))
        hu = _unit((ha[0] - el[0], ha[1] - el[1]))
        hn = (-hu[1], hu[0])
        long_ = [(sh, el), (el, ha), (hip, kn), (kn, an), (an, _add(an, u, 4.2))]
        small = [(_add(ha, hn, k * 0.6), _add(_add(ha, hu, 3.0), hn, k * 1.1)) for k in (-1, 0, 1)]
        joints = [el, kn, an, ha]
        pen.mark(sh, el, ha, hip, kn, an, _add(an, u, 4.2), _add(ha, hu, 3.4), r=r * 1.4)
        return long_, small, joints

    def draw_bones(side, colour):
        # a bone as a slim shaft swelling to a double knob at each end; the forearm and the shin as
        # two bones side by side, so a limb reads as a skeleton's and not a white tube
        long_, small, joints = bones_of(side)
        w = r * 0.95
        shafts, knobs = [], []
        for i, (a, c) in enumerate(long_[:4]):
            u = _unit((c[0] - a[0], c[1] - a[1]))
            n = (-u[1], u[0])
            if i in (1, 3):         # radius and ulna, tibia and fibula
                for k, ww in ((-0.42, 0.62), (0.5, 0.42)):
                    shafts.append((_add(_add(a, u, w * 0.9), n, k * w), _add(_add(c, u, -w * 0.9), n, k * w), w * ww))
            else:
                shafts.append((_add(a, u, w * 0.8), _add(c, u, -w * 0.8), w * 0.78))
            for end, sgn in ((a, 1), (c, -1)):
                for k in (-0.42, 0.42):
                    knobs.append((_add(_add(end, u, sgn * w * 0.55), n, k * w), w * 0.58))
        d = [(f"M{_pt(a)} L{_pt(c)}", ww) for a, c, ww in shafts]
        ds = " ".join(f"M{_pt(a)} L{_pt(c)}" for a, c in small + [long_[4]])
        # the knobs as dots: a stroke's round caps on a tiny segment (all knobs of a limb one size)
        dk = " ".join(f"M{_pt(p)}h.1" for p, rr in knobs)
        rk = knobs[0][1]
        for path_d, ww in d:
            pen.line(path_d, INK, w=ww + pen.lw * 2)
        pen.line(dk, INK, w=2 * (rk + pen.lw))
        pen.line(ds, INK, w=pen.lw * 2.4)
        for path_d, ww in d:
            pen.line(path_d, colour, w=ww)
        pen.line(dk, colour, w=2 * rk)
        pen.line(ds, colour, w=pen.lw * 1.1)

    def arm(side, colour):
        pass

    def leg(side, colour):
        pass

    if opts.get("shadow", True):
        xs = [p[0] for p in (sk.an_n, sk.an_f, sk.kn_n, sk.kn_f, sk.pelvis, sk.head) if p[1] > -12]
        if xs:
            cx, half = (min(xs) + max(xs)) / 2, (max(xs) - min(xs)) / 2 + 8
            pen.flat(ellipse_d(cx, 0.5, half, 2.8), "#2a1608", op=0.16)
    draw_bones("f", shade)
    # the spine from the pelvis to the neck, its vertebrae as small knobs
    spine = [_add(_add(sk.pelvis, sk.up, t * b["torso"]), sk.fwd, -1.2 * math.sin(t * math.pi)) for t in (0.15, 0.38, 0.6, 0.82, 1.0)]
    pen.line(f"M{_pt(spine[0])} " + smooth(spine), INK, w=r * 2.1)
    pen.line(f"M{_pt(spine[0])} " + smooth(spine), col, w=r * 1.1)
    # the neck's vertebrae carry on from the spine into the skull's base, so the head stays on
    neck_top = _add(sk.head, sk.up, -b["R"] * 0.55)
    pen.line(f"M{_pt(sk.neck)} L{_pt(neck_top)}", INK, w=r * 2.1)
    pen.line(f"M{_pt(sk.neck)} L{_pt(neck_top)}", col, w=r * 1.1)
    # the collar bones across the shoulders, so the arms hang from the body
    pen.line(f"M{_pt(sk.sh_n)} L{_pt(sk.sh_f)}", INK, w=r * 1.3 + pen.lw * 2)
    pen.line(f"M{_pt(sk.sh_n)} L{_pt(sk.sh_f)}", col, w=r * 1.3)
    # the rib cage: ribs curving forward and down from the spine, shorter toward the top and bottom
    ribs, tips = "", []
    for i, t in enumerate((0.5, 0.61, 0.72, 0.83)):
        root = _add(sk.pelvis, sk.up, t * b["torso"])
        ln = b["sw"] * (0.95 - abs(i - 1.4) * 0.12)
        tip = _add(_add(root, sk.fwd, ln), sk.up, -3.2)
        mid = _add(_add(root, sk.fwd, ln * 0.6), sk.up, 1.8)
        ribs += f"M{_pt(root)} Q{_pt(mid)} {_pt(tip)} "
        tips.append(tip)
        pen.mark(tip, r=1)
    # the breastbone joins the ribs' front ends, closing them into a cage (loose ribs read as a comb)
    top = _add(tips[-1], sk.up, 2.2)
    ribs += f"M{_pt(tips[0])} L{_pt(top)} "
    pen.line(ribs, INK, w=r * 0.95 + pen.lw * 2)
    pen.line(ribs, col, w=r * 0.95)
    # the pelvis: a bowl at the hips
    pl = [_add(sk.pelvis, sk.fwd, -b["hw"] * 0.7), _add(_add(sk.pelvis, sk.up, 4), sk.fwd, -b["hw"] * 0.5),
          _add(_add(sk.pelvis, sk.up, 4), sk.fwd, b["hw"] * 0.8), _add(sk.pelvis, sk.fwd, b["hw"] * 0.75),
          _add(_add(sk.pelvis, sk.up, -2.2), sk.fwd, 0.5)]
    pen.fill(rounded_poly(pl, 1.5), col, shade=False)
    pen.mark(*pl)
    # the skull in profile: a rounded cranium, the cheek and a closed jaw, a shadowed eye socket
    R = b["R"] * 0.7
    c = _add(sk.head, sk.up, -0.6)
    tilt = sk.p.get("head", 0) + sk.p.get("lean", 0) * 0.6
    g0 = len(pen.parts)
    fx = f
    cran = [(-0.95, 0.1), (-0.9, -0.55), (-0.4, -0.98), (0.3, -0.98), (0.85, -0.55), (1.0, 0.05), (0.95, 0.35),
            (0.78, 0.55), (0.7, 0.95), (0.25, 1.05), (-0.05, 0.8), (-0.5, 0.65)]
    pts = [(c[0] + fx * x * R, c[1] + y * R) for x, y in cran]
    pen.fill(rounded_poly(pts, R * 0.22), col, shade=False)
    eye = (c[0] + fx * 0.45 * R, c[1] - 0.05 * R)
    pen.fill(ellipse_d(eye[0], eye[1], R * 0.2, R * 0.16), "#a08a6c", outline=False, shade=False)
    pen.line(f"M{_pt((c[0] + fx * 0.92 * R, c[1] + 0.3 * R))} L{_pt((c[0] + fx * 0.82 * R, c[1] + 0.42 * R))}", shade, w=pen.lw)
    pen.line(f"M{_pt((c[0] + fx * 0.7 * R, c[1] + 0.75 * R))} L{_pt((c[0] + fx * 0.1 * R, c[1] + 0.72 * R))}", shade, w=pen.lw * 0.9)
    pen.line(f"M{_pt((c[0] - fx * 0.2 * R, c[1] + 0.15 * R))} q{num(fx * 0.3 * R)} {num(-0.2 * R)} {num(fx * 0.5 * R)} 0",
             shade, w=pen.lw * 0.9)
    if tilt:
        inner = "".join(pen.parts[g0:])
        del pen.parts[g0:]
        pen.parts.append(f'<g transform="rotate({num(tilt * f)} {_pt(sk.neck)})">{inner}</g>')
    pen.mark(*pts)
    draw_bones("n", col)
    svg, box = place(pen, opts["x"], opts["y"])
    look = ("bones", opts.get("who"), opts.get("pose", "standing"))
    rec = dict(kind="person", who=opts.get("who"), box=box, scale=scale, look=look, props=[],
               hands={s: (opts["x"] + hand_grip(sk, s)[0] * scale, opts["y"] + hand_grip(sk, s)[1] * scale) for s in ("n", "f")},
               head=(opts["x"] + sk.head[0] * scale, opts["y"] + sk.head[1] * scale),
               seat=(opts["x"], opts["y"] + (sk.pelvis[1] + sk.b["hw"] * 0.9) * scale))
    return svg, rec


# ---------------------------------------------------------------- where a person looks, and braided locks

GAZES = {"ahead": (1.0, 0.0), "up": (0.7, -0.8), "down": (0.6, 0.8), "back": (-0.6, 0.0)}


def _gaze(gaze, R, f):
    """The eyes moved within the face toward what the person looks at: a name of GAZES or
    [forward, down] (each -1..1); none leaves them where the face puts them."""
    if not gaze:
        return (0.0, 0.0)
    gx, gy = GAZES[gaze] if isinstance(gaze, str) else gaze
    return (f * gx * R * 0.1, gy * R * 0.09)


def _locks(pen, c, R, f, o):
    """n braided locks (o["locks"], or its "n" and "length") hanging from the crown down the back,
    fanned a little, in the hair colour, behind the head."""
    lk = o["locks"] if isinstance(o["locks"], dict) else {"n": o["locks"]}
    n, L = lk.get("n", 7), lk.get("length", 1.0) * R * 3.0
    col = o["hair_colour"]
    for i in range(n):
        t = i / max(1, n - 1)
        root = _add(c, (-f * R * (0.95 - 0.75 * t * t) , -R * (0.75 - 1.25 * t)))
        # the back locks hang straight, the ones nearer the face fall over the shoulder
        end = _add(root, (-f * R * (0.55 - 0.9 * t), L * (0.75 + 0.25 * math.sin(t * 3.1))))
        mid = _add(root, (-f * R * (0.7 - 0.6 * t), L * 0.45))
        d = f"M{_pt(root)} Q{_pt(mid)} {_pt(end)}"
        pen.line(d, INK, w=R * 0.3 + pen.lw * 2)
        pen.line(d, col, w=R * 0.3)
        marks = ""
        for j in range(1, 6):
            s = j / 6
            px = (1 - s) ** 2 * root[0] + 2 * (1 - s) * s * mid[0] + s * s * end[0]
            py = (1 - s) ** 2 * root[1] + 2 * (1 - s) * s * mid[1] + s * s * end[1]
            marks += f"M{num(px - R * 0.13)} {num(py - R * 0.07)} l{num(R * 0.26)} {num(R * 0.14)} "
        pen.line(marks, lighter(col, 0.3), w=pen.lw * 0.55)
        pen.mark(root, end, r=R * 0.2)


def _salt_crust(pen, sk):
    """Crystals and cracks of salt over a figure turned to salt (Lot's wife): a shaded side, white
    glints and fine fissures down the body, so it reads as a pillar and not a living woman."""
    rnd = random.Random(11)
    top, bot = sk.neck, (sk.pelvis[0], 0)
    pts = []
    for _ in range(16):
        t = rnd.uniform(0, 1)
        x = top[0] * (1 - t) + bot[0] * t + rnd.uniform(-7, 7)
        y = top[1] * (1 - t) + bot[1] * t
        pts.append((x, y))
    pen.flat(" ".join(f"M{num(x)} {num(y)} l1.1 -1.6 l1.1 1.6 l-1.1 1.6 Z" for x, y in pts), "#ffffff", op=0.95)
    cracks = ""
    for _ in range(5):
        x, y = rnd.uniform(-6, 6) + top[0], rnd.uniform(top[1] + 4, -6)
        cracks += f"M{num(x)} {num(y)} l{num(rnd.uniform(-2, 2))} 3 l{num(rnd.uniform(-2, 2))} 3 "
    pen.line(cracks, "#a8a298", w=pen.lw * 0.6)
    pen.flat(f"M{num(sk.pelvis[0] + 2)} {num(top[1] + 6)} L{num(sk.pelvis[0] + 9)} {num(top[1] + 12)} "
             f"L{num(sk.pelvis[0] + 10)} -1 L{num(sk.pelvis[0] + 3)} -1 Z", "#9a9488", op=0.25)
