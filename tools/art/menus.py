"""The way into the game: maker splash, main menu, world and level selection.

Sizes in stage units, from where the screens put each picture:
- menuBackgroundFHD/HD 800 x 480: the menu sizes it to the 800 x 480 stage. The title logo
  covers the upper left (20..514, 50..265), the Play button the lower right (525..781,
  323..433), the more-games button (438..518, 388..468) and the sound toggle (5..65, 5..65):
  the picture's own subject (a garden planet and the heroine on it, under the moon) stands
  in the upper right, the lower left is a quiet foreground of hills.
- selectWorldsFHD/HD and selectWorld1FHD/HD 960 x 576 (5:3, like the stage): the world and
  level selections size them to 800 x 480 (scale 5/6), and the wolves are placed in their
  units, at (0, 510), (0, 400), (805, 495) and (845, 435), so the picture is 960 wide; the
  splash shows it unscaled with its height set to 600 under a zoom from 0.85 to 1, which
  960 wide covers. Planets (400 x 400 in the middle), arrows, level buttons and counters go
  over it: a calm night sky, the horizon glowing low, hills only at the bottom.
- Wolves FHDLevelSelectWolfL1 155 x 70, L2 130 x 180, R1 155 x 85, R2 115 x 145, in the
  background's units: each reaches the edge of the picture it peeks from; the lower one of
  each pair is drawn first, so the upper one's body is kept out of the lower one's face.
- Level faces FHDLevelSelectBG(2..5) and ...BGLocked(2..5) 110 x 110 (set to 110 x 110 in the
  button): a little planet of the world, its centre dark enough for the white level number
  at (55, 52). Marks sit on the planet's rim: apples 32 x 32 at scale 0.7 at (15, 90), (45, 98),
  (75, 90); the flower 36 x 36 at 0.8 at (5, -5); the rabbit 40 x 44 at 0.8 at (70, -10).
- Titles FHDLevelSelectTitle1/2 240 x 72, at (280, 15): centred over the stage above the first
  row of buttons (y 90). FHDLevelSelectCloud 740 x 100 at (30, 20), behind the title, its
  puffs ending at y 66 of the picture so the buttons stand clear of it.
- menuLogo 760 x 330, at scale 0.65 at (20, 50): 494 x 215 on screen.
- LogoOrvane 240 x 120: placed at (280, 180), so centred on the stage, at 0.6 x 0.85..1.2.
The splash also shows FHDIntro1_3thorn (tinted black, zooming from 1.2 to 2.3): a picture of
the first story scene, drawn with the story pictures (tools/art/story.py), not here.
The HD variants of the backgrounds are the same pictures at the same size with the finest
details left out (fewer stars and sprigs): what a small device would be given.
"""

import math

from backgrounds import _soft_cloud, _stars, _y_at, bramble, bush, circles_d, pine_d
from lettering import stroked, word_d
from palettes import WORLD
from svgkit import (Svg, circle, ellipse, group, leaf_d, mix, n, path, polar, poly_d, pt, rect, ridge_points,
                    rng_for, silhouette_d, smooth_d, sparkle_d)
from ui import CREAM, GOLD, INK, apple_shape, flower_shape, rabbit_shape

NIGHT = ["#120d2c", "#221a4a", "#3a2a66", "#6a3f78", "#b0607a", "#e89a7c"]


def _brambles(s, ridge, rng, x0, w, step, heights, stem, outline):
    """Thorny stems with roses along a ridge line, one every `step` units or so."""
    for x in range(x0, w, step):
        xx = x + rng.uniform(-15, 15)
        s.add(bramble(xx, _y_at(ridge, xx) + 6, rng.uniform(*heights), rng, stem, "#c0789a", "#7a4a68", outline))


def _sky(s, w, h, stops, bottom=None):
    g = s.linear(0, 0, 0, bottom or h, [(i / (len(stops) - 1), c) for i, c in enumerate(stops)])
    s.add(rect(0, 0, w, h, fill=g))


def _moon(s, x, y, r, glow="#ffe9c0", face="#fff3d6", shade="#e8d2b0", halo=3.2):
    s.add(circle(x, y, r * halo, fill=s.radial(x, y, r * halo, [(0, glow, 0.5), (0.35, glow, 0.16), (1, glow, 0)])))
    s.add(circle(x, y, r, fill=s.radial(x - r * 0.3, y - r * 0.3, r * 1.3, [(0, face), (1, shade)])))
    for dx, dy, rr in ((0.3, -0.2, 0.2), (-0.35, 0.3, 0.14), (0.1, 0.45, 0.1)):
        s.add(circle(x + dx * r, y + dy * r, rr * r, fill=shade, fop=0.7))


# ------------------------------------------------------------------ backgrounds


