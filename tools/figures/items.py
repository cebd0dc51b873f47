"""What the heroine gathers and the effects round her: "apple", "flor", "conejo", "nube",
"polvo" (all in the red set).

Sizes, in stage units as the game draws them:
- apple: drawn at 1. A rosy apple 23 across and 25 tall, centred on its origin, in a soft glow
  of radius 17 (31 across where it shows): its collision circle has radius 12 at the origin.
  The head-up counter lays three of them side by side by their width.
- flor: drawn at 1.8. The flower head is 23 across (petals of 6.4 design units), centred on
  the origin, on a short stem; its glow reaches 18 out. It has no collision circle: she
  picks it within 25 of its origin and draws it to her within 35.
- conejo: drawn at 1.2 (and described at size 0.8), feet on the origin: 22 wide, 15 tall to
  the crown, 31 with the ears; a little shorter than the heroine's 34. Its circle (radius 13
  at its feet) covers the body.
- nube: drawn at 1. A small storm cloud 39 x 27 centred on the origin, circle radius 15.
- polvo: drawn at 0.8 with its origin on the planet's surface under her feet: puffs that
  start at her shoes and roll out 22 stage units to each side while they fade. Authored to
  last 0.4 s; the game plays it at half speed and also fades the whole puff over 0.8 s.
"""

import math

from figkit import Armature, Part, leaf_d, mix, polar, pt, smooth_d, sparkle_d

INK = "#24163a"
CREAM = "#fff6e4"


# ------------------------------------------------------------------ apple

def _apple_body(p, cx, cy, r):
    body = (f"M{pt(cx, cy - r * 0.62)}C{pt(cx + r * 0.45, cy - r * 1.0)} {pt(cx + r * 1.12, cy - r * 0.7)} "
            f"{pt(cx + r * 1.0, cy + r * 0.05)}C{pt(cx + r * 0.92, cy + r * 0.7)} {pt(cx + r * 0.45, cy + r * 1.02)} "
            f"{pt(cx, cy + r * 0.86)}C{pt(cx - r * 0.45, cy + r * 1.02)} {pt(cx - r * 0.92, cy + r * 0.7)} "
            f"{pt(cx - r * 1.0, cy + r * 0.05)}C{pt(cx - r * 1.12, cy - r * 0.7)} {pt(cx - r * 0.45, cy - r * 1.0)} "
            f"{pt(cx, cy - r * 0.62)}Z")
    fill = p.radial(cx - r * 0.35, cy - r * 0.3, r * 1.5, [(0, "#ff9a9a"), (0.4, "#e2484f"), (1, "#92203a")])
    p.path(body, fill=fill, stroke=INK, sw=r * 0.12)
    p.ellipse(cx - r * 0.45, cy - r * 0.28, r * 0.2, r * 0.32, 20, fill="#ffffff", fop=0.55)
    p.path(f"M{pt(cx, cy - r * 0.55)}Q{pt(cx - r * 0.05, cy - r * 0.9)} {pt(cx + r * 0.12, cy - r * 1.12)}",
           stroke="#5a3420", sw=r * 0.13)
    p.path(leaf_d(cx + r * 0.05, cy - r * 0.85, 62, r * 0.7, r * 0.38, 0.1), fill="#6cc04a", stroke=INK, sw=r * 0.08)


def apple():
    a = Armature("apple", detail=1.5)
    a.bone("apple")
    glow = Part("glow")
    glow.glow(0, 0, 17, "#ffe7a0", 0.6, inner=0.45)
    body = Part("apple")
    _apple_body(body, 0, 1.2, 11.4)
    a.slot("glow", "apple", glow)
    a.slot("apple", "apple", body)
    return a


# ------------------------------------------------------------------ flower

PETAL_R = 6.4


def _petal(name):
    """One petal, from the flower's heart (origin) outwards (up)."""
    p = Part(name)
    r = PETAL_R
    d = (f"M{pt(0, 0)}C{pt(*polar(0, 0, r * 1.2, -34))} {pt(*polar(0, 0, r * 1.35, 34))} {pt(0, 0)}Z")
    p.path(d, fill=p.radial(0, 0, r * 1.2, [(0.2, "#ffd6e8"), (1, "#f06aa4")]), stroke=INK, sw=0.75)
    p.path(f"M{pt(0, -r * 0.3)}L{pt(0.4, -r * 0.75)}", stroke="#ffffff", sw=0.6, sop=0.7)
    return p


