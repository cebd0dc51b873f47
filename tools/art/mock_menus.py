"""Mock screens of the way into the game, from the rendered pictures (PNG from tools/svgcheck at
scale 2) and the menu figures' sheet, placed and scaled the way the screens place them, to
judge the pictures together before (and beside) the real screens.

    python3 tools/art/mock_menus.py PNG_DIR OUT_DIR

PNG_DIR must hold the pictures of data/art and the menu figures' sheet (`svgcheck --out DIR
data/figures/menucommon/sheet.svg` writes DIR/sheet.png). Writes OUT_DIR/mock_splash.png,
mock_menu.png, mock_worlds_open1.png, mock_worlds_closed2.png and mock_levels_N.png (N = 1..5),
each 1600 x 960 (the stage at 2x); labels use the game's font.
This is a checking aid only; the game composes its screens itself.
"""

import json
import os
import subprocess
import sys

from mock import K, place

HERE = os.path.dirname(os.path.abspath(__file__))
FIG = os.path.join(HERE, "..", "..", "data", "figures", "menucommon")
FONT = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
WORLD_NAMES = ["Chapter I\n\"The garden of thorns\"", "Chapter II\n\"The dangerous hills\"",
               "Chapter III\n\"The phantom woods\"", "Chapter IV\n\"The mighty vulcano\"",
               "Chapter V\n\"The Wolf's cave\""]
NEED = [(0, 0), (17, 7), (34, 14), (50, 21), (75, 28)]


def figures(png_dir):
    """Crops every region of the menu sheet into PNG_DIR/fig_<armature>.png; returns
    {armature: (pivot x, pivot y, root scale)} in sheet units."""
    atlas = json.load(open(os.path.join(FIG, "atlas.json")))
    skel = json.load(open(os.path.join(FIG, "skeleton.json")))
    regions = {r["name"]: r for r in atlas["regions"]}
    out = {}
    for arm in skel["armatures"]:
        slot = arm["slots"][0]
        r = regions[slot["region"]]
        root = arm["bones"][0].get("scaleX", 1)
        subprocess.run(["convert", f"{png_dir}/sheet.png", "-crop",
                        f"{r['width'] * K}x{r['height'] * K}+{r['x'] * K}+{r['y'] * K}", "+repage",
                        f"{png_dir}/fig_{arm['name']}.png"], check=True)
        out[arm["name"]] = (slot["pivotX"], slot["pivotY"], root)
    return out


def fig(png_dir, figs, name, scale, dst, alpha=1.0, black=False, angle=0, mirror=False):
    px, py, root = figs[name]
    src = f"fig_{name}"
    if black or mirror:
        src = f"fig_{name}_{'b' if black else ''}{'m' if mirror else ''}"
        args = ["convert", f"{png_dir}/fig_{name}.png"]
        if black:
            args += ["-fill", "black", "-colorize", "100"]
        if mirror:
            args += ["-flop"]
        subprocess.run(args + [f"{png_dir}/{src}.png"], check=True)
        if mirror:
            w = int(subprocess.run(["identify", "-format", "%w", f"{png_dir}/{src}.png"], capture_output=True,
                                   text=True).stdout) / K
            px = w - px
    return place(png_dir, src, (px, py), scale * root, angle, dst, alpha)


def text(s, x, y, size, align="center", box=None):
    """A label of the game's font centred on (x, y) (or left-aligned from x)."""
    grav = {"center": "center", "left": "west"}[align]
    w, h = box or (600, 200)
    bx = x - w / 2
    return ["(", "-size", f"{w * K}x{h * K}", "xc:none", "-font", FONT, "-pointsize", str(size * K), "-fill", "white",
            "-gravity", grav, "-interline-spacing", str(-size * 0.2 * K), "-annotate", "+0+0", s, ")",
            "-gravity", "NorthWest", "-geometry", f"+{bx * K:.0f}+{(y - h / 2) * K:.0f}", "-composite"]


def stage():
    return ["convert", "-size", f"{800 * K}x{480 * K}", "xc:black"]


