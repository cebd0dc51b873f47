"""The story pictures: the six scenes, the credits and the loading screen.

Sizes are in storyplan.SIZES, worked out from where each scene table puts a picture and how
it pans and zooms (python3 tools/art/check_story.py PNG_DIR checks that no edge of a picture
shows on the 800 x 480 stage at any moment of its scene). Backgrounds cover the stage at
every moment; figures and props have transparent borders, or reach far enough past the
stage edges that their cut sides never come into view.

The story, told without words:
1 The garden of thorns: at dusk the girl walks into the rose garden; she runs across little
  planets as flowers bloom; in the thorns a wolf rises and a crow swoops, and she trembles.
2 The dangerous hills: she crosses the ochre hills at sunset; spiders drop among the stones.
3 The phantom woods: from a rock ledge she sees the moonlit woods; she walks among ghostly
  trees.
4 The mighty vulcano: the volcano smokes ahead; it erupts (the screen shakes); wolves rise
  from the rocks before her.
5 The Wolf's cave: the girl comes down to the cave's mouth; inside, eyes glow in the dark.
6 Ending: the cave crumbles and the wolf tumbles away; at sunrise she walks home through the
  garden.
"""

import math

from backgrounds import (_hill_layer, _soft_cloud, _stars, _y_at, bare_tree, basalt, boulder, bramble,
                         circles_d, cobweb, crystal_cluster, pine_d, smoke_plume, stalactite, stalagmite)
from palettes import WORLD
from storyfolk import INK, crow, girl, spider, wolf
from storyplan import SIZES
from svgkit import (Svg, circle, ellipse, group, leaf_d, mix, n, path, polar, poly_d, pt, rect, ridge_points,
                    rng_for, silhouette_d, smooth_d, sparkle_d, star_d)


def new(name):
    w, h = SIZES[name]
    return Svg(name, w, h), w, h


def sky(s, w, h, cols, top=0, bottom=None):
    bottom = h * 0.8 if bottom is None else bottom
    g = s.linear(0, top, 0, bottom, [(i / (len(cols) - 1), c) for i, c in enumerate(cols)])
    s.add(rect(0, 0, w, h, fill=g))


def glow(s, x, y, r, col, op=0.7):
    s.add(circle(x, y, r, fill=s.radial(x, y, r, [(0, col, op), (0.35, col, op * 0.35), (1, col, 0)])))


def rose(x, y, r, col="#f27aa8", dark="#b8406f", mid="#ffd2e2"):
    return "\n".join([circle(x, y, r, fill=dark, stroke=INK, sw=1.2), circle(x - r * 0.15, y - r * 0.15, r * 0.65, fill=col),
                      path(f"M{pt(x - r * 0.4, y)}Q{pt(x, y - r * 0.6)} {pt(x + r * 0.4, y - r * 0.05)}", fill="none",
                           stroke=mid, sw=max(1, r * 0.15))])


def flower(x, y, r, col, mid):
    petals = "".join(leaf_d(x, y, a, r, r * 0.75) for a in range(0, 360, 72))
    return "\n".join([path(petals, fill=col, stroke=INK, sw=1), circle(x, y, r * 0.32, fill=mid)])


def thorny_stem(pts, col, sw, thorn=8):
    d = smooth_d(pts, closed=False)
    out = [path(d, fill="none", stroke=col, sw=sw)]
    th = ""
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        for t in (0.35, 0.75):
            px, py = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            ang = math.degrees(math.atan2(x1 - x0, -(y1 - y0)))
            side = 1 if t < 0.5 else -1
            tip = polar(px, py, thorn + sw * 0.6, ang + side * 70)
            b1, b2 = polar(px, py, sw * 0.7, ang), polar(px, py, sw * 0.7, ang + 180)
            th += poly_d([b1, tip, b2])
    out.append(path(th, fill=col))
    return "\n".join(out)


# ================================================================== 1 the garden of thorns

P1 = WORLD[1]