def flor():
    a = Armature("flor", detail=2.0)
    a.bone("flower")
    a.bone("stem", "flower", y=2)
    a.bone("head", "flower")
    petals = []
    for i in range(5):
        b = a.bone(f"petal{i}", "head", rotation=i * 72)
        petals.append(b)
    a.bone("heart", "head")
    sparks = []
    for i in range(4):
        sparks.append(a.bone(f"spark{i}", "flower"))

    glow = Part("glow")
    glow.glow(0, 0, 10, "#ffe0f0", 0.75, inner=0.35)
    stem = Part("stem")
    stem.path(f"M{pt(0, 0)}Q{pt(-1.1, 4.5)} {pt(0.2, 9.5)}", stroke=INK, sw=2.4)
    stem.path(f"M{pt(0, 0)}Q{pt(-1.1, 4.5)} {pt(0.2, 9.5)}", stroke="#5aa83c", sw=1.2)
    stem.path(leaf_d(-0.2, 6.5, -62, 6, 3.3), fill="#6cc04a", stroke=INK, sw=0.6)
    stem.path(leaf_d(-0.3, 4.8, 58, 5.2, 2.9), fill="#6cc04a", stroke=INK, sw=0.6)
    heart = Part("heart")
    heart.circle(0, 0, PETAL_R * 0.36, fill="#ffcc3a", stroke=INK, sw=0.55)
    heart.circle(-0.7, -0.7, PETAL_R * 0.13, fill="#fff4c0")
    spark = Part("spark")
    spark.path(sparkle_d(0, 0, 3.2), fill="#fff4c8", stroke="#f06aa4", sw=0.4)

    a.slot("glow", "flower", glow, alpha=0.8)
    a.slot("stem", "stem", stem)
    petal = _petal("petal")
    for i, b in enumerate(petals):
        a.slot(f"petal{i}", b, petal)
    a.slot("heart", "heart", heart)
    for i, b in enumerate(sparks):
        a.slot(f"spark{i}", b, spark, alpha=0)

    idle = a.animation("idle-flor", 1.6, loop=True)
    idle.keys("head", "rotation", [(0, -8), (0.8, 8), (1.6, -8)])
    idle.keys("stem", "rotation", [(0, 5), (0.8, -5), (1.6, 5)])
    idle.keys("flower", "y", [(0, 0.6), (0.8, -0.6), (1.6, 0.6)])
    idle.keys("heart", "scaleX", [(0, 1), (0.4, 1.12), (0.8, 1), (1.2, 1.12), (1.6, 1)])
    idle.keys("heart", "scaleY", [(0, 1), (0.4, 1.12), (0.8, 1), (1.2, 1.12), (1.6, 1)])
    idle.slot("glow", [(0, 0.6), (0.8, 1), (1.6, 0.6)], ease="sineInOut")

    # Picked: the petals burst outwards and fade, the heart flashes, four sparkles fly off.
    crash = a.animation("crash-flor", 0.5, loop=False, fade_in=0.04)
    for i, b in enumerate(petals):
        dx, dy = polar(0, 0, 9, i * 72)
        crash.keys(b, "x", [(0, 0), (0.45, dx)], ease="quadOut")
        crash.keys(b, "y", [(0, 0), (0.45, dy)], ease="quadOut")
        crash.keys(b, "scaleX", [(0, 1), (0.45, 1.5)], ease="quadOut")
        crash.keys(b, "scaleY", [(0, 1), (0.45, 1.5)], ease="quadOut")
        crash.slot(f"petal{i}", [(0, 1), (0.12, 1), (0.34, 0)], ease="quadOut")
    crash.keys("heart", "scaleX", [(0, 1), (0.12, 1.6), (0.4, 0.2)], ease="quadOut")
    crash.keys("heart", "scaleY", [(0, 1), (0.12, 1.6), (0.4, 0.2)], ease="quadOut")
    crash.slot("heart", [(0, 1), (0.25, 1), (0.4, 0)])
    crash.keys("flower", "scaleX", [(0, 1), (0.5, 1)])
    crash.keys("stem", "y", [(0, 0), (0.4, 4)], ease="quadIn")
    crash.slot("stem", [(0, 1), (0.3, 0)])
    crash.slot("glow", [(0, 1), (0.1, 1), (0.45, 0)])
    for i, b in enumerate(sparks):
        dx, dy = polar(0, 0, 16, 45 + 90 * i)
        crash.keys(b, "x", [(0, 0), (0.5, dx)], ease="quadOut")
        crash.keys(b, "y", [(0, 0), (0.5, dy)], ease="quadOut")
        crash.keys(b, "rotation", [(0, 0), (0.5, 90)], ease="quadOut")
        crash.slot(f"spark{i}", [(0, 0), (0.08, 1), (0.3, 1), (0.5, 0)])
    return a


