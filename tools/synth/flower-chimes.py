#!/usr/bin/env python3
"""Writes the flower chimes: data/audio/flower.json (the first step) and flower-2 to flower-8,
which climb the C major pentatonic scale of the level music (C6 D6 E6 G6 A6 C7 D7 E7) as the
flowers of one flight are gathered, and flower-count, the tick of the level-complete
window's count (one each 0.05 s, a counted flower). Edit them here and run

    python3 tools/synth/flower-chimes.py"""

import json
import os

AUDIO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "audio")
STEPS = ["C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"]
# The note each step's sparkle answers with: the step two above (an octave up at the top).
ANSWER = ["E6", "G6", "A6", "C7", "D7", "E7", "G7", "A7"]

BELL = {
    "wave": "sine", "gain": 0.8,
    "fm": {"ratio": 2, "index": 0.9, "to": 0.1, "time": 0.15},
    "env": {"attack": 0.002, "decay": 0.2, "sustain": 0, "release": 0.04},
}
AIR = {
    "wave": "noise", "gain": 0.1,
    "env": {"attack": 0.01, "decay": 0.08, "sustain": 0, "release": 0.03},
    "filter": {"type": "highpass", "cutoff": 8000},
}


def chime(step):
    return {
        "name": "flower",
        "comment": ("A flower picked up, step %d of the chime that climbs while the flowers of one "
                    "flight are gathered (written by tools/synth/flower-chimes.py; edit it there). A soft "
                    "sparkle: a bell on %s answered by %s, and a breath of high noise. Short and dry (no echo, "
                    "a small room, most of its sound in its first tenth of a second) so that a burst stays "
                    "under a jump." % (step + 1, STEPS[step], ANSWER[step])),
        "peak": -12.5 - 0.25 * step,
        "reverb": {"size": 0.2, "damp": 0.5, "mix": 0.6},
        "instruments": {"bell": BELL, "air": AIR},
        "events": [
            {"instrument": "bell", "at": 0, "length": 0.2, "freq": STEPS[step], "reverb": 0.3},
            {"instrument": "bell", "at": 0.04, "length": 0.2, "freq": ANSWER[step], "velocity": 0.8, "reverb": 0.3},
            {"instrument": "air", "at": 0, "length": 0.08, "freq": 1000},
        ],
    }


def count():
    tick = {
        "wave": "sine", "gain": 0.8,
        "fm": {"ratio": 2, "index": 0.7, "to": 0.1, "time": 0.03},
        "env": {"attack": 0.002, "decay": 0.035, "sustain": 0, "release": 0.01},
    }
    return {
        "name": "flower",
        "comment": ("The level-complete window's flower count (written by tools/synth/flower-chimes.py; edit "
                    "it there): looped while the count runs, one bell tick each 0.05 s, as the counter "
                    "goes up one flower each 0.05 s. Three ticks a loop (G6, C7, E7), each 45 ms into its "
                    "20th of a second, so that the stop at the end of the count (30 ms fade) falls before "
                    "the tick of a flower that was not gathered."),
        "tempo": 400, "beatsPerBar": 1, "bars": 1, "loop": True,
        "peak": -12,
        "instruments": {"tick": tick},
        "events": [
            {"instrument": "tick", "at": 0.045, "length": 0.03, "freq": "G6"},
            {"instrument": "tick", "at": 0.095, "length": 0.03, "freq": "C7", "velocity": 0.9},
            {"instrument": "tick", "at": 0.145, "length": 0.03, "freq": "E7", "velocity": 0.85},
        ],
    }


def write(name, source):
    with open(os.path.join(AUDIO, name + ".json"), "w") as f:
        f.write(json.dumps(source, indent=2, ensure_ascii=False) + "\n")


for k in range(len(STEPS)):
    write("flower" if k == 0 else "flower-%d" % (k + 1), chime(k))
write("flower-count", count())
