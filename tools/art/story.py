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
                         circles_d, cobweb, crystal_cluster, pine_d, stalactite, stalagmite)
from palettes import WORLD
from storyfolk import INK, girl, play_crow, play_wolf, spider, wolf
from storyplan import SIZES
from svgkit import (Svg, circle, ellipse, group, leaf_d, mix, n, path, polar, poly_d, pt, rect, ridge_points,
                    rng_for, silhouette_d, smooth_d, sparkle_d)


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
    _hill_layer(s, rng, w, 400, 24, 80, P1.far[0], bottom=h + 2)
    p2 = _hill_layer(s, rng, w, 440, 20, 70, P1.far[1], bottom=h + 2)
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
    s.add(ellipse(70, 158, 34, 5, fill="#000000", fop=0.25))
    s.add(girl(66, 156, 128, "walk"))
    s.save()


def intro1_1trees():
    """Dark trees framing the garden gate: a trunk and crown at each side, brambles below."""
    s, w, h = new("FHDIntro1_1trees")
    rng = rng_for("i11t")
    dark, mid = "#1d2a2a", "#2b3f3a"
    for side in (0, 1):
        # The right-hand tree stands in from the edge, so that it frames the garden even
        # though the picture reaches past the right of the screen.
        x0 = 0 if side == 0 else w - 130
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
    _hill_layer(s, rng, w, 540, 20, 70, P1.far[1], bottom=h + 2)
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
    s.add(girl(63, 132, 112, "leap"))
    s.save()


def intro1_3bg():
    s, w, h = new("FHDIntro1_3bg")
    rng = rng_for("i13")
    sky(s, w, h, ["#1c1636", "#3e2a5a", "#6d3f78", "#a05a80"], 0, 500)
    _stars(s, rng, 50, w, 300)
    s.add(circle(760, 120, 46, fill="#f6e6d0"))
    glow(s, 760, 120, 200, "#ffe2c8", 0.4)
    _hill_layer(s, rng, w, 400, 30, 80, "#4a3a5e", bottom=h + 2)
    p = _hill_layer(s, rng, w, 470, 20, 60, "#2e2f3e", bottom=h + 2)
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
    # Lit from behind by the moon: a pale rim round the play crow, its eyes glowing.
    s.add(circle(118, 200, 100, fill=s.radial(118, 200, 100, [(0, "#f6e6d0", 0.25), (1, "#f6e6d0", 0)])))
    s.add(play_crow(118, 190, 200, flip=True, rot=-20, rim="#f6e6d0"))
    s.save()


def intro1_3character3():
    s, w, h = new("FHDIntro1_3character3")
    s.add(girl(100, 250, 230, "scared", flip=True))
    s.save()


def intro1_3thorn():
    """A frame of thorny brambles round the edges, open in the middle: thick stems arch in
    from every side with thorns, leaves and dark roses (the splash shows it as a black
    silhouette, the first intro in colour in front of the scene)."""
    s, w, h = new("FHDIntro1_3thorn")
    rng = rng_for("thorn")
    col, leaf = "#1a1420", "#24302a"
    # A dense band along every edge, scalloped on its inner side.
    band = []
    for x in range(-20, w + 40, 40):
        band.append((x, rng.uniform(18, 46), rng.uniform(26, 44)))
        band.append((x, h - rng.uniform(18, 46), rng.uniform(26, 44)))
    for y in range(-20, h + 40, 40):
        band.append((rng.uniform(18, 46), y, rng.uniform(26, 44)))
        band.append((w - rng.uniform(18, 46), y, rng.uniform(26, 44)))
    for cx, cy in ((0, 0), (w, 0), (0, h), (w, h)):
        band.append((cx, cy, 120))
    s.add(path(circles_d(band), fill=col))
    s.add(rect(-1, -1, w + 2, 20, fill=col))
    s.add(rect(-1, h - 19, w + 2, 20, fill=col))
    s.add(rect(-1, -1, 20, h + 2, fill=col))
    s.add(rect(w - 19, -1, 20, h + 2, fill=col))
    # Arching stems reaching in from the edges, thickest near the corners.
    def stem(x0, y0, dx, dy, length, sw):
        nx, ny = -dy, dx
        bend = rng.choice([-1, 1]) * rng.uniform(0.3, 0.7)
        pts = [(x0, y0)]
        for t in (0.35, 0.7, 1.0):
            pts.append((x0 + dx * length * t + nx * length * bend * t * t, y0 + dy * length * t + ny * length * bend * t * t))
        s.add(thorny_stem(pts, col, sw, 10 + sw * 0.5))
        ex, ey = pts[-1]
        for k in range(2):
            px, py = pts[1 + k]
            s.add(path(leaf_d(px, py, rng.uniform(0, 360), 22, 12), fill=leaf))
        if rng.random() < 0.5:
            s.add(rose(ex, ey, 8, "#8a2c4a", "#4a1a2c", "#c2457a"))

    # Shorter on the right, where the girl stands in the first intro's last scene.
    for i in range(7):
        stem(rng.uniform(-10, 30), rng.uniform(20, h - 20), 1, rng.uniform(-0.4, 0.4), rng.uniform(90, 190), rng.uniform(6, 12))
        stem(w - rng.uniform(-10, 30), rng.uniform(20, h - 20), -1, rng.uniform(-0.4, 0.4), rng.uniform(60, 110),
             rng.uniform(6, 10))
    for i in range(9):
        stem(rng.uniform(20, w - 20), rng.uniform(-10, 25), rng.uniform(-0.4, 0.4), 1, rng.uniform(60, 130), rng.uniform(5, 10))
        stem(rng.uniform(20, w - 20), h - rng.uniform(-10, 25), rng.uniform(-0.4, 0.4), -1, rng.uniform(60, 130),
             rng.uniform(5, 10))
    for cx, cy, sx, sy in ((0, 0, 1, 1), (w, 0, -1, 1), (0, h, 1, -1), (w, h, -1, -1)):
        for k in range(3):
            reach = rng.uniform(160, 240) * (0.6 if sx < 0 else 1)
            stem(cx + sx * 40, cy + sy * 40, sx * rng.uniform(0.6, 1), sy * rng.uniform(0.6, 1), reach, 14)
    s.save()


# ================================================================== 2 the dangerous hills

P2 = WORLD[2]


def hills_sky(s, w, h, P, sun, rng, stars=18):
    sky(s, w, h, P.sky, 0, h * 0.78)
    _stars(s, rng, stars, w, h * 0.25)
    glow(s, sun[0], sun[1], 330, P.glow, 0.85)
    s.add(circle(sun[0], sun[1], 60, fill="#ffe39a"))


def intro2_1bg():
    s, w, h = new("FHDIntro2_1bg")
    rng = rng_for("i21")
    hills_sky(s, w, h, P2, (620, 330), rng)
    for cx, cy, cw in ((200, 140, 260), (700, 110, 240), (450, 230, 320)):
        s.add(_soft_cloud(cx, cy, cw, 22, "#f2a05a", 0.5, rng))
    _hill_layer(s, rng, w, 360, 45, 90, P2.far[0], smooth=0.8, bottom=h + 2)
    p2 = _hill_layer(s, rng, w, 420, 35, 80, P2.far[1], smooth=0.8, bottom=h + 2)
    for x in range(40, w, 120):
        xx = x + rng.uniform(-30, 30)
        s.add(boulder(xx, _y_at(p2, xx) + 6, rng.uniform(12, 22), rng, P2.far[2], "#a08c70", P2.far[2]))
    p3 = _hill_layer(s, rng, w, 500, 25, 70, P2.far[2], bottom=h + 2)
    for x in (150, 520, 830):
        s.add(bare_tree(x, _y_at(p3, x) + 6, 120, rng, "#3a2e1c", 6))
    s.save()


def intro2_1world():
    """A big ochre hill, the curve of the hills' little world, bare trees and stones on it."""
    s, w, h = new("FHDIntro2_1world")
    rng = rng_for("i21w")
    top = [(0, h), (60, 300), (200, 200), (360, 140), (480, 122), (620, 140), (760, 210), (860, 290), (w, h)]
    d = smooth_d(top, closed=False) + "Z"
    s.add(path(d, fill=s.linear(0, 120, 0, h, [(0, P2.rim), (0.15, P2.soil), (1, P2.soil_dark)]), stroke=P2.outline, sw=3))
    s.add(path(smooth_d([(60, 300), (200, 212), (360, 154), (480, 136), (620, 154), (760, 222), (860, 300)], closed=False),
               fill="none", stroke=P2.rim_hi, sw=4, op=0.5))
    for x, y, r in ((230, 215, 20), (700, 200, 16), (380, 170, 12), (820, 280, 24)):
        s.add(boulder(x, y + r * 0.4, r, rng, P2.stone, "#e0dcd4", P2.outline))
    s.add(bare_tree(600, 150, 110, rng, "#3a2e1c", 7))
    s.add(cobweb(630, 100, 18, "#efe9de", 0.6))
    for i in range(40):
        x = rng.uniform(120, 800)
        y = rng.uniform(230, h - 10)
        s.add(circle(x, y, rng.uniform(2, 5), fill=P2.soil_dark, fop=0.5))
    s.save()