# ------------------------------------------------------------------ rabbit

FUR = ("#ffffff", "#e4dcef", "#c9bedb")
PINK = "#f7a9c4"


def _ear(name, back):
    """A long ear from its root (origin) upwards."""
    p = Part(name)
    hi, mid, lo = FUR
    col = p.linear(-2, 0, 2, -12, [(0, lo if back else mid), (1, mid if back else hi)])
    p.path(smooth_d([(-1.8, 0.5), (-2.6, -5), (-1.6, -10.5), (0.6, -12.2), (2.2, -10), (2.2, -4.5), (1.6, 0.6)]),
           fill=col, stroke=INK, sw=0.8)
    p.path(smooth_d([(-0.9, -0.6), (-1.3, -5), (-0.6, -9.4), (0.6, -10.2), (1.2, -8.4), (1.1, -4), (0.6, -0.6)]),
           fill=mix(PINK, INK, 0.25) if back else PINK)
    return p


def _rabbit_body(name):
    """Sitting body, feet on the origin, facing right; the neck at (2, -12)."""
    p = Part(name)
    hi, mid, lo = FUR
    d = smooth_d([(-8.5, -0.4), (-10, -5.5), (-7.5, -11), (-1.5, -13.5), (4.5, -12), (6.8, -7), (8.8, -1.5),
                  (6.4, 0.4), (0, 0.6)])
    p.path(d, fill=p.linear(0, -14, 0, 0, [(0, hi), (1, mid)]), stroke=INK, sw=0.9)
    # Haunch and belly shading, a hind foot along the ground.
    p.path(smooth_d([(-8.6, -2), (-8.4, -7.6), (-3.6, -8.2), (-1.6, -4), (-3.8, -0.6)]), fill=lo, fop=0.55)
    p.path(smooth_d([(-7.2, 0.3), (-6.8, -1.6), (-1.5, -2), (2.6, -1.1), (2.4, 0.5)]), fill=hi, stroke=INK, sw=0.7)
    return p


def _rabbit_head(name):
    """Head round its neck joint (origin), looking right."""
    p = Part(name)
    hi, mid, lo = FUR
    d = smooth_d([(-5.2, -1.5), (-4.2, -6.6), (0.8, -8.6), (5.6, -6.4), (7.6, -2.2), (6.2, 1.6), (1.2, 2.8),
                  (-3.6, 2)])
    p.path(d, fill=p.radial(1.5, -4.5, 9, [(0, hi), (0.75, hi), (1, mid)]), stroke=INK, sw=0.9)
    p.ellipse(4.2, 0.0, 1.7, 1.1, fill=PINK, fop=0.85)          # cheek
    p.ellipse(7.3, -2.4, 0.9, 0.7, fill="#e0607e")              # nose
    p.path(f"M{pt(6.6, -0.9)}Q{pt(6.4, 0.4)} {pt(5.4, 0.5)}", stroke=INK, sw=0.5)  # mouth
    return p


def _eyes_open(name):
    p = Part(name)
    p.ellipse(3.2, -3.6, 1.05, 1.35, fill=INK)
    p.circle(3.5, -4.1, 0.4, fill="#ffffff")
    return p


def _eyes_happy(name):
    p = Part(name)
    p.path(f"M{pt(2, -3.3)}Q{pt(3.2, -5.2)} {pt(4.4, -3.3)}", stroke=INK, sw=0.75)
    return p


def _rabbit_tail(name):
    p = Part(name)
    p.circle(0, 0, 2.4, fill=CREAM, stroke=INK, sw=0.7)
    p.circle(-0.5, -0.6, 1, fill="#ffffff")
    return p


def _rabbit_paw(name):
    p = Part(name)
    p.path(smooth_d([(-1.2, -0.4), (1.2, -0.6), (1.6, 3.4), (0.4, 4.8), (-1.2, 4.2), (-1.6, 1.8)]),
           fill=FUR[0], stroke=INK, sw=0.7)
    return p


