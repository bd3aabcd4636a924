"""Scenery drawn in the figure kit's line and shading: trees, hills, rocks, water, buildings of the
time and place, sky things. A piece is drawn at (x, y), its foot or centre as each says, at the
picture's scale times its own s, so a tree stands at a tree's size beside the people.

  scenery(doc, opts, scale) -> (svg, record)
  opts: {"scenery": name, "x", "y", "s" (size factor, default 1), "flip", options of the piece}
"""
import math
import random

import figurekit as fk
from figurekit import INK, Pen, capsule, darker, ellipse_d, lighter, place, rounded_poly
from svgkit import num, smooth


def _n(v):
    return num(v)


def _tree_crown(pen, cx, cy, rx, ry, col, seed, lobes=7):
    rnd = random.Random(seed)
    d = ellipse_d(cx, cy, rx * 0.8, ry * 0.8)
    for i in range(lobes):
        a = math.radians(i * 360 / lobes + rnd.uniform(-12, 12))
        d += " " + ellipse_d(cx + math.cos(a) * rx * 0.62, cy + math.sin(a) * ry * 0.55,
                             rx * rnd.uniform(0.36, 0.46), ry * rnd.uniform(0.4, 0.52))
    pen.silhouette(d, col)
    # a few lighter leaves toward the light
    for i in range(3):
        a = math.radians(200 + i * 40)
        pen.flat(ellipse_d(cx + math.cos(a) * rx * 0.5, cy + math.sin(a) * ry * 0.45, rx * 0.16, ry * 0.1, -20),
                 lighter(col, 0.25), op=0.8)


def olive_tree(pen, o):
    col = o.get("colour", "#7d9a5a")
    trunk = "#7a5a3a"
    pen.fill("M-6 0 C-4 -14 -9 -24 -3 -40 L4 -40 C8 -26 3 -14 7 0 Z", trunk)
    pen.line("M-1 -38 Q-10 -48 -18 -50 M2 -38 Q10 -50 18 -52", trunk, w=3)
    _tree_crown(pen, 0, -60, 36, 24, col, o.get("seed", 3))
    pen.mark((-40, -86), (40, 0))


def fig_tree(pen, o):
    col = o.get("colour", "#4f8a3a")
    pen.fill("M-5 0 C-3 -16 -6 -30 -2 -44 L4 -44 C6 -30 4 -16 6 0 Z", "#8a6a4a")
    rnd = random.Random(o.get("seed", 5))
    d = ""
    for i in range(9):
        a = math.radians(i * 40 + rnd.uniform(-8, 8))
        cx, cy = math.cos(a) * 26, -62 + math.sin(a) * 18
        d += ellipse_d(cx, cy, 13, 9, math.degrees(a)) + " "
    d += ellipse_d(0, -62, 28, 20)
    pen.silhouette(d, col)
    for i in range(5):
        a = math.radians(30 + i * 70)
        pen.fill(ellipse_d(math.cos(a) * 18, -60 + math.sin(a) * 12, 2.6, 3), "#6a3a5a", shade=False)
    pen.mark((-42, -84), (42, 0))


def palm(pen, o):
    h = o.get("height", 1.0)
    top = -120 * h
    pen.fill(f"M-4 0 Q{_n(-8)} {_n(top / 2)} -2 {_n(top)} L3 {_n(top)} Q-1 {_n(top / 2)} 5 0 Z", "#8a6a44")
    for i in range(6):
        y = top * (0.2 + i * 0.13)
        pen.line(f"M-4 {_n(y)} L4 {_n(y - 2)}", "#6a4a2a", w=1)
    col = o.get("colour", "#5a9a44")
    for a in (-160, -130, -100, -70, -40, -10, 200):
        r = math.radians(a)
        ex, ey = math.cos(r) * 34, top + math.sin(r) * 20 + 10
        pen.fill(f"M0 {_n(top)} Q{_n(ex * 0.5)} {_n(top - 14)} {_n(ex)} {_n(ey)} Q{_n(ex * 0.55)} {_n(top - 4)} 0 {_n(top + 2)} Z", col)
    pen.mark((-36, top - 16), (36, 0))


def bush(pen, o):
    col = o.get("colour", "#6a9a48")
    w = o.get("w", 1.0)
    _tree_crown(pen, 0, -10, 20 * w, 12, col, o.get("seed", 7), lobes=6)
    pen.mark((-22 * w, -24), (22 * w, 0))


def thicket(pen, o):
    """A low thorny thicket (the ram's)."""
    col = o.get("colour", "#6f7f3a")
    d = ""
    for i in range(6):
        d += ellipse_d(-24 + i * 10, -8 - (i % 2) * 4, 9, 8) + " "
    pen.silhouette(d, col)
    for i in range(7):
        x = -26 + i * 9
        pen.line(f"M{x} -6 l{(i % 3) - 1} -12", "#5a4a2a", w=1.0)
    pen.mark((-34, -22), (34, 0))


def rock(pen, o):
    col = o.get("colour", "#a39a8a")
    w, h = o.get("w", 30), o.get("h", 18)
    pen.fill(rounded_poly([(-w / 2, 0), (-w * 0.42, -h * 0.7), (-w * 0.1, -h), (w * 0.3, -h * 0.85), (w / 2, -h * 0.2), (w * 0.46, 0)],
                          h * 0.35), col)
    pen.line(f"M{_n(-w * 0.1)} {_n(-h * 0.7)} q{_n(w * 0.1)} {_n(h * 0.2)} {_n(w * 0.2)} {_n(h * 0.15)}", darker(col, 0.25))
    pen.mark((-w / 2, -h), (w / 2, 0))
    pen.seat = (-w * 0.45, w * 0.45, -h * 0.85)


def stones(pen, o):
    """A few smooth stones lying on the ground."""
    n = o.get("n", 5)
    for i in range(n):
        x = -n * 3 + i * 6.5
        pen.fill(ellipse_d(x, -2.2 - (i % 2) * 0.8, 3.2, 2.4, 12 * (i % 3 - 1)), ("#a8a298", "#bdb6aa", "#969088")[i % 3])
    pen.mark((-n * 3 - 4, -6), (n * 3 + 4, 0))


def cookpot(pen, o):
    """A round clay cooking pot on three hearth stones over a small fire, red stew steaming in it."""
    k = o.get("s", 1.0)
    fire(pen, dict(k=0.7 * k, seed=o.get("seed", 5)))
    for x in (-11, 0, 11):
        pen.fill(ellipse_d(x * k, -2 * k, 4.2 * k, 3.2 * k), "#9a9288")
    body = f"M{_n(-13 * k)} {_n(-14 * k)} C{_n(-16 * k)} {_n(-2 * k)} {_n(-6 * k)} {_n(3 * k)} 0 {_n(3 * k)} " \
           f"C{_n(6 * k)} {_n(3 * k)} {_n(16 * k)} {_n(-2 * k)} {_n(13 * k)} {_n(-14 * k)} Z"
    pen.fill(body, o.get("colour", "#7a4a32"))
    pen.fill(ellipse_d(0, -14 * k, 13 * k, 3.4 * k), "#a8402a")
    for dx in (-4, 4):
        pen.line(f"M{_n(dx * k)} {_n(-19 * k)} q{_n(-3 * k)} {_n(-5 * k)} 0 {_n(-10 * k)} q{_n(3 * k)} {_n(-5 * k)} 0 {_n(-10 * k)}",
                 "#ffffff", w=1.4 * k, op=0.55)
    pen.mark((-15 * k, -40 * k), (15 * k, 4 * k))


def altar(pen, o):
    """An altar of rough field stones, wood laid on it when wood is true."""
    cols = ("#b4a894", "#a39782", "#c2b8a6")
    w = o.get("w", 44)
    rows = 3
    for r in range(rows):
        y = -r * 9
        k = 0
        x = -w / 2 + (r % 2) * 5
        while x < w / 2 - 6:
            sw = 12 if k % 2 == 0 else 10
            pen.fill(rounded_poly([(x, y), (x + sw, y), (x + sw, y - 9), (x, y - 9)], 3), cols[(k + r) % 3])
            x += sw
            k += 1
    if o.get("wood") or o.get("fire"):
        for i in range(4):
            pen.fill(capsule((-w / 2 + 3, -29 - i * 3.4), (w / 2 - 3, -29 - i * 3.4 + (i % 2)), 1.8, 1.8), ("#8a5a30", "#7a4e2a")[i % 2])
    top = -42 if o.get("wood") or o.get("fire") else -28
    if o.get("fire"):       # the fire burns on the wood laid on top, its smoke rising from it
        if o.get("smoke", True):
            n0 = len(pen.parts)
            smoke(pen, {"w": w * 0.7, "colour": o.get("smoke_colour", "#8a8480"), "drift": o.get("drift", 0.5)})
            pen.parts[n0:] = [f'<g transform="translate(0 {_n(-40 - 14 * w / 30)})">{"".join(pen.parts[n0:])}</g>']
        blaze(pen, 0, -40, w / 30, 5)
        top = -42 - w * 0.75
    pen.mark((-w / 2, top), (w / 2, 0))


def tent(pen, o):
    """A tent of black goat hair on poles, the front open."""
    col = o.get("colour", "#4a3a30")
    w, h = o.get("w", 130), o.get("h", 70)
    pen.fill(f"M{_n(-w / 2)} 0 L{_n(-w * 0.42)} {_n(-h * 0.75)} Q{_n(-w * 0.2)} {_n(-h)} 0 {_n(-h * 0.92)} "
             f"Q{_n(w * 0.2)} {_n(-h)} {_n(w * 0.42)} {_n(-h * 0.75)} L{_n(w / 2)} 0 Z", col)
    for i in range(1, 5):
        x = -w / 2 + w * i / 5
        pen.line(f"M{_n(x)} {_n(-h * 0.85)} L{_n(x * 1.05)} 0", lighter(col, 0.18), w=2)
    pen.fill(f"M{_n(-w * 0.12)} 0 L{_n(-w * 0.1)} {_n(-h * 0.6)} L{_n(w * 0.14)} {_n(-h * 0.6)} L{_n(w * 0.16)} 0 Z", "#24180f")
    pen.line(f"M{_n(-w * 0.1)} {_n(-h * 0.6)} L{_n(-w * 0.1)} 0 M{_n(w * 0.14)} {_n(-h * 0.6)} L{_n(w * 0.15)} 0", "#8a6a44", w=2.2)
    pen.mark((-w / 2, -h), (w / 2, 0))


def ark_box(pen, o):
    """The ark as Génesis tells it: a long box of three decks under one low roof the whole length,
    a row of windows just under the roof, a door in the side and a ramp down from it (0, 0 the keel's
    middle; the ramp reaches the ground toward -x, or +x with flip)."""
    w = o.get("w", 220)
    h = w * 0.26
    wood, dark, roof = "#9a6a3a", "#6e4422", "#7a4e2a"
    pen.fill(f"M{_n(-w / 2)} {_n(-h)} L{_n(w / 2)} {_n(-h)} Q{_n(w / 2 + 4)} {_n(-h * 0.35)} {_n(w * 0.44)} 0 "
             f"L{_n(-w * 0.44)} 0 Q{_n(-w / 2 - 4)} {_n(-h * 0.35)} {_n(-w / 2)} {_n(-h)} Z", wood)
    for i in range(1, 6):       # the planks
        y = -h + i * h / 6
        inset = 2 + (i / 6) ** 2 * w * 0.05
        pen.line(f"M{_n(-w / 2 + inset)} {_n(y)} L{_n(w / 2 - inset)} {_n(y)}", dark, w=1.0)
    for x in (-w * 0.25, 0, w * 0.25):    # the ribs
        pen.line(f"M{_n(x)} {_n(-h + 2)} L{_n(x)} {_n(-2)}", dark, w=1.4)
    pen.fill(f"M{_n(-w / 2 - 4)} {_n(-h)} L{_n(-w * 0.4)} {_n(-h - h * 0.42)} L{_n(w * 0.4)} {_n(-h - h * 0.42)} "
             f"L{_n(w / 2 + 4)} {_n(-h)} Z", roof)
    pen.line(f"M{_n(-w * 0.4)} {_n(-h - h * 0.42)} L{_n(w * 0.4)} {_n(-h - h * 0.42)}", darker(roof, 0.3), w=1.6)
    for i in range(9):          # the windows a cubit under the roof
        x = -w * 0.42 + i * w * 0.84 / 8
        pen.fill(f"M{_n(x - 3.5)} {_n(-h + 3)} L{_n(x + 3.5)} {_n(-h + 3)} L{_n(x + 3.5)} {_n(-h + 8)} L{_n(x - 3.5)} {_n(-h + 8)} Z",
                 "#3a2418", shade=False, outline=False)
    dx = -w * 0.22
    pen.fill(f"M{_n(dx - 9)} {_n(-h * 0.12)} L{_n(dx - 9)} {_n(-h * 0.62)} L{_n(dx + 9)} {_n(-h * 0.62)} L{_n(dx + 9)} {_n(-h * 0.12)} Z",
             "#3a2418", shade=False)
    ramp = o.get("ramp", 60)
    if ramp:
        pen.fill(f"M{_n(dx - 9)} {_n(-h * 0.12)} L{_n(dx + 9)} {_n(-h * 0.12)} L{_n(dx - ramp + 6)} {_n(ramp * 0.3)} "
                 f"L{_n(dx - ramp - 8)} {_n(ramp * 0.3)} Z", "#a87a48")
        for t in (0.3, 0.55, 0.8):
            a = (dx + 9 - (ramp + 3) * t, -h * 0.12 + (ramp * 0.3 + h * 0.12) * t)
            pen.line(f"M{_n(a[0] - 17 + t * 2)} {_n(a[1])} L{_n(a[0])} {_n(a[1])}", dark, w=0.9)
    pen.mark((-w / 2 - 4, -h - h * 0.42), (w / 2 + 4, max(0, ramp * 0.3)))


def ark(pen, o):
    """Noah's ark: a long wooden box-boat with a house on its deck and a door."""
    if o.get("box"):
        ark_box(pen, o)
        return
    w = o.get("w", 220)
    wood, dark = "#9a6a3a", "#6e4422"
    pen.fill(f"M{_n(-w / 2)} -30 L{_n(w / 2)} -30 L{_n(w * 0.42)} 0 L{_n(-w * 0.42)} 0 Z", wood)
    for i in range(1, 4):
        y = -30 + i * 7.5
        pen.line(f"M{_n(-w / 2 + i * 2.5)} {_n(y)} L{_n(w / 2 - i * 2.5)} {_n(y)}", dark, w=1.2)
    hw = w * 0.6
    pen.fill(f"M{_n(-hw / 2)} -30 L{_n(-hw / 2)} -62 L{_n(hw / 2)} -62 L{_n(hw / 2)} -30 Z", "#b07a44")
    pen.fill(f"M{_n(-hw / 2 - 8)} -60 L0 -84 L{_n(hw / 2 + 8)} -60 Z", "#7a4e2a")
    for i in range(5):
        x = -hw / 2 + 10 + i * (hw - 20) / 4
        pen.fill(f"M{_n(x - 4)} -52 L{_n(x + 4)} -52 L{_n(x + 4)} -44 L{_n(x - 4)} -44 Z", "#3a2418", shade=False)
    if o.get("door", True):
        pen.fill(f"M{_n(w * 0.18)} -30 L{_n(w * 0.18)} -58 L{_n(w * 0.3)} -58 L{_n(w * 0.3)} -30 Z", "#4a2e18", shade=False)
    pen.mark((-w / 2, -84), (w / 2, 0))