def intro2_1character():
    s, w, h = new("FHDIntro2_1character")
    s.add(girl(180, h - 6, 110, "walk"))
    s.save()


def intro2_2bg():
    s, w, h = new("FHDIntro2_2bg")
    rng = rng_for("i22")
    hills_sky(s, w, h, P2, (300, 300), rng, 10)
    _hill_layer(s, rng, w, 330, 40, 90, P2.far[0], smooth=0.8, bottom=h + 2)
    p = _hill_layer(s, rng, w, 420, 30, 70, P2.far[1], smooth=0.8, bottom=h + 2)
    pillars = []
    for x in range(60, w, 160):
        px, base, hgt, wdt = x + rng.uniform(-30, 30), _y_at(p, x) + 8, rng.uniform(90, 160), rng.uniform(40, 60)
        pillars.append((px, base - hgt, wdt))
        s.add(stone_pillar_d(s, px, base, hgt, wdt))
    # Webs slung between neighbouring pillars, held by threads to the stone on each side.
    for (xa, ta, wa), (xb, tb, wb) in (pillars[0:2], pillars[3:5]):
        ax, bx = xa + wa * 0.4, xb - wb * 0.4
        ay, by = ta + 30, tb + 30
        cx, cy, r = (ax + bx) / 2, (ay + by) / 2 + 10, (bx - ax) * 0.32
        s.add(cobweb(cx, cy, r, "#efe9de", 0.5))
        anchors = ((ax, ay - 10), (ax, ay + 40), (bx, by - 10), (bx, by + 40))
        threads = "".join(f"M{pt(*polar(cx, cy, r, math.degrees(math.atan2(qx - cx, cy - qy))))}L{pt(qx, qy)}"
                          for qx, qy in anchors)
        s.add(path(threads, fill="none", stroke="#efe9de", sw=1.2, op=0.5))
    s.add(path(silhouette_d(ridge_points(-20, w + 20, 560, 14, 60, rng), h + 2), fill=P2.near[1]))
    s.save()


def stone_pillar_d(s, x, base, hgt, wdt):
    """A rough standing rock, leaning a little, its top broken."""
    rng = rng_for(f"pillar{x:.0f}")
    lean = rng.uniform(-0.15, 0.15) * hgt
    pts = [(x - wdt / 2, base + 4), (x - wdt * 0.45 + lean * 0.5, base - hgt * 0.6),
           (x - wdt * 0.3 + lean, base - hgt * rng.uniform(0.9, 1.0)), (x + lean * 0.9, base - hgt),
           (x + wdt * 0.15 + lean, base - hgt * rng.uniform(0.8, 0.92)), (x + wdt * 0.4 + lean, base - hgt * 0.85),
           (x + wdt * 0.5 + lean * 0.4, base - hgt * 0.5), (x + wdt / 2, base + 4)]
    hl = f"M{pt(x - wdt * 0.28, base - hgt * 0.1)}L{pt(x - wdt * 0.25 + lean, base - hgt * 0.8)}"
    return (path(smooth_d(pts, tension=0.35), fill="#6f6c69", stroke=P2.outline, sw=2.5) + "\n" +
            path(hl, fill="none", stroke="#b4b0a8", sw=wdt * 0.1, op=0.5))


def intro2_2character():
    s, w, h = new("FHDIntro2_2character")
    s.add(girl(70, h - 8, 150, "wonder"))
    s.save()


def intro2_2stones2():
    """Foreground stones along the bottom of the screen."""
    s, w, h = new("FHDIntro2_2stones2")
    rng = rng_for("st2")
    ground = ridge_points(-20, w + 20, 555, 12, 60, rng)
    for x in range(-20, w + 40, 110):
        r = rng.uniform(40, 70)
        s.add(boulder(x + rng.uniform(-20, 20), 560, r, rng, "#5e5a55", "#8f8a82", P2.outline))
    s.add(path(silhouette_d(ground, h + 2), fill=P2.near[2]))
    for x in range(30, w, 140):
        s.add(path(f"M{pt(x, 560)}l-6 -30l10 18l4 -26l6 26l10 -20l-6 32Z", fill=P2.leaf_back))
    s.save()


def intro2_2stones1():
    """A tall standing stone at the right, a cobweb slung from it."""
    s, w, h = new("FHDIntro2_2stones1")
    d = smooth_d([(60, h + 4), (80, 200), (150, 60), (240, 40), (320, 90), (350, 260), (370, h + 4)], closed=False) + "Z"
    s.add(path(d, fill=s.linear(60, 0, 370, 0, [(0, "#8f8a82"), (0.5, "#6f6c69"), (1, "#4a4744")]), stroke=P2.outline, sw=3))
    s.add(path(smooth_d([(120, 160), (160, 80), (230, 62)], closed=False), fill="none", stroke="#c8c2b8", sw=5, op=0.6))
    s.add(path(f"M{pt(200, 200)}L{pt(240, 260)}M{pt(150, 320)}L{pt(200, 360)}L{pt(190, 420)}", fill="none",
               stroke=P2.outline, sw=2.5, op=0.7))
    s.add(cobweb(110, 140, 60, "#efe9de", 0.7))
    s.save()


def intro2_2spider1():
    s, w, h = new("FHDIntro2_2spider1")
    s.add(spider(w / 2, h - 110, 40, thread_top=0))
    s.save()


def intro2_2spider2():
    s, w, h = new("FHDIntro2_2spider2")
    s.add(spider(w / 2, h - 100, 34, thread_top=0, col="#1d1a2c", hi="#b02a44"))
    s.save()


# ================================================================== 3 the phantom woods

P3 = WORLD[3]


def night_sky(s, w, h, rng, moon=(700, 110), count=90):
    sky(s, w, h, P3.sky, 0, h * 0.8)
    _stars(s, rng, count, w, h * 0.6, col="#e8ecff")
    mx, my = moon
    glow(s, mx, my, 240, P3.glow, 0.55)
    s.add(circle(mx, my, 46, fill="#eef2ff"))
    s.add(circle(mx + 12, my - 8, 9, fill="#c9d2f0", fop=0.7))


def intro3_1bg():
    s, w, h = new("FHDIntro3_1bg")
    rng = rng_for("i31")
    night_sky(s, w, h, rng, (230, 120))
    p1 = _hill_layer(s, rng, w, 400, 20, 70, P3.far[0], bottom=h + 2)
    s.add(path("".join(pine_d(x + rng.uniform(-8, 8), _y_at(p1, x) + 10, rng.uniform(70, 120))
                       for x in range(-10, w + 20, 24)), fill=P3.far[0]))
    s.add(rect(0, 360, w, 90, fill=s.linear(0, 360, 0, 450, [(0, "#aab4ff", 0), (0.6, "#aab4ff", 0.25), (1, "#aab4ff", 0)])))
    p2 = _hill_layer(s, rng, w, 480, 16, 60, P3.far[1], bottom=h + 2)
    s.add(path("".join(pine_d(x + rng.uniform(-10, 10), _y_at(p2, x) + 10, rng.uniform(80, 140))
                       for x in range(0, w + 30, 36)), fill=P3.far[1]))
    s.add(rect(0, 480, w, h - 480, fill=P3.far[2]))
    s.add(rect(0, 460, w, 80, fill=s.linear(0, 460, 0, 540, [(0, "#aab4ff", 0), (0.5, "#aab4ff", 0.2), (1, "#aab4ff", 0)])))
    s.save()


def fat_fir_d(hh):
    """A plump storybook fir standing on (0, 0): three round-shouldered tiers."""
    d = ""
    for i in range(3):
        top = -hh + i * hh * 0.26
        bot = top + hh * 0.42
        half = hh * (0.2 + i * 0.1)
        d += f"M{pt(0, top)}Q{pt(half * 0.5, top + hh * 0.2)} {pt(half, bot)}Q{pt(0, bot + hh * 0.06)} {pt(-half, bot)}" \
             f"Q{pt(-half * 0.5, top + hh * 0.2)} {pt(0, top)}Z"
    return d


