"""The heroine "Velisse", her shadow double "velisse.sombra" and her jump arrow "arrow".

Sizes (design units = skeleton units unless the armature has a size):
- Velisse stands with her feet on the armature's origin, facing right (the way she runs on a
  planet turning clockwise). She is 43 units tall: shoes to hood top. The game draws her at
  0.4 x ATLAS_SCALE = 0.8, so she is 34 stage units tall (30 wide with her cape streaming);
  her body circle (radius 8, centred 5 ahead of and 20 above her feet) covers her from the
  knees to her eyes, the foot circle (radius 5 at the feet) her shoes.
- velisse.sombra is the same figure at size 2: the game draws it at 0.4 without ATLAS_SCALE,
  so on screen the shadow is exactly her size. Its circle (radius 13, 10 above its feet)
  covers it from the shoes to the chest.
- arrow: 25 x 35 units, centred on its origin, pointing up (out of the planet), in a glow. The
  game draws it at 0.6, 50 units above her feet: 19 x 22 stage units over her hood.

Run: one stride pair every 0.4 s. On a planet of diameter 160 she covers 140 units a second
(100 degrees a second round a radius of 80), so each stride is some 28 units, a little under
her height: the quick, light run of a child.
"""

from figkit import Armature, Part, mix, pt, smooth_d

INK = "#24163a"

HEROINE = dict(
    ink=INK,
    cape="#e3122b", cape_hi="#ff5060", cape_dark="#a00c24", lining="#7a0a20",
    skin="#ffdcc4", skin_dark="#f0b89c", cheek="#f28a94", hair="#6b3a26", hair_hi="#94573a",
    eye="#24163a", glint="#ffffff", mouth="#a0403c",
    dress="#fff3e0", dress_dark="#e6cdb0", trim="#c2455a",
    leg="#3b2540", leg_hi="#5a3d62", shoe="#5c2a1c", shoe_hi="#8a4a30",
    sleeve="#fff3e0", sleeve_dark="#e0c4a6",
)

SHADOW = dict(
    ink="#07060f",
    cape="#2e2448", cape_hi="#54477e", cape_dark="#1a142e", lining="#120e22",
    skin="#5d577e", skin_dark="#474167", cheek="#6e6294", hair="#1c1630", hair_hi="#2e2648",
    eye="#a8f4ff", glint="#ffffff", mouth="#262040", halo="#b4aaf0", eye_glow="#7fe8ff",
    dress="#453e66", dress_dark="#342e52", trim="#6d5fa8",
    leg="#17122a", leg_hi="#2a2342", shoe="#120e20", shoe_hi="#2a2440",
    sleeve="#453e66", sleeve_dark="#342e52",
)


# ------------------------------------------------------------------ parts

