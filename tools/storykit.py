"""More scenery for single stories, in the kit's line (registered with scenekit's pieces):
a pillar of salt, a vineyard, a wall of dressed stone, a boulder, a great sycomore fig, a city
burning. Each piece is drawn at (x, y), its foot's middle, at the picture's scale times s."""
import math
import random

import scenekit
from figurekit import INK, darker, ellipse_d, lighter, rounded_poly
from svgkit import num, smooth


def _p(x, y):
    return f"{num(x)} {num(y)}"


def salt_pillar(pen, o):
    """Lot's wife turned to salt: a rough white pillar that still keeps a veiled woman's outline,
    her head turned back (facing +x unless flipped), crusted and streaked, on a low heap of salt."""
    col = o.get("colour", "#eeeae2")
    sh = darker(col, 0.16)
    if o.get("heap_only"):      # only the heap of salt round the feet of a figure turned to salt
        heap = [(-22, 1), (-14, -5), (-4, -9), (6, -8), (15, -4), (22, 1)]
        pen.fill("M" + _p(*heap[0]) + " " + smooth(heap) + " Z", col)
        pen.line(f"M{_p(-12, -2)} q4 -3 8 -2 M{_p(4, -4)} q4 -2 7 0", sh, w=pen.lw * 0.8)
        rnd = random.Random(2)
        pen.flat(" ".join(f"M{_p(rnd.uniform(-16, 16), rnd.uniform(-6, -1))} l1 -1.4 l1 1.4 l-1 1.4 Z" for _ in range(8)), "#ffffff")
        pen.mark((-22, -9), (22, 2))
        return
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
    if o.get("crystals"):      # salt: glinting crystals and a shaded side away from the burning city
        pen.flat(f"M{_p(4, -52)} Q{_p(10, -40)} {_p(9, -20)} L{_p(11, 0)} L{_p(3, 0)} Q{_p(5, -24)} {_p(2, -50)} Z", sh, op=0.55)
        rnd = random.Random(3)
        gl = " ".join(f"M{_p(rnd.uniform(-8, 8), rnd.uniform(-50, -4))} l1.2 -1.6 l1.2 1.6 l-1.2 1.6 Z" for _ in range(14))
        pen.flat(gl, "#ffffff", op=0.85)
        pen.line(f"M{_p(-6, -36)} l3 2 M{_p(0, -28)} l4 -1 M{_p(-5, -16)} l3 3 M{_p(5, -10)} l-3 2", sh, w=pen.lw * 0.7)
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
                # a bunch hanging under the leaves: rows of three, two and one grape
                bunch += " ".join(ellipse_d(x + dx * k, gy + dy * k, 1.15 * k, 1.15 * k)
                                  for dx, dy in ((-2.2, -1.5), (0, -1.5), (2.2, -1.5), (-1.1, 0.4), (1.1, 0.4), (0, 2.3))) + " "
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
    for x, y in ((-24, -70), (-21, -67), (-26, -66), (26, -72), (29, -70), (24, -68)):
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