def intro1_1bg():
    s, w, h = new("FHDIntro1_1bg")
    rng = rng_for("i11")
    sky(s, w, h, P1.sky, 40, 470)
    _stars(s, rng, 30, w, 160)
    glow(s, 600, 380, 330, P1.glow, 0.8)
    s.add(circle(600, 380, 55, fill="#ffe9b8"))
    for cx, cy, cw in ((200, 170, 260), (760, 150, 220), (480, 250, 300)):
        s.add(_soft_cloud(cx, cy, cw, 24, "#f7b5a8", 0.45, rng))
    _hill_layer(s, rng, w, 400, 24, 80, P1.far[0])
    p2 = _hill_layer(s, rng, w, 440, 20, 70, P1.far[1])
    for x in range(20, w, 80):
        s.add(bramble(x + rng.uniform(-15, 15), _y_at(p2, x) + 6, rng.uniform(40, 70), rng, P1.far[2], "#b07896",
                      "#7a4a68", P1.far[2]))
    # The garden: a lawn with a path winding towards the viewer.
    lawn = ridge_points(-20, w + 20, 480, 10, 70, rng)
    s.add(path(silhouette_d(lawn, h), fill=s.linear(0, 470, 0, h, [(0, "#4f8a44"), (1, "#2b4f34")])))
    s.add(path(f"M{pt(450, 478)}Q{pt(420, 520)} {pt(360, 560)}Q{pt(300, 600)} {pt(250, h)}L{pt(470, h)}"
               f"Q{pt(480, 590)} {pt(500, 540)}Q{pt(510, 500)} {pt(470, 478)}Z", fill="#d9b48a", stroke="#8a6a4a", sw=2))
    for x, y in ((120, 520), (700, 510), (820, 560), (60, 580), (620, 585)):
        s.add(path(circles_d([(x - 24, y, 22), (x, y - 14, 28), (x + 26, y, 22)]), fill="#3c7a3a", stroke=INK, sw=1.5))
        for dx, dy in ((-18, -8), (6, -26), (20, -4)):
            s.add(rose(x + dx, y + dy, 6))
    s.save()


def intro1_1character():
    s, w, h = new("FHDIntro1_1character")
    s.add(ellipse(60, 164, 34, 5, fill="#000000", fop=0.25))
    s.add(girl(60, 162, 150, "walk", flip=False))
    s.save()


def intro1_1trees():
    """Dark trees framing the garden gate: a trunk and crown at each side, brambles below."""
    s, w, h = new("FHDIntro1_1trees")
    rng = rng_for("i11t")
    dark, mid = "#1d2a2a", "#2b3f3a"
    for side in (0, 1):
        x0 = 0 if side == 0 else w
        sg = 1 if side == 0 else -1
        trunk = [(x0 - sg * 30, h + 20), (x0 + sg * 60, h - 40), (x0 + sg * 70, 300), (x0 + sg * 40, 120),
                 (x0 + sg * 20, -20), (x0 - sg * 40, -20)]
        s.add(path(smooth_d(trunk), fill=dark))
        crown = [(x0 - sg * 40, -30), (x0 + sg * 260, -30), (x0 + sg * 240, 40), (x0 + sg * 180, 90),
                 (x0 + sg * 120, 150), (x0 + sg * 60, 200), (x0 - sg * 40, 200)]
        s.add(path(smooth_d(crown), fill=mid))
        for i in range(9):
            lx = x0 + sg * rng.uniform(20, 220)
            ly = rng.uniform(0, 150)
            s.add(path(leaf_d(lx, ly, rng.uniform(120, 240), 28, 16), fill=P1.leaf_back, fop=0.8))
    # Brambles along the bottom, across the whole width.
    for x in range(-10, w + 20, 60):
        base = h - rng.uniform(0, 30)
        s.add(thorny_stem([(x, h + 10), (x + 20, base - 60), (x + 55, base - 90), (x + 80, base - 60)], dark, 7))
    s.add(path(silhouette_d(ridge_points(-20, w + 20, h - 25, 10, 50, rng), h + 2), fill=dark))
    for x in range(30, w, 110):
        s.add(rose(x + rng.uniform(-20, 20), h - 40 - rng.uniform(0, 30), 7, "#c2457a", "#7a2a4a", "#f58fb8"))
    s.save()