def head(P, name, face="smile"):
    """Origin at the neck. Head centre (1, -9.5); the hood frames a three-quarter face that
    looks to the right. The play figure smiles; the story's poses give her other faces:
    scared (round eyes, raised brows, open mouth), worried (knit brows, a flat mouth), glad
    (eyes shut with joy, an open smile), relieved (eyes shut, a soft smile) and back (seen
    from behind: only the hood)."""
    p = Part(name)
    cx, cy = 1.0, -9.5
    # Hood: round, with a soft point at the back of the head and a fold down the nape.
    hood = smooth_d([(cx + 11, cy - 1), (cx + 8.5, cy - 8), (cx + 1.5, cy - 11.3), (cx - 5.5, cy - 10),
                     (cx - 10, cy - 8.6), (cx - 13.2, cy - 7.4), (cx - 11.4, cy - 2), (cx - 10.5, cy + 3),
                     (cx - 6, cy + 9.5), (cx + 2, cy + 10.5), (cx + 9, cy + 6.5)])
    p.path(hood, fill=p.radial(cx + 2, cy - 4, 14, [(0, P["cape_hi"]), (0.55, P["cape"]), (1, P["cape_dark"])]),
           stroke=P["ink"], sw=1.5, halo=P.get("halo"), halo_width=0.8)
    if face == "back":
        # From behind the hood hides her head: its fold and the soft point of the crown.
        p.path(f"M{pt(cx - 10, cy - 7)}Q{pt(cx - 2, cy - 2)} {pt(cx - 3, cy + 9)}", stroke=P["cape_dark"], sw=1.1)
        p.path(smooth_d([(cx - 6, cy - 8.6), (cx + 0.5, cy - 10.4), (cx + 6.5, cy - 8.2), (cx + 0.5, cy - 9.2)]),
               fill="#ffffff", fop=0.25)
        return p
    # Shadowed lining inside the hood, round the face.
    p.circle(cx + 2.6, cy + 0.4, 8.6, fill=P["lining"])
    # Face.
    fx, fy = cx + 3.2, cy + 0.8
    p.circle(fx, fy, 7.4, fill=p.radial(fx - 1, fy - 2, 9, [(0, mix(P["skin"], "#ffffff", 0.25)), (0.7, P["skin"]),
                                                            (1, P["skin_dark"])]))
    # Hair: a fringe under the hood's brim and a lock at the side.
    fringe = smooth_d([(fx - 7.6, fy - 0.5), (fx - 6, fy - 6), (fx + 0, fy - 8.2), (fx + 6.5, fy - 5.5),
                       (fx + 7.2, fy - 2.5), (fx + 4, fy - 4.4), (fx + 1.5, fy - 3.2), (fx - 1, fy - 4.6),
                       (fx - 3.6, fy - 3.4), (fx - 5.4, fy + 1.5)])
    p.path(fringe, fill=p.linear(fx, fy - 8, fx, fy - 2, [(0, P["hair_hi"]), (1, P["hair"])]))
    # Hood brim over the fringe.
    brim = smooth_d([(cx - 7.5, cy + 1), (cx - 5.5, cy - 6.8), (cx + 2.5, cy - 9.2), (cx + 9.5, cy - 5.8),
                     (cx + 11, cy - 1), (cx + 8.6, cy - 4.3), (cx + 2.5, cy - 7.4), (cx - 4.4, cy - 5.2)])
    p.path(brim, fill=P["cape"], stroke=P["ink"], sw=0.9)
    # Eyes (three-quarter view: the far eye a little smaller), glints, cheeks, smile.
    if P.get("eye_glow"):
        p.glow(fx + 2.6, fy + 0.5, 6, P["eye_glow"], 0.45)
    if face in ("glad", "relieved"):
        # Eyes shut in two arcs.
        lift = -0.6 if face == "glad" else 0.4
        p.path(f"M{pt(fx - 0.6, fy + 0.8)}Q{pt(fx + 0.6, fy + lift - 0.6)} {pt(fx + 1.8, fy + 0.8)}"
               f"M{pt(fx + 3.6, fy + 0.6)}Q{pt(fx + 4.6, fy + lift - 0.8)} {pt(fx + 5.6, fy + 0.6)}",
               stroke=P["eye"], sw=0.7)
    else:
        big = 1.25 if face == "scared" else 1.0
        p.ellipse(fx + 0.6, fy + 0.6, 1.25 * big, 1.6 * big, fill=P["eye"])
        p.ellipse(fx + 4.6, fy + 0.4, 1.1 * big, 1.5 * big, fill=P["eye"])
        p.circle(fx + 0.95, fy + 0.05, 0.45 * big, fill=P["glint"])
        p.circle(fx + 4.9, fy - 0.1, 0.4 * big, fill=P["glint"])
    if face in ("scared", "worried"):
        # Brows: raised in fright, knit in worry.
        up = -1.2 if face == "scared" else 0
        p.path(f"M{pt(fx - 0.8, fy - 1.6 + up)}L{pt(fx + 1.8, fy - 2.4 + up - (0 if up else 0.6))}"
               f"M{pt(fx + 3.4, fy - 2.6 + up - (0 if up else 0.6))}L{pt(fx + 5.8, fy - 2 + up)}",
               stroke=P["hair"], sw=0.6)
    p.ellipse(fx - 1.6, fy + 3.2, 1.7, 1.1, fill=P["cheek"], fop=0.7)
    p.ellipse(fx + 5.8, fy + 3.1, 1.1, 0.9, fill=P["cheek"], fop=0.7)
    if face == "scared":
        p.ellipse(fx + 3, fy + 4.4, 0.9, 1.2, fill=P["mouth"])
    elif face == "worried":
        p.path(f"M{pt(fx + 2, fy + 4.4)}Q{pt(fx + 3, fy + 3.9)} {pt(fx + 4.1, fy + 4.4)}", stroke=P["mouth"], sw=0.7)
    elif face == "glad":
        p.path(f"M{pt(fx + 1.4, fy + 3.4)}Q{pt(fx + 3, fy + 6.4)} {pt(fx + 4.6, fy + 3.3)}Z", fill=P["mouth"],
               stroke=P["mouth"], sw=0.5)
    else:
        p.path(f"M{pt(fx + 1.8, fy + 3.7)}Q{pt(fx + 3, fy + 4.9)} {pt(fx + 4.2, fy + 3.6)}",
               stroke=P["mouth"], sw=0.7)
    # Light on the hood's crown.
    p.path(smooth_d([(cx - 6, cy - 8.6), (cx + 0.5, cy - 10.4), (cx + 6.5, cy - 8.2), (cx + 0.5, cy - 9.2)]),
           fill="#ffffff", fop=0.25)
    return p


