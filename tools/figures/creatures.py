"""The creatures: "wolf", "crow", "widow", "wasp", "bat", "tarantula" (red set) and "Red_bee"
(wickfen set). Darker and cooler than the heroine, each with a clear dark outline.

Sizes, in stage units as the game draws them (scale in brackets), against their circles:
- wolf (0.6): a prowling wolf, feet on the origin, 38 from nose to tail tip and 21 tall to
  the ear tips. Circle radius 10 at its feet: the body's lower half, where her feet meet it.
- crow (0.6): flying right, 24 long with its tail, 18 tall at full stroke, centred on the
  origin. Circle radius 7: the body.
- widow (0.8): a black widow seen from above, head up (out of the planet: it climbs head
  first). Body 12 wide and 22 long centred on the origin, legs to 37 across. Circle radius 10.
- wasp (0.8): side view facing right, 29 long with antennae and sting, centred on the origin.
  Killing circle radius 10: the body.
- bat (1.0): face turned right, body 11 wide, wings 44 from tip to tip spread, 36 raised.
  Circle radius 15.
- tarantula (0.8): hanging head down on its silk, body 17 wide and 27 tall centred on the
  origin, legs to 41 across. Circle radius 20. The silk rises 90 units and fades out.
- Red_bee (1.0, no animation started): a small dusky-red bee, 19 long, centred on the origin.
"""

from figkit import Armature, Part, mix, polar, pt, smooth_d

INK = "#24163a"

# Every creature has a rim: its whole silhouette once more behind it, grown a little, in white
# on the sheet. The game tints the rim slots ("...Rim") with its chapter's light, so a dark
# creature keeps its edge on the navy woods, the basalt and the cave as on the bright skies.
RIM = "#ffffff"


def _mirror(a, prefix, parent, joints):
    """Right-side limbs and their mirror images: bones prefix+R<i> and prefix+L<i>. A left bone
    is scaled by -1 across, so the right-hand part drawn on it points left, and its rotations
    turn the other way: animate it with the negated angles."""
    for i, (x, y, rot) in enumerate(joints):
        a.bone(f"{prefix}R{i}", parent, x=x, y=y, rotation=rot)
        a.bone(f"{prefix}L{i}", parent, x=-x, y=y, rotation=-rot, scaleX=-1)


# ------------------------------------------------------------------ wolf

WOLF = dict(fur="#5a6482", dark="#363c58", light="#8e98b6", belly="#aab2ca", eye="#ffd23a",
            ear="#7a5a78", nose="#161222", tooth="#f4f0ff", rim="#b8c0ee")


def _wolf_leg(name, far, front):
    """From the hip or shoulder (origin) down to the paw on the ground at y 12.4."""
    p = Part(name)
    W = WOLF
    col = W["dark"] if far else W["fur"]
    if front:
        d = smooth_d([(-2.6, -1.2), (2.4, -1.4), (2, 5), (1.6, 9), (4, 10.2), (4, 11.7), (-1.4, 11.7),
                      (-1.5, 8.4), (-2.4, 4)])
    else:
        d = smooth_d([(-3.8, -1.6), (3.4, -1.2), (3, 4.2), (0.8, 7.6), (1.8, 10.2), (3.8, 10.6), (3.8, 11.7),
                      (-2, 11.7), (-2.2, 9), (-1.6, 6.8), (-3.9, 3.2)])
    p.path(d, fill=p.linear(0, 0, 0, 12, [(0, col), (1, mix(col, INK, 0.35))]), stroke=INK, sw=1.3)
    p.path(f"M{pt(0.6, 11.7)}L{pt(0.9, 10.6)}M{pt(2.2, 11.7)}L{pt(2.4, 10.8)}", stroke=INK, sw=0.6)
    return p


def _wolf_body(name):
    p = Part(name)
    W = WOLF
    d = smooth_d([(15, -4.4), (11.6, -8.8), (4, -9.6), (-5, -9.2), (-12.4, -7.6), (-16, -2.5), (-14.6, 4.2),
                  (-8, 6.4), (0, 5.2), (8, 6.6), (14, 4.2), (16.4, 0)])
    p.path(d, fill=p.linear(0, -10, 0, 7, [(0, W["dark"]), (0.45, W["fur"]), (1, W["light"])]), stroke=INK, sw=1.5)
    # Hackles along the back, a pale belly, the shoulder's fur.
    tufts = smooth_d([(-12, -7.2), (-9, -11), (-7.4, -8.8), (-4, -12.4), (-2.2, -9.4), (1.4, -12.2), (3, -9.2),
                      (6.4, -11.4), (7.6, -8.6), (11, -9.6), (12, -7.4), (4, -8.2)])
    p.path(tufts, fill=W["dark"], stroke=INK, sw=1.1)
    p.path(smooth_d([(-9, 4.4), (-2, 3.4), (6, 4.6), (11, 2.8), (8, 5.8), (0, 5.2), (-7, 6)]), fill=W["belly"], fop=0.8)
    p.path(f"M{pt(8, -3)}Q{pt(10.5, 1)} {pt(9, 5)}", stroke=W["dark"], sw=1, sop=0.7)
    return p


