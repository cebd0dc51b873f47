"""Writes every picture of data/art/ made here: play screens, menus and story (see README.md)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import menus  # noqa: E402
import options  # noqa: E402
import planets  # noqa: E402
import story  # noqa: E402
import ui  # noqa: E402

if __name__ == "__main__":
    planets.build()
    backgrounds.build()
    ui.build()
    menus.build()
    options.build()
    story.build()