def couch(pen, o):
    """A low divan of carved wood with a long cushion and a bolster at the head end (-x unless
    flipped), a rug over it to the floor; (0, 0) its foot's middle, w long, h to the cushion's top
    (about a seated person's hips, 19 units)."""
    w, h = o.get("w", 110), o.get("h", 20)
    wood = o.get("wood", "#7a4a2a")
    cush = o.get("colour", "#8a3a4a")
    rug = o.get("rug", "#c9a040")
    pen.fill(f"M{_p(-w / 2, 0)} L{_p(-w / 2, -h * 0.55)} L{_p(w / 2, -h * 0.55)} L{_p(w / 2, 0)} L{_p(w / 2 - 6, 0)} "
             f"L{_p(w / 2 - 6, -h * 0.3)} L{_p(-w / 2 + 6, -h * 0.3)} L{_p(-w / 2 + 6, 0)} Z", wood)
    pen.fill(rounded_poly([(-w / 2 - 1, -h * 0.5), (-w / 2 - 1, -h), (w / 2 + 1, -h), (w / 2 + 1, -h * 0.5)], 3), cush)
    pen.line(f"M{_p(-w / 2 + 4, -h * 0.78)} L{_p(w / 2 - 4, -h * 0.78)}", darker(cush, 0.22), w=pen.lw * 0.8)
    # the rug thrown over the middle, hanging down the front with a fringe
    pen.fill(f"M{_p(-w * 0.18, -h)} L{_p(w * 0.3, -h)} L{_p(w * 0.26, -h * 0.2)} L{_p(-w * 0.14, -h * 0.2)} Z", rug)
    pen.line(f"M{_p(-w * 0.14, -h * 0.2)} L{_p(w * 0.26, -h * 0.2)} " +
             " ".join(f"M{_p(-w * 0.14 + i * w * 0.04, -h * 0.2)} l0 2.5" for i in range(11)), darker(rug, 0.3), w=pen.lw * 0.8)
    pen.line(f"M{_p(-w * 0.12, -h * 0.45)} L{_p(w * 0.24, -h * 0.45)}", darker(rug, 0.25), w=pen.lw * 1.4)
    # the bolster at the head end
    pen.fill(ellipse_d(-w / 2 + 7, -h - 4, 8, 5.5, -10), lighter(cush, 0.1))
    pen.mark((-w / 2 - 2, -h - 10), (w / 2 + 2, 0))
    pen.seat = (-w * 0.48, w * 0.48, -h)