def ship(pen, o):
    """A merchant ship of the period: a curved hull, one mast and a square sail."""
    w = o.get("w", 90)
    hull_c = o.get("colour", "#8a5a30")
    if o.get("hull_only"):      # the hull again, drawn over the crew so they stand in the ship
        pen.fill(f"M{_n(-w / 2)} -16 Q{_n(-w * 0.45)} 0 {_n(-w * 0.3)} 0 L{_n(w * 0.3)} 0 Q{_n(w * 0.45)} 0 {_n(w / 2)} -18 Z", hull_c)
        pen.line(f"M{_n(-w * 0.46)} -9 L{_n(w * 0.46)} -10", darker(hull_c, 0.3), w=1)
        pen.mark((-w / 2, -18), (w / 2, 0))
        return
    pen.fill(f"M{_n(-w / 2)} -16 Q{_n(-w * 0.45)} 0 {_n(-w * 0.3)} 0 L{_n(w * 0.3)} 0 Q{_n(w * 0.45)} 0 {_n(w / 2)} -18 Z", hull_c)
    pen.line(f"M{_n(-w * 0.46)} -9 L{_n(w * 0.46)} -10", darker(hull_c, 0.3), w=1)
    pen.line(f"M0 -14 L0 {_n(-w * 0.8)}", "#5a3a20", w=2.2)
    pen.line(f"M{_n(-w * 0.31)} {_n(-w * 0.71)} L{_n(w * 0.31)} {_n(-w * 0.71)}", "#5a3a20", w=1.8)
    sail = o.get("sail", "#e8dcc0")
    tilt = o.get("tilt", 0)
    pen.fill(f"M{_n(-w * 0.28)} {_n(-w * 0.7)} Q0 {_n(-w * 0.74 + tilt)} {_n(w * 0.28)} {_n(-w * 0.7)} L{_n(w * 0.3)} {_n(-w * 0.28)} "
             f"Q0 {_n(-w * 0.22)} {_n(-w * 0.3)} {_n(-w * 0.28)} Z", sail)
    pen.line(f"M{_n(-w * 0.29)} {_n(-w * 0.5)} Q0 {_n(-w * 0.46)} {_n(w * 0.29)} {_n(-w * 0.5)}", darker(sail, 0.2))
    pen.mark((-w / 2, -w * 0.81), (w / 2, 0))


def stable(pen, o):
    """A rough shelter of poles and a thatched roof, as a stable of the time."""
    w, h = o.get("w", 150), o.get("h", 100)
    pole = "#7a5230"
    for x in (-w * 0.45, w * 0.45):
        pen.fill(capsule((x, 0), (x, -h * 0.78), 3, 3), pole)
    pen.fill(f"M{_n(-w * 0.56)} {_n(-h * 0.72)} L{_n(-w * 0.1)} {_n(-h)} L{_n(w * 0.58)} {_n(-h * 0.76)} "
             f"L{_n(w * 0.5)} {_n(-h * 0.64)} L{_n(-w * 0.5)} {_n(-h * 0.6)} Z", o.get("roof", "#b99a5a"))
    for i in range(8):
        x = -w * 0.5 + i * w * 0.14
        pen.line(f"M{_n(x)} {_n(-h * 0.62)} l{_n(w * 0.05)} {_n(-h * 0.18)}", "#8a6e3a", w=1)
    pen.mark((-w * 0.56, -h), (w * 0.58, 0))


def manger(pen, o):
    """A feeding trough of wood on crossed legs, with straw."""
    w = o.get("w", 40)
    wood = "#8a5a30"
    pen.line(f"M{_n(-w * 0.45)} 0 L{_n(-w * 0.2)} -16 M{_n(-w * 0.2)} 0 L{_n(-w * 0.45)} -16 "
             f"M{_n(w * 0.45)} 0 L{_n(w * 0.2)} -16 M{_n(w * 0.2)} 0 L{_n(w * 0.45)} -16", INK, w=3.6)
    pen.line(f"M{_n(-w * 0.45)} 0 L{_n(-w * 0.2)} -16 M{_n(-w * 0.2)} 0 L{_n(-w * 0.45)} -16 "
             f"M{_n(w * 0.45)} 0 L{_n(w * 0.2)} -16 M{_n(w * 0.2)} 0 L{_n(w * 0.45)} -16", wood, w=2.2)
    pen.fill(f"M{_n(-w / 2)} -24 L{_n(w / 2)} -24 L{_n(w * 0.4)} -12 L{_n(-w * 0.4)} -12 Z", "#9a6a3a")
    for i in range(9):
        x = -w * 0.45 + i * w * 0.11
        pen.line(f"M{_n(x)} -23 l{(i % 3) - 1} -4", "#e2c060", w=1.2)
    pen.mark((-w / 2, -28), (w / 2, 0))


def hills(pen, o):
    """Rolling hills behind the ground (their foot at y)."""
    col = o.get("colour", "#9cc27a")
    w = o.get("w", 340)
    h = o.get("h", 40)
    pen.fill(f"M{_n(-w / 2)} 0 C{_n(-w * 0.35)} {_n(-h)} {_n(-w * 0.15)} {_n(-h)} 0 {_n(-h * 0.5)} "
             f"C{_n(w * 0.15)} {_n(-h * 1.1)} {_n(w * 0.35)} {_n(-h * 1.2)} {_n(w / 2)} {_n(-h * 0.3)} L{_n(w / 2)} 0 Z",
             col, outline=False)
    pen.mark((-w / 2, -h * 1.2), (w / 2, 0))


def mountain(pen, o):
    col = o.get("colour", "#b59a78")
    w, h = o.get("w", 200), o.get("h", 120)
    pen.fill(f"M{_n(-w / 2)} 0 L{_n(-w * 0.1)} {_n(-h)} Q0 {_n(-h * 1.04)} {_n(w * 0.08)} {_n(-h * 0.96)} L{_n(w / 2)} 0 Z", col)
    pen.flat(f"M{_n(-w * 0.1)} {_n(-h)} L{_n(-w * 0.02)} 0 L{_n(w / 2)} 0 L{_n(w * 0.08)} {_n(-h * 0.96)} Z", darker(col, 0.12), op=0.7)
    pen.mark((-w / 2, -h), (w / 2, 0))


def sun(pen, o):
    r = o.get("r", 18)
    for i in range(12 if o.get("rays", True) else 0):
        a = math.radians(i * 30)
        pen.line(f"M{_n(math.cos(a) * r * 1.25)} {_n(math.sin(a) * r * 1.25)} L{_n(math.cos(a) * r * 1.6)} {_n(math.sin(a) * r * 1.6)}",
                 "#f6c453", w=2.4)
    pen.fill(ellipse_d(0, 0, r, r), o.get("colour", "#fbd36a"), outline=False)
    pen.mark((-r * 1.6, -r * 1.6), (r * 1.6, r * 1.6))


def moon(pen, o):
    r = o.get("r", 14)
    if o.get("full"):       # the full moon of Passover: a whole pale disc with faint seas and a soft halo
        pen.flat(ellipse_d(0, 0, r * 1.9, r * 1.9), "#f6ecc0", op=0.12)
        pen.fill(ellipse_d(0, 0, r, r), "#f6ecc0", outline=False)
        for x, y, rr in ((-0.3, -0.2, 0.28), (0.25, 0.15, 0.22), (-0.05, 0.45, 0.16)):
            pen.flat(ellipse_d(x * r, y * r, rr * r, rr * r), "#d9cc98", op=0.6)
        pen.mark((-r, -r), (r, r))
        return
    pen.fill(f"M0 {_n(-r)} A{_n(r)} {_n(r)} 0 1 0 {_n(r * 0.6)} {_n(r * 0.8)} A{_n(r * 0.8)} {_n(r * 0.8)} 0 1 1 0 {_n(-r)} Z",
             "#f6ecc0", outline=False)
    pen.mark((-r, -r), (r, r))


def star(pen, o):
    r = o.get("r", 6)
    big = o.get("big", False)
    pts = []
    for i in range(8 if big else 10):
        n = 8 if big else 10
        rr = r if i % 2 == 0 else r * (0.3 if big else 0.45)
        a = math.radians(-90 + i * 360 / n)
        pts.append(f"{_n(math.cos(a) * rr)} {_n(math.sin(a) * rr)}")
    pen.fill("M" + " L".join(pts) + " Z", o.get("colour", "#fff2b0"), outline=False, shade=False)
    if big:
        pen.flat(ellipse_d(0, 0, r * 0.9, r * 0.9), "#fff7d0", op=0.25)
    pen.mark((-r, -r), (r, r))


def stars(pen, o):
    rnd = random.Random(o.get("seed", 11))
    w, h = o.get("w", 280), o.get("h", 100)
    for i in range(o.get("n", 14)):
        x, y = rnd.uniform(-w / 2, w / 2), rnd.uniform(0, h)
        r = rnd.uniform(1.0, 2.2) * o.get("dot", 1.0)     # dot: a finer sky of smaller stars
        pen.flat(ellipse_d(x, y, r, r), "#fff6d0", op=rnd.uniform(0.6, 1.0))
    pen.mark((-w / 2, 0), (w / 2, h))


def cloud(pen, o):
    w = o.get("w", 60)
    col = o.get("colour", "#ffffff")
    d = ellipse_d(0, 0, w * 0.5, w * 0.16) + " " + ellipse_d(-w * 0.18, -w * 0.12, w * 0.2, w * 0.17) + " " + \
        ellipse_d(w * 0.12, -w * 0.16, w * 0.24, w * 0.2)
    pen.flat(d, col, op=o.get("op", 0.92))
    pen.mark((-w / 2, -w * 0.36), (w / 2, w * 0.16))


def rain(pen, o):
    w, h = o.get("w", 60), o.get("h", 50)
    d = ""
    for i in range(9):
        x = -w / 2 + i * w / 8
        y = (i % 3) * 8
        d += f"M{_n(x)} {_n(y)} l-3 10 "
    pen.line(d, "#9ab8d0", w=1.4, op=0.8)
    pen.mark((-w / 2 - 3, 0), (w / 2, h))


def water_wall(pen, o):
    """One wall of the parted sea: water standing up, foam at the top."""
    w, h = o.get("w", 70), o.get("h", 150)
    f = -1 if o.get("flip") else 1
    col = o.get("colour", "#3f86b8")
    if o.get("surge"):      # the water heaped up: a rounded, rolling face curling toward the path, foam at its foot
        g = -f      # the side facing the path between the walls
        face = [(-g * w * 0.7, 0), (-g * w * 0.62, -h * 0.55), (-g * w * 0.4, -h * 0.92), (g * w * 0.05, -h - 8),
                (g * w * 0.42, -h * 0.95), (g * w * 0.56, -h * 0.8), (g * w * 0.4, -h * 0.74), (g * w * 0.36, -h * 0.5),
                (g * w * 0.46, -h * 0.2), (g * w * 0.56, 0)]
        pen.fill(f"M{_n(face[0][0])} {_n(face[0][1])} " + smooth(face + [face[0]], closed=False) + " Z", col)
        inner = [(g * w * 0.1, -h * 0.86), (g * w * 0.36, -h * 0.72), (g * w * 0.3, -h * 0.45), (g * w * 0.4, -h * 0.12),
                 (g * w * 0.18, -h * 0.1), (g * w * 0.08, -h * 0.5)]
        pen.flat(f"M{_n(inner[0][0])} {_n(inner[0][1])} " + smooth(inner + [inner[0]], closed=False) + " Z",
                 lighter(col, 0.28), op=0.7)
        for k in range(4):      # streaks running down the standing water
            x0 = -g * w * (0.45 - k * 0.17)
            pen.line(f"M{_n(x0)} {_n(-h * (0.82 - k * 0.05))} Q{_n(x0 + g * w * 0.12)} {_n(-h * 0.45)} {_n(x0 + g * w * 0.04)} {_n(-h * 0.08)}",
                     lighter(col, 0.35), w=1.4, op=0.8)
        crest = [(-g * w * 0.4, -h * 0.9), (g * w * 0.05, -h - 10), (g * w * 0.46, -h * 0.96), (g * w * 0.6, -h * 0.8),
                 (g * w * 0.44, -h * 0.84), (g * w * 0.08, -h * 0.9), (-g * w * 0.3, -h * 0.82)]
        pen.fill(f"M{_n(crest[0][0])} {_n(crest[0][1])} " + smooth(crest + [crest[0]], closed=False) + " Z", "#e8f4fa", outline=False)
        if o.get("wet_foot"):   # the sea bed dark and wet at the water's foot, a thin line of spray on the water itself
            pen.flat(ellipse_d(g * w * 0.2, 1.5, w * 0.75, 5), "#6a5a3a", op=0.3)
            pen.line(f"M{_n(g * w * 0.52)} {_n(-3)} Q{_n(g * w * 0.2)} {_n(-7)} {_n(-g * w * 0.2)} {_n(-4)} T{_n(-g * w * 0.7)} {_n(-3)}",
                     "#e8f4fa", w=2.2, op=0.85)
        else:
            for i in range(6):      # foam where the water meets the sea bed
                x = -g * w * 0.6 + g * i * w * 0.24
                pen.fill(ellipse_d(x, -2, w * 0.13, 4.5), "#e8f4fa", outline=False, shade=False)
        for x, y, r in ((0.62, 0.86, 2.4), (0.7, 0.78, 1.8), (0.55, 0.7, 1.5)):
            pen.fill(ellipse_d(g * w * x, -h * y, r, r), "#e8f4fa", outline=False, shade=False)
        pen.mark((-w * 0.75, -h - 14), (w * 0.75, 2))
        return
    pen.fill(f"M{_n(-w / 2)} 0 L{_n(-w / 2)} {_n(-h)} Q{_n(w * 0.1)} {_n(-h - 10)} {_n(w / 2)} {_n(-h + 6)} "
             f"Q{_n(w * 0.35)} {_n(-h * 0.5)} {_n(w / 2)} 0 Z", col)
    for i in range(5):
        y = -h * (0.15 + i * 0.17)
        pen.line(f"M{_n(-w * 0.4)} {_n(y)} q{_n(w * 0.3)} -6 {_n(w * 0.6)} 0", lighter(col, 0.3), w=1.6)
    pen.fill(f"M{_n(-w / 2)} {_n(-h)} Q{_n(w * 0.1)} {_n(-h - 14)} {_n(w / 2 + 4)} {_n(-h + 4)} Q{_n(w * 0.1)} {_n(-h - 2)} {_n(-w / 2)} {_n(-h + 6)} Z",
             "#e8f4fa", outline=False)
    del f
    pen.mark((-w / 2, -h - 14), (w / 2 + 4, 0))


def waves(pen, o):
    """A row of wave crests along y (scenery: may run off the edge)."""
    w = o.get("w", 320)
    n = o.get("n", 8)
    col = o.get("colour", "#e8f4fa")
    d = ""
    for i in range(n):
        x = -w / 2 + i * w / n
        d += f"M{_n(x)} 0 q{_n(w / n / 4)} -6 {_n(w / n / 2)} 0 "
    pen.line(d, col, w=2, op=0.9)
    pen.mark((-w / 2, -6), (w / 2, 0))