def cape(P, name):
    """The upper cape, hung from the shoulders (origin), falling behind her."""
    p = Part(name)
    d = smooth_d([(2.8, -1.2), (4.8, 2.5), (4.2, 7.2), (0.5, 11.2), (-5, 11.6), (-8.6, 9),
                  (-8.4, 3.6), (-5.2, -0.6), (-1.5, -2.2)])
    p.path(d, fill=p.linear(-8, 0, 5, 4, [(0, P["cape_dark"]), (0.6, P["cape"]), (1, P["cape_hi"])]),
           stroke=P["ink"], sw=1.3, halo=P.get("halo"), halo_width=0.8)
    p.path(smooth_d([(-6.8, 2.5), (-4.5, 7.5), (-2, 10.6), (-5.2, 9.8), (-7.6, 6.2)]), fill=P["cape_dark"], fop=0.7)
    # The tie at her throat.
    p.circle(3.4, 0.6, 1.2, fill=P["cape_hi"], stroke=P["ink"], sw=0.6)
    return p


def cape_tail(P, name):
    """The loose lower cape, from where it leaves the upper cape (origin)."""
    p = Part(name)
    d = smooth_d([(3.6, -2.5), (3.2, 3.5), (1, 8.5), (-3, 10.6), (-6.6, 9.6), (-8, 11.2), (-10.4, 8.4),
                  (-9.5, 2.5), (-7.2, -2.6), (-2, -3.6)])
    p.path(d, fill=p.linear(-9, 0, 4, 2, [(0, P["cape_dark"]), (0.55, P["cape"]), (1, mix(P["cape"], P["cape_hi"], 0.4))]),
           stroke=P["ink"], sw=1.3, halo=P.get("halo"), halo_width=0.8)
    # Folds.
    p.path(f"M{pt(-2.5, 0)}Q{pt(-3.5, 5)} {pt(-4, 9.6)}", stroke=P["cape_dark"], sw=1.1)
    p.path(f"M{pt(-6.5, 1.5)}Q{pt(-7.4, 5.5)} {pt(-7.8, 9.6)}", stroke=P["cape_dark"], sw=0.9)
    return p


