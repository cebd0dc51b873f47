#!/usr/bin/env python3
"""Brings docs/levels.md up to date with the solver's reports, and draws the chapters'
difficulty curves (docs/levels-curve.svg).

    levels_doc.py [--reports docs/levels] [--doc docs/levels.md] [--svg docs/levels-curve.svg]

The reports are what `wickfen-levelbot LEVEL.json --report docs/levels/worldWlevelL.json`
wrote, one per level. The table between the markers "<!-- solver table -->" and
"<!-- end of solver table -->" is written afresh from them; every level with a report and no
section of its own gets one ("### worldWlevelL") with its idea and what is new left to write.
Everything else in the document is the designers' and stays as it is.
"""
import glob
import json
import os
import re
import sys

BEGIN, END = "<!-- solver table -->", "<!-- end of solver table -->"
WORLD_NAMES = ["The garden of thorns", "The dangerous hills", "The phantom woods",
               "The mighty vulcano", "The Wolf's cave"]
CREATURES = [("bats", "bat"), ("wolves", "wolf"), ("spiders", "spider"), ("widows", "widow"),
             ("wasps", "wasp"), ("smoke", "smoke"), ("crows", "crow"), ("bees", "bees")]


def load(folder):
    reports = {}
    for path in glob.glob(os.path.join(folder, "world*level*.json")):
        with open(path, encoding="utf-8") as f:
            r = json.load(f)
        reports[r["level"]] = r
    return dict(sorted(reports.items()))


def creatures(r):
    parts = [f"{r['creatures'][k]} {name}" for k, name in CREATURES if r["creatures"].get(k)]
    if r.get("spiked"):
        parts.append(f"{r['spiked']} spiked")
    if r.get("shadow"):
        parts.append(f"{r['shadow']} shadow")
    return ", ".join(parts) or "none"


def cell(route, key, fmt="{}"):
    return fmt.format(route[key]) if route and route.get("found") and key in route else "—"


def table(reports):
    rows = ["| Level | Planets | Flowers | Creatures | Taps win / full (air) | Narrowest window win / full (steps) "
            "| Time win / full (s) | Out of view win / full (frames) | Solver (s) |",
            "|---|---|---|---|---|---|---|---|---|"]
    for level, r in reports.items():
        w, f = r.get("win"), r.get("full")
        taps = f"{cell(w, 'taps')} / {cell(f, 'taps')} ({cell(f, 'airTaps')})"
        narrow = f"{cell(w, 'narrowestWindow')} / {cell(f, 'narrowestWindow')}"
        time = f"{cell(w, 'seconds')} / {cell(f, 'seconds')}"
        solver = sum(x.get("solverSeconds", 0) for x in (w, f) if x)
        view = " / ".join(f"{x['outOfViewFrames']}/{x['flightFrames']}" if x and "flightFrames" in x else "—"
                          for x in (w, f))
        rows.append(f"| {level + 1} ({r['name']}) | {r['planets']} | {r['flowers']} | {creatures(r)} | {taps} "
                    f"| {narrow} | {time} | {view} | {solver:.0f} |")
    return "\n".join(rows)


def svg(reports):
    """Per chapter, by level: the narrowest tap window (steps) of the win route (the required
    one) and of the full route, and the full route's time (s)."""
    w, h, pad = 760, 90, 34
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{5 * (h + pad) + 30}" '
           'font-family="sans-serif" font-size="11">',
           '<rect width="100%" height="100%" fill="white"/>',
           '<text x="10" y="16" font-size="11">By level: narrowest tap window of the win route (steps, green) '
           'and the full route (blue), left 0–10; full route\'s time (s, orange), right 0–60</text>']
    for world in range(5):
        top = 30 + world * (h + pad)
        out.append(f'<text x="10" y="{top + 12}">World {world + 1}: {WORLD_NAMES[world]}</text>')
        x0, x1, y0, y1 = 60, w - 60, top + 20, top + h
        out.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="none" stroke="#bbb"/>')
        for v, y in ((0, y1), (5, (y0 + y1) / 2), (10, y0)):
            out.append(f'<text x="{x0 - 6}" y="{y + 4:.1f}" text-anchor="end" fill="#2b6cb0">{v}</text>')
            out.append(f'<text x="{x1 + 6}" y="{y + 4:.1f}" fill="#dd6b20">{v * 6} s</text>')
        lines = [("win", "narrowestWindow", "#2f855a", 10), ("full", "narrowestWindow", "#2b6cb0", 10),
                 ("full", "seconds", "#dd6b20", 60)]
        for goal, key, colour, top_value in lines:
            points = []
            for l in range(12):
                r = reports.get(world * 12 + l)
                route = r.get(goal) if r else None
                if not route or not route.get("found"):
                    continue
                v = min(route[key], top_value)
                x = x0 + (x1 - x0) * l / 11
                y = y1 - (y1 - y0) * v / top_value
                points.append((x, y))
                out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="3" fill="{colour}"/>')
            if len(points) > 1:
                out.append(f'<polyline fill="none" stroke="{colour}" stroke-width="1.5" points="'
                           + " ".join(f"{x:.1f},{y:.1f}" for x, y in points) + '"/>')
        for l in range(12):
            x = x0 + (x1 - x0) * l / 11
            out.append(f'<text x="{x:.1f}" y="{y1 + 13}" text-anchor="middle">{l + 1}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def update(doc, reports):
    block = f"{BEGIN}\n{table(reports)}\n{END}"
    if BEGIN in doc and END in doc:
        doc = doc[:doc.index(BEGIN)] + block + doc[doc.index(END) + len(END):]
    else:
        doc = doc.rstrip("\n") + "\n\n" + block + "\n"
    for level, r in reports.items():
        name = r["name"]
        if re.search(rf"^### {name}\b", doc, re.M):
            continue
        world = level // 12
        heading = f"## World {world + 1}: {WORLD_NAMES[world]}"
        if heading not in doc:
            doc = doc.rstrip("\n") + f"\n\n{heading}\n"
        section = f"\n### {name}\n\n- Idea: (to write)\n- New: (to write)\n"
        # After the world's heading and its sections so far, before the next world's heading.
        start = doc.index(heading)
        nxt = doc.find("\n## ", start + len(heading))
        at = len(doc) if nxt < 0 else nxt
        doc = doc[:at].rstrip("\n") + "\n" + section + doc[at:]
    return doc


def main(argv):
    args = {"--reports": "docs/levels", "--doc": "docs/levels.md", "--svg": "docs/levels-curve.svg"}
    it = iter(argv)
    for a in it:
        if a not in args:
            raise SystemExit(__doc__)
        args[a] = next(it)
    reports = load(args["--reports"])
    doc = ""
    if os.path.exists(args["--doc"]):
        with open(args["--doc"], encoding="utf-8") as f:
            doc = f.read()
    with open(args["--doc"], "w", encoding="utf-8") as f:
        f.write(update(doc, reports))
    with open(args["--svg"], "w", encoding="utf-8") as f:
        f.write(svg(reports))
    print(f"levels_doc: {len(reports)} levels in {args['--doc']} and {args['--svg']}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
