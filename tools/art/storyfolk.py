"""The figures of the story pictures, drawn large: the girl in her red hooded cape, the wolf,
the spider, the crow. Each function returns SVG text for one figure standing with its feet
(or its base) at (x, y), `h` units tall, facing right unless `flip`.

They share the look of the play screen's figures (tools/figures): the same cape reds, skin,
wolf fur and ink outline, with the outline a little heavier because they are shown larger.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "figures"))

from svgkit import circle, ellipse, group, mix, n, path, pt, smooth_d

INK = "#24163a"
WOLF = dict(fur="#5a6482", dark="#363c58", light="#8e98b6", belly="#aab2ca", eye="#ffd23a",
            nose="#161222", tooth="#f4f0ff", mouth="#5a1a2a")


def _place(items, x, y, k, flip=False, rot=0):
    sx = -k if flip else k
    r = f" rotate({n(rot)})" if rot else ""
    return group(items, transform=f"translate({n(x)} {n(y)}){r} scale({sx:.4f} {k:.4f})")


# The heroine is the play figure (tools/figures/velisse.py): the same parts on the same bones,
# posed here for what each shot tells. A pose gives bone angles in degrees (clockwise; a positive
# leg or arm angle swings it backwards), like the play figure's keyframes, and a face.
_BONES = (  # bone, parent, x, y (the play figure's armature)
    ("body", None, 0, -13.1), ("thighB", "body", -1.2, 0), ("shinB", "thighB", 0, 6), ("thighF", "body", 1.2, 0),
    ("shinF", "thighF", 0, 6), ("chest", "body", 0.5, -1), ("cape", "chest", 0, -7.4),
    ("capeTail", "cape", -1.6, 8.6), ("armB", "chest", -1.2, -6.6), ("armF", "chest", 1.6, -6.6),
    ("head", "chest", 1, -7.8))
_WALK = dict(thighF=-24, shinF=14, thighB=20, shinB=34, armF=26, armB=-22, chest=4, cape=22, capeTail=10)
_RUN = dict(thighF=-44, shinF=80, thighB=24, shinB=34, armF=44, armB=-52, chest=10, head=-3, cape=44,
            capeTail=18)
POSES = {
    "walk": (_WALK, "smile"),
    "run": (_RUN, "smile"),
    # Mid-leap: front knee up, back leg stretched, arms flung forward and back, cape flying.
    "leap": (dict(thighF=-70, shinF=84, thighB=34, shinB=26, armF=-100, armB=120, chest=6, head=-6, cape=64,
                  capeTail=-10), "glad"),
    "stand": (dict(armF=-10, armB=8, cape=6, capeTail=2), "smile"),
    "wonder": (dict(armF=-10, armB=8, cape=8, capeTail=2, head=-8, chest=-2), "worried"),
    # Recoiling: leaning back, a step back, hands up to her face.
    "scared": (dict(thighF=-16, shinF=12, thighB=22, shinB=18, armF=-150, armB=-128, chest=-12, head=-6, cape=14,
                    capeTail=6), "scared"),
    # Walking on while looking back over her shoulder (the head turned round).
    "lookback": (dict(_WALK, head=10), "worried"),
    # Running for her life, looking back at what falls behind her.
    "flee": (dict(_RUN, head=14), "scared"),
    "relieved": (dict(_WALK, armF=-40, armB=-10, head=-10, chest=0, cape=16), "relieved"),
    "triumph": (dict(thighF=-14, thighB=14, shinB=8, armF=-125, armB=125, chest=-4, head=-10, cape=30, capeTail=10),
                "glad"),
    # Seen from behind: the cape and hood over everything, one foot lifted.
    "back": (dict(thighF=-8, shinF=20, thighB=10, shinB=4, armF=-12, armB=12, cape=2), "back"),
}
_TURNED = {"lookback", "flee"}
_serial = [0]


def _posed(parts, bones, angles, order, slot_bone=None, turned=(), scales=None):
    """Parts of a play figure put on its bones in a pose: (defs, body, lowest y). `bones`
    lists (bone, parent, x, y, rest rotation); `angles` adds degrees per bone; `turned`
    bones are mirrored (a head looking back); `scales` stretches bones ((sx, sy))."""
    from figkit import Matrix
    slot_bone = slot_bone or {}
    scales = scales or {}
    world = {}
    for bone, parent, bx, by, rest in bones:
        t = f"translate({n(bx)} {n(by)}) rotate({n(rest + angles.get(bone, 0))})"
        if bone in scales:
            t += f" scale({scales[bone][0]} {scales[bone][1]})"
        if bone in turned:
            t += " scale(-1 1)"
        world[bone] = (world[parent] + " " if parent else "") + t
    low = -1e9
    for name in order:
        m = Matrix.parse(world[slot_bone.get(name, name)])
        b = parts[name].bounds()
        for px, py in ((b.x0, b.y1), (b.x1, b.y1), (b.x0, b.y0), (b.x1, b.y0)):
            low = max(low, m.apply(px, py)[1])
    defs, body = [], []
    for name in order:
        defs += parts[name].defs
        body.append(f'<g transform="{world[slot_bone.get(name, name)]}">' + "".join(parts[name].items) + "</g>")
    return defs, "".join(body), low


def _thinned(text, f):
    return re.sub(r'stroke-width="([0-9.]+)"', lambda m: f'stroke-width="{n(float(m.group(1)) * f)}"', text)


def _rim(figure, col, width):
    """The figure once more in one colour, a little larger: drawn behind it, a rim of light.
    Only its outlined shapes are copied (a fill with a stroke): the silhouette is made of them,
    while unoutlined fills and bare lines (faces, highlights, folds) lie inside it and would only
    cost rasterizing."""
    figure = re.sub(r'<(path|circle|ellipse|rect) (?![^>]*stroke=)[^>]*/>', "", figure)
    figure = re.sub(r'<(path|circle|ellipse|rect) (?=[^>]*fill="none")[^>]*/>', "", figure)
    halo = re.sub(r' (stroke|stroke-width|stroke-linejoin|stroke-linecap|fill-opacity|stroke-opacity|opacity)="[^"]*"',
                  "", figure)
    halo = re.sub(r'fill="(?!none)[^"]*"', f'fill="{col}"', halo)
    return re.sub(r'<(path|circle|ellipse|rect) ',
                  lambda m: f'<{m.group(1)} stroke="{col}" stroke-width="{n(width)}" stroke-linejoin="round" ', halo)


def _figure(defs, body, low, k, sw, heaviest, rim, rim_op, x, y, flip, rot, ground=True):
    thin = min(1.0, sw / (heaviest * k))
    body = _thinned(body, thin)
    items = ["<defs>" + "".join(defs) + "</defs>" if defs else "",
             f'<g transform="translate(0 {n(-low if ground else 0)})">',
             f'<g opacity="{rim_op}">{_rim(body, rim, 2 * sw / k)}</g>' if rim else "", body, "</g>"]
    return _place(items, x, y, k, flip, rot)


def girl(x, y, h, pose="walk", flip=False, rot=0, sw=2.6, tag=None):
    """The heroine, lowest foot at (x, y), facing right unless flip, about h tall from her
    shoes to her hood (43 units in the play figure). `pose` is a key of POSES. Outlines are
    thinned to about `sw` units, the story's line weight at this size, and a warm rim light
    of the cape's highlight keeps her clear of dark grounds (from 100 units tall). `tag` names her gradients (by
    default a serial number)."""
    import velisse as V
    angles, face = POSES[pose]
    P = V.HEROINE
    if tag is None:
        _serial[0] += 1
        tag = f"g{_serial[0]}"
    parts = {
        "capeTail": V.cape_tail(P, tag + "ct"), "cape": V.cape(P, tag + "c"), "armB": V.arm(P, tag + "ab", True),
        "thighB": V.thigh(P, tag + "tb", True), "shinB": V.shin(P, tag + "sb", True), "dress": V.dress(P, tag + "d"),
        "thighF": V.thigh(P, tag + "tf", False), "shinF": V.shin(P, tag + "sf", False),
        "head": V.head(P, tag + "h", face), "armF": V.arm(P, tag + "af", False)}
    order = ["capeTail", "cape", "armB", "thighB", "shinB", "dress", "thighF", "shinF", "head", "armF"]
    if pose == "back":
        # From behind the cape hangs over her back and arms: arms, legs and dress first.
        order = ["armB", "armF", "thighB", "shinB", "thighF", "shinF", "dress", "capeTail", "cape", "head"]
    defs, body, _ = _posed(parts, [b + (0,) for b in _BONES], angles, order, {"dress": "chest"},
                           _TURNED & {pose} and {"head"})
    _, _, low = _posed(parts, [b + (0,) for b in _BONES], angles, ["shinF", "shinB"])
    # Small figures (under 100 units: far off, in the logo, in the credits) go without the rim:
    # at their size it hardly shows, and each would be rasterized twice.
    rim = mix(P["cape_hi"], "#ffffff", 0.3) if h >= 100 else None
    return _figure(defs, body, low, h / 43.0, sw, 1.5, rim, 0.55, x, y, flip, rot)


_WOLF_BONES = (("body", None, 0, -16, 0), ("tail", "body", -14.5, -4, 0), ("legBF", "body", -9, 3.6, 0),
               ("legFF", "body", 9, 3.6, 0), ("head", "body", 13.4, -3, 0), ("jaw", "head", 9.4, 0.9, 0),
               ("mouth", "head", 9.4, 0.9, 0), ("legBN", "body", -11.4, 3.6, 0), ("legFN", "body", 11.8, 3.6, 0))
WOLF_POSES = {
    # Stalking forward, head low, jaws open: the play wolf's snarl held.
    "prowl": dict(head=8, jaw=22, tail=-10, legFN=-14, legFF=10, legBN=12, legBF=-8),
    # Tumbling: legs flung out, jaws wide.
    "tumble": dict(head=-14, jaw=34, tail=30, legFN=-50, legFF=-30, legBN=50, legBF=30),
}


def play_wolf(x, y, h, pose="prowl", flip=False, rot=0, rim=None, sw=2.6):
    """The play screen's wolf (tools/figures/creatures.py), its parts posed, feet at (x, y),
    h tall to its ear tips (35 units in the play figure). `rim` adds a rim of light in
    that colour, the light of the scene (lava, dawn)."""
    import creatures as C
    _serial[0] += 1
    tag = f"w{_serial[0]}"
    parts = {"tail": C._wolf_tail(tag + "t"), "legBF": C._wolf_leg(tag + "bf", True, False),
             "legFF": C._wolf_leg(tag + "ff", True, True), "body": C._wolf_body(tag + "b"),
             "mouth": C._wolf_mouth(tag + "m"), "jaw": C._wolf_jaw(tag + "j"), "head": C._wolf_head(tag + "h"),
             "legBN": C._wolf_leg(tag + "bn", False, False), "legFN": C._wolf_leg(tag + "fn", False, True)}
    order = ["tail", "legBF", "legFF", "body", "mouth", "jaw", "head", "legBN", "legFN"]
    defs, body, _ = _posed(parts, _WOLF_BONES, WOLF_POSES[pose], order)
    _, _, low = _posed(parts, _WOLF_BONES, WOLF_POSES[pose], ["legBF", "legFF", "legBN", "legFN"])
    return _figure(defs, body, low, h / 35.0, sw, 1.4, rim, 0.6, x, y, flip, rot)


_CROW_BONES = (("body", None, 0, 0, 0), ("wingB", "body", 1.6, -3.6, 0), ("tail", "body", -8, -0.6, 0),
               ("head", "body", 7.4, -2.6, 0), ("wingF", "body", 0, -2.6, 0))


def play_crow(x, y, h, flip=False, rot=0, rim=None, sw=2.4):
    """The play screen's crow swooping, wings raised, centred on (x, y), h long (40 units)."""
    import creatures as C
    _serial[0] += 1
    tag = f"c{_serial[0]}"
    parts = {"wingB": C._crow_wing(tag + "wb", True), "tail": C._crow_tail(tag + "t"), "body": C._crow_body(tag + "b"),
             "head": C._crow_head(tag + "h"), "wingF": C._crow_wing(tag + "wf", False)}
    order = ["wingB", "tail", "body", "head", "wingF"]
    defs, body, _ = _posed(parts, _CROW_BONES, dict(wingF=-12, wingB=-2, tail=-10, head=12), order)
    return _figure(defs, body, 0, h / 40.0, sw, 1.2, rim, 0.6, x, y, flip, rot, ground=False)


