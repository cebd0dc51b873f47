"""Planets (ground, plain ring, leaf ring) of the five worlds, and the four spikes.

A planet's three pictures are centred on the planet and all scaled by the same factor, the
planet's diameter over the ground picture's size. So the ground disc fills its 300 x 300
picture edge to edge (the collision circle is the picture's edge). The plain ring (360) shows
a thin dry crown of 30 units beyond the ground before the heroine visits; the leaf ring (400)
starts at half scale, hidden under the ground, and grows out to a lush crown of 50 units when
the planet flourishes, while the plain ring shrinks to half scale, hidden in its turn.
Details are spread all round the disc and are radially symmetric in shading, because planets
turn: no fixed light direction.

Spikes: 110 x 262. The game puts the picture's top edge 232 units out along the spike's axis
from its origin, which stands on the planet's surface, and scales it by 0.3: 232 units of
thorn stand out of the ground (69.6 world units), the last 30 units are a root hidden under
the ground picture.
"""

import math

from palettes import WORLD
from svgkit import (Svg, circle, ellipse, group, leaf_d, mix, n, path, polar, poly_d, pt,
                    rng_for, smooth_d, star_d)

LAND, LAND_BG, LEAFS_BG = 300, 360, 400


def _ring_points(c, r_in, r_out, count, rng, phase=0.0):
    """Scalloped ring edge: alternating radii, used for grass edges and bushy crowns."""
    pts = []
    for i in range(count * 2):
        a = phase + 180 * i / count
        r = r_out if i % 2 == 0 else r_in
        r += rng.uniform(-1.5, 1.5)
        pts.append(polar(c, c, r, a))
    return pts


def _stone(s, x, y, r, P, rng, rot=None):
    rot = rng.uniform(0, 180) if rot is None else rot
    body = ellipse(x, y, r, r * 0.72, rot, fill=P.stone_dark, stroke=P.outline, sw=1.4)
    top = ellipse(x - r * 0.15, y - r * 0.15, r * 0.7, r * 0.45, rot, fill=P.stone, fop=0.9)
    return body + "\n" + top


def _root(x0, y0, deg, length, rng, width, col):
    pts = [(x0, y0)]
    x, y, a = x0, y0, deg
    for _ in range(4):
        a += rng.uniform(-35, 35)
        x, y = polar(x, y, length / 4, a)
        pts.append((x, y))
    d = smooth_d(pts, closed=False)
    return path(d, fill="none", stroke=col, sw=width)


def land(w):
    P = WORLD[w]
    rng = rng_for(f"land{w}")
    s = Svg(f"FHDLand{w}", LAND, LAND)
    c, R = LAND / 2, LAND / 2 - 1
    rim = s.radial(c, c, R, [(0.82, P.rim_dark), (0.93, P.rim), (0.975, P.rim_hi), (1, P.rim_dark)])
    s.add(circle(c, c, R - 1, fill=rim, stroke=P.outline, sw=2.5))
    # The ground proper, with a scalloped edge so the grass (or crust) hangs into it.
    soil = s.radial(c, c, 130, [(0, P.soil_dark), (0.55, P.soil), (1, mix(P.soil, P.band, 0.5))])
    edge = _ring_points(c, 125, 132, 20, rng)
    s.add(path(smooth_d(edge), fill=soil, stroke=mix(P.rim_dark, P.outline, 0.4), sw=2))
    # Strata: wavy bands, a slice through layered ground.
    for r, t in ((104, 0.35), (78, 0.6), (50, 0.85)):
        pts = [polar(c, c, r + rng.uniform(-4, 4), a) for a in range(0, 360, 20)]
        s.add(path(smooth_d(pts), fill="none", stroke=mix(P.band, P.soil_dark, t), sw=5, op=0.55))
    items = []
    # Roots or cracks reaching in from the rim, spread round the whole disc.
    for i in range(7):
        a = i * 360 / 7 + rng.uniform(-15, 15)
        x, y = polar(c, c, 126, a)
        if w == 4:
            items.append(_crack(x, y, a + 180, rng, P))
        else:
            items.append(_root(x, y, a + 180, rng.uniform(34, 52), rng, rng.uniform(2.5, 4), P.root))
    # Stones.
    for i in range(9):
        a = i * 40 + rng.uniform(-12, 12)
        r = rng.uniform(28, 108)
        x, y = polar(c, c, r, a)
        items.append(_stone(s, x, y, rng.uniform(6, 11) if i % 3 else rng.uniform(11, 15), P, rng))
    items += _land_details(s, w, P, c, rng)
    s.add("\n".join(items))
    # Blades and tiny blossoms in the grass band (world 1 and 2), moss dots elsewhere.
    blades = []
    for i in range(60):
        a = i * 6 + rng.uniform(-2, 2)
        x0, y0 = polar(c, c, 134, a)
        x1, y1 = polar(c, c, 143, a + rng.uniform(-4, 4))
        blades.append(f"M{pt(x0, y0)}L{pt(x1, y1)}")
    s.add(path("".join(blades), fill="none", stroke=P.rim_hi, sw=1.6, op=0.5))
    if w in (1, 2):
        for i in range(14):
            x, y = polar(c, c, 139, i * 360 / 14 + rng.uniform(-5, 5))
            s.add(circle(x, y, 2.6, fill=P.accent if w == 1 else P.flower_mid, stroke=P.outline, sw=0.8))
    # A soft highlight ring on the grass and a dark line at the outer edge for the sky.
    s.add(circle(c, c, R - 5, fill="none", stroke=P.rim_hi, sw=2, op=0.55))
    s.save()