def _wolf_head(name):
    """Round the neck joint (origin): head low and forward, a long snout pointing right."""
    p = Part(name)
    W = WOLF
    # Far ear, then the head, then the near ear.
    p.path(smooth_d([(-1.8, -7), (0.2, -15), (2.8, -7.4)], tension=0.45), fill=W["dark"], stroke=INK, sw=1.1)
    d = smooth_d([(-4.4, -2.6), (-2.6, -7.4), (3, -8.6), (7, -6.6), (12, -4.8), (17.2, -3.6), (17.8, -1.6),
                  (15, 0.2), (9, 1.2), (3.6, 4.4), (-2.6, 4)])
    p.path(d, fill=p.linear(0, -9, 0, 4, [(0, W["fur"]), (1, W["light"])]), stroke=INK, sw=1.4)
    p.path(smooth_d([(7.4, -6.2), (12, -4.6), (16.6, -3.6), (12, -3.6)]), fill=W["dark"], fop=0.8)
    p.path(smooth_d([(2, -7.2), (5, -16), (7.8, -6.2)], tension=0.45), fill=W["fur"], stroke=INK, sw=1.2)
    p.path(smooth_d([(3.6, -7.6), (5, -13), (6.6, -7.2)], tension=0.45), fill=W["ear"])
    # Brow ridge over a narrow glowing eye.
    p.glow(6.8, -4.4, 3.6, W["eye"], 0.6)
    p.path(smooth_d([(4.4, -4.6), (6.4, -5.6), (9, -4.4), (6.8, -3.2)]), fill="#fff4b0")
    p.path(smooth_d([(4.8, -4.5), (6.5, -5.2), (8.6, -4.3), (6.7, -3.5)]), fill=W["eye"])
    p.ellipse(6.8, -4.35, 0.5, 0.8, fill=INK)
    p.path(f"M{pt(3.6, -6.4)}L{pt(9.8, -4.8)}", stroke=INK, sw=1.2)
    p.ellipse(17.2, -2.7, 1.5, 1.15, fill=W["nose"])
    p.path(f"M{pt(9.4, 0.9)}Q{pt(12.6, 0.2)} {pt(15, 0.2)}", stroke=INK, sw=0.8)
    # Cheek ruff.
    p.path(smooth_d([(-3.6, 1.2), (-5.8, 4.8), (-1.4, 3.6), (0.4, 6.4), (2.6, 3.4)]), fill=W["light"], stroke=INK, sw=1)
    return p


def _wolf_jaw(name):
    """The lower jaw from its hinge (origin), with a fang."""
    p = Part(name)
    W = WOLF
    p.path(smooth_d([(-1, -1.2), (5, -0.8), (7.6, -0.6), (7, 1.4), (3, 2.4), (-0.6, 1.8)]),
           fill=mix(W["fur"], W["dark"], 0.3), stroke=INK, sw=1.1)
    p.path(f"M{pt(5.6, -0.7)}L{pt(6.2, -2.8)}L{pt(6.8, -0.6)}Z", fill=W["tooth"], stroke=INK, sw=0.5)
    return p


def _wolf_mouth(name):
    """The inside of the mouth, behind the jaw: it shows when the jaw drops in a snarl."""
    p = Part(name)
    p.path(smooth_d([(-0.6, -1.4), (4, -1.8), (8, -1.2), (8.2, 1.2), (3, 1.8), (-0.6, 1.2)]), fill="#3a1626")
    p.path(f"M{pt(2.4, -1.5)}L{pt(2.9, 0.2)}L{pt(3.4, -1.5)}Z", fill=WOLF["tooth"])
    return p


def _wolf_tail(name):
    p = Part(name)
    W = WOLF
    d = smooth_d([(1.4, -1.6), (-4, -3.8), (-10.4, -2.6), (-15.4, 1.4), (-17.6, 5.6), (-14, 4.2), (-10, 4),
                  (-5, 3.4), (0.6, 2.6)])
    p.path(d, fill=p.linear(0, -4, -16, 5, [(0, W["fur"]), (0.7, W["dark"]), (1, W["light"])]), stroke=INK, sw=1.3)
    p.path(smooth_d([(-14.6, 1.6), (-17.4, 5.4), (-13.8, 3.6)]), fill=W["light"])
    return p


def wolf():
    a = Armature("wolf")
    a.bone("body", y=-16)
    a.bone("tail", "body", x=-14.5, y=-4)
    a.bone("legBF", "body", x=-9, y=3.6)
    a.bone("legFF", "body", x=9, y=3.6)
    a.bone("head", "body", x=13.4, y=-3)
    a.bone("jaw", "head", x=9.4, y=0.9)
    a.bone("mouth", "head", x=9.4, y=0.9)
    a.bone("legBN", "body", x=-11.4, y=3.6)
    a.bone("legFN", "body", x=11.8, y=3.6)
    a.slot("tail", "tail", _wolf_tail("tail"))
    a.slot("legBF", "legBF", _wolf_leg("legBackFar", True, False))
    a.slot("legFF", "legFF", _wolf_leg("legFrontFar", True, True))
    a.slot("body", "body", _wolf_body("body"))
    a.slot("mouth", "mouth", _wolf_mouth("mouth"))
    a.slot("jaw", "jaw", _wolf_jaw("jaw"))
    a.slot("head", "head", _wolf_head("head"))
    a.slot("legBN", "legBN", _wolf_leg("legBackNear", False, False))
    a.slot("legFN", "legFN", _wolf_leg("legFrontNear", False, True))
    a.rim(RIM, 1.5, alpha=0.85, skip=("mouth",))

    # Crouched and watching: slow breaths, tail swishing, a snarl at the end of each breath.
    idle = a.animation("wolf-idle", 1.6, loop=True, fade_in=0.1)
    idle.keys("body", "scaleY", [(0, 1), (0.8, 1.045), (1.6, 1)])
    idle.keys("body", "y", [(0, 0), (0.8, -0.5), (1.6, 0)])
    idle.keys("head", "rotation", [(0, 0), (0.8, -4), (1.1, 2), (1.6, 0)])
    idle.keys("jaw", "rotation", [(0, 0), (0.9, 0), (1.1, 20), (1.35, 17), (1.6, 0)])
    idle.keys("tail", "rotation", [(0, -6), (0.4, 8), (0.8, -6), (1.2, 8), (1.6, -6)])
    for leg, amp in (("legFN", 2), ("legFF", -2), ("legBN", -2), ("legBF", 2)):
        idle.keys(leg, "rotation", [(0, 0), (0.8, amp), (1.6, 0)])
    return a


