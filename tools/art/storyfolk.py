"""The figures of the story pictures, drawn large: the girl in her red hooded cape, the wolf,
the spider, the crow. Each function returns SVG text for one figure standing with its feet
(or its base) at (x, y), `h` units tall, facing right unless `flip`.

They share the look of the play screen's figures (tools/figures): the same cape reds, skin,
wolf fur and ink outline, with the outline a little heavier because they are shown larger.
"""

from svgkit import circle, ellipse, group, mix, n, path, pt, smooth_d

INK = "#24163a"
GIRL = dict(cape="#e3122b", cape_hi="#ff5060", cape_dark="#a00c24", lining="#7a0a20",
            skin="#ffdcc4", skin_dark="#f0b89c", cheek="#f28a94", hair="#6b3a26",
            dress="#fff3e0", dress_dark="#e6cdb0", leg="#3b2540", shoe="#5c2a1c", basket="#b07a3c")
WOLF = dict(fur="#5a6482", dark="#363c58", light="#8e98b6", belly="#aab2ca", eye="#ffd23a",
            nose="#161222", tooth="#f4f0ff", mouth="#5a1a2a")


def _place(items, x, y, k, flip=False, rot=0):
    sx = -k if flip else k
    r = f" rotate({n(rot)})" if rot else ""
    return group(items, transform=f"translate({n(x)} {n(y)}){r} scale({sx:.4f} {k:.4f})")