def swell(pen, o):
    """Storm waves: a row of crests each its own height, rising slowly and breaking steeply with
    the wind, foam along the crest and curling over at its top; filled down to depth below y."""
    rnd = random.Random(o.get("seed", 3))
    w, n, h = o.get("w", 320), o.get("n", 6), o.get("h", 14)
    depth = o.get("depth", 30)
    col = o.get("colour", "#2f6690")
    foam = o.get("foam", "#e8f4fa")
    k = -1 if o.get("flip") else 1
    step = w / n
    pts = []
    for i in range(n + 1):
        x0 = -w / 2 + i * step
        pk = h * rnd.uniform(0.6, 1.15)
        pts.append((x0, rnd.uniform(-1.5, 1.5), x0 + step * (0.62 if k > 0 else 0.38), -pk))
    d = f"M{_n(-w / 2)} {_n(depth)} L{_n(pts[0][0])} {_n(pts[0][1])} "
    tops = ""
    for (x0, y0, px, py), (x1, y1, _, _) in zip(pts, pts[1:]):
        rise = (x0 + (px - x0) * 0.55, y0 + (py - y0) * 0.15)     # the slow rise, full and round
        d += f"Q{_n(rise[0])} {_n(rise[1])} {_n(px)} {_n(py)} "
        d += f"Q{_n(px + (x1 - px) * 0.2)} {_n(y1 - 2)} {_n(x1)} {_n(y1)} "    # the steep fall
        a = (x0 + (px - x0) * 0.45, y0 + (py - y0) * 0.35)
        tops += (f"M{_n(a[0])} {_n(a[1])} Q{_n(x0 + (px - x0) * 0.8)} {_n(py + 1)} {_n(px)} {_n(py)} "
                 f"q{_n(k * 3)} 1 {_n(k * 3.5)} 4.5 ")
    d += f"L{_n(w / 2)} {_n(depth)} Z"
    pen.fill(d, col)
    pen.line(tops, foam, w=1.9, op=0.95)
    pen.mark((-w / 2, -h * 1.2), (w / 2, depth))


def rug(pen, o):
    """A woven rug laid on the floor, seen from above at a slant: its near edge wider, a border
    and bands of pattern, a fringe at the near end; (0, 0) the middle of its near edge."""
    w, d = o.get("w", 120), o.get("d", 26)
    col, border = o.get("colour", "#8a2a2a"), o.get("border", "#d8a840")
    far = w * 0.8
    def at(u, v):       # u across (-1..1), v from the near edge (0) to the far edge (1)
        half = (w / 2) * (1 - v) + (far / 2) * v
        return (u * half, -d * v)
    def poly(u0, u1, v0, v1):
        pts = [at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)]
        return "M" + " L".join(f"{_n(x)} {_n(y)}" for x, y in pts) + " Z"
    pen.fill(poly(-1, 1, 0, 1), border)
    pen.fill(poly(-0.9, 0.9, 0.12, 0.88), col, outline=False, shade=False)
    for u in (-0.5, 0, 0.5):        # diamonds down the middle band
        c = at(u, 0.5)
        pen.fill(f"M{_n(c[0] - 6)} {_n(c[1])} L{_n(c[0])} {_n(c[1] - d * 0.22)} L{_n(c[0] + 6)} {_n(c[1])} "
                 f"L{_n(c[0])} {_n(c[1] + d * 0.22)} Z", border, outline=False, shade=False)
    fringe = ""
    for i in range(13):
        x = -w / 2 + 4 + i * (w - 8) / 12
        fringe += f"M{_n(x)} 0 l0 3 "
    pen.line(fringe, darker(border, 0.2), w=0.9)
    pen.mark((-w / 2, -d), (w / 2, 3))


def train(pen, o):
    """The train of a robe flowing from a throne's seat down its steps and out across the floor,
    folds running along it and a gold hem (the Lord's, who is not drawn); (0, 0) the seat's front,
    the floor at h below, the train spreading toward -x for w."""
    w, h = o.get("w", 120), o.get("h", 60)
    col, hem = o.get("colour", "#fbf4e2"), o.get("hem", "#e2b23a")
    k = -1 if o.get("flip") else 1
    x = lambda v: _n(k * v)
    top = f"M{x(6)} -4 C{x(-4)} {_n(h * 0.3)} {x(-10)} {_n(h * 0.7)} {x(-w * 0.45)} {_n(h - 4)} "
    body = (top + f"C{x(-w * 0.7)} {_n(h - 8)} {x(-w * 0.9)} {_n(h - 10)} {x(-w)} {_n(h - 6)} "
            f"L{x(-w + 4)} {_n(h + 2)} C{x(-w * 0.6)} {_n(h + 4)} {x(-w * 0.2)} {_n(h + 4)} {x(14)} {_n(h + 1)} "
            f"C{x(16)} {_n(h * 0.6)} {x(16)} {_n(h * 0.3)} {x(14)} -4 Z")
    pen.fill(body, col)
    folds = ""
    for t in (0.25, 0.5, 0.75):
        folds += (f"M{x(8 - t * 14)} {_n(h * t * 0.6)} C{x(-w * 0.2 * t)} {_n(h * (0.55 + t * 0.3))} "
                  f"{x(-w * 0.5 * t)} {_n(h - 2)} {x(-w * 0.85 * t)} {_n(h + 1)} ")
    pen.line(folds, darker(col, 0.16), w=0.9)
    pen.line(f"M{x(-w + 4)} {_n(h + 2)} C{x(-w * 0.6)} {_n(h + 4)} {x(-w * 0.2)} {_n(h + 4)} {x(14)} {_n(h + 1)}", hem, w=2.2)
    pen.mark((min(k * -w, k * 16), -4), (max(k * -w, k * 16), h + 4))


def rainbow(pen, o):
    r = o.get("r", 120)
    for i, c in enumerate(("#e05a4a", "#f0a040", "#f4d44a", "#6ab04a", "#4a8ad0", "#7a5ab0")):
        rr = r - i * 6
        pen.line(f"M{_n(-rr)} 0 A{_n(rr)} {_n(rr)} 0 0 1 {_n(rr)} 0", c, w=6.2, op=0.85)
        if o.get("flat_feet"):      # its feet end square on the ground, with no round dots under the horizon
            pen.parts[-1] = pen.parts[-1].replace("/>", ' stroke-linecap="butt"/>')
    pen.mark((-r - 3, -r - 3), (r + 3, 0))


def blaze(pen, x, y, k, seed=3):
    """A fire's flames as one body: an outer red-orange blaze of several licking tongues, a yellow
    core and a pale heart, rising from (x, y)."""
    rnd = random.Random(seed)
    for col, sc, op in (("#d8501e", 1.0, 0.95), ("#f39a2a", 0.74, 1.0), ("#fde07a", 0.44, 1.0)):
        w, h = 11 * k * sc, 22 * k * sc
        tips = 4 if sc > 0.5 else 2
        pts = [(x - w, y)]
        for t in range(tips):
            tx = x - w * 0.8 + (2 * w * 0.8) * (t + 0.5) / tips + rnd.uniform(-1, 1) * k
            th = h * (0.7 + 0.3 * (1 - abs(t + 0.5 - tips / 2) / (tips / 2))) + rnd.uniform(-2, 2) * k * sc
            pts += [(tx - w * 0.32 / tips * 2, y - th * 0.45), (tx + rnd.uniform(-1.5, 1.5) * k, y - th),
                    (tx + w * 0.3 / tips * 2, y - th * 0.5)]
        pts += [(x + w, y), (x + w * 0.5, y + 2 * k * sc), (x - w * 0.5, y + 2 * k * sc)]
        pen.fill(f"M{_n(pts[0][0])} {_n(pts[0][1])} " + smooth(pts + [pts[0]]) + " Z", col, outline=sc == 1.0, shade=False)


def fire(pen, o):
    """A fire of crossed logs on the ground (or with "wood": false its flames alone)."""
    k = o.get("k", 1.0)
    if o.get("wood", True):
        for a, b, c in (((-12, 1), (10, -4), "#7a4e2a"), ((12, 1), (-10, -4), "#8a5a30"), ((-9, 2), (11, 1), "#6b4424")):
            pen.fill(capsule((a[0] * k, a[1] * k), (b[0] * k, b[1] * k), 2.2 * k, 2.0 * k), c)
    blaze(pen, 0, -2 * k, k, o.get("seed", 3))
    pen.mark((-14 * k, -26 * k), (14 * k, 4 * k))


def grass(pen, o):
    rnd = random.Random(o.get("seed", 2))
    w = o.get("w", 40)
    d = ""
    for i in range(int(w / 4)):
        x = -w / 2 + i * 4 + rnd.uniform(-1, 1)
        d += f"M{_n(x)} 0 q{_n(rnd.uniform(-2, 2))} -4 {_n(rnd.uniform(-3, 3))} {_n(-rnd.uniform(5, 9))} "
    pen.line(d, o.get("colour", "#4f8a36"), w=1.2)
    pen.mark((-w / 2 - 3, -9), (w / 2 + 3, 0))


def flowers(pen, o):
    rnd = random.Random(o.get("seed", 4))
    w = o.get("w", 60)
    for i in range(o.get("n", 5)):
        x = rnd.uniform(-w / 2, w / 2)
        y = rnd.uniform(-4, 0)
        c = rnd.choice(("#f2e6a0", "#f0f0f0", "#e8a0b0", "#c0a0e0"))
        for k in range(5):
            a = math.radians(k * 72)
            pen.flat(ellipse_d(x + math.cos(a) * 1.6, y + math.sin(a) * 1.6, 1.2, 1.2), c)
        pen.flat(ellipse_d(x, y, 0.9, 0.9), "#e0a030")
    pen.mark((-w / 2 - 3, -7), (w / 2 + 3, 2))


def crowd(pen, o):
    """People far off (heads and shoulders, scenery in the distance): each of their own height,
    clothes and head covering, some children, a few turned or with an arm raised."""
    rnd = random.Random(o.get("seed", 9))
    n = o.get("n", 6)
    w = o.get("w", 80)
    cols = ("#9a6a44", "#b9874f", "#7a5a8a", "#5a7a9a", "#a04a3a", "#c9b48a", "#6a8a5a", "#8a4a5a", "#d8c8a0", "#4a6a7a")
    skins = ("#c48c5c", "#b07848", "#d6a476", "#98643c")
    heads = ("#e9dcc0", "#b0503a", "#3f6fb0", "#d9c49a", "#7a5a8a")
    order = list(range(n))
    rnd.shuffle(order)
    for i in order:     # drawn in a shuffled order so they overlap unevenly
        h = rnd.uniform(0.86, 1.1) * (0.72 if rnd.random() < 0.18 else 1.0)
        x = -w / 2 + i * w / max(1, n - 1) + rnd.uniform(-3, 3)
        y0 = rnd.uniform(-1.5, 1.5)
        c = rnd.choice(cols)
        lean = rnd.uniform(-1.5, 1.5)
        pen.fill(f"M{_n(x - 5 * h)} {_n(y0)} L{_n(x - 4 * h + lean)} {_n(y0 - 14 * h)} Q{_n(x + lean)} {_n(y0 - 17 * h)} "
                 f"{_n(x + 4 * h + lean)} {_n(y0 - 14 * h)} L{_n(x + 5 * h)} {_n(y0)} Z", c)
        if rnd.random() < 0.25:     # an arm raised
            side = rnd.choice((-1, 1))
            pen.fill(capsule((x + side * 3.5 * h + lean, y0 - 13 * h), (x + side * 6 * h + lean, y0 - 24 * h), 1.3 * h, 1.1 * h), c)
            pen.fill(ellipse_d(x + side * 6 * h + lean, y0 - 24.5 * h, 1.4 * h, 1.4 * h), rnd.choice(skins))
        hx, hy = x + lean * 1.3, y0 - 19 * h
        pen.fill(ellipse_d(hx, hy, 3.6 * h, 3.8 * h), rnd.choice(skins))
        kind = rnd.random()
        if kind < 0.45:     # a head covering falling to the shoulders
            pen.fill(f"M{_n(hx - 4 * h)} {_n(hy)} Q{_n(hx)} {_n(hy - 7 * h)} {_n(hx + 4 * h)} {_n(hy)} L{_n(hx + 4.2 * h)} {_n(hy + 4 * h)} "
                     f"L{_n(hx + 3 * h)} {_n(hy - 1 * h)} L{_n(hx - 3 * h)} {_n(hy - 1 * h)} L{_n(hx - 4.2 * h)} {_n(hy + 4 * h)} Z",
                     rnd.choice(heads))
        elif kind < 0.75:   # dark hair
            pen.fill(f"M{_n(hx - 3.7 * h)} {_n(hy)} Q{_n(hx)} {_n(hy - 6.5 * h)} {_n(hx + 3.7 * h)} {_n(hy)} Q{_n(hx)} {_n(hy - 3 * h)} "
                     f"{_n(hx - 3.7 * h)} {_n(hy)} Z", rnd.choice(("#2b1d16", "#4a2e1e", "#a49a90")), shade=False)
    pen.mark((-w / 2 - 7, -28), (w / 2 + 7, 2))


def walls(pen, o):
    """A town wall of mud brick with a tower and a gate, far off."""
    w, h = o.get("w", 160), o.get("h", 40)
    col = o.get("colour", "#d2b48a")
    pen.fill(f"M{_n(-w / 2)} 0 L{_n(-w / 2)} {_n(-h)} L{_n(w / 2)} {_n(-h)} L{_n(w / 2)} 0 Z", col)
    for i in range(int(w / 10)):
        x = -w / 2 + i * 10
        pen.fill(f"M{_n(x + 1)} {_n(-h)} L{_n(x + 1)} {_n(-h - 5)} L{_n(x + 6)} {_n(-h - 5)} L{_n(x + 6)} {_n(-h)} Z", col, shade=False)
    pen.fill(f"M-9 0 L-9 {_n(-h * 0.55)} Q0 {_n(-h * 0.8)} 9 {_n(-h * 0.55)} L9 0 Z", "#5a3a22", shade=False)
    pen.mark((-w / 2, -h - 5), (w / 2, 0))


def glow(pen, o):
    """Soft light round something holy (no hard halo ring)."""
    r = o.get("r", 40)
    if o.get("haze"):       # a faint disc fading from its heart to nothing, of strength haze: no rings
        col = o.get("colour", "#fff3c0")
        k = o["haze"]
        fill = pen.doc.radial([(0, col, min(1, 0.6 * k)), (0.35, col, 0.32 * k), (0.7, col, 0.1 * k), (1, col, 0)])
        pen.flat(ellipse_d(0, 0, r, r * o.get("squash", 1.0)), fill)
        pen.mark((-r, -r), (r, r))
        return
    if o.get("soft"):       # lamplight falling off smoothly from its source, with no disc's edge
        col = o.get("colour", "#fff3c0")
        if "op" in o:       # a faint even light over a scene: op at the middle, half of it midway, none at the edge
            grad = pen.doc.radial([(0, col, o["op"]), (0.55, col, o["op"] * 0.45), (1, col, 0)])
        else:
            grad = pen.doc.radial([(0, col, o.get("op_core", 0.95)), (0.2, col, 0.7), (0.55, col, 0.28), (1, col, 0)])
        pen.parts.append(f'<circle r="{_n(r)}" fill="{grad}" stroke="none"/>')
        pen.mark((-r, -r), (r, r))
        return
    # a little brighter at the heart than the three stacked discs it replaces, and fading smoothly: stacked
    # discs showed as banded rings at the game's size
    col = o.get("colour", "#fff3c0")
    fill = pen.doc.radial([(0, col, 0.5), (0.45, col, 0.36), (0.75, col, 0.16), (1, col, 0)])
    pen.flat(ellipse_d(0, 0, r, r), fill)
    pen.mark((-r, -r), (r, r))


PIECES = {
    "olive_tree": olive_tree, "fig_tree": fig_tree, "palm": palm, "bush": bush, "thicket": thicket, "rock": rock,
    "stones": stones, "cookpot": cookpot, "altar": altar, "tent": tent, "ark": ark, "ship": ship, "stable": stable, "manger": manger,
    "hills": hills, "mountain": mountain, "sun": sun, "moon": moon, "star": star, "stars": stars, "cloud": cloud,
    "rain": rain, "water_wall": water_wall, "waves": waves, "rainbow": rainbow, "fire": fire, "grass": grass,
    "flowers": flowers, "crowd": crowd, "walls": walls, "glow": glow,
}


