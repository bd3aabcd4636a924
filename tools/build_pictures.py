#!/usr/bin/python3
"""Builds the level pictures and the hint cards from the composition files.

  art/pictures/NN.json  what level NN's picture shows, one file per picture: a scene, then items in
                        drawing order: people, animals and props of the figure kit, its scenery,
                        bands of ground and our older shapes.
  art/scenes.json       what the pictures share: scenes (sky, ground bands) and the older shapes.
  art/cast.json         the usual look of the people who appear in several pictures.
  art/hints.json        the book and chapter written on each level's hint card.

Use: /usr/bin/python3 tools/build_pictures.py [--levels A-B[,C...]] [--hints] [--check] [--out DIR]
  --levels A-B        builds only those levels' pictures (and no hint card unless --hints)
  --hints             builds the hint cards too when --levels is given
  --check             runs the picture checks and writes nothing
  --out DIR           writes the images into DIR instead of assets/images/ (to look before keeping)
The picture checks (tools/picture_checks.py) run over every picture before anything is written;
a fault stops the build. Needs Debian's python3-fonttools for the hint cards' words.

Which files a level needs follows from the naming rule in assets/levels.ini ([pictures]).
"""
import glob
import json
import math
import os
import sys

import figurekit
import frameclip
import picture_checks
import scenekit
import storykit  # noqa: F401  (registers its scenery with scenekit)
import svgkit
from level_table import LevelTable
from svgkit import (CARTER, FREDOKA, Doc, num, path, rrect, rrect_d, smooth,
                    text_path, text_width)

ART = os.path.join(svgkit.ROOT, "art")
SIZE = 320
INNER = (10, 10, 310, 306)   # the picture area inside the frame
INNER_R = 22

RULE = LevelTable().rule
QUADRANTS = [(0, 0), (164, 0), (0, 164), (164, 164)]   # level 47's four pictures
QUAD_SCALE = 156 / SIZE


def load(name):
    with open(os.path.join(ART, name), encoding="utf-8") as f:
        return json.load(f)


def load_compositions(art=None):
    """The shared scenes and shapes with every art/pictures/NN.json under "pictures"."""
    art = art or ART
    with open(os.path.join(art, "scenes.json"), encoding="utf-8") as f:
        comp = json.load(f)
    comp["pictures"] = {}
    figurekit.CAST.clear()
    cast = os.path.join(art, "cast.json")
    if os.path.exists(cast):
        with open(cast, encoding="utf-8") as f:
            figurekit.CAST.update({k: v for k, v in json.load(f).items() if not k.startswith("_")})
    for file in sorted(glob.glob(os.path.join(art, "pictures", "*.json"))):
        level = int(os.path.basename(file)[:-5])
        with open(file, encoding="utf-8") as f:
            comp["pictures"][str(level)] = json.load(f)
    return comp


# ---------------------------------------------------------------- level pictures

def fill_of(doc, paint, vertical=True):
    """A colour, or [top, bottom] for a vertical gradient."""
    if isinstance(paint, list):
        stops = [(i / (len(paint) - 1), c) for i, c in enumerate(paint)]
        return doc.linear(stops, 0, 0, 0, 1) if vertical else doc.linear(stops, 0, 0, 1, 0)
    return paint


def band(ys):
    """Closed path: a smooth top edge through heights ys (spread evenly from the left edge of the
    picture area to the right), down to the bottom with the area's rounded corners."""
    x0, y0, x1, y1 = INNER
    n = len(ys)
    pts = [(x0 + (x1 - x0) * i / (n - 1), y) for i, y in enumerate(ys)]
    r = INNER_R
    d = f"M{num(pts[0][0])} {num(pts[0][1])} " + smooth(pts)
    d += (f" L{x1} {y1 - r} A{r} {r} 0 0 1 {x1 - r} {y1} L{x0 + r} {y1}"
          f" A{r} {r} 0 0 1 {x0} {y1 - r} Z")
    return d