# ------------------------------------------------------------------ crow

CROW = dict(body="#2a2e44", sheen="#55598a", dark="#171a2a", beak="#c9a24a", beak_dark="#8a6a2a",
            eye="#ffe98a", rim="#b4b8ee")


def _crow_wing(name, far):
    """From the shoulder (origin), feathers fanning upwards and back."""
    p = Part(name)
    C = CROW
    col = C["dark"] if far else C["body"]
    d = smooth_d([(-2.6, 1.2), (-4.6, -5), (-6, -11), (-8.6, -17.6), (-6, -16.4), (-5.4, -18.6), (-2.8, -16),
                  (-1.8, -17.4), (0.2, -13.4), (1.6, -12.8), (2.8, -7), (2.6, 0)])
    p.path(d, fill=p.linear(0, 0, -6, -17, [(0, col), (1, C["sheen"] if not far else col)]), stroke=INK, sw=1.2)
    if not far:
        p.path(f"M{pt(-1, -2)}Q{pt(-2.6, -8)} {pt(-5, -14)}M{pt(1, -3)}Q{pt(0.2, -8)} {pt(-1.6, -13)}",
               stroke=C["sheen"], sw=0.8)
    return p


def _crow_body(name):
    p = Part(name)
    C = CROW
    d = smooth_d([(7, -3.2), (3, -5.4), (-4, -4.6), (-9, -1.4), (-8, 2), (-2, 4.4), (5, 4), (8.6, 1)])
    p.path(d, fill=p.linear(0, -5, 0, 4, [(0, C["sheen"]), (0.45, C["body"]), (1, C["dark"])]), stroke=INK, sw=1.3)
    # Tucked feet.
    p.path(f"M{pt(0.6, 4)}L{pt(-1.4, 6.4)}M{pt(2.6, 4)}L{pt(1.2, 6.6)}", stroke=C["beak_dark"], sw=1)
    return p


def _crow_head(name):
    p = Part(name)
    C = CROW
    p.path(f"M{pt(3.4, -2.2)}L{pt(10.6, 0.2)}L{pt(3.6, 1.8)}Z", fill=C["beak"], stroke=INK, sw=1)
    p.path(f"M{pt(3.6, -0.1)}L{pt(9.6, 0.3)}", stroke=C["beak_dark"], sw=0.6)
    p.circle(0, -0.6, 5, fill=p.radial(-1, -2.6, 6, [(0, C["sheen"]), (1, C["body"])]), stroke=INK, sw=1.2)
    p.glow(2, -1.6, 4, C["eye"], 0.65)
    p.circle(2, -1.6, 1.5, fill=C["eye"], stroke=INK, sw=0.5)
    p.circle(2.3, -1.6, 0.65, fill=INK)
    p.path(f"M{pt(-0.2, -3.8)}L{pt(3.8, -2.8)}", stroke=INK, sw=0.9)
    return p


def _crow_tail(name):
    p = Part(name)
    C = CROW
    d = smooth_d([(1, -1.8), (-6, -3.4), (-11.4, -2.6), (-10, -0.4), (-12, 1.6), (-9.6, 2.8), (-5, 2.6), (1, 1.6)])
    p.path(d, fill=C["dark"], stroke=INK, sw=1.1)
    return p


def crow():
    a = Armature("crow")
    a.bone("body")
    a.bone("wingB", "body", x=1.6, y=-3.6)
    a.bone("tail", "body", x=-8, y=-0.6)
    a.bone("head", "body", x=7.4, y=-2.6)
    a.bone("wingF", "body", x=0, y=-2.6)
    a.slot("wingB", "wingB", _crow_wing("wingFar", True))
    a.slot("tail", "tail", _crow_tail("tail"))
    a.slot("body", "body", _crow_body("body"))
    a.slot("head", "head", _crow_head("head"))
    a.slot("wingF", "wingF", _crow_wing("wingNear", False))
    a.rim(RIM, 1.6, alpha=0.85)

    flap = a.animation("crowidle", 0.48, loop=True)
    # Wing down (forward, under the body), then up and back.
    flap.keys("wingF", "rotation", [(0, -20), (0.2, -150), (0.48, -20)], ease="sineInOut")
    flap.keys("wingF", "scaleY", [(0, 1), (0.1, 0.75), (0.2, 1), (0.34, 0.8), (0.48, 1)], ease="sineInOut")
    flap.keys("wingB", "rotation", [(0, -6), (0.2, -120), (0.48, -6)], ease="sineInOut")
    flap.keys("body", "y", [(0, 1.4), (0.2, -1.6), (0.48, 1.4)], ease="sineInOut")
    flap.keys("tail", "rotation", [(0, 6), (0.2, -6), (0.48, 6)], ease="sineInOut")
    flap.keys("head", "rotation", [(0, -3), (0.2, 3), (0.48, -3)], ease="sineInOut")
    return a