def intro3_1world():
    """The phantom woods' little world across the valley: a dark planet bristling with firs,
    lit by the moon, wrapped in mist."""
    s, w, h = new("FHDIntro3_1world")
    c, r = w / 2, 70
    glow(s, c, c, 128, "#aab4ff", 0.4)
    firs = []
    for i, a in enumerate((-70, -44, -20, 6, 30, 56, 80)):
        hh = 52 + ((i * 5) % 3) * 9
        x, y = polar(c, c + 14, r - 4, a)
        trunk = rect(-2.5, -hh * 0.2, 5, hh * 0.22, fill="#1d1840")
        crown = group([path(fat_fir_d(hh), fill="#1f2760" if i % 2 else "#2a3478")],
                      transform=f"translate(0 {n(-hh * 0.12)})")
        firs.append(group([trunk, crown],
                          transform=f"translate({n(x)} {n(y)}) rotate({a})"))
    s.add("\n".join(firs))
    s.add(circle(c, c + 14, r, fill=s.radial(c - 30, c - 16, r * 1.5, [(0, P3.band), (0.6, P3.soil), (1, P3.soil_dark)]),
                 stroke=P3.outline, sw=3))
    s.add(ellipse(c, c + 34, r * 1.2, 14, fill="#c8d0ff", fop=0.22))
    for x, y in ((c - 30, c - 10), (c + 25, c + 30), (c + 5, c - 40)):
        s.add(circle(x, y, 6, fill="#aee8ff", fop=0.2))
        s.add(circle(x, y, 2.2, fill="#dff6ff"))
    s.save()


def intro3_1rocks1():
    """The rock ledge where she stands, falling away at its right end."""
    s, w, h = new("FHDIntro3_1rocks1")
    rng = rng_for("r31")
    top = [(-10, 160), (120, 170), (260, 186), (400, 184), (540, 190), (610, 200), (640, 260), (630, 330), (660, h + 4)]
    d = smooth_d(top, closed=False, tension=0.7) + f"L{pt(-10, h + 4)}Z"
    s.add(path(d, fill=s.linear(0, 160, 0, h, [(0, P3.stone_dark), (0.25, P3.soil), (1, P3.soil_dark)]), stroke=P3.outline,
               sw=3))
    s.add(path(smooth_d([(0, 168), (120, 176), (260, 192), (400, 190), (540, 196), (600, 205)], closed=False), fill="none",
               stroke=P3.stone, sw=5, op=0.5))
    for x, y in ((80, 260), (300, 300), (500, 270), (200, 370)):
        s.add(path(f"M{pt(x, y)}l40 20l-10 30", fill="none", stroke=P3.outline, sw=2, op=0.6))
    for x in (40, 330, 560):
        s.add(crystal_cluster(x, 190, 9, P3.accent, P3.accent_dark, 0.2))
    s.save()


def intro3_1rocks2():
    """Dark rocks at the bottom of the screen, tapering in at the left."""
    s, w, h = new("FHDIntro3_1rocks2")
    rng = rng_for("r32")
    pts = [(0, h + 2), (40, 120), (120, 70)]
    x = 120
    while x < w + 20:
        x += rng.uniform(60, 110)
        pts.append((x, rng.uniform(40, 90)))
    d = smooth_d(pts, closed=False) + f"L{pt(w + 20, h + 2)}Z"
    s.add(path(d, fill=P3.near[1], stroke=P3.outline, sw=3))
    s.add(rect(0, 100, w, h - 100, fill=s.linear(0, 100, 0, h, [(0, "#aab4ff", 0), (1, "#aab4ff", 0.18)])))
    s.save()


def intro3_1character():
    s, w, h = new("FHDIntro3_1character")
    s.add(girl(180, h - 8, 120, "wonder"))
    s.save()


def intro3_2bg():
    """Deep in the phantom woods: moonlight through trunks, mist; the top darkens to night
    (the zoom out shows a little of it in the very last moments, under the black cover)."""
    s, w, h = new("FHDIntro3_2bg")
    rng = rng_for("i32")
    sky(s, w, h, ["#000004", "#070a22", "#141a44", "#27306a", "#3f4788"], 0, 700)
    _stars(s, rng, 70, w, 420, col="#e8ecff")
    glow(s, 560, 330, 300, P3.glow, 0.5)
    s.add(circle(560, 330, 50, fill="#eef2ff"))
    for x in range(0, w + 40, 70):
        s.add(pine(x + rng.uniform(-20, 20), 560, rng.uniform(180, 260), P3.far[0]))
    s.add(rect(0, 540, w, h - 540, fill=P3.far[1]))
    s.add(rect(0, 460, w, 160, fill=s.linear(0, 520, 0, 680, [(0, "#aab4ff", 0), (0.5, "#aab4ff", 0.25), (1, "#aab4ff", 0.05)])))
    s.save()


def pine(x, base, hh, col):
    return path(pine_d(x, base, hh), fill=col)


def intro3_2trees1():
    s, w, h = new("FHDIntro3_2trees1")
    rng = rng_for("t31")
    for x in range(-20, w + 40, 120):
        s.add(bare_tree(x + rng.uniform(-30, 30), 560, rng.uniform(300, 380), rng, P3.far[2], 14))
    p = ridge_points(-20, w + 20, 540, 6, 60, rng)
    s.add(path(silhouette_d(p, h + 2), fill=P3.near[0]))
    s.add(rect(0, 500, w, 200, fill=s.linear(0, 500, 0, 700, [(0, "#c8d0ff", 0), (0.4, "#c8d0ff", 0.2), (1, "#c8d0ff", 0.08)])))
    for i in range(14):
        x, y = rng.uniform(20, w - 20), rng.uniform(300, 560)
        s.add(circle(x, y, 7, fill="#aee8ff", fop=0.15))
        s.add(circle(x, y, 2.2, fill="#dff6ff", fop=0.9))
    s.save()


def intro3_2character():
    s, w, h = new("FHDIntro3_2character")
    s.add(girl(60, h - 6, 130, "lookback"))
    s.save()


def ghost_tree(name, lean):
    """A tall twisted tree close in front: its crown and its roots are in
    the picture, so that neither end is ever cut."""
    s, w, h = new(name)
    rng = rng_for(name)
    col, hi = "#0b0b24", "#3f4f8a"
    cx = w / 2
    trunk = [(cx - 60, h - 2), (cx - 40, h - 200), (cx - 50 + lean, 600), (cx - 30 + lean, 300), (cx + lean * 0.5, 150),
             (cx + 30 + lean, 300), (cx + 50 + lean, 600), (cx + 45, h - 200), (cx + 70, h - 2)]
    s.add(path(smooth_d(trunk), fill=col))
    s.add(path(smooth_d([(cx - 30 + lean, 620), (cx - 20 + lean, 360), (cx + lean * 0.5, 200)], closed=False), fill="none",
               stroke=hi, sw=6, op=0.5))
    for side in (-1, 1):
        for k, y in enumerate((170, 260, 360)):
            x1 = cx + lean * 0.5 + side * rng.uniform(90, 130)
            s.add(path(f"M{pt(cx + lean * 0.4, y + 40)}Q{pt(x1 - side * 30, y)} {pt(x1, y - 60 + k * 10)}", fill="none",
                       stroke=col, sw=18 - k * 3))
    # Roots.
    for dx in (-100, -60, 70, 110):
        s.add(path(f"M{pt(cx, h - 60)}Q{pt(cx + dx * 0.6, h - 40)} {pt(cx + dx, h - 2)}", fill="none", stroke=col, sw=16))
    s.save()


def intro3_2trees2():
    ghost_tree("FHDIntro3_2trees2", 20)


def intro3_2trees3():
    ghost_tree("FHDIntro3_2trees3", -20)


# ================================================================== 4 the mighty vulcano

P4 = WORLD[4]


def volcano(s, vx, base, width, top, crater, P=P4):
    s.add(path(f"M{pt(vx - width / 2, base)}L{pt(vx - crater, top + 8)}Q{pt(vx - crater * 0.6, top - 6)} {pt(vx, top + 2)}"
               f"Q{pt(vx + crater * 0.6, top - 6)} {pt(vx + crater, top + 8)}L{pt(vx + width / 2, base)}Z",
               fill=s.linear(0, top, 0, base, [(0, "#4a3434"), (1, "#241c1e")]), stroke=P.outline, sw=3))
    s.add(ellipse(vx, top + 4, crater * 0.9, 8, fill="#ff9a3a", stroke="#6a2a18", sw=2))
    for dx, bend, length in ((-crater * 0.5, -50, (base - top) * 0.6), (crater * 0.3, 40, (base - top) * 0.8)):
        d = f"M{pt(vx + dx, top + 8)}Q{pt(vx + dx + bend, top + length * 0.5)} {pt(vx + dx + bend * 0.6, top + length)}"
        s.add(path(d, fill="none", stroke="#e2601e", sw=6, op=0.8))
        s.add(path(d, fill="none", stroke="#ffc060", sw=2, op=0.8))


