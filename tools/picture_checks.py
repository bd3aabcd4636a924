"""Checks of what the level pictures draw, run by the builder before it writes anything and by
check_assets.py. Each fault names the picture and the element.

  check(drawn) -> (problems, notes)
  drawn: [(label, paint, records)], records as tools/build_pictures.draw_items makes them.

  - every person, animal and prop stays inside the frame with a margin (only scenery may run off);
  - a held prop sits at the grip point of the hand that holds it;
  - the people of one picture share one scale (people far off, marked far, are smaller);
  - no two people are drawn alike unless they are the same person (across every picture), and no
    two old people share one face (beard, head, nose, brows, eyes and headwear), whatever their colours,
    nor two women (veiled, scarfed or drawn with lashes) one face (head, nose, brows, eyes, lashes, lips),
    whatever their scarves;
  - a graphic that is not scenery appears in a few pictures at most;
  - graphics that do not belong to the time and place never appear.
  - a person of Eden (unclothed) has leaves, a bush or an animal drawn in front of the hips;
  - everyone rests on something: feet (or knees) on the ground, on water or on the top of a piece
    of scenery (inside a hollow one: a hull, a pit), a sitting person's hips on a seat (not hanging above it) and feet
    on the floor below it; in the air only the winged, riders and someone thrown with hands on them;
    a tree, a rock or an altar stands on the ground itself;
  - nothing shows past the frame's rounded edge (the game's rasteriser cannot clip: scenery is
    cut by tools/frameclip.py; anything else must stay inside).
"""
import collections
import math

import frameclip

INNER = (10, 10, 310, 306)
MARGIN = 3            # pixels a person or prop keeps from the frame
GRIP_TOLERANCE = 1.0  # pixels between a prop's grip point and its hand
MAX_REUSE = 4         # pictures a graphic other than scenery may appear in

# Never drawn: older shapes of another time or place (the kit has a stone stairway and plain pillars).
DENYLIST = {"shape:ladder": "modern ladder", "shape:column": "Greek column"}


def _inside(box, margin=MARGIN):
    x0, y0, x1, y1 = INNER
    return (box[0] >= x0 + margin and box[1] >= y0 + margin and box[2] <= x1 - margin and box[3] <= y1 - margin)


def _cut(box):
    """How much of a box's width or height lies outside the picture area (0 to 1)."""
    x0, y0, x1, y1 = INNER
    w, h = max(box[2] - box[0], 1e-6), max(box[3] - box[1], 1e-6)
    cx = (max(0, x0 - box[0]) + max(0, box[2] - x1)) / w
    cy = (max(0, y0 - box[1]) + max(0, box[3] - y1)) / h
    return max(cx, cy)


def _fmt_box(b):
    return f"x {b[0]:.0f}-{b[2]:.0f}, y {b[1]:.0f}-{b[3]:.0f}"


def _name(rec):
    if rec["kind"] == "person":
        return f"person {rec.get('who')!r}"
    return f"{rec['kind']} {rec.get('name')!r}"


GIANT = 2.3          # Goliat: six cubits and a span beside a shepherd boy
DEPTH_BAND = 14.0    # pixels of ground height within which things far off stand at one distance
FAR_SPREAD = 1.12    # how much their scales may differ there
REST_TOLERANCE = 5.0  # pixels a resting point may sit above what bears it
SEAT_GAP = 1.5        # pixels the underside of a sitter's hips may show above the seat
SEATED = ("sitting",)
FLOORED = ("boat",)   # seats whose floor is inside them: the feet rest in the hull


def _ground_top(heights, x):
    """The top of a band of ground at x (its heights spread evenly across the picture area)."""
    x0, _, x1, _ = INNER
    n = len(heights)
    t = (min(max(x, x0), x1) - x0) / (x1 - x0) * (n - 1)
    i = min(int(t), n - 2)
    return heights[i] + (heights[i + 1] - heights[i]) * (t - i)


# Pieces whose floor lies inside them (a hull, a pit, a window): whoever is there stands within
# the drawing, not on its top.
HOLLOW = ("ship", "boat", "pit", "well", "town_wall", "tomb", "chariot", "manger", "sycomore", "stable", "window",
          "walls", "city", "ruin", "water_wall", "waves", "curtain", "camp")