def wolf(x, y, h, pose="prowl", flip=False, eye_glow=True, col=None):
    """A big wolf, feet at (x, y), h tall to the ear tips, facing right. Poses: prowl (low,
    head forward), snarl (head and shoulders rising into view, jaws open)."""
    W = dict(WOLF, **(col or {}))
    k = h / 100.0
    w = 2.4 / k
    it = []
    if pose == "snarl":
        # Head and shoulders rising into view: the scene's menace, big and close.
        sh = smooth_d([(-50, 0), (-46, -40), (-28, -66), (0, -74), (24, -66), (40, -40), (44, 0)])
        it.append(path(sh, fill=W["dark"], stroke=INK, sw=w))
        head = smooth_d([(-24, -60), (-30, -82), (-22, -100), (-4, -104), (14, -98), (40, -86), (62, -80),
                         (66, -70), (56, -60), (40, -56), (20, -50), (0, -46), (-16, -48)])
        it.append(path(head, fill=W["fur"], stroke=INK, sw=w))
        for ex in (-20, 0):
            it.append(path(f"M{pt(ex - 6, -98)}L{pt(ex - 2, -124)}L{pt(ex + 8, -100)}Z", fill=W["fur"], stroke=INK, sw=w))
            it.append(path(f"M{pt(ex - 3, -100)}L{pt(ex - 1, -116)}L{pt(ex + 5, -101)}Z", fill="#7a5a78"))
        it.append(path(f"M{pt(24, -62)}Q{pt(46, -58)} {pt(60, -66)}L{pt(54, -54)}Q{pt(40, -46)} {pt(22, -54)}Z",
                       fill=W["mouth"], stroke=INK, sw=w))
        it.append(path(f"M{pt(30, -62)}L{pt(33, -55)}L{pt(36, -62)}M{pt(44, -63)}L{pt(47, -56)}L{pt(50, -64)}",
                       fill=W["tooth"], stroke=INK, sw=w * 0.5))
        it.append(ellipse(64, -78, 4, 3, fill=W["nose"]))
        if eye_glow:
            it.append(circle(16, -84, 9, fill=W["eye"], fop=0.3))
        it.append(path(f"M{pt(10, -86)}Q{pt(16, -90)} {pt(22, -85)}Q{pt(16, -81)} {pt(10, -86)}Z", fill=W["eye"],
                       stroke=INK, sw=w * 0.6))
        it.append(path(f"M{pt(8, -92)}L{pt(24, -87)}", fill="none", stroke=INK, sw=w * 1.2))
        it.append(path(smooth_d([(-30, -10), (-20, -40), (0, -50), (-6, -20)]), fill=W["light"], fop=0.35))
        return _place(it, x, y, k, flip)
    # Prowling: long low body, head forward and low, bushy tail down, like the play screen's
    # wolf but large.
    leg_dark = mix(W["dark"], "#000000", 0.2)
    for lx, far, bend in ((-36, True, 4), (-22, False, -3), (22, True, 3), (36, False, -4)):
        c = leg_dark if far else W["fur"]
        it.append(path(smooth_d([(lx - 7, -36), (lx - 6 + bend, -18), (lx - 4, -3), (lx + 5, -3), (lx + 4 + bend, -18),
                                 (lx + 7, -36)], closed=False, tension=0.6) + "Z", fill=c, stroke=INK, sw=w))
        it.append(ellipse(lx + 1.5, -2.5, 6.5, 3.2, fill=c, stroke=INK, sw=w))
    tail = smooth_d([(-44, -44), (-62, -40), (-80, -26), (-88, -10), (-76, -14), (-70, -6), (-62, -22), (-46, -32)])
    it.append(path(tail, fill=W["fur"], stroke=INK, sw=w))
    it.append(path(smooth_d([(-80, -24), (-88, -10), (-76, -14), (-72, -20)]), fill=W["light"]))
    body = smooth_d([(-48, -44), (-34, -58), (0, -62), (30, -62), (46, -50), (44, -32), (24, -28), (0, -30), (-30, -28),
                     (-46, -32)])
    it.append(path(body, fill=W["fur"], stroke=INK, sw=w))
    it.append(path(smooth_d([(-40, -52), (-20, -60), (10, -62), (34, -60), (10, -56), (-20, -54)]), fill=W["dark"], fop=0.8))
    it.append(path(smooth_d([(-30, -31), (0, -33), (26, -31), (0, -38)]), fill=W["belly"], fop=0.6))
    # Chest ruff.
    it.append(path(f"M{pt(34, -58)}L{pt(44, -50)}L{pt(40, -46)}L{pt(48, -42)}L{pt(42, -38)}L{pt(46, -32)}L{pt(34, -34)}Z",
                   fill=W["light"], stroke=INK, sw=w * 0.8))
    head = smooth_d([(34, -62), (42, -76), (56, -80), (70, -72), (86, -64), (96, -60), (94, -53), (80, -50), (64, -48),
                     (48, -46)])
    it.append(path(head, fill=W["fur"], stroke=INK, sw=w))
    it.append(path(smooth_d([(70, -58), (86, -57), (95, -56), (82, -51), (66, -50)]), fill=W["light"], fop=0.8))
    for ex, ey, k2 in ((46, -74, 1.0), (56, -77, 0.85)):
        it.append(path(f"M{pt(ex - 5 * k2, ey + 2)}L{pt(ex - 1, ey - 18 * k2)}L{pt(ex + 7 * k2, ey)}Z", fill=W["fur"],
                       stroke=INK, sw=w))
        it.append(path(f"M{pt(ex - 2.5 * k2, ey)}L{pt(ex - 0.5, ey - 12 * k2)}L{pt(ex + 4 * k2, ey - 1)}Z", fill="#7a5a78"))
    it.append(path(f"M{pt(78, -51)}Q{pt(86, -47)} {pt(94, -52)}", fill="none", stroke=INK, sw=w))
    it.append(path(f"M{pt(84, -50)}L{pt(86, -46)}L{pt(88, -50)}Z", fill=W["tooth"], stroke=INK, sw=w * 0.4))
    it.append(ellipse(96, -59, 3.4, 2.6, fill=W["nose"]))
    if eye_glow:
        it.append(circle(66, -66, 8, fill=W["eye"], fop=0.25))
    it.append(path(f"M{pt(61, -66)}Q{pt(66, -70)} {pt(71, -66)}Q{pt(66, -63)} {pt(61, -66)}Z", fill=W["eye"], stroke=INK,
                   sw=w * 0.5))
    it.append(circle(66.5, -66.2, 1.2, fill=INK))
    it.append(path(f"M{pt(59, -71)}L{pt(72, -68)}", fill="none", stroke=INK, sw=w * 1.1))
    return _place(it, x, y, k, flip)


