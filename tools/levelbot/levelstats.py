#!/usr/bin/env python3
"""The figures every shipped level keeps: per world, per field, and over the whole game.

    levelstats.py [--as worldWlevelL] FILE.json ...    check drafts (or shipped files)
    levelstats.py --shipped [LEVELS_DIR]               check data/levels/ as shipped

A level is judged by its name (worldWlevelL.json, or --as for a draft of another name): the
world gives its table row (how many planets, flowers and creatures of each kind, from which
level a kind appears), the level its place in the world. --shipped checks every level file
present in the folder, levelTest against world5level4, and once all 61 texts are there the
game's totals. Each fault is one line naming the file and the figure outside its range; the
exit code is 1 when there is any.

The rules live in check_level, check_test_level and check_totals, which the tests of
data/levels (tests/levels/shipped_levels_test.py) call as well.
"""
import json
import os
import re
import sys

WORLDS = 5
LEVELS_PER_WORLD = 12

# Per world: the count of each array per level, (low, high), and the first level (from 1) in
# which the kind appears; 1 for "in every level it may be", None for "from the world's start".
# "only" lists the levels that may hold the kind at all (others must have none).
TABLE = {
    1: {"planets": (4, 8), "coins": (11, 20), "bats": (0, 14, 5), "wolfs": (0, 3, 10),
        "spiders": (0, 0), "blackWidows": (0, 0), "wasps": (0, 0), "smokeBombs": (0, 0)},
    2: {"planets": (5, 10), "coins": (14, 26), "bats": (0, 13), "wolfs": (0, 2, 5),
        "spiders": (1, 8), "blackWidows": (0, 4, 7), "wasps": (0, 0), "smokeBombs": (0, 0)},
    3: {"planets": (6, 9), "coins": (13, 24), "bats": (0, 9), "wolfs": (0, 1, 4),
        "spiders": (0, 3), "blackWidows": (0, 1, 4), "wasps": (3, 7), "smokeBombs": (0, 0)},
    4: {"planets": (7, 8), "coins": (15, 25), "bats": (0, 8), "wolfs": (0, 2, 3),
        "spiders": (0, 2), "blackWidows": (0, 1, 10, "only"), "wasps": (0, 4, 8),
        "smokeBombs": (0, 10, 1)},
    5: {"planets": (6, 8), "coins": (14, 28), "bats": (1, 8), "wolfs": (0, 1),
        "spiders": (0, 4), "blackWidows": (0, 2), "wasps": (1, 4), "smokeBombs": (0, 7)},
}
KIND_NAMES = {"planets": "planets", "coins": "flowers", "bats": "bats", "wolfs": "wolves",
              "spiders": "spiders", "blackWidows": "black widows", "wasps": "wasps",
              "smokeBombs": "smoke triggers", "jumpingPoints": "jumping points",
              "apples": "apples", "crows": "crows", "bees": "bees"}
# Spiked planets: world 4, levels 5 to 12, 1 to 3 per level.
SPIKED_WORLD, SPIKED_LEVELS, SPIKED_PER_LEVEL = 4, range(5, 13), (1, 3)
# Levels in which one planet lies left of the planet before it.
LEFTWARD = {(1, 9), (3, 8), (5, 3)}
# The whole game, once every text is there.
TOTALS = {"coins": 1145, "jumpingPoints": 453, "spiked": 19, "apples": 180, "rabbits": 60,
          "smokeBombs_key": 29}

NAME = re.compile(r"world([1-5])level([1-9]|1[0-2])$")


def level_of(name):
    """(world, level) from 1 of a name like world2level7(.json), or None."""
    m = NAME.match(os.path.splitext(os.path.basename(name))[0])
    return (int(m.group(1)), int(m.group(2))) if m else None


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def pretty(level):
    """A level as the shipped files are written: four-space indentation, a final line break."""
    return json.dumps(level, indent=4) + "\n"


def _is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def _on_step(v, step):
    return abs(v / step - round(v / step)) < 1e-9


class Faults:
    def __init__(self, name):
        self.name = name
        self.lines = []

    def add(self, what):
        self.lines.append(f"{self.name}: {what}")

    def range(self, what, v, lo, hi, step=None):
        if not isinstance(v, (int, float)) or isinstance(v, bool):
            self.add(f"{what} is {v!r}, not a number")
        elif not lo <= v <= hi:
            self.add(f"{what} {v:g} outside {lo:g} to {hi:g}")
        elif step is not None and not _on_step(v, step):
            self.add(f"{what} {v:g} is not a multiple of {step:g}")