def _crack(x, y, deg, rng, P):
    pts = [(x, y)]
    a = deg
    for _ in range(5):
        a += rng.uniform(-40, 40)
        x, y = polar(x, y, rng.uniform(9, 14), a)
        pts.append((x, y))
    d = poly_d(pts, closed=False)
    return (path(d, fill="none", stroke=P.accent_dark, sw=6, op=0.5) + "\n" +
            path(d, fill="none", stroke=P.accent, sw=2.6) + "\n" +
            path(d, fill="none", stroke="#ffe6a0", sw=0.9))


def _land_details(s, w, P, c, rng):
    out = []
    if w == 1:
        # Fallen rose petals and seeds.
        for i in range(6):
            x, y = polar(c, c, rng.uniform(20, 110), i * 60 + 25)
            out.append(ellipse(x, y, 5, 3, rng.uniform(0, 180), fill=P.accent, stroke=P.accent_dark, sw=1))
    elif w == 2:
        # A cobweb tucked into a hollow, and fossils of old snail shells.
        x, y = polar(c, c, 70, 150)
        out.append(_cobweb(x, y, 20, P.accent))
        for a in (30, 250):
            x, y = polar(c, c, 90, a)
            out.append(path(f"M{pt(x, y)}m-7 0a7 7 0 1 1 7 7a4.5 4.5 0 1 1 -4.5 -4.5a2 2 0 1 1 2 2",
                            fill="none", stroke=P.stone, sw=1.8))
    elif w == 3:
        # Moonstones glowing in the dark ground.
        for i in range(7):
            x, y = polar(c, c, rng.uniform(25, 112), i * 51 + 10)
            out.append(circle(x, y, 7, fill=P.accent, fop=0.18))
            out.append(circle(x, y, 3, fill=P.accent))
    elif w == 4:
        for i in range(8):
            x, y = polar(c, c, rng.uniform(20, 110), i * 45 + 20)
            out.append(circle(x, y, 4.5, fill=P.accent, fop=0.35))
            out.append(circle(x, y, 2, fill="#ffe6a0"))
    elif w == 5:
        for i in range(5):
            x, y = polar(c, c, rng.uniform(40, 105), i * 72 + 30)
            out.append(_crystal(x, y, rng.uniform(9, 13), i * 72 + 30, P))
    return out


def _cobweb(x, y, r, col):
    spokes = " ".join(f"M{pt(x, y)}L{pt(*polar(x, y, r, a))}" for a in range(0, 360, 45))
    rings = ""
    for k in (0.4, 0.7, 1.0):
        pts = [polar(x, y, r * k * (0.9 if i % 2 else 1), a) for i, a in enumerate(range(0, 360, 45))]
        rings += poly_d(pts)
    return path(spokes + rings, fill="none", stroke=col, sw=1, op=0.8)