def intro1_2bg():
    s, w, h = new("FHDIntro1_2bg")
    rng = rng_for("i12")
    sky(s, w, h, P1.sky, 60, 520)
    _stars(s, rng, 40, w, 250)
    glow(s, 480, 520, 380, P1.glow, 0.7)
    for cx, cy, cw in ((180, 200, 240), (600, 160, 260), (850, 260, 200)):
        s.add(_soft_cloud(cx, cy, cw, 22, "#f7b5a8", 0.4, rng))
    for i, (x, y, r) in enumerate(((160, 300, 40), (420, 220, 28), (760, 330, 50), (900, 180, 24))):
        s.add(circle(x, y, r, fill=P1.far[i % 3], stroke=P1.far[2], sw=1.5))
        s.add(circle(x - r * 0.3, y - r * 0.3, r * 0.45, fill="#ffffff", fop=0.08))
    _hill_layer(s, rng, w, 540, 20, 70, P1.far[1])
    s.save()


def planet(s, cx, cy, r, seed):
    """A garden planet: a disc of soil with a grass rim, roses and leaves."""
    rng = rng_for(seed)
    s.add(circle(cx, cy, r + 8, fill=P1.rim_dark, stroke=P1.outline, sw=3))
    s.add(circle(cx, cy, r, fill=s.radial(cx, cy, r, [(0, P1.soil), (0.8, P1.soil), (1, P1.soil_dark)]), stroke=P1.outline,
                 sw=2))
    s.add(circle(cx, cy, r * 0.6, fill=P1.band, fop=0.5))
    for i in range(int(r / 6)):
        a = rng.uniform(0, 360)
        x, y = polar(cx, cy, r + 6, a)
        s.add(path(leaf_d(x, y, a + rng.uniform(-30, 30), 16, 9), fill=P1.leaf, stroke=P1.outline, sw=1))
    for i in range(int(r / 25)):
        a = rng.uniform(0, 360)
        x, y = polar(cx, cy, r + 10, a)
        s.add(rose(x, y, 5.5))


def intro1_2world1():
    s, w, h = new("FHDIntro1_2world1")
    planet(s, 300, 820, 300, "w1")
    s.save()


def intro1_2world2():
    s, w, h = new("FHDIntro1_2world2")
    planet(s, 150, 150, 120, "w2")
    s.save()


def intro1_2flowers():
    s, w, h = new("FHDIntro1_2flowers")
    rng = rng_for("fl")
    for i in range(9):
        x, y = rng.uniform(30, w - 30), rng.uniform(30, h - 30)
        s.add(circle(x, y, 18, fill=P1.glow, fop=0.25))
        s.add(flower(x, y, rng.uniform(10, 16), P1.flower, P1.flower_mid))
    for i in range(10):
        s.add(path(sparkle_d(rng.uniform(10, w - 10), rng.uniform(10, h - 10), rng.uniform(4, 7)), fill="#fff6e0", fop=0.9))
    s.save()


def intro1_2character():
    s, w, h = new("FHDIntro1_2character")
    s.add(girl(50, 138, 128, "run"))
    s.save()


def intro1_3bg():
    s, w, h = new("FHDIntro1_3bg")
    rng = rng_for("i13")
    sky(s, w, h, ["#1c1636", "#3e2a5a", "#6d3f78", "#a05a80"], 0, 500)
    _stars(s, rng, 50, w, 300)
    s.add(circle(760, 120, 46, fill="#f6e6d0"))
    glow(s, 760, 120, 200, "#ffe2c8", 0.4)
    _hill_layer(s, rng, w, 400, 30, 80, "#4a3a5e")
    p = _hill_layer(s, rng, w, 470, 20, 60, "#2e2f3e")
    for x in range(0, w, 70):
        s.add(bramble(x + rng.uniform(-15, 15), _y_at(p, x) + 6, rng.uniform(60, 110), rng, "#1f2030", "#7a4a68",
                      "#4a2a40", "#1f2030"))
    s.save()


def intro1_3character1():
    s, w, h = new("FHDIntro1_3character1")
    s.add(wolf(230, h + 20, 330, "snarl"))
    s.save()


def intro1_3character2():
    s, w, h = new("FHDIntro1_3character2")
    s.add(crow(110, 90, 170, flip=True))
    s.save()


def intro1_3character3():
    s, w, h = new("FHDIntro1_3character3")
    s.add(girl(100, 250, 230, "scared", flip=True))
    s.save()