def spider(x, y, r, thread_top=None, col="#33242e", hi="#86687a", eye="#ffe6c0"):
    """A hanging spider centred at (x, y), body radius r, on a thread from thread_top."""
    it = []
    if thread_top is not None:
        it.append(path(f"M{pt(x, thread_top)}L{pt(x, y - r)}", fill="none", stroke="#e8e2d4", sw=max(1.5, r * 0.08),
                       op=0.8))
    legs = ""
    for side in (-1, 1):
        for i, (a, b) in enumerate(((-0.7, -1.4), (-0.2, -0.9), (0.3, 0.2), (0.7, 1.0))):
            kx, ky = x + side * r * 1.5, y + r * a
            legs += f"M{pt(x + side * r * 0.6, y + r * a * 0.4)}Q{pt(kx, ky - r * 0.8)} {pt(x + side * r * 2.1, y + r * b + r * 0.6)}"
    it.append(path(legs, fill="none", stroke=INK, sw=r * 0.22))
    it.append(path(legs, fill="none", stroke=col, sw=r * 0.12))
    it.append(ellipse(x, y + r * 0.4, r * 0.95, r * 1.1, fill=col, stroke=INK, sw=max(1.5, r * 0.08)))
    it.append(circle(x, y - r * 0.55, r * 0.6, fill=mix(col, hi, 0.3), stroke=INK, sw=max(1.5, r * 0.08)))
    it.append(path(f"M{pt(x - r * 0.4, y + r * 0.2)}Q{pt(x, y + r * 0.9)} {pt(x + r * 0.4, y + r * 0.2)}",
                   fill="none", stroke=hi, sw=r * 0.12, op=0.8))
    for ex in (-0.22, 0.22):
        it.append(circle(x + ex * r, y - r * 0.6, r * 0.13, fill=eye))
    return "\n".join(it)


