"""Four-legged animals drawn on a skeleton: a torso, a neck and head that turn on the neck's root,
and legs of jointed tapered segments (forearm or gaskin with its muscle, knee or hock, cannon,
fetlock, pastern and hoof; or a big cat's forearm, wrist and paw), each leg planted on the ground
by reaching for its foot point or posed by its joint angles.

Units are body units (a man stands about 100), facing right, the ground at y = 0; the figure kit
flips and places the result. The torso, the neck and head and the near legs are one silhouette with
one outline, so a leg grows out of the chest or the haunch instead of being stuck on.

Poses (`pose` on the animal, or the older `lying` / `gallop` keys): `stand`, `walk` (near legs and
far legs at different moments of the stride), `graze` (head down to the grass), `rear` (a horse up
on its hind legs, forelegs folded), `gallop`, `lying`, `crouch` (a big cat low, ready to spring),
`leap` (a big cat up on its hind legs, forepaws out, springing at someone).
"""
import math

import figurekit as fk
from figurekit import INK, darker, ellipse_d, lighter, spline_loop, _pt, _add
from svgkit import num, smooth


def _rot(p, c, deg):
    a = math.radians(deg)
    dx, dy = p[0] - c[0], p[1] - c[1]
    return (c[0] + dx * math.cos(a) - dy * math.sin(a), c[1] + dx * math.sin(a) + dy * math.cos(a))


def _area(ring):
    return sum(ring[i - 1][0] * ring[i][1] - ring[i][0] * ring[i - 1][1] for i in range(len(ring))) / 2


def _loop(ring):
    """A closed smooth outline, always wound the same way so that shapes of one silhouette unite."""
    if _area(ring) < 0:
        ring = list(reversed(ring))
    return spline_loop(ring)


# Species, facing right in body units. body: the torso's outline; neck: neck and head, turned about
# `pivot`; legs: top (inside the torso), segment lengths [upper, lower, pastern], the widths along
# them [(segment, t, front, back)], the foot; stand: the foot points' x (near, far) when standing.
HORSE = dict(
    body=[(-45, -80), (-32, -90), (-8, -83), (14, -87), (30, -86), (46, -72), (44, -56), (32, -48), (4, -46),
          (-20, -48), (-34, -55), (-50, -62), (-52, -74)],
    neck=[(8, -86), (26, -102), (38, -118), (47, -128), (55, -127), (61, -116), (69, -101), (73, -92), (71, -86),
          (64, -85), (59, -90), (52, -95), (46, -101), (43, -96), (42, -80), (30, -70)],
    pivot=(32, -80), eye=(55, -115), nostril=(70, -93), mouth=((64, -86.5), (70, -88)),
    jaw=[(46, -102), (50, -97), (57, -96)],
    ears=[((48, -126), (46, -137)), ((52, -126), (53, -136))],
    fore=dict(top=(32, -58), L=[28, 20, 7], foot="hoof",
              w=[(0, 0, 8, 7.5), (0, 0.35, 5.8, 5.2), (0, 0.85, 3.6, 3.3), (1, 0, 3.8, 3.5), (1, 0.3, 2.7, 2.8),
                 (1, 0.8, 2.6, 2.9), (2, 0, 2.7, 3.7), (2, 0.6, 2.2, 2.4), (2, 1, 2.8, 2.8)]),
    hind=dict(top=(-38, -64), L=[30, 24, 7], foot="hoof",
              w=[(0, 0, 11, 11), (0, 0.4, 4.8, 6.2), (0, 0.85, 3.4, 3.9), (1, 0, 3.3, 5.2), (1, 0.3, 2.8, 3.0),
                 (1, 0.8, 2.6, 2.9), (2, 0, 2.7, 3.7), (2, 0.6, 2.2, 2.4), (2, 1, 2.8, 2.8)]),
    stand=dict(fore=(35, 28), hind=(-40, -33)),
    seat=(-4, -87), mane="crest", tail="long", creases=True,
)

DONKEY = dict(
    body=[(-40, -66), (-28, -73), (-6, -68), (12, -71), (26, -70), (38, -60), (37, -47), (26, -40), (2, -38),
          (-18, -40), (-31, -46), (-44, -52), (-45, -62)],
    neck=[(6, -70), (22, -82), (33, -94), (41, -100), (48, -98), (55, -88), (63, -76), (66, -69), (63, -63),
          (54, -62), (49, -68), (42, -76), (37, -80), (35, -66), (24, -58)],
    pivot=(26, -64), eye=(45, -91), nostril=(63, -70), mouth=((56, -63.5), (63, -65)),
    jaw=[(38, -82), (42, -75), (50, -72)],
    ears=[((39, -98), (27, -121)), ((43, -99), (37, -123))],
    fore=dict(top=(26, -46), L=[22, 17, 5], foot="hoof",
              w=[(0, 0, 6.8, 6.4), (0, 0.35, 4.8, 4.3), (0, 0.85, 3.0, 2.8), (1, 0, 3.2, 3.0), (1, 0.3, 2.3, 2.4),
                 (1, 0.8, 2.2, 2.5), (2, 0, 2.4, 3.2), (2, 0.6, 2.0, 2.2), (2, 1, 2.5, 2.5)]),
    hind=dict(top=(-32, -51), L=[24, 20, 5], foot="hoof",
              w=[(0, 0, 9.5, 9.5), (0, 0.4, 4.2, 5.4), (0, 0.85, 3.0, 3.4), (1, 0, 2.9, 4.6), (1, 0.3, 2.4, 2.6),
                 (1, 0.8, 2.2, 2.5), (2, 0, 2.4, 3.2), (2, 0.6, 2.0, 2.2), (2, 1, 2.5, 2.5)]),
    stand=dict(fore=(28, 21), hind=(-34, -28)),
    seat=(-4, -72), mane="brush", tail="tuft", muzzle="#e2dcd2", belly="#d8d2c8", cross=True,
)

