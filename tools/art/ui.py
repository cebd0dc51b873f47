"""Head-up display, pause menu, level-complete window, sound toggles, hints, covers, smoke.

Sizes in stage units, from where the play screen puts each picture:
- FHDLevelCompleteWindow 490 x 400: placed at (185, 10); its title label is centred at x 245
  of the panel and its four buttons stand at x 22, 137, 252, 367 and y 270, 115 apart, so the
  buttons are 100 x 100 and the panel 22 + 4 x 100 + 3 x 15 + 23 = 490 wide; the buttons end
  at y 370, the panel at 400 (stage y 410). The pause menu reuses the panel at (170, 10).
- Counters inside it: flower 50 x 60 at (150, 90), the count label under it centred at x 175;
  caught rabbit 70 x 80 at (260, 90) and missed rabbit 80 x 100 at (255, 80) (both centred on
  (295, 130)); apples 60 x 60 at x 140, 210, 280 (70 apart), y 190.
- Pause menu: sound caption 100 x 60 at (150, 140), its toggle Mute1On/Off 76 x 76 at
  (260, 135); buttons 100 x 100 at y 270.
- FHDPauseButton1/2 80 x 80, shown at scale 0.7 (56 x 56) in the top right corner.
- Mute2On/Off 120 x 120, shown at scale 0.5 (60 x 60) at (5, 5) of the menus.
- Hints FHDTuto1-3 400 x 300, shown at scale 0.5 in the level (200 x 150 world units).
- Covers 100 x 100, stretched over the 800 x 480 screen.
- Smoke IMGCloud01-03 about 440 x 300: nine of them, centred at 100 + w/2, 400 and 700 - w/2
  across and three rows down, grow to scale 1.5 and must then hide the whole screen.
"""

import math
import random

from svgkit import (Svg, circle, ellipse, group, leaf_d, mix, n, path, polar, poly_d, pt, rect,
                    smooth_d, sparkle_d, star_d)

INK = "#24163a"        # outlines of the interface
SLOT_FILL = "#1d1640"  # an empty counter slot: the panel's well, a shade darker
SLOT_EDGE = "#8a7ab8"
# The rasterizer draws stray lines in a file that uses stroke-dasharray: dashes are never
# used; dotted lines are written out as separate dots.
CREAM = "#fff6e4"
GOLD = ("#ffe4a0", "#e8b558", "#a8742e")

BUTTON_FACES = {
    "green": ("#8fe070", "#3f9a3c", "#256a2c"),
    "amber": ("#ffd070", "#e0902e", "#a85a1c"),
    "blue": ("#8cc8ff", "#3d7fd0", "#23488c"),
    "violet": ("#d4a0ff", "#8a52c8", "#55308a"),
    "rose": ("#ffa0b0", "#cc5872", "#8a2c4a"),
    "plum": ("#a48ad8", "#5a3f98", "#34235e"),
}


def circles_d(circles):
    return "".join(f"M{pt(x - r, y)}a{n(r)} {n(r)} 0 1 0 {n(2 * r)} 0a{n(r)} {n(r)} 0 1 0 {n(-2 * r)} 0Z"
                   for x, y, r in circles)


# ------------------------------------------------------------------ buttons