def stairway(pen, o):
    """A stairway of stone rising into the sky (Jacob's dream), from (0, 0) up and back."""
    n = o.get("n", 9)
    w0, w1 = o.get("w", 60), o.get("w_top", 26)
    h = o.get("h", 220)
    lean = o.get("lean", 60)
    col = o.get("colour", "#e9dcc0")
    if o.get("solid"):      # one built stair: each step's riser under its tread, the sides joined, no gaps
        def at(t):
            x, w = lean * t, w0 + (w1 - w0) * t
            return x - w / 2, x + w / 2, -h * t
        la, ra, _ = at(0)
        lb, rb, _ = at(1)
        side = darker(col, 0.32)
        pen.fill(f"M{_n(ra)} 0 L{_n(rb)} {_n(-h)} L{_n(rb + 3)} {_n(-h + 4)} L{_n(ra + 6)} 4 Z", side)    # the stair's side wall
        for i in range(n):
            t0, t1 = i / n, (i + 1) / n
            l0, r0, y0 = at(t0)
            l1, r1, y1 = at(t1)
            tread = y0 + (y1 - y0) * 0.35
            fade = 0.5 * t0            # the steps paler as they climb into the light
            pen.fill(f"M{_n(l0)} {_n(y0)} L{_n(r0)} {_n(y0)} L{_n(r1 + (r0 - r1) * 0.65)} {_n(tread)} "
                     f"L{_n(l1 + (l0 - l1) * 0.65)} {_n(tread)} Z", fk.mix(darker(col, 0.16), "#fff8e4", fade), shade=False)
            pen.fill(f"M{_n(l1 + (l0 - l1) * 0.65)} {_n(tread)} L{_n(r1 + (r0 - r1) * 0.65)} {_n(tread)} L{_n(r1)} {_n(y1)} "
                     f"L{_n(l1)} {_n(y1)} Z", fk.mix(lighter(col, 0.12), "#ffffff", fade), shade=False)
        pen.line(f"M{_n(la)} 0 L{_n(lb)} {_n(-h)} M{_n(ra)} 0 L{_n(rb)} {_n(-h)}", INK, w=pen.lw)
        pen.mark((la, -h), (ra + 6, 4))
        return
    for i in range(n):
        t0, t1 = i / n, (i + 0.8) / n
        x0, x1 = lean * t0, lean * t1
        wa, wb = w0 + (w1 - w0) * t0, w0 + (w1 - w0) * t1
        ya, yb = -h * t0, -h * t1
        pen.fill(f"M{_n(x0 - wa / 2)} {_n(ya)} L{_n(x0 + wa / 2)} {_n(ya)} L{_n(x1 + wb / 2)} {_n(yb)} L{_n(x1 - wb / 2)} {_n(yb)} Z",
                 lighter(col, 0.1 * (i % 2)))
    pen.flat(f"M{_n(-w0 / 2)} 0 L{_n(lean - w1 / 2)} {_n(-h)} L{_n(lean + w1 / 2)} {_n(-h)} L{_n(w0 / 2)} 0 Z", "#fff6d8", op=0.25)
    pen.mark((-w0 / 2, -h), (lean + w1 / 2, 0))


def bones(pen, o):
    """Dry bones scattered on the ground: rib cages, long bones and a few vertebrae, sun-bleached."""
    rnd = random.Random(o.get("seed", 13))
    w = o.get("w", 120)
    col = o.get("colour", "#ece4cf")
    for i in range(o.get("n", 8)):
        x = rnd.uniform(-w / 2, w / 2)
        y = rnd.uniform(-6, 0)
        kind = i % 3
        if kind == 0:       # a rib cage: a spine and curved ribs
            pen.line(f"M{_n(x - 9)} {_n(y - 2)} L{_n(x + 9)} {_n(y - 3)}", INK, w=3.0)
            pen.line(f"M{_n(x - 9)} {_n(y - 2)} L{_n(x + 9)} {_n(y - 3)}", col, w=1.8)
            ribs = " ".join(f"M{_n(x - 7 + k * 4)} {_n(y - 2.5)} q{_n(-1.5)} {_n(6)} {_n(2.5)} {_n(8)}" for k in range(4))
            pen.line(ribs, INK, w=2.2)
            pen.line(ribs, col, w=1.1)
        elif kind == 1:     # a long bone, a little thicker at its ends
            a = math.radians(rnd.uniform(-20, 20))
            L = rnd.uniform(10, 15)
            p0 = (x - math.cos(a) * L / 2, y - math.sin(a) * L / 2)
            p1 = (x + math.cos(a) * L / 2, y + math.sin(a) * L / 2)
            d = capsule(p0, p1, 0.9, 0.9) + " " + ellipse_d(p0[0], p0[1], 1.6, 1.3, math.degrees(a)) + " " + \
                ellipse_d(p1[0], p1[1], 1.5, 1.2, math.degrees(a))
            pen.silhouette(d, col)
        else:               # vertebrae in a row
            for k in range(3):
                pen.fill(ellipse_d(x + k * 3.2, y - 1.2, 1.4, 1.1), col, shade=False)
    pen.mark((-w / 2 - 11, -12), (w / 2 + 11, 8))


def pit(pen, o):
    """A cistern seen cut open: a dark shaft in the ground with mud at the bottom; (0, 0) its rim's middle."""
    w, h = o.get("w", 80), o.get("h", 120)
    rock_c = o.get("colour", "#9a8a70")
    if o.get("front"):      # the cistern's near lip and the ground before it, drawn over whoever is down in it
        lip = o.get("lip", 6)
        sp = o.get("spread", 34)       # the heaped earth round the mouth sloping down into the ground
        if o.get("flat"):       # a hole in level ground: the near lip and the ground before it, no heap
            pen.fill(f"M{_n(-w / 2 - sp)} -1 L{_n(-w / 2 - 6)} -1 Q0 {_n(lip * 2)} {_n(w / 2 + 6)} -1 L{_n(w / 2 + sp)} -1 "
                     f"L{_n(w / 2 + sp)} {_n(h + 10)} L{_n(-w / 2 - sp)} {_n(h + 10)} Z", o.get("ground", "#d9b784"), outline=False, shade=False)
        else:
            pen.fill(f"M{_n(-w / 2 - sp)} {_n(h + 10)} L{_n(-w / 2 - sp)} {_n(sp)} Q{_n(-w / 2 - sp * 0.6)} -1 {_n(-w / 2 - 6)} -1 "
                     f"Q0 {_n(lip * 2)} {_n(w / 2 + 6)} -1 Q{_n(w / 2 + sp * 0.6)} -1 {_n(w / 2 + sp)} {_n(sp)} "
                     f"L{_n(w / 2 + sp)} {_n(h + 10)} Z", o.get("ground", "#d9b784"))
        pen.line(f"M{_n(-w / 2 - 2)} {_n(lip * 0.6)} Q0 {_n(lip * 2.3)} {_n(w / 2 + 2)} {_n(lip * 0.6)}", darker(rock_c, 0.2), w=1.4)
        for x in (-0.42, -0.1, 0.24, 0.46):
            pen.fill(ellipse_d(x * w, lip * 1.2 + 4, 5, 3.2), rock_c)
        pen.mark((-w / 2 - sp, -1), (w / 2 + sp, h + 10))
        return
    if o.get("mouth"):      # seen a little from above: the dark round mouth the near lip cuts across
        pen.fill(ellipse_d(0, 0, w / 2 + 6, 9), "#2a211b")
        pen.mark((-w / 2 - 6, -9), (w / 2 + 6, 9))
        return
    pen.fill(f"M{_n(-w / 2 - 14)} 0 L{_n(w / 2 + 14)} 0 L{_n(w / 2 + 14)} {_n(h + 10)} L{_n(-w / 2 - 14)} {_n(h + 10)} Z", rock_c, outline=False)
    pen.fill(f"M{_n(-w / 2)} 0 L{_n(w / 2)} 0 L{_n(w / 2 - 4)} {_n(h)} L{_n(-w / 2 + 4)} {_n(h)} Z", "#3a2e26")
    pen.fill(f"M{_n(-w / 2 + 4)} {_n(h - 18)} Q0 {_n(h - 26)} {_n(w / 2 - 4)} {_n(h - 18)} L{_n(w / 2 - 4)} {_n(h)} L{_n(-w / 2 + 4)} {_n(h)} Z",
             "#5a4632", outline=False)
    for i in range(4):
        y = 12 + i * h / 4.5
        pen.line(f"M{_n(-w / 2 + 2)} {_n(y)} l8 2 M{_n(w / 2 - 2)} {_n(y + 8)} l-8 2", "#2a201a", w=1)
    pen.mark((-w / 2 - 14, 0), (w / 2 + 14, h + 10))


def throne(pen, o):
    """A royal seat of carved wood and gold; (0, 0) the middle of its foot. The cushion sits at the
    height of a seated person's hips (about 19 body units), so a king placed on the throne's foot
    point with the pose sitting rests on it with his feet on the floor."""
    wood = o.get("colour", "#8a4a2a")
    gold = "#e2b23a"
    seat = -13
    pen.fill(f"M-21 {seat} L-21 -80 Q-21 -90 -11 -90 L11 -90 Q21 -90 21 -80 L21 {seat} Z", wood)
    pen.fill(f"M-15 -84 L15 -84 L15 {seat - 4} L-15 {seat - 4} Z", o.get("cushion", "#7a2a5a"))
    # the gold knobs are carved on the posts of the back, not set above them
    for x in (-17, 17):
        pen.fill(f"M{_n(x - 3.4)} -86 L{_n(x - 3.4)} -90 Q{_n(x)} -97 {_n(x + 3.4)} -90 L{_n(x + 3.4)} -86 Z", gold)
    # the seat: a cushion on a gold rail, an arm rest at the back post, legs to the floor
    pen.fill(f"M-27 {seat - 4} L27 {seat - 4} L27 {seat + 3} L-27 {seat + 3} Z", gold)
    pen.fill(f"M-25 {seat - 7} Q0 {seat - 9} 25 {seat - 7} L25 {seat - 3} L-25 {seat - 3} Z", o.get("cushion", "#7a2a5a"))
    pen.fill(f"M-24 {seat + 3} L-24 0 L-17 0 L-17 {seat + 3} Z", darker(wood, 0.12))
    pen.fill(f"M17 {seat + 3} L17 0 L24 0 L24 {seat + 3} Z", darker(wood, 0.12))
    pen.fill(f"M-17 {seat + 3} L17 {seat + 3} L17 {seat + 8} L-17 {seat + 8} Z", darker(wood, 0.2))
    pen.mark((-28, -97), (28, 0))
    pen.seat = (-27, 27, seat - 7)     # the cushion's top, where a king sits


def boat(pen, o):
    """A fishing boat of the lake of Galilee, low with a short mast; (0, 0) its waterline's middle."""
    w = o.get("w", 120)
    hull_c = o.get("colour", "#8a5a30")
    pen.fill(f"M{_n(-w / 2)} -22 L{_n(w / 2)} -24 Q{_n(w * 0.42)} 4 {_n(w * 0.3)} 4 L{_n(-w * 0.32)} 4 Q{_n(-w * 0.44)} 4 {_n(-w / 2)} -22 Z", hull_c)
    pen.line(f"M{_n(-w * 0.48)} -14 L{_n(w * 0.48)} -15", darker(hull_c, 0.3), w=1.2)
    pen.line(f"M{_n(-w * 0.46)} -7 L{_n(w * 0.44)} -8", darker(hull_c, 0.3), w=1.0)
    if o.get("mast", True):
        pen.line(f"M{_n(w * 0.05)} -22 L{_n(w * 0.05)} {_n(-w * 0.75)}", "#5a3a20", w=2.2)
        if o.get("sail", True):
            pen.fill(f"M{_n(w * 0.07)} {_n(-w * 0.72)} Q{_n(w * 0.3)} {_n(-w * 0.5)} {_n(w * 0.32)} {_n(-w * 0.3)} L{_n(w * 0.07)} {_n(-w * 0.28)} Z",
                     o.get("sail_colour", "#e8dcc0"))
    pen.mark((-w / 2, -w * 0.76), (w / 2, 4))
    pen.seat = (-w * 0.42, w * 0.42, -16)     # the thwarts inside, below the gunwale


def city(pen, o):
    """Jerusalem on its hill: walls, a tower, flat-roofed houses; burning if fire is true."""
    w, h = o.get("w", 200), o.get("h", 60)
    col = o.get("colour", "#d8bf92")
    for i, (x, hh) in enumerate(((-0.38, 0.9), (-0.2, 1.2), (0.0, 0.8), (0.18, 1.4), (0.34, 1.0))):
        bx = x * w
        pen.fill(f"M{_n(bx - 14)} {_n(-h * 0.5)} L{_n(bx - 14)} {_n(-h * 0.5 - 24 * hh)} L{_n(bx + 14)} {_n(-h * 0.5 - 24 * hh)} L{_n(bx + 14)} {_n(-h * 0.5)} Z",
                 mix_(col, i))
        pen.fill(f"M{_n(bx - 5)} {_n(-h * 0.5 - 24 * hh + 6)} L{_n(bx + 1)} {_n(-h * 0.5 - 24 * hh + 6)} L{_n(bx + 1)} {_n(-h * 0.5 - 24 * hh + 13)} L{_n(bx - 5)} {_n(-h * 0.5 - 24 * hh + 13)} Z",
                 "#4a3424", shade=False, outline=False)
    if o.get("walls", True):       # false: the houses alone, their wall still lying in ruins
        walls(pen, {"w": w, "h": h * 0.5, "colour": darker(col, 0.06)})
    else:       # the houses' feet on their hill, the rubble of the old wall heaped along it
        pen.fill(f"M{_n(-w / 2 - 8)} 0 Q{_n(-w * 0.3)} {_n(-h * 0.62)} {_n(0)} {_n(-h * 0.6)} Q{_n(w * 0.3)} {_n(-h * 0.62)} {_n(w / 2 + 8)} 0 Z",
                 darker(o.get("hill", "#d9c08a"), 0.0))
        d = ""
        for i in range(9):
            x = -w * 0.42 + i * w * 0.105
            d += ellipse_d(x, -h * 0.5 + (i % 3) * 1.5, 6 + (i % 2) * 2, 3.2) + " "
        pen.silhouette(d, darker(col, 0.1))
    if o.get("fire"):
        # smoke rolling up behind the roofs, and fire breaking out of the houses, each blaze its own
        for x, k, dr in ((-0.22, 0.9, 0.6), (0.26, 0.75, 0.8)):
            n0 = len(pen.parts)
            smoke(pen, {"w": w * 0.22 * k, "colour": "#4a4444", "drift": dr, "op": 0.6})
            pen.parts[n0:] = [f'<g transform="translate({_n(x * w)} {_n(-h * 0.5 - 14)})">{"".join(pen.parts[n0:])}</g>']
        for i, (x, k) in enumerate(((-0.3, 1.0), (-0.06, 0.7), (0.2, 1.15), (0.4, 0.8))):
            blaze(pen, x * w, -h * 0.5 - 10 * (0.6 + (i % 2) * 0.5), k * 0.9, 11 + i)
    pen.mark((-w / 2, -h * 2.1), (w / 2, 0))


def mix_(col, i):
    return lighter(col, 0.08) if i % 2 else darker(col, 0.05)


def fleece(pen, o):
    """A sheep's fleece spread on the threshing floor, wet with dew if wet is true."""
    col = o.get("colour", "#efe6d0")
    d = ""
    for i in range(7):
        d += ellipse_d(-18 + i * 6, -3 - (i % 2) * 2, 6, 4.4) + " "
    d += ellipse_d(0, -3, 20, 4.5)
    pen.silhouette(d, col)
    if o.get("wet"):
        for x in (-12, -3, 7, 15):
            pen.fill(f"M{x} -9 q1.4 2 0 3 q-1.4 -1 0 -3 Z", "#8ccbea", shade=False, outline=False)
    pen.mark((-25, -10), (25, 1))