def _heart(name, col):
    p = Part(name)
    p.path(f"M{pt(0, 2.2)}C{pt(-3.6, -0.4)} {pt(-2.6, -3.6)} {pt(0, -1.8)}C{pt(2.6, -3.6)} {pt(3.6, -0.4)} {pt(0, 2.2)}Z",
           fill=col, stroke=INK, sw=0.5)
    return p


def conejo():
    a = Armature("conejo", size=0.8, detail=1.5)
    a.bone("body", y=-1.1)  # the hind foot's underside on the origin
    a.bone("tail", "body", x=-9, y=-3.5)
    a.bone("head", "body", x=2.4, y=-11.2)
    a.bone("earB", "head", x=-1.6, y=-6.8, rotation=-18)
    a.bone("earF", "head", x=0.8, y=-7.4, rotation=8)
    a.bone("paw", "body", x=4.6, y=-4.4)
    sparks = [a.bone(f"burst{i}", y=-9) for i in range(6)]

    a.slot("earB", "earB", _ear("earB", True))
    a.slot("tail", "tail", _rabbit_tail("tail"))
    a.slot("body", "body", _rabbit_body("body"))
    a.slot("paw", "paw", _rabbit_paw("paw"))
    a.slot("head", "head", _rabbit_head("head"))
    a.slot("eyes", "head", _eyes_open("eyes"))
    a.slot("eyesHappy", "head", _eyes_happy("eyesHappy"), visible=False)
    a.slot("earF", "earF", _ear("earF", False))
    heart = _heart("heart", "#f58fb8")
    twinkle = Part("twinkle")
    twinkle.path(sparkle_d(0, 0, 3), fill="#fff4c8", stroke="#e0a040", sw=0.4)
    for i, b in enumerate(sparks):
        a.slot(b, b, twinkle if i % 2 else heart, alpha=0)

    # Sitting: breathing, a twitch of the nose and of the front ear, a blink.
    idle = a.animation("conejo-idle", 1.6, loop=True, fade_in=0.1)
    idle.keys("body", "scaleY", [(0, 1), (0.8, 1.035), (1.6, 1)])
    idle.keys("body", "scaleX", [(0, 1), (0.8, 0.99), (1.6, 1)])
    idle.keys("head", "rotation", [(0, 0), (0.6, 0), (0.7, -4), (0.8, 1), (0.9, -3), (1.0, 0), (1.6, 0)])
    idle.keys("earF", "rotation", [(0, 0), (1.1, 0), (1.18, 14), (1.3, -4), (1.4, 0), (1.6, 0)])
    idle.keys("earB", "rotation", [(0, 0), (0.8, -5), (1.6, 0)])
    idle.keys("tail", "rotation", [(0, 0), (0.8, 10), (1.6, 0)])
    idle.slot("eyes", [(0, True), (1.45, False), (1.52, True)], channel="visible")
    idle.slot("eyesHappy", [(0, False), (1.45, True), (1.52, False)], channel="visible")

    # Happy: little hops, ears flopping, eyes smiling.
    happy = a.animation("conejo-happy", 0.5, loop=True, fade_in=0.1)
    happy.keys("body", "y", [(0, 0), (0.08, 0), (0.25, -6), (0.42, 0), (0.5, 0)], ease="sineInOut")
    happy.keys("body", "scaleY", [(0, 0.9), (0.08, 1.08), (0.25, 1.02), (0.42, 1.04), (0.5, 0.9)], ease="sineInOut")
    happy.keys("body", "scaleX", [(0, 1.1), (0.08, 0.95), (0.25, 1), (0.42, 0.98), (0.5, 1.1)], ease="sineInOut")
    happy.keys("earF", "rotation", [(0, 14), (0.25, -16), (0.5, 14)])
    happy.keys("earB", "rotation", [(0, 10), (0.25, -14), (0.5, 10)])
    happy.keys("head", "rotation", [(0, 4), (0.25, -5), (0.5, 4)])
    happy.keys("paw", "rotation", [(0, 10), (0.25, -40), (0.5, 10)])
    happy.slot("eyes", [(0, False)], channel="visible")
    happy.slot("eyesHappy", [(0, True)], channel="visible")

    # Reached: a high jump of joy, and hearts and twinkles burst out round it.
    boom = a.animation("conejo-explosion", 0.6, loop=False, fade_in=0.05)
    boom.keys("body", "y", [(0, 0), (0.22, -10), (0.44, 0), (0.6, 0)], ease="sineInOut")
    boom.keys("body", "scaleY", [(0, 0.85), (0.1, 1.12), (0.44, 0.88), (0.6, 0.9)], ease="sineInOut")
    boom.keys("body", "scaleX", [(0, 1.12), (0.1, 0.92), (0.44, 1.1), (0.6, 1.1)], ease="sineInOut")
    boom.keys("earF", "rotation", [(0, 20), (0.22, -24), (0.44, 16), (0.6, 14)])
    boom.keys("earB", "rotation", [(0, 16), (0.22, -20), (0.44, 12), (0.6, 10)])
    boom.keys("paw", "rotation", [(0, 0), (0.22, -70), (0.5, 10), (0.6, 10)])
    boom.keys("head", "rotation", [(0, 0), (0.22, -8), (0.6, 4)])
    boom.slot("eyes", [(0, False)], channel="visible")
    boom.slot("eyesHappy", [(0, True)], channel="visible")
    for i, b in enumerate(sparks):
        ang = -75 + 30 * i
        dx, dy = polar(0, 0, 20, ang)
        boom.keys(b, "x", [(0, 0), (0.55, dx)], ease="quadOut")
        boom.keys(b, "y", [(0, 0), (0.55, dy)], ease="quadOut")
        boom.keys(b, "scaleX", [(0, 0.4), (0.2, 1.3), (0.55, 1)], ease="quadOut")
        boom.keys(b, "scaleY", [(0, 0.4), (0.2, 1.3), (0.55, 1)], ease="quadOut")
        boom.slot(b, [(0, 0), (0.06, 1), (0.35, 1), (0.55, 0)])
    return a


