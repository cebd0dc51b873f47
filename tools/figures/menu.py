"""The menu set: "mainplaybutton", "mainplanet1" ... "mainplanet5", "mainrightarrow".

Sizes, in stage units as the screens draw them:
- mainplaybutton: the main menu shows it at 0.7 x ATLAS_SCALE = 1.4 centred on (653, 378).
  The pill is 180 x 76 units (with its outline and shadow 256 x 110 on screen), inside its
  click area of 207 x 85 units (290 x 119 on screen), and clear of the more-games button at
  x 438..518.
- mainplanetN: drawn at ATLAS_SCALE inside a button of scale 0.5, so 1:1 on screen, centred
  on (400, 240). The ground is 292 across and the crown of the world's landmarks reaches a
  radius of 197 (REACH): the planet fills the 400 x 400 click area and its turning silhouette (a
  closed world is tinted black) reads by its landmarks. The chapter title and the thresholds
  are written over the lower middle of the disc, so the ground darkens towards its centre.
- mainrightarrow: drawn at 0.5 at (750, 240) (mirrored on the left): 90 x 144 units, 47 x 73
  on screen with its outline, inside the 55 x 140 click area.
Planets turn slowly (5 degrees a second): everything is arranged round the disc and shaded
radially, never lit from one side.
"""

import math
import random

from figkit import Armature, Part, leaf_d, mix, polar, pt, smooth_d, sparkle_d
from lettering import moved
from palettes import WORLD

INK = "#24163a"
CREAM = "#fff6e4"
GOLD = ("#ffe4a0", "#e8b558", "#a8742e")
GREEN = ("#8fe070", "#3f9a3c", "#256a2c")
AMBER = ("#ffd070", "#e0902e", "#a85a1c")

R_GROUND = 146
REACH = 197  # no landmark reaches further from the centre


# ------------------------------------------------------------------ play button

LETTERS = {
    "P": "M0 30L0 0L9 0Q18 0 18 8Q18 16 9 16L0 16",
    "L": "M0 0L0 30L15 30",
    "A": "M0 30L9 0L18 30M3.6 19L14.4 19",
    "Y": "M0 0L9 14L18 0M9 14L9 30",
}


def play_button():
    a = Armature("mainplaybutton", detail=1.5)
    a.bone("button")
    p = Part("button")
    w, h = 180, 76
    x0, y0 = -w / 2, -h / 2
    p.rect(x0 + 2, y0 + 6, w, h, rx=h / 2, fill="#000000", fop=0.3)
    p.rect(x0, y0, w, h, rx=h / 2, fill=p.linear(0, y0, 0, y0 + h, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])]),
           stroke=INK, sw=3)
    inset = 8
    hi, mid, lo = GREEN
    p.rect(x0 + inset, y0 + inset, w - 2 * inset, h - 2 * inset, rx=(h - 2 * inset) / 2,
           fill=p.radial(-30, -30, 120, [(0, hi), (0.55, mid), (1, lo)]), stroke=mix(lo, INK, 0.5), sw=2)
    p.rect(x0 + 22, y0 + 13, w - 44, 16, rx=8, fill="#ffffff", fop=0.25)
    # The play triangle, then the word.
    tri = "M-62 -17Q-66 -19 -66 -14L-66 14Q-66 19 -62 17L-38 3Q-34 0 -38 -3Z"
    p.path(tri, fill=CREAM, stroke=INK, sw=4.5)
    p.path(tri, fill=CREAM)
    word = ""
    x = -22
    for ch in "PLAY":
        word += moved(LETTERS[ch], x, -15)
        x += 22 if ch != "L" else 19
    p.path(word, stroke=INK, sw=10)
    p.path(word, stroke=CREAM, sw=5.6)
    a.slot("button", "button", p)
    return a


# ------------------------------------------------------------------ arrow

