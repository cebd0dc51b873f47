"""Where the story scenes put their pictures, and how they move: a model of the scene tables,
used to size the story pictures so that no edge of a picture ever shows while it pans and
zooms, and to compose mock frames of the scenes for checking.

The stage is 800 x 480 units and is stretched to the window whatever its shape (4:3 to 21:9
all show the same 800 x 480 units), so "no edge shows" means: every opaque pixel on a
picture's border stays outside the stage rectangle for as long as its scene is on screen.

A node is a picture (an asset name) or a container (a scene's layer or a holder). Its
transform is translate(pos) . rotate(rot) . scale(s); a bottom-left anchored picture is drawn
above its origin. Tweens are (t0, t1, targets, ease); a target value is absolute, or relative
when written as ("+", dv). A tween with centre=True scales and turns about the centre of the
node's bounding box measured when it starts, and drift moves it as well.
"""

import math


def ease(kind, u):
    u = max(0.0, min(1.0, u))
    if kind == "q":  # quadratic ease-out
        return 1 - (1 - u) * (1 - u)
    if kind == "back":  # Penner's back ease-out
        s = 1.70158
        v = u - 1
        return v * v * ((s + 1) * v + s) + 1
    return u


class Node:
    def __init__(self, name=None, x=0, y=0, s=1, rot=0, op=1, bl=False, kids=None, tweens=None, add_h=False):
        self.name, self.bl, self.add_h = name, bl, add_h
        self.x0, self.y0, self.s0, self.rot0, self.op0 = x, y, s, rot, op
        self.kids = kids or []
        self.tweens = tweens or []
        self.parent = None
        for k in self.kids:
            k.parent = self


def T(t0, t1, ease_kind="lin", centre=False, drift=(0, 0), **targets):
    return dict(t0=t0, t1=t1, ease=ease_kind, centre=centre, drift=drift, targets=targets)


def rel(v):
    return ("+", v)


# ------------------------------------------------------------------ affine maps


def mat(x, y, s, rot):
    a = math.radians(rot)
    c, si = math.cos(a) * s, math.sin(a) * s
    return (c, -si, x, si, c, y)


def mul(m, k):
    return (m[0] * k[0] + m[1] * k[3], m[0] * k[1] + m[1] * k[4], m[0] * k[2] + m[1] * k[5] + m[2],
            m[3] * k[0] + m[4] * k[3], m[3] * k[1] + m[4] * k[4], m[3] * k[2] + m[4] * k[5] + m[5])


def apply(m, x, y):
    return m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]


def inverse(m):
    det = m[0] * m[4] - m[1] * m[3]
    a, b, c, d = m[4] / det, -m[1] / det, -m[3] / det, m[0] / det
    return (a, b, -(a * m[2] + b * m[5]), c, d, -(c * m[2] + d * m[5]))


# ------------------------------------------------------------------ evaluation


class Scene:
    """One scene: its root layer, its window on the timeline, and the picture sizes."""

    def __init__(self, key, t0, layer, bg_names):
        self.key, self.t0, self.layer, self.bg_names = key, t0, layer, bg_names
        self.t1 = t0 + 8

    def nodes(self):
        out = []

        def walk(nd):
            out.append(nd)
            for k in nd.kids:
                walk(k)

        walk(self.layer)
        return out