# ------------------------------------------------------------------ smoke bomb

CLOUD = ("#b9b2cc", "#8a82a6", "#5c5478")


def _puff_d(circles):
    """The outline of a heap of circles: their union traced as one smooth path."""
    pts = []
    for ang in range(0, 360, 6):
        best = 0
        for (x, y, r) in circles:
            # Farthest point of this circle along the ray from the centre of the heap.
            ux, uy = math.sin(math.radians(ang)), -math.cos(math.radians(ang))
            b = x * ux + y * uy
            c = x * x + y * y - r * r
            disc = b * b - c
            if disc >= 0:
                best = max(best, b + math.sqrt(disc))
        pts.append((best * math.sin(math.radians(ang)), -best * math.cos(math.radians(ang))))
    return smooth_d(pts)


def nube():
    a = Armature("nube", detail=1.25)
    a.bone("cloud")
    a.bone("puffL", "cloud", x=-11, y=4)
    a.bone("puffR", "cloud", x=12, y=4)
    a.bone("face", "cloud", x=2, y=1)
    hi, mid, lo = CLOUD

    def puff(name, circles, light):
        p = Part(name)
        d = _puff_d(circles)
        p.path(d, fill=p.radial(-2, -6, 16, [(0, mix(hi, "#ffffff", 0.25) if light else hi), (0.7, mid), (1, lo)]),
               stroke=INK, sw=1.4)
        return p

    body = puff("body", [(0, -3, 10), (-7, 2, 8), (7, 2, 8.5), (0, 5, 7)], True)
    body.path(smooth_d([(-7, -7), (-2, -11.5), (4, -10.5), (0, -9.5)]), fill="#ffffff", fop=0.35)
    left = puff("puffL", [(0, 0, 6.5), (-3, 3, 4.5)], False)
    right = puff("puffR", [(0, 0, 6.5), (3, 3, 4.5)], False)
    face = Part("face")
    # Narrowed eyes looking right, and a sly grin: it means mischief.
    for ex in (-2.8, 3.2):
        face.ellipse(ex, -2, 1.9, 2.1, fill="#fff8e8", stroke=INK, sw=0.6)
        face.circle(ex + 0.8, -1.7, 1.05, fill=INK)
    face.path(f"M{pt(-5.2, -5.2)}L{pt(-1, -4.1)}M{pt(1.2, -4.1)}L{pt(5.4, -5.3)}", stroke=INK, sw=0.9)
    face.path(f"M{pt(-1.6, 2.2)}Q{pt(1.4, 4.4)} {pt(4.4, 1.6)}", stroke=INK, sw=0.8)
    shut = Part("faceShut")
    for ex in (-2.8, 3.2):
        shut.path(f"M{pt(ex - 1.8, -1.8)}Q{pt(ex, -0.6)} {pt(ex + 1.8, -1.8)}", stroke=INK, sw=0.8)
    shut.path(f"M{pt(-5.2, -5.2)}L{pt(-1, -4.1)}M{pt(1.2, -4.1)}L{pt(5.4, -5.3)}", stroke=INK, sw=0.9)
    shut.path(f"M{pt(-1.6, 2.2)}Q{pt(1.4, 4.4)} {pt(4.4, 1.6)}", stroke=INK, sw=0.8)
    haze = Part("haze")
    haze.glow(0, 1, 21, "#3a3258", 0.45, inner=0.5)

    a.slot("haze", "cloud", haze)
    a.slot("puffL", "puffL", left)
    a.slot("puffR", "puffR", right)
    a.slot("body", "cloud", body)
    a.slot("face", "face", face)
    a.slot("faceShut", "face", shut, visible=False)

    idle = a.animation("idle", 1.4, loop=True)
    idle.keys("cloud", "y", [(0, 1), (0.7, -1.5), (1.4, 1)])
    idle.keys("cloud", "scaleX", [(0, 1), (0.7, 1.05), (1.4, 1)])
    idle.keys("cloud", "scaleY", [(0, 1), (0.7, 0.96), (1.4, 1)])
    idle.keys("puffL", "scaleX", [(0, 1.1), (0.7, 0.9), (1.4, 1.1)])
    idle.keys("puffL", "scaleY", [(0, 1.1), (0.7, 0.9), (1.4, 1.1)])
    idle.keys("puffR", "scaleX", [(0, 0.9), (0.7, 1.1), (1.4, 0.9)])
    idle.keys("puffR", "scaleY", [(0, 0.9), (0.7, 1.1), (1.4, 0.9)])
    idle.keys("face", "x", [(0, -0.5), (0.7, 1), (1.4, -0.5)])
    idle.slot("face", [(0, True), (1.1, False), (1.2, True)], channel="visible")
    idle.slot("faceShut", [(0, False), (1.1, True), (1.2, False)], channel="visible")
    idle.slot("haze", [(0, 0.7), (0.7, 1), (1.4, 0.7)], ease="sineInOut")
    return a