def right_arrow():
    a = Armature("mainrightarrow")
    a.bone("arrow")
    p = Part("arrow")
    hi, mid, lo = AMBER
    outer = smooth_d([(46, 0), (-8, -56), (-34, -72), (-44, -60), (-40, -30), (-40, 30), (-44, 60), (-34, 72),
                      (-8, 56)], tension=0.55)
    with p.g("translate(2 6)"):
        p.path(outer, fill="#000000", fop=0.3)
    p.path(outer, fill=p.linear(0, -72, 0, 72, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])]), stroke=INK, sw=3)
    inner = smooth_d([(32, 0), (-10, -44), (-28, -56), (-32, -46), (-29, -22), (-29, 22), (-32, 46), (-28, 56),
                      (-10, 44)], tension=0.55)
    p.path(inner, fill=p.radial(-14, -26, 80, [(0, hi), (0.55, mid), (1, lo)]), stroke=mix(lo, INK, 0.5), sw=2)
    p.path(smooth_d([(-24, -44), (-8, -36), (6, -22), (-10, -28), (-24, -30)]), fill="#ffffff", fop=0.3)
    a.slot("arrow", "arrow", p)
    return a


# ------------------------------------------------------------------ planets

def _ring(c, r_in, r_out, count, rng, phase=0.0):
    pts = []
    for i in range(count * 2):
        ang = phase + 180 * i / count
        r = (r_out if i % 2 == 0 else r_in) + rng.uniform(-1.5, 1.5)
        pts.append(polar(c, c, r, ang))
    return pts


def _ground(p, P, rng, w):
    """The disc: rim, scalloped ground, strata, roots, stones; darker towards the middle where
    the title is written."""
    R = R_GROUND
    p.circle(0, 0, R + 26, fill=p.radial(0, 0, R + 26, [(0.8, P.glow, 0.35), (1, P.glow, 0)]))
    p.circle(0, 0, R, fill=p.radial(0, 0, R, [(0.82, P.rim_dark), (0.93, P.rim), (0.975, P.rim_hi),
                                               (1, P.rim_dark)]), stroke=P.outline, sw=3)
    edge = _ring(0, R - 25, R - 17, 22, rng)
    # The title and thresholds are written in white across the middle: the ground is darkest
    # there, broadly, and brightens only towards the rim.
    deep = mix(P.soil_dark, P.outline, 0.3)
    p.path(smooth_d(edge), fill=p.radial(0, 0, R - 20, [(0, deep), (0.45, mix(deep, P.soil_dark, 0.6)),
                                                       (0.75, mix(P.soil_dark, P.soil, 0.55)),
                                                       (1, mix(P.soil, P.band, 0.5))]),
           stroke=mix(P.rim_dark, P.outline, 0.4), sw=2.2)
    for r, t in ((105, 0.35), (78, 0.6)):
        pts = [polar(0, 0, r + rng.uniform(-4, 4), ang) for ang in range(0, 360, 20)]
        p.path(smooth_d(pts), stroke=mix(P.band, P.soil_dark, t), sw=5, op=0.5)
    for i in range(8):
        ang = i * 45 + rng.uniform(-12, 12)
        x, y = polar(0, 0, R - 24, ang)
        pts = [(x, y)]
        aa = ang + 180
        for _ in range(4):
            aa += rng.uniform(-30, 30)
            x, y = polar(x, y, rng.uniform(9, 14), aa)
            pts.append((x, y))
        if w == 4:
            p.path(smooth_d(pts, closed=False), stroke=P.accent_dark, sw=6, op=0.5)
            p.path(smooth_d(pts, closed=False), stroke=P.accent, sw=2.6)
        else:
            p.path(smooth_d(pts, closed=False), stroke=P.root, sw=rng.uniform(2.5, 4))
    for i in range(9):
        ang = i * 40 + rng.uniform(-10, 10)
        r = rng.uniform(70, 115)
        x, y = polar(0, 0, r, ang)
        rr = rng.uniform(6, 11)
        rot = rng.uniform(0, 180)
        p.ellipse(x, y, rr, rr * 0.72, rot, fill=P.stone_dark, stroke=P.outline, sw=1.4)
        p.ellipse(x - rr * 0.15, y - rr * 0.15, rr * 0.7, rr * 0.45, rot, fill=P.stone, fop=0.9)
    blades = ""
    for i in range(72):
        ang = i * 5 + rng.uniform(-2, 2)
        x0, y0 = polar(0, 0, R - 15, ang)
        x1, y1 = polar(0, 0, R - 5, ang + rng.uniform(-3, 3))
        blades += f"M{pt(x0, y0)}L{pt(x1, y1)}"
    p.path(blades, stroke=P.rim_hi, sw=1.6, op=0.5)
    p.circle(0, 0, R - 5, stroke=P.rim_hi, sw=2, op=0.55)