def camp(pen, o):
    """Tents of a camp far off, at night or by day."""
    n = o.get("n", 5)
    w = o.get("w", 140)
    col = o.get("colour", "#6a5a4a")
    for i in range(n):
        x = -w / 2 + i * w / max(1, n - 1)
        k = 0.8 + (i % 2) * 0.3
        pen.fill(f"M{_n(x - 14 * k)} 0 L{_n(x)} {_n(-14 * k)} L{_n(x + 14 * k)} 0 Z", lighter(col, 0.06 * (i % 3)))
        pen.fill(f"M{_n(x - 2 * k)} 0 L{_n(x)} {_n(-6 * k)} L{_n(x + 2 * k)} 0 Z", "#24180f", shade=False)
    pen.mark((-w / 2 - 16, -18), (w / 2 + 16, 0))


def pillar(pen, o):
    """A plain pillar of stone blocks (no Greek capital), its foot at (0, 0)."""
    h, w = o.get("h", 160), o.get("w", 24)
    col = o.get("colour", "#cdb894")
    for i in range(int(h / 20)):
        y = -i * 20
        pen.fill(f"M{_n(-w / 2)} {_n(y)} L{_n(w / 2)} {_n(y)} L{_n(w / 2)} {_n(y - 20)} L{_n(-w / 2)} {_n(y - 20)} Z", mix_(col, i))
    pen.fill(f"M{_n(-w / 2 - 5)} {_n(-h)} L{_n(w / 2 + 5)} {_n(-h)} L{_n(w / 2 + 5)} {_n(-h - 8)} L{_n(-w / 2 - 5)} {_n(-h - 8)} Z", darker(col, 0.1))
    pen.mark((-w / 2 - 5, -h - 8), (w / 2 + 5, 0))


def beam(pen, o):
    """Light falling from an opened heaven: a soft wedge from (0, 0) down to width w at length h."""
    w, h = o.get("w", 80), o.get("h", 200)
    a = o.get("angle", 0)
    col = o.get("colour", "#fff3c0")
    if o.get("soft"):       # bright where it leaves heaven, fading as it falls
        for k, top in ((1.0, 0.34), (0.55, 0.4)):
            fill = pen.doc.linear([(0, col, top), (0.7, col, top * 0.45), (1, col, 0)], 0, 0, 0, 1)
            pen.flat(f"M{_n(-w * 0.12 * k)} 0 L{_n(w * 0.12 * k)} 0 L{_n(a + w / 2 * k)} {_n(h)} L{_n(a - w / 2 * k)} {_n(h)} Z", fill)
        pen.mark((-w / 2 + min(0, a), 0), (w / 2 + max(0, a), h))
        return
    for k, op in ((1.0, 0.16), (0.6, 0.2)):
        pen.flat(f"M{_n(-w * 0.12 * k)} 0 L{_n(w * 0.12 * k)} 0 L{_n(a + w / 2 * k)} {_n(h)} L{_n(a - w / 2 * k)} {_n(h)} Z", col, op=op)
    pen.mark((-w / 2 + min(0, a), 0), (w / 2 + max(0, a), h))


def smoke(pen, o):
    """Smoke rising from (0, 0): one soft column, narrow where it leaves the fire, widening and
    drifting as it climbs, its edges in billows."""
    w = o.get("w", 40)
    drift = o.get("drift", 0.5)
    col = o.get("colour", "#8a8480")
    left, right = [], []
    n = 7
    for i in range(n + 1):
        t = i / n
        cx = w * drift * t * t + math.sin(t * 5.0) * w * 0.08
        half = w * (0.05 + 0.24 * t) * (1 + 0.16 * math.sin(t * 11))
        y = -w * 1.6 * t
        left.append((cx - half, y))
        right.append((cx + half * (1 + 0.12 * math.cos(t * 9)), y))
    pts = left + [(right[-1][0] - w * 0.1, -w * 1.7)] + right[::-1]
    pen.fill(f"M{_n(pts[0][0])} {_n(pts[0][1])} " + smooth(pts + [pts[0]]) + " Z", col, outline=False, shade=False,
             extra=f' opacity="{_n(o.get("op", 0.5))}"')
    inner = [(p[0] * 0.55 + w * drift * 0.08, p[1]) for p in pts]
    pen.fill(f"M{_n(inner[0][0])} {_n(inner[0][1])} " + smooth(inner + [inner[0]]) + " Z", lighter(col, 0.25), outline=False,
             shade=False, extra=' opacity="0.35"')
    xs = [p[0] for p in pts]
    pen.mark((min(xs), -w * 1.72), (max(xs), 2))


def window(pen, o):
    """An arched window in a wall, the night sky and a star seen through it; (0, 0) its top's middle."""
    w, h = o.get("w", 50), o.get("h", 70)
    pen.fill(f"M{_n(-w / 2 - 5)} {_n(h + 4)} L{_n(-w / 2 - 5)} {_n(w / 2)} A{_n(w / 2 + 5)} {_n(w / 2 + 5)} 0 0 1 {_n(w / 2 + 5)} {_n(w / 2)} "
             f"L{_n(w / 2 + 5)} {_n(h + 4)} Z", o.get("frame", "#b89a6a"))
    pen.fill(f"M{_n(-w / 2)} {_n(h)} L{_n(-w / 2)} {_n(w / 2)} A{_n(w / 2)} {_n(w / 2)} 0 0 1 {_n(w / 2)} {_n(w / 2)} L{_n(w / 2)} {_n(h)} Z",
             o.get("sky", "#1e2c5e"), shade=False)
    if o.get("star", True):
        pen.flat(ellipse_d(0, h * 0.42, w * 0.28, w * 0.28), "#fff3c0", op=0.25)
        n0 = len(pen.parts)
        star(pen, {"r": w * 0.2, "big": True})
        inner = "".join(pen.parts[n0:])
        del pen.parts[n0:]
        pen.parts.append(f'<g transform="translate(0 {_n(h * 0.42)})">{inner}</g>')
    pen.mark((-w / 2 - 5, 0), (w / 2 + 5, h + 4))


def wind(pen, o):
    """The wind as a few soft swirls."""
    w = o.get("w", 120)
    col = o.get("colour", "#fffaf0")
    for i, (x, y, k) in enumerate(((-0.4, 0, 1), (0.05, 18, 0.8), (0.3, -14, 0.7))):
        x *= w
        pen.line(f"M{_n(x - 30 * k)} {_n(y)} C{_n(x)} {_n(y - 14 * k)} {_n(x + 28 * k)} {_n(y + 10 * k)} {_n(x + 12 * k)} {_n(y - 6 * k)} "
                 f"C{_n(x + 4 * k)} {_n(y - 12 * k)} {_n(x - 6 * k)} {_n(y)} {_n(x + 4 * k)} {_n(y + 2 * k)}", col, w=2.2, op=0.75)
    pen.mark((-w * 0.4 - 30, -30), (w * 0.3 + 30, 30))


def drape(pen, o):
    """A royal hanging across the top of a hall: a swag of cloth with a fringe, its ends falling
    at the sides; (0, 0) the middle of its top, w its width."""
    w = o.get("w", 300)
    col = o.get("colour", "#8a2a3a")
    gold = o.get("trim", "#e2b23a")
    n = o.get("n", 3)
    sw = w / n
    for i in range(n):
        x0 = -w / 2 + i * sw
        d = f"M{_n(x0)} 0 L{_n(x0 + sw)} 0 Q{_n(x0 + sw / 2)} {_n(sw * 0.55)} {_n(x0)} 0 Z"
        pen.fill(d, col)
        pen.line(f"M{_n(x0 + 3)} {_n(sw * 0.06)} Q{_n(x0 + sw / 2)} {_n(sw * 0.5)} {_n(x0 + sw - 3)} {_n(sw * 0.06)}", gold, w=1.6)
    for x in (-w / 2, w / 2):
        k = 1 if x < 0 else -1
        pen.fill(f"M{_n(x)} 0 L{_n(x + k * 22)} 0 Q{_n(x + k * 10)} {_n(o.get('h', 120) * 0.5)} {_n(x + k * 16)} {_n(o.get('h', 120))} "
                 f"L{_n(x)} {_n(o.get('h', 120))} Z", darker(col, 0.08))
        pen.fill(ellipse_d(x + k * 14, o.get("h", 120) * 0.42, 4, 4), gold, shade=False)
    pen.mark((-w / 2, 0), (w / 2, o.get("h", 120)))


def vine(pen, o):
    """A low grapevine on its stake, with bunches of grapes (the vineyards of Timná)."""
    col = o.get("colour", "#5f8a3a")
    pen.line("M0 0 L0 -30", "#7a5a3a", w=2.2)
    pen.line("M0 -26 Q-14 -30 -22 -22 M0 -26 Q14 -32 22 -24", "#7a5a3a", w=1.4)
    d = ""
    for x, y in ((-16, -28), (-6, -34), (6, -35), (16, -29), (-10, -22), (10, -23), (0, -28)):
        d += ellipse_d(x, y, 7, 5.5) + " "
    pen.silhouette(d, col)
    for x, y in ((-12, -20), (9, -19)):
        for k, (dx, dy) in enumerate(((0, 0), (-1.6, -1.8), (1.6, -1.8), (0, -3.4), (-0.8, 1.8), (0.9, 1.7))):
            pen.flat(ellipse_d(x + dx, y + dy, 1.4, 1.4), ("#6a3a6a", "#7a4a7a")[k % 2])
    pen.mark((-24, -41), (24, 0))


PIECES.update({"vine": vine, "drape": drape, "window": window, "wind": wind, "stairway": stairway, "bones": bones, "pit": pit, "throne": throne, "boat": boat, "city": city,
               "fleece": fleece, "camp": camp, "pillar": pillar, "beam": beam, "smoke": smoke})


def well(pen, o):
    """A village well: a round wall of stones with its dark mouth, a beam and a rope; (0, 0) its foot's middle."""
    w = o.get("w", 56)
    h = o.get("h", 30)
    col = o.get("colour", "#b8a68a")
    pen.fill(f"M{_n(-w / 2)} {_n(-h)} L{_n(-w / 2)} -3 Q0 4 {_n(w / 2)} -3 L{_n(w / 2)} {_n(-h)} Z", col)
    for i, y in enumerate((-h * 0.66, -h * 0.33)):
        pen.line(f"M{_n(-w / 2)} {_n(y)} Q0 {_n(y + 7)} {_n(w / 2)} {_n(y)}", darker(col, 0.25), w=1.0)
        for k in range(5):
            x = -w / 2 + (k + 0.5 + (i % 2) * 0.5) * w / 5.5
            pen.line(f"M{_n(x)} {_n(y + 3.5 - (abs(x) / w) * 4)} l0 {_n(-h * 0.3)}", darker(col, 0.25), w=0.9)
    pen.fill(ellipse_d(0, -h, w / 2, w * 0.14), lighter(col, 0.12))
    pen.fill(ellipse_d(0, -h, w / 2 - 5, w * 0.14 - 3.5), "#2e261f", shade=False)
    if o.get("beam", True):
        wood = "#7a5a3a"
        for x in (-w / 2 + 4, w / 2 - 4):
            pen.fill(f"M{_n(x - 2.5)} {_n(-h - 2)} L{_n(x - 2)} {_n(-h - 36)} L{_n(x + 2)} {_n(-h - 36)} L{_n(x + 2.5)} {_n(-h - 2)} Z", wood)
        pen.fill(f"M{_n(-w / 2)} {_n(-h - 38)} L{_n(w / 2)} {_n(-h - 38)} L{_n(w / 2)} {_n(-h - 34)} L{_n(-w / 2)} {_n(-h - 34)} Z", wood)
        pen.line(f"M0 {_n(-h - 34)} L0 {_n(-h - 6)}", "#c9a66b", w=1.2)
        top = -h - 38
    else:
        top = -h - w * 0.14
    pen.mark((-w / 2, top), (w / 2, 2))


def tongue(pen, x, y, h, w, lean=0.0):
    """One tongue of fire from a base 2w wide at (x, y), its tip h up and lean back (-x): an outlined
    red flame, an orange body and a yellow heart, each narrower and shorter than the last."""
    for col, sc in (("#d8501e", 1.0), ("#f39a2a", 0.68), ("#fde07a", 0.36)):
        ww, hh, ll = w * sc, h * (0.35 + 0.65 * sc), lean * (0.35 + 0.65 * sc)
        tx, ty = x - ll, y - hh
        d = (f"M{_n(x - ww)} {_n(y)} C{_n(x - ww * 1.3)} {_n(y - hh * 0.45)} {_n(tx - ww * 0.1 + ll * 0.2)} {_n(ty + hh * 0.35)} "
             f"{_n(tx)} {_n(ty)} C{_n(tx + ww * 0.9)} {_n(ty + hh * 0.45)} {_n(x + ww * 1.2)} {_n(y - hh * 0.4)} {_n(x + ww)} {_n(y)} "
             f"Q{_n(x)} {_n(y + ww * 0.6)} {_n(x - ww)} {_n(y)} Z")
        pen.fill(d, col, outline=sc == 1.0, shade=False)


CHARIOT_FLAMES = (  # (x, y, h, w, lean): tongues rising from the car and streaming back as it races up
    (-30, -24, 28, 10, 32), (-28, -38, 36, 11, 28), (-18, -46, 46, 12, 20), (-4, -48, 40, 11, 14),
    (8, -46, 30, 9, 10), (-32, -8, 24, 9, 30), (18, -30, 18, 7, 10))
CHARIOT_FRONT_FLAMES = ((-20, -48, 14, 6, 6), (-5, -49, 18, 6.5, 7), (9, -47, 12, 5, 5), (-22, -2, 12, 6, 10),
                        (8, -3, 10, 5, 8))


def chariot(pen, o):
    """A two-wheeled chariot seen from the side, its pole forward; "fire": true wraps it in flames,
    "blaze": true sets it in one streaming fire instead; "front_only": the car and wheel again, drawn
    over whoever rides in it. (0, 0) the ground under its wheel; facing with flip."""
    wood = o.get("colour", "#b8863b")
    if o.get("blaze") and not o.get("front_only"):
        # the fire as one body: flames streaming back and down from the car like a comet's tail,
        # and licking up round the rider
        for col, k in (("#d8501e", 1.0), ("#f39a2a", 0.72), ("#fde07a", 0.42)):
            pts = [(-4, -56 * k - 6), (-34 * k, -66 * k), (-56 * k, -56 * k), (-86 * k, -58 * k), (-66 * k, -38 * k),
                   (-96 * k, -22 * k), (-62 * k, -12 * k), (-80 * k, 10 * k), (-40 * k, 2), (-20, 0), (10, -14)]
            pen.fill(f"M{_n(pts[0][0])} {_n(pts[0][1])} " + smooth(pts + [pts[0]]) + " Z", col, outline=k == 1.0, shade=False)
        blaze(pen, -10, -44, 1.8, 5)
    if o.get("flames") and not o.get("front_only"):
        for t in CHARIOT_FLAMES:
            tongue(pen, *t)
    pen.fill("M-26 -22 L14 -22 Q20 -40 8 -50 L-22 -50 Q-28 -36 -26 -22 Z", wood)
    pen.line("M-22 -44 L6 -44 M-24 -34 L12 -34", darker(wood, 0.3), w=1.0)
    pen.line("M12 -26 Q34 -28 52 -36", INK, w=3.4)
    pen.line("M12 -26 Q34 -28 52 -36", darker(wood, 0.15), w=2.0)
    pen.fill(ellipse_d(-6, -17, 17, 17), darker(wood, 0.2))
    pen.fill(ellipse_d(-6, -17, 13, 13), o.get("sky", "#f6c76a"), shade=False)
    for k in range(6):
        a = math.radians(k * 30)
        pen.line(f"M{_n(-6 - 13 * math.cos(a))} {_n(-17 - 13 * math.sin(a))} L{_n(-6 + 13 * math.cos(a))} {_n(-17 + 13 * math.sin(a))}",
                 darker(wood, 0.25), w=1.6)
    pen.fill(ellipse_d(-6, -17, 3, 3), darker(wood, 0.3))
    if o.get("flames"):       # a car of fire: the few tongues licking over its front and wheel
        if o.get("front_only"):
            for t in CHARIOT_FRONT_FLAMES:
                tongue(pen, *t)
        pen.mark((-70, -92), (52, 4))
    if o.get("fire") and not o.get("blaze"):
        for x, y, k in ((-30, -44, 1.7), (-36, -26, 1.5), (-32, -8, 1.3), (-20, -2, 1.2), (10, -2, 1.2), (16, -44, 1.4), (40, -30, 1.1)):
            fk.flame(pen, x, y, k)
    if o.get("blaze"):
        pen.mark((-96, -88), (52, 14))
    pen.mark((-32, -78), (52, 0))