def ribbon_d(pts, w0, w1):
    """A tapering band along a smooth line: width w0 at its first point, w1 at its last."""
    m = len(pts)
    left, right = [], []
    for i, (x, y) in enumerate(pts):
        ax, ay = pts[max(i - 1, 0)]
        bx, by = pts[min(i + 1, m - 1)]
        dx, dy = bx - ax, by - ay
        ln = math.hypot(dx, dy) or 1
        wd = (w0 + (w1 - w0) * i / (m - 1)) / 2
        left.append((x - dy / ln * wd, y + dx / ln * wd))
        right.append((x + dy / ln * wd, y - dx / ln * wd))
    return smooth_d(left + right[::-1])


def lava_flow(s, pts, w0, w1, glow_w=3.0):
    """Molten rock running along pts: a wide soft glow, the flow, its bright core."""
    s.add(path(ribbon_d(pts, w0 * glow_w, w1 * glow_w), fill="#ff7a22", fop=0.22))
    s.add(path(ribbon_d(pts, w0, w1), fill="#ff7a22", stroke="#b8401a", sw=1.2))
    s.add(path(ribbon_d(pts, w0 * 0.4, w1 * 0.3), fill="#ffd27a"))


def lit_rock(x, base, h, wdt, rng, col, lit, side=1):
    """A crag of cooled lava outlined all round, its faces towards the light (side +1: the
    right) lit and the others in shade."""
    k = 5
    top = []
    for i in range(k + 1):
        t = i / k
        peak = h * (1 - abs(t - 0.5) * 1.5) * rng.uniform(0.75, 1.0)
        top.append((x - wdt / 2 + wdt * t + rng.uniform(-4, 4), base - max(peak, h * 0.15)))
    outline = [(x - wdt / 2 - 4, base + 6)] + top + [(x + wdt / 2 + 4, base + 6)]
    crest = max(top, key=lambda q: -q[1])
    d = poly_d(outline)
    ink = mix(col, "#000000", 0.6)
    if side > 0:
        face = [crest] + [q for q in top if q[0] > crest[0]] + [(x + wdt / 2 + 4, base + 6), (crest[0] + wdt * 0.1, base + 6)]
    else:
        face = [(crest[0] - wdt * 0.1, base + 6), (x - wdt / 2 - 4, base + 6)] + [q for q in top if q[0] < crest[0]] + [crest]
    edge = [q for q in top if (q[0] - crest[0]) * side >= 0]
    return "\n".join([path(d, fill=mix(col, "#000000", 0.25), stroke=ink, sw=2.2),
                      path(poly_d(face), fill=col),
                      path(poly_d(sorted(edge, key=lambda q: q[0]), closed=False), fill="none", stroke=lit, sw=2.4, op=0.85),
                      path(d, fill="none", stroke=ink, sw=2.2)])


def intro4_1bg():
    """The volcano ahead at nightfall, lit by its own fire: a glowing crater under a plume lit
    from below, lava running down its flanks and lighting them, a rim of ember light on the
    flank that faces the crater's flows, and a lava river at its foot winding towards where
    the girl stands (the overlay's ledge, left of centre)."""
    s, w, h = new("FHDIntro4_1bg")
    rng = rng_for("i41")
    sky(s, w, h, ["#120c10", "#2a161a", "#552622", "#8e3e26", "#c8682e"], 0, 470)
    _stars(s, rng, 25, w, 140, col="#ffd8b0")
    glow(s, 560, 200, 380, "#ff9a48", 0.55)
    # The plume: dark smoke above, lit orange from the crater below.
    plume = [(560 + t * 280 + math.sin(t * 5) * 30, 180 - t * 180, 36 + t * 90) for t in (i / 9 for i in range(10))]
    s.add(path(circles_d(plume), fill=s.linear(0, 190, 0, -40, [(0, "#8a3e2a"), (0.35, "#4a2a28"), (1, "#2a1c20")]),
               fop=0.85))
    s.add(path(circles_d([(x - r * 0.2, y + r * 0.35, r * 0.55) for x, y, r in plume[:5]]), fill="#e0703a", fop=0.35))
    # Far ridges, each with an ember rim on its top.
    for base, amp, col in ((420, 40, "#3a2426"), (455, 26, "#2c1c1e")):
        p = _hill_layer(s, rng, w, base, amp, 80, col, bottom=h + 2)
        s.add(path(smooth_d(p, closed=False), fill="none", stroke="#c8582e", sw=2, op=0.5))
    # The cone: concave flanks, the left in shade, the right catching the flows' light.
    vx, top, base, cr = 560, 190, 480, 46
    cone = (f"M{pt(vx - 420, base)}C{pt(vx - 200, base - 40)} {pt(vx - 90, top + 90)} {pt(vx - cr, top + 6)}"
            f"Q{pt(vx, top - 8)} {pt(vx + cr, top + 6)}C{pt(vx + 90, top + 90)} {pt(vx + 200, base - 40)} {pt(vx + 420, base)}Z")
    s.add(path(cone, fill=s.linear(vx - 300, 0, vx + 300, 0, [(0, "#1e1618"), (0.55, "#3c2a2a"), (1, "#5a3a30")]),
               stroke="#140e10", sw=3))
    s.add(path(cone, fill=s.linear(0, top, 0, base, [(0, "#ff8a3a", 0.35), (0.35, "#ff8a3a", 0), (1, "#000000", 0.2)])))
    # Ember rim along the right flank, brightest near the crater.
    s.add(path(f"M{pt(vx + cr, top + 6)}C{pt(vx + 90, top + 90)} {pt(vx + 200, base - 40)} {pt(vx + 420, base)}",
               fill="none", stroke=s.linear(0, top, 0, base, [(0, "#ffb060"), (0.6, "#e0602a", 0.6), (1, "#e0602a", 0)]),
               sw=4))
    # Crater glow and rim.
    glow(s, vx, top + 2, 110, "#ffd080", 0.8)
    s.add(ellipse(vx, top + 4, cr * 0.95, 9, fill="#ffb04a", stroke="#6a2a18", sw=2))
    s.add(ellipse(vx, top + 2, cr * 0.55, 4, fill="#fff0b0"))
    for i in range(16):
        a = rng.uniform(-40, 40)
        x, y = polar(vx, top, rng.uniform(20, 90), a)
        s.add(circle(x, y, rng.uniform(1.5, 3.2), fill="#ffd27a" if i % 2 else "#ff8a3a"))
    # Lava flows down the flanks, gathering in a river at the foot.
    lava_flow(s, [(vx - 20, top + 10), (vx - 40, top + 70), (vx - 80, top + 140), (vx - 120, top + 210), (vx - 170, 440),
                  (vx - 200, 470)], 7, 14)
    lava_flow(s, [(vx + 16, top + 10), (vx + 30, top + 80), (vx + 22, top + 150), (vx + 50, top + 220), (vx + 90, 455)],
              6, 11)
    lava_flow(s, [(vx - 4, top + 12), (vx + 2, top + 60), (vx - 14, top + 110)], 4, 3)
    # The valley floor and the river winding out of the valley towards the near ledge.
    floor = ridge_points(-20, w + 20, 472, 8, 70, rng)
    s.add(path(silhouette_d(floor, h + 2), fill=s.linear(0, 470, 0, h, [(0, "#2a1c1e"), (1, "#140e10")])))
    lava_flow(s, [(vx + 90, 462), (vx - 40, 476), (vx - 200, 478), (vx - 300, 492), (vx - 260, 515), (vx - 120, 535),
                  (vx - 60, h + 10)], 10, 40, glow_w=2.4)
    s.save()


def intro4_1overlay():
    """The near ledge of black lava rock, its crags outlined all round and lit on the side of
    the river and the volcano; the lava river runs out of the picture's depth past the ledge
    and widens towards the viewer, leading the eye to the girl, who stands on the ledge,
    seen from behind, facing the volcano."""
    s, w, h = new("FHDIntro4_1overlay")
    rng = rng_for("o41")
    p = ridge_points(-20, w + 20, 130, 30, 70, rng, 0.9)
    # A gentle dip where she stands, so that the valley's glow shows behind her.
    gx = 470
    p = [(x, y + 26 * math.exp(-((x - gx) / 160) ** 2)) for x, y in p]
    s.add(path(silhouette_d(p, h + 2), fill=s.linear(0, 100, 0, h, [(0, "#2e2426"), (1, "#120e10")]), stroke=P4.outline,
               sw=3))
    s.add(path(smooth_d(p, closed=False), fill="none", stroke="#e0783a", sw=2.5, op=0.7))
    # The river: from behind the ledge's right, past her, to the bottom left, widening.
    lava_flow(s, [(w + 30, 150), (820, 170), (660, 168), (560, 182), (480, 196), (360, 206), (220, 226), (90, 246),
                  (-30, 262)], 10, 46, glow_w=2.2)
    for x in list(range(40, 400, 150)) + list(range(660, w, 150)):
        s.add(lit_rock(x + rng.uniform(-25, 25), _y_at(p, x) + 12, rng.uniform(44, 74), rng.uniform(60, 90), rng,
                       "#3a2e30", "#ff9a50", side=1 if x < gx else -1))
    s.add(ellipse(gx, _y_at(p, gx) + 4, 26, 4, fill="#000000", fop=0.35))
    s.add(girl(gx, _y_at(p, gx) + 4, 86, "back"))
    s.save()