def shape_item(shapes, item):
    name = item["shape"]
    if name not in shapes:
        raise KeyError(f"unknown shape {name}")
    k = item.get("s", 1)
    t = f"translate({num(item['x'])} {num(item['y'])})"
    if item.get("rot"):
        t += f" rotate({num(item['rot'])})"
    sx = -k if item.get("flip") else k
    sy = k * item.get("sy", 1)
    t += f" scale({num(sx)} {num(sy)})"
    body = "".join(shapes[name]).replace("'", '"')
    for old, new in item.get("recolor", {}).items():
        body = body.replace(old, new)
    op = f' opacity="{num(item["op"])}"' if "op" in item else ""
    return f'<g transform="{t}"{op}>{body}</g>'


def later_seats(items, scale):
    """The seats of every piece of scenery of the items (drawn on a scratch document), for a sitter
    drawn before the seat it sits in (a boat's hull in front of the people in it)."""
    scratch = Doc(320, 320)
    out = []
    for it in items:
        if "scenery" in it:
            _, rec = scenekit.scenery(scratch, it, scale)
            if rec.get("seat"):
                out.append(dict(rec, name=it["scenery"]))
    return out


def draw_items(doc, comp, items, scale=1.5, records=None):
    """SVG of the items in drawing order; what each item drew is appended to records."""
    shapes = comp["shapes"]
    records = [] if records is None else records
    out = []
    people = {}
    # where each person's head will be, so that people look at each other (figurekit.gaze)
    heads = {it["person"]: figurekit.head_at(dict(it, who=it["person"]), scale * it.get("size", 1.0))
             for it in items if "person" in it and "on" not in it and not it.get("far")}
    for it in items:
        rec = None
        if "person" in it:
            opts = dict(it, who=it["person"], _people=heads)
            if "on" in it:      # a rider: the seat goes onto the back of the last such animal drawn
                mount = [r for r in records if r.get("kind") == "animal" and r["name"] == it["on"] and "seat" in r][-1]
                _, probe = figurekit.person(doc, dict(opts, x=0, y=0), scale * it.get("size", 1.0))
                opts["x"] = mount["seat"][0] + it.get("x", 0)
                opts["y"] = mount["seat"][1] - probe["seat"][1] + it.get("y", 0)
            if it.get("pose") == "sitting" and "on" not in it:
                # settle a sitter onto the seat under the hips (drawn before), the feet on the floor
                under = lambda rs: [r for r in rs if r.get("seat") and r["kind"] == "scenery"
                                    and r["seat"][0] - 3 <= opts["x"] <= r["seat"][1] + 3]
                seats = under(records) or under(later_seats(items, scale))
                if seats and seats[-1].get("name") in picture_checks.FLOORED:    # the feet go into the hull
                    opts["y"] += seats[-1]["seat"][2] - figurekit.person(doc, dict(opts, _people={}), scale * it.get("size", 1.0))[1]["seat"][1]
                elif seats:
                    opts = figurekit.seated(opts, scale * it.get("size", 1.0), seats[-1]["seat"][2])
            svg, rec = figurekit.person(doc, opts, scale * it.get("size", 1.0))
            rec["far"] = it.get("far", False)
            rec["size"] = it.get("size", 1.0)
            rec["pose"] = it.get("pose", "standing")
            rec["ground"] = (opts["x"], opts["y"])     # where the feet (or knees, or the lying body) rest
            rec["airborne"] = it.get("shadow", True) is False or "on" in it
            rec["wings"] = bool(opts.get("wings") or figurekit.CAST.get(it["person"], {}).get("wings"))
            rec["held_up"] = it.get("thrown", False)      # in the air in the hands of others (checked)
            people[it["person"]] = rec
            out.append(svg)
        elif "animal" in it:
            svg, rec = figurekit.animal(doc, it, scale * it.get("size", 1.0))
            rec["far"] = it.get("far", False)
            rec["variant"] = it.get("colour", "")
            if it["animal"] == "great_fish":      # no beast of the earth to measure it by
                rec["size"] = it.get("size", 1.0)
            rec["ground"] = (it["x"], it["y"])
            rec["airborne"] = it["animal"] not in figurekit.ANIMALS or it.get("shadow", True) is False
            out.append(svg)
        elif "scenery" in it:
            svg, rec = scenekit.scenery(doc, it, scale)
            out.append(svg)
        elif "prop" in it:
            # a prop on its own: lying on the ground, or put into a hand drawn earlier ("in": "Who.n")
            opts = dict(it)
            if "in" in it:
                who, side = it["in"].rsplit(".", 1)
                hand = people[who]["hands"][side]
                opts.setdefault("x", hand[0])
                opts.setdefault("y", hand[1])
            pen = figurekit.Pen(doc, scale * it.get("s", 1.0))
            pts = figurekit.prop_shape(pen, it["prop"], it)
            pen.mark(*pts)
            body = "".join(pen.parts)
            rot = f" rotate({num(it['angle'])})" if it.get("angle") else ""
            k = scale * it.get("s", 1.0)
            sx = -k if it.get("flip") else k
            out.append(f'<g transform="translate({num(opts["x"])} {num(opts["y"])}){rot} scale({num(sx)} {num(k)})">{body}</g>')
            x0, y0, x1, y1 = pen.bbox()
            a = math.radians(it.get("angle", 0))
            corners = []
            for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
                px, py = px * sx, py * k
                corners.append((opts["x"] + px * math.cos(a) - py * math.sin(a),
                                opts["y"] + px * math.sin(a) + py * math.cos(a)))
            box = (min(c[0] for c in corners), min(c[1] for c in corners),
                   max(c[0] for c in corners), max(c[1] for c in corners))
            rec = dict(kind="prop", name=it["prop"], box=box, variant=it.get("colour", ""))
            if "in" in it:
                rec["grip"] = (opts["x"], opts["y"])
                rec["hand"] = people[it["in"].rsplit(".", 1)[0]]["hands"][it["in"].rsplit(".", 1)[1]]
                rec["held_by"] = it["in"]
        elif "shape" in it:
            out.append(shape_item(shapes, it))
            rec = dict(kind=it.get("role", "graphic"), name="shape:" + it["shape"], box=None)
        elif "band" in it:
            out.append(path(band(it["band"]), fill=fill_of(doc, it["fill"]), opacity=it.get("op")))
            rec = dict(kind="ground", heights=list(it["band"]), box=None)
        else:
            raise ValueError(f"item without person, animal, prop, scenery, shape or band: {it}")
        if rec is not None and rec["kind"] in ("person", "animal", "scenery"):
            if not frameclip.well_inside(rec.get("box")):
                out[-1] = frameclip.clip(out[-1])    # a shadow, a glow or a hill cut at the frame's edge
            if rec["kind"] != "person":
                rec["svg"] = out[-1]                 # its drawn outline, for what stands on it
        if rec is not None:
            rec["item"] = it
            records.append(rec)
    return out