def dress(P, name):
    """Bodice and bell skirt, from the waist (origin): shoulders at y -7.5, hem at y 6."""
    p = Part(name)
    bodice = smooth_d([(-2.6, 0.5), (-3.3, -4), (-2.2, -7.4), (1.2, -8), (3.6, -6.2), (3.6, -2), (2.8, 0.6)])
    skirt = smooth_d([(-3.2, -0.6), (3.4, -0.6), (6.4, 3.4), (7.4, 6), (4, 7.1), (0, 7.4), (-4, 7.1),
                      (-7, 6), (-6, 3.2)])
    fill = p.linear(-6, 0, 7, 0, [(0, P["dress_dark"]), (0.55, P["dress"]), (1, mix(P["dress"], "#ffffff", 0.3))])
    p.path(skirt, fill=fill, stroke=P["ink"], sw=1.1, halo=P.get("halo"), halo_width=0.7)
    p.path(f"M{pt(-6.6, 5.2)}Q{pt(0, 6.8)} {pt(6.9, 5.2)}", stroke=P["trim"], sw=1.1)
    p.path(bodice, fill=fill, stroke=P["ink"], sw=1.1)
    # Laced front: two little crosses.
    p.path(f"M{pt(1.6, -5.2)}L{pt(3, -3.8)}M{pt(3, -5.2)}L{pt(1.6, -3.8)}"
           f"M{pt(1.6, -2.8)}L{pt(3, -1.4)}M{pt(3, -2.8)}L{pt(1.6, -1.4)}", stroke=P["trim"], sw=0.6)
    return p


def arm(P, name, back):
    """From the shoulder (origin) down: a puffed sleeve and a hand at y 7."""
    p = Part(name)
    s, sd = (P["sleeve_dark"], mix(P["sleeve_dark"], P["ink"], 0.2)) if back else (P["sleeve"], P["sleeve_dark"])
    p.path(smooth_d([(-1.9, -0.6), (1.9, -0.8), (2.1, 3), (1.4, 5.6), (-1.3, 5.6), (-2.2, 2.6)]),
           fill=p.linear(-2, 0, 2, 0, [(0, sd), (1, s)]), stroke=P["ink"], sw=0.9)
    skin = P["skin_dark"] if back else P["skin"]
    p.circle(0.1, 6.8, 1.9, fill=skin, stroke=P["ink"], sw=0.8)
    return p


def thigh(P, name, back):
    p = Part(name)
    col = mix(P["leg"], P["ink"], 0.3) if back else P["leg"]
    p.rect(-1.7, -0.8, 3.4, 7.4, rx=1.7, fill=col, stroke=P["ink"], sw=0.8)
    return p


def shin(P, name, back):
    """From the knee (origin): shin to the ankle at y 5, a round shoe with its toe ahead."""
    p = Part(name)
    col = mix(P["leg"], P["ink"], 0.3) if back else P["leg"]
    p.rect(-1.6, -0.9, 3.2, 6.6, rx=1.6, fill=col, stroke=P["ink"], sw=0.8)
    if not back:
        p.path(f"M{pt(-0.6, 0.4)}L{pt(-0.6, 4)}", stroke=P["leg_hi"], sw=0.6)
    shoe = smooth_d([(-1.9, 4.3), (1.2, 4.1), (3.6, 5.2), (3.9, 6.7), (1, 7.3), (-2, 7.1), (-2.4, 5.6)])
    p.path(shoe, fill=mix(P["shoe"], P["ink"], 0.25) if back else P["shoe"], stroke=P["ink"], sw=0.8)
    p.path(f"M{pt(-0.5, 4.9)}Q{pt(1.4, 4.8)} {pt(2.8, 5.6)}", stroke=P["shoe_hi"], sw=0.6)
    return p


