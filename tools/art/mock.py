"""Mock play screens: the rendered pictures (PNG from tools/svgcheck at scale 2) put together
the way the play screen places and scales them, to judge sizes, contrast and mood.

    python3 tools/art/mock.py PNG_DIR OUT_DIR [world...]

Each world gives OUT_DIR/mock_worldN.png (1600 x 960: the 800 x 480 stage at 2x): far and near
background at their parallax offsets, three planets of different diameters (the first one
flourished, as after a landing), spikes on a planet in world 4, one screen cloud, the pause
button at its place and a red marker where the heroine would stand.
This is a checking aid only; the game composes its screen itself.
"""

import math
import subprocess
import sys

K = 2  # pixels per stage unit in the rendered PNGs


def place(png_dir, name, src, scale, angle, dst, alpha=1.0):
    """ImageMagick arguments that draw picture `name` with its point `src` (stage units of
    the picture) at `dst` (stage units of the screen), scaled and turned clockwise."""
    a = [] if alpha == 1 else ["-channel", "A", "-evaluate", "multiply", str(alpha), "+channel"]
    return (["(", f"{png_dir}/{name}.png", "-background", "none", "-virtual-pixel", "transparent"] + a +
            ["-define", f"distort:viewport={800 * K}x{480 * K}+0+0", "+distort", "SRT",
             f"{src[0] * K},{src[1] * K} {scale} {angle} {dst[0] * K},{dst[1] * K}", ")",
             "-geometry", "+0+0", "-composite"])


def planet(png_dir, w, x, y, d, flourished, rot, spikes=0):
    s = d / 300.0
    args = []
    args += place(png_dir, f"FHDLandBG{w}", (180, 180), s * (0.5 if flourished else 1), rot, (x, y))
    args += place(png_dir, f"FHDLeafsBG{w}", (200, 200), s * (1 if flourished else 0.5), rot, (x, y))
    for i in range(spikes):
        a = 2 * math.pi * i / spikes + math.radians(rot)
        sx, sy = d / 2 * math.cos(a), d / 2 * math.sin(a)
        r = math.degrees(math.atan2(-sy, -sx)) - 90
        args += place(png_dir, f"IMGSpike{i % 4}", (55, 232), 0.3, r, (x + sx, y + sy))
    args += place(png_dir, f"FHDLand{w}", (150, 150), s, rot, (x, y))
    return args


def mock(png_dir, out_dir, w):
    hero_x = 600
    cam = 1.0
    args = ["convert", "-size", f"{800 * K}x{480 * K}", "xc:black"]
    args += place(png_dir, f"world{w}bg1FHD", (0, 0), 1, 0, (max(-100, min(0, -0.05 * hero_x)), 0))
    args += place(png_dir, f"world{w}bg2FHD", (0, 0), 1, 0, (-0.09 * hero_x, 0))
    planets = [(170, 300, 160, True, 10), (430, 190, 110, False, 70), (660, 330, 220, False, 200)]
    for i, (x, y, d, fl, rot) in enumerate(planets):
        args += planet(png_dir, w, x * cam, y * cam, d * cam, fl, rot, spikes=10 if (w == 4 and i == 2) else 0)
    # A stand-in for the heroine (not a game picture): red, on top of the first planet.
    args += ["-fill", "#e3122b", "-stroke", "#2a0a10", "-strokewidth", "3",
             "-draw", f"ellipse {170 * K},{(300 - 80 - 14) * K} {9 * K},{14 * K} 0,360"]
    if w == 1:
        # The first hint, at world (180, -100) and scale 0.5, seen with the camera at y 150.
        args += place(png_dir, "FHDTuto1", (0, 0), 0.5, 0, (180 * cam, 50 * cam))
    args += place(png_dir, "IMGCloud02", (230, 165), 0.5, 0, (560, 110), alpha=0.9)
    args += place(png_dir, "FHDPauseButton1", (0, 0), 0.7, 0, (800 - 80 * 0.7 - 10, 10))
    args += [f"{out_dir}/mock_world{w}.png"]
    subprocess.run(args, check=True)


CLOUD_SIZES = {"IMGCloud01": (480, 340), "IMGCloud02": (460, 330), "IMGCloud03": (500, 350)}