# ------------------------------------------------------------------ black widow

WIDOW = dict(shell="#1d1a2c", sheen="#5a5488", dark="#0e0c18", mark="#b02a44", mark_hi="#d8506a",
             eye="#d8d0ff", rim="#bcb4f0")


def _widow_leg(name):
    """A right-hand leg from its joint (origin): out and up to the knee, out and down to the tip."""
    p = Part(name)
    W = WIDOW
    d = f"M{pt(0, 0)}Q{pt(5, -4.6)} {pt(9.6, -4.4)}Q{pt(13, 0)} {pt(16.4, 4.8)}"
    p.path(d, stroke=INK, sw=2.6)
    p.path(d, stroke=W["shell"], sw=1.5)
    p.path(f"M{pt(2.4, -2)}Q{pt(6, -4.3)} {pt(9.2, -4.1)}Q{pt(12, -1.6)} {pt(14.6, 2.2)}", stroke=W["sheen"], sw=0.6)
    p.circle(9.6, -4.4, 1.2, fill=W["shell"], stroke=INK, sw=0.5)
    return p


def _widow_abdomen(name):
    p = Part(name)
    W = WIDOW
    p.ellipse(0, 6.2, 7.2, 8.4, fill=p.radial(-2.4, 3, 10, [(0, W["sheen"]), (0.5, W["shell"]), (1, W["dark"])]),
              stroke=INK, sw=1.3)
    # The hourglass, and a gloss.
    p.path(f"M{pt(-2.6, 2.6)}L{pt(2.6, 2.6)}L{pt(0.5, 6.2)}L{pt(2.6, 9.8)}L{pt(-2.6, 9.8)}L{pt(-0.5, 6.2)}Z",
           fill=W["mark"], stroke=mix(W["mark"], INK, 0.5), sw=0.6)
    p.path(f"M{pt(-1.6, 3.2)}L{pt(0.8, 3.2)}L{pt(-0.2, 5)}Z", fill=W["mark_hi"])
    p.ellipse(-3.2, 2.6, 1.6, 2.6, 25, fill="#ffffff", fop=0.22)
    return p


def _widow_head(name):
    p = Part(name)
    W = WIDOW
    # Fangs, then the head with its eyes.
    p.path(f"M{pt(-1.6, -3)}Q{pt(-2.4, -6)} {pt(-0.8, -7)}M{pt(1.6, -3)}Q{pt(2.4, -6)} {pt(0.8, -7)}",
           stroke=INK, sw=1.6)
    p.ellipse(0, 0, 4.6, 4.2, fill=p.radial(-1, -1.6, 5.6, [(0, W["sheen"]), (1, W["shell"])]), stroke=INK, sw=1.2)
    p.glow(0, -2, 4.6, W["eye"], 0.55)
    for ex, ey, r in ((-1.4, -2.4, 0.8), (1.4, -2.4, 0.8), (-2.6, -1.2, 0.5), (2.6, -1.2, 0.5)):
        p.circle(ex, ey, r, fill=W["eye"])
    return p


def widow():
    a = Armature("widow")
    a.bone("body")
    a.bone("abdomen", "body", y=1)
    a.bone("head", "body", y=-3.2)
    joints = [(3, -4.2, -62), (3.6, -2.4, -22), (3.6, -0.6, 14), (3, 1, 48)]
    _mirror(a, "leg", "body", joints)
    leg = _widow_leg("leg")
    for i in range(4):
        a.slot(f"legL{i}", f"legL{i}", leg)
        a.slot(f"legR{i}", f"legR{i}", leg)
    a.slot("abdomen", "abdomen", _widow_abdomen("abdomen"))
    a.slot("head", "head", _widow_head("head"))
    a.rim(RIM, 0.75, alpha=0.75)

    def legs(anim, table, ease="sineInOut"):
        # table: leg index -> list of (time, right-side rotation offset); the left side mirrors.
        for i, pairs in table.items():
            anim.keys(f"legR{i}", "rotation", pairs, ease=ease)
            anim.keys(f"legL{i}", "rotation", [(t, -v) for t, v in pairs], ease=ease)

    hold = a.animation("widowhold", 1.2, loop=True, fade_in=0.1)
    hold.keys("abdomen", "scaleX", [(0, 1), (0.6, 1.05), (1.2, 1)])
    hold.keys("abdomen", "scaleY", [(0, 1), (0.6, 1.04), (1.2, 1)])
    legs(hold, {i: [(0, 0), (0.3 + 0.15 * i, 5 if i % 2 else -5), (1.2, 0)] for i in range(4)})

    run = a.animation("widowrun", 0.24, loop=True, fade_in=0.05)
    legs(run, {i: [(0, 14 if i % 2 else -14), (0.12, -14 if i % 2 else 14), (0.24, 14 if i % 2 else -14)]
               for i in range(4)})
    run.keys("body", "rotation", [(0, -5), (0.12, 5), (0.24, -5)])
    run.keys("abdomen", "rotation", [(0, 4), (0.12, -4), (0.24, 4)])

    # Out of the ground: reared up, front legs raised and pawing the air.
    up = a.animation("widowup", 0.9, loop=True, fade_in=0.12)
    legs(up, {0: [(0, 4), (0.45, -8), (0.9, 4)],
              1: [(0, 4), (0.45, -4), (0.9, 4)],
              2: [(0, 6), (0.45, 2), (0.9, 6)],
              3: [(0, 10), (0.45, 14), (0.9, 10)]})
    for i in (0, 1):
        for side in "RL":
            up.keys(f"leg{side}{i}", "scaleX", [(0, 1.1), (0.45, 1.18), (0.9, 1.1)])
    up.keys("head", "y", [(0, -0.8), (0.45, -1.8), (0.9, -0.8)])
    up.keys("abdomen", "scaleX", [(0, 1.06), (0.45, 1.1), (0.9, 1.06)])
    up.keys("abdomen", "scaleY", [(0, 1.06), (0.45, 1.1), (0.9, 1.06)])
    up.keys("body", "y", [(0, 0), (0.45, -1), (0.9, 0)])
    return a