def round_button(s, cx, cy, r, face, lit, icon):
    """A round storybook button: gold rim, glossy face, a cream pictogram with a dark edge.
    `lit` is the highlighted state: a warm halo, a brighter face and a fuller gloss."""
    hi, mid, lo = BUTTON_FACES[face]
    if lit:
        hi, mid = mix(hi, "#ffffff", 0.35), mix(mid, hi, 0.45)
        s.add(circle(cx, cy, r + 5, fill=s.radial(cx, cy, r + 5, [(0.8, "#fff0b0", 0.8), (1, "#fff0b0", 0)])))
    s.add(circle(cx, cy + r * 0.09, r, fill="#000000", fop=0.3))
    rim = s.linear(cx, cy - r, cx, cy + r, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    s.add(circle(cx, cy, r - 1, fill=rim, stroke=INK, sw=2.5))
    body = s.radial(cx - r * 0.25, cy - r * 0.35, r * 1.2, [(0, hi), (0.55, mid), (1, lo)])
    s.add(circle(cx, cy, r * 0.82, fill=body, stroke=mix(lo, INK, 0.5), sw=1.5))
    s.add(ellipse(cx, cy - r * 0.42, r * 0.55, r * 0.28, fill="#ffffff", fop=0.38 if lit else 0.25))
    k = r / 44.0
    s.add(group([path(icon, fill=CREAM, stroke=INK, sw=4.5),
                 path(icon, fill=CREAM)],
                transform=f"translate({n(cx - 50 * k)} {n(cy - 50 * k)}) scale({k:.4f})"))


# Pictograms, drawn in a 100 x 100 box centred on (50, 50).
ICON_PLAY = "M39 29Q36 27 36 31L36 69Q36 73 39 71L70 52.5Q73 50 70 47.5Z"
ICON_NEXT = ("M30 31Q28 29 28 32L28 68Q28 71 30 69L57 52Q60 50 57 48Z"
             "M62 30Q62 28 64.5 28L69.5 28Q72 28 72 30L72 70Q72 72 69.5 72L64.5 72Q62 72 62 70Z")
ICON_PAUSE = ("M33 30Q33 27 36 27L43 27Q46 27 46 30L46 70Q46 73 43 73L36 73Q33 73 33 70Z"
              "M54 30Q54 27 57 27L64 27Q67 27 67 30L67 70Q67 73 64 73L57 73Q54 73 54 70Z")
ICON_PLUS = ("M44 28Q44 26 46 26L54 26Q56 26 56 28L56 44L72 44Q74 44 74 46L74 54Q74 56 72 56L56 56"
             "L56 72Q56 74 54 74L46 74Q44 74 44 72L44 56L28 56Q26 56 26 54L26 46Q26 44 28 44L44 44Z")


def _ring_arrow():
    """A circular arrow turning clockwise: replay."""
    c, ro, ri = 50, 23, 13
    a0, a1 = 40, 300
    o0, o1 = polar(c, c, ro, a0), polar(c, c, ro, a1)
    i0, i1 = polar(c, c, ri, a0), polar(c, c, ri, a1)
    head_tip = polar(c, c, (ro + ri) / 2, a1 + 38)
    head_o, head_i = polar(c, c, ro + 8, a1 - 2), polar(c, c, ri - 8, a1 - 2)
    return (f"M{pt(*o0)}A{ro} {ro} 0 1 1 {pt(*o1)}L{pt(*head_o)}L{pt(*head_tip)}L{pt(*head_i)}"
            f"L{pt(*i1)}A{ri} {ri} 0 1 0 {pt(*i0)}Z")


def _grid():
    d = ""
    for i in range(3):
        for j in range(3):
            x, y = 29 + i * 15, 29 + j * 15
            d += f"M{x + 2} {y}L{x + 10} {y}Q{x + 12} {y} {x + 12} {y + 2}L{x + 12} {y + 10}Q{x + 12} {y + 12} {x + 10} {y + 12}L{x + 2} {y + 12}Q{x} {y + 12} {x} {y + 10}L{x} {y + 2}Q{x} {y} {x + 2} {y}Z"
    return d


def _exit():
    """A door frame with an arrow leaving through it."""
    door = ("M30 26L56 26Q58 26 58 28L58 38L51 38L51 33L37 33L37 67L51 67L51 62L58 62L58 72Q58 74 56 74"
            "L30 74Q28 74 28 72L28 28Q28 26 30 26Z")
    arrow = "M44 45L62 45L62 36L78 50L62 64L62 55L44 55Z"
    return door + arrow


ICON_REPLAY = _ring_arrow()
ICON_GRID = _grid()
ICON_EXIT = _exit()


def speaker(on):
    d = "M24 41L35 41L50 28Q53 26 53 29L53 71Q53 74 50 72L35 59L24 59Q22 59 22 57L22 43Q22 41 24 41Z"
    if on:
        d += ("M60 40Q66 50 60 60L65 64Q74 50 65 36Z"
              "M68 31Q81 50 68 69L73 73Q89 50 73 27Z")
    else:
        d += ("M60 39L64 35L70 41L76 35L80 39L74 45L80 51L76 55L70 49L64 55L60 51L66 45Z")
    return d


def button_file(name, w, face, lit, icon):
    s = Svg(name, w, w)
    round_button(s, w / 2, w / 2 - 2, w / 2 - 6, face, lit, icon)
    s.save()


def buttons():
    for k, lit in ((1, False), (2, True)):
        button_file(f"FHDPauseButton{k}", 80, "plum", lit, ICON_PAUSE)
        button_file(f"FHDResumeButton{k}", 100, "green", lit, ICON_PLAY)
        button_file(f"FHDExitButton{k}", 100, "rose", lit, ICON_EXIT)
        button_file(f"FHDLevelCompleteContinue{k}", 100, "green", lit, ICON_NEXT)
        button_file(f"FHDLevelCompleteReplay{k}", 100, "amber", lit, ICON_REPLAY)
        button_file(f"FHDLevelCompleteBack{k}", 100, "blue", lit, ICON_GRID)
        button_file(f"FHDLevelCompleteMore{k}", 100, "violet", lit, ICON_PLUS)
    for size, stem in ((76, "Mute1"), (120, "Mute2")):
        button_file(f"{stem}On", size, "green", False, speaker(True))
        button_file(f"{stem}Off", size, "rose", False, speaker(False))


# ------------------------------------------------------------------ items

def apple_shape(s, cx, cy, r, full):
    """The apple of the counters: rosy, a leaf, a soft glow when gathered; an empty slot
    (the same outline, dark and hollow) when not."""
    body = (f"M{pt(cx, cy - r * 0.62)}C{pt(cx + r * 0.45, cy - r * 1.0)} {pt(cx + r * 1.12, cy - r * 0.7)} "
            f"{pt(cx + r * 1.0, cy + r * 0.05)}C{pt(cx + r * 0.92, cy + r * 0.7)} {pt(cx + r * 0.45, cy + r * 1.02)} "
            f"{pt(cx, cy + r * 0.86)}C{pt(cx - r * 0.45, cy + r * 1.02)} {pt(cx - r * 0.92, cy + r * 0.7)} "
            f"{pt(cx - r * 1.0, cy + r * 0.05)}C{pt(cx - r * 1.12, cy - r * 0.7)} {pt(cx - r * 0.45, cy - r * 1.0)} "
            f"{pt(cx, cy - r * 0.62)}Z")
    stem = f"M{pt(cx, cy - r * 0.55)}Q{pt(cx - r * 0.05, cy - r * 0.9)} {pt(cx + r * 0.12, cy - r * 1.12)}"
    leaf = leaf_d(cx + r * 0.05, cy - r * 0.85, 62, r * 0.7, r * 0.38, 0.1)
    if full:
        s.add(circle(cx, cy, r * 1.45, fill=s.radial(cx, cy, r * 1.45, [(0.5, "#ffe7a0", 0.6), (1, "#ffe7a0", 0)])))
        fill = s.radial(cx - r * 0.35, cy - r * 0.3, r * 1.5, [(0, "#ff9a9a"), (0.4, "#e2484f"), (1, "#92203a")])
        s.add(path(body, fill=fill, stroke=INK, sw=r * 0.1))
        s.add(ellipse(cx - r * 0.45, cy - r * 0.28, r * 0.2, r * 0.32, 20, fill="#ffffff", fop=0.55))
        s.add(path(stem, fill="none", stroke="#5a3420", sw=r * 0.12))
        s.add(path(leaf, fill="#6cc04a", stroke=INK, sw=r * 0.07))
    else:
        # Outline first, then the hollow fill over its inner half: one clean edge.
        s.add(path(stem, fill="none", stroke=SLOT_EDGE, sw=r * 0.1))
        s.add(path(leaf, fill=SLOT_FILL, stroke=SLOT_EDGE, sw=r * 0.1))
        s.add(path(body, fill="none", stroke=SLOT_EDGE, sw=r * 0.16))
        s.add(path(body, fill=SLOT_FILL))


def flower_shape(s, cx, cy, r):
    """The flower of the level (what she gathers): five rounded pink petals, a golden heart."""
    s.add(circle(cx, cy, r * 1.55, fill=s.radial(cx, cy, r * 1.55, [(0.45, "#ffe0f0", 0.55), (1, "#ffe0f0", 0)])))
    petals = "".join(
        f"M{pt(cx, cy)}C{pt(*polar(cx, cy, r * 1.2, a - 34))} {pt(*polar(cx, cy, r * 1.35, a + 34))} {pt(cx, cy)}Z"
        for a in range(0, 360, 72))
    s.add(path(petals, fill=s.radial(cx, cy, r * 1.2, [(0.2, "#ffd6e8"), (1, "#f06aa4")]), stroke=INK, sw=r * 0.09))
    s.add(circle(cx, cy, r * 0.34, fill="#ffcc3a", stroke=INK, sw=r * 0.07))
    s.add(circle(cx - r * 0.1, cy - r * 0.1, r * 0.12, fill="#fff4c0"))


def rabbit_shape(s, cx, cy, h, kind):
    """A sitting rabbit, h tall. kind: 'caught' (white, happy, glowing) or 'slot'."""
    k = h / 80.0

    def P(x, y):
        return pt(cx + (x - 35) * k, cy + (y - 40) * k)

    ear_l = f"M{P(24, 30)}C{P(14, 14)} {P(14, -2)} {P(22, 2)}C{P(30, 6)} {P(33, 20)} {P(31, 29)}Z"
    ear_r = f"M{P(38, 28)}C{P(40, 12)} {P(48, 0)} {P(54, 4)}C{P(60, 10)} {P(50, 24)} {P(44, 31)}Z"
    body = (f"M{P(20, 78)}C{P(8, 76)} {P(8, 56)} {P(16, 50)}C{P(12, 42)} {P(14, 28)} {P(30, 26)}"
            f"C{P(46, 24)} {P(52, 36)} {P(48, 46)}C{P(62, 52)} {P(64, 74)} {P(50, 78)}Z")
    tail = circle(cx + (58 - 35) * k, cy + (68 - 40) * k, 6 * k, fill=CREAM, stroke=INK, sw=2 * k)
    if kind == "caught":
        s.add(circle(cx, cy, 40 * k, fill=s.radial(cx, cy, 40 * k, [(0.45, "#fff2c0", 0.6), (1, "#fff2c0", 0)])))
        s.add(tail)
        fur = s.linear(cx, cy - 40 * k, cx, cy + 40 * k, [(0, "#ffffff"), (1, "#e4dcef")])
        for d in (ear_l, ear_r, body):
            s.add(path(d, fill=fur, stroke=INK, sw=2.6 * k))
        s.add(path(f"M{P(23, 27)}C{P(18, 16)} {P(18, 6)} {P(22, 7)}C{P(27, 10)} {P(29, 20)} {P(28, 27)}Z",
                   fill="#f7a9c4"))
        s.add(path(f"M{P(41, 27)}C{P(43, 15)} {P(48, 8)} {P(51, 9)}C{P(54, 12)} {P(48, 22)} {P(44, 28)}Z",
                   fill="#f7a9c4"))
        # Happy closed eye, nose, cheek, front paw.
        s.add(path(f"M{P(33, 36)}Q{P(36, 32)} {P(39, 36)}", fill="none", stroke=INK, sw=2.4 * k))
        s.add(circle(cx + (45 - 35) * k, cy + (42 - 40) * k, 2.2 * k, fill="#e0607e"))
        s.add(circle(cx + (37 - 35) * k, cy + (44 - 40) * k, 3.5 * k, fill="#f7a9c4", fop=0.8))
        s.add(path(f"M{P(30, 78)}C{P(28, 70)} {P(36, 68)} {P(38, 78)}", fill="none", stroke=INK, sw=2 * k))
    else:
        for d in (ear_l, ear_r, body):
            s.add(path(d, fill="none", stroke=SLOT_EDGE, sw=4.4 * k))
        for d in (ear_l, ear_r, body):
            s.add(path(d, fill=SLOT_FILL))
        s.add(path(f"M{P(30, 52)}Q{P(34, 47)} {P(38, 52)}", fill="none", stroke=SLOT_EDGE, sw=2 * k, op=0.6))


def items():
    s = Svg("FHDLevelCompleteApple1", 60, 60)
    apple_shape(s, 30, 32, 20, True)
    s.save()
    s = Svg("FHDLevelCompleteApple2", 60, 60)
    apple_shape(s, 30, 32, 20, False)
    s.save()
    s = Svg("FHDLevelCompleteFlower", 50, 60)
    stem = "M25 34Q23 46 25 58"
    s.add(path(stem, fill="none", stroke=INK, sw=5.5))
    s.add(path(stem, fill="none", stroke="#5aa83c", sw=3))
    s.add(path(leaf_d(25, 50, -60, 15, 8), fill="#6cc04a", stroke=INK, sw=1.4))
    s.add(path(leaf_d(25, 46, 58, 13, 7), fill="#6cc04a", stroke=INK, sw=1.4))
    flower_shape(s, 25, 24, 15)
    s.save()
    s = Svg("FHDLevelCompleteRabbit1", 70, 80)
    rabbit_shape(s, 35, 40, 78, "caught")
    s.save()
    s = Svg("FHDLevelCompleteRabbit2", 80, 100)
    rabbit_shape(s, 40, 50, 90, "slot")
    s.save()


# ------------------------------------------------------------------ panel

def panel():
    W, H = 490, 400
    s = Svg("FHDLevelCompleteWindow", W, H)
    s.add(rect(6, 12, W - 12, H - 16, 36, fill="#000000", fop=0.35))
    frame = s.linear(0, 4, 0, H - 10, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    s.add(rect(5, 5, W - 10, H - 14, 34, fill=frame, stroke=INK, sw=3))
    inner = s.linear(0, 14, 0, H - 20, [(0, "#45347a"), (0.55, "#2e2358"), (1, "#221a44")])
    s.add(rect(15, 15, W - 30, H - 34, 26, fill=inner, stroke=mix(GOLD[2], INK, 0.4), sw=2))
    # Night sky inside: faint stars.
    stars = ""
    for x, y, r in ((40, 120, 5), (452, 130, 6), (60, 230, 4), (430, 236, 4.5), (96, 40, 4), (396, 36, 4.5),
                    (28, 330, 3.5), (462, 320, 3.5)):
        stars += sparkle_d(x, y, r)
    s.add(path(stars, fill="#fff2c8", fop=0.6))
    dots = "".join(circles_d([(x, y, 1.3)]) for x, y in
                   ((70, 160), (420, 180), (110, 250), (380, 100), (120, 70), (350, 60), (450, 90), (45, 280)))
    s.add(path(dots, fill="#fff2c8", fop=0.5))
    # The title ribbon (the label "Level N completed" is centred at y 60).
    s.add(rect(44, 24, W - 88, 70, 22, fill="#5a4596", fop=0.55))
    s.add(rect(44, 24, W - 88, 70, 22, fill="none", stroke="#f2cf80", sw=1.5, op=0.5))
    # The well where the flower, rabbit and apples are counted.
    s.add(rect(118, 82, 254, 174, 24, fill="#150f30", fop=0.45))
    # The shelf the buttons stand on.
    s.add(rect(26, 342, W - 52, 26, 13, fill="#150f30", fop=0.4))
    # Gold leaves in the upper corners (the lower ones would hide behind the buttons).
    for cx, cy, a in ((26, 26, 135), (W - 26, 26, 225)):
        lv = leaf_d(cx, cy, a - 25, 22, 10) + leaf_d(cx, cy, a + 25, 22, 10)
        s.add(path(lv, fill=GOLD[1], stroke=INK, sw=1.4))
        s.add(circle(cx, cy, 4.5, fill=GOLD[0], stroke=INK, sw=1.4))
    s.save()


def sound_title():
    """The pause menu's caption for the sound switch: music notes, no words."""
    s = Svg("FHDSoundTitle", 100, 60)
    notes = ("M30 44a9 7 -20 1 0 1 0ZM29.5 44L29.5 14L66 7L66 37"
             "M66 37a9 7 -20 1 0 1 0Z")
    beam = "M29.5 14L66 7L66 16L29.5 23Z"
    heads = ("M20.5 46.5C20.5 41 27 37.5 31.5 39C35 40.5 34 46 28.5 49C24 51.3 20.5 50 20.5 46.5Z"
             "M57 39.5C57 34 63.5 30.5 68 32C71.5 33.5 70.5 39 65 42C60.5 44.3 57 43 57 39.5Z")
    stems = "M31 43L31 15M67.5 36L67.5 8"
    d_small = ("M80 46C80 42.5 84.5 40 87.5 41C90 42 89 45.5 85.5 47.5C82.5 49 80 48.5 80 46Z")
    s.add(path(stems + "M89 43L89 22Q93 27 96 29", fill="none", stroke=INK, sw=7))
    s.add(path(heads + beam + d_small, fill=INK, stroke=INK, sw=4))
    s.add(path(stems + "M89 43L89 22Q93 27 96 29", fill="none", stroke=CREAM, sw=3.2))
    s.add(path(heads + beam + d_small, fill=CREAM))
    del notes
    s.save()


# ------------------------------------------------------------------ covers and smoke

def covers():
    for name, col in (("FHDBlackSquare", "#000000"), ("FHDWhiteSquare", "#ffffff")):
        s = Svg(name, 100, 100)
        s.add(rect(0, 0, 100, 100, fill=col))
        s.save()


def cloud_puffs(w, h, seed):
    """Puffs (x, y, r) of a fat smoke cloud: a ring of puffs round a rounded rectangle inset
    in the picture, bigger billows on top, and a core. It fills its picture nearly to the
    corners, so that nine of them at scale 1.5 hide the screen."""
    rng = random.Random(seed)
    puffs = []
    count = 18
    for i in range(count):
        t = 2 * math.pi * (i + 0.5) / count
        top = math.sin(t) < 0
        r = rng.uniform(62, 84) if top else rng.uniform(44, 58)
        a, b = w / 2 - r, h / 2 - r
        ct, st = math.cos(t), math.sin(t)
        x = w / 2 + a * math.copysign(abs(ct) ** 0.7, ct)
        y = h / 2 + b * math.copysign(abs(st) ** 0.7, st)
        puffs.append((x, y, r))
    puffs.append((w / 2, h / 2, min(w, h) * 0.42))
    puffs.append((w * 0.3, h * 0.55, min(w, h) * 0.3))
    puffs.append((w * 0.7, h * 0.55, min(w, h) * 0.3))
    return puffs


CLOUDS = {"IMGCloud01": (480, 340, 11), "IMGCloud02": (460, 330, 23), "IMGCloud03": (500, 350, 37)}


def clouds():
    for name, (w, h, seed) in CLOUDS.items():
        puffs = cloud_puffs(w, h, seed)
        s = Svg(name, w, h)
        shade = s.linear(0, 0, 0, h, [(0, "#a29aae"), (0.5, "#70687c"), (1, "#4a4354")])
        s.add(path(circles_d(puffs), fill=shade))
        # Lit tops: each upper billow gets a lighter cap, offset up and left.
        tops = [(x - r * 0.1, y - r * 0.14, r * 0.8) for x, y, r in puffs[:-3] if y < h * 0.42]
        s.add(path(circles_d(tops), fill="#c8c0d0", fop=0.22))
        caps = [(x - r * 0.2, y - r * 0.3, r * 0.45) for x, y, r in puffs[:-3] if y < h * 0.3]
        s.add(path(circles_d(caps), fill="#ddd6e2", fop=0.22))
        s.save()


# ------------------------------------------------------------------ hints

HAND = ("M-7 36L-7 6Q-7 -1 0 -1Q7 -1 7 6L7 30Q8 26 13 26Q19 26 19 32Q20 29 24 29Q30 29 30 35"
        "Q31 33 34 33Q39 33 39 39L39 56Q39 72 24 76L8 76Q-4 74 -10 64L-20 48Q-23 42 -18 40"
        "Q-14 38 -10 43L-7 47Z")


def hand(s, x, y, k=1.0):
    """A hand whose fingertip taps at (x, y), with the ripples of the tap above it."""
    ripple = ""
    for r in (13, 22):
        a, b = polar(x, y, r, -55), polar(x, y, r, 55)
        ripple += f"M{pt(*a)}A{n(r)} {n(r)} 0 0 1 {pt(*b)}"
    s.add(path(ripple, fill="none", stroke=INK, sw=6.5 * k))
    s.add(path(ripple, fill="none", stroke="#ffd36a", sw=3.5 * k))
    s.add(circle(x, y + 3 * k, 7 * k, fill="#ffd36a", fop=0.5))
    t = f"translate({n(x)} {n(y + 4 * k)}) scale({k:.3f})"
    s.add(group([path(HAND, fill=CREAM, stroke=INK, sw=3.5),
                 path("M7 30L7 40M19 32L19 40M30 35L30 41", fill="none", stroke=INK, sw=2),
                 path("M-9 70Q4 80 24 76L39 66L40 84L-6 84Z", fill="#8fb8e8", stroke=INK, sw=3.5)], t))


def girl(s, x, y, h, alpha=1.0):
    """A pictogram of the heroine in her red hood, standing with her feet at (x, y)."""
    k = h / 44.0

    def P(px, py):
        return pt(x + px * k, y + py * k)

    parts = [
        path(f"M{P(-5, -6)}L{P(-5, 0)}M{P(5, -6)}L{P(5, 0)}", fill="none", stroke=INK, sw=4 * k),
        path(f"M{P(0, -44)}C{P(12, -44)} {P(14, -30)} {P(13, -24)}L{P(17, -8)}Q{P(0, -3)} {P(-17, -8)}"
             f"L{P(-13, -24)}C{P(-14, -30)} {P(-12, -44)} {P(0, -44)}Z", fill="#e3122b", stroke=INK, sw=2.6 * k),
        circle(x + 1.5 * k, y - 29 * k, 7.5 * k, fill="#ffdcc4", stroke=INK, sw=1.6 * k),
        path(f"M{P(-8, -33)}Q{P(0, -41)} {P(10, -33)}", fill="none", stroke="#8a0c1e", sw=2.4 * k),
        circle(x + 4 * k, y - 29.5 * k, 1.3 * k, fill=INK),
        path(f"M{P(-11, -17)}Q{P(0, -13)} {P(11, -17)}", fill="none", stroke="#a80c22", sw=1.8 * k),
    ]
    s.add(group(parts, op=alpha))


def mini_planet(s, x, y, r):
    s.add(circle(x, y, r, fill=s.radial(x, y, r, [(0.78, "#6a3f34"), (0.8, "#3f7f34"), (0.9, "#6fb543"), (1, "#3f7f34")]),
                 stroke=INK, sw=2.5))
    for a in range(15, 360, 72):
        sx, sy = polar(x, y, r * 0.5, a)
        s.add(ellipse(sx, sy, r * 0.1, r * 0.07, a, fill="#c3b2bd", stroke=INK, sw=1))


def dotted(points, gap=11, r=3.2):
    """Dots along a polyline (a dotted flight line without dashed strokes)."""
    dots = []
    carry = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        L = math.hypot(x1 - x0, y1 - y0)
        t = carry
        while t < L:
            dots.append((x0 + (x1 - x0) * t / L, y0 + (y1 - y0) * t / L, r))
            t += gap
        carry = t - L
    return circles_d(dots)


def arc_points(p0, p1, p2, count=24):
    """Points along the quadratic curve p0 -> p1 (control) -> p2."""
    out = []
    for i in range(count + 1):
        t = i / count
        out.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
                    (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]))
    return out


