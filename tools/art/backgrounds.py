"""Far and near backgrounds of the five worlds.

Far (worldNbg1FHD, 960 x 480): the play screen sizes it to 960 x 480 and slides it left by
at most 100 units (x = -0.05 x her x, clamped to -100..0), so 960 always covers the 800-wide
stage. Sky, the sun or moon, and far hills; calm and soft so that the planets stand out.

Near (worldNbg2FHD, 1440 x 480): scaled by the layout ratio r (1, down to 0.8 on 4:3
screens), bottom on the bottom of the stage, and slid left by 0.09 x her x without a clamp.
Planets reach x = 3575 (the heroine about 3800), so the layer must reach 800 + 342 units:
1440 x r covers that down to r = 0.8. Its upper part is empty so the far sky shows through;
shapes keep below y = 110 so that nothing is cut off when it is scaled down.
"""

import math

from palettes import WORLD
from svgkit import (Svg, circle, ellipse, group, mix, n, path, polar, poly_d, pt, rect, ridge_points,
                    rng_for, silhouette_d, smooth_d, sparkle_d, star_d)

FAR_W, FAR_H = 960, 480
NEAR_W, NEAR_H = 1440, 480


def _sky(s, P, w, h):
    sky = s.linear(0, 0, 0, h * 0.86, [(i / (len(P.sky) - 1), c) for i, c in enumerate(P.sky)])
    s.add(rect(0, 0, w, h, fill=sky))


def _stars(s, rng, count, w, ymax, col="#fff6e0", big=0.12):
    small = []
    for _ in range(count):
        x, y = rng.uniform(5, w - 5), rng.uniform(5, ymax) ** 1.0
        small.append(circle(x, y, rng.uniform(0.8, 1.8), fill=col, fop=rng.uniform(0.35, 0.9)))
    s.add("\n".join(small))
    tw = "".join(sparkle_d(rng.uniform(20, w - 20), rng.uniform(10, ymax * 0.8), rng.uniform(4, 7))
                 for _ in range(max(1, int(count * big))))
    s.add(path(tw, fill=col, fop=0.85))


def circles_d(circles):
    """Several circles as one path: where they overlap they are painted once, so a
    translucent cloud made of puffs has no darker seams."""
    return "".join(f"M{pt(x - r, y)}a{n(r)} {n(r)} 0 1 0 {n(2 * r)} 0a{n(r)} {n(r)} 0 1 0 {n(-2 * r)} 0Z"
                   for x, y, r in circles)


def _soft_cloud(cx, cy, width, height, col, op, rng):
    puffs = []
    k = 7
    for i in range(k):
        t = i / (k - 1)
        x = cx - width / 2 + width * t
        r = height * (0.45 + 0.6 * math.sin(math.pi * t)) * rng.uniform(0.85, 1.05)
        puffs.append((x, cy - r * 0.35, r))
    d = circles_d(puffs)
    d += (f"M{pt(cx - width / 2 - height * 0.3, cy)}a{n(width / 2 + height * 0.3)} {n(height * 0.4)} 0 1 0 "
          f"{n(width + height * 0.6)} 0a{n(width / 2 + height * 0.3)} {n(height * 0.4)} 0 1 0 "
          f"{n(-width - height * 0.6)} 0Z")
    return path(d, fill=col, fop=op)


def boulder(x, base, r, rng, col, hi, outline):
    """An irregular rock sitting on the ground line."""
    pts = []
    for i in range(9):
        a = -100 + 200 * i / 8
        rr = r * rng.uniform(0.8, 1.1)
        px, py = polar(x, base, rr, a)
        pts.append((px, min(py, base)))
    pts += [(x + r, base + 6), (x - r, base + 6)]
    d = poly_d(pts)
    return (path(d, fill=col, stroke=outline, sw=2) + "\n" +
            path(f"M{pt(x - r * 0.55, base - r * 0.3)}L{pt(x - r * 0.2, base - r * 0.75)}L{pt(x + r * 0.25, base - r * 0.8)}",
                 fill="none", stroke=hi, sw=2.5, op=0.6))