# ------------------------------------------------------------------ landing dust

DUST = ("#f4e8dc", "#d2c0b2", "#a08e8a")


def polvo():
    """Puffs on bones that start at her shoes; the origin is the surface."""
    a = Armature("polvo", detail=1.0)
    a.bone("dust")
    hi, mid, lo = DUST
    puffs = [(-1, 7.5, 0.0), (1, 7.5, 0.0), (-1, 5.5, 0.04), (1, 5.5, 0.04), (-1, 4, 0.08), (1, 4, 0.08)]
    parts = {}
    for i, (side, r, delay) in enumerate(puffs):
        b = a.bone(f"puff{i}", "dust", x=side * 2, y=-r * 0.3)
        key = round(r, 1)
        if key not in parts:
            p = Part(f"puff{key:g}")
            p.circle(0, 0, r, fill=p.radial(-r * 0.3, -r * 0.35, r * 1.3, [(0, hi), (0.6, mid), (1, lo)]),
                     stroke=mix(lo, INK, 0.35), sw=0.8, sop=0.6)
            p.circle(-r * 0.3, -r * 0.35, r * 0.35, fill="#ffffff", fop=0.4)
            parts[key] = p
        a.slot(b, b, parts[key], alpha=0)
    anim = a.animation("polvo", 0.4, loop=False)
    for i, (side, r, delay) in enumerate(puffs):
        b = f"puff{i}"
        reach = {7.5: 16, 5.5: 26, 4: 34}[r]
        rise = -0.85 * r  # the puffs grow upwards: their undersides stay on the ground
        hold = [(0, None)] if delay else []

        def seq(start, *rest):
            return [(t, start if v is None else v) for t, v in hold] + [(delay, start)] + list(rest)
        anim.keys(b, "x", seq(0, (0.4, side * reach)), ease="quadOut")
        anim.keys(b, "y", seq(0, (0.4, rise)), ease="quadOut")
        anim.keys(b, "scaleX", seq(0.3, (0.25, 1.1), (0.4, 1.3)), ease="quadOut")
        anim.keys(b, "scaleY", seq(0.3, (0.25, 1.0), (0.4, 1.2)), ease="quadOut")
        if delay:
            anim.slot(b, seq(0, (delay + 0.05, 1), (0.22, 0.9), (0.4, 0)), ease="quadIn")
        else:
            anim.slot(b, [(0, 0.9), (0.05, 1), (0.22, 0.9), (0.4, 0)], ease="quadIn")
    return a