def _planet(s, P, cx, cy, r, rng, detail=True, world=None):
    """A small world floating in the sky: glow, the rim grown over as its world's (when
    given), grass rim, soil, stones."""
    s.add(circle(cx, cy, r * 1.5, fill=s.radial(cx, cy, r * 1.5, [(0.6, P.glow, 0.35), (1, P.glow, 0)])))
    if world:
        _face_crown(s, P, world, cx, cy, r, rng)
    s.add(circle(cx, cy, r, fill=s.radial(cx, cy, r, [(0.8, P.rim_dark), (0.92, P.rim), (0.97, P.rim_hi), (1, P.rim_dark)]),
                 stroke=P.outline, sw=max(1.5, r * 0.025)))
    edge = []
    for i in range(36):
        rr = r * (0.84 if i % 2 else 0.9)
        edge.append(polar(cx, cy, rr, i * 10))
    s.add(path(smooth_d(edge), fill=s.radial(cx, cy, r * 0.9, [(0, P.soil_dark), (0.6, mix(P.soil_dark, P.soil, 0.7)),
                                                                (1, P.soil)]),
               stroke=mix(P.rim_dark, P.outline, 0.4), sw=max(1.2, r * 0.015)))
    if detail:
        for i in range(7):
            x, y = polar(cx, cy, r * rng.uniform(0.35, 0.7), i * 51 + rng.uniform(-10, 10))
            rr = r * rng.uniform(0.05, 0.09)
            s.add(ellipse(x, y, rr, rr * 0.72, rng.uniform(0, 180), fill=P.stone_dark, stroke=P.outline, sw=1))
        s.add(circle(cx, cy, r * 0.95, fill="none", stroke=P.rim_hi, sw=max(1, r * 0.02), op=0.5))


def tilted(s, deg, cx, cy, draw):
    """Whatever `draw` adds to s, turned by deg (clockwise) about (cx, cy): things standing
    on a planet stand out from its centre."""
    at = len(s.body)
    draw()
    items = s.body[at:]
    del s.body[at:]
    s.add(group(items, transform=f"rotate({n(deg)} {n(cx)} {n(cy)})"))


def _cottage(s, P, x, base, k):
    """Grandmother's cottage with a lit window, feet at (x, base), k = size."""
    s.add(rect(x - 16 * k, base - 24 * k, 32 * k, 26 * k, fill=s.linear(0, base - 24 * k, 0, base, [(0, "#f6e2c8"), (1, "#d6b896")]),
               stroke=P.outline, sw=2 * k))
    s.add(path(poly_d([(x - 22 * k, base - 22 * k), (x, base - 44 * k), (x + 22 * k, base - 22 * k)]),
               fill=s.linear(0, base - 44 * k, 0, base - 22 * k, [(0, P.accent), (1, P.accent_dark)]), stroke=P.outline, sw=2.2 * k))
    s.add(rect(x + 7 * k, base - 42 * k, 6 * k, 10 * k, fill=P.stone_dark, stroke=P.outline, sw=1.4 * k))
    s.add(rect(x - 5 * k, base - 12 * k, 10 * k, 14 * k, rx=4 * k, fill=P.root, stroke=P.outline, sw=1.4 * k))
    s.add(circle(x - 9.5 * k, base - 14.5 * k, 12 * k, fill=s.radial(x - 9.5 * k, base - 14.5 * k, 12 * k, [(0, "#ffe7a0", 0.6), (1, "#ffe7a0", 0)])))
    s.add(rect(x - 13 * k, base - 18 * k, 7 * k, 7 * k, fill="#ffe7a0", stroke=P.outline, sw=1.2 * k))


def heroine(s, x, y, h):
    """The heroine standing with her feet at (x, y), h tall: the play figure's parts posed
    (tools/art/storyfolk.py), so she is the girl of the play screen and the story."""
    from storyfolk import girl
    s.add(girl(x, y, h, "stand", sw=1.7, tag="menu"))


def menu_background(detail=True):
    P = WORLD[1]
    W, H = 800, 480
    rng = rng_for("menu")
    s = Svg("menuBackgroundFHD" if detail else "menuBackgroundHD", W, H)
    _sky(s, W, H, ["#1f1844", "#3e2a66", "#7a4580", "#cf6f86", "#f7a57c", "#ffd8a0"], bottom=440)
    _stars(s, rng, 70 if detail else 30, W, 230)
    _moon(s, 700, 92, 44)
    for cx, cy, cw, op in ((150, 300, 300, 0.4), (470, 250, 240, 0.32), (760, 330, 220, 0.38)):
        s.add(_soft_cloud(cx, cy, cw, 22, "#f7b5a8", op, rng))
    # Far hills of the garden, then the near hills with brambles and roses.
    far = ridge_points(-20, W + 20, 388, 26, 70, rng)
    s.add(path(silhouette_d(far, H), fill="#8e5a86"))
    mid = ridge_points(-20, W + 20, 420, 22, 60, rng)
    if detail:
        _brambles(s, mid, rng, 20, W, 60, (40, 70), "#4a3a5e", "#2e2440")
    s.add(path(silhouette_d(mid, H), fill="#5e4670"))
    near = ridge_points(-20, W + 20, 452, 14, 55, rng)
    roses = []
    for x in range(0, W + 40, 52):
        xx = x + rng.uniform(-10, 10)
        r = rng.uniform(22, 32)
        y = _y_at(near, xx) + 8
        s.add(bush(xx, y, r, rng, "#3a4a4c", "#7fb07a"))
        roses += [(xx + rng.uniform(-r * 0.7, r * 0.7), y - rng.uniform(r * 0.35, r * 0.85)) for _ in range(2)]
    s.add(path(silhouette_d(near, H), fill="#2b2f3c"))
    for rx, ry in roses:
        s.add(circle(rx, ry, 3.6, fill="#b8527c", stroke="#2b2f3c", sw=1))
        s.add(circle(rx - 0.8, ry - 0.8, 1.5, fill="#f2a0c0"))
    if detail:
        # Fireflies over the garden.
        for _ in range(16):
            x, y = rng.uniform(20, 500), rng.uniform(330, 460)
            s.add(circle(x, y, 6, fill=s.radial(x, y, 6, [(0, "#fff0a0", 0.7), (1, "#fff0a0", 0)])))
            s.add(circle(x, y, 1.3, fill="#fff8d0"))
    # The garden planet with the cottage, and the heroine looking out from it.
    _planet(s, P, 640, 212, 80, rng, detail, world=1)
    tilted(s, -30, 640, 212, lambda: _cottage(s, P, 640, 136, 1.05))
    tilted(s, 26, 640, 212, lambda: heroine(s, 640, 134, 56))
    _planet(s, WORLD[3], 500, 300, 22, rng, detail, world=3)
    _planet(s, WORLD[2], 770, 300, 16, rng, detail, world=2)
    s.save()


