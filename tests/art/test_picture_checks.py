#!/usr/bin/python3
"""The picture checks catch what they are for: each bad fixture below draws one fault and must be
reported naming its picture and element; the good fixture passes; the builder writes nothing while
a fault stands."""
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import build_pictures  # noqa: E402
import frameclip  # noqa: E402
import picture_checks  # noqa: E402
import svgkit  # noqa: E402

COMP = {"scenes": {"plain": {"sky": "#9fd8f7", "items": [{"band": [240, 240], "fill": "#8cc265"}]}},
        "shapes": {"haze": ["<circle r='40' fill='#fff3c0' opacity='0.3'/>"],
                   "column": ["<rect x='-8' y='-40' width='16' height='80' fill='#eee'/>"]}}
DAVID = {"person": "David", "x": 110, "y": 280, "age": "young", "pose": "holding_one", "hair": "curly",
         "hair_colour": "auburn", "clothes": "tunic", "hold": {"near": {"prop": "crook"}}}
SAUL = {"person": "Saúl", "x": 220, "y": 280, "pose": "standing", "beard": "full", "headwear": "crown",
        "clothes": "royal"}


def picture(*items, scale=1.2, **extra):
    return dict({"scene": "plain", "scale": scale, "items": list(items)}, **extra)


def faults(*pictures):
    drawn = []
    for i, paint in enumerate(pictures, 1):
        recs = []
        build_pictures.picture_body(svgkit.Doc(320, 320), COMP, paint, recs)
        drawn.append((f"level {i}", paint, recs))
    return picture_checks.check(drawn)[0]


