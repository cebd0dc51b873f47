"""Building blocks of the figure generator: parts (small SVG drawings that know their own
bounding box), armatures (bones, slots, keyframed animations) and factories (one atlas sheet,
its wickfen-atlas description and its wickfen-skeleton data; docs/figure-format.md).

Conventions
- A part is drawn in the coordinates of the bone it hangs on: (0, 0) is the bone's origin,
  x to the right, y down, in design units. The generator measures the drawing (every path
  point, Bezier extreme, circle and stroke width, through nested transforms), lays the part out
  on the sheet with a transparent margin inside its region and a gutter between regions, and
  writes the slot's pivot so that the drawing's (0, 0) sits on the bone.
- An armature has a `size` (skeleton units per design unit: 2 draws the same description twice
  as large) and a `detail` (sheet units per skeleton unit: parts that the game shows enlarged
  are drawn larger on the sheet and the armature's root bone shrinks them back, so they stay
  crisp). Every bone the description names hangs below that root bone.
- Only what the rasterizer of SDL2_image draws is written: paths, circles, ellipses, rects,
  nested transforms, opacity, fill opacity, gradients in user space.
"""

import json
import math
import re

# ------------------------------------------------------------------ numbers and colours


def n(v):
    """A number with at most two decimals, without trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(x, y):
    return f"{n(x)} {n(y)}"


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02x}" for i in range(3))


def polar(cx, cy, r, deg):
    """Point at angle deg (0 up, clockwise, as the game measures) and radius r."""
    a = math.radians(deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


# ------------------------------------------------------------------ path strings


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


def leaf_d(x, y, deg, length, width, bend=0.0):
    """A pointed leaf from its stem at (x, y) towards angle deg (0 up, clockwise)."""
    a = math.radians(deg)
    ux, uy = math.sin(a), -math.cos(a)
    vx, vy = -uy, ux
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


def circles_d(circles):
    """Several circles as one path (two arcs each), so that a translucent set has no seams."""
    d = ""
    for x, y, r in circles:
        d += (f"M{pt(x - r, y)}A{n(r)} {n(r)} 0 1 0 {pt(x + r, y)}"
              f"A{n(r)} {n(r)} 0 1 0 {pt(x - r, y)}Z")
    return d


# ------------------------------------------------------------------ geometry


class Matrix:
    """Affine map (a c e / b d f), SVG order."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, e=0.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    def __mul__(self, o):
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = o.m
        return Matrix(a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
                      a * E + c * F + e, b * E + d * F + f)

    def apply(self, x, y):
        a, b, c, d, e, f = self.m
        return a * x + c * y + e, b * x + d * y + f

    def scale_factor(self):
        a, b, c, d, _, _ = self.m
        return math.sqrt(abs(a * d - b * c))

    @staticmethod
    def parse(text):
        """The product of an SVG transform list (translate, scale, rotate, matrix, skewX/Y)."""
        out = Matrix()
        for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text):
            v = [float(x) for x in re.split(r"[\s,]+", args.strip()) if x]
            if name == "translate":
                m = Matrix(e=v[0], f=v[1] if len(v) > 1 else 0)
            elif name == "scale":
                m = Matrix(a=v[0], d=v[1] if len(v) > 1 else v[0])
            elif name == "rotate":
                r = math.radians(v[0])
                m = Matrix(math.cos(r), math.sin(r), -math.sin(r), math.cos(r))
                if len(v) == 3:
                    m = Matrix(e=v[1], f=v[2]) * m * Matrix(e=-v[1], f=-v[2])
            elif name == "matrix":
                m = Matrix(*v)
            elif name == "skewX":
                m = Matrix(c=math.tan(math.radians(v[0])))
            elif name == "skewY":
                m = Matrix(b=math.tan(math.radians(v[0])))
            else:
                raise ValueError(f"unknown transform {name}")
            out = out * m
        return out


class Box:
    def __init__(self):
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf

    def add(self, x, y, pad=0.0):
        self.x0 = min(self.x0, x - pad)
        self.y0 = min(self.y0, y - pad)
        self.x1 = max(self.x1, x + pad)
        self.y1 = max(self.y1, y + pad)

    def empty(self):
        return self.x0 > self.x1