def crow(x, y, h, flip=False, col="#2a2e44", sheen="#55598a", beak="#c9a24a"):
    """A crow swooping down, wings up, centred on (x, y), h tall."""
    k = h / 100.0
    w = 2.2 / k
    it = [path(smooth_d([(-10, 0), (-46, -40), (-70, -44), (-50, -20), (-30, 4)]), fill=col, stroke=INK, sw=w),
          path(smooth_d([(6, -4), (36, -46), (64, -50), (48, -22), (20, 6)]), fill=col, stroke=INK, sw=w),
          path(smooth_d([(-22, 6), (0, -8), (22, 4), (14, 18), (-6, 30), (-18, 22)]), fill=col, stroke=INK, sw=w),
          path(smooth_d([(-6, 28), (-14, 48), (0, 44), (8, 50), (6, 26)]), fill=col, stroke=INK, sw=w),
          circle(14, 0, 11, fill=col, stroke=INK, sw=w),
          path(f"M{pt(22, -3)}L{pt(38, 4)}L{pt(22, 6)}Z", fill=beak, stroke=INK, sw=w * 0.7),
          circle(16, -2, 2.4, fill="#ffd23a"),
          path(smooth_d([(-40, -36), (-20, -14), (-30, -30)]), fill=sheen, fop=0.6),
          path(smooth_d([(30, -38), (20, -10), (40, -34)]), fill=sheen, fop=0.6)]
    return _place(it, x, y, k, flip)