LION = dict(
    body=[(-50, -50), (-42, -63), (-16, -58), (8, -63), (26, -68), (40, -60), (40, -44), (32, -32), (18, -29),
          (-2, -28), (-24, -30), (-38, -35), (-52, -42)],
    neck=[],
    head=(46, -58), pivot=(30, -52),
    fore=dict(top=(26, -42), L=[22, 17, 0], foot="paw",
              w=[(0, 0, 9, 9), (0, 0.45, 6.2, 6.6), (0, 0.9, 4.6, 4.4), (1, 0, 4.4, 4.4), (1, 0.7, 4.0, 4.2), (1, 1, 4.0, 4.0)]),
    hind=dict(top=(-36, -44), L=[24, 20, 0], foot="paw",
              w=[(0, 0, 13, 13), (0, 0.5, 6.2, 7.4), (0, 0.9, 4.2, 5.0), (1, 0, 3.8, 5.6), (1, 0.5, 3.6, 4.0), (1, 1, 3.8, 3.8)]),
    stand=dict(fore=(30, 22), hind=(-38, -30)),
    seat=None, tail="lion", paws=True, mane="lion",
)

LIONESS = dict(LION, mane=None, body=[(-48, -47), (-40, -58), (-14, -55), (8, -59), (24, -63), (37, -56), (37, -42),
                                       (30, -31), (16, -29), (-2, -28), (-24, -29), (-38, -33), (-50, -39)],
               head=(43, -55),
               fore=dict(LION["fore"], w=[(0, 0, 7.6, 7.6), (0, 0.45, 5.2, 5.6), (0, 0.9, 3.9, 3.8), (1, 0, 3.8, 3.8),
                                          (1, 0.7, 3.5, 3.6), (1, 1, 3.5, 3.5)]),
               hind=dict(LION["hind"], w=[(0, 0, 11, 11), (0, 0.5, 5.4, 6.6), (0, 0.9, 3.7, 4.4), (1, 0, 3.3, 4.9),
                                          (1, 0.5, 3.1, 3.5), (1, 1, 3.3, 3.3)]))

SHEEP = dict(
    body=None, wool=((-2, -34), 28, 14), neck=[(14, -38), (24, -44), (31, -46), (38, -43), (42, -36), (41, -32),
                                                (35, -31), (27, -31), (16, -28)],
    pivot=(18, -34), head_c=(35, -39), eye=(35, -41), nostril=(41, -35),
    fore=dict(top=(16, -24), L=[9, 9, 2.5], foot="hoof_small",
              w=[(0, 0, 3.2, 3.0), (0, 0.5, 2.4, 2.1), (1, 0, 2.0, 1.9), (1, 0.6, 1.5, 1.6), (2, 0, 1.7, 1.9), (2, 1, 1.8, 1.8)]),
    hind=dict(top=(-20, -26), L=[10, 10, 2.5], foot="hoof_small",
              w=[(0, 0, 4.5, 4.5), (0, 0.5, 2.4, 3.0), (1, 0, 1.8, 2.6), (1, 0.6, 1.5, 1.6), (2, 0, 1.7, 1.9), (2, 1, 1.8, 1.8)]),
    stand=dict(fore=(18, 13), hind=(-20, -15)),
    seat=None, tail="wool", woolly=True,
)

CAMEL = dict(
    body=[(-50, -92), (-42, -104), (-20, -130), (-4, -132), (10, -116), (24, -104), (36, -98), (44, -90), (42, -78),
          (30, -72), (8, -70), (-16, -72), (-34, -76), (-48, -80)],
    neck=[(30, -100), (44, -94), (56, -98), (62, -112), (64, -128), (70, -134), (80, -134), (90, -128), (92, -122),
          (86, -119), (78, -120), (72, -116), (70, -104), (66, -88), (56, -78), (40, -76)],
    pivot=(38, -86), eye=(76, -129), nostril=(90, -125), mouth=((84, -120), (91, -121)),
    jaw=[], ears=[((70, -134), (68, -140))],
    fore=dict(top=(30, -74), L=[36, 32, 6], foot="pad",
              w=[(0, 0, 8, 8), (0, 0.4, 5.2, 4.6), (0, 0.9, 3.6, 3.4), (1, 0, 4.6, 4.4), (1, 0.25, 2.9, 3.0),
                 (1, 0.8, 2.7, 2.9), (2, 0, 3.0, 3.4), (2, 1, 3.2, 3.2)]),
    hind=dict(top=(-36, -80), L=[40, 32, 6], foot="pad",
              w=[(0, 0, 12, 12), (0, 0.4, 5.4, 6.8), (0, 0.85, 3.6, 4.0), (1, 0, 3.6, 5.2), (1, 0.3, 2.9, 3.1),
                 (1, 0.8, 2.7, 2.9), (2, 0, 3.0, 3.4), (2, 1, 3.2, 3.2)]),
    stand=dict(fore=(32, 24), hind=(-36, -28)),
    seat=(-8, -134), tail="rope", knees=True, bend_neck=True,
)