def _milky_way(s, rng, w, detail):
    """A faint band of light across the sky, from low left to high right, dusted with stars."""
    band = [(-40, 330), (200, 230), (480, 150), (760, 80), (1000, 30)]
    # Nested bands of faint light stand in for a blur, which the rasterizer lacks.
    for half, op in ((80, 0.03), (60, 0.035), (40, 0.04), (22, 0.045)):
        d = smooth_d([(x, y - half) for x, y in band] + [(x, y + half) for x, y in reversed(band)])
        s.add(path(d, fill="#ddd0ff", fop=op))
    if detail:
        dots = ""
        for _ in range(120):
            u = rng.uniform(0, 1)
            x = -40 + 1040 * u
            y = 330 - 300 * u + rng.gauss(0, 22)
            dots += circles_d([(x, y, rng.uniform(0.5, 1.1))])
        s.add(path(dots, fill="#fff6e8", fop=0.55))


def _horizon(s, rng, W, base, detail):
    """The five chapters far away along the horizon, left to right: the garden with the
    cottage, the hills, the woods, the smoking volcano, the wolf's cave. Tiny and hazy: a
    journey to read, not a scene to look at."""
    col = "#3a2a5c"
    hills = ridge_points(-20, W + 20, base, 10, 50, rng)
    s.add(path(silhouette_d(hills, base + 200), fill=col))
    # Garden: roses on brambles and the cottage with a lit window.
    for x in range(180, 300, 22):
        y = _y_at(hills, x)
        s.add(path(circles_d([(x, y - 6, 9), (x + 8, y - 4, 7)]), fill=col))
    x, y = 250, _y_at(hills, 250) + 2
    s.add(path(poly_d([(x - 11, y), (x - 11, y - 14), (x - 15, y - 14), (x, y - 27), (x + 15, y - 14), (x + 11, y - 14),
                       (x + 11, y)]), fill=col))
    s.add(rect(x - 6, y - 11, 4, 4, fill="#ffd88a"))
    s.add(circle(x - 4, y - 9, 8, fill=s.radial(x - 4, y - 9, 8, [(0, "#ffd88a", 0.5), (1, "#ffd88a", 0)])))
    # Hills with stones.
    for x in (340, 372, 398):
        s.add(path(circles_d([(x, _y_at(hills, x) - 4, 8)]), fill=col))
    # Woods.
    s.add(path("".join(pine_d(x, _y_at(hills, x) + 4, rng.uniform(26, 40)) for x in range(440, 560, 13)), fill=col))
    # The volcano, faintly glowing, smoking.
    vx, vy = 640, _y_at(hills, 640) + 4
    s.add(circle(vx, vy - 42, 30, fill=s.radial(vx, vy - 42, 30, [(0, "#ff9a50", 0.35), (1, "#ff9a50", 0)])))
    s.add(path(poly_d([(vx - 50, vy), (vx - 9, vy - 42), (vx + 9, vy - 42), (vx + 50, vy)]), fill=col))
    s.add(path(circles_d([(vx + 4, vy - 52, 5), (vx + 10, vy - 62, 7), (vx + 20, vy - 74, 9)]), fill="#6a5a80", fop=0.35))
    s.add(rect(vx - 6, vy - 43, 12, 2, fill="#ff9a50", fop=0.8))
    # The cave's mound.
    cx, cy = 740, _y_at(hills, 740) + 4
    s.add(path(f"M{pt(cx - 40, cy)}Q{pt(cx - 30, cy - 34)} {pt(cx, cy - 36)}Q{pt(cx + 30, cy - 34)} {pt(cx + 40, cy)}Z",
               fill=col))
    s.add(path(f"M{pt(cx - 10, cy)}Q{pt(cx, cy - 20)} {pt(cx + 10, cy)}Z", fill="#0c0a18"))
    if detail:
        s.add(circle(cx - 3, cy - 6, 1, fill="#7fe8d8"))
        s.add(circle(cx + 3, cy - 6, 1, fill="#7fe8d8"))