def _bezier_extremes(p0, p1, p2, p3):
    """Points of a cubic Bezier where x or y is extreme, with its ends."""
    pts = [p0, p3]
    for k in (0, 1):
        a = -p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]
        b = 2 * (p0[k] - 2 * p1[k] + p2[k])
        c = p1[k] - p0[k]
        roots = []
        if abs(a) < 1e-12:
            if abs(b) > 1e-12:
                roots.append(-c / b)
        else:
            disc = b * b - 4 * a * c
            if disc >= 0:
                s = math.sqrt(disc)
                roots += [(-b + s) / (2 * a), (-b - s) / (2 * a)]
        for t in roots:
            if 0 < t < 1:
                u = 1 - t
                pts.append(tuple(u ** 3 * p0[i] + 3 * u * u * t * p1[i] + 3 * u * t * t * p2[i] + t ** 3 * p3[i]
                                 for i in (0, 1)))
    return pts


def _arc_points(p0, rx, ry, phi, large, sweep, p1, steps=24):
    """Points along an SVG elliptical arc (endpoint parameterization)."""
    if rx == 0 or ry == 0 or p0 == p1:
        return [p0, p1]
    rx, ry = abs(rx), abs(ry)
    cp, sp = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (p0[0] - p1[0]) / 2, (p0[1] - p1[1]) / 2
    x1p, y1p = cp * dx + sp * dy, -sp * dx + cp * dy
    lam = x1p ** 2 / rx ** 2 + y1p ** 2 / ry ** 2
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p
    den = rx * rx * y1p * y1p + ry * ry * x1p * x1p
    co = math.sqrt(max(0.0, num / den)) if den else 0.0
    if large == sweep:
        co = -co
    cxp, cyp = co * rx * y1p / ry, -co * ry * x1p / rx
    cx = cp * cxp - sp * cyp + (p0[0] + p1[0]) / 2
    cy = sp * cxp + cp * cyp + (p0[1] + p1[1]) / 2

    def ang(ux, uy, vx, vy):
        return math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)

    t1 = ang(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry)
    dt = ang((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry)
    if not sweep and dt > 0:
        dt -= 2 * math.pi
    elif sweep and dt < 0:
        dt += 2 * math.pi
    out = []
    for i in range(steps + 1):
        t = t1 + dt * i / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cp * x - sp * y + cx, sp * x + cp * y + cy))
    return out


_TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?")


def path_points(d):
    """Points that bound the path drawn by `d` (ends, Bezier extremes, arc samples)."""
    toks = _TOKEN.findall(d)
    i = 0
    out = []
    cur = (0.0, 0.0)
    start = (0.0, 0.0)
    last_ctrl = None
    cmd = None

    def num():
        nonlocal i
        v = float(toks[i])
        i += 1
        return v

    while i < len(toks):
        if re.match(r"[A-Za-z]", toks[i]):
            cmd = toks[i]
            i += 1
            if cmd in "Zz":
                cur = start
                last_ctrl = None
                continue
        elif cmd is None:
            raise ValueError("path data must start with a command")
        rel = cmd.islower()
        c = cmd.upper()
        ox, oy = cur if rel else (0.0, 0.0)
        if c == "M":
            cur = (ox + num(), oy + num())
            start = cur
            out.append(cur)
            cmd = "l" if rel else "L"
            last_ctrl = None
        elif c == "L":
            cur = (ox + num(), oy + num())
            out.append(cur)
            last_ctrl = None
        elif c == "H":
            cur = ((ox if rel else 0) + num(), cur[1])
            out.append(cur)
            last_ctrl = None
        elif c == "V":
            cur = (cur[0], (oy if rel else 0) + num())
            out.append(cur)
            last_ctrl = None
        elif c in "CS":
            if c == "C":
                p1 = (ox + num(), oy + num())
            else:
                p1 = (2 * cur[0] - last_ctrl[0], 2 * cur[1] - last_ctrl[1]) if last_ctrl else cur
            p2 = (ox + num(), oy + num())
            p3 = (ox + num(), oy + num())
            out += _bezier_extremes(cur, p1, p2, p3)
            last_ctrl = p2
            cur = p3
        elif c in "QT":
            if c == "Q":
                q = (ox + num(), oy + num())
            else:
                q = (2 * cur[0] - last_ctrl[0], 2 * cur[1] - last_ctrl[1]) if last_ctrl else cur
            p3 = (ox + num(), oy + num())
            p1 = (cur[0] + 2 / 3 * (q[0] - cur[0]), cur[1] + 2 / 3 * (q[1] - cur[1]))
            p2 = (p3[0] + 2 / 3 * (q[0] - p3[0]), p3[1] + 2 / 3 * (q[1] - p3[1]))
            out += _bezier_extremes(cur, p1, p2, p3)
            last_ctrl = q
            cur = p3
        elif c == "A":
            rx, ry, phi, large, sweep = num(), num(), num(), num(), num()
            p1 = (ox + num(), oy + num())
            out += _arc_points(cur, rx, ry, phi, int(large), int(sweep), p1)
            cur = p1
            last_ctrl = None
        else:
            raise ValueError(f"unsupported path command {cmd}")
    return out