# Pieces that stand on the ground, so must rest on something themselves.
GROUNDED = ("altar", "thicket", "rock", "stones", "bush", "olive_tree", "fig_tree", "palm", "fruit_tree", "tent",
            "well", "throne", "stool", "manger", "stable", "incense_altar", "lampstand", "sheaves", "shards",
            "sycomore", "pillar", "tomb")
# Things seen whole: cut by the frame they read as a fault (a trunk, a well, a throne). A tomb is
# not among them: it is cut in the rock of a hillside, and the cliff may run off like hills.
WHOLE = ("olive_tree", "fig_tree", "palm", "fruit_tree", "sycomore", "bush", "tent", "well", "throne", "stool",
         "altar", "incense_altar", "lampstand", "manger", "ark", "ship", "boat", "chariot", "stable", "pit")
WHOLE_CUT = 0.12    # of its width or height a whole thing may lose to the frame (a leaf of a crown)
SINK = 0.3   # of a piece's height: how far into its top a foot may be drawn (the front of a rock)


def _bears(r, point):
    """Whether what r drew bears the point: its top at that x (or, for a hollow piece or a beast,
    anywhere in it) lies at the point."""
    x, y = point
    b = r["box"]
    if not (b[0] - 1 <= x <= b[2] + 1 and b[1] - REST_TOLERANCE <= y <= b[3] + REST_TOLERANCE):
        return False
    if "svg" not in r:
        return True
    spans = frameclip.spans_at(r["svg"], x)
    if r["kind"] == "animal" or r.get("name") in HOLLOW:
        return any(t - REST_TOLERANCE <= y <= u + REST_TOLERANCE for t, u in spans)
    if not spans:
        return False
    top = min(t for t, _ in spans)
    sink = max(REST_TOLERANCE, SINK * (b[3] - b[1]))
    return top - REST_TOLERANCE <= y <= top + sink


def _rests(point, records, upto):
    """Whether point lies on a band of ground or on what was drawn before it (scenery, a beast),
    so it is borne by something."""
    x, y = point
    for r in records[:upto]:
        if r["kind"] == "ground" and y >= _ground_top(r["heights"], x) - REST_TOLERANCE:
            return True
        if r["kind"] in ("scenery", "animal") and r.get("box") and _bears(r, point):
            return True
    return False


def contact_faults(label, records):
    out = []
    for i, r in enumerate(records):
        if r["kind"] == "scenery" and r.get("name") in GROUNDED and not r["item"].get("far"):
            it = r["item"]
            bands = [b for b in records if b["kind"] == "ground"]     # a floor band may be drawn in front
            if not _rests((it["x"], it["y"]), records[:i] + bands, len(records)):
                out.append(f"{label}: scenery {r['name']!r} floats: its foot ({it['x']:.0f}, {it['y']:.0f}) rests on "
                           "no ground, water or scenery")
            continue
        if r["kind"] not in ("person", "animal") or r.get("far") or "ground" not in r:
            continue
        if r["kind"] == "person" and r.get("airborne") and not r.get("wings") and "on" not in r["item"]:
            # no shadow is not enough to hang in the air: only wings, a mount or the hands of others
            # bear a person (or what they stand in: a chariot, the water)
            if r.get("held_up"):
                hands = [h for o in records if o["kind"] == "person" and o is not r for h in o.get("hands", {}).values()]
                b = r["box"]
                if not any(b[0] - 4 <= hx <= b[2] + 4 and b[1] - 4 <= hy <= b[3] + 4 for hx, hy in hands):
                    out.append(f"{label}: {_name(r)} is thrown but no one's hand is on it")
                continue
            if r.get("pose") in SEATED:      # up in a tree, on a wall: the seat check is not for them
                continue
        elif r.get("airborne"):
            continue
        what = _name(r)
        if r["kind"] == "person" and r.get("pose") in SEATED:
            sx, sy = r["seat"]
            seats = [s for s in records if s.get("seat") and s["kind"] == "scenery"
                     and s["seat"][0] - 3 <= sx <= s["seat"][1] + 3]
            # the hips may sink a little into a cushion or a fleece, never hang above the seat
            on = [s for s in seats
                  if -SEAT_GAP <= sy - s["seat"][2] <= REST_TOLERANCE + min(8.0, 0.1 * (s["box"][3] - s["box"][1]))]
            above = [s for s in seats if sy - s["seat"][2] < -SEAT_GAP and s["seat"][2] - sy < 3 * REST_TOLERANCE]
            if not on and above:
                out.append(f"{label}: {what} floats above its seat: the hips ({sx:.0f}, {sy:.0f}) hang "
                           f"{above[0]['seat'][2] - sy:.0f} px over the {above[0].get('name')} (y {above[0]['seat'][2]:.0f})")
            elif not on:
                out.append(f"{label}: {what} sits on nothing: the hips ({sx:.0f}, {sy:.0f}) rest on no seat "
                           "(a throne, a rock, a boat)")
            elif not any(abs(r["ground"][1] - s["box"][3]) <= REST_TOLERANCE * 1.6 or s["name"] in FLOORED for s in on):
                out.append(f"{label}: {what} sits with the feet off the floor (feet at y {r['ground'][1]:.0f}, "
                           f"the seat stands on y {on[0]['box'][3]:.0f})")
            continue
        if not _rests(r["ground"], records, i):
            out.append(f"{label}: {what} floats: its feet ({r['ground'][0]:.0f}, {r['ground'][1]:.0f}) rest on no "
                       "ground, water or scenery (only wings, a mount or a chariot bear someone in the air, or the hands "
                       "of others: \"thrown\": true)")
    return out


