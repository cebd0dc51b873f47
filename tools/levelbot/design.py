#!/usr/bin/env python3
"""A level designer's helper: the small edits between two runs of the solver.

    design.py pretty LEVEL.json ...             rewrite with four-space indentation
    design.py check [--as worldWlevelL] LEVEL.json ...   the world's figures (levelstats.py)
    design.py notes LEVEL.json REPORT.json [win|full]    jumpingPoints from the solver's route
    design.py new worldWlevelL X,Y,D,S X,Y,D,S ... [--rabbit P:ANGLE] > LEVEL.json
                                                a skeleton: planets (centre, diameter, speed)

REPORT.json is what `wickfen-levelbot LEVEL.json --report REPORT.json` wrote; `notes` puts one
jumping point on each planet at the angle the route (full by default) leaves it. Flowers and
apples are laid along the flights with lay_flowers.py (an apple on an arc that has an air tap in
the plan is one reached by an air kick); the solver warns of any pickup under the pause button
or the head-up apples in the camera's resting view.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelstats  # noqa: E402


def write(path, level):
    with open(path, "w", encoding="utf-8") as f:
        f.write(levelstats.pretty(level))


def pretty(paths):
    for p in paths:
        write(p, json.load(open(p, encoding="utf-8")))
    return 0


def notes(path, report_path, goal="full"):
    level = json.load(open(path, encoding="utf-8"))
    report = json.load(open(report_path, encoding="utf-8"))
    route = report.get(goal)
    if not route or not route.get("found"):
        raise SystemExit(f"design: {report_path} has no {goal} route")
    points = []
    for jump in route["jumps"]:
        angle = round(jump["angle"]) % 360 or 360
        points.append({"parentPlanetIndex": jump["planet"], "angle": angle, "isOnPLanet": True, "x": 0, "y": 0})
    level["jumpingPoints"] = points
    write(path, level)
    print(f"design: {path}: {len(points)} jumping points from the {goal} route")
    return 0


def new(name, specs, rabbit=None):
    if not levelstats.level_of(name):
        raise SystemExit("design: name the level worldWlevelL")
    world, _ = levelstats.level_of(name)
    planets = []
    for i, s in enumerate(specs):
        x, y, d, r = (float(v) for v in s.split(","))
        p = {"x": int(x), "y": int(y), "diameter": int(d), "rotateSpeed": int(r), "index": i}
        if world == 5:
            p["isShadow"] = True
        planets.append(p)
    if rabbit:
        i, a = rabbit.split(":")
        planets[int(i)]["rabbit"] = float(a) if "." in a else int(a)
    level = {"planets": planets, "coins": [], "apples": [],
             "jumpingPoints": [{"parentPlanetIndex": i, "angle": 45, "isOnPLanet": True, "x": 0, "y": 0}
                               for i in range(len(planets) - 1)]}
    sys.stdout.write(levelstats.pretty(level))
    return 0


def main(argv):
    if not argv or argv[0] in ("-h", "--help"):
        raise SystemExit(__doc__)
    cmd, args = argv[0], argv[1:]
    if cmd == "pretty" and args:
        return pretty(args)
    if cmd == "check" and args:
        return levelstats.main(args)
    if cmd == "notes" and len(args) in (2, 3):
        return notes(*args)
    if cmd == "new" and len(args) >= 3:
        rabbit = None
        if "--rabbit" in args:
            i = args.index("--rabbit")
            rabbit = args[i + 1]
            del args[i:i + 2]
        return new(args[0], args[1:], rabbit)
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