# ------------------------------------------------------------------ wasp

WASP = dict(gold="#d9a441", gold_hi="#f0cc6a", gold_dark="#8e6428", stripe="#2a1f38", eye="#3a2a5a",
            wing="#d8ecff")


def _wasp_wing(name, far):
    p = Part(name)
    W = WASP
    d = smooth_d([(0.8, 0.2), (0.4, -4.6), (-2.6, -9.8), (-6.6, -11.6), (-9.4, -9.6), (-8, -5), (-4, -0.8)])
    p.path(d, fill=W["wing"], fop=0.35 if far else 0.5, stroke=mix(INK, W["wing"], 0.35), sw=0.7)
    p.path(f"M{pt(-0.6, -1)}Q{pt(-2.6, -6)} {pt(-6.4, -10.4)}M{pt(-1.6, -0.6)}Q{pt(-5.4, -3.6)} {pt(-8.6, -8)}",
           stroke="#ffffff", sw=0.5, sop=0.6)
    return p


def _wasp_body(name):
    p = Part(name)
    W = WASP
    # Dangling legs, the thorax, the head with a big eye, antennae.
    p.path(f"M{pt(-1, 3)}L{pt(-2.6, 7.4)}M{pt(1, 3.4)}L{pt(0.4, 7.8)}M{pt(3, 3)}L{pt(3.8, 7)}",
           stroke=INK, sw=1)
    p.ellipse(0, 0, 5, 4.4, fill=p.radial(-1, -1.6, 6, [(0, W["gold_hi"]), (0.6, W["gold"]), (1, W["gold_dark"])]),
              stroke=INK, sw=1.2)
    p.path(f"M{pt(-2, -4)}Q{pt(0, -1)} {pt(-1.8, 3.8)}", stroke=W["stripe"], sw=1.4)
    p.path(f"M{pt(8, -4.6)}Q{pt(9.4, -9)} {pt(12.4, -9.6)}M{pt(9.4, -4)}Q{pt(11.6, -7.4)} {pt(14, -7.2)}",
           stroke=INK, sw=0.8)
    p.circle(8.4, -1.4, 4, fill=p.radial(7.6, -2.4, 4.6, [(0, W["gold_hi"]), (1, W["gold"])]), stroke=INK, sw=1.1)
    p.ellipse(9.6, -1.8, 2.1, 2.6, fill=W["eye"], stroke=INK, sw=0.5)
    p.circle(10.1, -2.6, 0.6, fill="#ffffff")
    p.path(f"M{pt(11.4, 0.8)}L{pt(12.8, 1.8)}L{pt(11, 2.2)}", stroke=INK, sw=0.8)
    return p


def _wasp_abdomen(name):
    """From the waist (origin) back and down to the sting."""
    p = Part(name)
    W = WASP
    d = smooth_d([(0.6, -1.6), (-4, -4.4), (-9.6, -3.6), (-13.2, -0.4), (-15.6, 2.6), (-12.4, 3.4), (-6.6, 4),
                  (-1.6, 2.6)])
    p.path(d, fill=p.linear(0, -4, 0, 4, [(0, W["gold_hi"]), (0.5, W["gold"]), (1, W["gold_dark"])]),
           stroke=INK, sw=1.2)
    for x0, x1 in ((-3.4, -5.4), (-7.6, -9.4), (-11.4, -12.8)):
        p.path(smooth_d([(x0, -4.2), (x0 - 2.4, -4.1), (x1 - 1.4, 3.6), (x1 + 1, 3.8)]), fill=W["stripe"])
    p.path(f"M{pt(-15, 2.2)}L{pt(-18.4, 3.6)}L{pt(-14.6, 3.4)}Z", fill=INK, stroke=INK, sw=0.5)
    return p