def intro1_3thorn():
    """A frame of thorny brambles round the edges, open in the middle (the splash shows it
    as a black silhouette)."""
    s, w, h = new("FHDIntro1_3thorn")
    rng = rng_for("thorn")
    col = "#1a1420"
    for i in range(14):
        side = i % 4
        if side == 0:
            x0, y0 = -20, rng.uniform(0, h)
            pts = [(x0, y0), (60, y0 + rng.uniform(-60, 60)), (120, y0 + rng.uniform(-80, 80)), (150, y0 + rng.uniform(-40, 40))]
        elif side == 1:
            x0, y0 = w + 20, rng.uniform(0, h)
            pts = [(x0, y0), (w - 60, y0 + rng.uniform(-60, 60)), (w - 120, y0 + rng.uniform(-80, 80)), (w - 150, y0)]
        elif side == 2:
            x0, y0 = rng.uniform(0, w), h + 20
            pts = [(x0, y0), (x0 + rng.uniform(-60, 60), h - 60), (x0 + rng.uniform(-80, 80), h - 110), (x0, h - 140)]
        else:
            x0, y0 = rng.uniform(0, w), -20
            pts = [(x0, y0), (x0 + rng.uniform(-60, 60), 50), (x0 + rng.uniform(-80, 80), 90), (x0, 110)]
        s.add(thorny_stem(pts, col, rng.uniform(8, 13), 12))
    # Corner masses, so the frame reads as dense bramble.
    for cx, cy in ((0, 0), (w, 0), (0, h), (w, h)):
        s.add(path(circles_d([(cx, cy, 110), (cx + (60 if cx == 0 else -60), cy, 70), (cx, cy + (60 if cy == 0 else -60), 70)]),
                   fill=col))
    s.add(rect(-1, -1, w + 2, 26, fill=col))
    s.add(rect(-1, h - 26, w + 2, 27, fill=col))
    s.add(rect(-1, -1, 26, h + 2, fill=col))
    s.add(rect(w - 26, -1, 27, h + 2, fill=col))
    for i in range(8):
        x, y = rng.choice([(rng.uniform(0, 150), rng.uniform(0, h)), (rng.uniform(w - 150, w), rng.uniform(0, h))])
        s.add(rose(x, y, 7, "#8a2c4a", "#4a1a2c", "#c2457a"))
    s.save()


# ================================================================== placeholders for the rest

def simple_bg(name, P, kind, seed=None):
    s, w, h = new(name)
    rng = rng_for(seed or name)
    if kind == "cave":
        sky(s, w, h, ["#000000", P.sky[1], P.sky[3], P.sky[2]], 0, h * 0.9)
    else:
        sky(s, w, h, P.sky, 0, min(h, 560))
    _hill_layer(s, rng, w, h * 0.7, 30, 80, P.far[0])
    _hill_layer(s, rng, w, h * 0.82, 20, 60, P.far[1])
    s.save()


def simple_strip(name, col, top_frac=0.5):
    s, w, h = new(name)
    rng = rng_for(name)
    pts = ridge_points(-20, w + 20, h * top_frac, h * 0.15, 60, rng)
    s.add(path(silhouette_d(pts, h + 2), fill=col, stroke=INK, sw=2))
    s.save()


def simple_figure(name, draw):
    s, w, h = new(name)
    s.add(draw(w, h))
    s.save()


