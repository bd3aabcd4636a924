#!/usr/bin/python3
"""The SVG writer's compaction: the same points to the bit as the renderers compute them (a small
model of a renderer's path reading, 32-bit floats as nanosvg and Chromium keep them, here), shorter
text, and the pack order of the web build."""
import gzip
import os
import random
import struct
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import build_web_site  # noqa: E402
import svgcompact  # noqa: E402


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def drawn_points(d):
    """The points a renderer keeps for path data: numbers read to 32-bit floats, relative steps
    added to the current point in 32-bit floats, H and V as lines, arcs by their end points."""
    import re
    toks = re.findall(r"[MLHVCSQTAZmlhvcsqtaz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", d)
    n_args = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}
    x = y = sx = sy = f32(0.0)
    out, cmd, args = [], None, []
    for t in toks + ["END"]:
        if t[0].isalpha() or t == "END":
            if t in ("Z", "z"):
                x, y = sx, sy
                out.append(("Z",))
                cmd = None
                continue
            cmd = t
            continue
        args.append(f32(float(t)))
        up = cmd.upper()
        if len(args) < n_args[up]:
            continue
        rel = cmd != up
        if up == "H":
            x = f32(x + args[0]) if rel else args[0]
            out.append(("L", x, y))
        elif up == "V":
            y = f32(y + args[0]) if rel else args[0]
            out.append(("L", x, y))
        elif up == "A":
            ex = f32(x + args[5]) if rel else args[5]
            ey = f32(y + args[6]) if rel else args[6]
            out.append(("A",) + tuple(args[:5]) + (ex, ey))
            x, y = ex, ey
        else:
            pts = [f32(v + (x if i % 2 == 0 else y)) if rel else v for i, v in enumerate(args)]
            out.append((up if up != "M" else "M",) + tuple(pts))
            x, y = pts[-2], pts[-1]
            if up == "M":
                sx, sy = x, y
                cmd = "l" if rel else "L"
        args = []
    return out


class PathData(unittest.TestCase):
    CASES = [
        # (path data as a builder writes it, what the rewrite must shorten it to at least)
        ("M10 20 L30 20 L30 40 L10 40 Z", "M10 20h20v20h-20z"),
        ("M10 20 L30 25 L35 45 Z M50 50 L60 60", None),
        ("M0-64l-5-13l-6-10l-5-7l1 4l0 5z", "M0-64l-5-13-6-10-5-7 1 4v5z"),
        ("M10 252 C22.5 252 60 252 85 252 L310 284 A22 22 0 0 1 288 306 L32 306 A22 22 0 0 1 10 284 Z", None),
        ("M2.6-74.4l-.8-8.8c-.2-2.4-5-2-4.8.3l.4 8.9c.2 2.6 5.4 2.2 5.2-.4z", None),
        ("M16.5 16.5 L31.5 31.5 M31.5 16.5 L16.5 31.5", None),            # a second move
        ("M1 1 2 2 3 3", None),                                             # bare pairs after M
        ("m1 1 2 2 3 3z m4 4 1 1", None),                                   # and after m, z then m
        ("M5 5 Q10 0 15 5 T25 5 S30 10 35 5", None),
        ("M25.37 53.43Q27.62 23.18 27.71 21.67Q26.77 21.64 25.73 21.64H18.04Q47.2 21.7 47.03 21.7H39.41Z", None),
    ]

    def test_same_points_and_not_longer(self):
        for d, want in self.CASES:
            with self.subTest(d=d):
                out = svgcompact.compact_path(d)
                self.assertEqual(drawn_points(out), drawn_points(d))
                self.assertLessEqual(len(out), len(d))
                if want:
                    self.assertEqual(out, want)

    def test_a_relative_step_that_would_drift_is_written_absolute(self):
        # 21.01 + 0.04 in 32-bit floats is not the float of 21.05: the step must stay absolute.
        self.assertNotEqual(f32(f32(21.01) + f32(0.04)), f32(21.05))
        self.assertEqual(svgcompact.compact_path("M5 21.01 L9 21.05 L10 21.05"), "M5 21.01 9 21.05h1")

    def test_random_paths_draw_the_same_points(self):
        rnd = random.Random(7)
        for _ in range(300):
            parts, places = [], rnd.choice([0, 1, 2])
            num = lambda: f"{rnd.uniform(-320, 320):.{places}f}"
            parts.append(f"M{num()} {num()}")
            for _ in range(rnd.randint(1, 12)):
                c = rnd.choice("LlHhVvCcQqSsTtZz")
                if c in "Zz":
                    parts.append(c + f" M{num()} {num()}")
                    continue
                n = {"L": 2, "H": 1, "V": 1, "C": 6, "Q": 4, "S": 4, "T": 2}[c.upper()]
                parts.append(c + " ".join(num() for _ in range(n)))
            d = " ".join(parts)
            with self.subTest(d=d):
                self.assertEqual(drawn_points(svgcompact.compact_path(d)), drawn_points(d))

    def test_bad_data_is_refused(self):
        for d in ("10 10 L5 5", "M1 2 3", "M1 1 Z 4"):
            with self.subTest(d=d), self.assertRaises(ValueError):
                svgcompact.compact_path(d)