def girl(x, y, h, pose="walk", flip=False, rot=0, outline=INK, sw=2.2):
    """The heroine, feet at (x, y). Drawn in a 100-unit-tall box (feet at 0, hood top at -100)
    and scaled to h. Poses: walk, run, stand, scared, back (seen from behind), sit."""
    P = GIRL
    k = h / 100.0
    w = sw / k
    it = []
    if pose == "back":
        # Seen from behind: legs, the dress's hem under the cape, the hood's soft point up.
        it.append(path(f"M{pt(-7, -14)}L{pt(-8, -3)}L{pt(-2, -3)}L{pt(-1, -14)}Z", fill=P["leg"], stroke=outline, sw=w))
        it.append(path(f"M{pt(2, -14)}L{pt(4, -3)}L{pt(10, -3)}L{pt(8, -14)}Z", fill=P["leg"], stroke=outline, sw=w))
        it.append(ellipse(-5, -2, 5, 2.6, fill=P["shoe"], stroke=outline, sw=w))
        it.append(ellipse(7, -2, 5, 2.6, fill=P["shoe"], stroke=outline, sw=w))
        it.append(path(smooth_d([(-15, -30), (15, -30), (17, -16), (0, -13), (-17, -16)]), fill=P["dress"], stroke=outline,
                       sw=w))
        cape = smooth_d([(0, -62), (12, -58), (17, -40), (22, -24), (0, -19), (-22, -24), (-17, -40), (-12, -58)])
        it.append(path(cape, fill=P["cape"], stroke=outline, sw=w))
        it.append(path(f"M{pt(-6, -50)}Q{pt(-10, -36)} {pt(-13, -23)}M{pt(7, -50)}Q{pt(11, -36)} {pt(14, -23)}",
                       fill="none", stroke=P["cape_dark"], sw=w * 1.1))
        hood = smooth_d([(0, -96), (12, -84), (14, -70), (8, -60), (-8, -60), (-14, -70), (-12, -84)])
        it.append(path(hood, fill=P["cape"], stroke=outline, sw=w))
        it.append(path(smooth_d([(-6, -90), (0, -94), (6, -88), (0, -86)]), fill=P["cape_hi"], fop=0.5))
        it.append(path(f"M{pt(0, -94)}Q{pt(-2, -80)} {pt(0, -62)}", fill="none", stroke=P["cape_dark"], sw=w))
        return _place(it, x, y, k, flip, rot)
    stride = {"walk": 9, "run": 16, "stand": 2, "scared": 3, "sit": 0}.get(pose, 6)
    lean = {"run": 8, "walk": 3, "scared": -6}.get(pose, 0)
    # Legs and shoes.
    for dx, col in ((-stride, mix(P["leg"], "#000000", 0.25)), (stride, P["leg"])):
        it.append(path(f"M{pt(dx * 0.2 - 3, -30)}L{pt(dx - 3.5, -5)}L{pt(dx + 2.5, -5)}L{pt(dx * 0.2 + 4, -30)}Z",
                       fill=col, stroke=outline, sw=w))
        it.append(path(f"M{pt(dx - 5, -6)}Q{pt(dx - 5, 0.5)} {pt(dx + 2, 0.5)}L{pt(dx + 7, 0.5)}"
                       f"Q{pt(dx + 8, -4)} {pt(dx + 2.5, -6)}Z", fill=P["shoe"], stroke=outline, sw=w))
    # Cape behind, streaming back.
    tail = -34 - stride * 0.9
    cape = smooth_d([(lean - 2, -80), (lean - 14, -70), (tail + 6, -46), (tail, -22), (tail + 12, -26),
                     (-4, -30), (lean + 2, -60)])
    it.append(path(cape, fill=P["cape_dark"], stroke=outline, sw=w))
    # Dress.
    dress = smooth_d([(lean - 9, -64), (lean + 7, -64), (12, -36), (14, -27), (0, -24), (-13, -27), (-11, -38)])
    it.append(path(dress, fill=P["dress"], stroke=outline, sw=w))
    it.append(path(f"M{pt(-12, -29)}Q{pt(0, -25)} {pt(13, -29)}", fill="none", stroke="#c2455a", sw=w * 1.2))
    # Cape over the shoulders.
    it.append(path(smooth_d([(lean - 12, -74), (lean + 8, -74), (lean + 12, -58), (lean + 2, -52), (lean - 16, -54)]),
                   fill=P["cape"], stroke=outline, sw=w))
    # Arms: a basket in the front hand unless scared (both hands up to the face).
    if pose == "scared":
        it.append(path(f"M{pt(lean + 6, -66)}Q{pt(lean + 16, -66)} {pt(lean + 15, -78)}", fill="none",
                       stroke=P["skin_dark"], sw=5))
        it.append(circle(lean + 15, -79, 3.6, fill=P["skin"], stroke=outline, sw=w))
    elif pose != "sit":
        swing = stride * 0.5
        it.append(path(f"M{pt(lean + 4, -64)}Q{pt(lean + 8 + swing, -54)} {pt(lean + 10 + swing, -45)}",
                       fill="none", stroke=P["skin_dark"], sw=5))
        bx, by = lean + 11 + swing, -40
        it.append(path(f"M{pt(bx - 9, by - 8)}Q{pt(bx, by - 20)} {pt(bx + 9, by - 8)}", fill="none",
                       stroke=mix(P["basket"], "#000000", 0.3), sw=2.2))
        it.append(path(f"M{pt(bx - 10, by - 8)}L{pt(bx + 10, by - 8)}L{pt(bx + 7, by + 4)}L{pt(bx - 7, by + 4)}Z",
                       fill=P["basket"], stroke=outline, sw=w))
        it.append(circle(bx - 3, by - 9, 3.6, fill="#e0344a", stroke=outline, sw=w * 0.7))
        it.append(circle(bx + 3.5, by - 9.5, 3.2, fill="#f27aa8", stroke=outline, sw=w * 0.7))
    # Head in the hood.
    hx, hy = lean + 2, -84
    hood = smooth_d([(hx + 14, hy - 2), (hx + 10, hy - 12), (hx, hy - 16), (hx - 11, hy - 13), (hx - 19, hy - 10),
                     (hx - 15, hy), (hx - 12, hy + 9), (hx, hy + 13), (hx + 12, hy + 8)])
    it.append(path(hood, fill=P["cape"], stroke=outline, sw=w))
    it.append(circle(hx + 3, hy + 1, 10.5, fill=P["lining"]))
    fx = hx + 4.5
    it.append(circle(fx, hy + 2, 9, fill=P["skin"]))
    it.append(path(smooth_d([(fx - 9, hy + 1), (fx - 6, hy - 6), (fx + 2, hy - 8), (fx + 9, hy - 4),
                             (fx + 4, hy - 4.5), (fx - 2, hy - 3), (fx - 6, hy + 3)]), fill=P["hair"]))
    it.append(path(smooth_d([(hx - 10, hy + 1), (hx - 6, hy - 9), (hx + 4, hy - 12), (hx + 13, hy - 7),
                             (hx + 14, hy - 1), (hx + 10, hy - 5), (hx + 3, hy - 9), (hx - 5, hy - 6)]),
                   fill=P["cape"], stroke=outline, sw=w * 0.7))
    eye_y = hy + 2.5
    if pose == "scared":
        it.append(ellipse(fx + 1, eye_y, 1.6, 2.4, fill=INK))
        it.append(ellipse(fx + 6, eye_y, 1.4, 2.2, fill=INK))
        it.append(ellipse(fx + 3.5, hy + 7.5, 1.6, 2, fill="#a0403c"))
    else:
        it.append(ellipse(fx + 1, eye_y, 1.4, 1.9, fill=INK))
        it.append(ellipse(fx + 6, eye_y, 1.25, 1.8, fill=INK))
        it.append(path(f"M{pt(fx + 2, hy + 7)}Q{pt(fx + 3.6, hy + 8.6)} {pt(fx + 5.2, hy + 7)}", fill="none",
                       stroke="#a0403c", sw=0.9))
    it.append(ellipse(fx - 2, hy + 6, 2, 1.3, fill=P["cheek"], fop=0.7))
    it.append(path(smooth_d([(hx - 8, hy - 10), (hx, hy - 14), (hx + 8, hy - 11), (hx, hy - 12)]), fill="#ffffff",
                   fop=0.3))
    return _place(it, x, y, k, flip, rot)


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
