#!/usr/bin/python3
"""Draws the game's interface images into assets/images/: letter tiles, answer slot, buttons,
counters, backgrounds, title, mask, smoke particle and icon.

Use: /usr/bin/python3 tools/build_ui.py      (needs Debian's python3-fonttools for the letters)
"""
import math
import random

from svgkit import (CARTER, FREDOKA, Doc, circle, el, ellipse, glyph_bounds, num, path, poly, rrect,
                    smooth, star_points, text_path, text_width)

INK = "#4a2a14"          # letters on tiles
WOOD_EDGE = "#c2833c"
CREAM_TOP = "#fff7e4"
CREAM_BOTTOM = "#f4d9a2"
TILE_LINE = "#a8692c"

# The mosaic palette used for decoration across the screens.
MOSAIC = ["#e76f51", "#f4a261", "#e9c46a", "#2a9d8f", "#48b5c4", "#8ab17d", "#b5838d", "#f6bd60"]


def letter_glyph(doc_body, char, cx, cy, cap, max_w, fill, font=CARTER, shadow=None):
    """Draws one glyph centred by its outline box on (cx, cy), cap-height cap pixels, no wider
    than max_w; a glyph taller than the capitals (N with tilde) is shrunk to fit 1.2 caps."""
    (x0, y0, x1, y1), upm = glyph_bounds(char, font)
    (hx0, hy0, hx1, hy1), _ = glyph_bounds("H", font)
    k = cap / hy1
    k = min(k, max_w / (x1 - x0), 1.2 * cap / (y1 - min(y0, 0)))
    size = k * upm
    w, h = (x1 - x0) * k, (y1 - y0) * k
    # pen position so that the outline box is centred
    x = cx - w / 2 - x0 * k
    base = cy + h / 2 + y0 * k
    d = text_path(char, size, x, base, font=font, anchor="start")
    if shadow:
        dx, dy, col, op = shadow
        doc_body.append(f'<g transform="translate({num(dx)} {num(dy)})">'
                        f'{path(d, fill=col, opacity=op)}</g>')
    doc_body.append(path(d, fill=fill))


def tile(char, name):
    doc = Doc(70, 70)
    face = doc.linear([(0, CREAM_TOP), (1, CREAM_BOTTOM)])
    edge = doc.linear([(0, "#d9974d"), (1, "#a86a2a")])
    doc.add(rrect(4, 9, 62, 60, 14, fill="#000000", opacity=0.18),
            rrect(3, 6, 64, 60, 14, fill=edge),
            rrect(3, 2, 64, 60, 14, fill=face, stroke=TILE_LINE, stroke_width=1.5),
            rrect(6.5, 5.5, 57, 53, 11, fill="none", stroke="#ffffff", stroke_width=1.6, opacity=0.7))
    letter_glyph(doc.body, char, 35, 32.5, 42, 54, INK, shadow=(0, 1.4, "#ffffff", 0.8))
    doc.save(name)


def tiles():
    for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        tile(c, f"spr_{c}")
    tile("Ñ", "spr_N2")


def slot():
    """The answer slot: the game draws the letter over it, top 30 px above its centre."""
    doc = Doc(48, 60)
    body = doc.linear([(0, "#ffffff", 0.92), (1, "#fdf1da", 0.92)])
    doc.add(rrect(2, 3, 44, 56, 10, fill="#000000", opacity=0.15),
            rrect(2, 1, 44, 56, 10, fill=body, stroke="#d7b27a", stroke_width=1.5),
            rrect(9, 47, 30, 4, 2, fill="#c99a5b"))
    doc.save("spr_Contenedor")


def play_button():
    doc = Doc(200, 80)
    face = doc.linear([(0, "#8fd35c"), (0.5, "#5fb236"), (1, "#3f8a22")])
    doc.add(rrect(4, 10, 192, 66, 33, fill="#000000", opacity=0.2),
            rrect(4, 8, 192, 64, 32, fill="#2f6b18"),
            rrect(4, 3, 192, 64, 32, fill=face, stroke="#2f6b18", stroke_width=2),
            rrect(14, 8, 172, 22, 11, fill="#ffffff", opacity=0.22))
    # play triangle in a round badge
    doc.add(circle(40, 35, 22, fill="#ffffff", opacity=0.95),
            path("M33 22.5 Q33 19 36 20.6 L54 32 Q57 35 54 38 L36 49.4 Q33 51 33 47.5 Z", fill="#3f8a22"))
    d = text_path("JUGAR", 34, 127, 47, font=FREDOKA, tracking=0.03)
    doc.add(path(d, fill="#2f6b18", stroke="#2f6b18", stroke_width=5, stroke_linejoin="round"),
            path(d, fill="#ffffff"))
    doc.save("spr_Jugar")