def fruit_tree(pen, o):
    """A leafy tree hung with round fruit (the garden's tree); (0, 0) its trunk's foot."""
    col = o.get("colour", "#4f8a3a")
    trunk = "#7a5a3a"
    pen.fill("M-7 0 C-4 -16 -8 -30 -3 -50 L4 -50 C8 -30 4 -16 8 0 Z", trunk)
    pen.line("M-1 -46 Q-12 -56 -22 -58 M2 -46 Q12 -58 22 -60", trunk, w=3)
    _tree_crown(pen, 0, -72, 44, 30, col, o.get("seed", 6), lobes=8)
    rnd = random.Random(o.get("seed", 6) + 1)
    for i in range(o.get("n", 7)):
        a = math.radians(i * 360 / o.get("n", 7) + rnd.uniform(-15, 15))
        r = rnd.uniform(0.35, 0.8)
        x, y = math.cos(a) * 38 * r, -72 + math.sin(a) * 24 * r
        pen.fill(ellipse_d(x, y, 3.6, 3.4), o.get("fruit", "#c8452c"))
    pen.mark((-46, -104), (46, 0))


def curtain(pen, o):
    """Hangings of a palace or the sanctuary: a row of swags along the top and a drape at each side,
    tied back; (0, 0) the top's middle, w wide, h the drapes' length. "veil": true hangs one cloth across."""
    w, h = o.get("w", 300), o.get("h", 200)
    col = o.get("colour", "#6a3a8a")
    col2 = o.get("colour2", "#e8e0cc")
    if o.get("veil"):
        pen.fill(f"M{_n(-w / 2)} 0 L{_n(w / 2)} 0 L{_n(w / 2)} {_n(h)} L{_n(-w / 2)} {_n(h)} Z", col)
        for i in range(1, 8):
            x = -w / 2 + i * w / 8
            pen.line(f"M{_n(x)} 4 Q{_n(x + 3)} {_n(h / 2)} {_n(x)} {_n(h)}", darker(col, 0.2), w=1.2)
        # embroidered rosettes in rows, as woven into the cloth: one path for the petals, one for the hearts
        petals, hearts = "", ""
        for r, y in enumerate(() if o.get("plain") else (h * 0.3, h * 0.55, h * 0.8)):
            for i in range(5):
                x = -w / 2 + (i + 0.5 + (r % 2) * 0.5) * w / 5.5
                petals += f"M{_n(x)} {_n(y - 4.5)} L{_n(x + 1.6)} {_n(y)} L{_n(x)} {_n(y + 4.5)} L{_n(x - 1.6)} {_n(y)} Z "
                petals += f"M{_n(x - 4.5)} {_n(y)} L{_n(x)} {_n(y - 1.6)} L{_n(x + 4.5)} {_n(y)} L{_n(x)} {_n(y + 1.6)} Z "
                hearts += f"M{_n(x - 1.2)} {_n(y - 1.2)} h2.4 v2.4 h-2.4 Z "
        if petals:
            pen.flat(petals, col2, op=0.75)
            pen.flat(hearts, o.get("colour3", "#c0392b"), op=0.9)
    else:
        dw = o.get("drape", 44)
        for sgn in (-1, 1):
            x0 = sgn * w / 2
            x1 = sgn * (w / 2 - dw)
            pen.fill(f"M{_n(x0)} 0 L{_n(x1)} 0 Q{_n(x1 + sgn * 8)} {_n(h * 0.45)} {_n(x0 + (x1 - x0) * 0.25)} {_n(h * 0.62)} "
                     f"Q{_n(x0 + (x1 - x0) * 0.5)} {_n(h * 0.8)} {_n(x0 + (x1 - x0) * 0.6)} {_n(h)} L{_n(x0)} {_n(h)} Z", col)
            pen.line(f"M{_n(x0 + (x1 - x0) * 0.5)} 4 Q{_n(x0 + (x1 - x0) * 0.55)} {_n(h * 0.4)} {_n(x0 + (x1 - x0) * 0.2)} {_n(h * 0.6)}",
                     darker(col, 0.25), w=1.2)
            ty = h * 0.6
            pen.fill(ellipse_d(x0 + (x1 - x0) * 0.22, ty, 5, 3), "#e2b23a")
    n = o.get("swags", 5)   # 0: drapes alone, no pelmet
    sw = w / n if n else 0
    for i in range(n):
        x = -w / 2 + i * sw
        pen.fill(f"M{_n(x)} 0 L{_n(x + sw)} 0 Q{_n(x + sw / 2)} {_n(30)} {_n(x)} 0 Z", col2)
        pen.line(f"M{_n(x + 4)} 4 Q{_n(x + sw / 2)} {_n(22)} {_n(x + sw - 4)} 4", darker(col2, 0.2), w=1.0)
        pen.fill(ellipse_d(x, 3, 3.5, 3.5), "#e2b23a")
    pen.mark((-w / 2, 0), (w / 2, h))


def lampstand(pen, o):
    """The sanctuary's golden lampstand of seven branches with their flames; (0, 0) its foot."""
    gold = o.get("colour", "#e2b23a")
    h = o.get("h", 70)
    pen.fill(f"M-12 0 L12 0 L4 -8 L-4 -8 Z", gold)
    pen.line(f"M0 -6 L0 {_n(-h)}", INK, w=4.2)
    pen.line(f"M0 -6 L0 {_n(-h)}", gold, w=2.6)
    for k in (1, 2, 3):
        r = k * 9
        d = f"M{_n(-r)} {_n(-h)} Q{_n(-r)} {_n(-h + r * 1.1 + 6)} 0 {_n(-h + r * 1.1 + 6)} Q{_n(r)} {_n(-h + r * 1.1 + 6)} {_n(r)} {_n(-h)}"
        pen.line(d, INK, w=3.6)
        pen.line(d, gold, w=2.0)
    for x in (-27, -18, -9, 0, 9, 18, 27):
        pen.fill(ellipse_d(x, -h - 1, 3, 1.6), gold)
        fk.flame(pen, x, -h - 3, 0.5)
    pen.mark((-30, -h - 12), (30, 0))


def tomb(pen, o):
    """A tomb cut in the rock of a hillside, its doorway dark; the round stone beside it rolled away
    (or "shut": true across the door). (0, 0) the foot of the doorway."""
    w, h = o.get("w", 150), o.get("h", 90)
    rock_c = o.get("colour", "#b0a08a")
    pen.fill(f"M{_n(-w / 2)} 0 Q{_n(-w / 2)} {_n(-h * 0.9)} {_n(-w * 0.1)} {_n(-h)} Q{_n(w * 0.4)} {_n(-h * 1.05)} {_n(w / 2)} {_n(-h * 0.4)} L{_n(w / 2)} 0 Z", rock_c)
    pen.line(f"M{_n(-w * 0.35)} {_n(-h * 0.6)} q12 -4 20 2 M{_n(w * 0.25)} {_n(-h * 0.75)} q10 -2 16 4", darker(rock_c, 0.2), w=1.2)
    dw, dh = o.get("door_w", 30), o.get("door_h", 40)
    pen.fill(f"M{_n(-dw / 2)} 0 L{_n(-dw / 2)} {_n(-dh * 0.7)} Q0 {_n(-dh * 1.15)} {_n(dw / 2)} {_n(-dh * 0.7)} L{_n(dw / 2)} 0 Z", "#2a211b")
    sr = o.get("stone_r", dh * 0.6)
    sx = 0 if o.get("shut") else dw / 2 + sr + 2
    pen.fill(ellipse_d(sx, -sr, sr * 0.9, sr), lighter(rock_c, 0.06))
    pen.fill(ellipse_d(sx, -sr, sr * 0.55, sr * 0.62), darker(rock_c, 0.08), shade=False)
    pen.mark((-w / 2, -h * 1.05), (max(w / 2, sx + sr), 0))


def fire_rain(pen, o):
    """Fire and brimstone falling from the sky: burning stones with trails, over w by h from (0, 0)."""
    w, h = o.get("w", 120), o.get("h", 120)
    rnd = random.Random(o.get("seed", 19))
    trails, drops, cores = "", "", ""
    for i in range(o.get("n", 9)):
        x, y = rnd.uniform(-w / 2, w / 2), rnd.uniform(0, h)
        trails += f"M{_n(x + 8)} {_n(y - 16)} L{_n(x)} {_n(y)} "
        drops += f"M{_n(x)} {_n(y + 3.5)} Q{_n(x - 4.5)} {_n(y)} {_n(x + 1)} {_n(y - 7)} Q{_n(x + 4.5)} {_n(y)} {_n(x)} {_n(y + 3.5)} Z "
        cores += f"M{_n(x - 1.6)} {_n(y + 0.8)} a1.6 1.8 0 1 0 3.2 0 a1.6 1.8 0 1 0 -3.2 0 Z "
    pen.line(trails, "#ffd27a", w=2.2, op=0.7)
    pen.fill(drops, "#f08a24", outline=False, shade=False)
    pen.flat(cores, "#fbd54a")
    pen.mark((-w / 2 - 5, -16), (w / 2 + 9, h + 4))


def ruin(pen, o):
    """A flat-roofed house of mud brick fallen in: broken walls, a doorway, roof beams down; (0, 0) its foot's middle."""
    w, h = o.get("w", 90), o.get("h", 56)
    col = o.get("colour", "#c9a87a")
    pen.fill(f"M{_n(-w / 2)} 0 L{_n(-w / 2)} {_n(-h)} L{_n(-w * 0.2)} {_n(-h)} L{_n(-w * 0.05)} {_n(-h * 0.7)} L{_n(w * 0.1)} {_n(-h * 0.78)} "
             f"L{_n(w * 0.25)} {_n(-h * 0.45)} L{_n(w * 0.38)} {_n(-h * 0.5)} L{_n(w / 2)} {_n(-h * 0.2)} L{_n(w / 2)} 0 Z", col)
    pen.fill(f"M{_n(-w * 0.36)} 0 L{_n(-w * 0.36)} {_n(-h * 0.5)} L{_n(-w * 0.2)} {_n(-h * 0.5)} L{_n(-w * 0.2)} 0 Z", "#3a2e24", shade=False)
    for y in (0.25, 0.55, 0.85):
        pen.line(f"M{_n(-w / 2 + 2)} {_n(-h * y)} l{_n(w * 0.12)} 0 M{_n(w * 0.05)} {_n(-h * y + 4)} l{_n(w * 0.12)} 0", darker(col, 0.2), w=1.0)
    wood = "#6b4a2e"
    pen.line(f"M{_n(-w * 0.15)} {_n(-h * 0.72)} L{_n(w * 0.32)} -2", INK, w=4.6)
    pen.line(f"M{_n(-w * 0.15)} {_n(-h * 0.72)} L{_n(w * 0.32)} -2", wood, w=3.2)
    pen.line(f"M{_n(w * 0.05)} {_n(-h * 0.5)} L{_n(w * 0.48)} -1", INK, w=4.2)
    pen.line(f"M{_n(w * 0.05)} {_n(-h * 0.5)} L{_n(w * 0.48)} -1", darker(wood, 0.1), w=2.8)
    pen.mark((-w / 2, -h), (w / 2, 0))


def incense_altar(pen, o):
    """The small golden altar of incense with a horn at each corner, its sweet smoke rising; (0, 0) its foot."""
    gold = o.get("colour", "#e2b23a")
    w, h = o.get("w", 30), o.get("h", 44)
    pen.fill(f"M{_n(-w / 2)} 0 L{_n(-w / 2)} {_n(-h)} L{_n(w / 2)} {_n(-h)} L{_n(w / 2)} 0 Z", gold)
    pen.fill(f"M{_n(-w / 2 - 3)} {_n(-h)} L{_n(w / 2 + 3)} {_n(-h)} L{_n(w / 2 + 3)} {_n(-h + 5)} L{_n(-w / 2 - 3)} {_n(-h + 5)} Z", darker(gold, 0.12))
    pen.fill(f"M{_n(-w / 2 - 3)} -5 L{_n(w / 2 + 3)} -5 L{_n(w / 2 + 3)} 0 L{_n(-w / 2 - 3)} 0 Z", darker(gold, 0.12))
    for x in (-w / 2, w / 2):
        pen.fill(f"M{_n(x - 3)} {_n(-h)} Q{_n(x)} {_n(-h - 9)} {_n(x + 3)} {_n(-h)} Z", gold)
    pen.line(f"M{_n(-w * 0.3)} {_n(-h * 0.6)} L{_n(w * 0.3)} {_n(-h * 0.6)} M{_n(-w * 0.3)} {_n(-h * 0.3)} L{_n(w * 0.3)} {_n(-h * 0.3)}", darker(gold, 0.3), w=1.0)
    fk.flame(pen, 0, -h - 1, 0.5)
    if o.get("wisps"):      # incense as thin curling threads of smoke, fading as they rise (not one sheet)
        rnd = random.Random(o.get("seed", 3))
        for k in range(3):
            ph, amp, hh = rnd.uniform(0, 6.3), 4 + k * 2.2, 58 + k * 12
            pts = [(math.sin(t * 7.5 + ph) * amp * (0.3 + t) + (k - 1) * 7 * t, -h - 6 - hh * t) for t in [i / 10 for i in range(11)]]
            for a, b, t in ((0, 5, 0.0), (4, 8, 0.4), (7, 11, 0.75)):
                seg = pts[a:b]
                d = f"M{_n(seg[0][0])} {_n(seg[0][1])} " + smooth(seg)
                pen.line(d, "#8e86a8", w=(3.0 - 1.8 * t) + 1.2, op=0.3 * (1 - t * 0.7))
                pen.line(d, "#fbf8ff", w=3.0 - 1.8 * t, op=0.9 * (1 - t * 0.6))
    elif o.get("smoke", True):
        n0 = len(pen.parts)     # one soft curling column of incense, not a stack of rings
        smoke(pen, {"w": 40, "colour": "#f4f0f8", "drift": -0.2, "op": 0.75})
        pen.parts[n0:] = [f'<g transform="translate(0 {_n(-h - 6)})">{"".join(pen.parts[n0:])}</g>']
    pen.mark((-w / 2 - 3, -h - 74), (w / 2 + 3, 0))


def pyramids(pen, o):
    """The pyramids of Egypt far off on the horizon, lit from the left; (0, 0) the foot of the big one."""
    col = o.get("colour", "#e2c48a")
    for dx, k in ((-o.get("w", 60) * 0.55, 0.7), (0, 1.0), (o.get("w", 60) * 0.5, 0.55)):
        h = o.get("h", 44) * k
        pen.fill(f"M{_n(dx - h * 1.05)} 0 L{_n(dx)} {_n(-h)} L{_n(dx + h * 1.05)} 0 Z", col)
        pen.fill(f"M{_n(dx)} {_n(-h)} L{_n(dx + h * 1.05)} 0 L{_n(dx + h * 0.25)} 0 Z", darker(col, 0.16), outline=False, shade=False)
    w = o.get("w", 60)
    pen.mark((-w * 0.55 - o.get("h", 44) * 0.75, -o.get("h", 44)), (w * 0.5 + o.get("h", 44) * 0.6, 0))


