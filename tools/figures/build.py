"""Writes the four figure sets into data/figures/ (see README.md there and here):

    python3 tools/figures/build.py [--out DIR] [red wickfen menucommon world1]

Each folder gets sheet.svg (every part of its armatures), atlas.json (wickfen-atlas) and
skeleton.json (wickfen-skeleton).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, "..", "art"))  # the world palettes of the play art

import creatures  # noqa: E402
import items  # noqa: E402
import menu  # noqa: E402
import velisse  # noqa: E402
import world1  # noqa: E402
from figkit import Factory  # noqa: E402

FIGURES = os.path.join(HERE, "..", "..", "data", "figures")


def red():
    f = Factory("red", width=1024)
    for make in (velisse.velisse, velisse.arrow, items.apple, items.flor, items.conejo, creatures.wolf,
                 creatures.crow, creatures.widow, velisse.sombra, creatures.wasp, creatures.bat,
                 creatures.tarantula, items.nube, items.polvo):
        f.add(make())
    return f


def wickfen():
    f = Factory("wickfen", width=256)
    f.add(creatures.red_bee())
    return f


def menu_common():
    f = Factory("menucommon", width=1280)
    f.add(menu.play_button())
    for w in range(1, 6):
        f.add(menu.planet(w))
    f.add(menu.right_arrow())
    return f


def world_one():
    f = Factory("world1", width=512)
    for make in world1.FIGURES:
        f.add(make())
    return f


FACTORIES = {"red": red, "wickfen": wickfen, "menucommon": menu_common, "world1": world_one}

if __name__ == "__main__":
    args = sys.argv[1:]
    out = FIGURES
    if args[:1] == ["--out"]:
        out, args = args[1], args[2:]
    for name in args or list(FACTORIES):
        fac = FACTORIES[name]()
        fac.write(os.path.join(out, name))
        print(f"{name}: {len(fac.armatures)} armatures, sheet {fac.width} x {fac.height}")