def bible_button():
    doc = Doc(56, 56)
    glow = doc.radial([(0, "#fff6d8"), (0.75, "#ffe08a"), (1, "#e9b949")])
    cover = doc.linear([(0, "#9b3b2f"), (1, "#6e2219")], 0, 0, 1, 1)
    doc.add(circle(28, 29.5, 26, fill="#000000", opacity=0.2),
            circle(28, 28, 26, fill=glow, stroke="#b7832f", stroke_width=2),
            # page block, cover, spine
            rrect(17.5, 14, 24, 30, 3, fill="#f7ecd2", stroke="#b69768", stroke_width=1),
            rrect(15, 12, 24, 30, 3, fill=cover, stroke="#4e160f", stroke_width=1.2),
            rrect(15, 12, 5, 30, 2, fill="#561a12"),
            # gold cross and corner marks
            rrect(27.2, 17, 3.6, 17, 1, fill="#f2c94c"),
            rrect(23, 21.5, 12, 3.6, 1, fill="#f2c94c"),
            path("M33 42 L33 48 L35 46.3 L37 48 L37 42 Z", fill="#e0b23a"))
    doc.save("spr_Biblia")


def close_button():
    doc = Doc(48, 48)
    face = doc.linear([(0, "#f27a5e"), (1, "#c7402b")])
    doc.add(circle(24, 25.5, 21.5, fill="#000000", opacity=0.25),
            circle(24, 24, 21.5, fill=face, stroke="#ffffff", stroke_width=3),
            path("M16.5 16.5 L31.5 31.5 M31.5 16.5 L16.5 31.5", stroke="#ffffff", stroke_width=5,
                 stroke_linecap="round", fill="none"))
    doc.save("spr_CerrarAyuda")


def mask():
    doc = Doc(480, 800)
    doc.add(el("rect", x=0, y=0, width=480, height=800, fill="#000000", opacity=0.6))
    doc.save("spr_Mascara")


def tesserae_row(x0, x1, y, size, gap, rng, opacity=1.0, jitter=0.0):
    """A row of small coloured squares between x0 and x1, top at y."""
    out = []
    x = x0
    while x + size <= x1 + 0.01:
        col = rng.choice(MOSAIC)
        dy = rng.uniform(-jitter, jitter)
        out.append(rrect(x, y + dy, size, size, size * 0.18, fill=col, opacity=opacity))
        x += size + gap
    return out


# The menu level counter's origin (sprites.ini): the plinth's centre.
PLINTH_W, PLINTH_H = 160, 140
PLINTH_OX, PLINTH_OY = 80, 105