def temple_burning(pen, o):
    """Jerusalem on Mount Sion burnt by Babylon: the city climbing its hill inside a wall broken
    down at a breach, houses stepping up in terraces, and on the summit the Temple (a tall
    sanctuary with its porch and two bronze pillars, inside its court) with fire bursting out of
    its door and roof and one great column of smoke; (0, 0) the hill's foot's middle."""
    w, h = o.get("w", 200), o.get("h", 110)
    stone = o.get("colour", "#e2cc9c")
    hill = o.get("hill", "#b89a6a")
    # the smoke of the Temple, one dark column leaning with the wind, behind everything
    columns = ((w * 0.1, -h * 0.98, 0.46, "#4a4040"), (w * 0.3, -h * 0.5, 0.28, "#5a5050"), (-w * 0.22, -h * 0.5, 0.24, "#5a5050"))
    if o.get("fire_smoke"):     # each column rising out of its own fire (the fires' places below), not from behind the hill
        columns = ((w * 0.06 + 12, -h * 0.64 - 42, 0.42, "#4a4040"), (w * 0.32, -h * 0.36 - 12, 0.22, "#5a5050"),
                   (-w * 0.12, -h * 0.5 - 12, 0.2, "#5a5050"))
    for sx, sy, sk, col in columns:
        n0 = len(pen.parts)
        scenekit.smoke(pen, {"w": w * sk, "colour": col, "drift": o.get("drift", 0.9), "op": 0.7})
        pen.parts[n0:] = [f'<g transform="translate({_p(sx, sy)})">{"".join(pen.parts[n0:])}</g>']
    # the hill
    ridge = [(-w * 0.56, 0), (-w * 0.5, -h * 0.22), (-w * 0.3, -h * 0.46), (-w * 0.05, -h * 0.66), (w * 0.2, -h * 0.68),
             (w * 0.42, -h * 0.46), (w * 0.56, -h * 0.2), (w * 0.58, 0)]
    pen.fill("M" + _p(*ridge[0]) + " " + smooth(ridge) + " Z", hill)
    # houses in terraces up the slope, flat roofs, dark doors and windows, lit red by the fire
    rows = ((-0.36, -0.18, 5), (-0.24, -0.34, 4), (-0.12, -0.5, 2), (0.3, -0.36, 3), (0.36, -0.18, 4))
    rnd = random.Random(o.get("seed", 3))
    for cx, cy, n in rows:
        for i in range(n):
            bx = cx * w + (i - (n - 1) / 2) * 15 + rnd.uniform(-2, 2)
            by = cy * h + abs(i - (n - 1) / 2) * 3
            bw, bh = rnd.choice((12, 14, 15)), rnd.choice((10, 12, 14))
            c = darker(stone, rnd.choice((0.02, 0.08, 0.14)))
            pen.fill(f"M{_p(bx - bw / 2, by)} L{_p(bx - bw / 2, by - bh)} L{_p(bx + bw / 2, by - bh)} L{_p(bx + bw / 2, by)} Z", c)
            pen.flat(f"M{_p(bx - 1.5, by - bh * 0.6)} l3 0 l0 4 l-3 0 Z", "#4a2a1a" if i % 2 else "#f2a040")
    # the Temple's court on the summit and the sanctuary rising tall within it
    tx, ty = w * 0.06, -h * 0.64
    pen.fill(f"M{_p(tx - 34, ty + 4)} L{_p(tx - 34, ty - 8)} L{_p(tx + 38, ty - 8)} L{_p(tx + 38, ty + 4)} Z", darker(stone, 0.04))
    sw, sh = 40, 30
    pen.fill(f"M{_p(tx - 6, ty - 8)} L{_p(tx - 6, ty - 8 - sh)} L{_p(tx + sw, ty - 8 - sh)} L{_p(tx + sw, ty - 8)} Z", stone)
    pen.line(f"M{_p(tx - 6, ty - 6 - sh)} L{_p(tx + sw, ty - 6 - sh)}", "#c9a030", w=2.2)
    # the porch before it, taller than the house, with its two bronze pillars either side of the door
    ph = 44
    # the side chambers round the sanctuary, a lower storey with small windows
    pen.fill(f"M{_p(tx - 6, ty - 8)} L{_p(tx - 6, ty - 22)} L{_p(tx + sw + 6, ty - 22)} L{_p(tx + sw + 6, ty - 8)} Z", darker(stone, 0.08))
    pen.flat(" ".join(f"M{_p(tx + 2 + i * 9, ty - 18)} l3 0 l0 5 l-3 0 Z" for i in range(5)), "#4a2a1a")
    pen.fill(f"M{_p(tx - 20, ty - 8)} L{_p(tx - 20, ty - 8 - ph)} L{_p(tx - 6 + 1, ty - 8 - ph)} L{_p(tx - 6 + 1, ty - 8)} Z",
             lighter(stone, 0.06))
    pen.line(f"M{_p(tx - 20, ty - 6 - ph)} L{_p(tx - 5, ty - 6 - ph)}", "#c9a030", w=2.2)
    for px in (tx - 24, tx - 1):
        pen.fill(f"M{_p(px - 1.6, ty - 8)} L{_p(px - 1.6, ty - 8 - 30)} L{_p(px + 1.6, ty - 8 - 30)} L{_p(px + 1.6, ty - 8)} Z",
                 "#a8743a")
        pen.fill(ellipse_d(px, ty - 39, 2.8, 2.4), "#b8863b")
    # fire out of the porch door, the windows and over the roof
    pen.fill(f"M{_p(tx - 16, ty - 8)} L{_p(tx - 16, ty - 26)} Q{_p(tx - 12.5, ty - 31)} {_p(tx - 9, ty - 26)} L{_p(tx - 9, ty - 8)} Z",
             "#f39a2a")
    for i, (x, y, k) in enumerate(((tx + 12, ty - 8 - sh, 1.5), (tx - 13, ty - 8 - ph, 1.0), (tx + 32, ty - 8 - sh, 0.9),
                                   (-w * 0.12, -h * 0.5 - 12, 0.7), (w * 0.32, -h * 0.36 - 12, 0.75))):
        if o.get("fire_smoke"):     # the fire's light on the walls round it, so it burns in the house and not on it
            pen.flat(ellipse_d(x, y - 2, 13 * k, 9 * k), "#ffb050", op=0.4)
        scenekit.blaze(pen, x, y + 2, k, 21 + i)
    # the wall round the foot of the hill, broken down at a breach with its stones tumbled out
    wh = h * 0.16
    top = -wh
    for a, b in ((-w * 0.5, -w * 0.04), (w * 0.12, w * 0.52)):
        pen.fill(f"M{_p(a, 0)} L{_p(a, top)} L{_p(b, top + (3 if b < 0 else 0))} L{_p(b, 0)} Z", darker(stone, 0.1))
        x = a + 1
        merl = ""
        while x < b - 5:
            merl += f"M{_p(x, top)} l0 -4 l5 0 l0 4 Z "
            x += 10
        pen.fill(merl, darker(stone, 0.1), shade=False)
    # the breach: jagged broken ends and fallen blocks
    pen.fill(f"M{_p(-w * 0.04, 0)} L{_p(-w * 0.04, top + 3)} L{_p(-w * 0.01, top + 8)} L{_p(w * 0.03, top + 12)} "
             f"L{_p(w * 0.08, top + 6)} L{_p(w * 0.12, top)} L{_p(w * 0.12, 0)} Z", darker(stone, 0.16))
    for bx, by, r in ((-w * 0.02, -2, 4), (w * 0.05, -1.5, 5), (w * 0.1, -2, 3.5), (w * 0.01, -6, 3)):
        pen.fill(rounded_poly([(bx - r, by + r * 0.6), (bx - r * 0.8, by - r * 0.6), (bx + r, by - r * 0.5), (bx + r, by + r * 0.6)], 1),
                 darker(stone, 0.05))
    pen.flat(f"M{_p(-w * 0.5, top)} L{_p(w * 0.52, top)} L{_p(w * 0.52, top + 4)} L{_p(-w * 0.5, top + 4)} Z", "#e08a4a", op=0.25)
    pen.mark((-w * 0.56, -h * 1.6), (w * 0.58, 0))