# Landmarks, drawn upright with their foot at (0, 0); the planet stands them round its rim.

def _rose(p, x, y, r, P):
    p.circle(x, y, r, fill=P.flower, stroke=P.outline, sw=1.2)
    p.path(f"M{pt(x - r * 0.5, y)}Q{pt(x, y - r * 0.8)} {pt(x + r * 0.5, y)}Q{pt(x, y + r * 0.5)} {pt(x - r * 0.2, y - r * 0.2)}",
           stroke=P.flower_dark, sw=1.1)
    p.circle(x - r * 0.3, y - r * 0.35, r * 0.25, fill=P.flower_mid, fop=0.7)


def _rose_bush(p, P, rng, h):
    leaves = [(rng.uniform(-h * 0.5, h * 0.5), -rng.uniform(h * 0.2, h * 0.8)) for _ in range(9)]
    blob = []
    for i in range(16):
        ang = i * 22.5
        rr = h * 0.55 * (1 + rng.uniform(-0.1, 0.12))
        blob.append(polar(0, -h * 0.5, rr, ang))
    p.path(smooth_d(blob), fill=p.radial(0, -h * 0.6, h * 0.7, [(0, P.leaf_hi), (0.7, P.leaf), (1, P.leaf_back)]),
           stroke=P.outline, sw=1.8)
    for (x, y) in leaves[:5]:
        p.path(leaf_d(x, y, rng.uniform(-60, 60), h * 0.22, h * 0.12), fill=P.leaf_hi, fop=0.7)
    for (x, y) in leaves[5:8]:
        _rose(p, x * 0.8, y, h * 0.13, P)


def _bramble(p, P, rng, h, lean):
    pts = [(0, 4), (lean * 0.2, -h * 0.35), (lean * 0.7, -h * 0.7), (lean, -h)]
    d = smooth_d(pts, closed=False)
    p.path(d, stroke=P.outline, sw=5)
    p.path(d, stroke=mix(P.root, P.leaf_back, 0.4), sw=2.8)
    thorns = ""
    for t in (0.2, 0.4, 0.6, 0.8):
        x, y = lean * t ** 1.4, -h * t
        side = 1 if int(t * 10) % 4 == 0 else -1
        thorns += f"M{pt(x - 1.6, y + 1)}L{pt(x + side * 6, y - 2)}L{pt(x + 1.6, y - 1)}Z"
    p.path(thorns, fill=P.outline)
    _rose(p, lean, -h - 2, 6, P)


def _pine(p, P, h, col):
    """A fir of drooping tiers."""
    p.rect(-h * 0.05, -h * 0.22, h * 0.1, h * 0.26, fill=P.root, stroke=P.outline, sw=1.4)
    tiers = 4
    for i in range(tiers):
        y0 = -h * (0.14 + 0.8 * i / tiers)
        wid = h * 0.36 * (1 - i / (tiers + 0.8))
        top = y0 - h * 0.36
        d = (f"M{pt(0, top)}Q{pt(wid * 0.4, y0 - h * 0.16)} {pt(wid, y0)}Q{pt(wid * 0.5, y0 - h * 0.05)} "
             f"{pt(0, y0 - h * 0.02)}Q{pt(-wid * 0.5, y0 - h * 0.05)} {pt(-wid, y0)}"
             f"Q{pt(-wid * 0.4, y0 - h * 0.16)} {pt(0, top)}Z")
        p.path(d, fill=p.linear(-wid, 0, wid, 0, [(0, mix(col, P.outline, 0.35)), (0.6, col), (1, mix(col, P.leaf_hi, 0.4))]),
               stroke=P.outline, sw=1.6)