def select_worlds(name, world, detail=True):
    """The selections' sky. selectWorlds: deep night over a horizon glowing low, the milky
    way, the moon up left, the five chapters tiny along the horizon. selectWorld1: the same
    sky warmer, over the garden of thorns."""
    W, H = 960, 576
    rng = rng_for(name)
    s = Svg(name, W, H)
    P = WORLD[1]
    if world == 1:
        _sky(s, W, H, ["#241a4c", "#4a2f6c", "#8a4a80", "#d0708a", "#f5a47e"], bottom=560)
    else:
        _sky(s, W, H, NIGHT, bottom=590)
    _milky_way(s, rng, W, detail)
    _stars(s, rng, 110 if detail else 45, W, 430)
    _moon(s, 150, 110, 40)
    if detail:
        # Far little worlds, faint, clear of the back button, the arrows and the world in view.
        for (x, y, r, w) in ((800, 250, 13, 3), (190, 300, 9, 2), (700, 70, 10, 4)):
            Pw = WORLD[w]
            s.add(circle(x, y, r * 1.8, fill=s.radial(x, y, r * 1.8, [(0.5, Pw.glow, 0.2), (1, Pw.glow, 0)])))
            s.add(circle(x, y, r, fill=s.radial(x - r * 0.3, y - r * 0.3, r * 1.3, [(0, Pw.rim_hi), (0.6, Pw.rim), (1, Pw.rim_dark)]),
                         fop=0.8))
    for cx, cy, cw, op in ((760, 160, 260, 0.2), (300, 340, 300, 0.16), (820, 430, 280, 0.18)):
        s.add(_soft_cloud(cx, cy, cw, 20, "#e8a6b4", op, rng))
    s.add(rect(0, 380, W, 140, fill=s.linear(0, 380, 0, 520, [(0, "#ffb08a", 0), (1, "#ffb08a", 0.22)])))
    if world == 1:
        far = ridge_points(-20, W + 20, 492, 22, 80, rng)
        s.add(path(silhouette_d(far, H), fill="#7a4a7c"))
        near = ridge_points(-20, W + 20, 536, 16, 60, rng)
        if detail:
            _brambles(s, near, rng, 30, W, 64, (36, 60), "#3e2c52", "#2a2040")
        for x in range(0, W + 40, 58):
            xx = x + rng.uniform(-10, 10)
            s.add(bush(xx, _y_at(near, xx) + 10, rng.uniform(20, 30), rng, "#4a3458", "#b07aa0"))
        s.add(path(silhouette_d(near, H), fill="#3a2848"))
        if detail:
            for _ in range(14):
                x, y = rng.uniform(40, W - 40), rng.uniform(470, 560)
                s.add(circle(x, y, 4, fill=s.radial(x, y, 4, [(0, "#fff0a0", 0.8), (1, "#fff0a0", 0)])))
                s.add(circle(x, y, 1.1, fill="#fff6c8"))
    else:
        _horizon(s, rng, W, 486, detail)
        near = ridge_points(-20, W + 20, 530, 14, 60, rng)
        s.add(path(silhouette_d(near, H), fill="#251a42"))
        low = ridge_points(-20, W + 20, 556, 8, 60, rng)
        s.add(path(silhouette_d(low, H), fill="#1a1230"))
    del P
    s.save()


# ------------------------------------------------------------------ wolves

WOLF = dict(top="#2e2650", bottom="#120d20", ink="#08060e", rim="#8a7cc8", eye="#ffd25a", eye_glow="#ffe49a",
            ear="#4a3a6a")


def _wolf_d(k, f, x, y):
    """The outline of a wolf's head in three-quarter view, centre (x, y), size k (1: about
    110 across), facing right for f = 1 and left for f = -1. Returns (head, ruff, top edge)."""

    def P(px, py):
        return pt(x + px * k * f, y + py * k)

    head = (f"M{P(-40, 44)}C{P(-44, 20)} {P(-42, -6)} {P(-30, -24)}L{P(-26, -68)}C{P(-16, -56)} {P(-8, -44)} {P(-4, -36)}"
            f"C{P(0, -38)} {P(4, -38)} {P(8, -38)}L{P(18, -74)}C{P(26, -58)} {P(26, -42)} {P(24, -30)}"
            f"C{P(30, -24)} {P(36, -16)} {P(44, -12)}C{P(56, -9)} {P(66, -8)} {P(71, -4)}"
            f"C{P(75, 0)} {P(74, 6)} {P(68, 8)}C{P(60, 10)} {P(50, 12)} {P(42, 16)}"
            f"C{P(36, 20)} {P(32, 24)} {P(26, 26)}L{P(30, 34)}L{P(20, 34)}L{P(24, 44)}L{P(12, 42)}L{P(14, 54)}"
            f"L{P(0, 48)}L{P(-6, 60)}L{P(-16, 50)}Z")
    ears = (f"M{P(-24, -56)}C{P(-18, -48)} {P(-14, -40)} {P(-12, -34)}L{P(-24, -30)}Z"
            f"M{P(16, -62)}C{P(20, -52)} {P(20, -42)} {P(18, -34)}L{P(8, -36)}Z")
    top = (f"M{P(-30, -24)}L{P(-26, -68)}M{P(8, -38)}L{P(18, -74)}M{P(24, -30)}C{P(30, -24)} {P(36, -16)} {P(44, -12)}"
           f"C{P(56, -9)} {P(66, -8)} {P(71, -4)}")
    cheek = f"M{P(-22, 14)}L{P(-12, 22)}L{P(-18, 28)}L{P(-4, 32)}M{P(30, 4)}Q{P(40, 6)} {P(52, 4)}"
    return head, ears, top, cheek