def level_plinth():
    """Menu level counter: a mosaic pedestal with a dark plaque rising from it; the game writes the
    gold number centred 5 px left of the origin with its top 80 px above it, over the plaque."""
    doc = Doc(PLINTH_W, PLINTH_H)
    top = PLINTH_OY - 35          # the pedestal keeps its 160 x 70 box around the origin
    stone = doc.linear([(0, "#fbf1dc"), (1, "#e2c690")])
    dark = doc.linear([(0, "#d9b67a"), (1, "#b8914f")])
    doc.add(ellipse(80, top + 64, 76, 6, fill="#000000", opacity=0.18),
            rrect(14, top + 6, 132, 12, 5, fill=stone, stroke="#9c7640", stroke_width=1.5),
            rrect(22, top + 17, 116, 36, 3, fill=dark, stroke="#9c7640", stroke_width=1.5),
            rrect(4, top + 52, 152, 12, 5, fill=stone, stroke="#9c7640", stroke_width=1.5))
    rng = random.Random(7)
    for row, y in enumerate((top + 21, top + 36)):
        x = 26 + (row * 6.5)
        while x + 12 <= 135:
            doc.add(rrect(x, y, 12, 12, 2, fill=rng.choice(MOSAIC), stroke="#7b5a2c", stroke_width=0.8))
            x += 13.5
    doc.add(rrect(18, top + 8, 124, 3, 1.5, fill="#ffffff", opacity=0.6),
            rrect(8, top + 54, 144, 3, 1.5, fill="#ffffff", opacity=0.6))
    # The arched plaque behind the number (its figures span about x -45..+35, y -67..-25 of the
    # origin), standing in front of the pedestal's top slab.
    def arch(x0, y0, x1, y1, rise, r):
        rx = (x1 - x0) / 2
        return (f"M{num(x0)} {num(y0 + rise)} A{num(rx)} {num(rise)} 0 0 1 {num(x1)} {num(y0 + rise)} "
                f"V{num(y1 - r)} Q{num(x1)} {num(y1)} {num(x1 - r)} {num(y1)} H{num(x0 + r)} "
                f"Q{num(x0)} {num(y1)} {num(x0)} {num(y1 - r)} Z")
    x0, x1 = PLINTH_OX - 58, PLINTH_OX + 58
    y0, y1 = PLINTH_OY - 86, PLINTH_OY - 13
    plaque = doc.linear([(0, "#24606b"), (1, "#123a42")])
    rim = doc.linear([(0, "#f3d77a"), (1, "#b8862e")])
    doc.add(f'<g transform="translate(1 4)">{path(arch(x0, y0, x1, y1, 26, 6), fill="#000000", opacity=0.25)}</g>',
            path(arch(x0, y0, x1, y1, 26, 6), fill=rim, stroke="#7b5a2c", stroke_width=1.5),
            path(arch(x0 + 5, y0 + 5, x1 - 5, y1 - 5, 22, 3), fill=plaque, stroke="#0c2a30", stroke_width=1),
            path(arch(x0 + 14, y0 + 10, x1 - 14, y0 + 30, 14, 4), fill="#ffffff", opacity=0.07))
    doc.save("spr_Nivel")


def level_badge():
    """Top bar level badge: a light pill, so the game's dark blue number (centred 5 px right of
    the origin) reads well; the mosaic tile icon stays in the leftmost 28 px."""
    doc = Doc(120, 44)
    face = doc.linear([(0, "#fffdf6"), (1, "#f1e4c6")])
    doc.add(rrect(1, 3, 118, 40, 20, fill="#000000", opacity=0.22),
            rrect(1, 1, 118, 40, 20, fill=face, stroke="#d2b685", stroke_width=2),
            rrect(4, 4, 112, 34, 17, fill="none", stroke="#ffffff", stroke_width=1.2, opacity=0.8),
            rrect(12, 5, 96, 8, 4, fill="#ffffff", opacity=0.55))
    # a 2 x 2 mosaic tile at the left end
    cols = ["#e76f51", "#e9c46a", "#8ab17d", "#48b5c4"]
    for i, (dx, dy) in enumerate(((0, 0), (10, 0), (0, 10), (10, 10))):
        doc.add(rrect(8 + dx, 11.5 + dy, 9, 9, 2, fill=cols[i], stroke="#8a6a3c", stroke_width=0.8))
    doc.save("spr_NivelRoom")


def coin_counter():
    """Coin counter: the coin's centre is the sprite's origin (sprites.ini); the game writes the
    number in white 50 px right of it, over the dark part of the pill."""
    doc = Doc(112, 44)
    gold = doc.radial([(0, "#fff3a8"), (0.6, "#f7c948"), (1, "#d99a1e")], 0.4, 0.35, 0.7)
    doc.add(rrect(12, 6, 99, 34, 17, fill="#000000", opacity=0.18),
            rrect(12, 4, 99, 34, 17, fill="#173f46", opacity=0.85, stroke="#a8e0e0", stroke_width=1.5),
            circle(22, 23.5, 20, fill="#000000", opacity=0.25),
            circle(22, 22, 20, fill=gold, stroke="#a86b12", stroke_width=2),
            circle(22, 22, 14.5, fill="none", stroke="#c98a1a", stroke_width=1.6),
            path(poly(star_points(22, 22.5, 9, 4, 5)), fill="#fff5c0", stroke="#b07515", stroke_width=1.2,
                 stroke_linejoin="round"))
    doc.save("spr_Monedas")