def brimstone(pen, o):
    """Fire and brimstone raining from heaven: burning stones, each a dark lump in a ball of flame
    with a flaring tail of fire and smoke behind it, falling at a slant (from the upper right unless
    flipped), larger nearer; spread over w by h from (0, 0) at the top."""
    w, h = o.get("w", 140), o.get("h", 120)
    rnd = random.Random(o.get("seed", 5))
    for i in range(o.get("n", 6)):
        x, y = rnd.uniform(-w / 2, w / 2), rnd.uniform(0, h)
        k = 0.55 + 0.45 * (y / h) + rnd.uniform(-0.08, 0.08)
        ux, uy = 0.5, -0.866    # back along the fall, toward the sky
        nx, ny = -uy, ux        # across it
        L = 24 * k

        def at(a, c):
            return (x + ux * a + nx * c, y + uy * a + ny * c)
        # a dim smoke trail, the glow round the burning stone, then the fire streaming back from it in
        # three licking tongues, an orange body with a yellow heart
        pen.flat("M" + _p(*at(0, -4 * k)) + " " + smooth([at(0, -4 * k), at(L * 0.7, -3.5 * k), at(L * 1.5, 0), at(L * 0.7, 3.5 * k),
                                                          at(0, 4 * k)]) + " Z", "#4a3c3c", op=0.3)
        pen.flat(ellipse_d(x, y, 8 * k, 8 * k), "#f8a030", op=0.28)
        for col, sc, line in (("#e0501a", 1.0, True), ("#f8a030", 0.7, False), ("#fde07a", 0.42, False)):
            pts = [at(-5 * k * sc, 0), at(-1 * k * sc, -5 * k * sc), at(L * 0.45 * sc, -4.5 * k * sc), at(L * 0.9 * sc, -5.5 * k * sc),
                   at(L * 0.62 * sc, -1.6 * k * sc), at(L * 1.15 * sc, 0), at(L * 0.62 * sc, 1.8 * k * sc), at(L * 0.85 * sc, 5 * k * sc),
                   at(L * 0.4 * sc, 4.6 * k * sc), at(-1 * k * sc, 5 * k * sc)]
            pen.fill("M" + _p(*pts[0]) + " " + smooth(pts + [pts[0]]) + " Z", col, outline=line, shade=False)
        pen.fill(rounded_poly([at(-2.8 * k, -2 * k), at(0, -3 * k), at(2.4 * k, -1.2 * k), at(1.8 * k, 2.4 * k), at(-2 * k, 2.6 * k)], 0.8 * k),
                 "#4a3024", shade=False)
        pen.flat(ellipse_d(*at(-1 * k, -0.6 * k), 0.9 * k, 0.8 * k), "#fde07a", op=0.9)
    pen.mark((-w / 2 - 8, -30), (w / 2 + 20, h + 8))


