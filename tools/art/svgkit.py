"""Small helpers for writing the game's SVG pictures by hand-readable code.

Everything stays inside the subset that SDL2_image's rasterizer draws: paths, basic shapes,
nested transforms, opacity, fill opacity, linear and radial gradients in user space. No <use>,
no text, no filters, masks or clip paths: a shape that repeats is written out each time.
Numbers are rounded to one decimal so the files stay small and diffable.
"""

import math
import os
import random

ART_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "art")


def n(v):
    """A number with at most one decimal, without a trailing '.0'."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def pt(x, y):
    return f"{n(x)} {n(y)}"


class Svg:
    """One picture: width and height in stage units, a viewBox that matches them."""

    def __init__(self, name, w, h):
        self.name, self.w, self.h = name, w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def add(self, s):
        self.body.append(s)

    def uid(self, stem):
        self._ids += 1
        return f"{stem}{self._ids}"

    def linear(self, x1, y1, x2, y2, stops, gid=None):
        gid = gid or self.uid("l")
        self.defs.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" y1="{n(y1)}" '
            f'x2="{n(x2)}" y2="{n(y2)}">{_stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None, gid=None):
        gid = gid or self.uid("r")
        focus = ""
        if fx is not None:
            focus = f' fx="{n(fx)}" fy="{n(fy)}"'
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{n(cx)}" cy="{n(cy)}" '
            f'r="{n(r)}"{focus}>{_stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n')
        defs = ""
        if self.defs:
            defs = "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n"
        return head + defs + "\n".join(self.body) + "\n</svg>\n"

    def save(self):
        os.makedirs(ART_DIR, exist_ok=True)
        with open(os.path.join(ART_DIR, self.name + ".svg"), "w") as f:
            f.write(self.text())


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        extra = "" if op == 1 else f' stop-opacity="{n(op) if op >= 0.1 else f"{op:.2f}"}"'
        out.append(f'<stop offset="{n(off * 100)}%" stop-color="{col}"{extra}/>')
    return "".join(out)


def attrs(fill=None, stroke=None, sw=None, op=None, fop=None, extra=""):
    a = []
    if fill is not None:
        a.append(f'fill="{fill}"')
    if stroke is not None:
        a.append(f'stroke="{stroke}"')
    if sw is not None:
        a.append(f'stroke-width="{n(sw)}"')
        a.append('stroke-linejoin="round" stroke-linecap="round"')
    if op is not None and op != 1:
        a.append(f'opacity="{op:.2f}"')
    if fop is not None and fop != 1:
        a.append(f'fill-opacity="{fop:.2f}"')
    if extra:
        a.append(extra)
    return " ".join(x for x in a if x)


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, rot=0, **kw):
    t = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ""
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"{t} {attrs(**kw)}/>'


def rect(x, y, w, h, rx=0, **kw):
    r = f' rx="{n(rx)}"' if rx else ""
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{r} {attrs(**kw)}/>'


def group(items, transform=None, op=None):
    t = f' transform="{transform}"' if transform else ""
    o = f' opacity="{op:.2f}"' if op is not None and op != 1 else ""
    return f"<g{t}{o}>\n" + "\n".join(items) + "\n</g>"


def poly_d(points, closed=True):
    d = "M" + " L".join(pt(x, y) for x, y in points)
    return d + ("Z" if closed else "")


def smooth_d(points, closed=True, tension=1.0):
    """A smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    p = list(points)
    m = len(p)
    if m < 3:
        return poly_d(p, closed)
    d = "M" + pt(*p[0])
    rng = range(m) if closed else range(m - 1)
    for i in rng:
        p0 = p[(i - 1) % m] if closed or i > 0 else p[0]
        p1 = p[i]
        p2 = p[(i + 1) % m]
        p3 = p[(i + 2) % m] if closed or i + 2 < m else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d += "C" + pt(*c1) + " " + pt(*c2) + " " + pt(*p2)
    return d + ("Z" if closed else "")


def polar(cx, cy, r, deg):
    """Point at angle deg (0 up, clockwise, as the game measures) and radius r."""
    a = math.radians(deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def blob_points(cx, cy, r, count, jitter, rng, start=0):
    pts = []
    for i in range(count):
        a = start + 360 * i / count
        rr = r * (1 + rng.uniform(-jitter, jitter))
        pts.append(polar(cx, cy, rr, a))
    return pts


def leaf_d(x, y, deg, length, width, bend=0.0):
    """A pointed leaf from its stem at (x, y) towards angle deg (0 up, clockwise)."""
    a = math.radians(deg)
    ux, uy = math.sin(a), -math.cos(a)   # along the leaf
    vx, vy = -uy, ux                     # across
    tip = (x + ux * length + vx * bend * length, y + uy * length + vy * bend * length)
    w = width / 2
    c1a = (x + ux * length * 0.25 + vx * w * 1.3, y + uy * length * 0.25 + vy * w * 1.3)
    c1b = (x + ux * length * 0.75 + vx * w * 1.1 + vx * bend * length * 0.6,
           y + uy * length * 0.75 + vy * w * 1.1 + vy * bend * length * 0.6)
    c2a = (x + ux * length * 0.75 - vx * w * 1.1 + vx * bend * length * 0.6,
           y + uy * length * 0.75 - vy * w * 1.1 + vy * bend * length * 0.6)
    c2b = (x + ux * length * 0.25 - vx * w * 1.3, y + uy * length * 0.25 - vy * w * 1.3)
    return (f"M{pt(x, y)}C{pt(*c1a)} {pt(*c1b)} {pt(*tip)}"
            f"C{pt(*c2a)} {pt(*c2b)} {pt(x, y)}Z")


def star_d(cx, cy, r_out, r_in, points=5, rot=0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        pts.append(polar(cx, cy, r, rot + 180 * i / points))
    return poly_d(pts)


def sparkle_d(cx, cy, r):
    """A four-pointed twinkle."""
    k = r * 0.22
    return (f"M{pt(cx, cy - r)}Q{pt(cx + k, cy - k)} {pt(cx + r, cy)}"
            f"Q{pt(cx + k, cy + k)} {pt(cx, cy + r)}Q{pt(cx - k, cy + k)} {pt(cx - r, cy)}"
            f"Q{pt(cx - k, cy - k)} {pt(cx, cy - r)}Z")


def ridge_points(x0, x1, base, amp, step, rng, smooth=0.5):
    """Heights of a hill line from x0 to x1, as points, a random walk pulled towards base."""
    pts = []
    y = base + rng.uniform(-amp, amp) * 0.5
    x = x0
    while x <= x1 + step:
        pts.append((x, y))
        y += rng.uniform(-amp, amp) * smooth
        y += (base - y) * 0.3
        x += step * rng.uniform(0.7, 1.3)
    return pts


def silhouette_d(pts, bottom):
    """A closed ground shape: the smooth ridge through pts, closed down to y = bottom."""
    ridge = smooth_d(pts, closed=False)
    return ridge + f"L{pt(pts[-1][0], bottom)}L{pt(pts[0][0], bottom)}Z"


def mix(c1, c2, t):
    """Blend two #rrggbb colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02x}" for i in range(3))


def rng_for(name):
    return random.Random(sum(ord(c) * (i + 1) for i, c in enumerate(name)))