def _bare_tree(p, P, rng, h):
    trunk = smooth_d([(0, 4), (2, -h * 0.4), (-2, -h * 0.75), (1, -h)], closed=False)
    p.path(trunk, stroke=P.outline, sw=7)
    p.path(trunk, stroke=P.dry_dark, sw=4.4)
    d = ""
    for t, side in ((0.45, 1), (0.6, -1), (0.78, 1), (0.9, -1)):
        x0, y0 = 0, -h * t
        x1, y1 = side * h * 0.3, y0 - h * 0.18
        x2, y2 = side * h * 0.42, y0 - h * 0.12
        d += f"M{pt(x0, y0)}Q{pt(x1 * 0.6, y1 + 4)} {pt(x1, y1)}L{pt(x2, y2)}"
    p.path(d, stroke=P.outline, sw=3.6)
    p.path(d, stroke=P.dry, sw=1.8)


def _rock(p, P, rng, r):
    pts = []
    for i in range(9):
        ang = -90 + i * 22.5
        rr = r * (1 + rng.uniform(-0.15, 0.12))
        pts.append(polar(0, -r * 0.35, rr, ang))
    p.path(smooth_d(pts, tension=0.7) , fill=p.linear(0, -r * 1.3, 0, r * 0.5, [(0, P.stone), (1, P.stone_dark)]),
           stroke=P.outline, sw=1.8)
    p.path(smooth_d([(-r * 0.5, -r * 0.7), (-r * 0.1, -r * 1.05), (r * 0.3, -r * 0.9), (-r * 0.1, -r * 0.8)]),
           fill="#ffffff", fop=0.2)


def _cobweb(p, P, r):
    # Two dry twigs and a web strung between them.
    p.path(f"M{pt(-r, 4)}L{pt(-r * 0.9, -r * 1.6)}M{pt(r, 4)}L{pt(r * 0.85, -r * 1.5)}", stroke=P.outline, sw=4)
    p.path(f"M{pt(-r, 4)}L{pt(-r * 0.9, -r * 1.6)}M{pt(r, 4)}L{pt(r * 0.85, -r * 1.5)}", stroke=P.dry, sw=2)
    cx, cy = 0, -r * 0.9
    spokes = "".join(f"M{pt(cx, cy)}L{pt(*polar(cx, cy, r * 0.85, ang))}" for ang in range(0, 360, 45))
    rings = ""
    for k in (0.35, 0.6, 0.85):
        pts = [polar(cx, cy, r * k, ang) for ang in range(0, 361, 45)]
        rings += "M" + "L".join(pt(*q) for q in pts)
    p.path(spokes + rings, stroke=P.accent, sw=1, op=0.85)


def _volcano(p, P, h):
    cone = smooth_d([(-h * 0.7, 6), (-h * 0.22, -h * 0.9), (-h * 0.12, -h), (h * 0.12, -h), (h * 0.22, -h * 0.9),
                     (h * 0.7, 6)], tension=0.4)
    p.path(cone, fill=p.linear(0, -h, 0, 6, [(0, P.stone), (1, P.soil_dark)]), stroke=P.outline, sw=2.4)
    lava = smooth_d([(-h * 0.12, -h), (h * 0.12, -h), (h * 0.05, -h * 0.7), (h * 0.1, -h * 0.45), (-h * 0.02, -h * 0.6),
                     (-h * 0.08, -h * 0.8)])
    p.path(lava, fill=P.accent, stroke=P.accent_dark, sw=1.2)
    p.glow(0, -h, h * 0.35, P.glow, 0.7)
    for i, (x, y, r) in enumerate(((0, -h - 10, 7), (6, -h - 22, 9), (-2, -h - 36, 11))):
        p.circle(x, y, r, fill=P.dry, fop=0.75 - 0.15 * i, stroke=P.outline, sw=1.2, sop=0.5)