PIECES.update({"pyramids": pyramids})
PIECES.update({"tomb": tomb, "fire_rain": fire_rain, "ruin": ruin, "incense_altar": incense_altar})
PIECES.update({"well": well, "chariot": chariot, "fruit_tree": fruit_tree, "curtain": curtain, "lampstand": lampstand})


def scenery(doc, opts, scale):
    name = opts["scenery"]
    if name not in PIECES:
        raise KeyError(f"unknown scenery {name!r}; scenery: {', '.join(sorted(PIECES))}")
    k = scale * opts.get("s", 1.0)
    pen = Pen(doc, k)
    PIECES[name](pen, opts)
    if opts.get("flip"):
        pen.parts = [f'<g transform="scale(-1 1)">{"".join(pen.parts)}</g>']
        pen.points = [(-x, y) for x, y in pen.points]
    if opts.get("rot"):     # tipped over: a wreck on its side
        a = math.radians(opts["rot"])
        pen.parts = [f'<g transform="rotate({num(opts["rot"])})">{"".join(pen.parts)}</g>']
        pen.points = [(x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)) for x, y in pen.points]
    svg, box = place(pen, opts["x"], opts["y"])
    if opts.get("op") is not None:
        svg = f'<g opacity="{num(opts["op"])}">{svg}</g>'
    rec = dict(kind="scenery", name=name, box=box, scale=k)
    if getattr(pen, "seat", None):      # a surface to sit on: (x from, x to, y) in picture pixels
        a, b, y = pen.seat
        if opts.get("flip"):
            a, b = -b, -a
        rec["seat"] = (opts["x"] + a * k, opts["x"] + b * k, opts["y"] + y * k)
    return svg, rec


# ---------------------------------------------------------------- more scenery

def sycomore(pen, o):
    """A broad sycomore fig with a low thick limb a man can sit on: the limb's top at (limb_x, -52),
    the crown spreading above it (drawn behind whoever sits there)."""
    col = o.get("colour", "#5a8a3e")
    bark = "#8a6a4a"
    rnd = random.Random(o.get("seed", 11))
    d = ""
    for i in range(10):
        a = math.radians(180 + i * 20 + rnd.uniform(-6, 6))
        d += ellipse_d(math.cos(a) * 44, -86 + math.sin(a) * 22, 20, 14, math.degrees(a)) + " "
    d += ellipse_d(0, -82, 50, 26) + " " + ellipse_d(-30, -66, 22, 14) + " " + ellipse_d(32, -66, 22, 14)
    pen.silhouette(d, col)
    pen.fill("M-8 0 C-5 -18 -9 -34 -5 -54 L6 -54 C9 -34 5 -18 9 0 Z", bark)
    pen.fill("M2 -50 C14 -56 28 -55 44 -54 L44 -48 C28 -48 14 -46 4 -42 Z", bark)
    pen.fill("M-2 -52 C-12 -62 -22 -70 -30 -74 L-26 -78 C-16 -72 -6 -66 2 -58 Z", bark)
    for i in range(6):
        a = math.radians(200 + i * 28)
        pen.fill(ellipse_d(math.cos(a) * 34, -80 + math.sin(a) * 14, 2.6, 3), "#9a7a3a", shade=False)
    pen.mark((-52, -112), (52, 0))