OX = dict(      # heavy and deep in the chest, short thick legs, the head carried low with a dewlap under it
    body=[(-48, -76), (-36, -84), (-10, -80), (14, -86), (30, -88), (44, -78), (47, -58), (42, -42), (28, -34),
          (4, -36), (-18, -36), (-34, -40), (-48, -48), (-52, -62)],
    neck=[(26, -86), (40, -90), (52, -88), (60, -82), (66, -70), (71, -57), (70, -50), (62, -47), (56, -52),
          (50, -60), (45, -56), (41, -44), (30, -40)],
    pivot=(34, -70), eye=(57, -74), nostril=(68, -54), mouth=((62, -48.5), (68, -50)),
    jaw=[(50, -72), (52, -63), (58, -58)],
    ears=[((51, -82), (41, -80))], ox_horns=[((49, -87), (42, -93), (45, -100)), ((53, -86), (62, -90), (64, -99))],
    fore=dict(top=(30, -44), L=[20, 17, 6], foot="hoof",
              w=[(0, 0, 10, 9.5), (0, 0.35, 7, 6.5), (0, 0.85, 4.6, 4.4), (1, 0, 4.8, 4.6), (1, 0.3, 3.6, 3.7),
                 (1, 0.8, 3.4, 3.6), (2, 0, 3.6, 4.2), (2, 0.6, 3.2, 3.2), (2, 1, 3.8, 3.8)]),
    hind=dict(top=(-36, -50), L=[23, 21, 6], foot="hoof",
              w=[(0, 0, 14, 14), (0, 0.4, 6.4, 7.8), (0, 0.85, 4.6, 5.2), (1, 0, 4.4, 6.2), (1, 0.3, 3.8, 4.0),
                 (1, 0.8, 3.5, 3.7), (2, 0, 3.6, 4.2), (2, 0.6, 3.2, 3.2), (2, 1, 3.8, 3.8)]),
    stand=dict(fore=(32, 24), hind=(-38, -31)),
    seat=None, tail="tuft", muzzle="#d8b89a", belly=None,
)

SPECIES = {"horse": HORSE, "ox": OX, "donkey": DONKEY, "lion": LION, "lioness": LIONESS, "sheep": SHEEP, "camel": CAMEL,
           "ram": dict(SHEEP, horns=True), "lamb": SHEEP}
SIZE = {"horse": 1.0, "ox": 1.0, "donkey": 1.0, "lion": 1.0, "lioness": 0.95, "sheep": 1.0, "ram": 1.1, "lamb": 0.72,
        "camel": 0.92}
HOOF = "#3a2a22"


def _chain(top, angles, L):
    pts = [top]
    for a, l in zip(angles, L):
        r = math.radians(a)
        p = pts[-1]
        pts.append((p[0] + math.sin(r) * l, p[1] + math.cos(r) * l))
    return pts


def _planted(top, foot_x, L, back, pastern=35, ground=0.0):
    """Joints of a leg from its top reaching the foot on the ground at foot_x; back: the middle joint
    bends backward (a hock) rather than forward (a knee)."""
    hoof_h = 3.6 if L[2] else _PAW_DROP
    r = math.radians(pastern)
    fet = (foot_x - math.sin(r) * L[2], ground - hoof_h - math.cos(r) * L[2])
    a, b = L[0], L[1]
    d = math.hypot(fet[0] - top[0], fet[1] - top[1])
    if d > (a + b) * 0.985:      # out of reach: the leg is drawn that much longer rather than floating
        s = d / ((a + b) * 0.985)
        a, b = a * s, b * s
    j = fk.ik(top, fet, a, b, 1 if back else -1)
    pts = [top, j, fet]
    if L[2]:
        pts.append((foot_x, ground - hoof_h))
    return pts