def arrow_head(s, tip, deg, size=16):
    a, b = polar(*tip, size, deg + 180 - 28), polar(*tip, size, deg + 180 + 28)
    s.add(path(poly_d([tip, a, b]), fill="#ffd36a", stroke=INK, sw=2.5))


def badge(s, x, y, digit):
    """A small gold coin with a digit drawn as a path (1 or 2): which tap is which."""
    s.add(circle(x, y, 13, fill="#ffd36a", stroke=INK, sw=2.5))
    glyph = {1: f"M{pt(x - 4, y - 4)}L{pt(x + 1, y - 8)}L{pt(x + 1, y + 8)}",
             2: f"M{pt(x - 5, y - 4)}Q{pt(x - 4, y - 8.5)} {pt(x, y - 8.5)}Q{pt(x + 5, y - 8.5)} {pt(x + 5, y - 4)}"
                f"Q{pt(x + 5, y)} {pt(x - 5, y + 8)}L{pt(x + 5.5, y + 8)}"}[digit]
    s.add(path(glyph, fill="none", stroke=INK, sw=3.2))


def card(name):
    s = Svg(name, 400, 300)
    s.add(rect(8, 12, 386, 284, 30, fill="#000000", fop=0.3))
    s.add(rect(5, 5, 390, 284, 30, fill="#2a1f50", fop=0.85, stroke=GOLD[1], sw=3.5))
    s.add(rect(14, 14, 372, 266, 22, fill="none", stroke=CREAM, sw=1.2, op=0.35))
    return s


