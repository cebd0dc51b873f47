"""World 1's own small set (the catalogue's world1Resources; no screen builds from it yet):
decorations of the garden of thorns in its palette, ready for its screens.

- mariposa: a rose-pink butterfly, 35 stage units across its wings, centred on its origin;
  "mariposa-idle" flaps its wings (loops).
- rosa: a garden rose on a thorny stem, 46 tall, its stem's foot on the origin so that it can
  stand on a planet; "rosa-idle" sways it in the evening breeze (loops).
"""

from figkit import Armature, Part, leaf_d, mix, pt, smooth_d
from palettes import WORLD

INK = "#24163a"
P = WORLD[1]


def mariposa():
    a = Armature("mariposa", detail=1.25)
    a.bone("body")
    a.bone("wingL", "body", x=-1, y=-1, scaleX=-1)
    a.bone("wingR", "body", x=1, y=-1)
    wing = Part("wing")
    upper = smooth_d([(0, 0), (4, -9), (11, -13), (15.4, -10), (14, -3), (7, 1)])
    lower = smooth_d([(0, 1), (7, 2), (11, 7), (9, 12), (4, 11), (1, 5)])
    fill = wing.radial(3, -2, 16, [(0, P.flower_mid), (0.45, P.flower), (1, P.flower_dark)])
    wing.path(lower, fill=fill, stroke=INK, sw=1.2)
    wing.path(upper, fill=fill, stroke=INK, sw=1.2)
    wing.circle(10.6, -7.6, 2.2, fill=P.flower_mid, stroke=P.flower_dark, sw=0.8)
    wing.circle(7.4, 7, 1.5, fill=P.flower_mid)
    body = Part("body")
    body.ellipse(0, 1, 1.6, 7, fill=mix(P.outline, P.flower_dark, 0.3), stroke=INK, sw=0.8)
    body.circle(0, -6.4, 2.2, fill=mix(P.outline, P.flower_dark, 0.3), stroke=INK, sw=0.8)
    body.path(f"M{pt(-0.8, -8.2)}Q{pt(-2.6, -12)} {pt(-4.2, -12.6)}M{pt(0.8, -8.2)}Q{pt(2.6, -12)} {pt(4.2, -12.6)}",
              stroke=INK, sw=0.7)
    a.slot("wingL", "wingL", wing)
    a.slot("wingR", "wingR", wing)
    a.slot("body", "body", body)
    idle = a.animation("mariposa-idle", 0.5, loop=True)
    for w in ("wingL", "wingR"):
        idle.keys(w, "scaleX", [(0, 1), (0.25, 0.25), (0.5, 1)])
    idle.keys("body", "y", [(0, 0), (0.25, -1.5), (0.5, 0)])
    return a


def rosa():
    a = Armature("rosa", detail=1.25)
    a.bone("stem")
    a.bone("bloom", "stem", y=-36)
    a.bone("leafL", "stem", x=-0.6, y=-16, rotation=-10)
    a.bone("leafR", "stem", x=0.6, y=-24, rotation=10)
    stem = Part("stem")
    d = smooth_d([(0, -1.6), (1.6, -12), (-1, -24), (0, -36)], closed=False)
    stem.path(d, stroke=INK, sw=4)
    stem.path(d, stroke=P.leaf_back, sw=2.2)
    thorns = ""
    for x, y, s in ((1.2, -8, 1), (-0.2, -18, -1), (-0.4, -29, 1)):
        thorns += f"M{pt(x - 1.2, y + 0.8)}L{pt(x + s * 4, y - 1.6)}L{pt(x + 1.2, y - 0.8)}Z"
    stem.path(thorns, fill=P.outline)
    leaf = Part("leaf")
    leaf.path(leaf_d(0, 0, 60, 11, 6, 0.1), fill=leaf.linear(0, 0, 9, -5, [(0, P.leaf), (1, P.leaf_hi)]),
              stroke=INK, sw=1)
    bloom = Part("bloom")
    bloom.path(smooth_d([(-7.4, 0), (-6, -6.6), (0, -8.6), (6, -6.6), (7.4, 0), (4, 4.6), (-4, 4.6)]),
               fill=bloom.radial(-1.6, -3, 10, [(0, P.flower_mid), (0.5, P.flower), (1, P.flower_dark)]),
               stroke=INK, sw=1.2)
    bloom.path(f"M{pt(-4.6, -1)}Q{pt(0, -6.6)} {pt(4.6, -1)}Q{pt(0, 2.6)} {pt(-1.6, -2)}Q{pt(0.6, -4)} {pt(2, -1.6)}",
               stroke=P.flower_dark, sw=1)
    bloom.path(smooth_d([(-6, 3), (-2.6, 6.6), (0, 4.6), (2.6, 6.6), (6, 3), (0, 5.6)]), fill=P.leaf, stroke=INK,
               sw=0.9)
    a.bone("leafLflip", "leafL", scaleX=-1)
    a.slot("stem", "stem", stem)
    a.slot("leafL", "leafLflip", leaf)
    a.slot("leafR", "leafR", leaf)
    a.slot("bloom", "bloom", bloom)
    idle = a.animation("rosa-idle", 2.4, loop=True)
    idle.keys("stem", "rotation", [(0, -4), (1.2, 4), (2.4, -4)])
    idle.keys("bloom", "rotation", [(0, -6), (1.2, 6), (2.4, -6)])
    idle.keys("leafL", "rotation", [(0, 0), (1.2, -8), (2.4, 0)])
    idle.keys("leafR", "rotation", [(0, 0), (1.2, 8), (2.4, 0)])
    return a


FIGURES = [mariposa, rosa]