def lattice_window(pen, o):
    """A small arched window high in a house wall with a wooden lattice over the night (or day)
    outside, a deep sill and the wall's thickness shown at one side; (0, 0) the sill's middle."""
    w, h = o.get("w", 34), o.get("h", 44)
    sky = o.get("sky", "#27335a")
    wood = o.get("wood", "#6b4a2a")
    wall = o.get("colour", "#e4cca4")
    arch = f"M{_p(-w / 2, 0)} L{_p(-w / 2, -h + w / 2)} A{num(w / 2)} {num(w / 2)} 0 0 1 {_p(w / 2, -h + w / 2)} L{_p(w / 2, 0)} Z"
    pen.fill(arch, darker(wall, 0.22), shade=False)
    inner = w - 6
    arch2 = (f"M{_p(-inner / 2, -1)} L{_p(-inner / 2, -h + w / 2)} A{num(inner / 2)} {num(inner / 2)} 0 0 1 "
             f"{_p(inner / 2, -h + w / 2)} L{_p(inner / 2, -1)} Z")
    pen.fill(arch2, sky, shade=False)
    if o.get("stars", True):
        pen.flat(" ".join(ellipse_d(x, y, 0.8, 0.8) for x, y in ((-6, -h * 0.7), (5, -h * 0.55), (-2, -h * 0.35))), "#f4efd0")
    # the lattice: bars up to the arch and across, all inside the opening
    r = inner / 2
    cy = -h + w / 2
    lat = ""
    for i in (-1, 1):
        x = i * inner / 5
        top = cy - math.sqrt(max(0.0, r * r - x * x))
        lat += f"M{_p(x, -1)} L{_p(x, top + 0.6)} "
    for j in (1,):
        y = -(h - w / 2) * 0.55
        lat += f"M{_p(-r, y)} L{_p(r, y)} "
    pen.line(lat, wood, w=1.5)
    pen.line(arch2, INK, w=pen.lw)
    pen.fill(f"M{_p(-w / 2 - 3, 0)} L{_p(w / 2 + 3, 0)} L{_p(w / 2 + 3, 3)} L{_p(-w / 2 - 3, 3)} Z", darker(wall, 0.1))
    pen.mark((-w / 2 - 6, -h - 6), (w / 2 + 6, 3))


def breath(pen, o):
    """The breath coming from the four winds (Ez 37:9): long soft streams of wind sweeping in from
    the sky on both sides and bending down over the valley, each a ribbon thinning away to nothing;
    (0, 0) the point they blow toward, w the spread."""
    w, h = o.get("w", 220), o.get("h", 120)
    col = o.get("colour", "#fffaf0")
    streams = o.get("streams", ((-1, 0.0), (-1, 0.35), (1, 0.1), (1, 0.45)))
    for side, lift in streams:
        sx, sy = side * w * 0.6, -h * (1.0 - lift * 0.5)
        c1 = (side * w * 0.45, -h * (0.3 + lift * 0.3))
        end = (side * w * (0.12 + lift * 0.2), -h * (0.45 + lift * 0.25))
        # the ribbon as a band narrowing from the sky until it fades out, a gust and not a hook
        n = 8
        left, right = [], []
        for i in range(n + 1):
            t = i / n
            x = (1 - t) ** 2 * sx + 2 * (1 - t) * t * c1[0] + t * t * end[0]
            y = (1 - t) ** 2 * sy + 2 * (1 - t) * t * c1[1] + t * t * end[1]
            dx = 2 * (1 - t) * (c1[0] - sx) + 2 * t * (end[0] - c1[0])
            dy = 2 * (1 - t) * (c1[1] - sy) + 2 * t * (end[1] - c1[1])
            ln = math.hypot(dx, dy) or 1
            half = 3.4 * (1 - t) ** 0.8 + 0.15
            left.append((x - dy / ln * half, y + dx / ln * half))
            right.append((x + dy / ln * half, y - dx / ln * half))
        pen.flat("M" + _p(*left[0]) + " " + smooth(left) + " L" + _p(*right[-1]) + " " + smooth(list(reversed(right))) + " Z",
                 col, op=0.55)
    pen.mark((-w * 0.6, -h * 1.1), (w * 0.6, 0))