def counter(png_dir, apples, rabbits):
    # RabbitCounter at (15, 420), scale 0.7.
    x0, y0, k = 15, 420, 0.7
    a = place(png_dir, "FHDLevelCompleteApple1", (0, 0), 0.7 * k, 0, (x0, y0))
    a += place(png_dir, "FHDLevelCompleteRabbit1", (0, 0), 0.7 * k, 0, (x0 + 120 * k, y0 - 10 * k))
    a += text(str(apples), x0 + 90 * k, y0 + 45 * k, 60 * k * 0.6, "left", (100 * k, 50 * k))
    a += text(str(rabbits), x0 + 210 * k, y0 + 45 * k, 60 * k * 0.6, "left", (100 * k, 50 * k))
    return a


def splash(png_dir, out, t=2.5):
    """The splash at time t: layers zoomed about their centres, the cover's opacity."""
    a = stage()
    s1 = 0.85 + 0.15 * t / 4.5
    # layer1: the picture 960 x 600 at scale 0.85, zoomed about its box's centre (408, 255).
    c = (408, 255)
    subprocess.run(["convert", f"{png_dir}/selectWorldsFHD.png", "-resize", f"{960 * K}x{600 * K}!",
                    f"{png_dir}/splash_bg.png"], check=True)
    a += place(png_dir, "splash_bg", (480, 300), s1, 0, (c[0], c[1]))
    s2 = (0.85 + 0.35 * t / 4.5) * 0.6
    a += place(png_dir, "LogoOrvane", (120, 60), s2, 0, (340, 204))
    subprocess.run(["convert", f"{png_dir}/FHDIntro1_3thorn.png", "-fill", "black", "-colorize", "100",
                    f"{png_dir}/thorn_black.png"], check=True)
    s3 = 1.2 + 1.1 * t / 4.5
    size = subprocess.run(["identify", "-format", "%w %h", f"{png_dir}/thorn_black.png"], capture_output=True,
                          text=True).stdout.split()
    cx, cy = int(size[0]) / K / 2, int(size[1]) / K / 2
    a += place(png_dir, "thorn_black", (cx, cy), s3, 0, (cx * 1.2, cy * 1.2))
    cover = 1 - (1 - (1 - t / 4) ** 2) if t < 2.5 else 0.14
    a += ["-fill", f"rgba(0,0,0,{cover:.2f})", "-draw", f"rectangle 0,0 {800 * K},{480 * K}"]
    subprocess.run(a + [f"{out}/mock_splash.png"], check=True)


def menu(png_dir, figs, out):
    a = stage()
    a += place(png_dir, "menuBackgroundFHD", (0, 0), 1, 0, (0, 0))
    a += place(png_dir, "menuLogo", (0, 0), 0.65, 0, (20, 50))
    a += fig(png_dir, figs, "mainplaybutton", 1.4, (653, 378))
    a += place(png_dir, "FHDLevelCompleteMore1", (0, 0), 0.8, 0, (438, 388))
    a += place(png_dir, "Mute2On", (0, 0), 0.5, 0, (5, 5))
    subprocess.run(a + [f"{out}/mock_menu.png"], check=True)