def wasp():
    a = Armature("wasp")
    a.bone("body", x=3)
    a.bone("wingB", "body", x=0.8, y=-3.8)
    a.bone("abdomen", "body", x=-4, y=0.6)
    a.bone("wingF", "body", x=-0.4, y=-3.4)
    a.slot("wingB", "wingB", _wasp_wing("wingFar", True))
    a.slot("abdomen", "abdomen", _wasp_abdomen("abdomen"))
    a.slot("body", "body", _wasp_body("body"))
    a.slot("wingF", "wingF", _wasp_wing("wingNear", False))
    a.rim(RIM, 1.1, alpha=0.85, skip=("wingB", "wingF"))

    idle = a.animation("waspidle", 0.6, loop=True)
    beat = 0.05
    up, down = [], []
    for i in range(13):
        t = round(i * beat, 3)
        up.append((t, 0 if i % 2 == 0 else -48))
        down.append((t, 1 if i % 2 == 0 else 0.55))
    idle.keys("wingF", "rotation", up, ease="linear")
    idle.keys("wingF", "scaleY", down, ease="linear")
    idle.keys("wingB", "rotation", [(t, v * 0.8) for t, v in up], ease="linear")
    idle.keys("wingB", "scaleY", down, ease="linear")
    idle.keys("body", "y", [(0, 0), (0.3, -1.6), (0.6, 0)], ease="sineInOut")
    idle.keys("abdomen", "rotation", [(0, -4), (0.3, 8), (0.6, -4)], ease="sineInOut")
    return a


# ------------------------------------------------------------------ bat

BAT = dict(fur="#4a3a62", fur_hi="#6c5a8a", dark="#2a2040", wing="#3a2e52", wing_hi="#6a5a8e",
           eye="#ffe6a8", rim="#c4b4ee")


def _bat_wing(name):
    """The right wing from the shoulder (origin), spread out to the right."""
    p = Part(name)
    B = BAT
    tips = [(8, -6), (15, -5.4), (21, -1.6)]
    edge = [(0, -1.6), (4, -5.4), tips[0], (12, -6.4), tips[1], (19, -4.4), tips[2], (18.6, 1.6), (15.6, 0.6),
            (13.6, 4.4), (10.6, 2.4), (7.6, 6.4), (4.4, 3.6), (0.4, 4.2)]
    p.path(smooth_d(edge, tension=0.6), fill=p.linear(0, 0, 20, 0, [(0, B["dark"]), (1, B["wing"])]),
           stroke=INK, sw=1.2)
    ribs = "".join(f"M{pt(1, 0)}L{pt(*tip)}" for tip in tips)
    ribs += f"M{pt(1, 0)}L{pt(4.4, 3.6)}"
    p.path(ribs, stroke=B["wing_hi"], sw=0.7, sop=0.8)
    p.path(f"M{pt(1, -1)}Q{pt(4, -4.6)} {pt(8, -6)}", stroke=B["wing_hi"], sw=1)
    return p


def _bat_body(name):
    p = Part(name)
    B = BAT
    p.ellipse(0, 1, 5.4, 7, fill=p.radial(-1.4, -1, 8, [(0, B["fur_hi"]), (1, B["fur"])]), stroke=INK, sw=1.2)
    p.path(smooth_d([(-2.6, 3), (0, 1.6), (2.6, 3), (1.6, 5.6), (-1.6, 5.6)]), fill=B["fur_hi"], fop=0.7)
    p.path(f"M{pt(-1.6, 7.4)}L{pt(-2.2, 9.6)}M{pt(1.6, 7.4)}L{pt(2.2, 9.6)}", stroke=INK, sw=1)
    return p


def _bat_head(name):
    """Turned a little to the right: the eyes and snout sit right of centre."""
    p = Part(name)
    B = BAT
    p.path(smooth_d([(-4.6, -1.4), (-6, -9.6), (-1.4, -3.8)], tension=0.4), fill=B["fur"], stroke=INK, sw=1.1)
    p.path(smooth_d([(1.8, -3.6), (5.4, -10.4), (5.4, -1.2)], tension=0.4), fill=B["fur"], stroke=INK, sw=1.1)
    p.path(smooth_d([(-4.2, -2.6), (-5, -7.4), (-2.4, -3.8)], tension=0.4), fill="#8a6a8a")
    p.path(smooth_d([(2.6, -3.4), (4.8, -8.2), (4.6, -2)], tension=0.4), fill="#8a6a8a")
    p.circle(0, 0, 5.2, fill=p.radial(-1, -1.6, 6, [(0, B["fur_hi"]), (1, B["fur"])]), stroke=INK, sw=1.2)
    for ex in (0, 3.2):
        p.glow(ex, -0.6, 2.8, B["eye"], 0.55)
    for ex in (0, 3.2):
        p.circle(ex, -0.6, 1.3, fill=B["eye"], stroke=INK, sw=0.4)
        p.circle(ex + 0.4, -0.5, 0.6, fill=INK)
    p.ellipse(2.6, 1.8, 1.2, 0.8, fill="#2a1a30")
    p.path(f"M{pt(0.8, 3)}L{pt(1.1, 4.2)}L{pt(1.5, 3.1)}M{pt(3, 3)}L{pt(3.3, 4.2)}L{pt(3.7, 3)}",
           fill="#ffffff", stroke=INK, sw=0.3)
    return p