def cover(png_dir, out_dir, scale=1.5):
    """The nine smoke clouds of a full cover at their largest, over a red screen: any red
    left in OUT_DIR/mock_cover.png is a gap through which the level would show."""
    table = [("IMGCloud01", "l", "t80"), ("IMGCloud02", "c", "t30"), ("IMGCloud03", "r", "t80"),
             ("IMGCloud02", "l", "m"), ("IMGCloud03", "c", "m"), ("IMGCloud01", "r", "m"),
             ("IMGCloud03", "l", "b400"), ("IMGCloud01", "c", "b430"), ("IMGCloud02", "r", "b400")]
    args = ["convert", "-size", f"{800 * K}x{480 * K}", "xc:#ff0000"]
    for name, col, row in table:
        w, h = CLOUD_SIZES[name]
        x = {"l": 100 + w / 2, "c": 400, "r": 700 - w / 2}[col]
        y = {"t80": 80 + h / 2, "t30": 30 + h / 2, "m": 240, "b400": 400 - h / 2, "b430": 430 - h / 2}[row]
        args += place(png_dir, name, (w / 2, h / 2), scale, 0, (x, y))
    out = f"{out_dir}/mock_cover_{scale}.png"
    subprocess.run(args + [out], check=True)
    return out


def label(text, x, y, size):
    """White centred text standing in for the game's labels (font aside)."""
    return ["-fill", "white", "-stroke", "none", "-pointsize", str(size * K), "-gravity", "NorthWest",
            "-annotate", f"+{(x - len(text) * size * 0.26) * K:.0f}+{(y - size * 0.6) * K:.0f}", text]


def panels(png_dir, out_dir, w=1):
    """The level-complete window (everything shown: rabbit caught, two apples of three) and
    the pause menu, each over a dimmed play screen."""
    base = ["-fill", "#00000055", "-draw", f"rectangle 0,0 {800 * K},{480 * K}"]
    ox, oy = 185, 10
    a = ["convert", f"{out_dir}/mock_world{w}.png"] + base
    a += place(png_dir, "FHDLevelCompleteWindow", (0, 0), 1, 0, (ox, oy))
    for i, (name, x) in enumerate((("FHDLevelCompleteReplay1", 22), ("FHDLevelCompleteBack1", 137),
                                   ("FHDLevelCompleteMore2", 252), ("FHDLevelCompleteContinue1", 367))):
        a += place(png_dir, name, (0, 0), 1, 0, (ox + x, oy + 270))
    for i, x in enumerate((140, 210, 280)):
        a += place(png_dir, "FHDLevelCompleteApple1" if i < 2 else "FHDLevelCompleteApple2", (0, 0), 1, 0,
                   (ox + x, oy + 190))
    a += place(png_dir, "FHDLevelCompleteFlower", (0, 0), 1, 0, (ox + 150, oy + 90))
    a += place(png_dir, "FHDLevelCompleteRabbit1", (0, 0), 1, 0, (ox + 260, oy + 90))
    a += label("Level 1 completed", ox + 245, oy + 60, 30) + label("12/15", ox + 175, oy + 160, 15)
    subprocess.run(a + [f"{out_dir}/mock_complete.png"], check=True)
    ox = 170
    a = ["convert", f"{out_dir}/mock_world{w}.png"] + base
    a += place(png_dir, "FHDLevelCompleteWindow", (0, 0), 1, 0, (ox, oy))
    for name, x in (("FHDExitButton1", 22), ("FHDLevelCompleteMore1", 192), ("FHDResumeButton2", 362)):
        a += place(png_dir, name, (0, 0), 1, 0, (ox + x, oy + 270))
    a += place(png_dir, "FHDSoundTitle", (0, 0), 1, 0, (ox + 150, oy + 140))
    a += place(png_dir, "Mute1On", (0, 0), 1, 0, (ox + 260, oy + 135))
    a += label("PAUSED", ox + 245, oy + 60, 30)
    subprocess.run(a + [f"{out_dir}/mock_pause.png"], check=True)


if __name__ == "__main__":
    png_dir, out_dir = sys.argv[1], sys.argv[2]
    worlds = [int(a) for a in sys.argv[3:]] or [1, 2, 3, 4, 5]
    for w in worlds:
        mock(png_dir, out_dir, w)
    for sc in (1.5, 0.5):
        cover(png_dir, out_dir, sc)
    panels(png_dir, out_dir, worlds[0])
