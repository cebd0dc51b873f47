"""The desktop screens over the menu and the pause panel: settings, help and the confirmations.

Sizes in stage units, from where the screens put each picture:
- FHDOptionsPanel 600 x 440: centred on the 800 x 480 stage at (100, 20). Its title label is
  centred at (300, 52) of the panel on the ribbon; rows of controls run from y 100 to 360 and
  the shelf for the bottom buttons from y 372 to 424.
- FHDConfirmPanel 440 x 240: centred at (180, 120); its question is written on the well, its
  two plaques stand at y 160.
- FHDSettingsButton1/2, FHDHelpButton1/2, FHDQuitButton1/2 100 x 100 like every round button,
  shown at scale 0.6 (60 x 60) in the menu's top right corner and in the pause panel's sound row.
- FHDSliderTrack 300 x 28 and FHDSliderKnob 40 x 40: a volume from 0 to 100 along the track's
  inner 270 units (15 to 285).
- FHDCheckOn / FHDCheckOff 44 x 44: a switch that is on or off.
- FHDStepLeft1/2, FHDStepRight1/2 52 x 52: the speed's smaller and larger step.
- FHDPlaque1/2 220 x 60: a text button (its label is the game's font, laid on it by the game).
"""

import math

from svgkit import Svg, circle, path, polar, pt, rect, sparkle_d, leaf_d, mix, n
from ui import CREAM, GOLD, INK, button_file, circles_d, round_button


def _gear():
    """A cog of eight teeth around a hole."""
    c, r_out, r_in, r_hole = 50, 26, 19, 8
    d = ""
    teeth = 8
    for i in range(teeth):
        a = i * 360 / teeth
        for da, r in ((-13, r_in), (-8, r_out), (8, r_out), (13, r_in)):
            x, y = polar(c, c, r, a + da)
            d += ("M" if not d else "L") + pt(x, y)
    d += "Z"
    # The hole, drawn the other way round so that it stays open.
    d += f"M{pt(c + r_hole, c)}A{r_hole} {r_hole} 0 1 0 {pt(c - r_hole, c)}A{r_hole} {r_hole} 0 1 0 {pt(c + r_hole, c)}Z"
    return d


def _question():
    """A question mark: a hook and a dot."""
    hook = ("M36 38Q36 24 50 24Q64 24 64 37Q64 46 56 50Q54 52 54 55L54 60L46 60L46 53"
            "Q46 47 52 43Q56 40 56 37Q56 32 50 32Q44 32 44 38Z")
    dot = circles_d([(50, 70, 5.5)])
    return hook + dot


def _power():
    """The power sign: an open ring and a bar through its gap."""
    c, ro, ri = 50, 24, 16
    a0, a1 = 35, 325
    o0, o1 = polar(c, c, ro, a0), polar(c, c, ro, a1)
    i0, i1 = polar(c, c, ri, a0), polar(c, c, ri, a1)
    ring = f"M{pt(*o0)}A{ro} {ro} 0 1 1 {pt(*o1)}L{pt(*i1)}A{ri} {ri} 0 1 0 {pt(*i0)}Z"
    bar = "M46 22Q46 19 50 19Q54 19 54 22L54 48Q54 51 50 51Q46 51 46 48Z"
    return ring + bar


def _arrow(right):
    d = "M40 30Q37 28 37 32L37 68Q37 72 40 70L66 52.5Q69 50 66 47.5Z"
    if right:
        return d
    # Mirrored about x = 50.
    return "M60 30Q63 28 63 32L63 68Q63 72 60 70L34 52.5Q31 50 34 47.5Z"


ICON_GEAR = _gear()
ICON_QUESTION = _question()
ICON_POWER = _power()