class Document(unittest.TestCase):
    SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="320" height="320" viewBox="0 0 320 320">'
           '<defs><linearGradient id="g1" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0.5" '
           'stop-color="#FFCC00"/></linearGradient></defs>'
           '<rect x="2" y="5" width="316" height="314" rx="30" ry="30" fill="#000000" opacity="0.22"/>'
           '<rect x="2" y="5" width="10" height="10" rx="3" ry="4" fill="#112233"/>\n'
           '<g transform="translate(-12.30 -54.03) rotate(0) scale(-1 1)" stroke="#aabbcd">'
           '<ellipse cx="0.20" cy="-0.5" rx="10.8" ry="3.2" fill="url(#g1)"/></g></svg>')

    def test_short_and_the_same_values(self):
        out = svgcompact.compact(self.SVG)
        root = ET.fromstring(out)
        ns = "{http://www.w3.org/2000/svg}"
        rects = root.findall(ns + "rect")
        self.assertNotIn("ry", rects[0].attrib)                  # equal radii: one is enough
        self.assertEqual(rects[1].get("ry"), "4")                # unequal ones stay
        self.assertEqual(rects[0].get("fill"), "#000")
        self.assertEqual(rects[0].get("opacity"), ".22")
        self.assertEqual(rects[1].get("fill"), "#123")
        g = root.find(ns + "g")
        self.assertEqual(g.get("transform"), "translate(-12.3 -54.03) scale(-1 1)")
        self.assertEqual(g.get("stroke"), "#aabbcd")
        e = g.find(ns + "ellipse")
        self.assertEqual((e.get("cx"), e.get("cy"), e.get("fill")), (".2", "-.5", "url(#g1)"))
        stop = root.find(f"{ns}defs/{ns}linearGradient/{ns}stop")
        self.assertEqual((stop.get("offset"), stop.get("stop-color")), (".5", "#fc0"))
        self.assertEqual((root.get("width"), root.get("viewBox")), ("320", "0 0 320 320"))
        self.assertLess(len(out), len(self.SVG))
        self.assertEqual(svgcompact.compact(out), out)           # a second pass changes nothing


class PackOrder(unittest.TestCase):
    def images(self):
        rnd = random.Random(3)
        parts = [bytes(rnd.getrandbits(8) for _ in range(3000)) for _ in range(3)]
        # b and d share their text, a and c theirs: each pair should travel side by side
        return {"a.svg": parts[0] * 2, "b.svg": parts[1] * 2, "c.svg": parts[0] + parts[2],
                "d.svg": parts[1] + parts[2][:100], "e.svg": b"<svg/>"}

    def test_every_image_once_small_first_like_side_by_side(self):
        images = self.images()
        order = build_web_site.pack_order(images, None)
        self.assertEqual(sorted(order), sorted(images))
        self.assertEqual(order[0], "e.svg")
        self.assertEqual(abs(order.index("a.svg") - order.index("c.svg")), 1)
        self.assertEqual(abs(order.index("b.svg") - order.index("d.svg")), 1)

    def test_the_last_packs_order_is_kept_only_while_it_holds_these_images(self):
        images = self.images()
        with tempfile.TemporaryDirectory() as tmp:
            pack = os.path.join(tmp, "images.pack.gz")
            kept = ["d.svg", "a.svg", "e.svg", "c.svg", "b.svg"]
            with open(pack, "wb") as f:
                f.write(gzip.compress(b"".join(images[n] for n in kept)))
            self.assertEqual(build_web_site.pack_order(images, pack), kept)
            images["c.svg"] += b" "
            self.assertNotEqual(build_web_site.pack_order(images, pack), kept)


if __name__ == "__main__":
    unittest.main()