def boat_inside(pen, o):
    """The inside of a fishing boat, drawn before the people in it and the near hull (boat) after
    them: the far side's planking seen above the near gunwale, its gunwale sweeping up to a raised
    stem and stern post, ribs and a thwart; (0, 0) as the boat's, w its length."""
    w = o.get("w", 120)
    col = o.get("colour", "#8a5a30")
    far = [(-w * 0.5, -22), (-w * 0.52, -34), (-w * 0.4, -29), (0, -27), (w * 0.4, -30), (w * 0.53, -37), (w * 0.5, -24)]
    pen.fill("M" + _p(*far[0]) + " " + smooth(far) + " Z", darker(col, 0.28))
    pen.line("M" + _p(*far[1]) + " " + smooth(far[1:-1]), lighter(col, 0.1), w=2.4)
    ribs = " ".join(f"M{_p(x, -22)} L{_p(x, -27.5 - abs(x) / w * 4)}" for x in (-w * 0.3, -w * 0.1, w * 0.1, w * 0.3))
    pen.line(ribs, darker(col, 0.45), w=1.2)
    pen.mark((-w * 0.53, -38), (w * 0.53, -22))


def net_draped(pen, o):
    """A fishing net thrown over the gunwale to be mended: a soft mass of mesh sagging from (0, 0)
    down the hull's side in folds, a row of cork floats along its edge; w wide, h its drop."""
    w, h = o.get("w", 40), o.get("h", 22)
    col = o.get("colour", "#b8a27a")
    outline = [(-w / 2, 0), (-w * 0.3, -3), (0, -2), (w * 0.3, -4), (w / 2, 0), (w * 0.46, h * 0.6), (w * 0.3, h),
               (w * 0.05, h * 0.8), (-w * 0.2, h * 1.05), (-w * 0.45, h * 0.7)]
    pen.fill("M" + _p(*outline[0]) + " " + smooth(outline + [outline[0]]) + " Z", col, outline=False)
    pen.flat("M" + _p(*outline[0]) + " " + smooth(outline + [outline[0]]) + " Z", darker(col, 0.25), op=0.35)
    mesh = ""
    for i in range(-4, 5):
        x = i * w / 9
        mesh += f"M{_p(x, -2)} q{num(w / 18)} {num(h * 0.5)} {num(-w / 24)} {num(h * 0.95 - abs(i) * 1.2)} "
    for j in range(1, 4):
        y = j * h / 4
        mesh += f"M{_p(-w * 0.44, y)} q{num(w * 0.44)} {num(h * 0.14)} {num(w * 0.88)} 0 "
    pen.line(mesh, darker(col, 0.45), w=0.6)
    pen.line("M" + _p(*outline[0]) + " " + smooth(outline + [outline[0]]), darker(col, 0.55), w=pen.lw * 0.8)
    pen.flat(" ".join(ellipse_d(x, y, 1.8, 1.3) for x, y in ((-w * 0.4, h * 0.72), (-w * 0.18, h * 1.0), (w * 0.06, h * 0.82),
                                                             (w * 0.3, h * 0.98))), "#d89a4a")
    pen.mark((-w / 2, -4), (w / 2, h * 1.1))


scenekit.PIECES.update({"couch": couch, "net_draped": net_draped, "boat_inside": boat_inside, "breath": breath, "lattice_window": lattice_window, "brimstone": brimstone, "temple_burning": temple_burning, "salt_pillar": salt_pillar, "vineyard": vineyard, "ashlar": ashlar, "boulder": boulder,
                        "great_sycomore": great_sycomore, "burning_city": burning_city})


