#!/usr/bin/env python3
"""The installed game: `cmake --install` of a build into a fresh prefix puts the game, its
data, the menu entry, the icons, the AppStream file with the game's own screenshots and the
manual page in their places; the menu entry and the AppStream file pass their validators;
the installed game starts headless without flags and reads the data installed with it (not
the source tree it was built from); and the manual page names every flag of --help.

    check_install.py BUILD_DIR
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
APP_ID = "org.wickfen.Wickfen"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def main():
    build = sys.argv[1]
    prefix = tempfile.mkdtemp(prefix="wickfen-install-")
    try:
        check(build, prefix)
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    if failures:
        print(f"{len(failures)} fault(s)")
        return 1
    print("the installed game is complete")
    return 0


def check(build, prefix):
    r = run(["cmake", "--install", build, "--prefix", prefix])
    if r.returncode != 0:
        fail("cmake --install failed:\n" + r.stdout + r.stderr)
        return
    share = os.path.join(prefix, "share")
    data = os.path.join(share, "wickfen")
    game = os.path.join(prefix, "bin", "wickfen")

    expected = [
        game,
        os.path.join(share, "applications", APP_ID + ".desktop"),
        os.path.join(share, "metainfo", APP_ID + ".metainfo.xml"),
        os.path.join(share, "man", "man6", "wickfen.6"),
        os.path.join(share, "icons", "hicolor", "scalable", "apps", "wickfen.svg"),
        os.path.join(data, "levels", "world1level1.json"),
        os.path.join(data, "text"),
        os.path.join(data, "figures"),
        os.path.join(data, "art"),
    ]
    for path in expected:
        if not os.path.exists(path):
            fail("missing " + os.path.relpath(path, prefix))
    if os.path.exists(game) and not os.access(game, os.X_OK):
        fail("bin/wickfen is not executable")
    if os.path.exists(os.path.join(data, "replays")):
        fail("the proof sessions are installed with the game's data")

    # The sounds rendered by the build, one per source, and the font (a copy, or none where
    # the package takes Debian's).
    audio = os.path.join(data, "audio")
    sources = {f[:-5] for f in os.listdir(audio) if f.endswith(".json")} if os.path.isdir(audio) else set()
    rendered = {f[:-4] for f in os.listdir(audio) if f.endswith(".wav")} if os.path.isdir(audio) else set()
    if not sources or sources != rendered:
        fail(f"rendered sounds {sorted(rendered)} do not match the sources {sorted(sources)}")
    if not os.path.isfile(os.path.join(data, "fonts", "Quicksand-Bold.ttf")):
        fail("missing share/wickfen/fonts/Quicksand-Bold.ttf")

    for size in ICON_SIZES:
        icon = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", "wickfen.png")
        if not os.path.isfile(icon):
            fail(f"missing the {size}x{size} icon")
        elif png_size(icon) != (size, size):
            fail(f"the {size}x{size} icon is {png_size(icon)}")

    # The screenshots the AppStream file names, taken by the game at install time.
    metainfo = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
    if os.path.isfile(metainfo):
        named = re.findall(r"<image>[^<]*/([^/<]+\.png)</image>", open(metainfo).read())
        if len(named) < 1:
            fail("the AppStream file names no screenshot")
        for shot in named:
            path = os.path.join(data, "screenshots", shot)
            if not os.path.isfile(path):
                fail("missing screenshot " + shot)
            elif png_size(path) != (1280, 720):
                fail(f"screenshot {shot} is {png_size(path)}, not 1280 x 720")

    for tool in (["desktop-file-validate", os.path.join(share, "applications", APP_ID + ".desktop")],
                 ["appstreamcli", "validate", "--no-net", metainfo]):
        if shutil.which(tool[0]) is None:
            fail(tool[0] + " is not installed (scripts/deps.sh installs it)")
            continue
        r = run(tool)
        if r.returncode != 0:
            fail(" ".join(tool[:2]) + " refuses the installed file:\n" + r.stdout + r.stderr)

    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    saves = os.path.join(prefix, "saves")
    # Started without flags but headless: the first screen, from the installed data.
    shot = os.path.join(prefix, "first.png")
    r = run([game, "--headless", "--frames", "30", "--screenshot", shot, "--save-dir", saves], env=env)
    if r.returncode != 0 or not os.path.isfile(shot):
        fail(f"the installed game did not start (exit {r.returncode}):\n{r.stderr}")
    # It reads what was installed with it: a level taken from the installed copy is missed,
    # named by its installed path, though the source tree still holds it.
    level = os.path.join(data, "levels", "world1level2.json")
    if os.path.isfile(level):
        os.remove(level)
        r = run([game, "--check-levels"], env=env)
        if r.returncode == 0 or level + ": missing" not in (r.stdout + r.stderr):
            fail("the installed game does not read its installed data:\n" + r.stdout + r.stderr)

    # The manual page names every flag.
    r = run([game, "--help"], env=env)
    flags = sorted(set(re.findall(r"^\s+(--[a-z][a-z-]*)", r.stdout + r.stderr, re.M)))
    man = open(os.path.join(share, "man", "man6", "wickfen.6")).read().replace("\\-", "-")
    if not flags:
        fail("--help lists no flags")
    for flag in flags:
        if not re.search(r"^\.B[I]? " + re.escape(flag) + r"\b", man, re.M):
            fail(f"the manual page does not describe {flag}")


if __name__ == "__main__":
    sys.exit(main())