# ------------------------------------------------------------------ parts


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        extra = "" if op == 1 else f' stop-opacity="{n(op)}"'
        out.append(f'<stop offset="{n(off * 100)}%" stop-color="{col}"{extra}/>')
    return "".join(out)


def _attrs(fill=None, stroke=None, sw=None, op=None, fop=None, sop=None):
    a = []
    a.append(f'fill="{fill if fill is not None else "none"}"')
    if stroke is not None and sw:
        a.append(f'stroke="{stroke}" stroke-width="{n(sw)}" stroke-linejoin="round" stroke-linecap="round"')
    if op is not None and op != 1:
        a.append(f'opacity="{n(op)}"')
    if fop is not None and fop != 1:
        a.append(f'fill-opacity="{n(fop)}"')
    if sop is not None and sop != 1:
        a.append(f'stroke-opacity="{n(sop)}"')
    return " ".join(a)


class Part:
    """One picture of a figure, drawn around its bone's origin."""

    def __init__(self, name):
        self.name = name
        self.items = []
        self.defs = []
        self.box = Box()
        self._stack = [Matrix()]
        self._ids = 0
        self.gid = re.sub(r"[^A-Za-z0-9]", "_", name)
        self._glows = set()   # items that a rim leaves out (soft glows)
        self._scale = 1.0     # the largest scale of a nested space drawn in

    # -- transforms
    class _Group:
        def __init__(self, part, transform, op):
            self.part, self.transform, self.op = part, transform, op

        def __enter__(self):
            p = self.part
            p._stack.append(p._stack[-1] * Matrix.parse(self.transform or ""))
            t = f' transform="{self.transform}"' if self.transform else ""
            o = f' opacity="{n(self.op)}"' if self.op is not None and self.op != 1 else ""
            p.items.append(f"<g{t}{o}>")
            return p

        def __exit__(self, *exc):
            self.part._stack.pop()
            self.part.items.append("</g>")

    def g(self, transform=None, op=None):
        """`with part.g("translate(3 4) rotate(20)"):` draws the block in a nested space."""
        return Part._Group(self, transform, op)

    def _extend(self, points, sw):
        m = self._stack[-1]
        self._scale = max(self._scale, m.scale_factor())
        pad = (sw or 0) / 2 * m.scale_factor()
        for x, y in points:
            X, Y = m.apply(x, y)
            self.box.add(X, Y, pad)

    # -- paint servers, in the current space
    def linear(self, x1, y1, x2, y2, stops):
        self._ids += 1
        gid = f"{self.gid}_l{self._ids}"
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" y1="{n(y1)}" '
                         f'x2="{n(x2)}" y2="{n(y2)}">{_stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        self._ids += 1
        gid = f"{self.gid}_r{self._ids}"
        focus = "" if fx is None else f' fx="{n(fx)}" fy="{n(fy)}"'
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{n(cx)}" cy="{n(cy)}" '
                         f'r="{n(r)}"{focus}>{_stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    # -- shapes
    def path(self, d, halo=None, halo_width=1.4, halo_opacity=0.5, **kw):
        """A path; `halo` draws a soft lighter rim round it first, so that a dark creature
        still shows its edge against a night sky."""
        if halo:
            w = (kw.get("sw") or 0) + 2 * halo_width
            self._extend(path_points(d), w)
            self.items.append(f'<path d="{d}" {_attrs(stroke=halo, sw=w, sop=halo_opacity)}/>')
        self._extend(path_points(d), kw.get("sw") if kw.get("stroke") else 0)
        self.items.append(f'<path d="{d}" {_attrs(**kw)}/>')

    def circle(self, cx, cy, r, **kw):
        self.ellipse(cx, cy, r, r, **kw)

    def ellipse(self, cx, cy, rx, ry, rot=0, **kw):
        pts = []
        a = math.radians(rot)
        for i in range(48):
            t = 2 * math.pi * i / 48
            x, y = rx * math.cos(t) / math.cos(math.pi / 48), ry * math.sin(t) / math.cos(math.pi / 48)
            pts.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
        self._extend(pts, kw.get("sw") if kw.get("stroke") else 0)
        if rx == ry:
            self.items.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(rx)}" {_attrs(**kw)}/>')
        else:
            t = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ""
            self.items.append(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"{t} {_attrs(**kw)}/>')

    def rect(self, x, y, w, h, rx=0, **kw):
        self._extend([(x, y), (x + w, y), (x, y + h), (x + w, y + h)], kw.get("sw") if kw.get("stroke") else 0)
        r = f' rx="{n(rx)}"' if rx else ""
        self.items.append(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{r} {_attrs(**kw)}/>')

    def line(self, points, stroke, sw, smooth=False, **kw):
        """An open stroked line through the points."""
        d = smooth_d(points, closed=False) if smooth else poly_d(points, closed=False)
        self.path(d, fill=None, stroke=stroke, sw=sw, **kw)

    def glow(self, cx, cy, r, color, strength=0.6, inner=0.0):
        """A soft round halo fading to nothing at r."""
        self.circle(cx, cy, r, fill=self.radial(cx, cy, r, [(inner, color, strength), (1, color, 0)]))
        self._glows.add(len(self.items) - 1)

    def rim(self, color, width):
        """The part's silhouette in one colour, grown by `width` all round (glows left out):
        drawn behind the figure's parts, a rim that outlines the whole figure."""
        r = Part(self.name + "Rim")
        for i, item in enumerate(self.items):
            if i in self._glows:
                continue
            m = re.match(r"<(path|circle|ellipse|rect) ", item)
            if not m:
                r.items.append(re.sub(r' opacity="[^"]*"', "", item))
                continue
            sw = re.search(r'stroke-width="([0-9.]+)"', item)
            w = (float(sw.group(1)) if sw else 0) + 2 * width
            text = re.sub(r' (stroke|stroke-width|stroke-linejoin|stroke-linecap|fill-opacity|stroke-opacity|opacity)'
                          r'="[^"]*"', "", item)
            text = re.sub(r'fill="(?!none)[^"]*"', f'fill="{color}"', text)
            r.items.append(text.replace(f"<{m.group(1)} ", f'<{m.group(1)} stroke="{color}" stroke-width="{n(w)}" '
                                        f'stroke-linejoin="round" stroke-linecap="round" ', 1))
        b, pad = self.bounds(), width * self._scale
        r.box.add(b.x0, b.y0, pad)
        r.box.add(b.x1, b.y1, pad)
        return r

    def bounds(self):
        if self.box.empty():
            raise ValueError(f"part {self.name} draws nothing")
        return self.box


# ------------------------------------------------------------------ armatures

EASES = {"linear", "step", "quadIn", "quadOut", "quadInOut", "cubicIn", "cubicOut", "cubicInOut",
         "sineIn", "sineOut", "sineInOut"}
BONE_CHANNELS = ("x", "y", "rotation", "scaleX", "scaleY")


class Animation:
    def __init__(self, armature, name, duration, play_times, fade_in):
        self.armature, self.name, self.duration = armature, name, duration
        self.play_times, self.fade_in = play_times, fade_in
        self.bone_keys = {}   # bone -> {time: {"ease": e, channel: value}}
        self.slot_keys = {}   # slot -> {time: {...}}

    def _put(self, table, target, t, ease, values):
        if not 0 <= t <= self.duration + 1e-9:
            raise ValueError(f"{self.armature.name}/{self.name}: key at {t} outside 0..{self.duration}")
        if ease not in EASES:
            raise ValueError(f"unknown ease {ease}")
        t = round(t, 5)
        key = table.setdefault(target, {}).setdefault(t, {})
        if set(values) - {"visible"}:
            if "ease" in key and key["ease"] != ease:
                raise ValueError(f"{self.armature.name}/{self.name}/{target} at {t}: eases {key['ease']} and {ease}")
            key["ease"] = ease
        for k, v in values.items():
            if k in key:
                raise ValueError(f"{self.armature.name}/{self.name}/{target} at {t}: {k} set twice")
            key[k] = v

    def keys(self, bone, channel, pairs, ease="sineInOut"):
        """Keys of one channel of a bone: [(time, value), ...]."""
        if bone not in self.armature.bone_names:
            raise ValueError(f"{self.armature.name}: no bone {bone}")
        if channel not in BONE_CHANNELS:
            raise ValueError(f"unknown channel {channel}")
        for t, v in pairs:
            self._put(self.bone_keys, bone, t, ease, {channel: v})
        return self

    def cycle(self, bone, ease="sineInOut", shift=0.0, **channels):
        """Evenly spaced values over the whole animation, closed into a loop (the first value is
        repeated at the end). `shift` (0..1 of the duration) starts the cycle later, wrapping."""
        for ch, values in channels.items():
            m = len(values)
            pairs = []
            for i in range(m + 1):
                pairs.append(((i / m) * self.duration, values[i % m]))
            if shift:
                pairs = _shifted(pairs, shift * self.duration, self.duration, ease)
            self.keys(bone, ch, pairs, ease)
        return self

    def slot(self, slot, pairs, ease="linear", channel="alpha"):
        if slot not in self.armature.slot_names:
            raise ValueError(f"{self.armature.name}: no slot {slot}")
        for t, v in pairs:
            self._put(self.slot_keys, slot, t, ease, {channel: v})
        return self

    def check(self):
        """A looping animation must end where it starts on every channel."""
        if self.play_times != 0:
            return
        for table in (self.bone_keys, self.slot_keys):
            for target, keys in table.items():
                times = sorted(keys)
                for ch in BONE_CHANNELS + ("alpha",):
                    vals = [(t, keys[t][ch]) for t in times if ch in keys[t]]
                    if not vals:
                        continue
                    if vals[0][0] > 1e-9 or abs(vals[-1][0] - self.duration) > 1e-6:
                        raise ValueError(f"{self.armature.name}/{self.name}/{target}/{ch}: a loop needs keys "
                                         f"at 0 and {self.duration}")
                    if abs(vals[0][1] - vals[-1][1]) > 1e-6:
                        raise ValueError(f"{self.armature.name}/{self.name}/{target}/{ch}: loop does not close")

    def to_json(self, k):
        out = {"name": self.name, "duration": self.duration, "playTimes": self.play_times}
        if self.fade_in:
            out["fadeIn"] = self.fade_in
        bones = []
        for bone in self.armature.bone_order:
            if bone not in self.bone_keys:
                continue
            keys = []
            for t in sorted(self.bone_keys[bone]):
                src = self.bone_keys[bone][t]
                key = {"time": t}
                for ch in BONE_CHANNELS:
                    if ch in src:
                        v = src[ch] * k if ch in ("x", "y") else src[ch]
                        key[ch] = round(v, 4)
                if src.get("ease", "linear") != "linear":
                    key["ease"] = src["ease"]
                keys.append(key)
            bones.append({"bone": bone, "keys": keys})
        slots = []
        for slot in self.armature.slot_names:
            if slot not in self.slot_keys:
                continue
            keys = []
            for t in sorted(self.slot_keys[slot]):
                src = self.slot_keys[slot][t]
                key = {"time": t}
                if "alpha" in src:
                    key["alpha"] = round(max(0.0, min(1.0, src["alpha"])), 4)
                if "visible" in src:
                    key["visible"] = bool(src["visible"])
                if src.get("ease", "linear") != "linear" and "alpha" in src:
                    key["ease"] = src["ease"]
                keys.append(key)
            slots.append({"slot": slot, "keys": keys})
        if bones:
            out["bones"] = bones
        if slots:
            out["slots"] = slots
        return out


def _shifted(pairs, shift, duration, ease):
    """Moves a closed cycle of keys later by `shift` seconds, wrapping round the end."""
    def value_at(t):
        t %= duration
        for (t0, v0), (t1, v1) in zip(pairs, pairs[1:]):
            if t0 <= t <= t1:
                p = 0 if t1 == t0 else (t - t0) / (t1 - t0)
                return v0 + (v1 - v0) * _ease(ease, p)
        return pairs[-1][1]
    times = sorted({(t + shift) % duration for t, _ in pairs[:-1]} | {0.0})
    out = [(t, value_at(t - shift)) for t in times]
    out.append((duration, out[0][1]))
    return out


def _ease(name, p):
    if name == "sineInOut":
        return (1 - math.cos(p * math.pi)) / 2
    if name == "quadInOut":
        return 2 * p * p if p < 0.5 else 1 - 2 * (1 - p) ** 2
    if name == "linear":
        return p
    raise ValueError(f"cannot shift a cycle with ease {name}")


class Armature:
    def __init__(self, name, size=1.0, detail=1.0):
        self.name, self.size, self.detail = name, size, detail
        self.bones = []        # (name, parent, x, y, rotation, scaleX, scaleY)
        self.bone_names = set()
        self.bone_order = []
        self.slots = []        # (name, bone, part, alpha, visible)
        self.slot_names = []
        self.animations = []

    @property
    def k(self):
        """Sheet units (and root-space units) per design unit."""
        return self.size * self.detail

    def bone(self, name, parent=None, x=0, y=0, rotation=0, scaleX=1, scaleY=1):
        if name in self.bone_names or name == "root":
            raise ValueError(f"{self.name}: bone {name} twice")
        if parent is not None and parent not in self.bone_names:
            raise ValueError(f"{self.name}: bone {name} names unknown parent {parent}")
        self.bones.append((name, parent, x, y, rotation, scaleX, scaleY))
        self.bone_names.add(name)
        self.bone_order.append(name)
        return name

    def slot(self, name, bone, part, alpha=1.0, visible=True):
        if bone not in self.bone_names:
            raise ValueError(f"{self.name}: slot {name} on unknown bone {bone}")
        if name in self.slot_names:
            raise ValueError(f"{self.name}: slot {name} twice")
        self.slots.append((name, bone, part, alpha, visible))
        self.slot_names.append(name)
        return name

    def rim(self, color, width, alpha=1.0, skip=(), suffix="Rim"):
        """Behind all its slots, a copy of each (but `skip`) in one colour grown by `width`
        design units: one outline round the whole figure, with no seams between its parts.
        Rim slots are named after their slots with `suffix` added."""
        made = {}
        rims = []
        for (name, bone, part, _, visible) in self.slots:
            if name in skip:
                continue
            if id(part) not in made:
                made[id(part)] = part.rim(color, width)
            rims.append((name + suffix, bone, made[id(part)], alpha, visible))
        self.slots[:0] = rims
        self.slot_names[:0] = [r[0] for r in rims]

    def animation(self, name, duration, loop=True, fade_in=0.0, play_times=None):
        a = Animation(self, name, duration, 0 if loop else (play_times or 1), fade_in)
        self.animations.append(a)
        return a


# ------------------------------------------------------------------ factories

MARGIN = 1   # transparent sheet units inside each region, round the drawing
GUTTER = 3   # transparent sheet units between regions


class Factory:
    """One sheet with its atlas description and skeleton data."""

    def __init__(self, name, width=1024):
        self.name, self.width = name, width
        self.armatures = []

    def add(self, armature):
        if any(a.name == armature.name for a in self.armatures):
            raise ValueError(f"armature {armature.name} twice")
        self.armatures.append(armature)
        return armature

    def _layout(self):
        """Regions for every (part, scale) on the sheet: shelves of parts sorted by height."""
        entries = {}
        for a in self.armatures:
            for (_, _, part, _, _) in a.slots:
                key = (id(part), a.k)
                if key in entries:
                    continue
                b = part.bounds()
                w = math.ceil((b.x1 - b.x0) * a.k + 2 * MARGIN)
                h = math.ceil((b.y1 - b.y0) * a.k + 2 * MARGIN)
                region = f"{a.name}/{part.name}"
                if any(e["region"] == region for e in entries.values()):
                    region = f"{a.name}/{part.name}@{a.k:g}"
                entries[key] = {"part": part, "k": a.k, "w": w, "h": h, "region": region}
        order = sorted(entries.values(), key=lambda e: (-e["h"], -e["w"], e["region"]))
        # Bottom-left packing on a skyline (the lowest free row of every column): each region,
        # tallest first, goes where its top is highest up, then leftmost. A tall thin part (the
        # spider's silk) then no longer makes a whole shelf of its height.
        sky = [GUTTER] * self.width
        bottom = GUTTER
        for e in order:
            w = e["w"] + GUTTER
            if w + GUTTER > self.width:
                raise ValueError(f"part {e['region']} is wider than the sheet")
            best = None
            starts = [GUTTER] + [x for x in range(GUTTER + 1, self.width - w + 1) if sky[x] != sky[x - 1]]
            for x in starts:
                if x + w > self.width:
                    break
                y = max(sky[x:x + w])
                if best is None or y < best[1]:
                    best = (x, y)
            x, y = best
            e["x"], e["y"] = x, y
            for c in range(x, x + w):
                sky[c] = y + e["h"] + GUTTER
            bottom = max(bottom, y + e["h"] + GUTTER)
        self.height = int(math.ceil(bottom / 8) * 8)
        return entries

    def write(self, folder, sheet="sheet.svg", atlas="atlas.json", skeleton="skeleton.json"):
        import os
        os.makedirs(folder, exist_ok=True)
        for a in self.armatures:
            for anim in a.animations:
                anim.check()
        entries = self._layout()
        # The sheet.
        defs, body = [], []
        for e in sorted(entries.values(), key=lambda e: (e["y"], e["x"])):
            part, k, b = e["part"], e["k"], e["part"].bounds()
            ox = e["x"] + MARGIN - b.x0 * k
            oy = e["y"] + MARGIN - b.y0 * k
            tag = re.sub(r"[^A-Za-z0-9]", "_", e["region"])
            # Gradient ids are made unique per region (a part may be drawn at two scales).
            text = "\n".join(part.items)
            pdefs = "\n".join(part.defs)
            text = text.replace(f"url(#{part.gid}_", f"url(#{tag}_")
            pdefs = pdefs.replace(f'id="{part.gid}_', f'id="{tag}_')
            if pdefs:
                defs.append(pdefs)
            body.append(f'<g transform="translate({n(ox)} {n(oy)}) scale({n(k)})">\n{text}\n</g>')
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
               f'viewBox="0 0 {self.width} {self.height}">\n'
               + ("<defs>\n" + "\n".join(defs) + "\n</defs>\n" if defs else "")
               + "\n".join(body) + "\n</svg>\n")
        with open(os.path.join(folder, sheet), "w") as f:
            f.write(svg)
        # The atlas description.
        regions = [{"name": e["region"], "x": e["x"], "y": e["y"], "width": e["w"], "height": e["h"]}
                   for e in sorted(entries.values(), key=lambda e: e["region"])]
        atlas_doc = {"format": "wickfen-atlas", "version": 1, "name": self.name,
                     "width": self.width, "height": self.height, "scale": 1, "regions": regions}
        with open(os.path.join(folder, atlas), "w") as f:
            f.write(_dump(atlas_doc))
        # The skeleton data.
        arms = []
        for a in self.armatures:
            k = a.k
            bones = [{"name": "root"} if a.detail == 1 else
                     {"name": "root", "scaleX": round(1 / a.detail, 6), "scaleY": round(1 / a.detail, 6)}]
            for (name, parent, x, y, rot, sx, sy) in a.bones:
                b = {"name": name, "parent": parent or "root"}
                if x:
                    b["x"] = round(x * k, 4)
                if y:
                    b["y"] = round(y * k, 4)
                if rot:
                    b["rotation"] = rot
                if sx != 1:
                    b["scaleX"] = sx
                if sy != 1:
                    b["scaleY"] = sy
                bones.append(b)
            slots = []
            for (name, bone, part, alpha, visible) in a.slots:
                e = entries[(id(part), k)]
                b = part.bounds()
                s = {"name": name, "bone": bone, "region": e["region"],
                     "pivotX": round(MARGIN - b.x0 * k, 3), "pivotY": round(MARGIN - b.y0 * k, 3)}
                if alpha != 1:
                    s["alpha"] = alpha
                if not visible:
                    s["visible"] = False
                slots.append(s)
            arm = {"name": a.name, "bones": bones, "slots": slots}
            if a.animations:
                arm["animations"] = [anim.to_json(k) for anim in a.animations]
            arms.append(arm)
        skel = {"format": "wickfen-skeleton", "version": 1, "name": self.name, "armatures": arms}
        with open(os.path.join(folder, skeleton), "w") as f:
            f.write(_dump(skel))


def _dump(doc):
    """JSON with one key or bone or slot per line: small diffs, still compact."""
    text = json.dumps(doc, indent=1, separators=(",", ": "))
    # Fold the innermost objects (keys, regions, bones, slots) onto one line each.
    def fold(m):
        return re.sub(r"\s*\n\s*", " ", m.group(0))
    return re.sub(r"\{[^{}\[\]]*\}", fold, text) + "\n"