def bush(x, base, r, rng, col, hi):
    puffs = [(x + dx * r, base - dy * r, rr * r) for dx, dy, rr in
             ((-0.7, 0.35, 0.55), (0, 0.6, 0.75), (0.7, 0.35, 0.55), (-0.3, 0.2, 0.6), (0.35, 0.25, 0.6))]
    return (path(circles_d(puffs), fill=col) + "\n" +
            path(circles_d([(x - r * 0.15, base - r * 0.95, r * 0.25)]), fill=hi, fop=0.3))


def _hill_layer(s, rng, w, base, amp, step, col, bottom=480, smooth=0.6):
    pts = ridge_points(-20, w + 20, base, amp, step, rng, smooth)
    s.add(path(silhouette_d(pts, bottom), fill=col))
    return pts


def _y_at(pts, x):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            t = (x - x0) / (x1 - x0) if x1 != x0 else 0
            return y0 + (y1 - y0) * t
    return pts[-1][1]


# ------------------------------------------------------------------ props


def bramble(x, base, h, rng, stem, rose_col, rose_dark, outline):
    """An arching thorny stem with a rose or two: the garden's brambles."""
    out = []
    lean = rng.choice([-1, 1])
    pts = [(x, base), (x + lean * h * 0.15, base - h * 0.5), (x + lean * h * 0.45, base - h * 0.9),
           (x + lean * h * 0.8, base - h * 0.75)]
    d = smooth_d(pts, closed=False)
    out.append(path(d, fill="none", stroke=stem, sw=max(2.5, h * 0.04)))
    thorns = []
    for i in range(1, len(pts)):
        for t in (0.3, 0.7):
            px = pts[i - 1][0] + (pts[i][0] - pts[i - 1][0]) * t
            py = pts[i - 1][1] + (pts[i][1] - pts[i - 1][1]) * t
            side = 1 if (i + t * 10) % 2 else -1
            thorns.append(poly_d([(px - 3, py), (px + side * 8, py - 6), (px + 3, py + 1)]))
    out.append(path("".join(thorns), fill=stem))
    rx, ry = pts[-1]
    out.append(circle(rx, ry, h * 0.05 + 2.5, fill=rose_dark, stroke=outline, sw=1))
    out.append(circle(rx - 0.6, ry - 0.6, h * 0.03 + 1.2, fill=rose_col))
    return "\n".join(out)


def pine(x, base, h, col):
    return path(pine_d(x, base, h), fill=col)


def pine_d(x, base, h):
    """The outline of a fir: four tiers and a trunk (one path, so a forest is one shape)."""
    w = h * 0.36
    tiers = []
    for i in range(4):
        top = base - h + i * h * 0.2
        bot = top + h * 0.38
        ww = w * (0.45 + i * 0.2)
        tiers.append(poly_d([(x, top), (x + ww / 2, bot), (x + ww * 0.15, bot - 4), (x - ww * 0.15, bot - 4),
                             (x - ww / 2, bot)]))
    trunk = poly_d([(x - h * 0.03, base), (x - h * 0.02, base - h * 0.2), (x + h * 0.02, base - h * 0.2),
                    (x + h * 0.03, base)])
    return "".join(tiers) + trunk


def bare_tree(x, base, h, rng, col, width):
    """A dead tree: a trunk that forks into crooked branches (strokes)."""
    segs = []

    def branch(x0, y0, ang, length, wdt, depth):
        x1, y1 = polar(x0, y0, length, ang)
        mx, my = polar((x0 + x1) / 2, (y0 + y1) / 2, length * 0.12, ang + 90 * rng.choice([-1, 1]))
        segs.append(path(f"M{pt(x0, y0)}Q{pt(mx, my)} {pt(x1, y1)}", fill="none", stroke=col, sw=wdt))
        if depth > 0:
            for da in (-32, 28):
                branch(x1, y1, ang + da + rng.uniform(-12, 12), length * rng.uniform(0.55, 0.75),
                       wdt * 0.62, depth - 1)

    branch(x, base, rng.uniform(-6, 6), h * 0.42, width, 3)
    return "\n".join(segs)