def night_panel(name, w, h, ribbon, well=None, shelf=None):
    """The storybook panel: a gold frame around a starry night, a ribbon for the title."""
    s = Svg(name, w, h)
    s.add(rect(6, 12, w - 12, h - 16, 36, fill="#000000", fop=0.35))
    frame = s.linear(0, 4, 0, h - 10, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    s.add(rect(5, 5, w - 10, h - 14, 34, fill=frame, stroke=INK, sw=3))
    inner = s.linear(0, 14, 0, h - 20, [(0, "#45347a"), (0.55, "#2e2358"), (1, "#221a44")])
    s.add(rect(15, 15, w - 30, h - 34, 26, fill=inner, stroke=mix(GOLD[2], INK, 0.4), sw=2))
    stars = ""
    for fx, fy, r in ((0.07, 0.3, 5), (0.93, 0.32, 6), (0.1, 0.6, 4), (0.9, 0.62, 4.5), (0.2, 0.1, 4),
                      (0.8, 0.09, 4.5)):
        stars += sparkle_d(w * fx, h * fy, r)
    s.add(path(stars, fill="#fff2c8", fop=0.45))
    if ribbon:
        x, y, rw, rh = ribbon
        s.add(rect(x, y, rw, rh, rh / 2.6, fill="#5a4596", fop=0.55))
        s.add(rect(x, y, rw, rh, rh / 2.6, fill="none", stroke="#f2cf80", sw=1.5, op=0.5))
    if well:
        x, y, ww, wh = well
        s.add(rect(x, y, ww, wh, 20, fill="#150f30", fop=0.45))
    if shelf:
        x, y, sw_, sh = shelf
        s.add(rect(x, y, sw_, sh, sh / 2, fill="#150f30", fop=0.4))
    for cx, cy, a in ((26, 26, 135), (w - 26, 26, 225)):
        lv = leaf_d(cx, cy, a - 25, 22, 10) + leaf_d(cx, cy, a + 25, 22, 10)
        s.add(path(lv, fill=GOLD[1], stroke=INK, sw=1.4))
        s.add(circle(cx, cy, 4.5, fill=GOLD[0], stroke=INK, sw=1.4))
    s.save()


def slider():
    s = Svg("FHDSliderTrack", 300, 28)
    s.add(rect(2, 3, 296, 22, 11, fill="#150f30", stroke=INK, sw=2))
    groove = s.linear(15, 0, 285, 0, [(0, "#5a4596"), (1, "#e8b558")])
    s.add(rect(12, 10, 276, 8, 4, fill=groove, fop=0.9))
    # Ticks at 0, 25, 50, 75 and 100 %.
    ticks = "".join(circles_d([(15 + 270 * k / 4, 14, 1.8)]) for k in range(5))
    s.add(path(ticks, fill=CREAM, fop=0.7))
    s.save()
    s = Svg("FHDSliderKnob", 40, 40)
    s.add(circle(20, 22, 16, fill="#000000", fop=0.3))
    rim = s.linear(0, 4, 0, 36, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    s.add(circle(20, 20, 16, fill=rim, stroke=INK, sw=2.5))
    body = s.radial(16, 14, 16, [(0, "#fff6e4"), (1, "#e8b558")])
    s.add(circle(20, 20, 10, fill=body, stroke=mix(GOLD[2], INK, 0.5), sw=1.2))
    s.save()


def checks():
    for name, on in (("FHDCheckOn", True), ("FHDCheckOff", False)):
        s = Svg(name, 44, 44)
        s.add(rect(3, 5, 38, 38, 10, fill="#000000", fop=0.3))
        rim = s.linear(0, 2, 0, 40, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
        s.add(rect(3, 3, 38, 38, 10, fill=rim, stroke=INK, sw=2.5))
        well = "#3f9a3c" if on else "#150f30"
        s.add(rect(9, 9, 26, 26, 6, fill=well, stroke=mix(GOLD[2], INK, 0.5), sw=1.2))
        if on:
            tick = "M13 22L19 28L31 14"
            s.add(path(tick, fill="none", stroke=INK, sw=7))
            s.add(path(tick, fill="none", stroke=CREAM, sw=3.8))
        s.save()


def plaques():
    for k, lit in ((1, False), (2, True)):
        s = Svg(f"FHDPlaque{k}", 220, 60)
        if lit:
            s.add(rect(0, 0, 220, 60, 30, fill="#fff0b0", fop=0.35))
        s.add(rect(5, 8, 210, 48, 24, fill="#000000", fop=0.3))
        rim = s.linear(0, 4, 0, 54, [(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
        s.add(rect(5, 4, 210, 48, 24, fill=rim, stroke=INK, sw=2.5))
        hi, lo = ("#7a64c0", "#3a2a70") if lit else ("#5a4596", "#2e2358")
        face = s.linear(0, 10, 0, 46, [(0, hi), (1, lo)])
        s.add(rect(12, 10, 196, 36, 18, fill=face, stroke=mix(lo, INK, 0.5), sw=1.2))
        s.add(rect(24, 13, 172, 9, 4.5, fill="#ffffff", fop=0.3 if lit else 0.18))
        s.save()


def steps():
    for k, lit in ((1, False), (2, True)):
        for side, right in (("Left", False), ("Right", True)):
            s = Svg(f"FHDStep{side}{k}", 52, 52)
            round_button(s, 26, 25, 20, "plum", lit, _arrow(right))
            s.save()


def round_buttons():
    for k, lit in ((1, False), (2, True)):
        button_file(f"FHDSettingsButton{k}", 100, "blue", lit, ICON_GEAR)
        button_file(f"FHDHelpButton{k}", 100, "amber", lit, ICON_QUESTION)
        button_file(f"FHDQuitButton{k}", 100, "rose", lit, ICON_POWER)


def build():
    night_panel("FHDOptionsPanel", 600, 440, ribbon=(120, 22, 360, 60), shelf=(40, 372, 520, 52))
    night_panel("FHDConfirmPanel", 440, 240, ribbon=None, well=(30, 30, 380, 116))
    slider()
    checks()
    plaques()
    steps()
    round_buttons()


if __name__ == "__main__":
    build()