def picture_body(doc, comp, paint, records=None):
    """The framed picture as SVG text in the 320 x 320 box; what it drew goes into records."""
    scene = comp["scenes"][paint["scene"]]
    x0, y0, x1, y1 = INNER
    wood = doc.linear([(0, "#e7b86a"), (0.5, "#c98b45"), (1, "#9a6230")], 0, 0, 1, 1)
    parts = [rrect(2, 5, 316, 314, 30, fill="#000000", opacity=0.22)]
    parts.append(rrect(x0, y0, x1 - x0, y1 - y0, INNER_R, fill=fill_of(doc, scene["sky"])))
    # a scene's own items are drawn in pixels; the picture's items at the picture's scale
    parts.extend(draw_items(doc, comp, scene.get("items", []), 1.0, records))
    parts.extend(draw_items(doc, comp, paint.get("items", []), paint.get("scale", 1.5), records))
    if records is not None:     # what lies under the frame, for the check that nothing strays past it
        records.append(dict(kind="drawing", svg="".join(parts[2:]), defs=doc.defs, box=None))
    # The frame is drawn last, as a ring, so it covers whatever strays over the picture's edge.
    ring = rrect_d(1, 1, 318, 314, 30) + " " + rrect_d(x0, y0, x1 - x0, y1 - y0, INNER_R)
    parts.append(path(ring, fill=wood, fill_rule="evenodd", stroke="#6e421c", stroke_width=2))
    parts.append(rrect(x0, y0, x1 - x0, y1 - y0, INNER_R, fill="none", stroke="#5b3716",
                       stroke_width=2.5))
    parts.append(rrect(4.5, 4.5, 311, 306, 27, fill="none", stroke="#fff2c8", stroke_width=1.5, opacity=0.55))
    return "".join(parts)