def smoke():
    doc = Doc(32, 32)
    g = doc.radial([(0, "#ffffff", 1), (0.45, "#ffffff", 0.7), (1, "#ffffff", 0)])
    doc.add(circle(16, 16, 16, fill=g))
    doc.save("spr_Humo")


def sound_button(name, on):
    """The menu's sound switch: a speaker in a round badge, with its waves when on, crossed out when off."""
    doc = Doc(64, 64)
    face = doc.linear([(0, "#48b5c4"), (1, "#2a7f8c")])
    doc.add(circle(32, 34, 28, fill="#000000", opacity=0.22),
            circle(32, 32, 28, fill=face, stroke="#ffffff", stroke_width=3),
            path("M16 26 L24 26 L34 17 L34 47 L24 38 L16 38 Z", fill="#ffffff", stroke="#ffffff",
                 stroke_width=2, stroke_linejoin="round"))
    if on:
        doc.add(path("M39 25 Q43 32 39 39 M43 20 Q50 32 43 44", fill="none", stroke="#ffffff", stroke_width=3.5,
                     stroke_linecap="round"))
    else:
        doc.add(path("M39 25 L50 39 M50 25 L39 39", fill="none", stroke="#ffe08a", stroke_width=4,
                     stroke_linecap="round"))
    doc.save(name)


def confetti():
    """One piece of the right answer's confetti: white, so the game tints each piece its own colour."""
    doc = Doc(12, 8)
    doc.add(rrect(0, 0, 12, 8, 2, fill="#ffffff"))
    doc.save("spr_Confeti")


def diamond_lattice(doc, x0, y0, x1, y1, step, colour, opacity, rng=None, fill_some=0.0):
    """Faint rotated-square pattern (mosaic floor) inside a box; the plain squares share one path."""
    out = []
    plain = []
    half = step / 2
    y = y0
    row = 0
    while y <= y1:
        x = x0 + (half if row % 2 else 0)
        while x <= x1:
            pts = [(x, y - half * 0.9), (x + half * 0.9, y), (x, y + half * 0.9), (x - half * 0.9, y)]
            if rng and rng.random() < fill_some:
                out.append(path(poly(pts), fill=rng.choice(MOSAIC), opacity=opacity * 2.2))
            else:
                plain.append(poly(pts))
            x += step
        y += half
        row += 1
    doc.add(path(" ".join(plain), fill=colour, opacity=opacity), *out)


def background_game():
    doc = Doc(480, 800)
    sky = doc.linear([(0, "#7cc6c2"), (0.55, "#4b9ea4"), (1, "#2b6f7c")])
    bar = doc.linear([(0, "#1f5660"), (1, "#153f47")])
    doc.add(el("rect", x=0, y=0, width=480, height=800, fill=sky))
    diamond_lattice(doc, 0, 80, 480, 740, 40, "#ffffff", 0.05)
    # soft light behind the picture
    glow = doc.radial([(0, "#ffffff", 0.35), (1, "#ffffff", 0)])
    doc.add(ellipse(240, 290, 230, 210, fill=glow))
    # the tile tray behind the two rows of tiles
    doc.add(rrect(8, 576, 464, 160, 22, fill="#123f47", opacity=0.28),
            rrect(8, 576, 464, 160, 22, fill="none", stroke="#ffffff", stroke_width=1.5, opacity=0.25))
    # top bar with a mosaic edge
    doc.add(el("rect", x=0, y=0, width=480, height=64, fill=bar))
    rng = random.Random(3)
    doc.add(*tesserae_row(2, 478, 64, 10, 2, rng, 0.95))
    doc.add(el("rect", x=0, y=74, width=480, height=3, fill="#000000", opacity=0.12))
    # advert strip stays plain
    doc.add(el("rect", x=0, y=740, width=480, height=60, fill="#1a4d57", opacity=0.6))
    doc.save("spr_Fondo1")


def rays(doc, cx, cy, n, length, colour, opacity, width_deg=None, rot=0):
    width_deg = width_deg or 180 / n
    out = []
    for i in range(n):
        a = math.radians(rot + i * 360 / n)
        b = math.radians(rot + i * 360 / n + width_deg)
        pts = [(cx, cy), (cx + length * math.cos(a), cy + length * math.sin(a)),
               (cx + length * math.cos(b), cy + length * math.sin(b))]
        out.append(path(poly(pts), fill=colour, opacity=opacity))
    doc.add(*out)


