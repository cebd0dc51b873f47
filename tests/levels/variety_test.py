#!/usr/bin/env python3
"""No two of the sixty levels of data/levels are near-copies (tools/levelbot/variety.py), no
chapter gives one shape to more than a third of its levels (docs/levels.md), and
the check finds a near-copy by its planets and by its pickups, and nothing just outside either
reach or share.

    variety_test.py [DATA_LEVELS_DIR]
"""
import copy
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelbot"))
import variety  # noqa: E402

LEVELS = os.path.join(ROOT, "data", "levels")
FIXTURES = os.path.join(HERE, "fixtures", "variety")


def fixture(name):
    with open(os.path.join(FIXTURES, name), encoding="utf-8") as f:
        return json.load(f)


def moved(level, planets=(), pickups=(), dx=0, dy=0, far_planets=False, far_pickups=False):
    """A copy of `level` with the planets (and pickups) of the given indices moved by dx, dy;
    the others moved 300 units down when far_... says so."""
    out = copy.deepcopy(level)
    for i, p in enumerate(out["planets"]):
        if i in planets:
            p["x"] += dx
            p["y"] += dy
        elif far_planets:
            p["y"] += 300
    for i, p in enumerate(out["coins"] + out["apples"]):
        if i in pickups:
            p["x"] += dx
            p["y"] += dy
        elif far_pickups:
            p["y"] += 300
    return out


class Shipped(unittest.TestCase):
    def test_no_two_levels_are_near_copies(self):
        levels = variety.shipped(LEVELS)
        self.assertGreater(len(levels), 1, f"no levels in {LEVELS}")
        found = variety.near_copies(levels)
        self.assertEqual(found, [], "\n" + "\n".join(found))

    def test_every_level_names_its_shape_and_no_shape_carries_more_than_a_third_of_a_chapter(self):
        with open(os.path.join(ROOT, "docs", "levels.md"), encoding="utf-8") as f:
            found = variety.shapes(f.read())
        for world in range(1, 6):
            self.assertEqual(sorted(found.get(world, {})), list(range(1, 13)),
                             f"world {world}: levels with a shape in docs/levels.md")
        self.assertEqual(variety.shape_breaks(found), [])


class TheCheck(unittest.TestCase):
    def test_the_fixture_pair_are_near_copies_by_their_planets(self):
        a, b = fixture("planetsA.json"), fixture("planetsB.json")
        self.assertEqual(variety.planets_shared(a, b), (3, 6))
        self.assertEqual(variety.pickups_shared(a, b), (0, 11))
        found = variety.near_copies({"planetsA": a, "planetsB": b})
        self.assertEqual(found, ["planetsA and planetsB are near-copies: 3 of 6 planets match"])

    def test_reaches_and_shares(self):
        a = fixture("planetsA.json")
        six = range(6)
        cases = [
            # (what, the other level, near-copy?)
            ("every planet 11 units off", moved(a, six, dx=11, far_pickups=True), False),
            ("three planets 10 units off", moved(a, (0, 1, 2), dx=6, dy=8, far_planets=True, far_pickups=True),
             True),
            ("two planets of six in place: a third, not more", moved(a, (0, 1), far_planets=True,
                                                                     far_pickups=True), False),
            ("six pickups of eleven 12 units off", moved(a, pickups=range(6), dy=12, far_planets=True,
                                                         far_pickups=True), True),
            ("five pickups of eleven in place: not more than half", moved(a, pickups=range(5),
                                                                          far_planets=True,
                                                                          far_pickups=True), False),
            ("pickups 13 units off", moved(a, pickups=range(11), dx=13, far_planets=True), False),
        ]
        other_kind = copy.deepcopy(a)
        for p in other_kind["planets"]:
            p["diameter"] += 10
        other_kind = moved(other_kind, far_pickups=True)
        cases.append(("the same places, other diameters", other_kind, False))
        other_speed = copy.deepcopy(a)
        for p in other_speed["planets"]:
            p["rotateSpeed"] = -p["rotateSpeed"]
        cases.append(("the same places, other speeds", moved(other_speed, far_pickups=True), False))
        for what, b, want in cases:
            with self.subTest(what):
                self.assertEqual(variety.near_copy(a, b) is not None, want, variety.near_copy(a, b))
                self.assertEqual(variety.near_copy(b, a) is not None, want, "either way round")

    def test_the_share_counts_over_the_smaller_level(self):
        a = fixture("planetsA.json")
        # Three planets of a level of nine, all in a: a third of nine is not more than a third,
        # while a's six are judged against the shorter level's count.
        b = moved(a, (0, 1, 2), far_planets=True, far_pickups=True)
        for k in range(3):
            extra = copy.deepcopy(b["planets"][3])
            extra["y"] += 100 * (k + 1)
            b["planets"].append(extra)
        self.assertEqual(variety.planets_shared(a, b), (3, 6))
        self.assertIsNotNone(variety.near_copy(a, b))


class TheShapeRule(unittest.TestCase):
    """The reader of docs/levels.md's shapes and the one-third rule, on a sample text."""

    TEXT = "\n".join(
        ["## World 1"] +
        [f"### world1level{l}: a name\n\n- Shape: {s}\n- Flowers: 9" for l, s in enumerate(
            ["climb.", "zigzag chain (alternating high and low planets).", "Zigzag chain",
             "descent; with bats", "zigzag chain", "spiral"], start=1)] +
        ["## World 2", "### world2level1\n- Shape: climb", "### world2level2\n- Shape: spiral",
         "### world2level3\n- Shape: descent"])

    def test_shapes_are_read_per_level_without_their_notes(self):
        found = variety.shapes(self.TEXT)
        self.assertEqual(found[1], {1: "climb", 2: "zigzag chain", 3: "zigzag chain", 4: "descent",
                                    5: "zigzag chain", 6: "spiral"})
        self.assertEqual(found[2], {1: "climb", 2: "spiral", 3: "descent"})

    def test_more_than_a_third_breaks_the_rule_and_a_third_does_not(self):
        found = variety.shapes(self.TEXT)
        self.assertEqual(variety.shape_breaks(found),
                         ["world 1: 'zigzag chain' carries 3 of its 6 levels (at most 2)"])
        found[1][2] = "long air gap"
        self.assertEqual(variety.shape_breaks(found), [])


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        LEVELS = sys.argv.pop(1)
    unittest.main()
