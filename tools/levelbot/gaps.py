#!/usr/bin/env python3
"""Which jump-off angles carry her from each planet of a level to the next one.

    gaps.py LEVEL.json [AIR ...]

A quick model of her flight for laying out planets, before the bot plays the level for real:
she leaves a planet along her angle (0 up, clockwise) at 400 units/s from its surface, falls
at 500 units/s², an air tap AIR seconds after the jump sets her vertical speed to 250 upwards,
and she lands on the first planet that her feet enter or her body circle (radius 8, 20 units
above her feet) touches. For each gap it prints the windows of angles (in steps of 2 degrees)
that land on the next planet, without an air tap and with one at each AIR given (default 0.35
and 0.55 s), and the camera's scale while she stands before it. The game itself is the
authority: `wickfen-levelbot --plan ... --tolerance R` says what really happens.
"""
import json
import math
import sys

STEP = 0.016
GRAVITY = 500
JUMP = 400
AIR = 250


def fly(planets, src, angle, air=None, seconds=5):
    """The planet she lands on (index, or None) and her path, jumping from planet `src`."""
    c = planets[src]
    r = c["diameter"] / 2
    a = math.radians(angle - 90)
    x, y = c["x"] + r * math.cos(a), c["y"] + r * math.sin(a)
    vx, vy = JUMP * math.cos(a), JUMP * math.sin(a)
    rot = angle
    path = []
    t, n = 0.0, 0
    while t < seconds:
        if air is not None and abs(t - air) < STEP / 2:
            vy = -AIR
        vy += GRAVITY * STEP / 2
        x += vx * STEP
        y += vy * STEP
        vy += GRAVITY * STEP / 2
        t += STEP
        n += 1
        upright = ((rot + 180) % 360) - 180
        if not -3 < upright < 3:
            rot += (-250 if upright > 0 else 250) * STEP
        path.append((x, y))
        rr = math.radians(((rot + 180) % 360) - 180)
        bx, by = x + 5 * math.cos(rr) + 20 * math.sin(rr), y + 5 * math.sin(rr) - 20 * math.cos(rr)
        for i, p in enumerate(planets):
            if i == src and n < 3:
                continue
            pr = p["diameter"] / 2
            if math.hypot(x - p["x"], y - p["y"]) < pr or math.hypot(bx - p["x"], by - p["y"]) < pr + 8:
                return i, path
    return None, path


def windows(planets, src, air=None):
    ok = [a for a in range(-90, 181, 2) if fly(planets, src, a, air)[0] == src + 1]
    out = []
    for a in ok:
        if out and a - out[-1][1] == 2:
            out[-1][1] = a
        else:
            out.append([a, a])
    return out


def camera_scale(planets, src, coins):
    """The scale of the camera's framing while she stands on planet `src`."""
    c, n = planets[src], planets[src + 1]
    left, right = c["x"] - c["diameter"], n["x"] + n["diameter"] / 2
    top = min(c["y"] - c["diameter"] / 2, n["y"] - n["diameter"] / 2)
    bottom = max(c["y"] + c["diameter"] / 2, n["y"] + n["diameter"] / 2)
    for f in coins:
        if c["x"] < f["x"] < n["x"] and f["y"] - 20 < top:
            top = f["y"] - 20
    return min(800 / (right - left + 100), 480 / (bottom - top + 200))


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    level = json.load(open(sys.argv[1]))
    airs = [float(a) for a in sys.argv[2:]] or [0.35, 0.55]
    planets = level["planets"]
    for s in range(len(planets) - 1):
        parts = [f"{s} -> {s + 1}: plain {windows(planets, s)}"]
        parts += [f"air {a}s {windows(planets, s, a)}" for a in airs]
        parts.append(f"camera {camera_scale(planets, s, level.get('coins', [])):.2f}")
        print("  ".join(parts))


if __name__ == "__main__":
    main()
