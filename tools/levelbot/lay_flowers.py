#!/usr/bin/env python3
"""Lays a level's flowers and apples along the heroine's flights.

    lay_flowers.py LEVEL.json PATH.csv ARCS [--lift L] [--apple-lift A] > NEW.json

LEVEL.json is a level (its planets and jumpingPoints are kept, its coins and apples replaced);
PATH.csv is the flight that `wickfen-levelbot --plan ... --path PATH.csv` wrote for it. ARCS
says, arc by arc (one arc per jump, in order, comma-separated), what to put on it:

    N            N flowers spread evenly along the arc
    NaK          N flowers and an apple, over N + 1 even slots, the apple in slot K (from 0)
    N/F-T        the same over the part of the arc from fraction F to fraction T of its length
                 (default 0.15-0.85, so nothing sits on a planet's rim); combine as NaK/F-T
    0            nothing on this arc

Flowers are lifted L units (default 6) above her feet and apples A units (default 10), toward
her body, so she passes through them: a flower is drawn to her feet within 35 units, an apple
is touched by her foot circle (radius 5 at her feet) or her body circle (radius 8, 20 units up). Flowers keep two decimals, apples are whole units. The result is pretty-printed with
four-space indentation.
"""
import csv
import json
import math
import re
import sys


def flights(path_rows):
    """Each flight as a list of (x, y): the frames in the air between a jump and a landing."""
    arcs, cur = [], []
    for r in path_rows:
        if r["jumping"] == "1":
            cur.append((float(r["x"]), float(r["y"])))
        elif cur:
            arcs.append(cur)
            cur = []
    if cur:
        arcs.append(cur)
    return arcs


def point_at(arc, frac):
    """The point at a fraction of the arc's length."""
    lengths = [0.0]
    for (x0, y0), (x1, y1) in zip(arc, arc[1:]):
        lengths.append(lengths[-1] + math.hypot(x1 - x0, y1 - y0))
    target = frac * lengths[-1]
    for i in range(1, len(arc)):
        if lengths[i] >= target:
            seg = lengths[i] - lengths[i - 1]
            t = 0 if seg == 0 else (target - lengths[i - 1]) / seg
            return (arc[i - 1][0] + t * (arc[i][0] - arc[i - 1][0]),
                    arc[i - 1][1] + t * (arc[i][1] - arc[i - 1][1]))
    return arc[-1]


def parse_arc(item):
    m = re.fullmatch(r"(\d+)(?:a(\d+))?(?:/([0-9.]+)-([0-9.]+))?", item.strip())
    if not m:
        raise SystemExit(f"lay_flowers: bad arc '{item}'")
    n = int(m.group(1))
    apple = int(m.group(2)) if m.group(2) is not None else None
    lo = float(m.group(3)) if m.group(3) else 0.15
    hi = float(m.group(4)) if m.group(4) else 0.85
    return n, apple, lo, hi


def main():
    args = sys.argv[1:]
    lift, apple_lift = 6.0, 10.0
    for flag in ("--lift", "--apple-lift"):
        if flag in args:
            i = args.index(flag)
            if flag == "--lift":
                lift = float(args[i + 1])
            else:
                apple_lift = float(args[i + 1])
            del args[i:i + 2]
    if len(args) != 3:
        raise SystemExit(__doc__)
    level_file, path_file, arcs_text = args
    level = json.load(open(level_file))
    arcs = flights(list(csv.DictReader(open(path_file))))
    items = arcs_text.split(",")
    if len(items) > len(arcs):
        raise SystemExit(f"lay_flowers: {len(items)} arcs asked for, the path has {len(arcs)}")
    coins, apples = [], []
    for arc, item in zip(arcs, items):
        n, apple, lo, hi = parse_arc(item)
        slots = n + (1 if apple is not None else 0)
        for s in range(slots):
            frac = lo + (hi - lo) * (s / (slots - 1) if slots > 1 else 0.5)
            x, y = point_at(arc, frac)
            if s == apple:
                apples.append({"x": round(x), "y": round(y - apple_lift)})
            else:
                coins.append({"x": round(x, 2), "y": round(y - lift, 2)})
    out = {"planets": level["planets"], "coins": coins, "apples": apples}
    if "jumpingPoints" in level:
        out["jumpingPoints"] = level["jumpingPoints"]
    json.dump(out, sys.stdout, indent=4)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