def intro4_2bg():
    """The volcano erupting, close: a fountain of lava from the crater under a sky of smoke
    and embers. The zoom shows y 240 to 640 at first and ends on y 0 to 500; the very top
    darkens into smoke."""
    s, w, h = new("FHDIntro4_2bg")
    rng = rng_for("i42")
    sky(s, w, h, ["#050304", "#141014", "#3a1c1a", "#8a3a22", "#d2602a"], 0, 560)
    glow(s, 560, 470, 420, "#ff8a3a", 0.75)
    plume = [(560 + math.sin(t * 4) * 50 + t * 120, 430 - t * 470, 60 + t * 130) for t in (i / 10 for i in range(11))]
    s.add(path(circles_d(plume), fill="#2a1e20", fop=0.7))
    s.add(path(circles_d([(x + 30, y + 20, r * 0.6) for x, y, r in plume[2:]]), fill="#1a1214", fop=0.5))
    # The fountain: a glowing column out of the crater and blobs of lava flung up in arcs.
    s.add(circle(565, 330, 170, fill=s.radial(565, 330, 170, [(0, "#ffd080", 0.6), (1, "#ffd080", 0)])))
    column = smooth_d([(530, 482), (540, 380), (552, 290), (565, 230), (578, 290), (590, 380), (600, 482)])
    s.add(path(column, fill=s.linear(0, 230, 0, 482, [(0, "#fff0b0"), (0.4, "#ffb04a"), (1, "#e2601e")]), stroke="#b8401a",
               sw=2))
    blobs = []
    for side in (-1, 1):
        for k, reach in enumerate((90, 160, 230)):
            for t in (0.25, 0.5, 0.75):
                bx = 565 + side * reach * t
                by = 400 - 150 * (1 - (2 * t - 1) ** 2) * (1 - k * 0.18) + 70 * t
                blobs.append((bx, by, 13 - 3 * k - 4 * t))
    s.add(path(circles_d(blobs), fill="#ff9a3a", stroke="#b8401a", sw=2))
    s.add(path(circles_d([(x - r * 0.25, y - r * 0.25, r * 0.45) for x, y, r in blobs]), fill="#ffe08a"))
    for i in range(60):
        x, y = rng.uniform(250, 900), rng.uniform(60, 520)
        s.add(circle(x, y, rng.uniform(2, 5), fill="#ffc060" if i % 3 else "#ff7a22", fop=0.9))
    volcano(s, 565, 1000, 1500, 470, 70)
    for dx, length in ((-300, 330), (-130, 380), (150, 360), (320, 300)):
        d = f"M{pt(565 + dx * 0.15, 485)}Q{pt(565 + dx * 0.7, 560)} {pt(565 + dx, 485 + length)}"
        s.add(path(d, fill="none", stroke="#ff7a22", sw=12, op=0.85))
        s.add(path(d, fill="none", stroke="#ffe08a", sw=3.5))
    _hill_layer(s, rng, w, 640, 30, 70, P4.far[2], bottom=h + 2)
    s.save()


def intro4_2overlay():
    """Lava bombs and ash flying out at the viewer, all inside the picture."""
    s, w, h = new("FHDIntro4_2overlay")
    rng = rng_for("o42")
    for x, y, r in ((120, 160, 36), (560, 120, 28), (330, 300, 22), (600, 420, 40), (150, 470, 30), (440, 80, 18)):
        # A tapering trail of fire behind it, down towards the crater.
        for k, col, op in ((1.0, "#ff8a2e", 0.45), (0.55, "#ffd080", 0.55)):
            a0 = polar(x, y, r * 0.85 * k, 135 - 90)
            a1 = polar(x, y, r * 0.85 * k, 135 + 90)
            tip = polar(x, y, r * (3.4 if k == 1 else 2.4), 225)
            s.add(path(f"M{pt(*a0)}Q{pt(*polar(x, y, r * 1.6, 205))} {pt(*tip)}Q{pt(*polar(x, y, r * 1.6, 245))} {pt(*a1)}Z",
                       fill=col, fop=op))
        pts = [polar(x, y, r * rng.uniform(0.8, 1.15), a) for a in range(0, 360, 45)]
        s.add(path(smooth_d(pts), fill="#2a2224", stroke="#140e10", sw=3))
        # Still molten on the side that faces the crater, below and behind it.
        s.add(path(smooth_d([polar(x, y, r * 0.98, a) for a in (150, 190, 230, 260)] +
                            [polar(x, y, r * 0.55, a) for a in (240, 200, 165)]), fill="#ff7a22", fop=0.9))
        s.add(path(f"M{pt(*polar(x, y, r * 0.3, 200))}Q{pt(x, y)} {pt(*polar(x, y, r * 0.5, 60))}", fill="none",
                   stroke="#ffb050", sw=2.5, op=0.8))
    s.add(path(circles_d([(300, 520, 60), (380, 500, 70), (460, 530, 55)]), fill="#3a2c2e", fop=0.5))
    s.save()


def intro4_3bg():
    s, w, h = new("FHDIntro4_3bg")
    rng = rng_for("i43")
    sky(s, w, h, ["#0a0708", "#2e1c20", "#5a2c26", "#9a4a2a"], 0, 600)
    _stars(s, rng, 20, w, 200, col="#ffd8b0")
    glow(s, 500, 560, 420, P4.glow, 0.45)
    volcano(s, 320, 620, 600, 330, 40)
    _hill_layer(s, rng, w, 600, 40, 70, P4.far[0], bottom=h + 2)
    lava = ridge_points(-20, w + 20, 690, 6, 60, rng)
    s.add(path(silhouette_d(lava, h + 2), fill=s.linear(0, 680, 0, 760, [(0, "#ffb04a"), (0.4, "#ff7a26"), (1, "#b8401a")])))
    s.add(path(silhouette_d(ridge_points(-20, w + 20, 740, 20, 70, rng), h + 2), fill=P4.near[1]))
    s.save()


def intro4_3rocas():
    s, w, h = new("FHDIntro4_3rocas")
    rng = rng_for("ro43")
    pts = [(-20, h + 2), (-20, 120), (120, 110), (260, 124), (420, 116), (560, 124), (700, 120), (750, 150), (770, 260),
           (790, h + 2)]
    s.add(path(smooth_d(pts, closed=False, tension=0.8) + "Z",
               fill=s.linear(0, 90, 0, h, [(0, P4.near[0]), (1, P4.near[2])]), stroke=P4.outline, sw=3))
    s.add(path(smooth_d([(0, 126), (120, 116), (260, 130), (420, 122), (560, 130), (700, 126)], closed=False), fill="none",
               stroke="#e0783a", sw=3, op=0.6))
    for x in (60, 440):
        s.add(basalt(x, 138, 50, 70, rng, P4.near[1], "#b0583a"))
    # The girl at the right end of the rocks, turned to the wolves.
    s.add(girl(690, 124, 92, "scared", flip=True))
    s.save()


def lobo_rising(name, pose, x, k):
    """A whole wolf leaping up onto the rocks, lit from below by the lava."""
    s, w, h = new(name)
    s.add(circle(w * 0.55, 170, 120, fill=s.radial(w * 0.55, 170, 120, [(0, "#ff8a2e", 0.22), (1, "#ff8a2e", 0)])))
    s.add(ellipse(x, 293, k * 0.75, 6, fill="#000000", fop=0.4))
    s.add(play_wolf(x, 294, k, pose, rim="#ff9a50"))
    s.save()


def intro4_3lobo1():
    lobo_rising("FHDIntro4_3lobo1", "prowl", 150, 140)


def intro4_3lobo2():
    lobo_rising("FHDIntro4_3lobo2", "prowl", 150, 120)


def intro4_3overlay():
    """Foreground rocks."""
    s, w, h = new("FHDIntro4_3overlay")
    rng = rng_for("o43")
    pts = [(-20, h + 2), (-20, 140), (120, 120), (260, 150), (420, 110), (560, 140), (700, 90), (820, 130), (w + 20, 120),
           (w + 20, h + 2)]
    s.add(path(smooth_d(pts, closed=False) + "Z", fill=P4.near[2], stroke=P4.outline, sw=3))
    s.add(path(smooth_d([(120, 126), (260, 156), (420, 116)], closed=False), fill="none", stroke="#e0783a", sw=3, op=0.6))
    s.save()


# ================================================================== 5 the Wolf's cave