def _crystal(x, y, size, deg, P):
    """A glowing gem set in the rock: a hexagon with a lit facet."""
    hexagon = [polar(x, y, size * 0.8, deg + 30 + 60 * i) for i in range(6)]
    facet = [polar(x, y, size * 0.8, deg + 30), polar(x, y, size * 0.8, deg + 90), (x, y),
             polar(x, y, size * 0.8, deg - 30)]
    return "\n".join([
        circle(x, y, size * 1.4, fill=P.accent, fop=0.14),
        path(poly_d(hexagon), fill=P.accent_dark, stroke=P.accent, sw=1.4),
        path(poly_d(facet), fill=P.accent, fop=0.6),
    ])


def land_bg(w):
    """The plain ring: a faded, dormant crown of soft moss just beyond the ground. Rounded and
    quiet on purpose (nothing spiky: spikes mean danger), and lit at its edge so that a planet
    not yet visited still reads against a dark sky."""
    P = WORLD[w]
    rng = rng_for(f"landbg{w}")
    s = Svg(f"FHDLandBG{w}", LAND_BG, LAND_BG)
    c = LAND_BG / 2
    glow = s.radial(c, c, 179, [(0.8, P.dry, 0.7), (0.93, P.dry, 0.3), (1, P.dry, 0)])
    s.add(circle(c, c, 179, fill=glow))
    crown = _ring_points(c, 163, 171, 24, rng, phase=4)
    fill = s.radial(c, c, 172, [(0.85, P.dry_dark), (1, P.dry)])
    s.add(path(smooth_d(crown), fill=fill, stroke=mix(P.dry, "#ffffff", 0.25), sw=1.6))
    inner = _ring_points(c, 156, 162, 30, rng, phase=0)
    s.add(path(smooth_d(inner), fill=P.dry_dark, stroke=mix(P.dry_dark, P.outline, 0.5), sw=1.2, op=0.9))
    s.save()


def leafs_bg(w):
    """The leaf ring: the lush crown that grows out when the heroine has visited a planet."""
    P = WORLD[w]
    rng = rng_for(f"leafs{w}")
    s = Svg(f"FHDLeafsBG{w}", LEAFS_BG, LEAFS_BG)
    c = LEAFS_BG / 2
    s.add(circle(c, c, 150, fill=P.leaf_back))
    back, front = [], []
    for i in range(40):
        a = i * 9 + rng.uniform(-3, 3)
        x, y = polar(c, c, 138, a)
        back.append(leaf_d(x, y, a + rng.uniform(-14, 14), rng.uniform(50, 58), rng.uniform(20, 26),
                           rng.uniform(-0.12, 0.12)))
    s.add(path("".join(back), fill=P.leaf_back, stroke=P.outline, sw=1.8))
    for i in range(30):
        a = i * 12 + 6 + rng.uniform(-3, 3)
        x, y = polar(c, c, 140, a)
        front.append(leaf_d(x, y, a + rng.uniform(-22, 22), rng.uniform(36, 46), rng.uniform(16, 20),
                            rng.uniform(-0.15, 0.15)))
    fill = s.radial(c, c, 190, [(0.72, P.leaf), (1, P.leaf_hi)])
    s.add(path("".join(front), fill=fill, stroke=P.outline, sw=1.4))
    # Leaf veins on the front leaves (a line from the stem towards the tip).
    s.add(_thorny_vine(c, rng, P) if w in (1, 2) else "")
    s.add("\n".join(_blooms(s, w, P, c, rng)))
    s.save()


def _thorny_vine(c, rng, P):
    pts = [polar(c, c, 156 + 5 * math.sin(math.radians(a * 6)), a) for a in range(0, 360, 10)]
    vine = path(smooth_d(pts), fill="none", stroke=mix(P.root, P.outline, 0.3), sw=4)
    thorns = []
    for i in range(36):
        a = i * 10 + 5
        r = 156 + 5 * math.sin(math.radians(a * 6))
        l, rr = polar(c, c, r, a - 1.6), polar(c, c, r, a + 1.6)
        tip = polar(c, c, r + (8 if i % 2 else -7), a + 2)
        thorns.append(poly_d([l, tip, rr]))
    return vine + "\n" + path("".join(thorns), fill=mix(P.root, P.outline, 0.3))