def _crystal(p, P, h):
    p.glow(0, -h * 0.5, h * 0.9, P.accent, 0.35)
    for dx, hh, rot in ((-5, h * 0.7, -16), (0, h, 0), (6, h * 0.6, 18)):
        d = f"M{pt(dx - 4, 2)}L{pt(dx - 4, -hh + 5)}L{pt(dx, -hh)}L{pt(dx + 4, -hh + 5)}L{pt(dx + 4, 2)}Z"
        with p.g(f"rotate({rot} {dx} 0)"):
            p.path(d, fill=p.linear(dx - 4, 0, dx + 4, 0, [(0, P.accent_dark), (0.5, P.accent), (1, P.flower_mid)]),
                   stroke=P.outline, sw=1.6)
            p.path(f"M{pt(dx, -hh + 2)}L{pt(dx, 0)}", stroke=P.flower_mid, sw=0.8, op=0.8)


def _cave(p, P, h):
    mound = smooth_d([(-h, 6), (-h * 0.8, -h * 0.55), (-h * 0.3, -h), (h * 0.35, -h * 0.95), (h * 0.85, -h * 0.5),
                      (h, 6)], tension=0.7)
    p.path(mound, fill=p.linear(0, -h, 0, 6, [(0, P.stone), (1, P.soil_dark)]), stroke=P.outline, sw=2.4)
    mouth = smooth_d([(-h * 0.45, 4), (-h * 0.35, -h * 0.4), (0, -h * 0.62), (h * 0.38, -h * 0.38), (h * 0.45, 4)],
                     tension=0.7)
    p.path(mouth, fill="#020405", stroke=P.rim_dark, sw=1.6)
    for ex in (-h * 0.12, h * 0.12):
        p.glow(ex, -h * 0.25, 5, P.accent, 0.8)
        p.ellipse(ex, -h * 0.25, 2.2, 1.4, fill=P.flower_mid)


def _stalagmite(p, P, h):
    d = smooth_d([(-h * 0.22, 4), (-h * 0.1, -h * 0.5), (0, -h), (h * 0.1, -h * 0.5), (h * 0.22, 4)], tension=0.5)
    p.path(d, fill=p.linear(0, -h, 0, 4, [(0, P.stone), (1, P.soil_dark)]), stroke=P.outline, sw=1.6)


def _house(p, P):
    """Grandmother's cottage, on the garden planet."""
    p.rect(-16, -24, 32, 28, fill=p.linear(0, -24, 0, 4, [(0, "#f6e2c8"), (1, "#d6b896")]), stroke=P.outline, sw=2)
    p.path("M-22 -22L0 -44L22 -22Z", fill=p.linear(0, -44, 0, -22, [(0, P.accent), (1, P.accent_dark)]),
           stroke=P.outline, sw=2.2)
    p.rect(7, -42, 6, 10, fill=P.stone_dark, stroke=P.outline, sw=1.4)
    p.rect(-5, -12, 10, 16, rx=4, fill=P.root, stroke=P.outline, sw=1.4)
    p.rect(-13, -18, 7, 7, fill="#ffe7a0", stroke=P.outline, sw=1.2)
    p.glow(-9.5, -14.5, 10, "#ffe7a0", 0.45)


def _tuft(p, P, rng, h):
    d = ""
    for i in range(5):
        x = -6 + 3 * i
        d += f"M{pt(x, 3)}Q{pt(x + rng.uniform(-2, 2), -h * 0.5)} {pt(x + rng.uniform(-4, 4), -h)}"
    p.path(d, stroke=P.outline, sw=3)
    p.path(d, stroke=P.leaf_hi, sw=1.5)