def aura(name):
    """The shadow's wisp: a dark cold haze round the figure, trailing behind."""
    p = Part(name)
    p.path(smooth_d([(6, -30), (12, -22), (10, -10), (6, 0), (-4, 2), (-16, -2), (-24, -10), (-22, -22),
                     (-12, -34), (0, -38)]),
           fill=p.radial(-4, -18, 24, [(0, "#6a5cb0", 0.5), (0.6, "#3a3070", 0.3), (1, "#1a1430", 0)]))
    return p


# ------------------------------------------------------------------ armature

def figure(name, P, size=1.0, detail=1.0, with_aura=False, alpha=1.0):
    a = Armature(name, size=size, detail=detail)
    # Hips: straight legs put the shoes 0.6 into the ground line, in the planet's outline
    # (the game stands her up to a unit above the surface).
    a.bone("body", y=-13.1)
    a.bone("thighB", "body", x=-1.2)
    a.bone("shinB", "thighB", y=6)
    a.bone("thighF", "body", x=1.2)
    a.bone("shinF", "thighF", y=6)
    a.bone("chest", "body", x=0.5, y=-1)
    a.bone("cape", "chest", x=0, y=-7.4)
    a.bone("capeTail", "cape", x=-1.6, y=8.6)
    a.bone("armB", "chest", x=-1.2, y=-6.6)
    a.bone("armF", "chest", x=1.6, y=-6.6)
    a.bone("head", "chest", x=1, y=-7.8)
    sfx = ""
    if with_aura:
        a.bone("wisp", "body", y=12.6)
        a.slot("wisp", "wisp", aura("wisp"), alpha=0.8)
    a.slot("capeTail", "capeTail", cape_tail(P, "capeTail" + sfx), alpha=alpha)
    a.slot("cape", "cape", cape(P, "cape" + sfx), alpha=alpha)
    a.slot("armB", "armB", arm(P, "armB" + sfx, True), alpha=alpha)
    a.slot("thighB", "thighB", thigh(P, "thighB" + sfx, True), alpha=alpha)
    a.slot("shinB", "shinB", shin(P, "shinB" + sfx, True), alpha=alpha)
    a.slot("dress", "chest", dress(P, "dress" + sfx), alpha=alpha)
    a.slot("thighF", "thighF", thigh(P, "thighF" + sfx, False), alpha=alpha)
    a.slot("shinF", "shinF", shin(P, "shinF" + sfx, False), alpha=alpha)
    a.slot("head", "head", head(P, "head" + sfx), alpha=alpha)
    a.slot("armF", "armF", arm(P, "armF" + sfx, False), alpha=alpha)
    return a


# Leg F through one run cycle, every 0.05 s from its forward contact: thigh and shin angles
# (degrees, clockwise: positive swings the foot backwards). Leg B is the same half a cycle on.
# Contact, mid-stance, push-off, flight; then the same leg trails, passes under the body with
# its knee high and reaches forward. The hips rise in the flight and drop at each contact;
# with these angles the standing foot stays on the ground from contact to push-off.
RUN_THIGH = [-30, -10, 20, 38, 30, 0, -40, -48]
RUN_SHIN = [18, 50, 28, 50, 95, 115, 85, 36]
RUN_BODY_Y = [0.65, -0.2, 0.18, -1.3, 0.65, -0.2, 0.18, -1.3]


def run(a, name, flicker=False):
    r = a.animation(name, 0.4, loop=True, fade_in=0.08)
    r.cycle("thighF", rotation=RUN_THIGH)
    r.cycle("shinF", rotation=RUN_SHIN)
    r.cycle("thighB", rotation=RUN_THIGH[4:] + RUN_THIGH[:4])
    r.cycle("shinB", rotation=RUN_SHIN[4:] + RUN_SHIN[:4])
    r.cycle("body", y=RUN_BODY_Y)
    r.cycle("chest", rotation=[9, 6, 9, 6])
    r.cycle("head", rotation=[-3, 1, -3, 1])
    r.keys("armF", "rotation", [(0, 42), (0.2, -48), (0.4, 42)])
    r.keys("armB", "rotation", [(0, -48), (0.2, 42), (0.4, -48)])
    r.cycle("cape", rotation=[40, 32, 40, 32])
    r.cycle("capeTail", rotation=[16, -4, 16, -4], shift=0.125)
    if flicker:
        r.slot("wisp", [(0, 0.8), (0.1, 0.5), (0.2, 0.8), (0.3, 0.55), (0.4, 0.8)], ease="sineInOut")
        for s in ("head", "cape", "capeTail"):
            r.slot(s, [(0, 0.92), (0.2, 0.78), (0.4, 0.92)], ease="sineInOut")
    return r