def round_tree(x, base, h, rng, trunk, crown, crown_hi):
    out = [path(poly_d([(x - h * 0.05, base), (x - h * 0.025, base - h * 0.6), (x + h * 0.025, base - h * 0.6),
                        (x + h * 0.05, base)]), fill=trunk)]
    cy = base - h * 0.7
    pts = []
    for i in range(14):
        a = i * 360 / 14
        r = h * 0.3 * (1 + 0.18 * math.sin(i * 2.3) + rng.uniform(-0.06, 0.06))
        pts.append(polar(x, cy, r, a))
    out.append(path(smooth_d(pts), fill=crown))
    out.append(ellipse(x - h * 0.06, cy - h * 0.08, h * 0.16, h * 0.11, fill=crown_hi, fop=0.35))
    return "\n".join(out)


def stone_pillar(x, base, h, wdt, col, hi, outline=None):
    d = (f"M{pt(x - wdt / 2, base)}L{pt(x - wdt * 0.42, base - h * 0.85)}Q{pt(x - wdt * 0.3, base - h)} "
         f"{pt(x, base - h)}Q{pt(x + wdt * 0.35, base - h)} {pt(x + wdt * 0.45, base - h * 0.82)}"
         f"L{pt(x + wdt / 2, base)}Z")
    hl = f"M{pt(x - wdt * 0.3, base - h * 0.1)}L{pt(x - wdt * 0.3, base - h * 0.8)}"
    return (path(d, fill=col, stroke=outline, sw=2 if outline else None) + "\n" +
            path(hl, fill="none", stroke=hi, sw=wdt * 0.12, op=0.5))


def cobweb(x, y, r, col, op=0.6):
    spokes = " ".join(f"M{pt(x, y)}L{pt(*polar(x, y, r, a))}" for a in range(0, 360, 40))
    rings = ""
    for k in (0.35, 0.65, 1.0):
        pts = [polar(x, y, r * k, a) for a in range(0, 361, 40)]
        rings += "M" + pt(*pts[0]) + "".join(
            f"Q{pt(*polar(x, y, r * k * 0.8, a - 20))} {pt(*p)}" for a, p in zip(range(40, 361, 40), pts[1:]))
    return path(spokes + rings, fill="none", stroke=col, sw=1.2, op=op)


def basalt(x, base, h, wdt, rng, col, hi):
    """A jagged crag of cooled lava, lit faintly from the lava below."""
    pts = [(x - wdt / 2, base + 4)]
    k = 4
    for i in range(k):
        t0 = (i + 0.5) / k
        peak = h * rng.uniform(0.55, 1.0) * (1 - abs(t0 - 0.5))
        pts.append((x - wdt / 2 + wdt * t0 - wdt * 0.06, base - peak))
        pts.append((x - wdt / 2 + wdt * (i + 1) / k, base - peak * rng.uniform(0.35, 0.6)))
    pts[-1] = (x + wdt / 2, base + 4)
    d = poly_d(pts)
    edge = "".join(f"M{pt(*a)}L{pt(*b)}" for a, b in zip(pts[1::2], pts[2::2]))
    return (path(d, fill=col, stroke=mix(col, "#000000", 0.5), sw=1.5) + "\n" +
            path(edge, fill="none", stroke=hi, sw=2, op=0.7))


def stalactite(x, top, h, wdt, col):
    return path(f"M{pt(x - wdt / 2, top)}Q{pt(x - wdt * 0.2, top + h * 0.6)} {pt(x, top + h)}"
                f"Q{pt(x + wdt * 0.2, top + h * 0.6)} {pt(x + wdt / 2, top)}Z", fill=col)


def stalagmite(x, base, h, wdt, col):
    return path(f"M{pt(x - wdt / 2, base)}Q{pt(x - wdt * 0.18, base - h * 0.6)} {pt(x, base - h)}"
                f"Q{pt(x + wdt * 0.2, base - h * 0.6)} {pt(x + wdt / 2, base)}Z", fill=col)