def tutos():
    # 1. A tap makes her jump straight out from the planet.
    s = card("FHDTuto1")
    mini_planet(s, 270, 236, 48)
    girl(s, 270, 84, 38, alpha=0.4)
    s.add(path(dotted([(270, 150), (270, 100)]), fill="#ffd36a"))
    arrow_head(s, (270, 92), 0, 20)
    girl(s, 270, 190, 44)
    hand(s, 112, 118, 1.2)
    badge(s, 160, 86, 1)
    s.save()

    # 2. A second tap in the air gives one more kick upwards.
    s = card("FHDTuto2")
    mini_planet(s, 95, 228, 48)
    girl(s, 95, 181, 36, alpha=0.4)
    flight = arc_points((112, 168), (150, 90), (212, 128), 20)
    s.add(path(dotted(flight), fill="#ffd36a", fop=0.7))
    s.add(path(sparkle_d(218, 140, 20), fill="#ffd36a", stroke=INK, sw=2))
    kick = arc_points((222, 96), (224, 62), (238, 44), 10)
    s.add(path(dotted(kick), fill="#ffd36a"))
    arrow_head(s, (244, 36), 35, 20)
    girl(s, 218, 132, 40)
    badge(s, 138, 196, 1)
    badge(s, 182, 158, 2)
    hand(s, 320, 176, 1.1)
    badge(s, 350, 150, 2)
    s.save()

    # 3. Gather the flowers, the apples and the rabbit.
    s = card("FHDTuto3")
    mini_planet(s, 66, 236, 40)
    path_pts = arc_points((78, 190), (190, 20), (330, 170), 40)
    s.add(path(dotted(path_pts, gap=13, r=2.8), fill="#ffd36a", fop=0.55))
    girl(s, 66, 197, 36)
    flower_shape(s, 132, 112, 17)
    flower_shape(s, 168, 88, 13)
    apple_shape(s, 232, 92, 22, True)
    rabbit_shape(s, 320, 208, 86, "caught")
    for x, y in ((150, 150), (262, 130), (282, 168)):
        s.add(path(sparkle_d(x, y, 8), fill="#fff2c0", fop=0.9))
    s.save()


def build():
    tutos()
    buttons()
    items()
    panel()
    sound_title()
    covers()
    clouds()


if __name__ == "__main__":
    build()
