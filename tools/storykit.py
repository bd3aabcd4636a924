"""More scenery for single stories, in the kit's line (registered with scenekit's pieces):
a pillar of salt, a vineyard, a wall of dressed stone, a boulder, a great sycomore fig, a city
burning. Each piece is drawn at (x, y), its foot's middle, at the picture's scale times s."""
import math
import random

import scenekit
from figurekit import INK, capsule, darker, ellipse_d, lighter, rounded_poly
from svgkit import num, smooth


def _p(x, y):
    return f"{num(x)} {num(y)}"


def salt_pillar(pen, o):
    """Lot's wife turned to salt: a rough white pillar that still keeps a veiled woman's outline,
    her head turned back (facing +x unless flipped), crusted and streaked, on a low heap of salt."""
    col = o.get("colour", "#eeeae2")
    sh = darker(col, 0.16)
    # a woman's outline worn by the salt: robe to the ground, shoulders, the veiled head turned
    # over the shoulder toward +x, one hand lifted to the mouth
    body = [(-10, 0), (-9, -20), (-8, -38), (-9, -48), (-7, -53), (-3, -55), (-2, -58), (-1, -64), (3, -68),
            (8, -67), (11, -62), (10, -57), (7, -54), (9, -50), (9, -40), (8, -20), (11, 0)]
    pen.fill("M" + _p(*body[0]) + " " + smooth(body) + " Z", col)
    pen.line(f"M{_p(-2, -58)} Q{_p(-7, -52)} {_p(-8, -40)} M{_p(2, -50)} Q{_p(3, -30)} {_p(5, -4)} "
             f"M{_p(-4, -46)} Q{_p(-5, -24)} {_p(-3, -4)}", sh, w=pen.lw * 0.9)
    pen.flat(ellipse_d(7.5, -61, 2.6, 3.4, 15), sh, op=0.55)       # the face, turned back, only a hollow now
    pen.fill(f"M{_p(8, -50)} Q{_p(12, -52)} {_p(11, -57)} L{_p(8, -57)} Q{_p(8, -53)} {_p(6, -51)} Z", col)   # the hand
    pen.flat(f"M{_p(-8, -40)} Q{_p(-6, -20)} {_p(-8, -2)} L{_p(-5, -2)} Q{_p(-4, -22)} {_p(-6, -42)} Z", "#ffffff", op=0.6)
    heap = [(-20, 1), (-12, -3), (0, -5), (12, -3), (20, 1)]
    pen.fill("M" + _p(*heap[0]) + " " + smooth(heap) + " Z", lighter(col, 0.05))
    pen.mark((-20, -72), (20, 2))


def vineyard(pen, o):
    """Rows of vines on stakes climbing a hillside: n rows, each a line of bushy vines with
    hanging dark grapes, the far rows smaller and lighter; (0, 0) the near row's middle."""
    rnd = random.Random(o.get("seed", 4))
    w = o.get("w", 160)
    rows = o.get("rows", 3)
    leaf = o.get("colour", "#6f9a3e")
    grape = o.get("grape", "#5a2a5a")
    for r in range(rows - 1, -1, -1):
        k = 1.0 - r * 0.22
        y = -r * 14
        col = lighter(leaf, 0.12 * r)
        n = int(w / (20 * k))
        stakes = ""
        top = [(-w / 2, y - 4 * k)]
        for i in range(n):
            x = -w / 2 + (i + 0.5) * w / n + (r % 2) * 5
            h = (16 + rnd.uniform(-2, 2)) * k
            stakes += f"M{_p(x, y)} L{_p(x, y - 7 * k)} "
            top += [(x - w / n * 0.5, y - h * 0.62), (x - w / n * 0.3, y - h * 0.96), (x, y - h * 1.04), (x + w / n * 0.3, y - h * 0.96)]
        top += [(w / 2, y - 4 * k)]
        # the row's leaves as one hedge of rounded vines on the stakes
        pen.line(stakes, "#6b4a2a", w=1.8 * k)
        pen.fill("M" + _p(*top[0]) + " " + smooth(top) + f" L{_p(w / 2, y - 6 * k)} L{_p(-w / 2, y - 6 * k)} Z", col)
        bunch = ""
        for i in range(n):
            if rnd.random() < 0.6:
                x = -w / 2 + (i + 0.5) * w / n + (r % 2) * 5 + rnd.uniform(-3, 3) * k
                gy = y - 9 * k
                bunch += " ".join(ellipse_d(x + dx * k, gy + dy * k, 1.4 * k, 1.4 * k)
                                  for dx, dy in ((0, 0), (-1.4, -1.8), (1.4, -1.8))) + " "
        if bunch:
            pen.flat(bunch, grape)
    pen.mark((-w / 2 - 6, -rows * 14 - 22), (w / 2 + 6, 2))