def _blooms(s, w, P, c, rng):
    out = []
    count = {1: 10, 2: 12, 3: 9, 4: 10, 5: 11}[w]
    for i in range(count):
        a = i * 360 / count + rng.uniform(-6, 6)
        r = rng.uniform(164, 178)
        x, y = polar(c, c, r, a)
        size = rng.uniform(12, 15)
        if w == 1:
            out.append(rose(x, y, size, P, a))
        elif w == 2:
            out.append(daisy(x, y, size * 0.9, P, a))
        elif w == 3:
            out.append(bellflower(x, y, size, P, a))
        elif w == 4:
            out.append(fire_lily(x, y, size, P, a))
        else:
            out.append(glow_bulb(x, y, size * 0.8, P))
    return out


def rose(x, y, r, P, rot=0):
    """A round rose seen from above: petals around a spiral heart."""
    petals = "".join(
        f"M{pt(*polar(x, y, r * 0.35, a - 40))}Q{pt(*polar(x, y, r * 1.25, a))} "
        f"{pt(*polar(x, y, r * 0.35, a + 40))}Z" for a in range(int(rot), int(rot) + 360, 72))
    spiral = (f"M{pt(x - r * 0.1, y)}a{n(r * 0.18)} {n(r * 0.18)} 0 1 1 {n(r * 0.3)} {n(r * 0.1)}"
              f"a{n(r * 0.38)} {n(r * 0.38)} 0 1 1 {n(-r * 0.62)} {n(-r * 0.18)}"
              f"a{n(r * 0.55)} {n(r * 0.55)} 0 0 1 {n(r * 0.5)} {n(-r * 0.5)}")
    return "\n".join([
        path(petals, fill=P.flower_dark, stroke=P.outline, sw=1.3),
        circle(x, y, r * 0.72, fill=P.flower, stroke=P.flower_dark, sw=1),
        path(spiral, fill="none", stroke=P.flower_dark, sw=1.4),
        circle(x - r * 0.2, y - r * 0.25, r * 0.16, fill=P.flower_mid, fop=0.8),
    ])


def daisy(x, y, r, P, rot=0):
    petals = "".join(
        f"M{pt(x, y)}Q{pt(*polar(x, y, r, a - 22))} {pt(*polar(x, y, r * 1.15, a))}"
        f"Q{pt(*polar(x, y, r, a + 22))} {pt(x, y)}Z" for a in range(int(rot), int(rot) + 360, 45))
    return "\n".join([
        path(petals, fill=P.flower, stroke=P.outline, sw=1.2),
        circle(x, y, r * 0.35, fill=P.flower_dark, stroke=P.outline, sw=1),
        circle(x - r * 0.1, y - r * 0.1, r * 0.14, fill=P.flower_mid),
    ])


def bellflower(x, y, r, P, rot):
    """A pale bell facing outwards, glowing softly in the moonlit woods."""
    a = rot
    tip = polar(x, y, r * 1.1, a)
    l, rr = polar(x, y, r * 0.75, a - 70), polar(x, y, r * 0.75, a + 70)
    ml, mr = polar(*tip, r * 0.55, a - 90), polar(*tip, r * 0.55, a + 90)
    back = polar(x, y, r * 0.6, a + 180)
    d = (f"M{pt(*back)}Q{pt(*l)} {pt(*ml)}L{pt(*polar(*tip, r * 0.25, a - 90))}"
         f"L{pt(*polar(*tip, r * 0.15, a))}L{pt(*polar(*tip, r * 0.25, a + 90))}L{pt(*mr)}"
         f"Q{pt(*rr)} {pt(*back)}Z")
    return "\n".join([
        circle(x, y, r * 1.5, fill=P.flower, fop=0.16),
        path(d, fill=P.flower, stroke=P.outline, sw=1.2),
        circle(*polar(*tip, r * 0.05, a), r * 0.16, fill=P.flower_dark),
    ])