def crystal_cluster(x, base, size, col, dark, glow_op=0.18):
    out = [circle(x, base - size * 0.6, size * 1.6, fill=col, fop=glow_op * 0.6),
           circle(x, base - size * 0.6, size * 0.9, fill=col, fop=glow_op)]
    shards = ""
    for dx, hh, ang in ((-0.45, 1.0, -22), (0, 1.6, 0), (0.45, 1.1, 20)):
        bx = x + dx * size
        tip = polar(bx, base, hh * size, ang)
        l, r = polar(bx, base, size * 0.22, ang - 90), polar(bx, base, size * 0.22, ang + 90)
        shards += poly_d([l, polar(*l, hh * size * 0.8, ang), tip, polar(*r, hh * size * 0.8, ang), r])
    out.append(path(shards, fill=dark, stroke=col, sw=1.5))
    return "\n".join(out)


def smoke_plume(x, base, h, col, rng, op):
    """A rising column of smoke: puffs widening upwards, painted as one translucent shape."""
    puffs = []
    for i in range(7):
        t = i / 6
        px = x + math.sin(t * 3 + rng.uniform(0, 1)) * h * 0.08 + t * h * 0.25
        puffs.append((px, base - t * h, h * (0.06 + 0.1 * t)))
    return path(circles_d(puffs), fill=col, fop=op)


# ------------------------------------------------------------------ far