class PictureChecks(unittest.TestCase):
    def test_elders_with_faces_of_their_own_pass(self):
        elder = dict(SAUL, age="old", beard="long", headwear="turban", clothes="robe", main="#6a5a8a")
        self.assertEqual(faults(picture(elder), picture(dict(elder, person="Elí", nose="hooked", main="#f2ede0"))), [])
        marta = {"person": "Vendedora", "x": 90, "y": 280, "headwear": "headscarf", "lashes": True}
        self.assertEqual(faults(picture(marta, dict(marta, person="Aguadora", x=200, headwear="veil", lips="full"))), [])

    def test_a_good_picture_passes(self):
        self.assertEqual(faults(picture(DAVID, SAUL, {"animal": "sheep", "x": 50, "y": 280},
                                        {"shape": "haze", "x": 200, "y": 100, "role": "scenery"})), [])
        # Adán before the fall, leaves in front of his hips
        self.assertEqual(faults(picture({"person": "Adán", "x": 110, "y": 280, "age": "young", "clothes": "eden"},
                                        {"scenery": "leaves", "x": 112, "y": 282, "h": 54})), [])

    def test_each_bad_fixture_is_named(self):
        cases = [
            ("a prop put beside the hand, not in it",
             picture(DAVID, {"prop": "sling", "in": "David.f", "x": 160, "y": 120}),
             ["level 1: prop 'sling' floats", "hand 'David.f'"]),
            ("a person half out of the frame",
             picture(dict(DAVID, x=12)), ["level 1: person 'David' runs off the frame"]),
            ("a held prop out of the frame",
             picture(dict(SAUL, y=150, pose="arms_raised", hold={"far": {"prop": "spear"}})),
             ["prop 'spear' held by 'Saúl' runs off the frame"]),
            ("an animal cut by the frame",
             picture({"animal": "lion", "x": 300, "y": 280}), ["level 1: animal 'lion' runs off the frame"]),
            ("a denylisted shape",
             picture(DAVID, {"shape": "column", "x": 200, "y": 150}), ["shape:column (Greek column)"]),
            ("two people drawn alike",
             picture(DAVID, dict(DAVID, person="Jonatán", x=220)), ["'Jonatán' is drawn exactly like 'David'"]),
            ("two elders with one face in other colours",
             picture(dict(SAUL, age="old", beard="long", headwear="turban", clothes="robe", main="#6a5a8a"),
                     dict(SAUL, person="Elí", x=120, age="old", beard="long", headwear="turban", clothes="priest",
                          main="#f2ede0", skin="tan")),
             ["'Elí' has the face of 'Saúl'"]),
            ("two women with one face under scarves of other colours",
             picture({"person": "Vendedora", "x": 90, "y": 280, "headwear": "headscarf", "head_colour": "#c0603a", "lashes": True},
                     {"person": "Aguadora", "x": 200, "y": 280, "headwear": "veil", "head_colour": "#3f6fb0", "lashes": True,
                      "main": "#e8dcc4"}),
             ["'Aguadora' has the face of 'Vendedora'", "under another scarf"]),
            ("a man standing in the sky",
             picture(dict(SAUL, y=150)), ["level 1: person 'Saúl' floats: its feet (220, 150)"]),
            ("a sheep above the grass",
             picture({"animal": "sheep", "x": 60, "y": 200}), ["level 1: animal 'sheep' floats"]),
            ("a king sitting on air, no throne",
             picture(dict(SAUL, pose="sitting")), ["level 1: person 'Saúl' sits on nothing"]),
            ("a king sitting in front of his throne, below a seat too high to reach with the feet down",
             picture({"scenery": "throne", "x": 220, "y": 280, "s": 2.4}, dict(SAUL, pose="sitting")),
             ["person 'Saúl' sits on nothing"]),
            ("a man on a stool too low for him: the hips hang above it however far his knees rise",
             picture({"scenery": "stool", "x": 220, "y": 280, "w": 34, "h": 2}, dict(SAUL, pose="sitting")),
             ["level 1: person 'Saúl' floats above its seat", "over the stool"]),
            ("a child set on the seat with the feet hanging above the floor",
             picture({"scenery": "throne", "x": 220, "y": 280},
                     dict(DAVID, age="child", pose="sitting", x=220, y=270, hold={})),
             ["person 'David' sits with the feet off the floor"]),
            ("a translucent haze drawn over the frame's rounded corner (nothing cut it)",
             picture({"shape": "haze", "x": 14, "y": 300}), ["level 1: a translucent circle (light, glow or smoke) "
                                                             "reaches past the frame's rounded edge"]),
            ("a ram on a thicket hanging in the sky",
             picture({"scenery": "thicket", "x": 60, "y": 150}, {"animal": "ram", "x": 60, "y": 140}),
             ["level 1: scenery 'thicket' floats"]),
            ("a lamb drawn in front of a tall rock's face, far below its top",
             picture({"scenery": "rock", "x": 90, "y": 280, "w": 60, "h": 90}, {"animal": "lamb", "x": 90, "y": 220}),
             ["level 1: animal 'lamb' floats"]),
            ("a man in the air without wings, no one holding him",
             picture(dict(SAUL, y=150, shadow=False)), ["level 1: person 'Saúl' floats"]),
            ("a man thrown, the thrower's hands far from him",
             picture(DAVID, dict(SAUL, y=120, x=260, shadow=False, thrown=True)),
             ["level 1: person 'Saúl' is thrown but no one's hand is on it"]),
            ("Adán unclothed with nothing in front of him",
             picture({"person": "Adán", "x": 110, "y": 280, "age": "young", "clothes": "eden", "face": "joy"},
                     {"scenery": "leaves", "x": 220, "y": 282}),
             ["level 1: person 'Adán' is unclothed with nothing drawn in front of the hips"]),
            ("a face and hands the colour of the robe round them",
             picture(dict(SAUL, skin="bronze", clothes="robe", main="#a0724a")),
             ["person 'Saúl' has skin #b07848 on a garment #a0724a"]),
            ("a man of size 3",
             picture(dict(SAUL, size=3.0, y=300)), ["'Saúl' of size 3.0"]),
            ("a man of size 2 not marked a giant",
             picture(dict(SAUL, size=2.0, y=300)), ["'Saúl' of size 2.0"]),
        ]
        for what, paint, expected in cases:
            with self.subTest(what):
                got = "\n".join(faults(paint))
                for text in expected:
                    self.assertIn(text, got)

    def test_resting_on_what_bears_them_passes(self):
        # a king on his throne, a man on a rock, an angel in the air, a sheep on a hillside band
        self.assertEqual(faults(picture(
            {"band": [200, 190], "fill": "#8cc265"},
            {"scenery": "throne", "x": 220, "y": 280}, dict(SAUL, pose="sitting"),
            {"scenery": "rock", "x": 90, "y": 280, "w": 40, "h": 24}, dict(DAVID, x=90, pose="sitting", hold={}),
            {"person": "ángel", "x": 160, "y": 200, "shadow": False, "pose": "arms_raised", "wings": True},
            dict(DAVID, person="Jonás", x=150, y=150, shadow=False, thrown=True, hold={}, pose="falling",
                 hair_colour="black"),
            dict(DAVID, person="Marinero", x=120, y=280, pose="reaching", hold={}, hair_colour="brown",
                 tweak={"hn": [16, -10]}),
            {"animal": "sheep", "x": 60, "y": 205})), [])

    def test_scenery_is_cut_to_the_frame(self):
        # a beam, a glow and smoke laid over the corners and the bottom edge pass: the kit cuts them
        paint = picture({"scenery": "beam", "x": 30, "y": 8, "w": 200, "h": 320, "angle": -60},
                        {"scenery": "glow", "x": 300, "y": 300, "r": 60},
                        {"scenery": "smoke", "x": 300, "y": 60, "w": 80, "drift": 1.0},
                        {"scenery": "hills", "x": 160, "y": 250, "w": 400, "h": 60})
        self.assertEqual(faults(paint), [])
        doc = svgkit.Doc(320, 320)
        body = build_pictures.picture_body(doc, COMP, paint, [])
        self.assertIn("<path", body)
        # and what was cut still covers the picture up to the frame: the glow reaches its corner
        recs = []
        build_pictures.picture_body(svgkit.Doc(320, 320), COMP, picture({"scenery": "glow", "x": 300, "y": 300, "r": 60}), recs)
        glow = [r for r in recs if r.get("name") == "glow"][0]
        self.assertTrue(frameclip.spans_at(glow["svg"], 300, 0))
        self.assertLessEqual(max(b for _, b in frameclip.spans_at(glow["svg"], 300, 0)), frameclip.CLIP[1] + frameclip.CLIP[3] + 0.5)

    def test_a_whole_thing_cut_by_the_frame_is_a_fault_and_far_beasts_out_of_step_get_notes(self):
        paint = picture({"scenery": "palm", "x": 300, "y": 240}, {"scenery": "palm", "x": 250, "y": 240, "seed": 2},
                        {"animal": "lion", "x": 100, "y": 230, "far": True, "size": 0.4},
                        {"animal": "sheep", "x": 160, "y": 236, "far": True, "size": 0.55})
        # a tomb cut in a cliff may run off: the rock is part of the hillside
        tomb = picture({"scenery": "tomb", "x": 20, "y": 250})

        def checked(label, paint):
            recs = []
            build_pictures.picture_body(svgkit.Doc(320, 320), COMP, paint, recs)
            problems, notes = picture_checks.check([(label, paint, recs)])
            return "\n".join(problems), "\n".join(notes)

        problems, notes = checked("level 4", paint)
        self.assertIn("level 4: scenery 'palm' is cut by the frame (x 257-", problems)
        self.assertEqual(problems.count("is cut by the frame"), 1)
        self.assertNotIn("is cut by the frame", notes)
        self.assertIn("animal 'lion' and animal 'sheep' stand together far off", notes)
        recs = []
        build_pictures.picture_body(svgkit.Doc(320, 320), COMP, tomb, recs)
        self.assertLess(min(r["box"][0] for r in recs if r.get("name") == "tomb"), picture_checks.INNER[0] - 20)
        self.assertNotIn("is cut by the frame", "\n".join(checked("level 4", tomb)))

    def test_people_stood_in_an_even_row_get_a_note_and_a_grouped_three_do_not(self):
        def notes(*xy):
            people = [dict(SAUL, person=f"Hombre {i}", main=c, x=x, y=y)
                      for i, ((x, y), c) in enumerate(zip(xy, ("#7a3a2a", "#2a5a7a", "#5a7a2a")))]
            recs = []
            paint = picture(*people, scale=1.0)
            build_pictures.picture_body(svgkit.Doc(320, 320), COMP, paint, recs)
            return "\n".join(picture_checks.check([("level 9", paint, recs)])[1])
        self.assertIn("level 9: person 'Hombre 0', person 'Hombre 1', person 'Hombre 2' stand in a row like a line-up",
                      notes((70, 280), (160, 280), (250, 280)))
        for grouped in (((70, 280), (120, 280), (250, 280)),      # two close together, one apart
                        ((70, 280), (160, 266), (250, 280)),      # the middle one set back
                        ((130, 280), (146, 280), (162, 280))):    # overlapping
            with self.subTest(grouped=grouped):
                self.assertNotIn("line-up", notes(*grouped))

    def test_a_giant_may_tower_over_a_boy(self):
        self.assertEqual(faults(picture(dict(SAUL, person="Goliat", size=2.0, giant=True, y=290, x=230),
                                        dict(DAVID, size=0.85))), [])

    def test_people_of_one_picture_share_one_scale(self):
        recs = []
        build_pictures.picture_body(svgkit.Doc(320, 320), COMP, picture(DAVID, SAUL), recs)
        people = [r for r in recs if r["kind"] == "person"]
        people[1]["scale"] *= 1.3       # as if Saúl were drawn from another picture's scale
        got = "\n".join(picture_checks.check([("level 9", {}, recs)])[0])
        self.assertIn("level 9: person 'Saúl' drawn at scale", got)

    def test_a_prop_in_five_pictures_must_vary(self):
        got = "\n".join(faults(*[picture(dict(DAVID, person=f"p{i}", main=f"#80{i}0{i}0", x=110))
                                 for i in range(5)]))
        self.assertIn("crook appears in 5 pictures", got)
        varied = [picture(dict(DAVID, person=f"p{i}", main=f"#80{i}0{i}0",
                               hold={"near": {"prop": "crook", "colour": f"#6{i}4a2a"}})) for i in range(5)]
        self.assertEqual(faults(*varied), [])

    def test_an_item_naming_what_we_do_not_have_stops_the_drawing(self):
        # a typo, or a graphic of a set we no longer carry: the build names it instead of skipping it
        for item, word in (({"shape": "columm", "x": 200, "y": 150}, "unknown shape columm"),
                           ({"scenery": "oak", "x": 200, "y": 240}, "unknown scenery 'oak'"),
                           ({"animal": "cat", "x": 200, "y": 240}, "unknown animal 'cat'"),
                           ({"prop": "phone", "x": 200, "y": 240}, "unknown prop 'phone'"),
                           ({"e": "1f333", "x": 200, "y": 100, "s": 90}, "item without person")):
            with self.subTest(item=item), self.assertRaisesRegex((KeyError, ValueError), word):
                build_pictures.picture_body(svgkit.Doc(320, 320), COMP, picture(item), [])

    def test_the_builder_writes_nothing_while_a_fault_stands(self):
        with tempfile.TemporaryDirectory() as art, tempfile.TemporaryDirectory() as images:
            os.makedirs(os.path.join(art, "pictures"))
            with open(os.path.join(art, "scenes.json"), "w") as f:
                json.dump(COMP, f)
            with open(os.path.join(art, "hints.json"), "w") as f:
                json.dump({}, f)
            with open(os.path.join(art, "pictures", "01.json"), "w") as f:
                json.dump(picture(dict(DAVID, x=12)), f)
            saved = build_pictures.ART, svgkit.IMAGES
            build_pictures.ART, svgkit.IMAGES = art, images
            try:
                with self.assertRaises(SystemExit):
                    build_pictures.main(["--levels", "1"])
                self.assertEqual(os.listdir(images), [])
                with open(os.path.join(art, "pictures", "01.json"), "w") as f:
                    json.dump(picture(DAVID), f)
                build_pictures.main(["--levels", "1"])
                self.assertEqual(os.listdir(images), ["spr_N1_1.svg"])
            finally:
                build_pictures.ART, svgkit.IMAGES = saved


if __name__ == "__main__":
    unittest.main()
