#!/usr/bin/env python3
"""The shipped levels of data/levels keep every figure of the game's levels (per world, per
field, the test level, and once all 61 texts are there the totals), and the checker that says
so catches each kind of fault with a message naming the level and the figure.

    shipped_levels_test.py [DATA_LEVELS_DIR]
"""
import copy
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelbot"))
import levelstats  # noqa: E402

LEVELS = os.path.join(ROOT, "data", "levels")


def base_level(world):
    """A small level that keeps every figure of `world` (as its level 12)."""
    planets = []
    for i in range(7):
        p = {"x": 260 + 300 * i, "y": 200, "diameter": 160, "rotateSpeed": 20, "index": i}
        if world == 5:
            p["isShadow"] = True
        planets.append(p)
    planets[2]["rabbit"] = 2
    level = {"planets": planets,
             "coins": [{"x": 400 + 20 * k, "y": 50.25} for k in range(16)],
             "apples": [{"x": 500, "y": 60}, {"x": 800, "y": 60}, {"x": 1100, "y": 60}],
             "jumpingPoints": [{"parentPlanetIndex": i, "angle": 40, "isOnPLanet": True, "x": 0, "y": 0}
                               for i in range(6)]}
    need = {2: {"spiders": [{"x": 700, "y": -50, "distance": 100, "delay": 1, "duration": 3}]},
            3: {"wasps": [{"x": 700 + 100 * k, "y": 0, "activationRange": 80} for k in range(3)]},
            4: {"smokeBombs": [{"x": 900, "y": 0}], "wolfs": [{"planet": 3, "rotation": 10}]},
            5: {"bats": [{"x": 700, "y": 0}], "wasps": [{"x": 900, "y": 0, "activationRange": 80}]}}
    level.update(copy.deepcopy(need.get(world, {})))
    if world == 4:
        level["planets"][4].update({"isSpiked": True, "spikesAmount": 8, "spikesDelay": 2.5})
    return level


def faults(level, world=1, l=12, text=None):
    return levelstats.check_level(text if text is not None else levelstats.pretty(level), "draft.json", world, l)


class ShippedLevels(unittest.TestCase):
    def test_every_shipped_level_keeps_every_figure(self):
        found, n = levelstats.shipped(LEVELS)
        self.assertGreater(n, 0, f"no level texts in {LEVELS}")
        self.assertEqual(found, [], "\n" + "\n".join(found))


