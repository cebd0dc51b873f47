#!/usr/bin/env python3
"""Near-copies among the levels: two levels that share too much of their layout.

    variety.py [LEVELS_DIR]          every pair of data/levels' sixty levels (levelTest aside)
    variety.py A.json B.json ...     every pair of the files given
    variety.py --shapes [LEVELS_MD]  each chapter's shapes as docs/levels.md names them, and
                                     any shape that carries more than a third of a chapter

Two levels are near-copies when more than a third of the planets of the one with fewer planets
match planets of the other (centres within 10 units, the same diameter and the same speed), or
when more than half of the pickups (flowers and apples) of the one with fewer pickups lie within
12 units of a pickup of the other. Each near-copy is one line naming both levels and what they
share; the exit code is 1 when there is any. The tests of data/levels call near_copies too.
"""
import itertools
import json
import math
import os
import sys

PLANET_REACH = 10
PICKUP_REACH = 12
PLANET_SHARE = 1 / 3
PICKUP_SHARE = 1 / 2


def _near(a, b, reach):
    return math.hypot(a["x"] - b["x"], a["y"] - b["y"]) <= reach


def planets_shared(a, b):
    """(matched, of): how many planets of the level with fewer planets match the other's."""
    few, many = (a, b) if len(a["planets"]) <= len(b["planets"]) else (b, a)
    n = sum(1 for p in few["planets"]
            if any(_near(p, q, PLANET_REACH) and p["diameter"] == q["diameter"]
                   and p["rotateSpeed"] == q["rotateSpeed"] for q in many["planets"]))
    return n, len(few["planets"])


def _pickups(level):
    return list(level.get("coins", []) or []) + list(level.get("apples", []) or [])


def pickups_shared(a, b):
    """(matched, of): how many pickups of the level with fewer pickups lie by the other's."""
    pa, pb = _pickups(a), _pickups(b)
    few, many = (pa, pb) if len(pa) <= len(pb) else (pb, pa)
    n = sum(1 for p in few if any(_near(p, q, PICKUP_REACH) for q in many))
    return n, len(few)


def near_copy(a, b):
    """What two parsed levels share too much of, as text, or None."""
    why = []
    n, of = planets_shared(a, b)
    if of and n > of * PLANET_SHARE:
        why.append(f"{n} of {of} planets match")
    n, of = pickups_shared(a, b)
    if of and n > of * PICKUP_SHARE:
        why.append(f"{n} of {of} pickups match")
    return "; ".join(why) or None


def near_copies(levels):
    """Every near-copy among `levels` (a dict name -> parsed level), as lines."""
    out = []
    for (na, a), (nb, b) in itertools.combinations(sorted(levels.items(), key=lambda kv: _order(kv[0])), 2):
        why = near_copy(a, b)
        if why:
            out.append(f"{na} and {nb} are near-copies: {why}")
    return out


def _order(name):
    import levelstats
    place = levelstats.level_of(name)
    return place if place else (99, name)


def shipped(folder):
    """The sixty levels of `folder` (levelTest, world5level4's copy, stays out)."""
    levels = {}
    for w in range(1, 6):
        for l in range(1, 13):
            path = os.path.join(folder, f"world{w}level{l}.json")
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    levels[f"world{w}level{l}"] = json.load(f)
    return levels


SHAPE_SHARE = 1 / 3


def shapes(text):
    """{chapter: {level: shape}} from the records of docs/levels.md: a level's heading
    (### worldWlevelL ...) and its "- Shape: ..." line, the shape being the words before any
    bracket or full stop ("zigzag chain (alternating ...)." is "zigzag chain")."""
    import re
    found, level = {}, None
    for line in text.splitlines():
        m = re.match(r"#+\s*world([1-5])level([0-9]+)\b", line)
        if m:
            level = (int(m.group(1)), int(m.group(2)))
            continue
        m = re.match(r"-\s*Shape:\s*(.*)", line)
        if m and level:
            shape = re.split(r"[(.;]", m.group(1))[0].strip().lower()
            found.setdefault(level[0], {})[level[1]] = shape
            level = None
    return found


def shape_breaks(chapters):
    """One line per chapter whose most used shape carries more than a third of its levels."""
    lines = []
    for w in sorted(chapters):
        levels = chapters[w]
        counts = {}
        for shape in levels.values():
            counts[shape] = counts.get(shape, 0) + 1
        for shape, n in sorted(counts.items(), key=lambda kv: -kv[1]):
            if n > SHAPE_SHARE * len(levels):
                lines.append(f"world {w}: '{shape}' carries {n} of its {len(levels)} levels "
                             f"(at most {math.floor(SHAPE_SHARE * len(levels))})")
    return lines


def shapes_main(argv):
    path = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "docs", "levels.md")
    with open(path, encoding="utf-8") as f:
        chapters = shapes(f.read())
    for w in sorted(chapters):
        counts = {}
        for shape in chapters[w].values():
            counts[shape] = counts.get(shape, 0) + 1
        listed = ", ".join(f"{shape} {n}" for shape, n in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])))
        print(f"world {w} ({len(chapters[w])} levels): {listed}")
    breaks = shape_breaks(chapters)
    print("\n".join(breaks) if breaks else "shapes: no chapter uses one shape for more than a third of its levels")
    return 1 if breaks else 0


def main(argv):
    if argv and argv[0] in ("-h", "--help"):
        raise SystemExit(__doc__)
    if argv and argv[0] == "--shapes":
        return shapes_main(argv[1:])
    if len(argv) >= 2:
        levels = {}
        for p in argv:
            with open(p, encoding="utf-8") as f:
                levels[os.path.splitext(os.path.basename(p))[0]] = json.load(f)
    else:
        folder = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "data", "levels")
        levels = shipped(folder)
    found = near_copies(levels)
    print("\n".join(found) if found else f"variety: no near-copies among {len(levels)} levels")
    return 1 if found else 0


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.exit(main(sys.argv[1:]))