def wolf(s, x, y, k, f, body=None):
    """A wolf: optional body shape (path data, drawn first), then the head at (x, y)."""
    fill = s.linear(0, y - 74 * k, 0, y + 120 * k, [(0, WOLF["top"]), (1, WOLF["bottom"])])
    head, ears, top, cheek = _wolf_d(k, f, x, y)
    if body:
        s.add(path(body, fill=fill, stroke=WOLF["ink"], sw=2))
    s.add(path(head, fill=fill, stroke=WOLF["ink"], sw=2))
    s.add(path(ears, fill=WOLF["ear"]))
    s.add(path(top, fill="none", stroke=WOLF["rim"], sw=2.2 * k + 0.6, op=0.7))
    s.add(path(cheek, fill="none", stroke=WOLF["rim"], sw=1.4 * k + 0.4, op=0.35))
    for ex, ey, r in ((28, -14, 1.0), (6, -16, 0.8)):
        cx, cy = x + ex * k * f, y + ey * k
        s.add(circle(cx, cy, 10 * k * r, fill=s.radial(cx, cy, 10 * k * r, [(0, WOLF["eye_glow"], 0.55), (1, WOLF["eye_glow"], 0)])))
        eye = (f"M{pt(cx - 5.5 * k * r * f, cy + 1 * k)}Q{pt(cx, cy - 4.2 * k * r)} {pt(cx + 5.5 * k * r * f, cy - 2.5 * k * r)}"
               f"Q{pt(cx + 1 * k * f, cy + 3.4 * k * r)} {pt(cx - 5.5 * k * r * f, cy + 1 * k)}Z")
        s.add(path(eye, fill=WOLF["eye"]))
        s.add(ellipse(cx + 0.8 * k * f, cy - 0.4 * k, 1.1 * k * r, 2.3 * k * r, fill="#1a1020"))
    nx, ny = x + 70 * k * f, y + 0 * k
    s.add(ellipse(nx, ny, 4.5 * k, 3.6 * k, fill=WOLF["ink"]))
    s.add(circle(nx - 1.2 * k * f, ny - 1.4 * k, 1.2 * k, fill=WOLF["rim"], fop=0.6))


def wolves():
    """Two wolves at each lower corner of the selection background, looking in at the
    planets. In each pair the lower wolf is drawn first: the upper wolf's body keeps to the
    edge so that it never covers the lower one's face."""
    # L1: lower left, 155 x 70 (its top at y 510 of the background): a wolf lying low, right
    # of the sitting one, only its ears and eyes above the ground line, under the counter.
    s = Svg("FHDLevelSelectWolfL1", 155, 70)
    wolf(s, 104, 52, 0.5, 1, body="M0 70L0 52Q40 42 82 54L100 64L110 70Z")
    s.save()
    # L2: upper left, 130 x 180 (top at y 400): a wolf sitting at the edge, looking right.
    s = Svg("FHDLevelSelectWolfL2", 130, 180)
    wolf(s, 58, 58, 0.74, 1, body="M0 180L0 100Q12 84 30 88L66 96Q80 130 74 180Z")
    s.save()
    # R1: lower right, 155 x 85 (left at x 805, top at y 495): lying low, looking left.
    s = Svg("FHDLevelSelectWolfR1", 155, 85)
    wolf(s, 42, 46, 0.54, -1, body="M155 85L155 50Q115 38 74 52L56 68L40 85Z")
    s.save()
    # R2: upper right, 115 x 145 (left at x 845, top at y 435): sitting at the edge.
    s = Svg("FHDLevelSelectWolfR2", 115, 145)
    wolf(s, 62, 56, 0.7, -1, body="M115 145L115 96Q104 82 86 86L52 94Q38 128 46 145Z")
    s.save()


# ------------------------------------------------------------------ level buttons


def _face_crown(s, P, w, cx, cy, r, rng):
    """The rim of a level face in its world's growth: leaves and roses, dry grass, blue
    leaves and pale flowers, a basalt crust with embers, teal crystals. Sized for a face of
    radius 45 and scaled with r."""
    k = r / 45.0
    if w in (1, 3):
        back, front = "", ""
        for i in range(26):
            ang = i * 360 / 26 + rng.uniform(-3, 3)
            x, y = polar(cx, cy, r - 3 * k, ang)
            d = leaf_d(x, y, ang + rng.uniform(-20, 20), rng.uniform(8, 10) * k, rng.uniform(5, 6) * k)
            if i % 2:
                back += d
            else:
                front += d
        s.add(path(back, fill=P.leaf_back, stroke=P.outline, sw=1))
        s.add(path(front, fill=P.leaf, stroke=P.outline, sw=1))
        for i in range(6):
            x, y = polar(cx, cy, r + 3 * k, i * 60 + 30)
            s.add(circle(x, y, 2.6 * k, fill=P.flower, stroke=P.outline, sw=0.8 * k))
            s.add(circle(x, y, 1 * k, fill=P.flower_mid))
    elif w == 2:
        d = ""
        for i in range(44):
            ang = i * 360 / 44 + rng.uniform(-2, 2)
            x0, y0 = polar(cx, cy, r - 3 * k, ang)
            x1, y1 = polar(cx, cy, r + rng.uniform(4, 8) * k, ang + rng.uniform(-6, 6))
            d += f"M{pt(x0, y0)}L{pt(x1, y1)}"
        s.add(path(d, fill="none", stroke=P.outline, sw=2.4 * k))
        s.add(path(d, fill="none", stroke=P.rim_hi, sw=1.1 * k))
    elif w == 4:
        pts = [polar(cx, cy, r + (4 if i % 2 == 0 else 0) + rng.uniform(-1, 1), i * 9) for i in range(40)]
        s.add(path(smooth_d(pts, tension=0.5), fill=s.radial(cx, cy, r + 4, [(0.85, P.stone_dark), (1, P.stone)]),
                   stroke=P.outline, sw=1.2))
        for i in range(10):
            x, y = polar(cx, cy, r + 1.5, i * 36 + 18)
            s.add(circle(x, y, 1.4, fill=P.accent))
    else:
        for i in range(8):
            ang = i * 45 + 22
            x, y = polar(cx, cy, r - 1, ang)
            tip = polar(x, y, 9, ang)
            l, rr = polar(x, y, 3, ang - 90), polar(x, y, 3, ang + 90)
            s.add(path(poly_d([l, polar(*l, 6, ang), tip, polar(*rr, 6, ang), rr]),
                       fill=s.linear(l[0], l[1], rr[0], rr[1], [(0, P.accent_dark), (0.5, P.accent), (1, P.flower_mid)]),
                       stroke=P.outline, sw=1))