class TheCheckerCatches(unittest.TestCase):
    def test_a_level_that_keeps_the_figures_passes(self):
        for world in range(1, 6):
            self.assertEqual(faults(base_level(world), world), [], f"world {world}")

    def test_each_fault_is_named(self):
        def edit(fn, world=1, level=12):
            lv = base_level(world)
            fn(lv)
            return lv, world, level

        cases = [
            ("4 apples", edit(lambda lv: lv["apples"].append({"x": 1, "y": 1}))),
            ("rabbit is on the first planet", edit(lambda lv: (lv["planets"][2].pop("rabbit"),
                                                               lv["planets"][0].update(rabbit=2)))),
            ("2 rabbits", edit(lambda lv: lv["planets"][4].update(rabbit=1))),
            ("world 1's rabbits sit at 1 or 2", edit(lambda lv: lv["planets"][2].update(rabbit=40))),
            ("planet 3 rotateSpeed is 0", edit(lambda lv: lv["planets"][3].update(rotateSpeed=0))),
            ("planet 3 rotateSpeed 7 is not a multiple of 5", edit(lambda lv: lv["planets"][3].update(rotateSpeed=7))),
            ("planet 1 diameter 75 is not a multiple of 10", edit(lambda lv: lv["planets"][1].update(diameter=75))),
            ("planet 1 diameter 280 outside 70 to 260", edit(lambda lv: lv["planets"][1].update(diameter=280))),
            ("planet 2: index 5", edit(lambda lv: lv["planets"][2].update(index=5))),
            ("10 flowers; world 1 has 11 to 20", edit(lambda lv: lv.update(coins=lv["coins"][:10]))),
            ("1 bats in level 4; in world 1 they appear from level 5",
             edit(lambda lv: lv.update(bats=[{"x": 1, "y": 1}]), 1, 4)),
            ("0 spiders; world 2 has 1 to 8", edit(lambda lv: lv.pop("spiders"), 2)),
            ("1 spiked planets; only world 4 levels 5 to 12", edit(lambda lv: lv["planets"][3].update(isSpiked=True,
                                                              spikesAmount=8, spikesDelay=2), 2)),
            ("0 spiked planets; world 4 levels 5 to 12 have 1 to 3",
             edit(lambda lv: lv["planets"][4].pop("isSpiked"), 4)),
            ("spikesDelay 2.1 is not a multiple of 0.25", edit(lambda lv: lv["planets"][4].update(spikesDelay=2.1), 4)),
            ("planet 3 is not a shadow planet", edit(lambda lv: lv["planets"][3].pop("isShadow"), 5)),
            ("planet 3 is a shadow planet; only world 5", edit(lambda lv: lv["planets"][3].update(isShadow=True))),
            ("planet 0 diameter 200; from world 2 on", edit(lambda lv: lv["planets"][0].update(diameter=200), 2)),
            ("planet 0 x 300; from world 2 on", edit(lambda lv: lv["planets"][0].update(x=300), 2)),
            ("planet 4 lies left of planet 3", edit(lambda lv: lv["planets"][4].update(x=1100))),
            ("0 planets lie left of the one before; this level has exactly one", edit(lambda lv: None, 1, 9)),
            ("wolf 0 planet 6; 1 to 6, never the first or last", edit(lambda lv: lv["wolfs"][0].update(planet=6), 4)),
            ("black widow 0 speed 0.3 is not a multiple of 0.25",
             edit(lambda lv: lv.update(blackWidows=[{"planet": 2, "speed": 0.3, "delay": 1}]), 2, 12)),
            ("spider 0 delay 3; 0, 1 or 2", edit(lambda lv: lv["spiders"][0].update(delay=3), 2)),
            ("wasp 0 has no activationRange", edit(lambda lv: lv["wasps"][0].pop("activationRange"), 3)),
            ("1 crows; no shipped level", edit(lambda lv: lv.update(crows=[{"planet": 1, "rotation": 0,
                                                                           "velocity": 10, "distance": 10}]))),
            ("jumping point 6 parentPlanetIndex 6; a planet 0 to 8 that is not the last", edit(lambda lv: lv["jumpingPoints"].append({"parentPlanetIndex": 6, "angle": 3, "isOnPLanet": True,
                                                         "x": 0, "y": 0}))),
            ("planet 1 has 0 jumping points", edit(lambda lv: lv.update(
                jumpingPoints=[p for p in lv["jumpingPoints"] if p["parentPlanetIndex"] != 1]))),
            ("flower 0 x 400.125 has more than 2 decimals", edit(lambda lv: lv["coins"][0].update(x=400.125))),
        ]
        for want, (lv, world, level) in cases:
            with self.subTest(want):
                got = faults(lv, world, level)
                self.assertTrue(any(want in g and g.startswith("draft.json: ") for g in got),
                                f"wanted '{want}', got {got}")

    def test_layout_of_the_text(self):
        lv = base_level(1)
        got = faults(lv, text=json.dumps(lv, indent=2) + "\n")
        self.assertTrue(any("four-space" in g for g in got), got)
        w5l4 = levelstats.pretty(base_level(5))
        compact = levelstats.compact(json.loads(w5l4))
        self.assertEqual(levelstats.check_test_level(compact, w5l4), [])
        self.assertTrue(levelstats.check_test_level(w5l4, w5l4), "a pretty-printed levelTest is not compact")
        other = base_level(5)
        other["coins"].pop()
        self.assertTrue(any("differs from world5level4" in g
                            for g in levelstats.check_test_level(levelstats.compact(other), w5l4)))

    def test_the_totals_once_every_text_is_there(self):
        with tempfile.TemporaryDirectory() as d:
            for w in range(1, 6):
                for l in range(1, 13):
                    lv = base_level(w)
                    if w == 4 and l < 5:
                        lv["planets"][4] = {k: v for k, v in lv["planets"][4].items()
                                            if k not in ("isSpiked", "spikesAmount", "spikesDelay")}
                    with open(os.path.join(d, f"world{w}level{l}.json"), "w") as f:
                        f.write(levelstats.pretty(lv))
            # 59 texts and no levelTest: no totals yet.
            os.remove(os.path.join(d, "world5level12.json"))
            got, _ = levelstats.shipped(d)
            self.assertFalse(any("in all" in g for g in got), got)
            with open(os.path.join(d, "world5level12.json"), "w") as f:
                f.write(levelstats.pretty(base_level(5)))
            with open(os.path.join(d, "levelTest.json"), "w") as f:
                f.write(levelstats.compact(base_level(5)))
            got, n = levelstats.shipped(d)
            self.assertEqual(n, 61)
            self.assertIn("data/levels: 960 flowers in all; the game has 1145", got)
            self.assertIn("data/levels: 360 jumping points in all; the game has 453", got)
            self.assertIn("data/levels: 8 spiked planets in all; the game has 19", got)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        LEVELS = sys.argv.pop(1)
    unittest.main()