def ashlar(pen, o):
    """A town wall of dressed stone being rebuilt: big squared blocks of different lengths, each
    with a chiselled margin round a rough boss, full courses to one side and stepping down to the
    other, a gap still to fill; (0, 0) the foot's middle, w wide, h its highest course."""
    rnd = random.Random(o.get("seed", 7))
    w, h = o.get("w", 200), o.get("h", 70)
    col = o.get("colour", "#d2b98e")
    rows = max(2, int(h // 15))
    rh = h / rows
    step = o.get("step", 0.5)
    for r in range(rows):
        y = -r * rh
        right = w / 2 - r * (w * step / rows)
        x = -w / 2
        while x < right - 4:
            bw = min(right - x, rnd.choice((20, 26, 30, 34)) * (rh / 15))
            c = darker(col, rnd.choice((0.0, 0.04, 0.08, 0.12)))
            a, b = x + 0.7, x + bw - 0.7
            pen.fill(f"M{_p(a, y)} L{_p(b, y)} L{_p(b, y - rh + 0.8)} L{_p(a, y - rh + 0.8)} Z", lighter(c, 0.12), shade=False)
            # the margin: a lighter chiselled band round the darker boss
            m = 2.0
            pen.flat(f"M{_p(a + m, y - m)} L{_p(b - m, y - m)} L{_p(b - m, y - rh + 0.8 + m)} L{_p(a + m, y - rh + 0.8 + m)} Z",
                     c)
            x += bw
    pen.mark((-w / 2, -h), (w / 2, 0))


def boulder(pen, o):
    """A weathered boulder to sit on: a broad mass with a flat top, faces in light and shadow,
    cracks and a tuft of dry grass at its foot; (0, 0) its foot's middle, w wide, h high."""
    col = o.get("colour", "#a89a84")
    w, h = o.get("w", 60), o.get("h", 26)
    out = [(-w * 0.5, 0), (-w * 0.48, -h * 0.45), (-w * 0.36, -h * 0.86), (-w * 0.1, -h), (w * 0.22, -h * 0.97),
           (w * 0.42, -h * 0.78), (w * 0.52, -h * 0.35), (w * 0.5, 0)]
    pen.fill(rounded_poly(out, h * 0.16), col)
    # the lit top and the shadowed side face
    pen.flat(rounded_poly([(-w * 0.34, -h * 0.84), (-w * 0.1, -h * 0.97), (w * 0.2, -h * 0.94), (w * 0.36, -h * 0.76),
                           (w * 0.05, -h * 0.7), (-w * 0.25, -h * 0.72)], h * 0.1), lighter(col, 0.22), op=0.9)
    pen.flat(rounded_poly([(w * 0.12, -h * 0.66), (w * 0.4, -h * 0.72), (w * 0.5, -h * 0.3), (w * 0.48, -1), (w * 0.16, -1)],
                          h * 0.1), darker(col, 0.2), op=0.8)
    pen.line(f"M{_p(-w * 0.2, -h * 0.6)} l{_p(w * 0.06, h * 0.22)} l{_p(-w * 0.03, h * 0.2)} "
             f"M{_p(w * 0.14, -h * 0.66)} l{_p(-w * 0.02, h * 0.35)}", darker(col, 0.35), w=pen.lw * 0.9)
    pen.line(f"M{_p(-w * 0.5, 0)} l-3 -6 M{_p(-w * 0.5 + 2, 0)} l0 -8 M{_p(-w * 0.5 + 4, 0)} l3 -5", "#8a7a4a", w=pen.lw)
    pen.mark((-w / 2 - 4, -h), (w / 2, 0))
    pen.seat = (-w * 0.42, w * 0.42, -h * 0.9)


def great_sycomore(pen, o):
    """A great sycomore fig of Jericó: a short thick trunk forking low into spreading limbs, one
    near limb low and level to sit on (its top at (limb_x, -limb_y)), a broad uneven crown of leaf
    clusters with sky between, and figs growing in bunches on the branches."""
    rnd = random.Random(o.get("seed", 5))
    leaf = o.get("colour", "#5f8a3e")
    bark = o.get("bark", "#8a7058")
    lx, ly = o.get("limb_x", 46), o.get("limb_y", 52)
    # the crown behind the limbs: clusters of leaves of different sizes, darker underneath
    clusters = [(-58, -92, 24), (-30, -112, 26), (4, -118, 28), (38, -108, 26), (64, -88, 22), (-66, -70, 18),
                (70, -66, 16), (-40, -80, 22), (20, -86, 24), (48, -78, 18), (-8, -92, 22)]
    d = " ".join(ellipse_d(x + rnd.uniform(-3, 3), y, r * 1.1, r * 0.78) for x, y, r in clusters)
    pen.silhouette(d, darker(leaf, 0.12))
    d2 = " ".join(ellipse_d(x + 3, y - 6, r * 0.7, r * 0.45) for x, y, r in clusters[:7])
    pen.flat(d2, lighter(leaf, 0.12), op=0.9)
    # trunk and limbs: one body of bark, thick and gnarled
    trunk = (f"M{_p(-14, 0)} C{_p(-10, -20)} {_p(-12, -34)} {_p(-8, -46)} C{_p(-20, -60)} {_p(-40, -74)} {_p(-54, -84)} "
             f"L{_p(-48, -90)} C{_p(-32, -80)} {_p(-16, -70)} {_p(-4, -58)} C{_p(-4, -76)} {_p(-2, -92)} {_p(2, -104)} "
             f"L{_p(9, -102)} C{_p(7, -88)} {_p(6, -72)} {_p(7, -60)} C{_p(20, -72)} {_p(36, -84)} {_p(52, -92)} "
             f"L{_p(55, -86)} C{_p(38, -74)} {_p(22, -62)} {_p(11, -50)} C{_p(12, -30)} {_p(10, -16)} {_p(16, 0)} Z")
    pen.fill(trunk, bark)
    # the low limb reaching out level to the right
    pen.fill(f"M{_p(6, -40)} C{_p(20, -ly - 4)} {_p(lx - 14, -ly - 4)} {_p(lx + 14, -ly - 2)} L{_p(lx + 15, -ly + 6)} "
             f"C{_p(lx - 10, -ly + 5)} {_p(20, -ly + 8)} {_p(8, -30)} Z", bark)
    pen.line(f"M{_p(-6, -8)} q2 -10 -1 -20 M{_p(4, -20)} q3 -8 1 -16 M{_p(lx - 20, -ly + 1)} q8 -1 16 0", darker(bark, 0.3), w=pen.lw * 0.9)
    # a few leaf clusters in front of the limbs, and figs in bunches on the branches
    front = [(-44, -92, 14), (46, -96, 14), (0, -108, 14), (lx + 16, -ly - 14, 12)]
    pen.silhouette(" ".join(ellipse_d(x, y, r * 1.1, r * 0.75) for x, y, r in front), leaf)
    figs = ""
    for x, y in ((-24, -70), (-21, -67), (-26, -66), (26, -72), (29, -70), (24, -68), (-4, -40), (-1, -37), (-6, -36)):
        figs += ellipse_d(x, y, 2.0, 2.2) + " "
    pen.silhouette(figs, o.get("fig", "#a8884a"), shade=False)
    pen.mark((-90, -142), (92, 0))
    pen.seat = (lx - 16, lx + 14, -ly - 3)


def burning_city(pen, o):
    """Jerusalem burning: its wall and gate in front, houses and a tower behind, fire breaking
    out of the roofs and windows in flames of different sizes that join into one blaze, the walls
    reddened by it and dark smoke rolling up and away; (0, 0) the wall's foot's middle."""
    rnd = random.Random(o.get("seed", 12))
    w, h = o.get("w", 200), o.get("h", 60)
    col = o.get("colour", "#d8bf92")
    fire_lit = "#e08a4a"
    # smoke first, behind everything: big dark puffs drifting to one side
    drift = o.get("drift", 1.0)
    for i in range(9):
        t = i / 8
        x = (-0.3 + t * 0.7) * w * 0.6 + drift * t * 40 + rnd.uniform(-6, 6)
        y = -h * 0.9 - t * h * 1.1
        r = 14 + t * 16
        pen.flat(ellipse_d(x, y, r, r * 0.72), "#3e3838" if i % 2 else "#585050", op=0.55 - t * 0.25)
    wall_top = -h * 0.5

    def house(bx, top, bw, c, window=True):
        pen.fill(f"M{_p(bx - bw / 2, wall_top)} L{_p(bx - bw / 2, top)} L{_p(bx + bw / 2, top)} L{_p(bx + bw / 2, wall_top)} Z", c)
        pen.flat(f"M{_p(bx + bw * 0.1, top + 1)} L{_p(bx + bw / 2, top + 1)} L{_p(bx + bw / 2, wall_top)} L{_p(bx + bw * 0.1, wall_top)} Z",
                 fire_lit, op=0.3)
        if window:
            wy = top + 6
            pen.fill(f"M{_p(bx - 3, wy)} L{_p(bx + 3, wy)} L{_p(bx + 3, wy + 7)} L{_p(bx - 3, wy + 7)} Z", "#f6b040", shade=False)

    def tongue(x, y, wd, ht, seed):
        r2 = random.Random(seed)
        for col, sc in (("#d8501e", 1.0), ("#f39a2a", 0.7), ("#fde07a", 0.4)):
            ww, hh = wd * sc, ht * sc
            tips = 3 if sc > 0.5 else 2
            pts = [(x - ww / 2, y)]
            for t in range(tips):
                tx = x - ww / 2 + ww * (t + 0.5) / tips
                th = hh * (0.55 + 0.45 * r2.random()) if t != tips // 2 else hh
                pts += [(tx - ww / tips * 0.35, y - th * 0.4), (tx + r2.uniform(-1.5, 1.5), y - th), (tx + ww / tips * 0.35, y - th * 0.45)]
            pts += [(x + ww / 2, y), (x, y + 3 * sc)]
            pen.fill("M" + _p(*pts[0]) + " " + smooth(pts + [pts[0]]) + " Z", col, outline=sc == 1.0, shade=False)

    # the back row: a tower and tall houses
    for i, (x, hh, bw) in enumerate(((-0.3, 1.9, 18), (-0.05, 1.4, 28), (0.22, 2.2, 16), (0.38, 1.3, 24))):
        house(x * w, wall_top - 24 * hh, bw, darker(scenekit.mix_(col, i), 0.08))
    # the fire between and over the roofs, each blaze its own width and height
    for i, (x, wd, ht) in enumerate(((-0.42, 30, 30), (-0.18, 38, 56), (0.1, 26, 34), (0.3, 40, 62), (0.46, 22, 26))):
        tongue(x * w, wall_top - 14, wd, ht, 40 + i)
    # the front row of lower houses, windows lit from the fire inside
    for i, (x, hh, bw) in enumerate(((-0.36, 0.7, 28), (-0.12, 0.9, 30), (0.12, 0.6, 26), (0.34, 0.8, 30))):
        house(x * w, wall_top - 24 * hh, bw, scenekit.mix_(col, i + 2))
    tongue(-0.12 * w + 2, wall_top - 24 * 0.9, 12, 16, 60)
    scenekit.walls(pen, {"w": w, "h": h * 0.5, "colour": darker(col, 0.06)})
    pen.flat(f"M{_p(-w / 2, -h * 0.5)} L{_p(w / 2, -h * 0.5)} L{_p(w / 2, -h * 0.3)} L{_p(-w / 2, -h * 0.3)} Z", fire_lit, op=0.3)
    pen.mark((-w / 2, -h * 2.4), (w / 2, 0))


scenekit.PIECES.update({"salt_pillar": salt_pillar, "vineyard": vineyard, "ashlar": ashlar, "boulder": boulder,
                        "great_sycomore": great_sycomore, "burning_city": burning_city})