def build_picture(comp, name, paint, records=None):
    doc = Doc(SIZE, SIZE)
    doc.add(picture_body(doc, comp, paint, records))
    return doc


def build_quadrant(comp, paint, k, records=None):
    doc = Doc(SIZE, SIZE)
    qx, qy = QUADRANTS[k]
    body = picture_body(doc, comp, paint, records)
    doc.add(f'<g transform="translate({qx} {qy}) scale({num(QUAD_SCALE)})">{body}</g>')
    return doc


# ---------------------------------------------------------------- hint cards

INK = "#5a3418"
RED = "#a8322a"


def open_book(cx, cy, k=1.0):
    """Our small drawing of an open Bible with a ribbon, centred on (cx, cy), about 120 x 70."""
    g = [
        path("M-62 -22 Q-30 -34 0 -24 Q30 -34 62 -22 L62 34 Q30 24 0 34 Q-30 24 -62 34 Z",
             fill="#7b2d26"),
        path("M-56 -28 Q-28 -38 0 -26 L0 30 Q-28 20 -56 28 Z", fill="#fffaf0", stroke="#b69768",
             stroke_width=1.2),
        path("M56 -28 Q28 -38 0 -26 L0 30 Q28 20 56 28 Z", fill="#fffaf0", stroke="#b69768",
             stroke_width=1.2),
    ]
    lines = []
    for i in range(5):
        y = -16 + i * 9
        lines.append(f"M-48 {y - 1} Q-26 {y - 8} -8 {y} M48 {y - 1} Q26 {y - 8} 8 {y}")
    g.append(path(" ".join(lines), fill="none", stroke="#c9b48e", stroke_width=2, stroke_linecap="round"))
    g.append(path("M0 -26 L0 30", stroke="#b69768", stroke_width=1.5, fill="none"))
    g.append(path("M14 -30 L14 2 L19 -3 L24 2 L24 -31 Z", fill=RED))
    return f'<g transform="translate({num(cx)} {num(cy)}) scale({num(k)})">{"".join(g)}</g>'


def parchment(doc):
    paper = doc.radial([(0, "#fff8e6"), (0.7, "#f6e4bb"), (1, "#e3c48a")], 0.5, 0.45, 0.75)
    return [rrect(2, 5, 316, 314, 28, fill="#000000", opacity=0.22),
            rrect(1, 1, 318, 314, 28, fill=paper, stroke="#8a5a2b", stroke_width=2.5),
            rrect(11, 11, 298, 294, 20, fill="none", stroke="#b98a4e", stroke_width=1.5),
            rrect(16, 16, 288, 284, 16, fill="none", stroke="#b98a4e", stroke_width=0.8, opacity=0.8)]


def corner_marks():
    out = []
    for cx, cy in ((34, 34), (286, 34), (34, 282), (286, 282)):
        out.append(path(f"M{cx} {cy - 7} L{cx + 7} {cy} L{cx} {cy + 7} L{cx - 7} {cy} Z", fill="#d08a3c",
                        stroke="#8a5a2b", stroke_width=1))
    return out