def check_level(text, name, world, level):
    """Every fault of one level text, as lines naming `name`; world and level from 1."""
    f = Faults(name)
    try:
        j = json.loads(text)
    except ValueError as e:
        f.add(f"not JSON: {e}")
        return f.lines
    if not isinstance(j, dict) or not isinstance(j.get("planets"), list):
        f.add("no planets array")
        return f.lines
    if text != pretty(j):
        f.add("not pretty-printed with four-space indentation (design.py pretty writes it so)")
    row = TABLE[world]
    planets = j["planets"]
    n = len(planets)

    def count(key):
        v = j.get(key, [])
        return len(v) if isinstance(v, list) else 0

    for key, rule in row.items():
        lo, hi = rule[0], rule[1]
        c = count(key)
        what = KIND_NAMES[key]
        if not lo <= c <= hi:
            f.add(f"{c} {what}; world {world} has {lo} to {hi} per level")
        if len(rule) >= 3 and c > 0 and level < rule[2]:
            f.add(f"{c} {what} in level {level}; in world {world} they appear from level {rule[2]}")
        if len(rule) >= 3 and level == rule[2] and c == 0 and hi > 0:
            f.add(f"no {what}; world {world} shows them first in level {rule[2]}")
        if len(rule) == 4 and rule[3] == "only" and c > 0 and level != rule[2]:
            f.add(f"{c} {what}; in world {world} only level {rule[2]} has them")
        if len(rule) == 4 and rule[3] == "only" and level == rule[2] and c == 0:
            f.add(f"no {what}; world {world} level {rule[2]} has them")
    for key in ("crows", "bees"):
        if count(key):
            f.add(f"{count(key)} {KIND_NAMES[key]}; no shipped level has them")
    if count("apples") != 3:
        f.add(f"{count('apples')} apples; every level has exactly 3")
    jp = count("jumpingPoints")
    if not 3 <= jp <= 10:
        f.add(f"{jp} jumping points; levels have 3 to 10")

    rabbits = []
    spiked = 0
    for i, p in enumerate(planets):
        w = f"planet {i}"
        if not isinstance(p, dict):
            f.add(f"{w} is not an object")
            continue
        if p.get("index") != i:
            f.add(f"{w}: index {p.get('index')!r}, not its position {i}")
        f.range(f"{w} diameter", p.get("diameter"), 70, 260, 10)
        rs = p.get("rotateSpeed")
        f.range(f"{w} rotateSpeed", rs, -150, 60, 5)
        if rs == 0:
            f.add(f"{w} rotateSpeed is 0; a planet always turns")
        f.range(f"{w} x", p.get("x"), 164, 3575)
        f.range(f"{w} y", p.get("y"), -147, 678)
        if "rabbit" in p:
            rabbits.append(i)
            if world == 1:
                if p["rabbit"] not in (1, 2):
                    f.add(f"{w} rabbit angle {p['rabbit']!r}; world 1's rabbits sit at 1 or 2")
            else:
                f.range(f"{w} rabbit angle", p["rabbit"], -179, 176)
        if p.get("isSpiked"):
            spiked += 1
            for k in ("spikesAmount", "spikesDelay"):
                if k not in p:
                    f.add(f"{w} is spiked without {k}")
            if "spikesAmount" in p:
                if not _is_int(p["spikesAmount"]):
                    f.add(f"{w} spikesAmount {p['spikesAmount']!r} is not whole")
                f.range(f"{w} spikesAmount", p["spikesAmount"], 5, 15)
            if "spikesDelay" in p:
                f.range(f"{w} spikesDelay", p["spikesDelay"], 0.5, 6, 0.25)
        shadow = bool(p.get("isShadow"))
        if world == 5 and not shadow:
            f.add(f"{w} is not a shadow planet; every planet of world 5 is")
        if world != 5 and shadow:
            f.add(f"{w} is a shadow planet; only world 5 has them")
        if i > 0 and isinstance(planets[i - 1], dict) and isinstance(p.get("x"), (int, float)):
            if p["x"] < planets[i - 1].get("x", p["x"]) and (world, level) not in LEFTWARD:
                f.add(f"{w} lies left of planet {i - 1}; only world 1 level 9, world 3 level 8 "
                      "and world 5 level 3 turn back")
    if (world, level) in LEFTWARD and n == len(planets) and all(isinstance(p, dict) for p in planets):
        back = sum(1 for i in range(1, n) if planets[i].get("x", 0) < planets[i - 1].get("x", 0))
        if back != 1:
            f.add(f"{back} planets lie left of the one before; this level has exactly one")
    if len(rabbits) != 1:
        f.add(f"{len(rabbits)} rabbits; every level has exactly 1")
    for i in rabbits:
        if i in (0, n - 1):
            f.add(f"the rabbit is on the {'first' if i == 0 else 'last'} planet")
    if world == SPIKED_WORLD and level in SPIKED_LEVELS:
        lo, hi = SPIKED_PER_LEVEL
        if not lo <= spiked <= hi:
            f.add(f"{spiked} spiked planets; world 4 levels 5 to 12 have {lo} to {hi}")
    elif spiked:
        f.add(f"{spiked} spiked planets; only world 4 levels 5 to 12 have them")
    if world >= 2 and planets and isinstance(planets[0], dict):
        p0 = planets[0]
        if p0.get("diameter") != 160:
            f.add(f"planet 0 diameter {p0.get('diameter')!r}; from world 2 on the first planet is 160")
        x0 = p0.get("x")
        if not isinstance(x0, (int, float)) or not 250 <= x0 <= 277:
            f.add(f"planet 0 x {x0!r}; from world 2 on the first planet lies at x 250 to 277")

    # Decimals: flowers up to two places, every other position whole.
    for key, places in (("coins", 2),):
        for k, item in enumerate(j.get(key, []) or []):
            for axis in ("x", "y"):
                v = item.get(axis) if isinstance(item, dict) else None
                if isinstance(v, float) and round(v, places) != v:
                    f.add(f"flower {k} {axis} {v} has more than {places} decimals")
    for key in ("apples", "bats", "wasps", "spiders", "smokeBombs"):
        for k, item in enumerate(j.get(key, []) or []):
            for axis in ("x", "y"):
                v = item.get(axis) if isinstance(item, dict) else None
                if isinstance(v, float) and not v.is_integer():
                    f.add(f"{KIND_NAMES[key]} {k} {axis} {v} is not a whole unit")

    # Jumping points: one or two on each planet but the last.
    notes = [0] * n
    for k, p in enumerate(j.get("jumpingPoints", []) or []):
        w = f"jumping point {k}"
        parent = p.get("parentPlanetIndex") if isinstance(p, dict) else None
        if not _is_int(parent) or not 0 <= parent < n - 1 or parent > 8:
            f.add(f"{w} parentPlanetIndex {parent!r}; a planet 0 to 8 that is not the last")
            continue
        notes[parent] += 1
        a = p.get("angle")
        if not _is_int(a) or not 1 <= a <= 360:
            f.add(f"{w} angle {a!r}; whole degrees 1 to 360")
        if p.get("isOnPLanet") is not True:
            f.add(f"{w} isOnPLanet is not true")
        if p.get("x") != 0 or p.get("y") != 0:
            f.add(f"{w} x, y are not 0")
    for i in range(n - 1):
        if not 1 <= notes[i] <= 2:
            f.add(f"planet {i} has {notes[i]} jumping points; each planet but the last has 1 or 2")

    # Creatures' fields.
    def planet_index(what, v, lo, hi):
        if not _is_int(v):
            f.add(f"{what} planet {v!r} is not a planet index")
        elif not lo <= v <= hi or v in (0, n - 1) or v >= n:
            f.add(f"{what} planet {v}; {lo} to {hi}, never the first or last planet")

    for k, w in enumerate(j.get("wolfs", []) or []):
        planet_index(f"wolf {k}", w.get("planet"), 1, 6)
        f.range(f"wolf {k} rotation", w.get("rotation"), -162, 178)
    for k, w in enumerate(j.get("blackWidows", []) or []):
        planet_index(f"black widow {k}", w.get("planet"), 1, 7)
        f.range(f"black widow {k} speed", w.get("speed"), 0, 1.5, 0.25)
        f.range(f"black widow {k} delay", w.get("delay"), 0, 1.75)
    for k, s in enumerate(j.get("spiders", []) or []):
        f.range(f"spider {k} distance", s.get("distance"), 66, 371)
        if s.get("delay") not in (0, 1, 2):
            f.add(f"spider {k} delay {s.get('delay')!r}; 0, 1 or 2")
        f.range(f"spider {k} duration", s.get("duration"), 1, 8)
        for axis in ("x", "y"):
            if axis not in s:
                f.add(f"spider {k} has no {axis}")
    for k, s in enumerate(j.get("wasps", []) or []):
        if "activationRange" not in s:
            f.add(f"wasp {k} has no activationRange; every wasp carries one")
        else:
            f.range(f"wasp {k} activationRange", s["activationRange"], 25, 216)
    return f.lines