def bat():
    a = Armature("bat")
    a.bone("body")
    a.bone("wingL", "body", x=-3.6, y=-2.6, scaleX=-1)
    a.bone("wingR", "body", x=3.6, y=-2.6)
    a.bone("head", "body", y=-6.4)
    wing = _bat_wing("wing")
    a.slot("wingL", "wingL", wing)
    a.slot("wingR", "wingR", wing)
    a.slot("body", "body", _bat_body("body"))
    a.slot("head", "head", _bat_head("head"))
    a.rim(RIM, 1.0, alpha=0.85)

    idle = a.animation("bat-idle", 0.5, loop=True)
    # Wings up and folding a little, then a strong downstroke that lifts the body.
    idle.keys("wingR", "rotation", [(0, -38), (0.22, 30), (0.5, -38)], ease="sineInOut")
    idle.keys("wingL", "rotation", [(0, 38), (0.22, -30), (0.5, 38)], ease="sineInOut")
    for w in ("wingR", "wingL"):
        idle.keys(w, "scaleY", [(0, 0.85), (0.22, 1.05), (0.5, 0.85)], ease="sineInOut")
    for w in ("wingR", "wingL"):  # factors of the setup scale, so the mirrored wing stays mirrored
        idle.keys(w, "scaleX", [(0, 0.78), (0.22, 1), (0.5, 0.78)], ease="sineInOut")
    idle.keys("body", "y", [(0, 1.8), (0.22, -1.6), (0.5, 1.8)], ease="sineInOut")
    idle.keys("head", "rotation", [(0, -3), (0.22, 3), (0.5, -3)], ease="sineInOut")
    return a


# ------------------------------------------------------------------ tarantula

TARANTULA = dict(fur="#4e3236", fur_hi="#7e5648", dark="#2a1a1e", band="#e08a50", eye="#ffe6c0",
                 fang="#1a1018", rim="#b49ac0")


def _hair(p, pts, col, length=1.6):
    """Short hairs standing out of a polyline."""
    d = ""
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        nx, ny = -(y1 - y0), x1 - x0
        ln = max(1e-6, (nx * nx + ny * ny) ** 0.5)
        d += f"M{pt(mx, my)}L{pt(mx + nx / ln * length, my + ny / ln * length)}"
    p.path(d, stroke=col, sw=0.6)


def _tarantula_leg(name):
    """A right-hand leg from the body (origin): up and out to the knee, then down to the foot."""
    p = Part(name)
    T = TARANTULA
    knee, foot = (9.6, -6.4), (15.4, 8)
    d = f"M{pt(0, 0)}Q{pt(5, -6)} {pt(*knee)}Q{pt(13.6, -3.4)} {pt(*foot)}"
    p.path(d, stroke=INK, sw=3.8)
    p.path(d, stroke=T["fur"], sw=2.6)
    p.circle(*knee, 1.9, fill=T["band"], stroke=INK, sw=0.7)
    p.path(f"M{pt(13.6, 1.2)}L{pt(15.6, 2)}", stroke=T["band"], sw=1.4)
    _hair(p, [(2.6, -3.2), (6, -5.8), (9, -6.6)], T["fur_hi"])
    _hair(p, [(11.8, -4.8), (13.6, -0.6), (15, 5)], T["fur_hi"])
    return p


def _tarantula_abdomen(name):
    p = Part(name)
    T = TARANTULA
    pts = []
    for i in range(36):
        ang = i * 10
        r = 10.4 + (0.9 if i % 2 else 0)
        x, y = polar(0, 0, r, ang)
        pts.append((x, y * 1.08))
    p.path(smooth_d(pts), fill=p.radial(-2.6, -3.6, 13, [(0, T["fur_hi"]), (0.6, T["fur"]), (1, T["dark"])]),
           stroke=INK, sw=1.3)
    # A pale chevron pattern on the back.
    for y0 in (-5, -1, 3):
        p.path(f"M{pt(-4.6, y0)}L{pt(0, y0 + 2.6)}L{pt(4.6, y0)}", stroke=T["band"], sw=1.1, sop=0.8)
    return p


def _tarantula_head(name):
    p = Part(name)
    T = TARANTULA
    # Fangs below, the head, then its cluster of eyes looking down at her.
    p.path(f"M{pt(-2.6, 4.6)}Q{pt(-3.4, 8.4)} {pt(-1.2, 9.4)}M{pt(2.6, 4.6)}Q{pt(3.4, 8.4)} {pt(1.2, 9.4)}",
           stroke=INK, sw=2.2)
    p.path(f"M{pt(-2.6, 4.6)}Q{pt(-3.4, 8.4)} {pt(-1.2, 9.4)}M{pt(2.6, 4.6)}Q{pt(3.4, 8.4)} {pt(1.2, 9.4)}",
           stroke=T["fang"], sw=1.2)
    pts = []
    for i in range(30):
        x, y = polar(0, 0, 7.2 + (0.7 if i % 2 else 0), i * 12)
        pts.append((x, y * 0.9))
    p.path(smooth_d(pts), fill=p.radial(-1.4, -2, 9, [(0, T["fur_hi"]), (1, T["fur"])]), stroke=INK, sw=1.2)
    p.glow(0, -0.4, 5.2, T["eye"], 0.5)
    for ex, ey, r in ((-1.6, 0.6, 1.3), (1.6, 0.6, 1.3), (-3.6, -0.6, 0.7), (3.6, -0.6, 0.7),
                      (-2.6, -2.2, 0.6), (2.6, -2.2, 0.6), (-0.8, -2.4, 0.5), (0.8, -2.4, 0.5)):
        p.circle(ex, ey, r, fill=T["eye"], stroke=INK, sw=0.3)
    p.circle(-1.9, 0.2, 0.4, fill="#ffffff")
    p.circle(1.3, 0.2, 0.4, fill="#ffffff")
    return p