def sheaves(pen, o):
    """Sheaves of grain standing in a field: the middle one upright, the others bowing to it
    (set bow to 0 for all upright); (0, 0) the foot of the middle one."""
    col = o.get("colour", "#d9b24a")
    n = o.get("n", 5)
    gap = o.get("gap", 22)
    bow = o.get("bow", 28)
    for i in range(n):
        k = i - n // 2
        x = k * gap
        tilt = 0 if k == 0 else (-bow if k > 0 else bow)
        h = 34 if k == 0 else 28
        if o.get("tall"):       # a tall sheaf of long stalks, its ears drooping out on every side
            h *= 1.35
            pen.parts.append(f'<g transform="translate({num(x)} 0) rotate({num(tilt)})">')
            pen.fill(f"M-8 0 L-2.5 {num(-h * 0.5)} L-6 {num(-h * 0.8)} L6 {num(-h * 0.8)} L2.5 {num(-h * 0.5)} L8 0 Z", col)
            for j in range(-3, 4):
                pen.line(f"M{num(j * 0.9)} {num(-h * 0.5)} L{num(j * 2.2)} {num(-h * 0.98)}", darker(col, 0.18), w=0.9)
            for j, a in ((-2, -38), (-1, -16), (0, 0), (1, 16), (2, 38), (-3, -60), (3, 60)):
                ex, ey = j * 2.6, -h * 0.82 - (6 - abs(j) * 1.6)
                pen.fill(ellipse_d(ex + math.sin(math.radians(a)) * 3, ey - math.cos(math.radians(a)) * 3, 1.9, 5.2, a),
                         lighter(col, 0.12), shade=False)
            pen.line(f"M-3.5 {num(-h * 0.5)} L3.5 {num(-h * 0.5)}", "#8a5a2a", w=1.8)
            pen.parts.append("</g>")
            continue
        pen.parts.append(f'<g transform="translate({num(x)} 0) rotate({num(tilt)})">')
        pen.fill(f"M-7 0 L-3 {num(-h * 0.55)} L-8 {num(-h)} L8 {num(-h)} L3 {num(-h * 0.55)} L7 0 Z", col)
        for j in (-5, -1.5, 2, 5.5):
            pen.fill(ellipse_d(j, -h - 3, 2, 4.6, j * 3), lighter(col, 0.1), shade=False)
        pen.line(f"M-4 {num(-h * 0.55)} L4 {num(-h * 0.55)}", "#8a5a2a", w=1.6)
        pen.parts.append("</g>")
    pen.mark((-(n // 2) * gap - 16, -40 * (1.4 if o.get("tall") else 1)), ((n // 2) * gap + 16, 0))


def wall_build(pen, o):
    """A town wall of dressed stone being rebuilt: full courses on one side, fewer toward the other,
    a few loose blocks; (0, 0) its foot's middle, w wide, h its highest course."""
    w, h = o.get("w", 200), o.get("h", 70)
    col = o.get("colour", "#cdb48a")
    rows = max(2, int(h // 12))
    rh = h / rows
    for r in range(rows):
        y = -r * rh
        # each course ends sooner than the one below it toward the right
        right = w / 2 - r * (w * 0.55 / rows)
        x = -w / 2
        bw = 26
        off = (r % 2) * bw / 2
        xs = [x] + [x + off + bw * i for i in range(1, 40) if x + off + bw * i < right] + [right]
        for a, b in zip(xs, xs[1:]):
            c = darker(col, 0.04 * ((r * 3 + int(a)) % 4))
            pen.fill(f"M{_n(a + 0.6)} {_n(y)} L{_n(b - 0.6)} {_n(y)} L{_n(b - 0.6)} {_n(y - rh + 1)} L{_n(a + 0.6)} {_n(y - rh + 1)} Z", c)
    pen.mark((-w / 2, -h), (w / 2, 0))


def town_wall(pen, o):
    """A near stretch of the town wall of great stones on a sloping stone bank, with a house of
    plastered mud brick built into it, its window (hole) at (wx, wy) from the foot's middle and flax
    drying on its flat roof: whoever leans out is drawn before it and shows through."""
    w, h = o.get("w", 170), o.get("h", 200)
    col = o.get("colour", "#c9a878")
    wx, wy = o.get("wx", 0), o.get("wy", -150)
    ww, wh = o.get("ww", 34), o.get("wh", 30)
    if o.get("room"):       # only the lamplit room behind the window, drawn before whoever leans out
        x0, x1, y0, y1 = wx - ww / 2 - 6, wx + ww / 2 + 6, wy - wh / 2 - 8, wy + wh / 2 + 70
        pen.fill(f"M{_n(x0)} {_n(y0)} L{_n(x1)} {_n(y0)} L{_n(x1)} {_n(y1)} L{_n(x0)} {_n(y1)} Z", o.get("room_colour", "#4a3020"),
                 outline=False, shade=False)
        pen.flat(ellipse_d(wx - ww * 0.2, wy - wh * 0.1, ww * 0.5, wh * 0.5), "#f0b050", op=0.35)
        pen.mark((x0, y0), (x1, y1))
        return
    rnd = random.Random(o.get("seed", 7))
    rect = lambda x0, y0, x1, y1: f"M{_n(x0)} {_n(y0)} L{_n(x1)} {_n(y0)} L{_n(x1)} {_n(y1)} L{_n(x0)} {_n(y1)} Z "
    hole = (f"M{_n(wx - ww / 2)} {_n(wy + wh / 2)} L{_n(wx - ww / 2)} {_n(wy - wh / 2 + 8)} "
            f"Q{_n(wx)} {_n(wy - wh / 2 - 6)} {_n(wx + ww / 2)} {_n(wy - wh / 2 + 8)} L{_n(wx + ww / 2)} {_n(wy + wh / 2)} Z")
    bank = o.get("bank", 34)        # the sloping stone bank at the wall's foot
    # the house: plastered brick from below the window up past the battlements to its flat roof
    hx0, hx1 = wx - ww / 2 - 18, wx + ww / 2 + 18
    hy0, hy1 = wy + wh / 2 + o.get("house_below", 30), -h - o.get("house_above", 16)
    roofs = o.get("roofs", 0)       # the town's flat roofs rising behind the wall, pale in the night
    if roofs:
        far = o.get("roof_colour", "#6a6a8a")
        x = -w / 2
        d = ""
        while x < w / 2 - 20:
            bw = rnd.uniform(22, 34)
            top = -h - rnd.uniform(10, 26)
            d += rect(x, -h + 2, min(x + bw, w / 2 - 20), top)
            x += bw + rnd.uniform(-6, 2)
        pen.fill(d, far, shade=False)
    pen.fill(rect(-w / 2, 0, w / 2, -h) + hole, col, extra=' fill-rule="evenodd"')
    # the great stones, course by course, each a little its own tint; the light from the moon (right)
    course = 15
    joints = ""
    tints = {}
    y = -bank
    r = 0
    while y > -h + 1:
        top = max(-h, y - course)
        x = -w / 2 - rnd.uniform(0, 14)
        while x < w / 2:
            bw = rnd.uniform(20, 34)
            x1 = min(w / 2, x + bw)
            x0 = max(-w / 2, x)
            under_house = x1 > hx0 and x0 < hx1 and top < hy0     # the house front covers it
            if not under_house and x1 - x0 > 3:
                k = rnd.uniform(-0.06, 0.07)
                if abs(k) > 0.035:       # only some stones show a tint of their own (the file stays small)
                    tints.setdefault(round(k, 2) > 0, []).append(rect(x0 + 0.8, y - 0.8, x1 - 0.8, top + 0.8))
                joints += f"M{_n(x1)} {_n(y)} L{_n(x1)} {_n(top)} "
            x = x1
        if top < hy0:       # the course line stops at the house
            joints += f"M{_n(-w / 2)} {_n(top)} L{_n(hx0)} {_n(top)} M{_n(hx1)} {_n(top)} L{_n(w / 2)} {_n(top)} "
        else:
            joints += f"M{_n(-w / 2)} {_n(top)} L{_n(w / 2)} {_n(top)} "
        y = top
        r += 1
    for dark, ds in sorted(tints.items()):
        pen.flat("".join(ds), darker(col, 0.06) if dark else lighter(col, 0.06))
    pen.line(joints, darker(col, 0.3), w=0.9)
    # the battlements along the top
    for i in range(int(w // 20) + 1):
        x = -w / 2 + i * 20
        if x + 10 <= w / 2 and not (hx0 - 10 < x < hx1):
            pen.fill(rect(x, -h, x + 10, -h - 9), col)
    # the bank: bigger rough stones sloping out at the foot
    pen.fill(f"M{_n(-w / 2)} {_n(-bank)} L{_n(w / 2)} {_n(-bank)} L{_n(w / 2 + bank * 0.5)} 0 L{_n(-w / 2)} 0 Z",
             darker(col, 0.12))
    for i in range(1, 3):
        yy = -bank * i / 3
        pen.line(f"M{_n(-w / 2)} {_n(yy)} L{_n(w / 2 + (bank + yy) * 0.5)} {_n(yy)}", darker(col, 0.32), w=0.8)
    tw = o.get("tower", 0)      # a tower closing the wall's right end, its side turned from the moon in shade
    if tw:
        tx0, tx1, th = w / 2 - tw, w / 2 + 4, h + 26
        side = tw * 0.32
        pen.fill(f"M{_n(tx1)} {_n(-bank * 0.4)} L{_n(tx1)} {_n(-th)} L{_n(tx1 + side)} {_n(-th - side * 0.35)} "
                 f"L{_n(tx1 + side)} {_n(-bank * 0.4 - side * 0.35)} Z", darker(col, 0.3))
        pen.fill(rect(tx0, -bank * 0.4, tx1, -th), lighter(col, 0.04))
        tj = ""
        for i, yy in enumerate(range(-int(bank * 0.4) - course, -int(th), -course)):
            tj += f"M{_n(tx0)} {_n(yy)} L{_n(tx1)} {_n(yy)} "
            xx = tx0 + (tw * 0.5 if i % 2 else tw * 0.25)
            tj += f"M{_n(xx)} {_n(yy)} L{_n(xx)} {_n(yy + course)} "
        pen.line(tj, darker(col, 0.3), w=0.9)
        for i in range(3):
            x = tx0 + i * (tx1 - tx0 - 9) / 2
            pen.fill(rect(x, -th, x + 9, -th - 9), lighter(col, 0.04))
        pen.fill(f"M{_n(tx1)} {_n(-th)} L{_n(tx1 + side)} {_n(-th - side * 0.35)} L{_n(tx1 + side)} {_n(-th - side * 0.35 - 9)} "
                 f"L{_n(tx1)} {_n(-th - 9)} Z", darker(col, 0.3))
        pen.mark((tx1 + side, -th - 9 - side * 0.35))
    # the house front, the window cut through it, its wooden frame and lintel
    hcol = o.get("house_colour", "#c8905c")
    pen.fill(rect(hx0, hy0, hx1, hy1) + hole, hcol, extra=' fill-rule="evenodd"')
    for yy in range(int(hy0) - 12, int(hy1), -12):       # the brick courses showing through the plaster
        if wy - wh / 2 - 8 < yy < wy + wh / 2 + 6:
            continue
        pen.line(f"M{_n(hx0 + 3)} {_n(yy)} L{_n(hx0 + 3 + rnd.uniform(8, 20))} {_n(yy)}", darker(hcol, 0.18), w=0.7)
    pen.fill(rect(hx0 - 3, hy1, hx1 + 3, hy1 - 5), darker(hcol, 0.15))      # the roof's edge
    for i in range(5):       # the stalks of flax laid out to dry on the roof
        fx = hx0 + 6 + i * (hx1 - hx0 - 12) / 4
        pen.fill(f"M{_n(fx - 6)} {_n(hy1 - 5)} Q{_n(fx)} {_n(hy1 - 15)} {_n(fx + 6)} {_n(hy1 - 5)} Z", "#d8c070")
    wood = "#6a4424"
    pen.fill(rect(wx - ww / 2 - 5, wy - wh / 2 - 2, wx + ww / 2 + 5, wy - wh / 2 - 7), wood)     # the lintel
    pen.fill(rect(wx - ww / 2 - 5, wy + wh / 2, wx + ww / 2 + 5, wy + wh / 2 + 5), wood)        # the sill
    pen.mark((-w / 2, hy1 - 16), (w / 2 + bank * 0.5, 0))


PIECES.update({"sycomore": sycomore, "sheaves": sheaves, "wall_build": wall_build, "town_wall": town_wall})


def stool(pen, o):
    """A plain wooden seat with four legs and a cross bar; (0, 0) the middle of its foot, the seat at -h."""
    w, h = o.get("w", 34), o.get("h", 24)
    h = min(h, 15)      # no higher than a seated person's hips, so a sitter rests on it with the feet down
    wood = o.get("colour", "#8a5a34")
    pen.fill(f"M{_n(-w / 2 - 2)} {_n(-h - 4)} L{_n(w / 2 + 2)} {_n(-h - 4)} L{_n(w / 2 + 2)} {_n(-h)} L{_n(-w / 2 - 2)} {_n(-h)} Z", wood)
    for x in (-w / 2 + 2, w / 2 - 2):
        pen.fill(f"M{_n(x - 1.8)} {_n(-h)} L{_n(x + 1.8)} {_n(-h)} L{_n(x + 1.8)} 0 L{_n(x - 1.8)} 0 Z", darker(wood, 0.12))
    pen.line(f"M{_n(-w / 2 + 2)} {_n(-h * 0.4)} L{_n(w / 2 - 2)} {_n(-h * 0.4)}", darker(wood, 0.2), w=1.6)
    pen.mark((-w / 2 - 2, -h - 4), (w / 2 + 2, 0))
    pen.seat = (-w / 2 - 2, w / 2 + 2, -h - 4)


PIECES.update({"stool": stool})


def low_smoke(pen, o):
    """Smoke that will not rise: it leaves the fire at (0, 0), is pressed over and down, and rolls
    heavily along the ground to x w at depth drop below the fire (flip for leftward): a chain of
    billows, small at the fire and swelling as they roll, drawn as one cloud."""
    w = o.get("w", 60)
    drop = o.get("drop", w * 0.5)
    col = o.get("colour", "#6a6460")
    rnd = random.Random(o.get("seed", 3))
    centre = [(0, -w * 0.04), (w * 0.12, -w * 0.12), (w * 0.3, -w * 0.1), (w * 0.44, drop * 0.2), (w * 0.56, drop * 0.6),
              (w * 0.72, drop * 0.88), (w * 0.9, drop * 0.96), (w * 1.08, drop)]
    puffs = []
    for i, (x, y) in enumerate(centre):
        r = w * (0.07 + 0.13 * i / (len(centre) - 1))
        puffs.append((x, y, r))
        if i:
            px, py = centre[i - 1]
            puffs.append(((x + px) / 2 + rnd.uniform(-1, 1) * r * 0.2, (y + py) / 2 - r * 0.25, r * 0.85))
    d = " ".join(ellipse_d(x, y, r, r * 0.82) for x, y, r in puffs)
    pen.flat(d, col, op=o.get("op", 0.62))
    if o.get("light", False):       # a paler top on each billow, where the light catches it
        d = " ".join(ellipse_d(x - r * 0.15, y - r * 0.25, r * 0.55, r * 0.42) for x, y, r in puffs[1:])
        pen.flat(d, lighter(col, 0.22), op=0.4)
    pen.mark((-w * 0.06, -w * 0.22), (w * 1.08 + w * 0.15, drop + w * 0.13))


PIECES.update({"low_smoke": low_smoke})


def shards(pen, o):
    """A clay jar smashed on the ground (Gedeón's men broke theirs): its jagged lower half still
    upright, its neck with the rim, and curved pieces showing the dark inside of the pot."""
    rnd = random.Random(o.get("seed", 5))
    col = o.get("colour", "#b5643a")
    inner = darker(col, 0.38)
    # the lower half of the jar, broken off in a jagged edge, its dark inside seen over it
    bx = rnd.uniform(-4, 4)
    top = [(bx - 6.5, -6.5), (bx - 4, -4.6), (bx - 2.2, -8), (bx, -5.4), (bx + 2, -8.6), (bx + 4.2, -5.2), (bx + 6.5, -6.8)]
    pen.fill(f"M{_n(bx - 5)} 0 Q{_n(bx - 8.5)} -3 {_n(top[0][0])} {_n(top[0][1])} " + " ".join(f"L{_n(x)} {_n(y)}" for x, y in top[1:])
             + f" Q{_n(bx + 8.5)} -3 {_n(bx + 5)} 0 Z", col)
    pen.fill(f"M{_n(top[0][0] + 0.8)} {_n(top[0][1] + 0.4)} Q{_n(bx)} {_n(-3.2)} {_n(top[-1][0] - 0.8)} {_n(top[-1][1] + 0.4)} "
             + " ".join(f"L{_n(x)} {_n(y + 0.6)}" for x, y in reversed(top[1:-1])) + " Z", inner, outline=False, shade=False)
    # curved pieces of the wall: the outer face and, along the break, the dark inside
    for i in range(o.get("n", 5) - 1):
        x = rnd.choice((-1, 1)) * rnd.uniform(8, 15)
        r = rnd.uniform(2.6, 4.2)
        a = rnd.uniform(-30, 30)
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        pt = lambda px, py: f"{_n(x + px * ca - py * sa)} {_n(-0.6 + px * sa + py * ca)}"
        pen.fill(f"M{pt(-r, 0)} Q{pt(0, -r * 1.1)} {pt(r, 0)} L{pt(r * 0.6, 0.2)} Q{pt(0, -r * 0.5)} {pt(-r * 0.6, 0.2)} Z",
                 darker(col, 0.08) if i % 2 else col)
        pen.fill(f"M{pt(-r * 0.6, 0.2)} Q{pt(0, -r * 0.5)} {pt(r * 0.6, 0.2)} Z", inner, outline=False, shade=False)
    pen.mark((-19, -9), (19, 2))


PIECES.update({"shards": shards, "swell": swell, "rug": rug, "train": train})


def river_parted(pen, o):
    """A river across the picture, its water parted in the middle: on each side it heaps up into a
    standing wall with foam on top, and between them the dry bed with its stones shows. (0, 0) the
    middle of the far bank's edge; the river runs down to y h, the gap gap wide at gx."""
    w, h = o.get("w", 340), o.get("h", 50)
    g, gx = o.get("gap", 60), o.get("gx", 0)
    col = o.get("colour", "#4f9ad6")
    wall = o.get("wall", 34)
    bed = o.get("bed", "#a88a5a")
    a, b = gx - g / 2, gx + g / 2
    pen.fill(f"M{_n(a)} {_n(h * 0.05)} L{_n(b)} {_n(h * 0.05)} L{_n(b + 10)} {_n(h)} L{_n(a - 10)} {_n(h)} Z", bed)
    rnd = random.Random(o.get("seed", 4))
    for i in range(5):
        x = rnd.uniform(a - 4, b + 4)
        y = rnd.uniform(h * 0.25, h * 0.9)
        pen.fill(ellipse_d(x, y, 2.6 + y / h * 2, 1.6 + y / h), ("#9a9282", "#b4ab98", "#8a8272")[i % 3])
    for side in (1, -1):                  # +1 the water left of the gap, -1 right of it
        e = a if side > 0 else b          # the water's edge at the gap
        far = -w / 2 if side > 0 else w / 2
        top = [(far, 0), (e - side * 44, 0), (e - side * 20, -wall * 0.75), (e - side * 6, -wall), (e + side * 1, -wall * 0.8),
               (e + side * 3, -wall * 0.3)]
        bottom = [(e + side * 6, h * 0.5), (e + side * 12, h), (far, h)]
        pts = top + bottom
        pen.fill(f"M{_n(pts[0][0])} {_n(pts[0][1])} " + smooth(pts + [pts[0]]) + " Z", col)
        pen.flat(f"M{_n(e - side * 30)} {_n(-wall * 0.3)} Q{_n(e - side * 12)} {_n(-wall * 0.95)} {_n(e - side * 2)} {_n(-wall * 0.8)} "
                 f"Q{_n(e + side * 2)} {_n(h * 0.1)} {_n(e + side * 8)} {_n(h * 0.8)} Q{_n(e - side * 14)} {_n(h * 0.2)} {_n(e - side * 30)} {_n(-wall * 0.3)} Z",
                 lighter(col, 0.22), op=0.85)
        pen.fill(f"M{_n(e - side * 26)} {_n(-wall * 0.62)} Q{_n(e - side * 10)} {_n(-wall - 5)} {_n(e + side * 2)} {_n(-wall * 0.7)} "
                 f"Q{_n(e - side * 8)} {_n(-wall * 0.82)} {_n(e - side * 26)} {_n(-wall * 0.62)} Z", "#eef7fb", outline=False)
        x0 = (far + e) / 2
        pen.line(f"M{_n(x0 - 10)} {_n(h * 0.5)} q10 -3 20 0", "#e8f4fa", w=1.4, op=0.8)
    pen.mark((-w / 2, -wall - 5), (w / 2, h))


PIECES.update({"river_parted": river_parted})


def leaves(pen, o):
    """A clump of broad leaves rising from the ground at (0, 0), fanned out (a fern or young fig in
    the garden): set in front of a person of Eden, it stands where a garment's skirt would be.
    n leaves, h their length, spread the fan's half-angle in degrees."""
    rnd = random.Random(o.get("seed", 3))
    col = o.get("colour", "#4f8f3a")
    n, h, spread = o.get("n", 7), o.get("h", 44), o.get("spread", 62)
    pts = []
    order = sorted(range(n), key=lambda i: abs(i - (n - 1) / 2), reverse=True)    # the middle leaves in front
    for i in order:
        t = (i / max(1, n - 1)) * 2 - 1
        a = math.radians(t * spread + rnd.uniform(-6, 6))
        L = h * (1.0 - 0.28 * abs(t)) * rnd.uniform(0.9, 1.05)
        W = L * o.get("width", 0.2)
        u = (math.sin(a), -math.cos(a))
        nv = (-u[1], u[0])
        # the tip droops outward, away from the clump's middle
        droop = math.radians(t * 26)
        ut = (math.sin(a + droop), -math.cos(a + droop))
        tip = (u[0] * L * 0.55 + ut[0] * L * 0.45, u[1] * L * 0.55 + ut[1] * L * 0.45)
        mid = (u[0] * L * 0.5, u[1] * L * 0.5)
        s1 = (mid[0] + nv[0] * W, mid[1] + nv[1] * W)
        s2 = (mid[0] - nv[0] * W, mid[1] - nv[1] * W)
        c = (lighter(col, 0.12), col, darker(col, 0.12))[rnd.randrange(3)]
        pen.fill(f"M0 0 Q{_n(s1[0] - u[0] * L * 0.2)} {_n(s1[1] - u[1] * L * 0.2)} {_n(s1[0])} {_n(s1[1])} "
                 f"Q{_n(s1[0] + u[0] * L * 0.3)} {_n(s1[1] + u[1] * L * 0.3)} {_n(tip[0])} {_n(tip[1])} "
                 f"Q{_n(s2[0] + u[0] * L * 0.3)} {_n(s2[1] + u[1] * L * 0.3)} {_n(s2[0])} {_n(s2[1])} "
                 f"Q{_n(s2[0] - u[0] * L * 0.2)} {_n(s2[1] - u[1] * L * 0.2)} 0 0 Z", c)
        pen.line(f"M0 0 Q{_n(mid[0] + nv[0] * W * 0.15)} {_n(mid[1] + nv[1] * W * 0.15)} {_n(tip[0] * 0.9)} {_n(tip[1] * 0.9)}",
                 darker(c, 0.25), w=0.8)
        pts += [tip, s1, s2]
    xs = [p[0] for p in pts] + [0]
    ys = [p[1] for p in pts] + [0]
    pen.mark((min(xs), min(ys)), (max(xs), max(ys)))


PIECES.update({"leaves": leaves})


def pour(pen, o):
    """Water poured from a bowl: a narrow stream falling from (0, 0) for h, curving by drift, and
    the splash of drops where it lands."""
    h, drift = o.get("h", 30), o.get("drift", 0)
    col = o.get("colour", "#bfe4f6")
    d = (f"M-1.2 0 Q{_n(drift * 0.6 - 1.6)} {_n(h * 0.5)} {_n(drift - 2.4)} {_n(h)} L{_n(drift + 2.4)} {_n(h)} "
         f"Q{_n(drift * 0.6 + 1.6)} {_n(h * 0.5)} 1.2 0 Z")
    pen.flat(d, col, op=0.9)
    pen.line(f"M0 1 Q{_n(drift * 0.6)} {_n(h * 0.5)} {_n(drift)} {_n(h - 1)}", "#ffffff", w=0.6, op=0.8)
    for dx, dy in ((-4, 2), (4, 1), (-7, -1), (6, -2), (0, 3)) if o.get("splash", True) else ():   # none on a head: a ring of drops reads as a crown
        pen.flat(ellipse_d(drift + dx, h + dy, 1.1, 1.5), col, op=0.85)
    pen.mark((min(0, drift) - 8, 0), (max(0, drift) + 8, h + 4))


PIECES.update({"pour": pour})


def trough(pen, o):
    """A long stone watering trough with water in it (0, 0 its foot's middle)."""
    w, h = o.get("w", 50), o.get("h", 12)
    col = o.get("colour", "#a89a84")
    pen.fill(f"M{_n(-w / 2)} {_n(-h)} L{_n(w / 2)} {_n(-h)} L{_n(w / 2 - 2)} 0 L{_n(-w / 2 + 2)} 0 Z", col)
    pen.fill(ellipse_d(0, -h, w / 2, 3), lighter(col, 0.1))
    pen.fill(ellipse_d(0, -h + 0.4, w / 2 - 2.5, 1.8), "#7ab8d8", shade=False, outline=False)
    pen.line(f"M{_n(-w * 0.3)} {_n(-h * 0.45)} l{_n(w * 0.12)} 0 M{_n(w * 0.1)} {_n(-h * 0.6)} l{_n(w * 0.15)} 0", darker(col, 0.25), w=0.9)
    pen.mark((-w / 2, -h - 3), (w / 2, 0))


PIECES.update({"trough": trough})


def whirlwind(pen, o):
    """A whirlwind: a funnel of wind turning up from a narrow foot at (0, 0) to a wide mouth h above,
    leaning by lean; its turns drawn as bands of pale air round a faint body, their fronts bright."""
    h, w = o.get("h", 140), o.get("w", 90)
    lean = o.get("lean", 30)
    col = o.get("colour", "#eef2f6")
    n = o.get("turns", 7)
    at = lambda t: (lean * t * t, -h * t)         # the funnel's axis, curving over toward the top
    body = [(at(t)[0] - (4 + w / 2 * t ** 1.4), at(t)[1]) for t in (0, 0.25, 0.5, 0.75, 1.0)]
    body += [(at(t)[0] + (4 + w / 2 * t ** 1.4), at(t)[1]) for t in (1.0, 0.75, 0.5, 0.25, 0)]
    pen.flat(f"M{_n(body[0][0])} {_n(body[0][1])} " + smooth(body + [body[0]]) + " Z", col, op=0.28)
    for i in range(n):
        t = (i + 0.6) / n
        cx, cy = at(t)
        rx, ry = 4 + w / 2 * t ** 1.4, 3 + 7 * t
        d = f"M{_n(cx - rx)} {_n(cy)} A{_n(rx)} {_n(ry)} 0 0 0 {_n(cx + rx)} {_n(cy - ry * 0.3)}"
        pen.line(d, darker(col, 0.35), w=2.6 * (0.6 + t * 0.5))
        pen.line(d, col, w=1.5 * (0.6 + t * 0.5))
    pen.mark((-w / 2 - 4, -h - 10), (lean + w / 2 + 4, 2))


PIECES["whirlwind"] = whirlwind