def compact(level):
    return json.dumps(level, separators=(",", ":"))


def check_test_level(test_text, w5l4_text, name="levelTest.json"):
    """levelTest is compact and holds world5level4's content."""
    f = Faults(name)
    try:
        t = json.loads(test_text)
    except ValueError as e:
        f.add(f"not JSON: {e}")
        return f.lines
    if test_text.rstrip("\n") != compact(t):
        f.add("not compact (no spaces or line breaks)")
    if w5l4_text is not None and json.loads(w5l4_text) != t:
        f.add("its content differs from world5level4's")
    return f.lines


def check_totals(levels):
    """The game's totals over all 60 levels and levelTest; `levels` maps a name to its parsed
    level (levelTest included). Checked only once every text is there."""
    if len(levels) < WORLDS * LEVELS_PER_WORLD + 1:
        return []
    f = Faults("data/levels")
    table = [v for k, v in levels.items() if k != "levelTest"]
    sums = {
        "coins": sum(len(l.get("coins", [])) for l in table),
        "jumpingPoints": sum(len(l.get("jumpingPoints", [])) for l in table),
        "apples": sum(len(l.get("apples", [])) for l in table),
        "rabbits": sum(1 for l in table for p in l["planets"] if "rabbit" in p),
        "spiked": sum(1 for l in table for p in l["planets"] if p.get("isSpiked")),
        "smokeBombs_key": sum(1 for l in levels.values() if "smokeBombs" in l),
    }
    words = {"coins": "flowers", "jumpingPoints": "jumping points", "apples": "apples",
             "rabbits": "rabbits", "spiked": "spiked planets",
             "smokeBombs_key": "texts with a smokeBombs key (of 61)"}
    for k, want in TOTALS.items():
        if sums[k] != want:
            f.add(f"{sums[k]} {words[k]} in all; the game has {want}")
    return f.lines