def mosaic_border(doc, rng, size=14, gap=3, opacity=0.9, top=True, bottom=True, sides=True,
                  inset=6, y_top=6, y_bottom=794):
    if top:
        doc.add(*tesserae_row(inset, 480 - inset, y_top, size, gap, rng, opacity))
    if bottom:
        doc.add(*tesserae_row(inset, 480 - inset, y_bottom - size, size, gap, rng, opacity))
    if sides:
        y = y_top + size + gap
        while y + size <= y_bottom - size - gap:
            doc.add(rrect(inset, y, size, size, 2.5, fill=rng.choice(MOSAIC), opacity=opacity),
                    rrect(480 - inset - size, y, size, size, 2.5, fill=rng.choice(MOSAIC), opacity=opacity))
            y += size + gap


def background_menu():
    doc = Doc(480, 800)
    sky = doc.linear([(0, "#ee9f5c"), (0.45, "#e07a52"), (1, "#8c3b5a")])
    doc.add(el("rect", x=0, y=0, width=480, height=800, fill=sky))
    rays(doc, 240, 250, 24, 700, "#ffffff", 0.07)
    glow = doc.radial([(0, "#fff4d6", 0.55), (1, "#fff4d6", 0)])
    doc.add(circle(240, 250, 260, fill=glow))
    diamond_lattice(doc, 0, 560, 480, 800, 44, "#ffffff", 0.05, random.Random(5), 0.06)
    rng = random.Random(11)
    mosaic_border(doc, rng, opacity=0.85)
    doc.save("spr_Fondo2")


def background_answer():
    doc = Doc(480, 800)
    sky = doc.linear([(0, "#f7a541"), (0.5, "#ee8a3c"), (1, "#d4553a")])
    doc.add(el("rect", x=0, y=0, width=480, height=800, fill=sky))
    rays(doc, 240, 330, 20, 800, "#ffffff", 0.1, rot=4)
    glow = doc.radial([(0, "#fff1c9", 0.55), (1, "#fff1c9", 0)])
    doc.add(circle(240, 330, 280, fill=glow))
    rng = random.Random(21)
    # a few tumbling tiles, away from the middle
    for _ in range(26):
        x = rng.choice([rng.uniform(14, 90), rng.uniform(390, 466)])
        y = rng.uniform(20, 780)
        s = rng.uniform(10, 22)
        doc.add(f'<g transform="translate({num(x)} {num(y)}) rotate({num(rng.uniform(0, 90))})">'
                + rrect(-s / 2, -s / 2, s, s, s * 0.2, fill=rng.choice(MOSAIC), opacity=0.85) + "</g>")
    doc.save("spr_Fondo3")


def background_done():
    doc = Doc(480, 800)
    sky = doc.linear([(0, "#1d2b64"), (0.6, "#3b2f7a"), (1, "#6a3a8c")])
    doc.add(el("rect", x=0, y=0, width=480, height=800, fill=sky))
    glow = doc.radial([(0, "#ff9fd0", 0.25), (0.6, "#b07ae0", 0.12), (1, "#b07ae0", 0)])
    doc.add(circle(240, 330, 300, fill=glow))
    rays(doc, 240, 330, 16, 800, "#ffe9a8", 0.06, rot=8)
    rng = random.Random(31)
    for _ in range(70):
        x, y = rng.uniform(0, 480), rng.uniform(0, 800)
        if abs(x - 240) < 150 and 150 < y < 560:
            continue
        r = rng.uniform(0.8, 2.2)
        doc.add(circle(x, y, r, fill="#ffffff", opacity=rng.uniform(0.4, 0.9)))
    for _ in range(14):
        x, y = rng.uniform(20, 460), rng.uniform(20, 780)
        if abs(x - 240) < 170 and 120 < y < 600:
            continue
        s = rng.uniform(6, 11)
        doc.add(path(poly(star_points(x, y, s, s * 0.42)), fill="#ffe27a", opacity=0.9))
    for _ in range(30):
        x = rng.choice([rng.uniform(10, 80), rng.uniform(400, 470)])
        y = rng.uniform(10, 790)
        s = rng.uniform(8, 16)
        doc.add(f'<g transform="translate({num(x)} {num(y)}) rotate({num(rng.uniform(0, 90))})">'
                + rrect(-s / 2, -s / 2, s, s, s * 0.2, fill=rng.choice(MOSAIC), opacity=0.9) + "</g>")
    doc.save("spr_Fondo4")


