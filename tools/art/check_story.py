"""Checks and mock frames of the story scenes, from the pictures rendered by tools/svgcheck.

    /tmp/svgcheck --scale 1 --out PNG_DIR data/art/*.svg
    python3 tools/art/check_story.py PNG_DIR [OUT_DIR [scene...]]

Edges: every opaque pixel on the border of each picture is followed through its scene (every
0.05 s, by the model of storyplan.py); a border pixel that comes onto the 800 x 480 stage is
an edge of the picture in view. Each one is reported with when it shows and how dark the
black cover is at that moment (a cover at 0.97 or more hides it). Each scene's background
must also cover the whole stage throughout. Exit status 1 when anything shows.

Frames (with OUT_DIR): OUT_DIR/scene_<key>.png, six frames of each scene composed at the
table's positions over red (red showing = a hole), to look at as a player would.
"""

import os
import subprocess
import sys

import storyplan as sp


def alpha_border(png, w, h):
    """Border pixels (x, y) of a rendered picture (1 pixel per unit) that are neither clear
    nor black (black shows nothing: the screen behind every scene is black)."""
    raw = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    W = len(raw) // (4 * h)
    pts = []

    def a(x, y):
        i = (y * W + x) * 4
        r, g, b, al = raw[i:i + 4]
        return al if max(r, g, b) > 10 else 0

    for x in range(0, W, 2):
        for y in (0, h - 1):
            if a(x, y) > 25:
                pts.append((x + 0.5, y + (0 if y == 0 else 1)))
    for y in range(0, h, 2):
        for x in (0, W - 1):
            if a(x, y) > 25:
                pts.append((x + (0 if x == 0 else 1), y + 0.5))
    return pts


def cover_opacity(key, t):
    """The black cover's opacity at time t of the scene `key` (fades in and out, q-out)."""
    if key == "credits":
        return 1 - sp.ease("q", t / 2)
    k = int(key.split("_")[1]) - 1
    t0 = 8 * k
    last = {"1": 3, "2": 2, "3": 2, "4": 3, "5": 2, "6": 2}[key[0]]
    op = 1 - sp.ease("q", (t - t0) / 2)
    if key == "4_1":
        return op  # the white flash at 7.9 s
    if key == "4_3":
        return op  # the closing fade comes after 24 s
    if t >= t0 + 6:
        op = sp.ease("q", (t - t0 - 6) / 2)
    return op


def edges(model, scenes, png_dir):
    bad = 0
    for sc in scenes:
        for nd in sc.nodes():
            if not nd.name:
                continue
            w, h = model.sizes[nd.name]
            border = alpha_border(os.path.join(png_dir, nd.name + ".png"), w, h)
            shown = []
            for t in sp.times(sc, 0.05):
                if model.opacity(nd, t) < 0.02:
                    continue
                m = model.screen_matrix(nd, t)
                margin = 6 if sc.key == "4_2" else 1  # the second scene of intro 4 shakes by 5
                for x, y in border:
                    sx, sy = sp.apply(m, x, y)
                    if margin < sx < 800 - margin and margin < sy < 480 - margin:
                        shown.append((t, cover_opacity(sc.key, t)))
                        break
            if nd.name in sc.bg_names:
                # Whatever shows past an edge that is black everywhere is the black screen
                # behind: seamless, reported as such.
                uncovered = []
                for t in sp.times(sc, 0.05):
                    inv = sp.inverse(model.screen_matrix(nd, t))
                    for cx, cy in ((0, 0), (800, 0), (0, 480), (800, 480)):
                        x, y = sp.apply(inv, cx, cy)
                        if not (-0.5 <= x <= w + 0.5 and -0.5 <= y <= h + 0.5):
                            uncovered.append(t)
                            break
                if uncovered and not shown:
                    print(f"{sc.key} {nd.name}: black edge in view {uncovered[0]:.2f}-{uncovered[-1]:.2f} s "
                          f"(seamless against the black screen)")
                elif uncovered:
                    shown += [(t, cover_opacity(sc.key, t)) for t in uncovered]
                    shown.sort()
            if shown:
                visible = [s for s in shown if s[1] < 0.97]
                status = "SHOWS" if visible else "hidden by the cover"
                bad += bool(visible)
                print(f"{sc.key} {nd.name}: edge on stage {shown[0][0]:.2f}-{shown[-1][0]:.2f} s, "
                      f"cover {min(s[1] for s in shown):.2f}+ ({status})")
    return bad


def frames(model, scenes, png_dir, out_dir):
    for sc in scenes:
        tiles = []
        n = 6
        for i in range(n):
            t = sc.t0 + 0.2 + (sc.t1 - sc.t0 - 0.4) * i / (n - 1)
            args = ["convert", "-size", "800x480", "xc:#ff0000"]
            for nd in sc.nodes():
                if not nd.name:
                    continue
                op = model.opacity(nd, t)
                if op < 0.02:
                    continue
                a, b, c, d, e, f = model.screen_matrix(nd, t)
                args += ["(", os.path.join(png_dir, nd.name + ".png"), "-alpha", "set", "-virtual-pixel", "transparent"]
                if op < 0.99:
                    args += ["-channel", "A", "-evaluate", "multiply", f"{op:.3f}", "+channel"]
                args += ["-define", "distort:viewport=800x480+0+0", "-distort", "AffineProjection",
                         f"{a},{d},{b},{e},{c},{f}", "+repage", ")", "-geometry", "+0+0", "-composite"]
            tile = os.path.join(out_dir, f"_{sc.key}_{i}.png")
            subprocess.run(args + ["-fill", "white", "-pointsize", "18", "-annotate", "+8+22", f"{t:.1f}s", tile],
                           check=True)
            tiles.append(tile)
        subprocess.run(["montage"] + tiles + ["-tile", "2x3", "-geometry", "+4+4",
                                              os.path.join(out_dir, f"scene_{sc.key}.png")], check=True)
        for t in tiles:
            os.remove(t)


if __name__ == "__main__":
    png_dir = sys.argv[1]
    out_dir = sys.argv[2] if len(sys.argv) > 2 else None
    keys = sys.argv[3:]
    model, scenes = sp.prepare(sp.SIZES)
    if keys:
        scenes = [s for s in scenes if s.key in keys]
    bad = edges(model, scenes, png_dir)
    if out_dir:
        os.makedirs(out_dir, exist_ok=True)
        frames(model, scenes, png_dir, out_dir)
    sys.exit(1 if bad else 0)