def _flower(p, P, rng, h):
    p.path(f"M0 3Q{n_(rng.uniform(-3, 3))} {n_(-h * 0.5)} 0 {n_(-h)}", stroke=P.outline, sw=3)
    p.path(f"M0 3Q{n_(rng.uniform(-3, 3))} {n_(-h * 0.5)} 0 {n_(-h)}", stroke=P.leaf, sw=1.6)
    petals = "".join(f"M0 {n_(-h)}C{pt(*polar(0, -h, 7, a - 34))} {pt(*polar(0, -h, 8, a + 34))} 0 {n_(-h)}Z"
                     for a in range(0, 360, 72))
    p.path(petals, fill=P.flower, stroke=P.outline, sw=1)
    p.circle(0, -h, 2.2, fill=P.flower_mid)


def n_(v):
    return f"{v:.1f}"


def _landmarks(w, rng):
    """(angle, kind, size) round the rim for each world."""
    if w == 1:
        items = [(0, "house", 0), (34, "bush", 40), (64, "bramble", 62), (96, "flower", 30), (124, "bush", 36),
                 (156, "bramble", 54), (186, "bush", 42), (214, "flower", 28), (242, "bramble", 60),
                 (274, "bush", 34), (304, "bramble", 50), (334, "flower", 26)]
    elif w == 2:
        items = [(0, "rock", 26), (28, "tuft", 20), (58, "cobweb", 22), (92, "rock", 18), (126, "bare", 60),
                 (160, "tuft", 20), (194, "rock", 28), (228, "cobweb", 20), (262, "tuft", 18), (298, "bare", 54),
                 (330, "rock", 17)]
    elif w == 3:
        items = [(0, "pine", 76), (24, "pine", 56), (52, "bare", 62), (84, "pine", 70), (112, "flower", 24),
                 (140, "pine", 60), (172, "bare", 66), (206, "pine", 74), (236, "pine", 54), (264, "flower", 22),
                 (292, "bare", 58), (324, "pine", 64)]
    elif w == 4:
        items = [(0, "volcano", 60), (44, "rock", 24), (80, "rock", 16), (120, "volcano", 44), (160, "rock", 26),
                 (200, "rock", 14), (240, "volcano", 50), (280, "rock", 20), (320, "rock", 28)]
    else:
        items = [(0, "cave", 46), (36, "crystal", 38), (70, "stalagmite", 44), (106, "rock", 22),
                 (142, "crystal", 30), (178, "stalagmite", 54), (214, "rock", 20), (250, "crystal", 40),
                 (288, "stalagmite", 38), (324, "crystal", 28)]
    return items