def title():
    doc = Doc(420, 140)
    word = "Teselas"
    size = 94
    base = 102
    width = text_width(word, size, CARTER, tracking=0.02)
    x = 210 - width / 2
    # a neat band of tesserae under the word and a few loose ones above it
    n = 22
    span = width + 20
    step = span / n
    for i in range(n):
        tx = 210 - span / 2 + step * (i + 0.5)
        rot = 8 if i % 2 else -8
        doc.add(f'<g transform="translate({num(tx)} 124) rotate({rot})">'
                + rrect(-6.5, -6.5, 13, 13, 2.5, fill=MOSAIC[(i * 3) % len(MOSAIC)], stroke="#3b2414",
                        stroke_width=1.2) + "</g>")
    for tx, ty, rot, col in ((34, 22, -18, 0), (52, 12, 12, 3), (384, 16, 20, 2), (400, 34, -10, 4)):
        doc.add(f'<g transform="translate({tx} {ty}) rotate({rot})">'
                + rrect(-6, -6, 12, 12, 2.5, fill=MOSAIC[col], stroke="#3b2414", stroke_width=1.2) + "</g>")
    letters = []
    from svgkit import _font
    f, gs, cmap, upm = _font(CARTER)
    pen = x
    colours = ["#e76f51", "#f4a261", "#e9c46a", "#2a9d8f", "#48b5c4", "#8ab17d", "#e76f51"]
    for i, c in enumerate(word):
        d = text_path(c, size, pen, base, font=CARTER, anchor="start", places=1)
        letters.append((d, colours[i]))
        pen += f["hmtx"][cmap[ord(c)]][0] * size / upm + 0.02 * size
    for d, _ in letters:
        doc.add(f'<g transform="translate(0 5)">' + path(d, fill="#3b2414", stroke="#3b2414", stroke_width=14,
                                                         stroke_linejoin="round") + "</g>")
    for d, _ in letters:
        doc.add(path(d, fill="#3b2414", stroke="#3b2414", stroke_width=14, stroke_linejoin="round"))
    for d, _ in letters:
        doc.add(path(d, fill="#ffffff", stroke="#ffffff", stroke_width=6, stroke_linejoin="round"))
    for d, col in letters:
        doc.add(path(d, fill=col))
    doc.save("spr_Titulo")


def icon():
    doc = Doc(128, 128)
    bg = doc.linear([(0, "#3fa7a8"), (1, "#1f5f6b")])
    doc.add(rrect(0, 0, 128, 128, 26, fill=bg))
    rng = random.Random(9)
    for row in range(6):
        for col in range(6):
            x, y = 8 + col * 19, 8 + row * 19
            doc.add(rrect(x, y, 17, 17, 3, fill=rng.choice(MOSAIC), opacity=0.55))
    face = doc.linear([(0, CREAM_TOP), (1, CREAM_BOTTOM)])
    doc.add(f'<g transform="translate(64 62) rotate(-8)">'
            + rrect(-36, -30, 72, 72, 15, fill="#000000", opacity=0.25)
            + rrect(-36, -34, 72, 72, 15, fill="#a86a2a")
            + rrect(-36, -40, 72, 72, 15, fill=face, stroke=TILE_LINE, stroke_width=2) + "</g>")
    body = []
    letter_glyph(body, "T", 0, -4, 46, 60, INK)
    doc.add(f'<g transform="translate(64 62) rotate(-8)">' + "".join(body) + "</g>")
    doc.save("spr_Icono")


def main():
    tiles()
    slot()
    play_button()
    bible_button()
    close_button()
    mask()
    level_plinth()
    level_badge()
    coin_counter()
    smoke()
    sound_button("spr_Sonido", True)
    sound_button("spr_SinSonido", False)
    confetti()
    background_game()
    background_menu()
    background_answer()
    background_done()
    title()
    icon()


if __name__ == "__main__":
    main()