P5 = WORLD[5]


def seated_crystals(x, base, size, rng):
    """Cave crystals growing out of the rock: a pool of their light on the stone round them
    and a lip of rock over their roots, so that they sit in the ground."""
    out = [ellipse(x, base + 2, size * 2.4, size * 0.55, fill=P5.glow, fop=0.22),
           crystal_cluster(x, base + size * 0.2, size, P5.accent, P5.accent_dark, 0.16),
           path(f"M{pt(x - size * 1.3, base + 3)}Q{pt(x, base - size * 0.25)} {pt(x + size * 1.3, base + 3)}"
                f"Q{pt(x, base + size * 0.5)} {pt(x - size * 1.3, base + 3)}Z", fill=P5.soil, stroke=P5.outline, sw=1.5)]
    return "\n".join(out)


def lit_stalagmite(x, base, hh, wdt, col, rim):
    """A solid stalagmite standing on the floor line, outlined, lit on its right side."""
    body = (f"M{pt(x - wdt / 2, base + 4)}Q{pt(x - wdt * 0.18, base - hh * 0.6)} {pt(x, base - hh)}"
            f"Q{pt(x + wdt * 0.2, base - hh * 0.6)} {pt(x + wdt / 2, base + 4)}Z")
    lit = f"M{pt(x + wdt * 0.05, base - hh * 0.92)}Q{pt(x + wdt * 0.2, base - hh * 0.5)} {pt(x + wdt * 0.42, base)}"
    return "\n".join([path(body, fill=col, stroke=P5.outline, sw=2),
                      path(lit, fill="none", stroke=rim, sw=2.2, op=0.7)])


def intro5_1bg():
    """The mountain of the wolf's cave at night. A scree path of stone comes down the slope
    to the cave's mouth, lit teal by the glow inside; the girl (the overlay) walks down it,
    always with the path under her feet (she is at x 400, feet at y 382 to 462 over the
    shot). The mouth is one arch of rock with its teeth hanging inside it, two eyes deep in
    the dark."""
    s, w, h = new("FHDIntro5_1bg")
    rng = rng_for("i51")
    sky(s, w, h, ["#020304", "#071012", "#0c1a1d", "#12282b", "#1a3538"], 0, 420)
    _stars(s, rng, 60, w, 250, col="#8ff0e4", big=0.05)
    s.add(circle(150, 90, 34, fill="#d8fff8", fop=0.9))
    glow(s, 150, 90, 140, P5.glow, 0.3)
    mountain = [(-20, h + 2), (-20, 300), (120, 220), (280, 120), (420, 80), (560, 110), (720, 200), (880, 260), (w + 20, 300),
                (w + 20, h + 2)]
    s.add(path(smooth_d(mountain, closed=False) + "Z", fill=s.linear(0, 80, 0, h, [(0, "#4a5a5a"), (0.5, P5.stone), (1, P5.soil_dark)]),
               stroke=P5.outline, sw=3))
    # Moonlight on the mountain's left shoulder.
    s.add(path(smooth_d([(-20, 300), (120, 220), (280, 120), (420, 80)], closed=False), fill="none", stroke="#9ad8d0",
               sw=3, op=0.5))
    # The mouth: an arch whose opening is at x 340..620, from its crown at y 300 down past the
    # picture's foot; its rim is lit from inside.
    mx, crown, half = 480, 300, 140

    def arch_y(x):
        t = (x - mx) / half
        return crown + 150 * (1 - math.sqrt(max(0.0, 1 - t * t))) if abs(t) <= 1 else h + 2

    glow(s, mx, 470, 260, P5.glow, 0.3)
    rim = smooth_d([(mx - half - 40, h + 2), (mx - half - 34, crown + 110), (mx - half + 10, crown - 24), (mx, crown - 44),
                    (mx + half - 10, crown - 24), (mx + half + 34, crown + 110), (mx + half + 40, h + 2)], closed=False) + "Z"
    s.add(path(rim, fill=s.linear(0, crown - 40, 0, h, [(0, "#56706c"), (1, "#1e2a2a")]), stroke=P5.outline, sw=3))
    mouth = [(mx - half, h + 2)] + [(x, arch_y(x)) for x in range(mx - half, mx + half + 1, 14)] + [(mx + half, h + 2)]
    s.add(path(smooth_d(mouth, closed=False, tension=0.6) + "Z",
               fill=s.linear(0, crown, 0, h, [(0, "#010203"), (0.6, "#041012"), (1, "#0a2a2a")]), stroke="#7ad8cc", sw=2.5))
    # Teeth of rock hanging from the inside of the arch, shortest at the sides.
    for x in range(mx - half + 24, mx + half - 20, 26):
        top = arch_y(x) - 3
        s.add(stalactite(x, top, rng.uniform(18, 34) * (1 - abs(x - mx) / half * 0.6), 16, "#1e2a2a"))
    for ex in (-34, 34):
        s.add(circle(mx + ex, 390, 18, fill="#ffd23a", fop=0.2))
        s.add(ellipse(mx + ex, 390, 9, 5, fill="#ffd23a"))
        s.add(ellipse(mx + ex + 1, 390, 1.8, 4, fill="#1a1000"))
    # The path: scree lit from the mouth, widening as it comes down to the threshold.
    path_d = smooth_d([(372, 330), (430, 330), (470, 420), (560, 500), (620, h + 2), (300, h + 2), (330, 470), (360, 400)])
    s.add(path(path_d, fill=s.linear(0, 330, 0, h, [(0, "#4a5c5a"), (0.5, "#3a5452"), (1, "#2a4a48")]), stroke=P5.outline,
               sw=2.5))
    s.add(path(smooth_d([(430, 330), (470, 420), (560, 500), (620, h + 2)], closed=False), fill="none", stroke="#8fe8dc",
               sw=2.5, op=0.55))
    for i in range(26):
        y = rng.uniform(345, h - 10)
        t = (y - 330) / (h - 330)
        x = rng.uniform(372 - 70 * t, 430 + 190 * t)
        s.add(ellipse(x, y, 3 + 5 * t, 1.6 + 2.4 * t, fill="#5a7672", stroke=P5.outline, sw=1))
    for x, base in ((120, 470), (250, 430), (720, 450), (840, 500)):
        s.add(seated_crystals(x, base, 14, rng))
    s.save()


def intro5_1overlay():
    s, w, h = new("FHDIntro5_1overlay")
    s.add(ellipse(150, 283, 24, 5, fill="#000000", fop=0.4))
    s.add(girl(150, 283, 96, "back"))
    s.save()


def intro5_2bg():
    """Inside the cave: teal-lit stone, crystals, the girl small on the floor and the wolf's
    great eyes in the dark above her. The zoom shows y 140 to 550 at first and ends on
    -110 to 400 (the cave's roof is black, so what lies above the picture is the same dark).
    The near rocks (FHDIntro5_2roca1, FHDIntro5_2roca2) rise in front of the floor's left
    and right ends, so the girl stands in the gap between them, where they never cover her."""
    s, w, h = new("FHDIntro5_2bg")
    rng = rng_for("i52")
    sky(s, w, h, ["#000000", "#000000", "#050b0c", "#0c1a1d", "#1a3538"], 0, 560)
    glow(s, 520, 420, 360, P5.glow, 0.35)
    for x in range(0, w, 46):
        s.add(stalactite(x + rng.uniform(-10, 10), -2, rng.uniform(90, 200), rng.uniform(30, 46), "#040708"))
    for x in range(20, w, 70):
        s.add(stalactite(x + rng.uniform(-10, 10), 60 + rng.uniform(0, 40), rng.uniform(50, 110), rng.uniform(18, 28),
                         "#12282b"))
    # The wolf in the dark: its eyes, pale fangs and the faint outline of its head.
    head = []
    head.append(path(poly_d([(586, 230), (588, 96), (652, 186)]) + poly_d([(718, 186), (782, 92), (786, 230)]),
               fill="#071012", stroke="#123034", sw=3))
    head.append(path(smooth_d([(560, 290), (600, 200), (685, 172), (770, 200), (810, 290), (760, 320), (722, 360), (708, 405),
                         (685, 414), (662, 405), (648, 360), (610, 320)]), fill="#071012", stroke="#123034", sw=3))
    head.append(path(smooth_d([(664, 330), (685, 318), (706, 330), (700, 396), (685, 404), (670, 396)]), fill="#0c1c1e"))
    head.append(ellipse(685, 396, 13, 8, fill="#020405", stroke="#1c3a3c", sw=1.5))
    head.append(path(f"M{pt(668, 408)}L{pt(672, 424)}L{pt(677, 409)}ZM{pt(693, 409)}L{pt(698, 424)}L{pt(702, 408)}Z", fill="#d8e8e4",
               stroke="#123034", sw=1))
    for ex, ey in ((650, 250), (720, 246)):
        head.append(circle(ex, ey, 30, fill="#ffd23a", fop=0.16))
        head.append(path(f"M{pt(ex - 16, ey)}Q{pt(ex, ey - 10)} {pt(ex + 16, ey)}Q{pt(ex, ey + 7)} {pt(ex - 16, ey)}Z", fill="#ffd23a"))
        head.append(ellipse(ex + 2, ey, 2.2, 4.5, fill="#1a1000"))
    s.add(group(head, transform="translate(0 -60)"))
    p = ridge_points(-20, w + 20, 400, 14, 70, rng)
    s.add(path(silhouette_d(p, h + 2), fill=s.linear(0, 380, 0, 700, [(0, "#1c3234"), (0.4, P5.far[0]), (1, "#020405")]),
               stroke=P5.outline, sw=2.5))
    s.add(path(smooth_d(p, closed=False), fill="none", stroke="#5fd6c8", sw=2, op=0.45))
    for x in range(30, w, 90):
        if abs(x - 470) < 80:
            continue
        s.add(lit_stalagmite(x + rng.uniform(-20, 20), _y_at(p, x) + 6, rng.uniform(50, 110), rng.uniform(30, 46),
                             "#142426", "#5fd6c8"))
    for x in (160, 610, 860):
        s.add(seated_crystals(x, _y_at(p, x) + 2, 16, rng))
    s.add(ellipse(470, _y_at(p, 470) + 3, 22, 4, fill="#000000", fop=0.4))
    s.add(girl(470, _y_at(p, 470) + 2, 80, "scared"))
    s.save()