def far(w):
    P = WORLD[w]
    rng = rng_for(f"far{w}")
    s = Svg(f"world{w}bg1FHD", FAR_W, FAR_H)
    _sky(s, P, FAR_W, FAR_H)
    W, H = FAR_W, FAR_H
    if w == 1:
        _stars(s, rng, 40, W, 150)
        sx, sy = 640, 330
        s.add(circle(sx, sy, 260, fill=s.radial(sx, sy, 260, [(0, P.glow, 0.7), (0.35, P.glow, 0.25), (1, P.glow, 0)])))
        s.add(circle(sx, sy, 46, fill="#ffe9b8"))
        for cx, cy, cw in ((180, 120, 220), (520, 90, 160), (820, 170, 200), (330, 230, 260)):
            s.add(_soft_cloud(cx, cy, cw, 26, "#f7b5a8", 0.45, rng))
        _hill_layer(s, rng, W, 330, 30, 70, P.far[0])
        p2 = _hill_layer(s, rng, W, 375, 26, 60, P.far[1])
        for x in range(30, W, 95):
            y = _y_at(p2, x)
            s.add(bramble(x + rng.uniform(-20, 20), y + 6, rng.uniform(40, 70), rng, P.far[2], "#b07896",
                          "#7a4a68", P.far[2]))
        _hill_layer(s, rng, W, 420, 20, 55, P.far[2])
    elif w == 2:
        _stars(s, rng, 18, W, 110)
        sx, sy = 470, 350
        s.add(circle(sx, sy, 330, fill=s.radial(sx, sy, 330, [(0, P.glow, 0.85), (0.3, P.glow, 0.3), (1, P.glow, 0)])))
        s.add(circle(sx, sy, 70, fill="#ffe39a"))
        for cx, cy, cw in ((160, 150, 260), (780, 120, 240), (470, 210, 300)):
            s.add(_soft_cloud(cx, cy, cw, 20, "#f2a05a", 0.5, rng))
        _hill_layer(s, rng, W, 320, 45, 90, P.far[0], smooth=0.8)
        p2 = _hill_layer(s, rng, W, 370, 35, 80, P.far[1], smooth=0.8)
        for x in range(60, W, 170):
            xx = x + rng.uniform(-30, 30)
            s.add(boulder(xx, _y_at(p2, xx) + 6, rng.uniform(14, 24), rng, P.far[2], "#a08c70", P.far[2]))
        _hill_layer(s, rng, W, 425, 22, 70, P.far[2])
    elif w == 3:
        _stars(s, rng, 90, W, 300, col="#e8ecff")
        mx, my = 700, 110
        s.add(circle(mx, my, 230, fill=s.radial(mx, my, 230, [(0, P.glow, 0.55), (0.3, P.glow, 0.18), (1, P.glow, 0)])))
        s.add(circle(mx, my, 44, fill="#eef2ff"))
        s.add(circle(mx + 12, my - 8, 9, fill="#c9d2f0", fop=0.7))
        s.add(circle(mx - 14, my + 12, 6, fill="#c9d2f0", fop=0.6))
        p1 = _hill_layer(s, rng, W, 340, 20, 70, P.far[0])
        s.add(path("".join(pine_d(x + rng.uniform(-8, 8), _y_at(p1, x) + 10, rng.uniform(70, 120))
                           for x in range(-10, W + 20, 26)), fill=P.far[0]))
        s.add(rect(0, 300, W, 70, fill=s.linear(0, 300, 0, 370, [(0, "#aab4ff", 0), (0.6, "#aab4ff", 0.22), (1, "#aab4ff", 0)])))
        p2 = _hill_layer(s, rng, W, 395, 16, 60, P.far[1])
        s.add(path("".join(pine_d(x + rng.uniform(-10, 10), _y_at(p2, x) + 10, rng.uniform(80, 140))
                           for x in range(0, W + 30, 40)), fill=P.far[1]))
        s.add(rect(0, 380, W, 70, fill=s.linear(0, 380, 0, 450, [(0, "#aab4ff", 0), (0.5, "#aab4ff", 0.2), (1, "#aab4ff", 0)])))
        _hill_layer(s, rng, W, 440, 12, 60, P.far[2])
    elif w == 4:
        _stars(s, rng, 25, W, 120, col="#ffd8b0")
        # The volcano, glowing at the crater, smoking into the sky.
        vx = 560
        s.add(circle(vx, 200, 320, fill=s.radial(vx, 200, 320, [(0, P.glow, 0.45), (0.4, P.glow, 0.12), (1, P.glow, 0)])))
        plume = [(vx - 30 + t * 260 + math.sin(t * 5) * 30, 170 - t * 150, 40 + t * 70)
                 for t in (i / 8 for i in range(9))]
        s.add(path(circles_d(plume), fill="#3a2c2e", fop=0.45))
        s.add(path(circles_d([(x - 10, y + 10, r * 0.6) for x, y, r in plume[:5]]), fill="#2e2224", fop=0.35))
        s.add(path(f"M{pt(vx - 330, 480)}L{pt(vx - 70, 200)}Q{pt(vx - 40, 186)} {pt(vx - 20, 196)}"
                   f"L{pt(vx + 25, 192)}Q{pt(vx + 50, 186)} {pt(vx + 70, 204)}L{pt(vx + 360, 480)}Z", fill=P.far[0]))
        s.add(ellipse(vx + 2, 196, 46, 7, fill="#ff9a3a", stroke="#6a2a18", sw=2))
        s.add(ellipse(vx + 2, 195, 30, 3.5, fill="#ffe08a"))
        for dx, bend, length in ((-14, -40, 160), (10, 30, 230), (28, 70, 120)):
            s.add(path(f"M{pt(vx + dx, 200)}Q{pt(vx + dx + bend, 200 + length * 0.5)} {pt(vx + dx + bend * 0.6, 200 + length)}",
                       fill="none", stroke="#e2601e", sw=4, op=0.75))
            s.add(path(f"M{pt(vx + dx, 200)}Q{pt(vx + dx + bend, 200 + length * 0.5)} {pt(vx + dx + bend * 0.6, 200 + length)}",
                       fill="none", stroke="#ffc060", sw=1.5, op=0.8))
        s.add(circle(vx, 196, 60, fill=s.radial(vx, 196, 60, [(0, "#ffb050", 0.7), (1, "#ffb050", 0)])))
        _hill_layer(s, rng, W, 390, 30, 70, P.far[1])
        _hill_layer(s, rng, W, 435, 18, 60, P.far[2])
        for x in range(40, W, 130):
            s.add(smoke_plume(x + rng.uniform(-30, 30), 430, rng.uniform(80, 130), "#524446", rng, 0.35))
    else:
        # Inside the wolf's cave: a far mouth of pale teal light, stalactites, faint glow-worms.
        s.add(ellipse(480, 300, 300, 200, fill=s.radial(480, 300, 300, [(0, P.glow, 0.35), (0.5, P.glow, 0.1), (1, P.glow, 0)])))
        s.add(ellipse(480, 320, 130, 150, fill="#1a3c3e", fop=0.8))
        s.add(ellipse(480, 330, 80, 110, fill="#2a5a58", fop=0.7))
        _stars(s, rng, 60, W, 260, col="#8ff0e4", big=0.05)
        pts = ridge_points(-20, W + 20, 60, 25, 60, rng)
        s.add(path(smooth_d(pts, closed=False) + f"L{pt(W + 20, -10)}L{pt(-20, -10)}Z", fill=P.far[1]))
        for x in range(10, W, 34):
            s.add(stalactite(x + rng.uniform(-8, 8), _y_at(pts, x) - 6, rng.uniform(40, 110), rng.uniform(14, 26), P.far[1]))
        for x in range(0, W, 60):
            s.add(stalactite(x + rng.uniform(-8, 8), -2, rng.uniform(30, 60), rng.uniform(26, 40), P.far[2]))
        p1 = _hill_layer(s, rng, W, 390, 30, 60, P.far[0])
        for x in range(20, W, 70):
            s.add(stalagmite(x + rng.uniform(-15, 15), _y_at(p1, x) + 6, rng.uniform(40, 90), rng.uniform(20, 34), P.far[0]))
        for x in (150, 400, 610, 860):
            s.add(crystal_cluster(x, _y_at(p1, x) + 4, 12, P.accent, P.accent_dark, 0.14))
        _hill_layer(s, rng, W, 440, 16, 60, P.far[2])
    s.save()


