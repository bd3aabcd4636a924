#!/usr/bin/python3
"""Every name the kit offers draws: each pose, age, outfit, headwear, expression, prop, animal and
piece of scenery, facing either way, gives finite path data and a box round what it drew, and a
held prop's grip lands on its hand. A name that breaks (a typo in a table, a pose whose limbs
cannot be solved) fails here, not in an artist's picture."""
import math
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import figurekit as fk  # noqa: E402
import scenekit  # noqa: E402
from svgkit import Doc  # noqa: E402

NUMBER = re.compile(r"nan|inf", re.I)


def sane(test, svg, box, what):
    test.assertIsNone(NUMBER.search(svg), f"{what}: not a number in {svg[:80]}")
    test.assertTrue(all(math.isfinite(v) for v in box), what)
    test.assertLess(box[0], box[2], what)
    test.assertLess(box[1], box[3], what)


class FigureKit(unittest.TestCase):
    def test_every_pose_age_and_facing_draws_a_whole_person(self):
        for pose in fk.POSES:
            for age in ("child", "young", "adult", "old"):
                for facing in (1, -1):
                    with self.subTest(pose=pose, age=age, facing=facing):
                        svg, rec = fk.person(Doc(320, 320), dict(who="x", x=160, y=280, pose=pose, age=age,
                                                                 facing=facing), 1.2)
                        sane(self, svg, rec["box"], pose)
                        # the figure stands on its ground point: nothing drawn far below it
                        self.assertLess(rec["box"][3], 280 + 8, pose)

    def test_every_outfit_headwear_and_face_draws(self):
        for outfit in fk.OUTFIT_DEFAULTS:
            for head in fk.HEADWEAR:
                svg, rec = fk.person(Doc(320, 320), dict(who="x", x=160, y=280, clothes=outfit, headwear=head,
                                                         beard="full", cloak="#805030"), 1.0)
                sane(self, svg, rec["box"], f"{outfit} {head}")
        for face in fk.EXPRESSIONS:
            for hair in fk.HAIRS:
                svg, rec = fk.person(Doc(320, 320), dict(who="x", x=160, y=280, face=face, hair=hair), 1.0)
                sane(self, svg, rec["box"], f"{face} {hair}")
            # a woman's face (and a mouth of its own) draws for every expression, and is her own
            woman = dict(who="x", x=160, y=280, face=face, headwear="veil", lashes=True)
            plain, _ = fk.person(Doc(320, 320), woman, 1.0)
            svg, rec = fk.person(Doc(320, 320), dict(woman, fem=True), 1.0)
            sane(self, svg, rec["box"], f"{face} fem")
            self.assertNotEqual(svg, plain, face)
            svg, rec = fk.person(Doc(320, 320), dict(woman, fem=True, mouth="worry"), 1.0)
            sane(self, svg, rec["box"], f"{face} fem, her own mouth")

    def test_a_veiled_woman_shows_her_hair_at_the_veil_unless_told_not_to(self):
        # her own hair framing the face is what tells a woman from a man at game size; a young man's
        # cloth hides his, and hair_show false hides hers (a face seen deep in a hood)
        for head in ("veil", "headscarf", "hood"):
            for fem, shown in ((True, True), (False, False)):
                with self.subTest(head=head, fem=fem):
                    who = dict(who="x", x=160, y=280, age="young", hair="long", headwear=head, fem=fem)
                    default, _ = fk.person(Doc(320, 320), who, 1.0)
                    hidden, _ = fk.person(Doc(320, 320), dict(who, hair_show=False), 1.0)
                    shown_svg, _ = fk.person(Doc(320, 320), dict(who, hair_show=True), 1.0)
                    self.assertEqual(default == shown_svg, shown)
                    self.assertEqual(default == hidden, not shown)

    def test_every_prop_sits_in_the_hand_that_holds_it(self):
        # each prop, and the props drawn another way by an option of their own
        props = [{"prop": p} for p in fk.PROPS] + [{"prop": "sceptre", "ornate": True}, {"prop": "coat", "garment": True},
                                                   {"prop": "coat", "garment": True, "blood": True}]
        for prop in props:
            for side, pose in (("near", "holding_one"), ("far", "pointing")):
                for facing in (1, -1):
                    with self.subTest(prop=prop, side=side, facing=facing):
                        svg, rec = fk.person(Doc(320, 320), dict(who="x", x=160, y=280, pose=pose, facing=facing,
                                                                 hold={side: dict(prop, angle=30)}), 1.2)
                        sane(self, svg, rec["box"], prop)
                        (held,) = rec["props"]
                        self.assertLess(math.dist(held["grip"], held["hand"]), 0.5)
                        hand = rec["hands"][side[0]]
                        self.assertLess(math.dist(held["hand"], hand), 0.5)

    def test_every_animal_and_piece_of_scenery_draws(self):
        for name in fk.ANIMAL_NAMES:
            for facing in (1, -1):
                svg, rec = fk.animal(Doc(320, 320), dict(animal=name, x=160, y=280, facing=facing), 0.6)
                sane(self, svg, rec["box"], name)
                if name not in ("great_fish", "fish"):     # those swim round their point
                    self.assertLess(rec["box"][3], 280 + 6, name)
        for name in scenekit.PIECES:
            svg, rec = scenekit.scenery(Doc(320, 320), dict(scenery=name, x=160, y=200), 1.0)
            sane(self, svg, rec["box"], name)
        # A curtain without its pelmet of swags is the drapes alone.
        svg, rec = scenekit.scenery(Doc(320, 320), dict(scenery="curtain", x=160, y=20, swags=0), 1.0)
        sane(self, svg, rec["box"], "curtain without swags")

    def test_unknown_names_say_what_there_is(self):
        for opts, word in ((dict(pose="flying"), "poses"), (dict(clothes="suit"), "clothes"),
                           (dict(headwear="cap"), "headwear"), (dict(face="wink"), "expressions"),
                           (dict(hold={"near": {"prop": "phone"}}), "props"), (dict(mouth="wink"), "mouths")):
            with self.subTest(opts=opts):
                with self.assertRaisesRegex(KeyError, word):
                    fk.person(Doc(320, 320), dict(who="x", x=160, y=280, **opts), 1.0)

    def test_an_angels_two_wings_are_one_pair(self):
        # the far wing is the near one mirrored beyond the far shoulder and foreshortened: it spreads
        # less far to its side but rises as high, so the two read as one pair
        from types import SimpleNamespace
        for shape in ("raised", "swept", "spread", "folded"):
            for f in (1, -1):
                with self.subTest(shape=shape, facing=f):
                    sk = SimpleNamespace(neck=(160, 150), up=(0, -1), fwd=(f, 0), f=f, pelvis=(160, 200))
                    pen = fk.Pen(Doc(320, 320), 1.0)
                    fk.wings_behind(pen, sk, dict(wing_shape=shape))
                    back = [p for p in pen.points if (p[0] - 160) * f < -3]
                    front = [p for p in pen.points if (p[0] - 160) * f > 6]
                    reach = lambda pts: max(abs(p[0] - 160) for p in pts)
                    self.assertTrue(0.4 < reach(front) / reach(back) < 0.8, (reach(front), reach(back)))
                    top = lambda pts: min(p[1] for p in pts)
                    self.assertLess(abs(top(front) - top(back)), 0.2 * (150 - top(back)))

    def test_a_seraphs_face_pair_raised_rises_over_its_head_and_leaves_the_face_bare(self):
        import difflib
        parts = lambda o: re.findall(r"<[^>]*>", fk.person(Doc(320, 320), o, 1.0)[0])
        # the elements that change with a thing's colour or look: where in the drawing order it lies
        changed = lambda a, b: [i for op, i1, i2, _, _ in difflib.SequenceMatcher(None, a, b, autojunk=False).get_opcodes()
                                if op != "equal" for i in range(i1, max(i2, i1 + 1))]
        for face_wings, bare in (("crest", True), ("cover", False)):
            for facing in (1, -1):
                with self.subTest(face_wings=face_wings, facing=facing):
                    seraph = dict(who="x", x=160, y=280, wings=6, face_wings=face_wings, facing=facing, shadow=False)
                    base = parts(seraph)
                    wings = changed(base, parts(dict(seraph, wing_colour="#123456")))
                    face = changed(base, parts(dict(seraph, face="fear")))
                    # bare: every feather drawn before the face, so none lies over it
                    self.assertEqual(max(wings) < min(face), bare)
                    if bare:
                        _, rec = fk.person(Doc(320, 320), seraph, 1.0)
                        self.assertLess(rec["box"][1], fk.head_at(seraph, 1.0)[1] - 25)    # the tips rise over the head

    def test_a_facing_left_figure_mirrors_a_facing_right_one(self):
        _, right = fk.person(Doc(320, 320), dict(who="x", x=160, y=280, pose="pointing"), 1.0)
        _, left = fk.person(Doc(320, 320), dict(who="x", x=160, y=280, pose="pointing", facing=-1), 1.0)
        self.assertAlmostEqual(right["box"][2] - 160, 160 - left["box"][0], delta=1.0)
        self.assertAlmostEqual(right["box"][1], left["box"][1], delta=0.5)

    def test_a_galloping_horse_on_the_ground_touches_it(self):
        import frameclip
        for gallop in (False, True):
            with self.subTest(gallop=gallop):
                svg, _ = fk.animal(Doc(320, 320), dict(animal="horse", x=150, y=290, gallop=gallop), 1.2)
                lowest = max(b for x in range(60, 260, 2) for _, b in frameclip.spans_at(svg, x))
                self.assertAlmostEqual(lowest, 290, delta=3.0)

    def test_every_beast_in_every_pose_stands_on_the_ground(self):
        # legs planted by reaching for the ground, posed by their joints, or folded under a lying body:
        # whichever, the lowest hoof, paw or belly meets the ground line and none sinks below it
        import animalkit
        import frameclip
        for name in animalkit.SPECIES:
            for pose in ("stand", "walk", "graze", "rear", "gallop", "lying", "crouch", "leap"):
                if pose in ("crouch", "leap") and name not in ("lion", "lioness"):
                    continue
                for facing in ((1, -1) if pose == "walk" else (1,)):
                    with self.subTest(name=name, pose=pose, facing=facing):
                        svg, rec = fk.animal(Doc(320, 320), dict(animal=name, x=160, y=290, pose=pose, facing=facing), 1.0)
                        cols = range(int(rec["box"][0]), int(rec["box"][2]) + 1, 3)
                        lowest = max(b for x in cols for _, b in frameclip.spans_at(svg, x))
                        self.assertAlmostEqual(lowest, 290, delta=2.5)
                        self.assertLess(rec["box"][3], 290 + 3)

    def test_a_rider_sits_on_the_back_of_the_beast_it_rides(self):
        import build_pictures
        comp = build_pictures.load_compositions()
        for beast in ("horse", "donkey"):
            for facing in (1, -1):
                for scale in (1.0, 1.4):
                    with self.subTest(beast=beast, facing=facing, scale=scale):
                        recs = []
                        build_pictures.draw_items(Doc(320, 320), comp, [
                            dict(animal=beast, x=150, y=290, facing=facing),
                            dict(person="Jinete", on=beast, x=0, y=0, pose="sitting", facing=facing)], scale, recs)
                        mount, rider = recs
                        self.assertAlmostEqual(rider["seat"][0], mount["seat"][0], delta=0.01)
                        self.assertAlmostEqual(rider["seat"][1], mount["seat"][1], delta=0.01)
                        # the seat is on the beast's back: below its top, well above the ground it stands on
                        self.assertGreater(mount["seat"][1], mount["box"][1])
                        self.assertLess(mount["seat"][1], 290 - 30 * scale)
                        # and the rider is drawn up there, not left standing on the ground
                        self.assertLess(rider["box"][3], 290 - 5 * scale)

    def test_people_look_at_who_they_face_or_are_told_to(self):
        heads = {"A": (100, 200), "B": (200, 200), "C": (40, 150)}
        cases = [  # (options, facing, expected x sign of the gaze or None, turned over the shoulder)
            (dict(who="A"), 1, 1, False),               # the nearest person in front of the face
            (dict(who="A"), -1, -1, False),
            (dict(who="B"), 1, None, None),             # nobody in front: straight ahead
            (dict(who="A", look="C"), 1, -1, True),     # told to look behind: the head turns
            (dict(who="A", look="ahead"), 1, None, None),
            (dict(who="A", look=[100, 100]), 1, 0, False),
        ]
        for opts, facing, sign, turned in cases:
            with self.subTest(opts=opts, facing=facing):
                g = fk.gaze(dict(opts, _people=heads), heads[opts["who"]], facing)
                if sign is None:
                    self.assertIsNone(g)
                    continue
                (ux, uy), t = g
                self.assertEqual(t, turned)
                self.assertEqual(round(ux) if sign == 0 else math.copysign(1, ux), sign)
        with self.assertRaises(KeyError):
            fk.gaze(dict(who="A", look="Nadie", _people=heads), heads["A"], 1)

    def test_a_sitter_rests_on_the_seat_under_it_with_the_feet_down(self):
        import build_pictures
        comp = build_pictures.load_compositions()
        for h in (6, 10, 15):
            for scale in (1.0, 1.5):
                with self.subTest(h=h, scale=scale):
                    recs = []
                    build_pictures.draw_items(Doc(320, 320), comp, [
                        dict(scenery="stool", x=150, y=290, w=34, h=h),
                        dict(person="Sentado", x=150, y=290, pose="sitting")], scale, recs)
                    stool, sitter = recs
                    self.assertAlmostEqual(sitter["seat"][1], stool["seat"][2], delta=0.5)
                    # the feet still on the floor: the box ends where a standing man's does
                    _, stand = fk.person(Doc(320, 320), dict(who="x", x=150, y=290), scale)
                    self.assertAlmostEqual(sitter["box"][3], stand["box"][3], delta=1.0)

    def test_a_borne_thing_rests_on_the_hand_and_a_baby_in_the_arm(self):
        for prop in ("basket", "basin", "baby", "bread"):
            for facing in (1, -1):
                with self.subTest(prop=prop, facing=facing):
                    _, rec = fk.person(Doc(320, 320), dict(who="x", x=160, y=280, pose="holding_two", facing=facing,
                                                           hold={"near": {"prop": prop}}), 1.2)
                    box, hand = rec["props"][0]["box"], rec["hands"]["n"]
                    # the hand is under the thing's middle, holding it up, not pressed on its face
                    self.assertGreater(hand[1], (box[1] + box[3]) / 2)
                    self.assertLess(hand[1], box[3] + 2)
                    self.assertTrue(box[0] <= hand[0] <= box[2])


if __name__ == "__main__":
    unittest.main()