def cave_rock(name, seed, taper_left, taper_right):
    """A near rock of the cave floor, one solid rock: its stalagmites grow out of its top
    edge as part of its outline, its crystals sit on that edge, its top is lit teal from the
    cave's glow. The ends that face the middle of the scene stay low, so that the girl on
    the floor behind shows whole from her hood to her shoes."""
    s, w, h = new(name)
    rng = rng_for(seed)
    pts = [(0 if taper_left else -20, h + 2)]
    xs = list(range(40 if taper_left else -20, w - (40 if taper_right else -20), 50))
    for i, x in enumerate(xs):
        top = rng.uniform(120, 180) + (150 if (taper_left and i < 4) or (taper_right and i > len(xs) - 5) else 0)
        pts.append((x, top))
    pts.append((w if taper_right else w + 20, h + 2))
    ridge = pts[1:-1]
    # Stalagmites rise from the ridge itself, drawn into one outline with the rock.
    outline = [pts[0]]
    for i, (x, y) in enumerate(ridge):
        outline.append((x, y))
        if i % 3 == 1 and y < 260 and i + 1 < len(ridge):
            nx, ny = ridge[i + 1]
            hh = rng.uniform(40, 80)
            outline += [(x + 12, y - 4), (x + 22, y - hh), (x + 32, (y + ny) / 2 - 4)]
    outline.append(pts[-1])
    d = poly_d(outline)
    s.add(path(d, fill=s.linear(0, 60, 0, h, [(0, "#2c4446"), (0.3, P5.soil), (1, "#050708")]), stroke=P5.outline,
               sw=3, ))
    s.add(path(poly_d(outline[1:-1], closed=False), fill="none", stroke="#5fd6c8", sw=2, op=0.4))
    low = [q for q in ridge if q[1] < 260]
    if low:
        cx, cy = low[len(low) // 2]
        s.add(seated_crystals(cx, cy + 6, 12, rng))
    s.save()


def intro5_2roca1():
    cave_rock("FHDIntro5_2roca1", "r521", True, False)


def intro5_2roca2():
    cave_rock("FHDIntro5_2roca2", "r522", False, True)


# ================================================================== 6 the ending

def intro6_1bg():
    """The cave breaking open: the floor splits into a dark chasm (where the wolf falls), and
    at the right the way out glows with the dawn."""
    s, w, h = new("FHDIntro6_1bg")
    rng = rng_for("i61")
    sky(s, w, h, ["#0c1416", "#12282b", "#1f3a3c", "#2a4a48"], 0, h)
    # The way out: daylight at the right.
    glow(s, 820, 300, 300, "#ffe2a8", 0.8)
    s.add(path(smooth_d([(740, 470), (730, 330), (780, 210), (860, 190), (920, 260), (930, 470)]), fill="#fff0c8", fop=0.9))
    # The beam of daylight through the opening: nested soft-edged shafts, each fading towards
    # the floor, so that the light has no hard edge.
    for k in range(5):
        spread = 1 + k * 0.22
        d = smooth_d([(780 - 10 * k, 200), (830, 196), (905 + 6 * k, 205), (940 + 40 * spread, 470), (740, 480),
                      (820 - 260 * spread, 470)], tension=0.5)
        s.add(path(d, fill=s.linear(0, 200, 0, 480, [(0, "#ffe2a8", 0.1), (1, "#ffe2a8", 0.02)])))
    for i in range(40):
        s.add(circle(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(1.5, 4), fill="#d8fff8", fop=0.4))
    floor = ridge_points(-20, w + 20, 450, 10, 70, rng)
    s.add(path(silhouette_d(floor, h + 2), fill=P5.far[1]))
    # The chasm, a jagged split across the floor, black inside with a cold glow.
    s.add(path(poly_d([(330, h + 2), (360, 470), (420, 446), (470, 462), (540, 440), (600, 458), (660, 444), (700, 470),
                       (720, h + 2)]), fill="#010203", stroke="#2a4a48", sw=3))
    s.add(ellipse(520, 500, 160, 30, fill=P5.glow, fop=0.08))
    s.save()


def intro6_1lobo():
    s, w, h = new("FHDIntro6_1lobo")
    # Tumbling, head down, into the chasm.
    s.add(group([play_wolf(0, 40, 110, "tumble", rim="#8fe8dc")], transform=f"translate({n(w / 2)} {n(h / 2)}) rotate(45)"))
    s.save()


def intro6_1piedras():
    """Stones flung up out of the breaking floor, trailing dust (the scene lifts them)."""
    s, w, h = new("FHDIntro6_1piedras")
    rng = rng_for("p61")
    for i in range(16):
        x, y, r = rng.uniform(40, w - 40), rng.uniform(40, h - 90), rng.uniform(10, 34)
        s.add(path(f"M{pt(x - r * 0.7, y)}L{pt(x - r * 0.3, y + r * 2.6)}L{pt(x + r * 0.3, y + r * 2.6)}L{pt(x + r * 0.7, y)}Z",
                   fill="#d8fff8", fop=0.12))
        pts = [polar(x, y, r * rng.uniform(0.75, 1.15), a) for a in range(0, 360, 60)]
        s.add(path(poly_d(pts), fill=P5.stone, stroke=P5.outline, sw=2.5))
        s.add(path(f"M{pt(x - r * 0.5, y - r * 0.3)}L{pt(x + r * 0.3, y - r * 0.6)}", fill="none", stroke="#6a8a88", sw=3))
    s.save()


def intro6_1rocas():
    """The cave's broken arch round the edges of the picture."""
    s, w, h = new("FHDIntro6_1rocas")
    rng = rng_for("ro61")
    col = "#0a1214"
    top = [(-20, -20), (w + 20, -20), (w + 20, 120)] + [(x, 60 + rng.uniform(-20, 40)) for x in range(w, -1, -80)] + [(-20, 140)]
    s.add(path(poly_d(top), fill=col))
    for x in range(10, w, 60):
        s.add(stalactite(x, 60, rng.uniform(30, 80), 26, col))
    s.add(path(smooth_d([(-20, 0), (110, 80), (150, 260), (120, 420), (180, h + 20), (-20, h + 20)]), fill=col))
    s.add(path(smooth_d([(w + 20, 0), (w - 90, 90), (w - 130, 260), (w - 100, 420), (w - 150, h + 20), (w + 20, h + 20)]), fill=col))
    s.save()


def intro6_1character():
    s, w, h = new("FHDIntro6_1character")
    s.add(girl(100, h - 10, 190, "flee"))
    s.save()


def cottage(s, x, base, k, lit=True):
    """Her home: a small cottage with a red roof, a lit window and smoke from the chimney."""
    s.add(path(circles_d([(x + 40 * k, base - 130 * k, 10 * k), (x + 52 * k, base - 156 * k, 14 * k),
                          (x + 70 * k, base - 186 * k, 18 * k)]), fill="#fff0e0", fop=0.35))
    s.add(rect(x + 30 * k, base - 120 * k, 16 * k, 40 * k, fill="#6a4a3a", stroke=INK, sw=2))
    s.add(rect(x - 50 * k, base - 70 * k, 100 * k, 70 * k, fill="#f2dcc0", stroke=INK, sw=2.5))
    s.add(path(poly_d([(x - 62 * k, base - 66 * k), (x, base - 120 * k), (x + 62 * k, base - 66 * k)]), fill="#b8404a",
               stroke=INK, sw=2.5))
    s.add(rect(x - 34 * k, base - 50 * k, 22 * k, 22 * k, fill="#ffd86a" if lit else "#5a4a40", stroke=INK, sw=2))
    s.add(rect(x + 10 * k, base - 44 * k, 20 * k, 44 * k, fill="#7a4a30", stroke=INK, sw=2))


def intro6_2bg():
    """Sunrise over the garden: the hills, and her home on the last one."""
    s, w, h = new("FHDIntro6_2bg")
    rng = rng_for("i62")
    sky(s, w, h, ["#4a3a78", "#9a5a8a", "#f2a07c", "#ffd59c", "#fff0c8"], 0, 420)
    glow(s, 300, 360, 360, "#fff0c0", 0.9)
    s.add(circle(300, 360, 60, fill="#fff4d0"))
    for cx, cy, cw in ((600, 150, 260), (200, 120, 200), (820, 240, 220)):
        s.add(_soft_cloud(cx, cy, cw, 24, "#ffd0c0", 0.5, rng))
    _hill_layer(s, rng, w, 380, 24, 80, "#a46a8e", bottom=h + 2)
    p = _hill_layer(s, rng, w, 420, 20, 70, "#6a9a5a", bottom=h + 2)
    cottage(s, 700, _y_at(p, 700) + 4, 0.9)
    s.add(path(silhouette_d(ridge_points(-20, w + 20, 470, 14, 70, rng), h + 2), fill="#4f8a44"))
    for x in range(30, w, 70):
        s.add(rose(x + rng.uniform(-20, 20), 490 + rng.uniform(-10, 40), 6))
    s.save()


def intro6_2character():
    s, w, h = new("FHDIntro6_2character")
    s.add(girl(75, h - 8, 170, "relieved"))
    s.save()


def intro6_2rocas():
    """Rose bushes and stones in the foreground, along the bottom."""
    s, w, h = new("FHDIntro6_2rocas")
    rng = rng_for("ro62")
    p = ridge_points(-20, w + 20, 520, 14, 60, rng)
    for x in range(-20, w + 40, 70):
        y = _y_at(p, x) + 10
        s.add(path(circles_d([(x - 24, y, 26), (x, y - 16, 32), (x + 26, y, 26)]), fill="#2b4f34", stroke=INK, sw=1.5))
        for dx, dy in ((-16, -10), (8, -30), (22, -4)):
            s.add(rose(x + dx, y + dy, 7))
    s.add(path(silhouette_d(p, h + 2), fill="#1d2a2a"))
    s.save()


# ================================================================== credits and loading

def credits_bg():
    """A quiet night over the garden: stars, far hills, the cottage with its lit window."""
    s, w, h = new("FHDCreditsBG")
    rng = rng_for("cbg")
    sky(s, w, h, ["#070a22", "#141a44", "#2f2552", "#6d3f78", "#a05a80"], 0, 520)
    _stars(s, rng, 120, w, 400, col="#fff6e0")
    _hill_layer(s, rng, w, 330, 24, 80, "#3e2f5a", bottom=h + 2)
    p = _hill_layer(s, rng, w, 385, 16, 70, "#2b3f3a", bottom=h + 2)
    cottage(s, 160, _y_at(p, 160) + 4, 0.9)
    s.add(girl(250, _y_at(p, 250) + 3, 50, "relieved", flip=True))
    s.add(path(silhouette_d(ridge_points(-20, w + 20, 470, 10, 70, rng), h + 2), fill="#1d2a2a"))
    for x in range(20, w, 60):
        s.add(rose(x + rng.uniform(-15, 15), 480 + rng.uniform(0, 60), 5, "#c2457a", "#7a2a4a", "#f58fb8"))
    s.save()


def moon(name, love):
    """The credits' moon; in the love sequence a rose-pink crescent cradling the girl, a
    heart beside her."""
    s, w, h = new(name)
    c = w / 2
    col = "#ffd2e2" if love else "#eef2ff"
    glow(s, c, c, 98, "#ffc0d8" if love else "#e6ecff", 0.6)
    if not love:
        s.add(circle(c, c, 58, fill=s.radial(c - 20, c - 20, 80, [(0, "#ffffff"), (1, col)])))
        for x, y, r in ((c + 18, c - 14, 10), (c - 20, c + 16, 7), (c + 10, c + 26, 5)):
            s.add(circle(x, y, r, fill=mix(col, "#8a7ab8", 0.25), fop=0.6))
    else:
        s.add(path(f"M{pt(c + 4, c - 62)}A62 62 0 1 0 {pt(c + 4, c + 62)}A22 62 0 0 1 {pt(c + 4, c - 62)}Z",
                   fill=s.radial(c - 30, c, 80, [(0, "#fff0f6"), (1, col)])))
        s.add(circle(c - 40, c + 20, 6, fill=mix(col, "#c2457a", 0.2), fop=0.6))
        s.add(girl(c - 2, c + 53, 46, "stand"))
        hx, hy = c + 34, c - 30
        s.add(path(f"M{pt(hx, hy + 12)}C{pt(hx - 20, hy - 2)} {pt(hx - 10, hy - 18)} {pt(hx, hy - 8)}"
                   f"C{pt(hx + 10, hy - 18)} {pt(hx + 20, hy - 2)} {pt(hx, hy + 12)}Z", fill="#e3122b", stroke=INK, sw=1.5))
        s.add(path(sparkle_d(hx + 22, hy - 16, 6), fill="#fff6e0"))
    s.save()


def loading():
    s, w, h = new("BGImg")
    rng = rng_for("bgimg")
    sky(s, w, h, P1.sky, 0, 520)
    _stars(s, rng, 60, w, 260)
    glow(s, 560, 470, 360, P1.glow, 0.7)
    _hill_layer(s, rng, w, 470, 24, 80, P1.far[0], bottom=h + 2)
    _hill_layer(s, rng, w, 520, 18, 70, P1.far[2], bottom=h + 2)
    s.save()
    # The bar: the loading screen shows the empty track only through a clip that starts 2 units
    # in from its left and top and is the full bar's size (360 x 30), so the track is drawn
    # inside that part: the full bar then covers it exactly, with no sliver of it at the end.
    s, w, h = new("BarBG")
    s.add(rect(2, 2, 360, 30, rx=15, fill="#fff0c8"))
    s.add(rect(4, 4, 356, 26, rx=13, fill=s.linear(0, 4, 0, 30, [(0, "#120c2c"), (1, "#2a2158")])))
    s.save()
    s, w, h = new("BarOver")
    s.add(rect(0, 0, w, h, rx=h / 2, fill="#fff0c8"))
    s.add(rect(2, 2, w - 4, h - 4, rx=h / 2 - 2, fill=s.linear(0, 0, 0, h, [(0, "#ff5060"), (0.5, "#e3122b"), (1, "#a00c24")])))
    s.add(rect(10, 5, w - 20, h * 0.24, rx=h * 0.12, fill="#ffffff", fop=0.35))
    s.save()
    s, w, h = new("MaskBG")
    s.add(rect(0, 0, w, h, fill="#ffffff"))
    s.save()
    s, w, h = new("Logo")
    # The emblem: the girl on a little garden planet, before a full moon. The moon's glow
    # fades out before the picture's top and the planet with its leaves ends above its foot.
    c = w / 2
    glow(s, c, 94, 94, "#ffe2a8", 0.6)
    s.add(circle(c, 94, 60, fill="#ffe9b8"))
    planet(s, c, 182, 40, "logo")
    s.add(girl(c - 4, 136, 76, "walk"))
    s.save()


REST = [intro2_1bg, intro2_1world, intro2_1character, intro2_2bg, intro2_2character, intro2_2stones2, intro2_2stones1,
        intro2_2spider1, intro2_2spider2, intro3_1bg, intro3_1world, intro3_1rocks1, intro3_1rocks2, intro3_1character,
        intro3_2bg, intro3_2trees1, intro3_2character, intro3_2trees2, intro3_2trees3, intro4_1bg, intro4_1overlay,
        intro4_2bg, intro4_2overlay, intro4_3bg, intro4_3rocas, intro4_3lobo1, intro4_3lobo2, intro4_3overlay, intro5_1bg,
        intro5_1overlay, intro5_2bg, intro5_2roca1, intro5_2roca2, intro6_1bg, intro6_1lobo, intro6_1piedras, intro6_1rocas,
        intro6_1character, intro6_2bg, intro6_2character, intro6_2rocas, credits_bg,
        lambda: moon("FHDCreditsMoon", False), lambda: moon("FHDCreditsMoon2", True), loading]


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
    for f in REST:
        f()


if __name__ == "__main__":
    build()