def level_face(w, locked):
    """A level's button face: a little planet of its world. Open: lit, its rim grown over in
    the world's way, the soil darkening towards the middle under the white number. Closed:
    the same planet gone grey and cold, bound by a thorny stem, with a small padlock."""
    P = WORLD[w]
    suffix = "" if w == 1 else str(w)
    s = Svg(("FHDLevelSelectBGLocked" if locked else "FHDLevelSelectBG") + suffix, 110, 110)
    rng = rng_for(f"face{w}")
    cx, cy, r = 55, 55, 45
    if locked:
        grey = "#3b3a4a"
        rim, rim_dark, rim_hi = mix(P.rim, grey, 0.75), mix(P.rim_dark, "#1e1c28", 0.75), mix(P.rim_hi, "#77738c", 0.75)
        soil, soil_dark = mix(P.soil, "#34323f", 0.8), mix(P.soil_dark, "#17161e", 0.8)
    else:
        rim, rim_dark, rim_hi = P.rim, P.rim_dark, P.rim_hi
        soil, soil_dark = mix(P.soil, P.band, 0.4), P.soil_dark
    s.add(circle(cx + 1.5, cy + 3.5, r + 3, fill="#000000", fop=0.3))
    if not locked:
        s.add(circle(cx, cy, r + 10, fill=s.radial(cx, cy, r + 10, [(0.75, P.glow, 0.5), (1, P.glow, 0)])))
        _face_crown(s, P, w, cx, cy, r, rng)
    s.add(circle(cx, cy, r, fill=s.radial(cx, cy, r, [(0.8, rim_dark), (0.92, rim), (0.97, rim_hi), (1, rim_dark)]),
                 stroke=INK, sw=2.4))
    edge = [polar(cx, cy, r * (0.8 if i % 2 else 0.87), i * 12) for i in range(30)]
    s.add(path(smooth_d(edge), fill=s.radial(cx, cy - 4, r * 0.87, [(0, soil_dark), (0.5, mix(soil_dark, soil, 0.45)), (1, soil)]),
               stroke=mix(rim_dark, INK, 0.4), sw=1.5))
    for i in range(6):
        x, y = polar(cx, cy, r * rng.uniform(0.58, 0.68), i * 60 + 30 + rng.uniform(-8, 8))
        col = mix(P.stone_dark, "#24232c", 0.7) if locked else P.stone_dark
        s.add(ellipse(x, y, 3.6, 2.6, rng.uniform(0, 180), fill=col, stroke=INK if not locked else None,
                      sw=0.8 if not locked else None))
    if not locked:
        s.add(ellipse(cx - r * 0.35, cy - r * 0.62, r * 0.32, r * 0.12, -28, fill="#ffffff", fop=0.22))
    else:
        # A thorny stem bound round the planet, and the padlock hanging from it at the bottom,
        # under the level number.
        p0, p1, p2 = (cx - r - 4, cy + 15), (cx - 10, cy + 50), (cx + r + 4, cy + 27)
        s.add(path(f"M{pt(*p0)}Q{pt(*p1)} {pt(*p2)}", fill="none", stroke=INK, sw=4.2))
        s.add(path(f"M{pt(*p0)}Q{pt(*p1)} {pt(*p2)}", fill="none", stroke="#55485a", sw=2.2))
        thorns = ""
        for i, tt in enumerate((0.14, 0.3, 0.7, 0.86)):
            tx = (1 - tt) ** 2 * p0[0] + 2 * (1 - tt) * tt * p1[0] + tt * tt * p2[0]
            ty = (1 - tt) ** 2 * p0[1] + 2 * (1 - tt) * tt * p1[1] + tt * tt * p2[1]
            tip = polar(tx, ty, 6, (330, 200, 20, 160)[i])
            thorns += poly_d([(tx - 2, ty), tip, (tx + 2, ty)])
        s.add(path(thorns, fill="#55485a", stroke=INK, sw=1))
        arch = "M49.5 93L49.5 89Q49.5 83.5 55 83.5Q60.5 83.5 60.5 89L60.5 93"
        s.add(path(arch, fill="none", stroke=INK, sw=5))
        s.add(path(arch, fill="none", stroke="#c8c0d8", sw=2.4))
        s.add(rect(45.5, 92, 19, 14, rx=3, fill=s.linear(0, 92, 0, 106, [(0, GOLD[0]), (1, GOLD[2])]), stroke=INK, sw=2))
        s.add(path("M55 96.5L55 101", fill="none", stroke=INK, sw=2.4))
    s.save()