DIGITS = set("0123456789–:")


def runs(text):
    """Splits text into (run, font): figures in Fredoka One, whose 1 cannot pass for an I,
    words in Carter One."""
    out = []
    for c in text:
        font = FREDOKA if c in DIGITS else CARTER
        if out and out[-1][1] == font:
            out[-1][0] += c
        else:
            out.append([c, font])
    return out


def mixed_width(text, size):
    return sum(text_width(t, size * (1.08 if f == FREDOKA else 1), f) for t, f in runs(text))


def mixed_path(text, size, cx, base):
    x = cx - mixed_width(text, size) / 2
    d = []
    for t, f in runs(text):
        k = size * (1.08 if f == FREDOKA else 1)
        d.append(text_path(t, k, x, base, font=f, anchor="start", places=1))
        x += text_width(t, k, f)
    return svgkit.relative_path("".join(d), 1)


def fitted_text(text, size, max_w):
    w = mixed_width(text, size)
    return size if w <= max_w else size * max_w / w


# Where the hint popup's close button stands over an open card (card pixels): nothing that
# matters may sit there.
CLOSE_BUTTON = (175, 35, 245, 105)


def build_hint(book, chapter):
    doc = Doc(SIZE, SIZE)
    doc.add(*parchment(doc), *corner_marks())
    # the small Bible at the left of the top, clear of the close button
    bx, by, bk = 100, 74, 0.92
    assert bx + 62 * bk < CLOSE_BUTTON[0], "the Bible drawing would sit under the close button"
    doc.add(open_book(bx, by, bk))
    bsize = fitted_text(book, 54, 256)
    assert 180 - 0.95 * bsize > CLOSE_BUTTON[3], "the book name would reach the close button"
    doc.add(path(mixed_path(book, bsize, 160, 180), fill=INK))
    csize = fitted_text(chapter, 56, 230)
    cw = mixed_width(chapter, csize)
    # the chapter on a red ribbon
    top, h = 200, 68
    rw = max(cw + 56, 130)
    mid = top + h / 2
    doc.add(path(f"M{num(160 - rw / 2 - 16)} {top + 6} L{num(160 - rw / 2)} {top + 6} "
                 f"L{num(160 - rw / 2)} {top + h + 6} L{num(160 - rw / 2 - 16)} {top + h + 6} "
                 f"L{num(160 - rw / 2 - 6)} {num(mid + 6)} Z", fill="#7e231d"),
            path(f"M{num(160 + rw / 2 + 16)} {top + 6} L{num(160 + rw / 2)} {top + 6} "
                 f"L{num(160 + rw / 2)} {top + h + 6} L{num(160 + rw / 2 + 16)} {top + h + 6} "
                 f"L{num(160 + rw / 2 + 6)} {num(mid + 6)} Z", fill="#7e231d"),
            rrect(160 - rw / 2, top, rw, h, 10, fill=RED, stroke="#6e1d17", stroke_width=2),
            rrect(160 - rw / 2 + 5, top + 5, rw - 10, h - 10, 7, fill="none", stroke="#f0b27a",
                  stroke_width=1.2, opacity=0.8))
    doc.add(path(mixed_path(chapter, csize, 160, mid + csize * 0.36), fill="#fff4dc"))
    return doc


def build_spare_frame():
    """An unshown frame of a level's picture set: the picture's frame around plain parchment."""
    doc = Doc(SIZE, SIZE)
    doc.add(rrect(1, 1, 318, 314, 30, fill="#e7b86a", stroke="#6e421c", stroke_width=2),
            rrect(10, 10, 300, 296, INNER_R, fill="#f6e4bb", stroke="#5b3716", stroke_width=2.5))
    return doc