def _crown(p, P, rng, w):
    """A ring of the world's growth (or crust) round the rim, behind the ground's edge."""
    R = R_GROUND
    if w in (1, 3):
        back, front = "", ""
        for i in range(56):
            ang = i * 360 / 56 + rng.uniform(-2, 2)
            x, y = polar(0, 0, R - 8, ang)
            d = leaf_d(x, y, ang + rng.uniform(-25, 25), rng.uniform(22, 30), rng.uniform(11, 15))
            if i % 2:
                back += d
            else:
                front += d
        p.path(back, fill=P.leaf_back, stroke=P.outline, sw=1.6)
        p.path(front, fill=P.leaf, stroke=P.outline, sw=1.6)
        for i in range(14):
            x, y = polar(0, 0, R + 12, i * 360 / 14 + 8)
            p.circle(x, y, 4, fill=P.flower, stroke=P.outline, sw=1)
            p.circle(x, y, 1.6, fill=P.flower_mid)
    elif w == 2:
        d = ""
        for i in range(90):
            ang = i * 4 + rng.uniform(-1.5, 1.5)
            x0, y0 = polar(0, 0, R - 6, ang)
            x1, y1 = polar(0, 0, R + rng.uniform(10, 20), ang + rng.uniform(-5, 5))
            d += f"M{pt(x0, y0)}L{pt(x1, y1)}"
        p.path(d, stroke=P.outline, sw=3.4)
        p.path(d, stroke=P.rim_hi, sw=1.6)
        for i in range(10):
            x, y = polar(0, 0, R + 2, i * 36 + 14)
            p.circle(x, y, 8, fill=p.radial(x, y, 8, [(0, P.leaf_hi), (1, P.leaf_back)]), stroke=P.outline, sw=1.4)
    else:
        pts = []
        for i in range(60):
            ang = i * 6
            r = R + (12 if i % 2 == 0 else 2) + rng.uniform(-2, 3)
            pts.append(polar(0, 0, r, ang))
        p.path(smooth_d(pts, tension=0.5), fill=p.radial(0, 0, R + 14, [(0.85, P.stone_dark), (1, P.stone)]),
               stroke=P.outline, sw=1.8)
        for i in range(20):
            x, y = polar(0, 0, R + 6, i * 18 + 9)
            p.circle(x, y, 1.8, fill=P.accent, fop=0.9)


def _landmark(p, P, rng, kind, size):
    if kind == "house":
        _house(p, P)
    elif kind == "bush":
        _rose_bush(p, P, rng, size)
    elif kind == "bramble":
        _bramble(p, P, rng, size, rng.choice((-12, 12)))
    elif kind == "flower":
        _flower(p, P, rng, size)
    elif kind == "rock":
        _rock(p, P, rng, size)
    elif kind == "tuft":
        _tuft(p, P, rng, size)
    elif kind == "cobweb":
        _cobweb(p, P, size)
    elif kind == "bare":
        _bare_tree(p, P, rng, size)
    elif kind == "pine":
        _pine(p, P, size, mix(P.leaf, P.leaf_back, rng.uniform(0, 0.6)))
    elif kind == "volcano":
        _volcano(p, P, size)
    elif kind == "crystal":
        _crystal(p, P, size)
    elif kind == "stalagmite":
        _stalagmite(p, P, size)
    elif kind == "cave":
        _cave(p, P, size)


def planet(w):
    P = WORLD[w]
    rng = random.Random(1000 + w)
    a = Armature(f"mainplanet{w}")
    a.bone("planet")
    p = Part(f"planet{w}")
    # Landmarks stand behind the rim so that their feet sink into the ground; each is shrunk
    # where it would reach beyond REACH from the centre (the click area's edge).
    base = R_GROUND + 4
    for ang, kind, size in _landmarks(w, rng):
        state = rng.getstate()
        scratch = Part("scratch")
        _landmark(scratch, P, rng, kind, size)
        b = scratch.bounds()
        k = 1.0
        while max(math.hypot(x * k, base - y * k) for x in (b.x0, b.x1) for y in (b.y0, b.y1)) > REACH:
            k *= 0.97
        rng.setstate(state)
        with p.g(f"rotate({ang}) translate(0 {-base}) scale({k:.3f})"):
            _landmark(p, P, rng, kind, size)
    _crown(p, P, rng, w)
    _ground(p, P, rng, w)
    # A few lights over the ground: stars, embers, petals or motes depending on the world.
    for i in range(6):
        ang = i * 60 + 30
        x, y = polar(0, 0, 116, ang)
        if w == 1:
            p.ellipse(x, y, 4, 2.4, ang, fill=P.accent, stroke=P.accent_dark, sw=0.8)
        elif w == 3:
            p.path(sparkle_d(x, y, 4), fill=P.accent, fop=0.8)
        elif w == 4:
            p.circle(x, y, 2.4, fill=P.accent)
        elif w == 5:
            p.circle(x, y, 2.2, fill=P.accent, fop=0.8)
    a.slot("planet", "planet", p)
    return a