def marks():
    s = Svg("FHDLevelSelectApple", 32, 32)
    apple_shape(s, 16, 17, 10.5, True)
    s.save()
    s = Svg("FHDLevelSelectFlower", 36, 36)
    flower_shape(s, 18, 18, 11)
    s.save()
    s = Svg("FHDLevelSelectBunny", 40, 44)
    rabbit_shape(s, 20, 22, 42, "caught")
    s.save()


def title(name, text):
    W, H = 240, 72
    s = Svg(name, W, H)
    # A ribbon banner: tails, then the band.
    s.add(path("M14 26L2 34L14 44L6 56L40 56L40 26Z", fill="#5a3f98", stroke=INK, sw=2.5))
    s.add(path("M226 26L238 34L226 44L234 56L200 56L200 26Z", fill="#5a3f98", stroke=INK, sw=2.5))
    s.add(rect(22, 10, 196, 50, 16, fill=s.linear(0, 10, 0, 60, [(0, "#8a6ad0"), (1, "#4a3290")]), stroke=INK, sw=3))
    s.add(rect(28, 15, 184, 40, 12, fill="none", stroke=GOLD[0], sw=1.5, op=0.6))
    size = 26
    d, _, width = word_d(text, 0, 0, size, gap=6)
    x0 = (W - width) / 2
    d, _, _ = word_d(text, x0, 35 - size / 2, size, gap=6)
    face = s.linear(0, 22, 0, 48, [(0, "#fff8e8"), (1, "#ffd47a")])
    stroked(s, d, 5.2, face, shadow=0.3)
    s.save()


def cloud():
    """A long soft cloud at dusk behind the title: light on top, thinning towards its ends, its
    underside above the first row of buttons (y 90 of the stage, 70 of the picture)."""
    W, H = 740, 100
    s = Svg("FHDLevelSelectCloud", W, H)
    rng = rng_for("levelcloud")
    puffs = []
    for i in range(15):
        t = i / 14
        x = 30 + (W - 60) * t
        r = 12 + 22 * math.sin(math.pi * t) ** 0.8 * rng.uniform(0.8, 1.1) + rng.uniform(0, 6)
        puffs.append((x, 58 - r * 0.5, r))
    s.add(path(circles_d(puffs), fill=s.linear(0, 0, 0, 66, [(0, "#f4d2e4"), (1, "#b894c8")]), fop=0.26))
    s.add(path(circles_d([(x - r * 0.12, y - r * 0.28, r * 0.62) for x, y, r in puffs[2:-2]]), fill="#fff0f4", fop=0.16))
    s.save()


# ------------------------------------------------------------------ logos


def _rose_bloom(s, x, y, r, P):
    """A rose seen from above: a glow, layered petals, a curled heart."""
    s.add(circle(x, y, r * 1.8, fill=s.radial(x, y, r * 1.8, [(0.4, "#ffd0e0", 0.45), (1, "#ffd0e0", 0)])))
    petals = "".join(f"M{pt(x, y)}C{pt(*polar(x, y, r * 1.25, a - 40))} {pt(*polar(x, y, r * 1.3, a + 40))} {pt(x, y)}Z"
                     for a in range(0, 360, 60))
    s.add(path(petals, fill=s.radial(x, y, r * 1.3, [(0.1, "#fff0f4"), (0.5, P.flower_mid), (1, P.flower)]), stroke=INK,
               sw=r * 0.12))
    s.add(circle(x, y, r * 0.55, fill=P.flower, stroke=INK, sw=r * 0.1))
    s.add(path(f"M{pt(x - r * 0.3, y)}Q{pt(x, y - r * 0.45)} {pt(x + r * 0.3, y)}Q{pt(x, y + r * 0.3)} {pt(x - r * 0.05, y - r * 0.08)}",
               fill="none", stroke=P.flower_dark, sw=r * 0.12))