def goat_tent(pen, o):
    """The patriarchs' tent of black goat hair: a long low roof of woven strips sagging between its
    poles, drawn taut by guy ropes to pegs; the front curtain rolled up on the open side (toward +x
    unless flipped) shows the poles and the shade inside, the other side hung closed; (0, 0) the middle
    of its front at the ground, w its width, h the height of the tallest pole."""
    w, h = o.get("w", 120), o.get("h", 60)
    col = o.get("colour", "#3a2e28")
    hw = w / 2
    poles = [-hw * 0.62, 0, hw * 0.62]
    eave = h * 0.62
    # the back wall and the shade inside, then the closed half's curtain over it
    pen.fill(f"M{_p(-hw + 2, 0)} L{_p(-hw + 2, -eave)} L{_p(hw - 2, -eave)} L{_p(hw - 2, 0)} Z", "#21180f")
    pen.fill(f"M{_p(-hw + 2, 0)} L{_p(-hw + 2, -eave)} L{_p(-hw * 0.1, -eave)} L{_p(-hw * 0.08, 0)} Z", darker(col, 0.05))
    for i in range(1, 5):     # the curtain's woven strips, hanging
        x = -hw + 2 + (hw * 0.9) * i / 5
        pen.line(f"M{_p(x, -eave + 1)} L{_p(x + 0.5, -1)}", lighter(col, 0.14), w=pen.lw * 0.8)
    # inside: a rug and a cushion on the floor, the poles standing up to the roof
    pen.fill(f"M{_p(hw * 0.05, -1)} L{_p(hw * 0.8, -1)} L{_p(hw * 0.74, -4)} L{_p(hw * 0.1, -4)} Z", o.get("rug", "#8a3a2a"), shade=False)
    for x in poles:
        pen.line(f"M{_p(x, 0)} L{_p(x, -h * (1 if x == 0 else 0.88) + 2)}", INK, w=pen.lw + 2.2)
        pen.line(f"M{_p(x, 0)} L{_p(x, -h * (1 if x == 0 else 0.88) + 2)}", "#a07a4a", w=2.2)
    # the roof: woven strips, peaked over each pole and sagging between, its front edge a valance
    top = [(-hw - 4, -eave + 2), (poles[0], -h * 0.88), (poles[0] / 2, -h * 0.8), (0, -h),
           (poles[2] / 2, -h * 0.8), (poles[2], -h * 0.88), (hw + 4, -eave + 2)]
    d = f"M{_p(*top[0])} " + smooth(top) + f" L{_p(hw + 4, -eave + 6)} Q{_p(hw * 0.5, -eave + 3)} {_p(0, -eave + 6)} " \
        f"Q{_p(-hw * 0.5, -eave + 3)} {_p(-hw - 4, -eave + 6)} Z"
    pen.fill(d, col)
    for t in (0.3, 0.6):        # the seams of the strips along the roof
        row = [(x, y + (-eave + 5 - y) * t) for x, y in top[1:-1]]
        pen.line(f"M{_p(-hw - 2, -eave + 3 + (1 - t) * 0)} " + smooth([(-hw - 2, -eave + 3)] + row + [(hw + 2, -eave + 3)]),
                 lighter(col, 0.16), w=pen.lw * 0.8)
    # the guy ropes from the roof's ends and peaks out to pegs in the ground ("ropes": "closed" only
    # on the closed side, so none crosses whoever stands before the open side)
    for s in (-1, 1) if o.get("ropes", True) != "closed" else (-1,):
        for (x0, y0), x1 in (((s * (hw + 3), -eave + 4), s * (hw + w * 0.22)), ((poles[1 + s], -h * 0.86), s * (hw + w * 0.12))):
            pen.line(f"M{_p(x0, y0)} L{_p(x1, 0)}", "#8a7050", w=pen.lw * 0.9)
            pen.line(f"M{_p(x1, 1)} L{_p(x1 - s * 1.2, -3)}", INK, w=pen.lw * 1.6)
    pen.mark((-hw - w * 0.22, -h), (hw + w * 0.22, 0))