def fire_lily(x, y, r, P, rot):
    petals = "".join(
        f"M{pt(x, y)}Q{pt(*polar(x, y, r * 0.8, a - 26))} {pt(*polar(x, y, r * 1.3, a))}"
        f"Q{pt(*polar(x, y, r * 0.8, a + 26))} {pt(x, y)}Z" for a in range(int(rot), int(rot) + 360, 60))
    return "\n".join([
        circle(x, y, r * 1.5, fill=P.flower, fop=0.18),
        path(petals, fill=P.flower, stroke=P.outline, sw=1.2),
        path(star_d(x, y, r * 0.75, r * 0.3, 6, rot + 30), fill=P.flower_mid),
        circle(x, y, r * 0.22, fill=P.flower_dark),
    ])


def glow_bulb(x, y, r, P):
    return "\n".join([
        circle(x, y, r * 2, fill=P.flower, fop=0.12),
        circle(x, y, r * 1.3, fill=P.flower, fop=0.22),
        circle(x, y, r * 0.8, fill=P.flower, stroke=P.outline, sw=1.2),
        circle(x - r * 0.25, y - r * 0.25, r * 0.3, fill=P.flower_mid),
    ])


# ---------------------------------------------------------------- spikes

SPIKE_W, SPIKE_H, SPIKE_BASE = 110, 262, 232


def spike(k):
    s = Svg(f"IMGSpike{k}", SPIKE_W, SPIKE_H)
    cx, base = SPIKE_W / 2, SPIKE_BASE
    body = s.linear(10, 0, 100, 0, [(0, "#6b5c60"), (0.45, "#3a3034"), (1, "#171214")])
    glow = s.linear(0, base, 0, 20, [(0, "#ff6a1a", 0.95), (0.6, "#ff9a3a", 0.6), (1, "#ffd27a", 0.15)])
    shards = {
        0: [(0, 4, 36, 0)],
        1: [(-22, 6, 38, -0.5)],
        2: [(-8, 4, 32, -0.05), (30, 96, 16, 0.45)],
        3: [(0, 8, 28, 0), (-30, 100, 17, -0.35), (30, 120, 16, 0.35)],
    }[k]
    outline = "#120c0e"
    for dx, tip_y, half, bend in shards:
        tx = cx + dx
        bx = cx + dx * 0.35
        bot = SPIKE_H
        # Thorn: wide root below the surface, slightly concave flanks to a sharp tip.
        l0, r0 = bx - half - 4, bx + half + 4
        lm = (bx - half * 0.55 + bend * 40, (tip_y + base) / 2)
        rm = (bx + half * 0.55 + bend * 40, (tip_y + base) / 2)
        d = (f"M{pt(l0, bot)}L{pt(bx - half, base)}Q{pt(*lm)} {pt(tx, tip_y)}"
             f"Q{pt(*rm)} {pt(bx + half, base)}L{pt(r0, bot)}Z")
        s.add(path(d, fill=body, stroke=outline, sw=4))
        # The ember vein up its middle.
        vm = (bx + bend * 40 - half * 0.05, (tip_y + base) / 2)
        vd = (f"M{pt(bx - half * 0.2, base + 10)}Q{pt(vm[0] - half * 0.06, vm[1])} {pt(tx, tip_y + 22)}"
              f"Q{pt(vm[0] + half * 0.1, vm[1])} {pt(bx + half * 0.16, base + 10)}Z")
        s.add(path(vd, fill=glow))
        # A hard light along the left flank.
        hd = f"M{pt(bx - half * 0.72, base - 6)}Q{pt(lm[0] + 5, lm[1])} {pt(tx - 1, tip_y + 12)}"
        s.add(path(hd, fill="none", stroke="#9a8a8c", sw=2.5, op=0.7))
    s.save()


def build():
    for w in range(1, 6):
        land(w)
        land_bg(w)
        leafs_bg(w)
    for k in range(4):
        spike(k)


if __name__ == "__main__":
    build()