def _leg_ring(pts, w):
    """Outline points round a leg through its joints pts, widths w [(segment, t, front, back)]."""
    segs = [(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
    dirs = [fk._unit((b[0] - a[0], b[1] - a[1])) for a, b in segs]
    front, back = [], []
    for s, t, wf, wb in w:
        if s >= len(segs):
            continue
        a, b = segs[s]
        p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        d = dirs[s]
        if t == 0 and s > 0:
            d = fk._unit(_add(dirs[s - 1], d))
        elif t == 1 and s + 1 < len(dirs):
            d = fk._unit(_add(d, dirs[s + 1]))
        n = (d[1], -d[0])
        if n[0] < 0 and abs(d[1]) < 0.2 and False:
            n = (-n[0], -n[1])
        front.append(_add(p, n, wf))
        back.append(_add(p, n, -wb))
    end, d = pts[-1], dirs[-1]
    cap = _add(end, d, (w[-1][2] + w[-1][3]) * 0.35)
    top_cap = _add(pts[0], dirs[0], -(w[0][2] + w[0][3]) * 0.4)
    return front + [cap] + list(reversed(back)) + [top_cap]


def _hoof_pts(pts, small=False):
    """The hoof under the pastern: its front wall sloping, its sole flat when planted."""
    end = pts[-1]
    d = fk._unit((end[0] - pts[-2][0], end[1] - pts[-2][1]))
    # the hoof's own axis: the pastern's direction turned back toward the upright (35 degrees)
    a = math.radians(35)
    ax = (d[0] * math.cos(a) - d[1] * math.sin(a), d[0] * math.sin(a) + d[1] * math.cos(a))
    n = (ax[1], -ax[0])
    h, wt, wb = (2.4, 1.9, 2.3) if small else (3.8, 2.8, 3.4)
    return [_add(end, n, wt * 1.0), _add(_add(end, ax, h), n, wb * 1.3), _add(_add(end, ax, h), n, -wb * 0.95), _add(end, n, -wt)]


def _hoof(pen, pts, P, colour, small=False):
    pen.fill("M" + " L".join(_pt(P(p)) for p in _hoof_pts(pts, small)) + " Z", colour, shade=False)


_PAW_DROP = 4.5     # a big cat's ankle stands this high over the ground, its paw under it


def _paw(c, k=1.0, lift=0.0):
    """A big cat's paw: a rounded pad-foot set forward of the wrist."""
    return ellipse_d(c[0] + 3.0 * k, c[1] - 3.2 * k, 6.4 * k, 3.8 * k, lift)


POSES = ("stand", "walk", "graze", "rear", "gallop", "lying", "crouch", "leap")


def _pose_of(o):
    p = o.get("pose")
    if p:
        return p
    if o.get("gallop"):
        return "gallop"
    if o.get("lying") or o.get("asleep"):
        return "lying"
    return "stand"


def legs_for(sp, name, pose):
    """Each leg's joints (near fore, far fore, near hind, far hind) for the pose, and the torso's
    turn (degrees about the hind hip) and drop."""
    sf, sh = sp["stand"]["fore"], sp["stand"]["hind"]
    tilt, drop = 0.0, 0.0
    cat = sp.get("paws")
    lift = {}        # legs posed by angles
    plant = {"nf": sf[0], "ff": sf[1], "nh": sh[0], "fh": sh[1]}
    if pose == "walk":
        plant = {"ff": sf[1] - 6, "nh": sh[0] + 6, "fh": sh[1] - 8}
        lift = {"nf": [28, -18, 30] if not cat else [30, -20, 0]}
        if cat:
            plant["nf"] = sf[0] + 10
            del lift["nf"]
    elif pose == "graze":
        plant = {"nf": sf[0] + 3, "ff": sf[1] - 2, "nh": sh[0] + 2, "fh": sh[1] + 4}
    elif pose == "rear":
        tilt = -36
        plant = {"nh": sh[0] + 12, "fh": sh[1] + 12}
        lift = {"nf": [70, -40, 20], "ff": [40, -70, 10]} if not cat else {"nf": [120, 80, 0], "ff": [95, 50, 0]}
    elif pose == "leap":      # a big cat up on its hind legs, forepaws thrown forward and up
        tilt = -38
        plant = {"nh": sh[0] + 14, "fh": sh[1] + 16}
        lift = {"nf": [125, 95, 0], "ff": [105, 70, 0]}
    elif pose == "gallop":
        plant = {}
        if cat:
            lift = {"nf": [60, 90, 0], "ff": [45, 70, 0], "nh": [-70, -80, 0], "fh": [-55, -70, 0]}
        else:
            lift = {"nf": [55, 35, 60], "ff": [70, -55, -30], "nh": [-55, -75, -85], "fh": [-10, 25, 45]}
    elif pose == "crouch":
        drop = 12
        tilt = 6
        plant = {"nf": sf[0] + 12, "ff": sf[1] + 8, "nh": sh[0] + 6, "fh": sh[1] + 6}
    elif pose == "lying":
        drop = 15 if cat else 14
        plant = {}
        if cat:
            lift = {"nf": [75, 90, 0], "ff": [70, 88, 0], "nh": [40, -88, 0], "fh": [35, -86, 0]}
        elif sp.get("woolly"):      # legs folded under the fleece, the near foreleg's knee and hoof peeping out
            drop = 16
            lift = {"nf": [100, -80, -60], "ff": [96, -84, -60], "nh": [80, -95, 0], "fh": [80, -95, 0]}
        else:       # folded under the body, the forelegs bent back at the knee, the hind ones forward
            lift = {"nf": [92, -92, -92], "ff": [88, -90, -90], "nh": [80, -95, -95], "fh": [76, -95, -95]}
    return plant, lift, tilt, drop


def quadruped(pen, name, x, y, f, o):
    """Draw the animal at (x, y) in the pen (body units), facing f; returns its seat or None."""
    sp = SPECIES[name]
    k = SIZE.get(name, 1.0) * (0.86 if o.get("young") else 1.0) * o.get("k", 1.0)     # a young lion not yet full grown
    col = o.get("colour", fk.ANIMALS[name]["col"])
    pose = _pose_of(o)
    plant, lift, tilt, drop = legs_for(sp, name, pose)
    if pose == "lying":     # the belly (or the fleece) down on the ground
        low = max(p[1] for p in sp["body"]) if sp["body"] else sp["wool"][0][1] + sp["wool"][2]
        drop = -low - (3.5 if sp.get("woolly") else 3)     # a fleece's bumps bulge past its ring
    hip = sp["hind"]["top"]
    woolly = sp.get("woolly")
    head_turn = {"graze": 62, "rear": 18, "crouch": 12, "lying": 6 if not sp.get("paws") else 2, "leap": 8}.get(pose, 0)
    head_turn += o.get("head", 0)

    def T(p):       # torso frame to the standing frame: tilted about the hip, lowered
        q = _rot(p, hip, tilt) if tilt else p
        return (q[0], q[1] + drop)
    P = lambda p: (x + f * p[0] * k, y + p[1] * k)
    pivot = T(sp["pivot"])

    reach = max([fk._len((p[0] - sp["pivot"][0], p[1] - sp["pivot"][1])) for p in sp.get("neck") or []] + [1.0])

    def N(p):       # neck and head frame: turned about the neck's root, the neck bending along its length
        q = T(p)
        if not head_turn:
            return q
        d = fk._len((p[0] - sp["pivot"][0], p[1] - sp["pivot"][1]))
        w = min(1.0, max(0.0, (d - 8) / (reach * 0.55))) if sp.get("bend_neck") else 1.0
        return _rot(q, pivot, head_turn * w)

    def leg_pts(key):
        L = sp["fore" if key[1] == "f" else "hind"]
        top = T(L["top"])
        if key in lift:
            ang = [a + (-tilt if False else 0) for a in lift[key]]
            pts = _chain(top, ang, L["L"])
            if not L["L"][2]:
                pts = pts[:3]
            return pts
        gx = plant.get(key)
        if gx is None:
            gx = sp["stand"]["fore" if key[1] == "f" else "hind"][0 if key[0] == "n" else 1]
        pts = _planted(top, gx, L["L"], key[1] == "h", 0 if sp.get("paws") else 35)
        if not L["L"][2]:
            pts = pts[:3]
        return pts

    legs = {key: leg_pts(key) for key in ("nf", "ff", "nh", "fh")}
    def lowest():      # the lowest point of the legs as drawn: their outlines, hooves, pads and paws
        foot = sp["fore"]["foot"]
        low = -1e9
        for key, pts in legs.items():
            ring = _leg_ring(pts, sp["fore" if key[1] == "f" else "hind"]["w"])
            low = max([low] + [p[1] - 1.2 for p in ring])       # the smooth outline runs inside its points
            if "hoof" in foot:
                low = max([low] + [p[1] for p in _hoof_pts(pts, foot == "hoof_small")])
            elif foot == "paw":
                low = max(low, pts[-1][1] + _PAW_DROP)
            elif foot == "pad":
                low = max(low, pts[-1][1] + 1.0)
        return low
    if pose == "gallop" and o.get("shadow", True) is not False or pose == "lying":
        # at full stretch over the ground, or lying with the legs folded under: the lowest hoof, paw or
        # belly on it (a smooth outline runs a little inside its lowest point, a fleece's bumps past it)
        low = lowest()
        if pose == "lying":
            belly = (max(T(p)[1] for p in sp["body"]) - 2.2) if sp["body"] else T((0, sp["wool"][0][1] + sp["wool"][2]))[1] + 4.0
            low = max(low, belly)
        legs = {kk: [(p[0], p[1] - low) for p in v] for kk, v in legs.items()}
        drop -= low
    leg_col = o.get("leg_colour", sp.get("legs_col") or (fk.ANIMALS[name]["face"] if woolly else col))

    def leg_shape(key):
        L = sp["fore" if key[1] == "f" else "hind"]
        pts = legs[key]
        d = _loop([P(p) for p in _leg_ring(pts, L["w"])])
        if L["foot"] == "paw":
            end = pts[-1]
            d += " " + _ellipse_at(P(end), f, k, lift_key=key in lift)
        elif L["foot"] == "pad":
            end = pts[-1]
            d += " " + ellipse_d(*P((end[0] + 1.5, end[1] - 1.6)), 4.8 * k, 2.4 * k)
        return d

    def _ellipse_at(c, f, k, lift_key):
        return ellipse_d(c[0] + f * 3.0 * k, c[1] + 0.9 * k, 6.4 * k, 3.6 * k)

    def feet(key, colour):
        L = sp["fore" if key[1] == "f" else "hind"]
        pts = legs[key]
        if L["foot"] in ("hoof", "hoof_small"):
            _hoof(pen, pts, P, HOOF if colour is None else colour, small=L["foot"] == "hoof_small")
        elif L["foot"] == "paw":
            e = P(pts[-1])
            for t in (-1.6, 0.6, 2.8):
                pen.line(f"M{_pt((e[0] + f * (3 + t) * k, e[1] + 2.4 * k))} l0 {num(1.7 * k)}", w=pen.lw * 0.7)
        if sp.get("knees") and key not in lift:       # the camel's horny knee pads: a darker patch, not a knob
            j = P(pts[1])
            pen.flat(ellipse_d(j[0], j[1], 3.2 * k, 3.0 * k), darker(colour or col, 0.3), op=0.55)

    # far legs first, in shade
    for key in ("fh", "ff"):
        pen.silhouette(leg_shape(key), darker(leg_col, 0.2))
        feet(key, None)
    # the tail behind the haunch
    _tail(pen, sp, P, T, col, o, k)
    # far ear behind the head
    if sp.get("ears") and len(sp["ears"]) > 1:
        base, tip = sp["ears"][0]
        _ear(pen, [P(N(base)), P(N(tip))], f, k, darker(col, 0.15), name)
    # the torso, the neck and head and the near legs: one outline
    d = []
    if woolly:
        (cx, cy), rx, ry = sp["wool"]
        ring = []
        n = 13
        for i in range(n):       # the fleece: round bumps along an oval, a tuft reaching up the neck
            a = 2 * math.pi * (i + 0.5) / n
            ring.append(T((cx + math.cos(a) * rx, cy + math.sin(a) * ry)))
        ring.insert(13, T((cx + rx * 1.02, cy - ry * 0.75)))
        body_d = _scallops([P(p) for p in ring])
        legs_d = " ".join(leg_shape(kk) for kk in ("nh", "nf"))
        pen.silhouette(legs_d, leg_col)
        feet("nh", None)
        feet("nf", None)
        pen.silhouette(_loop([P(N(p)) for p in sp["neck"]]), fk.ANIMALS[name]["face"])
        pen.silhouette(body_d, col)
        _sheep_head(pen, sp, P, N, f, k, col, name, o)
    else:
        d.append(_loop([P(T(p)) for p in sp["body"]]))
        if sp.get("neck"):
            d.append(_loop([P(N(p)) for p in sp["neck"]]))
        for kk in ("nh", "nf"):
            d.append(leg_shape(kk))
        pen.silhouette(" ".join(d), col)
        if sp.get("belly"):
            bl = [T(p) for p in ((-30, -44), (-6, -40), (22, -42), (10, -47), (-22, -47))]
            pen.flat(_loop([P(p) for p in bl]), sp["belly"], op=0.7)
        if sp.get("creases", True):
            _creases(pen, sp, P, T, legs, k, col)
        feet("nh", None)
        feet("nf", None)
        if sp.get("cross"):
            pen.line(f"M{_pt(P(T((-28, -70))))} Q{_pt(P(T((-4, -70))))} {_pt(P(T((14, -70))))} "
                     f"M{_pt(P(T((10, -70))))} L{_pt(P(T((6, -58))))}", darker(col, 0.28), w=1.3 * k)
        if sp.get("neck"):
            _head(pen, sp, P, N, f, k, col, name, o)
        else:
            _cat_head(pen, sp, P, N, T, f, k, col, name, o)
    # harness, saddle, crown and the fire of a horse of fire
    _gear(pen, sp, P, T, N, f, k, col, name, o)
    # the box: everything drawn, with the ears' tips and the tail
    allp = [P(T(p)) for p in (sp["body"] or [])] + [P(N(p)) for p in sp.get("neck") or []]
    for key in legs:
        allp += [P(p) for p in legs[key]]
    if sp.get("paws"):
        allp += [P(N(_add(sp["head"], (dx, dy)))) for dx, dy in ((-16, 0), (18, 0), (0, -18), (0, 18))]
    if woolly:
        (cx, cy), rx, ry = sp["wool"]
        allp += [P(T((cx + dx, cy + dy))) for dx, dy in ((-rx, 0), (rx, 0), (0, -ry), (0, ry))]
    for base, tip in sp.get("ears", []):
        allp.append(P(N(tip)))
    allp.append((x, y))
    pen.mark(*allp)
    if sp.get("seat") is None:
        return None
    s = T(sp["seat"])
    return (f * s[0] * k, s[1] * k)


def _scallops(ring):
    """A fleece's outline: a round bump of wool between each two points of the ring."""
    sweep = 1 if _area(ring) > 0 else 0
    d = f"M{_pt(ring[0])}"
    for i in range(1, len(ring) + 1):
        p, q = ring[i - 1], ring[i % len(ring)]
        r = fk._len((q[0] - p[0], q[1] - p[1])) * 0.56
        d += f" A{num(r)} {num(r)} 0 0 {sweep} {_pt(q)}"
    return d + " Z"


def _ear(pen, pts, f, k, colour, name):
    b, t = pts
    w = 2.6 if name == "donkey" else 1.8
    u = fk._unit((t[0] - b[0], t[1] - b[1]))
    n = (-u[1], u[0])
    m = _add(_add(b, u, fk._len((t[0] - b[0], t[1] - b[1])) * 0.45), n, 0)
    ring = [_add(b, n, w * k), _add(m, n, w * 1.25 * k), t, _add(m, n, -w * 1.1 * k), _add(b, n, -w * k)]
    pen.fill(spline_loop(ring), colour)


def _creases(pen, sp, P, T, legs, k, col):
    """Where the near legs meet the body: the elbow's fold and the stifle's line down the flank."""
    ink = darker(col, 0.42)
    nf, nh = legs["nf"], legs["nh"]
    top_f, top_h = nf[0], nh[0]
    fw = sp["fore"]["w"][0][3]
    hw = sp["hind"]["w"][0][2]
    a = (top_f[0] - fw * 0.6, top_f[1] + 2)
    b = (top_f[0] - fw * 0.95, top_f[1] + 9)
    pen.line(f"M{_pt(P(a))} Q{_pt(P((a[0] - 1, a[1] + 5)))} {_pt(P(b))}", ink, w=pen.lw * 0.8)
    c = (top_h[0] + hw * 0.55, top_h[1] - 10)
    e = (top_h[0] + hw * 0.45, top_h[1] + 8)
    pen.line(f"M{_pt(P(c))} Q{_pt(P((c[0] + 4, c[1] + 9)))} {_pt(P(e))}", ink, w=pen.lw * 0.8)


def _tail(pen, sp, P, T, col, o, k):
    tail = sp.get("tail")
    root = T(sp["body"][0]) if sp["body"] else T((sp["wool"][0][0] - sp["wool"][1] * 0.95, sp["wool"][0][1] - 2))
    mane = o.get("mane", fk.ANIMALS.get("horse")["col"] if False else None) or darker(col, 0.45)
    if tail == "long" and o.get("fire"):
        return      # a horse of fire streams flame instead of hair
    if tail == "long":
        ring = [root, T((-56, -76)), T((-60, -52)), T((-56, -34)), T((-51, -36)), T((-53, -56)), T((-48, -74))]
        ring = [(p[0], min(p[1], -2.0)) for p in ring]      # lying, it lies along the ground
        if _pose_of(o) == "gallop":
            ring = [root, T((-62, -84)), T((-78, -80)), T((-90, -70)), T((-80, -70)), T((-64, -74)), T((-48, -76))]
        pen.silhouette(spline_loop([P(p) for p in ring]), mane)
    elif tail in ("tuft", "rope", "lion"):
        if tail == "lion":
            pts = [root, T((-64, -36)), T((-68, -18)), T((-62, -10))]
        elif tail == "tuft":
            pts = [root, T((-46, -54)), T((-48, -40))]
        else:
            pts = [root, T((-56, -84)), T((-56, -62))]
        pts = [(p[0], min(p[1], -7.0)) for p in pts]      # lying, the tail (and its tuft) rests on the ground
        d = f"M{_pt(P(pts[0]))} " + smooth([P(p) for p in pts])
        pen.line(d, INK, w=2.6 * k)
        pen.line(d, col, w=1.5 * k)
        end = P(pts[-1])
        tuft = o.get("mane") or fk.ANIMALS.get("lion")["mane"] if tail == "lion" else darker(col, 0.4)
        pen.fill(ellipse_d(end[0], end[1] + 2 * k, 2.6 * k, 4.0 * k), tuft)
    elif tail == "wool":
        pen.fill(ellipse_d(*P(root), 4 * k, 5 * k), col)


def _head(pen, sp, P, N, f, k, col, name, o):
    """A horse's, donkey's or camel's face: the jaw's round, the eye under its brow, the nostril,
    the mouth, the ear(s) and the mane."""
    ink = darker(col, 0.45)
    if sp.get("jaw"):
        j = [P(N(p)) for p in sp["jaw"]]
        pen.line(f"M{_pt(j[0])} Q{_pt(j[1])} {_pt(j[2])}", ink, w=pen.lw * 0.8)
    if sp.get("muzzle"):
        m = P(N((sp["nostril"][0] - 3, sp["nostril"][1] + 2)))
        pen.flat(ellipse_d(m[0], m[1], 6 * k, 4.6 * k), sp["muzzle"], op=0.9)
    n = P(N(sp["nostril"]))
    pen.fill(ellipse_d(n[0], n[1], 1.3 * k, 1.0 * k, 30 * f), darker(col, 0.6), outline=False, shade=False)
    m0, m1 = (P(N(p)) for p in sp["mouth"])
    pen.line(f"M{_pt(m0)} L{_pt(m1)}", ink, w=pen.lw * 0.8)
    e = P(N(sp["eye"]))
    if o.get("asleep") or o.get("face_calm"):
        pen.line(f"M{_pt(_add(e, (-1.4 * k, 0)))} q{num(1.4 * k)} {num(1.1 * k)} {num(2.8 * k)} 0", w=pen.lw)
    else:
        pen.fill(ellipse_d(e[0], e[1], 1.7 * k, 1.9 * k), "#2a1a12", outline=False, shade=False)
        pen.flat(ellipse_d(e[0] + f * 0.5 * k, e[1] - 0.6 * k, 0.55 * k, 0.55 * k), "#ffffff")
        pen.line(f"M{_pt(_add(e, (-f * 2.2 * k, -2.0 * k)))} Q{_pt(_add(e, (0, -3.4 * k)))} {_pt(_add(e, (f * 2.4 * k, -1.6 * k)))}",
                 ink, w=pen.lw * 0.8)
    ears = sp.get("ears", [])
    if ears:
        base, tip = ears[-1]
        _ear(pen, [P(N(base)), P(N(tip))], f, k, col, name)
    for i, (base, mid, tip) in enumerate(sp.get("ox_horns", [])):   # an ox's two horns, the far one in shade
        a, b, c = (P(N(q)) for q in (base, mid, tip))
        hd = f"M{_pt(a)} Q{_pt(b)} {_pt(c)}"
        pen.line(hd, INK, w=4.0 * k)
        pen.line(hd, "#e8dcc0" if i else "#c8b898", w=2.4 * k)
    mane = o.get("mane") or darker(col, 0.45)
    if sp.get("mane") == "crest" and not o.get("fire"):       # the mane along the crest, its lower edge in locks, and the forelock
        crest = [(46, -128), (38, -120), (28, -106), (16, -92), (6, -86), (12, -84), (17, -88), (20, -84), (25, -95),
                 (29, -92), (33, -105), (37, -103), (41, -115), (45, -116)]
        pen.silhouette(spline_loop([P(N(p)) for p in crest]), mane)
        fl = [(47, -129), (53, -126), (56, -119), (52, -121), (49, -124)]
        pen.fill(spline_loop([P(N(p)) for p in fl]), mane)
    elif sp.get("mane") == "brush":
        pts = [P(N(p)) for p in ((40, -100), (30, -92), (18, -78), (6, -70))]
        d = f"M{_pt(pts[0])} " + smooth(pts)
        pen.line(d, INK, w=4.2 * k)
        pen.line(d, darker(col, 0.42), w=2.8 * k)


def _cat_head(pen, sp, P, N, T, f, k, col, name, o):
    """A lion's or lioness's head (the kit's own drawing) set on the torso and turned with it."""
    hc = N(sp["head"])
    mane = o.get("mane", fk.ANIMALS["lion"]["mane"])
    if sp.get("mane"):      # the mane over the shoulders, under the head's own ruff
        sh = [T(p) for p in ((8, -60), (24, -66), (38, -62), (44, -46), (40, -30), (30, -28), (22, -40), (10, -50))]
        pen.silhouette(spline_loop([P(p) for p in sh]), darker(mane, 0.06))

    def HP(dx, dy):         # the kit's lion head frame (centre 44, -52) put on this head
        return P((hc[0] + (dx - 44), hc[1] + (dy + 52)))
    fk._lion_head(pen, HP, k, o.get("face", col), mane, o, lioness=name == "lioness")


def _sheep_head(pen, sp, P, N, f, k, col, name, o):
    face = fk.ANIMALS[name]["face"]
    hc = sp["head_c"]
    # the ear out to the side and back, the eye and nostril on the dark face
    ear = [P(N(p)) for p in ((hc[0] - 2, hc[1] - 4), (hc[0] - 8, hc[1] - 3), (hc[0] - 11, hc[1] + 1), (hc[0] - 3, hc[1] - 1))]
    pen.fill(spline_loop(ear), lighter(face, 0.12))
    e = P(N(sp["eye"]))
    pen.flat(ellipse_d(e[0], e[1], 0.8 * k, 0.9 * k), "#f0e6d0")
    pen.flat(ellipse_d(e[0] + f * 0.2 * k, e[1], 0.45 * k, 0.55 * k), INK)
    n = P(N(sp["nostril"]))
    pen.flat(ellipse_d(n[0], n[1], 0.6 * k, 0.45 * k), INK)
    if sp.get("horns"):
        c = P(N((hc[0] - 4, hc[1] - 2)))
        r = 4.6 * k
        d = (f"M{_pt((c[0] + f * r * 0.2, c[1] - r))} a{num(r)} {num(r)} 0 1 {0 if f > 0 else 1} {num(-f * r * 0.3)} {num(r * 1.9)} "
             f"a{num(r * 0.55)} {num(r * 0.55)} 0 1 {0 if f > 0 else 1} {num(f * r * 0.5)} {num(-r * 0.9)}")
        pen.line(d, INK, w=r * 0.62)
        pen.line(d, "#cdb98e", w=r * 0.42)


def _gear(pen, sp, P, T, N, f, k, col, name, o):
    if name != "horse" and name != "donkey":
        if o.get("fire"):
            pass
        return
    hc = o.get("harness_colour", "#7a2a22")
    nose = sp["nostril"]
    if o.get("harness") or o.get("bridle"):
        # headstall: noseband and cheek strap; reins back to the withers unless the horse is led
        nb = [(nose[0] - 8, nose[1] - 4), (nose[0] + 2, nose[1] - 1)]
        cheek = [(sp["eye"][0] - 5, sp["eye"][1] - 8), (nose[0] - 7, nose[1] - 3)]
        d = f"M{_pt(P(N(nb[0])))} L{_pt(P(N(nb[1])))} M{_pt(P(N(cheek[0])))} L{_pt(P(N(cheek[1])))}"
        if o.get("reins", True):
            w = T(sp["seat"])
            d += f" M{_pt(P(N((nose[0] - 7, nose[1] + 2))))} Q{_pt(P(N((nose[0] - 20, nose[1] + 16))))} {_pt(P((w[0] + 14, w[1] + 4)))}"
        pen.line(d, hc, w=1.6 * k)
        bit = P(N((nose[0] - 7, nose[1] + 2)))
        pen.fill(ellipse_d(bit[0], bit[1], 1.5 * k, 1.5 * k), "#c9a040", shade=False)
    if o.get("saddle"):
        sc = o.get("saddle_colour", "#7a3a8c")
        sx, sy = sp["seat"]
        cloth = [T(p) for p in ((sx - 18, sy + 2), (sx, sy - 1), (sx + 16, sy + 2), (sx + 14, sy + 26), (sx - 16, sy + 26))]
        pen.fill("M" + " L".join(_pt(P(p)) for p in cloth) + " Z", sc)
        fr = [T(p) for p in ((sx - 16, sy + 23), (sx + 14, sy + 23))]
        pen.line(f"M{_pt(P(fr[0]))} L{_pt(P(fr[1]))}", "#e2b23a", w=1.4 * k)
    if o.get("crown"):      # the royal crown set on its head between the ears (Ester 6:8)
        base = sp["ears"][0][0]
        c0 = P(N((base[0] + 3, base[1] - 1)))
        cw, ch = 5.5 * k, 4.2 * k
        pen.fill(f"M{num(c0[0] - cw)} {num(c0[1])} L{num(c0[0] - cw)} {num(c0[1] - ch)} L{num(c0[0] - cw / 2)} {num(c0[1] - ch * 0.55)} "
                 f"L{num(c0[0])} {num(c0[1] - ch * 1.15)} L{num(c0[0] + cw / 2)} {num(c0[1] - ch * 0.55)} L{num(c0[0] + cw)} {num(c0[1] - ch)} "
                 f"L{num(c0[0] + cw)} {num(c0[1])} Z", o.get("crown") if isinstance(o.get("crown"), str) else "#e2b23a")
        pen.flat(ellipse_d(c0[0], c0[1] - ch * 0.35, 0.9 * k, 0.9 * k), "#c0392b")
    if o.get("fire"):       # a horse of fire: its mane and tail are flames streaming back off it
        crest = [N(p) for p in ((47, -128), (38, -118), (28, -104), (16, -90), (4, -84))]
        tail = [T(p) for p in ((-44, -82), (-54, -80), (-64, -74))]
        for line, n, ln in ((crest, 5, 13), (tail, 3, 16)):
            for col, sc, outline in (("#e8502a", 1.0, True), ("#fbd04a", 0.55, False)):
                pts = []
                for i in range(len(line) - 1):
                    a, b = line[i], line[i + 1]
                    for t in (0.0, 0.5):
                        q = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
                        pts.append(q)
                        tip = (q[0] - ln * sc * (0.9 if line is crest else 1.0), q[1] - ln * sc * (0.55 if line is crest else 0.2) - 2)
                        pts.append(tip)
                pts.append(line[-1])
                back = [(p[0] + 1.5, p[1] + 3 * sc) for p in reversed(line)]
                ring = [P(p) for p in pts + back]
                pen.fill(spline_loop(ring), col, outline=outline, shade=False)