def _lab(c):
    """CIE L*a*b* of a #rrggbb colour, for how far apart two colours look."""
    c = c.lstrip("#")
    rgb = [int(c[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    lin = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in rgb]
    xyz = [sum(m * v for m, v in zip(row, lin)) / w for row, w in
           (((0.4124, 0.3576, 0.1805), 0.9505), ((0.2126, 0.7152, 0.0722), 1.0), ((0.0193, 0.1192, 0.9505), 1.089))]
    f = [t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116 for t in xyz]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


SKIN_CONTRAST = 10    # CIE76 distance below which a face and hands melt into the garment round them


def skin_faults(label, records):
    """A person whose skin and the garment it touches (neckline, sleeves) look one colour: the face,
    neck and arms melt into the robe at game size."""
    out = []
    for r in records:
        pair = r.get("skin_on") if r["kind"] == "person" else None
        if pair and all(isinstance(c, str) and c.startswith("#") and len(c) == 7 for c in pair):
            d = math.dist(_lab(pair[0]), _lab(pair[1]))
            if d < SKIN_CONTRAST:
                out.append(f"{label}: person {r.get('who')!r} has skin {pair[0]} on a garment {pair[1]} of nearly the "
                           f"same colour ({d:.0f} apart, {SKIN_CONTRAST} needed); change the garment's colour")
    return out


def check_picture(label, paint, records):
    out = skin_faults(label, records)
    people = [r for r in records if r["kind"] == "person"]
    for r in records:
        if r["kind"] in ("person", "animal", "prop") and r.get("box"):
            if not _inside(r["box"]):
                out.append(f"{label}: {_name(r)} runs off the frame ({_fmt_box(r['box'])}); only scenery may")
        if r["kind"] == "person":
            if not r.get("who"):
                out.append(f"{label}: a person without a name (give every person \"person\": who)")
            for p in r.get("props", []):
                if not _inside(p["box"]):
                    out.append(f"{label}: prop {p['name']!r} held by {r.get('who')!r} runs off the frame "
                               f"({_fmt_box(p['box'])})")
                if math.dist(p["grip"], p["hand"]) > GRIP_TOLERANCE:
                    out.append(f"{label}: prop {p['name']!r} floats {math.dist(p['grip'], p['hand']):.1f} px from "
                               f"{r.get('who')!r}'s hand")
        if r["kind"] == "prop" and "held_by" in r.get("item", {}):
            if "grip" not in r or math.dist(r["grip"], r["hand"]) > GRIP_TOLERANCE:
                d = math.dist(r.get("grip", (1e9, 1e9)), r.get("hand", (0, 0)))
                out.append(f"{label}: prop {r['name']!r} floats {d:.1f} px from the hand of {r['item']['held_by']!r}")
        if r["kind"] == "prop" and "in" in r.get("item", {}) and "x" in r["item"]:
            if math.dist(r["grip"], r["hand"]) > GRIP_TOLERANCE:
                out.append(f"{label}: prop {r['name']!r} floats {math.dist(r['grip'], r['hand']):.1f} px from the "
                           f"hand {r['item']['in']!r}")
        if r.get("name") in DENYLIST:
            out.append(f"{label}: {r['name']} ({DENYLIST[r['name']]}) does not belong to the time and place")
    out.extend(contact_faults(label, records))
    out.extend(frame_faults(label, records))
    for i, r in enumerate(records):
        hips = r.get("bare_hips")
        if hips and not any(s["kind"] in ("scenery", "animal", "person") and s.get("box") and
                            s["box"][0] <= hips[0] <= s["box"][2] and s["box"][1] <= hips[1] <= s["box"][3]
                            for s in records[i + 1:]):
            out.append(f"{label}: person {r.get('who')!r} is unclothed with nothing drawn in front of the hips "
                       "(set leaves, a bush or an animal there)")
    near = [r for r in people if not r.get("far")]
    if near:
        base = near[0]["scale"] / near[0].get("size", 1.0)
        for r in near[1:]:
            k = r["scale"] / r.get("size", 1.0)
            if abs(k - base) > 0.02 * base:
                out.append(f"{label}: person {r.get('who')!r} drawn at scale {k:.2f}, the others at {base:.2f}")
        for r in records:
            if r["kind"] == "animal" and not r.get("far"):
                k = r["scale"] / r.get("size", 1.0)
                if abs(k - base) > 0.02 * base:
                    out.append(f"{label}: animal {r['name']!r} drawn at scale {k:.2f}, its people at {base:.2f} "
                               "(animals stand at their true size beside people)")
        for r in people:
            if r.get("far") and r["scale"] > 0.7 * base:
                out.append(f"{label}: person {r.get('who')!r} marked far but drawn nearly as large as the others")
    for r in people:
        top = GIANT if r.get("item", {}).get("giant") else 1.6
        if not r.get("far") and r.get("size", 1.0) != 1.0 and not (0.8 <= r["size"] <= top):
            out.append(f"{label}: person {r.get('who')!r} of size {r['size']}: a person is 0.8 to 1.6 of the usual "
                       f"(a giant, \"giant\": true, up to {GIANT})")
    return out


def frame_faults(label, records):
    """Shapes that reach past the frame's outer rounded edge show in the picture's corners (the
    game's rasteriser has no clip paths): scenery must be cut to the frame (tools/frameclip.py)."""
    out = []
    for r in records:
        if r["kind"] != "drawing":
            continue
        for tag, translucent, (x, y) in frameclip.spills(r["svg"], "".join(r.get("defs", []))):
            what = "a translucent " + tag + " (light, glow or smoke)" if translucent else "a " + tag
            out.append(f"{label}: {what} reaches past the frame's rounded edge at ({x:.0f}, {y:.0f}) and shows "
                       "outside it")
    return out


def whole_cuts(label, records):
    """A whole thing (a tree, a tent, a throne) cut by the frame reads as a fault: only ground,
    sky, hills, walls and the rock a tomb is cut in run off."""
    return [f"{label}: scenery {r['name']!r} is cut by the frame ({_fmt_box(r['box'])}): keep a whole thing inside it"
            for r in records
            if r["kind"] == "scenery" and r.get("name") in WHOLE and r.get("box") and _cut(r["box"]) > WHOLE_CUT]


def depth_notes(label, records):
    """Beasts far off but standing together are at one distance, so at one size (else a sheep
    outgrows a lion): a note until every picture keeps it."""
    out = []
    far = [r for r in records if r["kind"] == "animal" and r.get("far") and "ground" in r
           and r.get("name") not in ("dove", "raven") and not r.get("airborne")]
    for i, a in enumerate(far):
        for b in far[i + 1:]:
            ka, kb = a["scale"], b["scale"]
            if a["name"] != b["name"] and abs(a["ground"][1] - b["ground"][1]) <= DEPTH_BAND and max(ka, kb) > FAR_SPREAD * min(ka, kb):
                out.append(f"{label}: {_name(a)} and {_name(b)} stand together far off but are drawn at different "
                           f"distances (scales {ka:.2f} and {kb:.2f}): give them one size")
    return out


LINEUP_BAND = 4.0     # pixels of ground height within which people stand on one line
LINEUP_EVEN = 0.3     # how much the gaps between them may differ and still read as a row


def lineup_notes(label, records):
    """Three or more people side by side on one ground line, none overlapping another and evenly
    spaced, read as a line-up of cut-outs: a note to overlap some and set one back."""
    people = sorted((r for r in records if r["kind"] == "person" and not r.get("far") and not r.get("airborne")
                     and "ground" in r and r.get("box")), key=lambda r: r["box"][0])
    out = []
    for i in range(len(people) - 2):
        row = [people[i]]
        for r in people[i + 1:]:
            if abs(r["ground"][1] - row[0]["ground"][1]) <= LINEUP_BAND and r["box"][0] >= row[-1]["box"][2]:
                row.append(r)
        if len(row) < 3:
            continue
        gaps = [b["ground"][0] - a["ground"][0] for a, b in zip(row, row[1:])]
        if max(gaps) - min(gaps) <= LINEUP_EVEN * (sum(gaps) / len(gaps)):
            out.append(f"{label}: {', '.join(_name(r) for r in row)} stand in a row like a line-up: "
                       "let some overlap, set one back, vary the spacing")
            break
    return out


def check(drawn):
    """(problems, notes) over every picture."""
    problems, notes = [], []
    looks = {}
    faces = {}      # the old: one face (beard, head, nose, brow, eyes, headwear) for one person
    uses = collections.defaultdict(set)
    for label, paint, records in drawn:
        problems.extend(check_picture(label, paint, records))
        notes.extend(depth_notes(label, records))
        notes.extend(lineup_notes(label, records))
        problems.extend(whole_cuts(label, records))
        for r in records:
            if r["kind"] == "person" and r.get("who"):
                other = looks.get(r["look"])
                if other and other[0] != r["who"]:
                    problems.append(f"{label}: person {r['who']!r} is drawn exactly like {other[0]!r} of {other[1]}; "
                                    "change the clothes, hair or colours")
                else:
                    looks.setdefault(r["look"], (r["who"], label))
                face = r.get("face_look")

                def one_face(key, same, options):
                    other = faces.get(key)
                    if other and other[0] != r["who"]:
                        problems.append(f"{label}: person {r['who']!r} has the face of {other[0]!r} of {other[1]} (the same "
                                        f"{same}); give one a face of their own ({options})")
                    else:
                        faces.setdefault(key, (r["who"], label))
                if face and face[0] == "old":
                    one_face(face, "beard, head, nose, brows, eyes and headwear",
                             "head_shape, nose, brow, eyes, beard_shape, beard_colour")
                if face and face[2] == "none" and (face[9] in ("veil", "headscarf") or (len(face) > 10 and face[10])):
                    one_face(("woman",) + face[5:9] + face[10:], "head, nose, brows, eyes, lashes and lips under another scarf",
                             "head_shape, nose, brow, eyes, lips")
            if r["kind"] in ("animal", "prop", "graphic") or r["kind"] == "person" and r.get("name"):
                key = (r.get("name"), r.get("variant", ""))
                uses[key].add(label.split(" picture ")[0])
            for p in r.get("props", []):
                uses[(p["name"], p.get("variant", ""))].add(label.split(" picture ")[0])
    for (name, variant), where in sorted(uses.items()):
        if len(where) > MAX_REUSE:
            problems.append(f"{name}{' ' + variant if variant else ''} appears in {len(where)} pictures "
                            f"({', '.join(sorted(where))}); only scenery may appear in more than {MAX_REUSE}: "
                            "vary it (colour) or make it scenery")
    return problems, notes