def worlds(png_dir, figs, out, w, open_):
    a = stage()
    a += place(png_dir, "selectWorldsFHD", (0, 0), 800 / 960, 0, (0, 0))
    k = 800 / 960
    a += fig(png_dir, figs, f"mainplanet{w}", 1.0, (400, 240), black=not open_, angle=25)
    if open_:
        a += text(WORLD_NAMES[w - 1], 400, 240 + 50 * 0.675, 60 * 0.675 * 0.6)
    else:
        a += text(WORLD_NAMES[w - 1] + "\nYou need:", 400, 240, 60 * 0.675 * 0.6)
        kk = 0.6
        a += place(png_dir, "FHDLevelCompleteApple1", (0, 0), 0.7 * kk, 0, (400 - 100 * kk, 240 + 120 * kk))
        a += place(png_dir, "FHDLevelCompleteRabbit1", (0, 0), 0.7 * kk, 0, (400 + 20 * kk, 240 + 105 * kk))
        a += text(str(NEED[w - 1][0]), 400 + 20 * kk, 240 + 160 * kk, 60 * kk * 0.6, "left", (160 * kk, 50 * kk))
        a += text(str(NEED[w - 1][1]), 400 + 140 * kk, 240 + 160 * kk, 60 * kk * 0.6, "left", (160 * kk, 50 * kk))
    a += fig(png_dir, figs, "mainrightarrow", 0.5, (50, 240), alpha=1 if w > 1 else 0.4, mirror=True)
    a += fig(png_dir, figs, "mainrightarrow", 0.5, (750, 240), alpha=1 if w < 5 else 0.4)
    a += place(png_dir, "FHDLevelCompleteContinue1", (0, 0), 0.8, 180, (790, 90))
    for name, (x, y) in (("FHDLevelSelectWolfL1", (0, 510)), ("FHDLevelSelectWolfL2", (0, 400)),
                         ("FHDLevelSelectWolfR1", (805, 495)), ("FHDLevelSelectWolfR2", (845, 435))):
        a += place(png_dir, name, (0, 0), k, 0, (x * k, y * k))
    a += counter(png_dir, 12, 3)
    a += place(png_dir, "Mute2On", (0, 0), 0.5, 0, (5, 5))
    subprocess.run(a + [f"{out}/mock_worlds_{'open' if open_ else 'closed'}{w}.png"], check=True)


def levels(png_dir, out, w):
    a = stage()
    a += place(png_dir, "selectWorldsFHD", (0, 0), 800 / 960, 0, (0, 0))
    a += place(png_dir, "FHDLevelSelectCloud", (0, 0), 1, 0, (30, 20))
    a += place(png_dir, "FHDLevelSelectTitle2", (0, 0), 1, 0, (280, 15))
    suffix = "" if w == 1 else str(w)
    # Marks of a player part-way through the world: (apples, rabbit, flowers), None = closed.
    record = [(3, 1, 1), (2, 1, 0), (1, 0, 1), (3, 0, 0), (0, 0, 0)] + [None] * 7
    x, y = 30, 110
    for i in range(12):
        bx, by = x, y - (20 if i % 2 == 0 else 0)
        x += 118
        if i == 5:
            y, x = y + 135, 70
        k = 0.9
        m = record[i]
        face = f"FHDLevelSelectBG{'Locked' if m is None else ''}{suffix}"
        a += place(png_dir, face, (0, 0), k, 0, (bx, by))
        a += text(str((w - 1) * 12 + i + 1), bx + 55 * k, by + 52 * k, 60 * k * 0.6, box=(50 * k, 50 * k))
        if m:
            apples, rabbit, flowers = m
            for j, (ax, ay) in enumerate(((15, 90), (75, 90), (45, 98))):
                if apples > j:
                    a += place(png_dir, "FHDLevelSelectApple", (0, 0), 0.7 * k, 0, (bx + ax * k, by + ay * k))
            if flowers:
                a += place(png_dir, "FHDLevelSelectFlower", (0, 0), 0.8 * k, 0, (bx + 5 * k, by - 5 * k))
            if rabbit:
                a += place(png_dir, "FHDLevelSelectBunny", (0, 0), 0.8 * k, 0, (bx + 70 * k, by - 10 * k))
    a += place(png_dir, "FHDLevelCompleteContinue1", (0, 0), 0.8, 180, (790, 90))
    a += counter(png_dir, 12, 3)
    a += place(png_dir, "Mute2On", (0, 0), 0.5, 0, (5, 5))
    subprocess.run(a + [f"{out}/mock_levels_{w}.png"], check=True)


if __name__ == "__main__":
    png_dir, out = sys.argv[1], sys.argv[2]
    figs = figures(png_dir)
    splash(png_dir, out)
    menu(png_dir, figs, out)
    worlds(png_dir, figs, out, 1, True)
    worlds(png_dir, figs, out, 2, False)
    for w in range(1, 6):
        levels(png_dir, out, w)