def _silk(name):
    p = Part(name)
    p.rect(-0.45, -112, 0.9, 112, fill=p.linear(0, 0, 0, -112, [(0, "#f0eaff", 0.85), (0.6, "#f0eaff", 0.35),
                                                                  (1, "#f0eaff", 0)]))
    return p


def tarantula():
    a = Armature("tarantula")
    a.bone("body")
    a.bone("silk", "body", y=-17)
    a.bone("abdomen", "body", y=-7)
    joints = [(5, 1, -30), (5.6, 3, -6), (5.6, 5, 18), (5, 7, 40)]
    _mirror(a, "leg", "body", joints)
    a.bone("head", "body", y=6.4)
    leg = _tarantula_leg("leg")
    a.slot("silk", "silk", _silk("silk"))
    for i in (3, 2, 1, 0):
        a.slot(f"legL{i}", f"legL{i}", leg)
        a.slot(f"legR{i}", f"legR{i}", leg)
    a.slot("abdomen", "abdomen", _tarantula_abdomen("abdomen"))
    a.slot("head", "head", _tarantula_head("head"))
    a.rim(RIM, 1.1, alpha=0.85, skip=("silk",))

    idle = a.animation("tarantulaidle", 1.2, loop=True)
    # Bobbing on its silk: the body sinks and springs back, the legs flex in pairs.
    idle.keys("body", "y", [(0, 0), (0.3, 2.4), (0.6, -0.8), (0.9, 1.2), (1.2, 0)])
    idle.keys("silk", "scaleY", [(0, 1), (0.3, 1.03), (0.6, 0.99), (0.9, 1.015), (1.2, 1)])
    idle.keys("abdomen", "scaleY", [(0, 1), (0.3, 0.95), (0.6, 1.03), (0.9, 0.98), (1.2, 1)])
    for i in range(4):
        amp = 7 if i % 2 else -7
        pairs = [(0, 0), (0.3, amp), (0.6, 0), (0.9, -amp), (1.2, 0)]
        idle.keys(f"legR{i}", "rotation", pairs)
        idle.keys(f"legL{i}", "rotation", [(t, -v) for t, v in pairs])
    idle.keys("head", "rotation", [(0, 0), (0.6, 3), (1.2, 0)])
    return a


# ------------------------------------------------------------------ bee (wickfen set)

BEE = dict(red="#b84a56", red_hi="#e07a7e", red_dark="#7a2a3a", stripe="#2a1a2e", wing="#e8f2ff")


def red_bee():
    a = Armature("Red_bee")
    a.bone("body")
    a.bone("wingB", "body", x=0.4, y=-3.6, rotation=-14)
    a.bone("wingF", "body", x=-0.6, y=-3.4, rotation=10)
    B = BEE

    def wing(name, far):
        p = Part(name)
        p.ellipse(-2.4, -4.6, 3, 5.2, -28, fill=B["wing"], fop=0.45 if far else 0.65, stroke=INK, sw=0.8)
        p.path(f"M{pt(-0.6, -1.4)}Q{pt(-2.2, -4.4)} {pt(-4.2, -7.6)}", stroke="#ffffff", sw=0.5, sop=0.6)
        return p

    body = Part("body")
    d = smooth_d([(6.6, -1.6), (4, -4.8), (-1.6, -5.2), (-6.4, -2.6), (-7.8, 0.8), (-4.8, 4.2), (1, 4.8),
                  (5.6, 2.6)])
    body.path(d, fill=body.radial(-1, -2.4, 9, [(0, B["red_hi"]), (0.6, B["red"]), (1, B["red_dark"])]),
              stroke=INK, sw=1.1)
    for x in (-4.6, -1, 2.4):
        body.path(smooth_d([(x, -5), (x + 1.8, -5), (x + 1.4, 4.8), (x - 0.6, 4.6)]), fill=B["stripe"], fop=0.9)
    body.path(f"M{pt(-7.6, 0.6)}L{pt(-9.8, 1.4)}L{pt(-7.4, 2)}Z", fill=INK)
    body.circle(6.4, -1.2, 2.9, fill=B["stripe"], stroke=INK, sw=0.8)
    body.circle(7.1, -1.9, 0.9, fill="#ffffff")
    body.path(f"M{pt(6.6, -3.8)}Q{pt(7.4, -6.6)} {pt(9.4, -6.8)}", stroke=INK, sw=0.7)
    body.ellipse(-1.6, -3.2, 2.6, 1, -8, fill="#ffffff", fop=0.3)
    a.slot("wingB", "wingB", wing("wingFar", True))
    a.slot("body", "body", body)
    a.slot("wingF", "wingF", wing("wingNear", False))
    fly = a.animation("bee-fly", 0.1, loop=True)
    fly.keys("wingF", "rotation", [(0, 0), (0.05, -36), (0.1, 0)], ease="linear")
    fly.keys("wingB", "rotation", [(0, 0), (0.05, -30), (0.1, 0)], ease="linear")
    return a
