"""The application icon, data/icons/wickfen.svg: the heroine in her red hood on top of a small
green planet of the first chapter, under a crescent moon, on a night-sky tile with rounded
corners. One square picture for every size; the build rasterizes it at the hicolor sizes
(16 to 512) with the game's own rasterizer (tools/icons/rasterize.cpp).

    python3 tools/art/icon.py
"""

import os

from svgkit import Svg, circle, ellipse, group, leaf_d, path, polar, rect, sparkle_d
from storyfolk import INK, girl

ICON_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons")
S = 512


def icon():
    s = Svg("wickfen", S, S)
    sky = s.linear(0, 0, 0, S, [(0, "#2b1b52"), (0.6, "#6b3a78"), (1, "#e0807a")])
    s.add(rect(8, 8, S - 16, S - 16, rx=96, fill=sky, stroke="#1a1030", sw=10))
    # The full moon and its glow, upper right.
    glow = s.radial(380, 136, 116, [(0, "#fff3c8", 0.5), (1, "#fff3c8", 0)])
    s.add(circle(380, 136, 116, fill=glow))
    s.add(circle(380, 136, 58, fill="#fff1c4"))
    s.add(circle(362, 122, 12, fill="#efdca8"))
    s.add(circle(398, 160, 8, fill="#efdca8"))
    for x, y, r in ((110, 96, 11), (190, 64, 7), (258, 128, 6), (86, 200, 6), (444, 262, 8)):
        s.add(path(sparkle_d(x, y, r), fill="#fff7dc"))
    # The planet: a green world with a rim of leaves, its top a little below the middle.
    cx, cy, r = 256, 366, 118
    ground = s.radial(cx - 40, cy - 90, r * 1.1, [(0, "#8a5a3a"), (0.7, "#5c3a28"), (1, "#3b2418")])
    leaves = []
    for i in range(30):
        deg = i * 12
        x, y = polar(cx, cy, r - 10, deg)
        leaves.append(path(leaf_d(x, y, deg + (12 if i % 2 else -12), 34, 15),
                           fill="#3f9a3c" if i % 2 else "#5cc24a", stroke=INK, sw=4))
    s.add(group(leaves))
    s.add(circle(cx, cy, r - 16, fill="#54b845", stroke=INK, sw=8))
    s.add(circle(cx, cy, r - 38, fill=ground))
    for dx, dy, rr in ((-50, -30, 12), (30, -55, 9), (55, 10, 11), (-15, 40, 8), (-60, 35, 7)):
        s.add(ellipse(cx + dx, cy + dy, rr * 1.3, rr, fill="#8f8aa8", stroke=INK, sw=3))
    for deg in (-60, -25, 20, 58, 120, 200, 250):
        x, y = polar(cx, cy, r - 18, deg)
        s.add(circle(x, y, 9, fill="#f27aa8", stroke=INK, sw=3))
    # The heroine, standing on top, large enough to read at 32 pixels.
    s.add(girl(250, cy - r + 14, 210, pose="stand", sw=3.2))
    return s


if __name__ == "__main__":
    os.makedirs(ICON_DIR, exist_ok=True)
    with open(os.path.join(ICON_DIR, "wickfen.svg"), "w") as f:
        f.write(icon().text())