# ------------------------------------------------------------------ near


def near(w):
    P = WORLD[w]
    rng = rng_for(f"near{w}")
    s = Svg(f"world{w}bg2FHD", NEAR_W, NEAR_H)
    W = NEAR_W
    if w == 1:
        p1 = ridge_points(-20, W + 20, 405, 22, 80, rng)
        for x in range(20, W, 70):
            xx = x + rng.uniform(-20, 20)
            s.add(bramble(xx, _y_at(p1, xx) + 8, rng.uniform(50, 85), rng, P.near[0], "#a0607c", "#6a3a56", P.near[2]))
        s.add(path(silhouette_d(p1, 480), fill=P.near[0]))
        p2 = ridge_points(-20, W + 20, 448, 14, 60, rng)
        roses = []
        for x in range(0, W + 40, 46):
            xx = x + rng.uniform(-12, 12)
            y = _y_at(p2, xx) + 8
            r = rng.uniform(26, 38)
            s.add(bush(xx, y, r, rng, P.near[1], "#7fb07a"))
            for _ in range(2):
                roses.append((xx + rng.uniform(-r * 0.8, r * 0.8), y - rng.uniform(r * 0.3, r * 0.9)))
        s.add(path(silhouette_d(p2, 480), fill=P.near[2]))
        for rx, ry in roses:
            s.add(circle(rx, ry, 3.5, fill="#8a4a68", stroke=P.near[2], sw=1))
            s.add(circle(rx - 0.8, ry - 0.8, 1.5, fill="#c98aa6"))
    elif w == 2:
        p1 = ridge_points(-20, W + 20, 380, 40, 110, rng, 0.8)
        s.add(path(silhouette_d(p1, 480), fill=P.near[0]))
        for x in range(90, W, 260):
            xx = x + rng.uniform(-40, 40)
            y = _y_at(p1, xx) + 6
            s.add(bare_tree(xx, y, rng.uniform(130, 180), rng, P.near[1], 9))
            s.add(cobweb(xx + 30, y - 110, 22, "#e8e2d4", 0.45))
        for x in range(30, W, 140):
            xx = x + rng.uniform(-30, 30)
            s.add(boulder(xx, _y_at(p1, xx) + 8, rng.uniform(16, 30), rng, "#5e5a55", "#8f8a82", P.near[2]))
        p2 = ridge_points(-20, W + 20, 440, 22, 70, rng)
        s.add(path(silhouette_d(p2, 480), fill=P.near[2]))
        for x in range(60, W, 110):
            xx = x + rng.uniform(-25, 25)
            s.add(ellipse(xx, _y_at(p2, xx) + 4, rng.uniform(14, 24), rng.uniform(9, 13), fill="#48453f", stroke="#2a2620", sw=2))
    elif w == 3:
        for x in range(-20, W + 40, 160):
            xx = x + rng.uniform(-40, 40)
            s.add(bare_tree(xx, 470, rng.uniform(300, 360), rng, P.near[0], 16))
        p1 = ridge_points(-20, W + 20, 420, 16, 70, rng)
        firs = ""
        for x in range(0, W + 30, 38):
            xx = x + rng.uniform(-12, 12)
            firs += pine_d(xx, _y_at(p1, xx) + 10, rng.uniform(110, 190))
        s.add(path(firs, fill=P.near[0]))
        s.add(path(silhouette_d(p1, 480), fill=P.near[0]))
        s.add(rect(0, 360, W, 120, fill=s.linear(0, 360, 0, 480, [(0, "#b4bcff", 0), (0.5, "#b4bcff", 0.16), (1, "#b4bcff", 0.05)])))
        p2 = ridge_points(-20, W + 20, 440, 18, 70, rng)
        firs = ""
        for x in range(0, W, 45):
            xx = x + rng.uniform(-12, 12)
            firs += pine_d(xx, _y_at(p2, xx) + 10, rng.uniform(70, 120))
        s.add(path(firs, fill=P.near[2]))
        s.add(path(silhouette_d(p2, 480), fill=P.near[2]))
        for x in range(40, W, 130):
            xx = x + rng.uniform(-30, 30)
            s.add(circle(xx, _y_at(p2, xx) - rng.uniform(20, 70), 2.2, fill="#dfe8ff", fop=0.9))
            s.add(circle(xx, _y_at(p2, xx) - 40, 0, fill="none"))
    elif w == 4:
        for x in range(60, W, 180):
            s.add(smoke_plume(x + rng.uniform(-40, 40), 420, rng.uniform(150, 220), "#3e3234", rng, 0.4))
        p1 = ridge_points(-20, W + 20, 385, 45, 70, rng, 0.9)
        s.add(path(silhouette_d(p1, 480), fill=P.near[0]))
        for x in range(40, W, 150):
            xx = x + rng.uniform(-30, 30)
            s.add(basalt(xx, _y_at(p1, xx) + 10, rng.uniform(90, 140), rng.uniform(70, 110), rng, P.near[1], "#b0583a"))
        # A lava river along the foot of the rocks.
        lava = ridge_points(-20, W + 20, 452, 6, 60, rng)
        s.add(path(silhouette_d(lava, 480), fill=s.linear(0, 440, 0, 480, [(0, "#ffb04a"), (0.4, "#ff7a26"), (1, "#b8401a")])))
        s.add(rect(0, 400, W, 60, fill=s.linear(0, 400, 0, 460, [(0, "#ff8a2e", 0), (1, "#ff8a2e", 0.35)])))
        p2 = ridge_points(-20, W + 20, 462, 14, 90, rng)
        s.add(path(silhouette_d(p2, 480), fill=P.near[2]))
    else:
        p1 = ridge_points(-20, W + 20, 390, 30, 70, rng)
        for x in range(10, W, 45):
            xx = x + rng.uniform(-12, 12)
            s.add(stalagmite(xx, _y_at(p1, xx) + 8, rng.uniform(60, 160), rng.uniform(30, 50), P.near[0]))
        s.add(path(silhouette_d(p1, 480), fill=P.near[0]))
        for x in range(70, W, 170):
            xx = x + rng.uniform(-40, 40)
            s.add(crystal_cluster(xx, _y_at(p1, xx) + 6, rng.uniform(12, 18), P.accent, P.accent_dark, 0.16))
        p2 = ridge_points(-20, W + 20, 445, 20, 70, rng)
        for x in range(30, W, 90):
            xx = x + rng.uniform(-20, 20)
            s.add(stalagmite(xx, _y_at(p2, xx) + 8, rng.uniform(40, 90), rng.uniform(30, 46), P.near[2]))
        s.add(path(silhouette_d(p2, 480), fill=P.near[2]))
        s.add(rect(0, 430, W, 50, fill=s.linear(0, 430, 0, 480, [(0, "#2f7f7a", 0), (1, "#2f7f7a", 0.25)])))
    s.save()


def build():
    for w in range(1, 6):
        far(w)
        near(w)


if __name__ == "__main__":
    build()