# Her outline: the whole figure once more behind her in warm white, so that she stays the
# clearest thing on every ground (the leaf rings, the apples' red, the night woods).
OUTLINE = "#fff3dc"


def velisse():
    a = figure("Velisse", HEROINE, detail=1.25)
    a.rim(OUTLINE, 1.25, alpha=0.95, suffix="Outline")
    run(a, "run-velisse")
    # Crouch and spring: she is already leaving the planet when this starts.
    j = a.animation("jump-velisse", 0.45, loop=False, fade_in=0.05)
    for bone, ch, crouch, spring, end in (
            ("body", "y", 3.2, -1.2, -0.5),
            ("chest", "rotation", 20, 4, -2),
            ("head", "rotation", 6, -4, -3),
            ("thighF", "rotation", -78, -62, -30),
            ("shinF", "rotation", 104, 78, 50),
            ("thighB", "rotation", -58, 36, 24),
            ("shinB", "rotation", 96, 22, 48),
            ("armF", "rotation", 55, -96, -108),
            ("armB", "rotation", 68, 128, 118),
            ("cape", "rotation", 70, 22, 70),
            ("capeTail", "rotation", 20, -16, 14)):
        j.keys(bone, ch, [(0, crouch), (0.12, spring), (0.45, end)], ease="quadOut")
    # Falling: arms out to keep her balance, legs dangling, the cape billowing up behind.
    d = a.animation("down-velisse", 0.6, loop=True, fade_in=0.15)
    d.cycle("chest", rotation=[-5, -8])
    d.cycle("head", rotation=[-8, -5])
    d.cycle("body", y=[0, -0.6])
    d.cycle("thighF", rotation=[-30, -20])
    d.cycle("shinF", rotation=[42, 54])
    d.cycle("thighB", rotation=[20, 28])
    d.cycle("shinB", rotation=[56, 44])
    d.cycle("armF", rotation=[-82, -98])
    d.cycle("armB", rotation=[84, 100])
    d.cycle("cape", rotation=[132, 118], scaleX=[1.15, 1.1], scaleY=[1.3, 1.42])
    d.cycle("capeTail", rotation=[30, -6])
    return a


def sombra():
    a = figure("velisse.sombra", SHADOW, size=2.0, detail=0.625, with_aura=True, alpha=0.92)
    run(a, "run-velisse.sombra", flicker=True)
    return a


def arrow():
    """An up-pointing arrow with a warm glow: where the next jump goes."""
    a = Armature("arrow", detail=1.0)
    a.bone("arrow")
    p = Part("arrow")
    p.glow(0, -2, 19, "#ffe7a0", 0.45, inner=0.3)
    d = smooth_d([(0, -18.5), (12.5, -3.6), (4.8, -3.4), (4.8, 14.6), (0, 16.4), (-4.8, 14.6), (-4.8, -3.4),
                  (-12.5, -3.6)], tension=0.25)
    p.path(d, fill=p.linear(0, -18, 0, 16, [(0, "#fff6d8"), (0.5, "#ffd36a"), (1, "#e8a13e")]),
           stroke=INK, sw=2.4)
    p.path(f"M{pt(-1.6, -12.5)}L{pt(-7.5, -5)}", stroke="#ffffff", sw=1.4, sop=0.8)
    a.slot("arrow", "arrow", p)
    return a