def build_neutral_card():
    """Frames 0-3 of an end marker: a calm mosaic card with no picture to guess."""
    doc = Doc(SIZE, SIZE)
    doc.add(*parchment(doc))
    cols = ["#e76f51", "#f4a261", "#e9c46a", "#2a9d8f", "#48b5c4", "#8ab17d"]
    for r in range(7):
        for c in range(7):
            if (r - 3) ** 2 + (c - 3) ** 2 > 10:
                continue
            x, y = 160 + (c - 3) * 30, 160 + (r - 3) * 30
            doc.add(f'<g transform="translate({x} {y}) rotate(45)">'
                    + rrect(-11, -11, 22, 22, 4, fill=cols[(r + c) % len(cols)], stroke="#7b5a2c",
                            stroke_width=1) + "</g>")
    doc.add(*corner_marks())
    return doc


# ---------------------------------------------------------------- driver

def image_names(level):
    """(picture files, hint file) names for a level, without .svg."""
    return RULE.files(level)


def draw_level(comp, level):
    """[(file name, doc)] of a level's pictures and the records of what each picture drew:
    [(picture label, paint, records)]."""
    paint = comp["pictures"][str(level)]
    pictures, _ = image_names(level)
    files, drawn = [], []
    if "frames" in paint:          # several pictures shown together as a 2 x 2 board
        for k, (name, frame) in enumerate(zip(pictures, paint["frames"])):
            recs = []
            files.append((name, build_quadrant(comp, frame, k, recs)))
            drawn.append((f"level {level} picture {k + 1}", frame, recs))
    else:
        recs = []
        doc = build_picture(comp, pictures[0], paint, recs)
        files.append((pictures[0], doc))
        # The game shows frame 0 alone (only level 47 shows frames 1-3): the other frames are a
        # plain card of the same size, so a picture's bytes are not carried four times.
        files.extend((name, build_spare_frame()) for name in pictures[1:])
        drawn.append((f"level {level}", paint, recs))
    return files, drawn


def parse_levels(text):
    out = set()
    for part in text.split(","):
        a, _, b = part.partition("-")
        out.update(range(int(a), int(b or a) + 1))
    return out


def main(argv=None):
    import picture_checks
    args = list(sys.argv[1:] if argv is None else argv)
    comp = load_compositions()
    hints = load("hints.json")
    levels, with_hints, check_only = None, True, False
    while args:
        a = args.pop(0)
        if a == "--levels" and args:
            levels = parse_levels(args.pop(0))
            with_hints = False
        elif a == "--hints":
            with_hints = True
        elif a == "--check":
            check_only = True
        elif a == "--out" and args:
            svgkit.IMAGES = os.path.abspath(args.pop(0))
        else:
            sys.exit(__doc__)
    # every picture is drawn and checked before anything is written
    built, drawn = {}, []
    for key in comp["pictures"]:
        files, d = draw_level(comp, int(key))
        built[int(key)] = files
        drawn.extend(d)
    problems, notes = picture_checks.check(drawn)
    for n in notes:
        print("note:", n)
    if problems:
        print("\n".join(problems))
        sys.exit(f"{len(problems)} picture faults: nothing written")
    if check_only:
        print(f"pictures OK: {len(drawn)} pictures checked")
        return
    written = 0
    for level, files in built.items():
        if levels is not None and level not in levels:
            continue
        for name, doc in files:
            doc.save(name)
            written += 1
    if with_hints:
        for key, (book, chapter) in hints.items():
            level = int(key)
            if levels is not None and level not in levels:
                continue
            pictures, hint = image_names(level)
            build_hint(book, chapter).save(hint)
            written += 1
            if key not in comp["pictures"] and level in RULE.sets:   # an end marker among the frames
                for name in pictures:
                    build_neutral_card().save(name)
                    written += 1
    print(f"{written} images written to {os.path.relpath(svgkit.IMAGES, svgkit.ROOT)}/")


if __name__ == "__main__":
    main()