def rest():
    for name, w in (("FHDIntro2_1bg", 2), ("FHDIntro2_2bg", 2), ("FHDIntro3_1bg", 3), ("FHDIntro3_2bg", 3),
                    ("FHDIntro4_1bg", 4), ("FHDIntro4_2bg", 4), ("FHDIntro4_3bg", 4), ("FHDIntro6_1bg", 5),
                    ("FHDIntro6_2bg", 1), ("FHDCreditsBG", 3)):
        simple_bg(name, WORLD[w], "sky")
    for name in ("FHDIntro5_1bg", "FHDIntro5_2bg"):
        simple_bg(name, WORLD[5], "cave")
    for name, col, top in (("FHDIntro2_1world", WORLD[2].rim_dark, 0.3), ("FHDIntro2_2stones2", WORLD[2].stone_dark, 0.8),
                           ("FHDIntro2_2stones1", WORLD[2].stone, 0.3), ("FHDIntro3_1rocks1", WORLD[3].stone_dark, 0.3),
                           ("FHDIntro3_1rocks2", WORLD[3].soil_dark, 0.4), ("FHDIntro3_2trees1", WORLD[3].far[2], 0.6),
                           ("FHDIntro4_1overlay", WORLD[4].near[1], 0.4), ("FHDIntro4_3overlay", WORLD[4].near[2], 0.5),
                           ("FHDIntro4_3rocas", WORLD[4].near[0], 0.5), ("FHDIntro5_2roca1", WORLD[5].near[0], 0.5),
                           ("FHDIntro5_2roca2", WORLD[5].near[1], 0.5), ("FHDIntro6_1piedras", WORLD[5].stone_dark, 0.8)):
        simple_strip(name, col, top)
    simple_figure("FHDIntro2_1character", lambda w, h: girl(w * 0.6, h - 4, h * 0.9, "walk"))
    simple_figure("FHDIntro2_2character", lambda w, h: girl(w / 2, h - 4, h * 0.9, "walk"))
    simple_figure("FHDIntro3_1character", lambda w, h: girl(w / 2, h - 4, h * 0.9, "stand"))
    simple_figure("FHDIntro3_2character", lambda w, h: girl(w / 2, h - 4, h * 0.9, "walk"))
    simple_figure("FHDIntro6_1character", lambda w, h: girl(w / 2, h - 4, h * 0.9, "run"))
    simple_figure("FHDIntro6_2character", lambda w, h: girl(w / 2, h - 4, h * 0.9, "walk"))
    simple_figure("FHDIntro5_1overlay", lambda w, h: girl(w / 2, h - 4, h * 0.5, "back"))
    simple_figure("FHDIntro2_2spider1", lambda w, h: spider(w / 2, h - 60, 36, thread_top=0))
    simple_figure("FHDIntro2_2spider2", lambda w, h: spider(w / 2, h - 60, 32, thread_top=0))
    simple_figure("FHDIntro4_3lobo1", lambda w, h: wolf(w / 2, h, h * 0.8, "howl"))
    simple_figure("FHDIntro4_3lobo2", lambda w, h: wolf(w / 2, h, h * 0.8, "howl", flip=True))
    simple_figure("FHDIntro6_1lobo", lambda w, h: wolf(w / 2, h * 0.8, h * 0.6, "prowl"))
    simple_figure("FHDIntro3_1world", lambda w, h: circle(w / 2, h / 2, w / 2 - 4, fill=WORLD[3].far[0], stroke=INK, sw=3))
    simple_figure("FHDIntro3_2trees2", lambda w, h: rect(100, -2, 120, h + 4, fill=WORLD[3].near[2]))
    simple_figure("FHDIntro3_2trees3", lambda w, h: rect(80, -2, 120, h + 4, fill=WORLD[3].near[2]))
    simple_figure("FHDIntro4_2overlay", lambda w, h: path(circles_d([(w / 2, h / 2, 200)]), fill="#3a2c2e", fop=0.6))
    simple_figure("FHDIntro6_1rocas", lambda w, h: path(f"M-2 -2L{w + 2} -2L{w + 2} 80L-2 80Z", fill=WORLD[5].near[1]))
    simple_figure("FHDIntro6_2rocas", lambda w, h: path(f"M-2 {h - 80}L{w + 2} {h - 80}L{w + 2} {h + 2}L-2 {h + 2}Z",
                                                        fill=WORLD[1].near[2]))
    simple_figure("FHDCreditsMoon", lambda w, h: circle(w / 2, h / 2, 60, fill="#eef2ff"))
    simple_figure("FHDCreditsMoon2", lambda w, h: circle(w / 2, h / 2, 60, fill="#ffd2e2"))
    simple_figure("BGImg", lambda w, h: rect(0, 0, w, h, fill="#2f2552"))
    simple_figure("BarBG", lambda w, h: rect(0, 0, w, h, rx=h / 2, fill="#1d1640", stroke="#8a7ab8", sw=2))
    simple_figure("BarOver", lambda w, h: rect(0, 0, w, h, rx=h / 2, fill="#e3122b"))
    simple_figure("MaskBG", lambda w, h: rect(0, 0, w, h, fill="#ffffff"))
    simple_figure("Logo", lambda w, h: girl(w / 2, h - 10, h * 0.8, "stand"))


def build():
    intro1_1bg()
    intro1_1character()
    intro1_1trees()
    intro1_2bg()
    intro1_2world1()
    intro1_2world2()
    intro1_2flowers()
    intro1_2character()
    intro1_3bg()
    intro1_3character1()
    intro1_3character2()
    intro1_3character3()
    intro1_3thorn()
    rest()


if __name__ == "__main__":
    build()