class Model:
    def __init__(self, sizes):
        self.sizes = sizes  # asset name -> (w, h)
        self._cache = {}

    def local_rect(self, nd):
        w, h = self.sizes[nd.name]
        return (0, -h if nd.bl else 0, w, h)

    def bbox_parent(self, nd, t):
        """Bounding box of nd in its parent's coordinates at time t."""
        m = self.local_matrix(nd, t)
        pts = []
        if nd.name:
            x, y, w, h = self.local_rect(nd)
            pts = [apply(m, px, py) for px, py in ((x, y), (x + w, y), (x, y + h), (x + w, y + h))]
        for k in nd.kids:
            x0, y0, x1, y1 = self.bbox_parent(k, t)
            pts += [apply(m, px, py) for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def props(self, nd, t):
        """(x, y, s, rot, op) of nd at time t."""
        key = (id(nd), round(t, 4))
        if key in self._cache:
            return self._cache[key]
        x, y, s, rot, op = nd.x0, nd.y0, nd.s0, nd.rot0, nd.op0
        # Tweens in order of start; each starts from the value the earlier ones left.
        for tw in sorted(nd.tweens, key=lambda q: q["t0"]):
            if t < tw["t0"]:
                break
            start = dict(x=x, y=y, s=s, rot=rot, op=op)
            u = ease(tw["ease"], (t - tw["t0"]) / (tw["t1"] - tw["t0"]))
            end = dict(start)
            for k, v in tw["targets"].items():
                end[k] = start[k] + v[1] if isinstance(v, tuple) else v
            cur = {k: start[k] + (end[k] - start[k]) * u for k in start}
            if tw["centre"]:
                # Keep the centre of the bounding box (as the tween starts) in place.
                bx0, by0, bx1, by1 = self._bbox_at_start(nd, tw, start)
                cx, cy = (bx0 + bx1) / 2, (by0 + by1) / 2
                m0 = mat(start["x"], start["y"], start["s"], start["rot"])
                lx, ly = apply(inverse(m0), cx, cy)
                m1 = mat(0, 0, cur["s"], cur["rot"])
                px, py = apply(m1, lx, ly)
                dx, dy = tw["drift"]
                cur["x"], cur["y"] = cx - px + dx * u, cy - py + dy * u
            x, y, s, rot, op = cur["x"], cur["y"], cur["s"], cur["rot"], cur["op"]
        self._cache[key] = (x, y, s, rot, op)
        return self._cache[key]

    def _bbox_at_start(self, nd, tw, start):
        m = mat(start["x"], start["y"], start["s"], start["rot"])
        pts = []
        if nd.name:
            x, y, w, h = self.local_rect(nd)
            pts = [apply(m, px, py) for px, py in ((x, y), (x + w, y), (x, y + h), (x + w, y + h))]
        for k in nd.kids:
            x0, y0, x1, y1 = self.bbox_parent(k, tw["t0"])
            pts += [apply(m, px, py) for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def local_matrix(self, nd, t):
        x, y, s, rot, _ = self.props(nd, t)
        return mat(x, y, s, rot)

    def screen_matrix(self, nd, t):
        """Picture pixel coordinates (0..w, 0..h, stage units) to stage coordinates."""
        m = self.local_matrix(nd, t)
        p = nd.parent
        while p is not None:
            m = mul(self.local_matrix(p, t), m)
            p = p.parent
        if nd.name and nd.bl:
            m = mul(m, (1, 0, 0, 0, 1, -self.sizes[nd.name][1]))
        return m

    def opacity(self, nd, t):
        o = 1.0
        while nd is not None:
            o *= self.props(nd, t)[4]
            nd = nd.parent
        return o


def times(scene, step=0.1):
    n = int(round((scene.t1 - scene.t0) / step))
    return [scene.t0 + i * step for i in range(n + 1)]


def needed_extent(model, scene, name):
    """The part of picture `name` (its own units) that the stage shows during the scene."""
    nd = next(k for k in scene.nodes() if k.name == name)
    xs, ys = [], []
    for t in times(scene):
        inv = inverse(model.screen_matrix(nd, t))
        for sx, sy in ((0, 0), (800, 0), (0, 480), (800, 480)):
            x, y = apply(inv, sx, sy)
            xs.append(x)
            ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


# ------------------------------------------------------------------ the scenes


def centre_holder(kids, s=1.4, move=(0, 0), tweens=None):
    """A holder set at build time to scale 1.4 about the centre of its contents, then moved."""
    h = Node(kids=kids, tweens=tweens or [])
    h.prescale = (s, move)
    return h


def _prescale(model, nd):
    if nd.add_h:  # placed at y + its own height
        nd.y0 += model.sizes[nd.name][1]
        nd.add_h = False
    for k in nd.kids:
        _prescale(model, k)
    if getattr(nd, "prescale", None):
        s, (mx, my) = nd.prescale
        saved = nd.tweens
        nd.tweens = []
        x0, y0, x1, y1 = model.bbox_parent(nd, -1)
        model._cache.clear()
        nd.tweens = saved
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        nd.x0, nd.y0, nd.s0 = cx - s * (cx - nd.x0) + mx, cy - s * (cy - nd.y0) + my, s


def scenes():
    S = []
    # ---- Intro 1
    S.append(Scene("1_1", 0, Node(x=0, y=-50, s=0.92, tweens=[T(0, 8, s=0.9)], kids=[
        Node("FHDIntro1_1bg", tweens=[T(0, 8, x=-40, y=0, s=0.97)]),
        Node("FHDIntro1_1character", 260, 395, op=0,
             tweens=[T(0, 8, x=rel(10), y=rel(-95), s=1.3), T(3, 5, "q", op=1)]),
        Node("FHDIntro1_1trees", s=1.05, tweens=[T(0, 8, x=-60, y=-20, s=1)]),
    ]), ["FHDIntro1_1bg"]))
    S.append(Scene("1_2", 8, Node(x=0, y=-50, s=0.9, kids=[
        Node("FHDIntro1_2bg", tweens=[T(8, 16, x=-50)]),
        Node("FHDIntro1_2world1", -50, 0, tweens=[T(8, 16, x=rel(50))]),
        Node("FHDIntro1_2world2", 650, 280, tweens=[T(8, 16, x=rel(-150))]),
        Node("FHDIntro1_2character", 170, 380, op=0,
             tweens=[T(8, 16, x=rel(80)), T(10.4, 12.4, "q", op=1), T(12.8, 14.8, "q", op=0)]),
        Node("FHDIntro1_2character", 220, 320, op=0, tweens=[T(8, 16, x=rel(160)), T(12.8, 14.8, "q", op=1)]),
        Node("FHDIntro1_2flowers", 700, 300, op=0, tweens=[T(8, 16, x=rel(-250)), T(9.6, 11.6, "q", op=1)]),
    ]), ["FHDIntro1_2bg"]))
    S.append(Scene("1_3", 16, Node(s=0.83, kids=[
        Node(kids=[Node("FHDIntro1_3bg")], tweens=[T(16, 24, centre=True, s=1.1)]),
        Node(kids=[
            Node("FHDIntro1_3character1", -430, 820, rot=30, bl=True,
                 tweens=[T(17.6, 20.8, "back", x=-30, y=670, rot=0)]),
            Node("FHDIntro1_3character2", 570, -450, tweens=[T(20, 24, "q", y=-20)]),
            Node("FHDIntro1_3character3", 670, 300, tweens=[T(16, 24, x=rel(-110), y=rel(-40))]),
        ], tweens=[T(16, 24, centre=True, s=1.3)]),
        Node(kids=[Node("FHDIntro1_3thorn")], tweens=[T(16, 24, centre=True, s=1.5)]),
    ]), ["FHDIntro1_3bg"]))
    # ---- Intro 2
    S.append(Scene("2_1", 0, Node(s=0.85, tweens=[T(0, 8, s=1.1, x=-240, y=-180)], kids=[
        Node("FHDIntro2_1bg"),
        Node("FHDIntro2_1world", -30, 300, s=1.2, rot=10, bl=True, add_h=True, tweens=[T(0, 8, rot=0, x=-100)]),
        Node("FHDIntro2_1character", 50, 270, op=0,
             tweens=[T(0, 8, x=rel(100), y=rel(-30)), T(2.4, 4.4, "q", op=1), T(4.8, 6.8, "q", op=0)]),
        Node("FHDIntro2_1character", 250, 290, op=0,
             tweens=[T(0, 8, x=rel(100), y=rel(-30)), T(4.8, 6.8, "q", op=1)]),
    ]), ["FHDIntro2_1bg"]))
    S.append(Scene("2_2", 8, Node(s=0.85, kids=[
        Node(kids=[Node("FHDIntro2_2bg"),
                   Node("FHDIntro2_2character", 320, 390, s=1.1, tweens=[T(8, 16, x=rel(60), y=rel(-15), s=0.9)])],
             tweens=[T(8, 16, centre=True, s=1.1)]),
        Node(kids=[Node("FHDIntro2_2stones2", tweens=[T(8, 16, x=rel(-40))]),
                   Node("FHDIntro2_2stones1", 600, 100, tweens=[T(8, 16, x=rel(80))]),
                   Node("FHDIntro2_2spider1", -300, -300, tweens=[T(9.6, 16, "q", x=0, y=-30)]),
                   Node("FHDIntro2_2spider2", 500, -500, tweens=[T(9.6, 13.6, "back", y=-150)])],
             tweens=[T(8, 16, centre=True, s=1.3)]),
    ]), ["FHDIntro2_2bg"]))
    # ---- Intro 3
    S.append(Scene("3_1", 0, Node(s=0.85, tweens=[T(0, 8, s=1.1, x=-240, y=-180)], kids=[
        Node("FHDIntro3_1bg"),
        Node("FHDIntro3_1world", 650, 150, tweens=[T(0, 8, x=rel(-90))]),
        Node("FHDIntro3_1rocks1", 0, 200, tweens=[T(0, 8, x=rel(-90))]),
        Node("FHDIntro3_1rocks2", 130, 450, tweens=[T(0, 8, x=rel(-190))]),
        Node("FHDIntro3_1character", 50, 270, op=0,
             tweens=[T(0, 8, y=rel(-30)), T(2.4, 4.4, "q", op=1), T(4.8, 6.8, "q", op=0)]),
        Node("FHDIntro3_1character", 250, 290, op=0, tweens=[T(0, 8, y=rel(-30)), T(4.8, 6.8, "q", op=1)]),
    ]), ["FHDIntro3_1bg"]))
    S.append(Scene("3_2", 8, Node(s=0.85, kids=[
        centre_holder([Node("FHDIntro3_2bg"), Node("FHDIntro3_2trees1", 0, 10),
                       Node("FHDIntro3_2character", 450, 393)], move=(-100, -100),
                      tweens=[T(8, 16, centre=True, s=1.1, drift=(0, 170))]),
        centre_holder([Node("FHDIntro3_2trees2", tweens=[T(8, 16, x=40)]),
                       Node("FHDIntro3_2trees3", 750, 0, tweens=[T(8, 16, x=480)])],
                      tweens=[T(8, 16, centre=True, s=1, drift=(0, 100))]),
    ]), ["FHDIntro3_2bg"]))
    # ---- Intro 4
    S.append(Scene("4_1", 0, Node(s=0.9, kids=[
        Node("FHDIntro4_1bg", tweens=[T(0, 8, x=rel(-50))]),
        Node("FHDIntro4_1overlay", 0, 300, tweens=[T(0, 8, x=rel(-100))]),
    ]), ["FHDIntro4_1bg"]))
    shake = T(8, 16.2, y=rel(0))  # the layer's shake (5 units up and back) is checked with a margin
    S.append(Scene("4_2", 8, Node(s=0.85, tweens=[shake], kids=[
        centre_holder([Node("FHDIntro4_2bg")], move=(-100, -100),
                      tweens=[T(8, 16, centre=True, s=1.1, drift=(0, 170))]),
        centre_holder([Node("FHDIntro4_2overlay", 200, 0)], tweens=[T(8, 16, centre=True, s=1, drift=(0, 100))]),
    ]), ["FHDIntro4_2bg"]))
    S.append(Scene("4_3", 16, Node(x=-50, s=0.85, kids=[
        centre_holder([Node("FHDIntro4_3bg", 70, 0)], move=(-100, -100),
                      tweens=[T(16, 24, centre=True, s=1.15, drift=(0, 170))]),
        centre_holder([Node("FHDIntro4_3rocas", 0, 250, tweens=[T(16, 24, "q", y=rel(-70))]),
                       Node("FHDIntro4_3lobo2", 260, 100, tweens=[T(16, 24, "q", y=rel(-100))]),
                       Node("FHDIntro4_3lobo1", 0, 150, tweens=[T(16, 24, "q", y=rel(-150))])],
                      tweens=[T(16, 24, centre=True, s=1.25, drift=(0, 100))]),
        centre_holder([Node("FHDIntro4_3overlay", 100, 380)], tweens=[T(16, 24, centre=True, s=1.2, drift=(0, 100))]),
    ]), ["FHDIntro4_3bg"]))
    # ---- Intro 5
    S.append(Scene("5_1", 0, Node(s=0.85, tweens=[T(0, 8, centre=True, s=1.2)], kids=[
        Node("FHDIntro5_1bg"),
        Node("FHDIntro5_1overlay", 250, 100, tweens=[T(0, 8, y=rel(80))]),
    ]), ["FHDIntro5_1bg"]))
    S.append(Scene("5_2", 8, Node(s=0.85, kids=[
        centre_holder([Node("FHDIntro5_2bg")], tweens=[T(8, 16, centre=True, s=1.1, drift=(0, 170))]),
        centre_holder([Node("FHDIntro5_2roca1", 300, 320)], tweens=[T(8, 16, centre=True, s=0.95, drift=(0, 80))]),
        centre_holder([Node("FHDIntro5_2roca2", -50, 350)], tweens=[T(8, 16, centre=True, s=1, drift=(0, 100))]),
    ]), ["FHDIntro5_2bg"]))
    # ---- Ending
    S.append(Scene("6_1", 0, Node(s=0.85, tweens=[T(0, 8, centre=True, s=1.2)], kids=[
        Node("FHDIntro6_1bg"),
        Node("FHDIntro6_1lobo", 350, 100, tweens=[T(0, 8, centre=True, s=0.5, rot=10, drift=(150, 0))]),
        Node("FHDIntro6_1piedras", 0, 100, tweens=[T(0, 8, y=rel(-180))]),
        Node("FHDIntro6_1rocas", 0, 0, tweens=[T(0, 8, x=rel(80))]),
        Node("FHDIntro6_1character", 150, 240, tweens=[T(0, 8, x=rel(80))]),
    ]), ["FHDIntro6_1bg"]))
    S.append(Scene("6_2", 8, Node(s=0.85, tweens=[T(8, 16, centre=True, s=1, drift=(-100, 0))], kids=[
        Node(kids=[Node("FHDIntro6_2bg")], tweens=[T(8, 16, x=rel(50))]),
        Node(kids=[Node("FHDIntro6_2character", 100, 320)], tweens=[T(8, 16, x=rel(120))]),
        Node(kids=[Node("FHDIntro6_2rocas", -100, 0)], tweens=[T(8, 16, x=rel(200))]),
    ]), ["FHDIntro6_2bg"]))
    # ---- Credits: the layer shrinks about its top-left corner from 1.15 to 0.85 in 60 s; the
    # moon drifts across for 72 s.
    S.append(Scene("credits", 0, Node(s=1.15, tweens=[T(0, 60, s=0.85)], kids=[
        Node("FHDCreditsBG"),
        Node("FHDCreditsMoon", -200, 0, tweens=[T(0, 72, x=150)]),
    ]), ["FHDCreditsBG"]))
    S[-1].t1 = 72
    return S


def prepare(sizes):
    model = Model(sizes)
    all_scenes = scenes()
    for sc in all_scenes:
        _prescale(model, sc.layer)
        model._cache.clear()
    return model, all_scenes


# Picture sizes in stage units: width, height. The backgrounds are sized by the model (see
# check_story.py); the other pictures by what they show and where the tables put them.
SIZES = {
    "FHDIntro1_1bg": (970, 620), "FHDIntro1_1character": (120, 170), "FHDIntro1_1trees": (980, 630),
    "FHDIntro1_2bg": (960, 600), "FHDIntro1_2world1": (600, 600), "FHDIntro1_2world2": (300, 300),
    "FHDIntro1_2flowers": (260, 200), "FHDIntro1_2character": (110, 140),
    "FHDIntro1_3bg": (975, 590), "FHDIntro1_3character1": (520, 420), "FHDIntro1_3character2": (240, 320),
    "FHDIntro1_3character3": (200, 260), "FHDIntro1_3thorn": (975, 590),
    "FHDIntro2_1bg": (955, 610), "FHDIntro2_1character": (260, 130), "FHDIntro2_1world": (900, 330),
    "FHDIntro2_2bg": (950, 575), "FHDIntro2_2character": (140, 170), "FHDIntro2_2spider1": (220, 360),
    "FHDIntro2_2spider2": (160, 420), "FHDIntro2_2stones1": (400, 500), "FHDIntro2_2stones2": (1000, 600),
    "FHDIntro3_1bg": (955, 610), "FHDIntro3_1character": (260, 140), "FHDIntro3_1rocks1": (700, 420),
    "FHDIntro3_1rocks2": (1030, 170), "FHDIntro3_1world": (260, 260),
    "FHDIntro3_2bg": (1000, 1200), "FHDIntro3_2character": (120, 150), "FHDIntro3_2trees1": (1000, 700),
    "FHDIntro3_2trees2": (300, 1100), "FHDIntro3_2trees3": (300, 1100),
    "FHDIntro4_1bg": (950, 545), "FHDIntro4_1overlay": (1050, 250),
    "FHDIntro4_2bg": (1000, 1200), "FHDIntro4_2overlay": (700, 600),
    "FHDIntro4_3bg": (1000, 950), "FHDIntro4_3overlay": (900, 300), "FHDIntro4_3rocas": (800, 400),
    "FHDIntro4_3lobo1": (300, 300), "FHDIntro4_3lobo2": (300, 300),
    "FHDIntro5_1bg": (950, 575), "FHDIntro5_1overlay": (300, 300),
    "FHDIntro5_2bg": (1000, 1000), "FHDIntro5_2roca1": (700, 400), "FHDIntro5_2roca2": (600, 400),
    "FHDIntro6_1bg": (950, 575), "FHDIntro6_1character": (200, 240), "FHDIntro6_1lobo": (300, 300),
    "FHDIntro6_1piedras": (950, 600), "FHDIntro6_1rocas": (950, 575),
    "FHDIntro6_2bg": (950, 575), "FHDIntro6_2character": (150, 190), "FHDIntro6_2rocas": (1100, 575),
    "FHDCreditsBG": (950, 575), "FHDCreditsMoon": (200, 200), "FHDCreditsMoon2": (200, 200),
    # The loading screen, in the units of its container (drawn at 0.85).
    "BGImg": (1130, 570), "BarBG": (365, 35), "BarOver": (360, 30), "MaskBG": (360, 30), "Logo": (334, 250),
}


if __name__ == "__main__":
    # The size table of tests/catalogue (the story pictures' sizes), to paste there when a
    # size changes here.
    for name, (w, h) in SIZES.items():
        print(f'      {{"{name}", {{{w}, {h}}}}},')