def shipped(folder):
    """Every fault of the level files present in `folder`, then the totals."""
    faults, parsed = [], {}
    for w in range(1, WORLDS + 1):
        for l in range(1, LEVELS_PER_WORLD + 1):
            path = os.path.join(folder, f"world{w}level{l}.json")
            if not os.path.exists(path):
                continue
            text = read(path)
            faults += check_level(text, os.path.basename(path), w, l)
            try:
                parsed[f"world{w}level{l}"] = json.loads(text)
            except ValueError:
                pass
    test = os.path.join(folder, "levelTest.json")
    if os.path.exists(test):
        w5l4 = os.path.join(folder, "world5level4.json")
        text = read(test)
        faults += check_test_level(text, read(w5l4) if os.path.exists(w5l4) else None)
        try:
            parsed["levelTest"] = json.loads(text)
        except ValueError:
            pass
    faults += check_totals(parsed)
    return faults, len(parsed)


def main(argv):
    if not argv or argv[0] in ("-h", "--help"):
        raise SystemExit(__doc__)
    if argv[0] == "--shipped":
        folder = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "levels")
        faults, n = shipped(folder)
        print("\n".join(faults) if faults else f"levelstats: {n} level texts keep every figure")
        return 1 if faults else 0
    as_name = None
    if argv[0] == "--as":
        as_name, argv = argv[1], argv[2:]
    faults = []
    for path in argv:
        place = level_of(as_name or path)
        if not place:
            raise SystemExit(f"levelstats: {path}: name it worldWlevelL.json or give --as worldWlevelL")
        faults += check_level(read(path), os.path.basename(path), *place)
    print("\n".join(faults) if faults else f"levelstats: {len(argv)} file(s) keep every figure")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