def menu_logo():
    """The title "Wickfen" in rounded golden letters with a dark edge, a bramble with roses
    curling under it, a rose for the dot of the i, twinkles round it. It stands over the dusk
    sky of the menu, so it carries its own soft light behind it."""
    W, H = 760, 330
    P = WORLD[1]
    s = Svg("menuLogo", W, H)
    rng = rng_for("menulogo")
    size = 165
    text = "Wickfen"
    _, _, width = word_d(text, 0, 0, size, gap=5.5)
    x0 = (W - width) / 2
    top = 52
    d, dots, _ = word_d(text, x0, top, size, gap=5.5)
    # The bramble: a stem swinging under the word, its thorns, leaves and buds.
    base = top + size
    stem_pts = [(x, base + 40 + 14 * math.sin((x - 40) / 75)) for x in range(40, 681, 32)]
    stem_pts += [(704, base + 22), (720, base + 2), (724, base - 14)]
    stem = smooth_d(stem_pts, closed=False)
    s.add(f'<g transform="translate(3 7)">' + path(stem, fill="none", stroke="#000000", sw=17, op=0.3) + "</g>")
    s.add(path(stem, fill="none", stroke=INK, sw=15))
    s.add(path(stem, fill="none", stroke=s.linear(0, base, 0, base + 60, [(0, "#7a9a4a"), (1, "#3f6a34")]), sw=9))
    thorns = ""
    for i, (xa, ya) in enumerate(stem_pts[:-1]):
        if i % 2:
            continue
        xb, yb = stem_pts[i + 1]
        ang = math.degrees(math.atan2(xb - xa, -(yb - ya)))
        for tt, side in ((0.5, 1 if i % 4 == 0 else -1),):
            px, py = xa + (xb - xa) * tt, ya + (yb - ya) * tt
            tip = polar(px, py, 17, ang - 90 * side + 30 * side)
            l, r = polar(px, py, 6, ang), polar(px, py, 6, ang + 180)
            thorns += poly_d([l, tip, r])
    s.add(path(thorns, fill="#5a7a3a", stroke=INK, sw=2.5))
    leaves = ""
    for i in (1, 5, 11, 15, 19):
        x, y = stem_pts[i]
        leaves += leaf_d(x, y, 200 if i % 4 == 1 else 150, 30, 15, 0.1)
    leaves += leaf_d(stem_pts[0][0], stem_pts[0][1], 250, 30, 15, 0.1)
    s.add(path(leaves, fill=s.linear(0, base + 20, 0, base + 90, [(0, P.leaf_hi), (1, P.leaf)]), stroke=INK, sw=2.5))
    stroked(s, d, 30, s.linear(0, top, 0, top + size, [(0, "#fff6d6"), (0.45, "#ffcf62"), (1, "#e67a2e")]),
            shadow=0.4, edge=9)
    for x, y in dots:
        _rose_bloom(s, x, y + 2, 22, P)
    for x, y in ((stem_pts[8][0], stem_pts[8][1]), (724, base - 18)):
        _rose_bloom(s, x, y, 24, P)
    tw = "".join(sparkle_d(x, y, rr) for x, y, rr in ((34, 70, 13), (722, 60, 16), (686, 24, 8), (70, 26, 8),
                                                       (430, 28, 9)))
    s.add(path(tw, fill="#fff4d0", stroke=INK, sw=2))
    del rng
    s.save()


def _circle_cross(c0, r0, c1, r1):
    """The two points where two circles cross (first the upper one)."""
    dx, dy = c1[0] - c0[0], c1[1] - c0[1]
    d = math.hypot(dx, dy)
    a = (r0 * r0 - r1 * r1 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, r0 * r0 - a * a))
    mx, my = c0[0] + a * dx / d, c0[1] + a * dy / d
    p = (mx + h * dy / d, my - h * dx / d)
    q = (mx - h * dy / d, my + h * dx / d)
    return (p, q) if p[1] < q[1] else (q, p)


def maker_logo():
    """The maker's mark: a round night-blue badge in a gold ring, a crescent moon cradling a
    star, and the name ORVANE lettered beneath; small, so drawn bold."""
    W, H = 240, 120
    s = Svg("LogoOrvane", W, H)
    cx, cy, R = 120, 42, 36
    s.add(circle(cx, cy, R + 14, fill=s.radial(cx, cy, R + 14, [(0.6, "#ffe9b0", 0.35), (1, "#ffe9b0", 0)])))
    s.add(circle(cx + 1, cy + 3, R, fill="#000000", fop=0.35))
    s.add(circle(cx, cy, R, fill=s.linear(0, cy - R, 0, cy + R, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])]), stroke=INK, sw=3))
    s.add(circle(cx, cy, R - 6, fill=s.radial(cx - 8, cy - 10, R, [(0, "#4a3a8a"), (1, "#1e1640")]), stroke=INK, sw=1.5))
    for x, y, r in ((cx - 18, cy - 14, 1.4), (cx + 20, cy + 14, 1.2), (cx - 10, cy + 20, 1), (cx + 16, cy - 20, 1)):
        s.add(circle(x, y, r, fill="#fff3d0", fop=0.8))
    c0, r0 = (cx - 3, cy), 22
    c1, r1 = (cx + 8, cy - 5), 19
    p, q = _circle_cross(c0, r0, c1, r1)
    moon = f"M{pt(*p)}A{r0} {r0} 0 1 0 {pt(*q)}A{r1} {r1} 0 1 1 {pt(*p)}Z"
    s.add(path(moon, fill=s.linear(0, cy - r0, 0, cy + r0, [(0, "#fff6dc"), (1, "#f2b860")]), stroke=INK, sw=2.5))
    s.add(path(sparkle_d(cx + 9, cy - 1, 11), fill="#fff8e8", stroke=INK, sw=2))
    d, _, width = word_d("ORVANE", 0, 0, 24, gap=7)
    d, _, _ = word_d("ORVANE", (W - width) / 2, 88, 24, gap=7)
    stroked(s, d, 5.5, s.linear(0, 88, 0, 112, [(0, "#fff6dc"), (1, "#f2c070")]), shadow=0.35, edge=2.6)
    s.save()


def build():
    menu_background(True)
    menu_background(False)
    for name, world in (("selectWorlds", 0), ("selectWorld1", 1)):
        select_worlds(name + "FHD", world, True)
        select_worlds(name + "HD", world, False)
    wolves()
    for w in range(1, 6):
        level_face(w, False)
        level_face(w, True)
    marks()
    title("FHDLevelSelectTitle1", "WORLDS")
    title("FHDLevelSelectTitle2", "LEVELS")
    cloud()
    menu_logo()
    maker_logo()


if __name__ == "__main__":
    build()