def meeting_tent(pen, o):
    """The Tent of Meeting in the camp of Israel: a court of white linen hangings on posts with silver
    tops, and the tabernacle rising behind it, long and flat-roofed under its covering of skins, the
    screen of its door woven blue, purple and scarlet, the cloud resting above; (0, 0) the middle of
    the court's front at the ground, w its width."""
    w = o.get("w", 150)
    hw = w / 2
    # the tabernacle behind the court: a long box under dark red-brown skins, its door screen
    tw, th = w * 0.56, w * 0.36
    pen.fill(f"M{_p(-tw / 2, -w * 0.1)} L{_p(-tw / 2, -th)} Q{_p(0, -th - 4)} {_p(tw / 2, -th)} L{_p(tw / 2, -w * 0.1)} Z", "#7a4a38")
    pen.line(f"M{_p(-tw / 2, -th + 6)} Q{_p(0, -th + 2)} {_p(tw / 2, -th + 6)}", "#5a3426", w=pen.lw)
    dw = tw * 0.3
    pen.fill(f"M{_p(-dw / 2, -w * 0.1)} L{_p(-dw / 2, -th + 8)} L{_p(dw / 2, -th + 8)} L{_p(dw / 2, -w * 0.1)} Z", "#4a4a9a")
    for i, c in enumerate(("#7a3a8a", "#b8302a")):
        x = -dw / 2 + dw * (i + 1) / 3
        pen.line(f"M{_p(x, -th + 9)} L{_p(x, -w * 0.1 - 1)}", c, w=dw / 4)
    if o.get("cloud", True):    # the cloud over the tent
        for dx, dy, r in ((-8, -th - 12, 9), (4, -th - 16, 11), (15, -th - 11, 8), (-2, -th - 24, 8)):
            pen.fill(ellipse_d(dx, dy, r * 1.3, r), "#f6f4ee", shade=False)
    # the court: white linen hung between posts with silver tops
    ch = w * 0.16
    pen.fill(f"M{_p(-hw, 0)} L{_p(-hw, -ch)} L{_p(hw, -ch)} L{_p(hw, 0)} Z", "#f4efe2")
    n = 8
    for i in range(n + 1):
        x = -hw + w * i / n
        pen.line(f"M{_p(x, 1)} L{_p(x, -ch - 2)}", "#8a6a44", w=2)
        pen.fill(ellipse_d(x, -ch - 2.5, 1.6, 1.4), "#d8dce4", shade=False)
        if i < n:
            pen.line(f"M{_p(x + 1, -ch + 1)} Q{_p(x + w / n / 2, -ch + 3)} {_p(x + w / n - 1, -ch + 1)}", "#cfc6b0", w=pen.lw * 0.8)
    pen.mark((-hw - 2, -th - 34), (hw + 2, 1))


def dais(pen, o):
    """A raised platform of n stone steps for a throne set high; (0, 0) the middle of the lowest
    step's front at the ground, w the lowest step's width, h the height of all the steps. The top is a
    seat's floor: record it with the throne put at (x, y - h * scale)."""
    w, h, n = o.get("w", 80), o.get("h", 30), o.get("n", 3)
    col = o.get("colour", "#d8c8a4")
    sh = h / n
    for i in range(n):
        sw = w - i * (w * 0.18)
        y = -i * sh
        pen.fill(f"M{_p(-sw / 2, y)} L{_p(-sw / 2, y - sh)} L{_p(sw / 2, y - sh)} L{_p(sw / 2, y)} Z", mix(col, i))
        pen.line(f"M{_p(-sw / 2 + 1, y - sh + 1.2)} L{_p(sw / 2 - 1, y - sh + 1.2)}", lighter(col, 0.25), w=pen.lw * 0.8)
    pen.mark((-w / 2, -h), (w / 2, 0))


def mix(col, i):
    return lighter(col, 0.06) if i % 2 else col


scenekit.PIECES.update({"goat_tent": goat_tent, "meeting_tent": meeting_tent, "dais": dais})
