#!/usr/bin/env python3
"""Writes the level music: data/audio/music-game.json (the first chapter's, the meadow) and
its arrangements for the other chapters (music-game-autumn, -night, -volcano, -caves).

One piece in C major (the key every level effect is tuned to) at 120 beats a minute: twelve
4-bar phrases, 48 bars, 96 s, none of them played twice. Each chapter plays the same tune
and chords with its own instruments, register, rhythm and room. Edit the piece here and run

    python3 tools/synth/level-music.py

then check the mix (wickfen-synth --measure data/audio, and the mix test)."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
AUDIO = os.path.join(HERE, "..", "..", "data", "audio")

# The tune, one bar a string (4 beats), twelve phrases of four bars.
TUNE = [
    # 1: C Am F G
    "E5:1/2 G5 r G5 A5 G5 E5:1", "C5:1/2 E5 A5:1 G5:1/2 E5 C5:1",
    "A4:1/2 C5 F5:1 E5:1/2 D5 C5:1", "D5:1/2 E5 D5 B4 G4:2",
    # 2: C Em F G
    "G5:1 E5:1/2 G5 C6:1 B5:1/2 G5", "B5:1/2 G5 E5 G5 B5:1 G5:1",
    "A5:1/2 F5 C5 F5 A5:1 C6:1/2 A5", "G5:3/2 F5:1/2 D5:1 B4:1",
    # 3: Am F C G
    "A4:1 C5:1/2 E5 A5:3/2 G5:1/2", "F5:1/2 E5 C5 A4 F4:1 A4:1",
    "G4:1/2 C5 E5 G5 E5:1/2 C5 E5:1", "D5:1 B4:1/2 D5 G5:2",
    # 4: Dm Em F G
    "F5:1/2 E5 D5 A4 D5:1 F5:1", "E5:1/2 D5 B4 G4 E5:1 G5:1",
    "A5:1/2 G5 F5 C5 A4:1 C5:1/2 F5", "G5:1/2 r D5 r B4:1 r:1",
    # 5: F G Em Am
    "C6:1 A5:1/2 F5 C5:1 F5:1", "D6:1 B5:1/2 G5 D5:1 G5:1",
    "B5:1/2 G5 E5 B4 E5:1/2 G5 B5:1", "C6:1/2 B5 A5 E5 C5:2",
    # 6: Dm G C C
    "D5:1/2 F5 A5 D6 C6:1/2 A5 F5:1", "B4:1/2 D5 G5 B5 A5:1/2 G5 D5:1",
    "E5:1 G5:1 C6:1 E6:1", "D6:1/2 C6 G5 E5 C5:2",
    # 7: Am Em F C
    "E5:3/2 C5:1/2 A4:1 C5:1", "B4:3/2 G4:1/2 E4:1 G4:1",
    "A4:1/2 C5 F5 A5 G5:1 F5:1", "E5:1/2 D5 C5 G4 C5:2",
    # 8: Dm Am G G
    "F5:1/2 A5 F5 D5 A4:1 D5:1", "E5:1/2 C5 A4 C5 E5:1 A5:1",
    "G5:1/2 F5 E5 D5 B4:1/2 C5 D5:1", "G5:1/4 A5 G5 F5 E5:1/2 D5 B4:1 G4:1",
    # 9: C F C G
    "C5:1/2 C5 E5 G5 C6:1 G5:1", "A5:1/2 A5 F5 C5 A4:1 C5:1",
    "E5:1/2 G5 C6 G5 E5:1/2 C5 G4:1", "B4:1/2 D5 G5 A5 B5:2",
    # 10: Am Dm G C
    "C6:1 B5:1/2 A5 E5:1 A5:1", "F5:1 E5:1/2 D5 A4:1 D5:1",
    "D5:1/2 G5 B5 D6 B5:1/2 G5 F5:1", "E5:1/2 G5 C6 G5 E5:1 r:1",
    # 11: F C Dm Am
    "A5:1/2 G5 F5:1 C5:1/2 F5 A5:1", "G5:1/2 E5 C5:1 G4:1/2 C5 E5:1",
    "F5:1/2 E5 D5:1 A4:1/2 D5 F5:1", "E5:1/2 D5 C5 B4 A4:2",
    # 12: F G C G, leading back to the first bar
    "A4:1/2 C5 F5 A5 C6:1 A5:1", "B5:1/2 A5 G5 D5 B4:1 D5:1",
    "C5:1/2 E5 G5 C6 E6:1 D6:1/2 C6", "B5:1/2 G5 F5 D5 B4:1 D5:1",
]

CHORDS = ("C Am F G  C Em F G  Am F C G  Dm Em F G  F G Em Am  Dm G C C "
          "Am Em F C  Dm Am G G  C F C G  Am Dm G C  F C Dm Am  F G C G").split()

# Each chord: its root (the bass's, E2 to D3, all at 80 Hz or above), its fifth above that
# root, and its triad voiced around middle C.
CHORD = {
    "C": ("C3", "G3", "C4+E4+G4", "E3+G3+C4"),
    "Dm": ("D3", "A3", "D4+F4+A4", "D3+F3+A3"),
    "Em": ("E2", "B2", "B3+E4+G4", "E3+G3+B3"),
    "F": ("F2", "C3", "C4+F4+A4", "F3+A3+C4"),
    "G": ("G2", "D3", "B3+D4+G4", "D3+G3+B3"),
    "Am": ("A2", "E3", "C4+E4+A4", "E3+A3+C4"),
}

NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def midi(name):
    letter = name[0]
    rest = name[1:]
    acc = 0
    if rest and rest[0] in "#b":
        acc = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + [0, 2, 4, 5, 7, 9, 11]["CDEFGAB".index(letter)] + acc


def name(m):
    return NOTE_NAMES[m % 12] + str(m // 12 - 1)


def up(note, semitones):
    return "+".join(name(midi(n) + semitones) for n in note.split("+"))


def root(c, octave=0):
    return up(CHORD[c][0], 12 * octave)


def fifth(c, octave=0):
    return up(CHORD[c][1], 12 * octave)


def triad(c, octave=0):
    return up(CHORD[c][2], 12 * octave)


def low_triad(c):
    return CHORD[c][3]


def tones(c):
    return CHORD[c][2].split("+")


def bars(make):
    """A track's notes: make(bar index, chord) gives each bar."""
    return " | ".join(make(i, c) for i, c in enumerate(CHORDS)) + " |"


def phrase_end(i):
    return i % 4 == 3


def drums(beat, fill):
    return lambda i, c: fill if phrase_end(i) and fill else beat


def piece(comment, peak, echo, reverb, instruments, tracks, seed):
    return {
        "name": "music-game",
        "comment": comment,
        "tempo": 120,
        "bars": len(CHORDS),
        "loop": True,
        "channels": 2,
        "peak": peak,
        "seed": seed,
        "echo": echo,
        "reverb": reverb,
        "instruments": instruments,
        "tracks": tracks,
    }


def track(instrument, notes, **sends):
    t = {"instrument": instrument}
    t.update(sends)
    t["notes"] = notes
    return t


HAND = {"timing": 0.006, "velocity": 0.12}
TIGHT = {"timing": 0.003, "velocity": 0.1}

KICK = {
    "wave": "triangle", "note": "E2", "noise": 0.08, "gain": 1.1,
    "filter": {"type": "lowpass", "cutoff": 2500, "to": 400, "time": 0.05},
    "pitch": {"from": 24, "time": 0.05},
    "env": {"attack": 0.001, "decay": 0.26, "sustain": 0, "release": 0.03},
}
SNARE = {
    "wave": "triangle", "note": "G3", "noise": 0.7, "gain": 0.7,
    "pitch": {"from": 7, "time": 0.03},
    "env": {"attack": 0.001, "decay": 0.16, "sustain": 0, "release": 0.03},
    "filter": {"type": "highpass", "cutoff": 350},
}
HAT = {
    "wave": "noise", "gain": 0.5,
    "env": {"attack": 0.001, "decay": 0.05, "sustain": 0, "release": 0.02},
    "filter": {"type": "highpass", "cutoff": 7000},
}


def meadow():
    ins = {
        "lead": {
            "wave": "square", "pulseWidth": 0.4, "gain": 0.5,
            "env": {"attack": 0.006, "decay": 0.18, "sustain": 0.5, "release": 0.06},
            "filter": {"type": "lowpass", "cutoff": 4200, "to": 2200, "time": 0.2, "keytrack": 0.3},
            "vibrato": {"rate": 5.5, "depth": 12, "delay": 0.25},
        },
        "glock": {
            "wave": "sine", "gain": 0.5,
            "fm": {"ratio": 3.5, "index": 1.2, "to": 0.2, "time": 0.3},
            "env": {"attack": 0.002, "decay": 0.6, "sustain": 0, "release": 0.1},
        },
        "stab": {
            "wave": "saw", "voices": 2, "detune": 10, "spread": 0.6, "gain": 0.45,
            "env": {"attack": 0.003, "decay": 0.16, "sustain": 0, "release": 0.05},
            "filter": {"type": "lowpass", "cutoff": 3000, "to": 700, "time": 0.15},
        },
        "bass": {
            "wave": "saw", "gain": 0.8,
            "env": {"attack": 0.004, "decay": 0.2, "sustain": 0.4, "release": 0.04},
            "filter": {"type": "lowpass", "cutoff": 1400, "to": 450, "time": 0.15, "q": 1.1},
        },
        "pad": {
            "wave": "triangle", "voices": 3, "detune": 12, "spread": 0.8, "gain": 0.35,
            "env": {"attack": 0.4, "decay": 0.5, "sustain": 0.8, "release": 0.6},
        },
        "kick": KICK, "snare": SNARE, "hat": HAT,
    }
    # The glockenspiel doubles the tune an octave up in the second half of each 8 phrases.
    glock = bars(lambda i, c: TUNE[i] if (i // 4) in (4, 5, 8, 9, 10) else "r:4")
    tr = [
        track("lead", bars(lambda i, c: TUNE[i]), volume=0.42, echo=0.3, reverb=0.25, gate=0.85,
              pan=-0.1, humanize=HAND),
        track("glock", glock, volume=0.16, transpose=12, reverb=0.35, pan=0.45, humanize=HAND),
        track("stab", bars(lambda i, c: " ".join(["r:1/2", triad(c) + "@0.9", "r", triad(c) + "@0.7"] * 2)),
              volume=0.3, reverb=0.2, pan=0.3, humanize=TIGHT),
        track("bass", bars(lambda i, c: " ".join(
            [root(c) + ":1/2", root(c, 1) + "@0.7", fifth(c), root(c, 1) + "@0.7"] * 2)),
              volume=0.42, gate=0.6, humanize=TIGHT),
        track("pad", bars(lambda i, c: low_triad(c) + ":4"), volume=0.22, reverb=0.4, pan=-0.35),
        track("kick", bars(drums("x:1 r:1/2 x:1/2@0.8 x:1 r:1",
                                 "x:1 r:1/2 x:1/2@0.8 x:1/2 x:1/2@0.7 x:1/2@0.8 x:1/2@0.9")),
              volume=0.5, humanize=TIGHT),
        track("snare", bars(drums("r:1 x:1 r:1 x:1", "r:1 x:1 r:1 x:1/4@0.5 x:1/4@0.6 x:1/4@0.8 x:1/4")),
              volume=0.3, reverb=0.25, pan=0.1, humanize=TIGHT),
        track("hat", bars(lambda i, c: "[x:1/2@0.55 x:1/2@0.9]x4"), volume=0.18, pan=0.4,
              humanize={"timing": 0.003, "velocity": 0.2}),
    ]
    return piece(
        "Levels of the first chapter, the meadow; written by tools/synth/level-music.py (edit it "
        "there). Light and bouncy: the tune on a square wave with a dotted echo, a glockenspiel "
        "over it in the middle phrases, off-beat plucked chords spread wide, a hopping octave bass "
        "on roots from E2 up, light drums. 48 bars at 120 beats a minute (96 s), no phrase twice.",
        -6, {"beats": 0.75, "feedback": 0.28, "damp": 2500, "mix": 0.6, "spread": 0.7},
        {"size": 0.35, "damp": 0.6, "mix": 1}, ins, tr, 1)


def autumn():
    swing = 0.06
    ins = {
        "keys": {
            "wave": "sine", "gain": 0.7,
            "fm": {"ratio": 1, "index": 2.2, "to": 0.6, "time": 0.4},
            "env": {"attack": 0.004, "decay": 0.9, "sustain": 0.3, "release": 0.25},
        },
        "guitar": {
            "wave": "saw", "voices": 2, "detune": 6, "spread": 0.5, "gain": 0.5,
            "env": {"attack": 0.002, "decay": 0.45, "sustain": 0, "release": 0.1},
            "filter": {"type": "lowpass", "cutoff": 4500, "to": 900, "time": 0.3, "keytrack": 0.3},
        },
        "bass": {
            "wave": "triangle", "noise": 0.02, "gain": 1.3,
            "env": {"attack": 0.006, "decay": 0.5, "sustain": 0.3, "release": 0.08},
            "filter": {"type": "lowpass", "cutoff": 1800},
        },
        "reed": {
            "wave": "square", "pulseWidth": 0.3, "voices": 2, "detune": 8, "spread": 0.7, "gain": 0.25,
            "env": {"attack": 0.25, "decay": 0.4, "sustain": 0.7, "release": 0.5},
            "filter": {"type": "lowpass", "cutoff": 1400},
        },
        "kick": dict(KICK, gain=0.9),
        "brush": {
            "wave": "noise", "gain": 0.6,
            "env": {"attack": 0.01, "decay": 0.22, "sustain": 0, "release": 0.06},
            "filter": {"type": "bandpass", "cutoff": 3500, "q": 0.7},
        },
        "ride": {
            "wave": "noise", "gain": 0.4,
            "env": {"attack": 0.001, "decay": 0.18, "sustain": 0, "release": 0.05},
            "filter": {"type": "highpass", "cutoff": 6000},
        },
    }

    def picking(i, c):
        t = tones(c)
        return " ".join([root(c, 1) + ":1/2", t[1] + "@0.7", t[2] + "@0.8", t[1] + "@0.6"] * 2)

    def walking(i, c):
        nxt = CHORDS[(i + 1) % len(CHORDS)]
        r = midi(CHORD[c][0])
        target = midi(CHORD[nxt][0])
        approach = name(target + (1 if target < r else -1) if abs(target - r) > 2 else target + 2)
        if midi(approach) < midi("E2"):
            approach = name(midi(approach) + 12)
        return " ".join([root(c) + ":1", fifth(c) + "@0.75", root(c, 1) + "@0.85", approach + "@0.7"])

    tr = [
        track("keys", bars(lambda i, c: TUNE[i]), volume=0.5, transpose=-12, echo=0.2, reverb=0.35,
              gate=0.9, swing=swing, pan=-0.15, humanize=HAND),
        track("guitar", bars(picking), volume=0.26, reverb=0.3, pan=0.6, swing=swing, humanize=HAND),
        track("bass", bars(walking), volume=0.5, gate=0.8, swing=swing, humanize=TIGHT),
        track("reed", bars(lambda i, c: low_triad(c) + ":4" if (i // 4) % 3 != 0 else "r:4"), volume=0.2,
              reverb=0.45, pan=-0.6, swing=swing),
        track("kick", bars(drums("x:1 r:1 x:1@0.8 r:1", "x:1 r:1 x:1@0.8 x:1/2@0.7 x:1/2@0.8")),
              volume=0.45, swing=swing, humanize=TIGHT),
        track("brush", bars(lambda i, c: "r:1 x:1 r:1 x:1"), volume=0.22, reverb=0.3, pan=0.15,
              swing=swing, humanize=TIGHT),
        track("ride", bars(lambda i, c: "x:1@0.8 x:1/2@0.6 x:1/2@0.5 x:1@0.8 x:1/2@0.6 x:1/2@0.5"),
              volume=0.22, pan=0.5, swing=swing, humanize={"timing": 0.004, "velocity": 0.2}),
    ]
    return piece(
        "Levels of the second chapter, autumn hills; written by tools/synth/level-music.py (edit it "
        "there). The same tune, warm and lazy: an electric piano an octave lower, picked guitar "
        "arpeggios, a walking bass, a reed pad in some phrases, brushes and a ride, all lightly swung.",
        -6, {"beats": 0.5, "feedback": 0.25, "damp": 2200, "mix": 0.5, "spread": 0.8},
        {"size": 0.5, "damp": 0.6, "mix": 1}, ins, tr, 2)


def night():
    ins = {
        "ocarina": {
            "wave": "triangle", "noise": 0.03, "gain": 0.9,
            "env": {"attack": 0.03, "decay": 0.3, "sustain": 0.7, "release": 0.2},
            "filter": {"type": "lowpass", "cutoff": 3000},
            "vibrato": {"rate": 5, "depth": 15, "delay": 0.2},
        },
        "bell": {
            "wave": "sine", "gain": 0.5,
            "fm": {"ratio": 3.5, "index": 1.5, "to": 0.1, "time": 0.6},
            "env": {"attack": 0.002, "decay": 1.4, "sustain": 0, "release": 0.2},
        },
        "strings": {
            "wave": "saw", "voices": 4, "detune": 16, "spread": 0.9, "gain": 0.28,
            "env": {"attack": 0.8, "decay": 1.0, "sustain": 0.8, "release": 1.0},
            "filter": {"type": "lowpass", "cutoff": 2000, "keytrack": 0.3},
        },
        "bass": {
            "wave": "saw", "gain": 0.7,
            "env": {"attack": 0.03, "decay": 0.6, "sustain": 0.6, "release": 0.3},
            "filter": {"type": "lowpass", "cutoff": 700, "q": 0.9},
        },
        "kick": dict(KICK, gain=0.9),
        "rim": {
            "wave": "triangle", "note": "E5", "noise": 0.4, "gain": 0.5,
            "env": {"attack": 0.001, "decay": 0.05, "sustain": 0, "release": 0.02},
            "filter": {"type": "bandpass", "cutoff": 1800, "q": 2},
        },
        "shaker": {
            "wave": "noise", "gain": 0.4,
            "env": {"attack": 0.004, "decay": 0.04, "sustain": 0, "release": 0.02},
            "filter": {"type": "bandpass", "cutoff": 6000, "q": 1},
        },
    }
    # The bells ring the first note of every other bar an octave up, a little after the beat.
    def bells(i, c):
        first = TUNE[i].split()[0].split(":")[0]
        return "r:4" if first == "r" or i % 2 else "r:1/2 " + first + ":7/2"

    tr = [
        track("ocarina", bars(lambda i, c: TUNE[i]), volume=0.3, echo=0.35, reverb=0.45,
              gate=0.9, pan=0.1, humanize=HAND),
        track("bell", bars(bells), volume=0.22, transpose=12, echo=0.4, reverb=0.6, pan=-0.5,
              humanize=HAND),
        track("strings", bars(lambda i, c: low_triad(c) + ":4"), volume=0.3, reverb=0.5),
        track("bass", bars(lambda i, c: root(c) + ":2 " + fifth(c) + ":1@0.7 " + root(c) + ":1@0.8"),
              volume=0.4, gate=0.9, humanize=TIGHT),
        track("kick", bars(drums("x:2 r:2", "x:2 r:1 x:1/2@0.6 x:1/2@0.8")), volume=0.5, humanize=TIGHT),
        track("rim", bars(lambda i, c: "r:2 x:2"), volume=0.35, reverb=0.5, pan=-0.2, humanize=TIGHT),
        track("shaker", bars(lambda i, c: "[x:1/4@0.4 x:1/4@0.25 x:1/4@0.6 x:1/4@0.25]x4"), volume=0.24,
              pan=0.5, humanize={"timing": 0.004, "velocity": 0.25}),
    ]
    return piece(
        "Levels of the third chapter, the night forest; written by tools/synth/level-music.py (edit "
        "it there). The same tune, hushed: an ocarina with a long echo, bells an octave above it, "
        " wide slow strings, a held bass, a half-time kick and rim under a soft shaker.",
        -6, {"beats": 0.75, "feedback": 0.4, "damp": 2000, "mix": 0.7, "spread": 0.9},
        {"size": 0.7, "damp": 0.5, "mix": 1}, ins, tr, 3)


def volcano():
    ins = {
        "lead": {
            "wave": "saw", "voices": 2, "detune": 12, "gain": 0.45,
            "env": {"attack": 0.004, "decay": 0.2, "sustain": 0.6, "release": 0.06},
            "filter": {"type": "lowpass", "cutoff": 3800, "to": 1800, "time": 0.2, "q": 1.4, "keytrack": 0.3},
            "vibrato": {"rate": 6, "depth": 10, "delay": 0.3},
        },
        "power": {
            "wave": "saw", "voices": 2, "detune": 14, "spread": 1, "gain": 0.5,
            "env": {"attack": 0.003, "decay": 0.12, "sustain": 0.3, "release": 0.04},
            "filter": {"type": "lowpass", "cutoff": 1600, "to": 700, "time": 0.1, "q": 1.2},
        },
        "bass": {
            "wave": "square", "pulseWidth": 0.3, "gain": 0.7,
            "env": {"attack": 0.003, "decay": 0.12, "sustain": 0.5, "release": 0.03},
            "filter": {"type": "lowpass", "cutoff": 900, "to": 400, "time": 0.1, "q": 1.2},
        },
        "kick": dict(KICK, gain=1.2),
        "snare": dict(SNARE, gain=0.85),
        "tom": {
            "wave": "triangle", "note": "A2", "noise": 0.1, "gain": 1,
            "pitch": {"from": 7, "time": 0.08},
            "env": {"attack": 0.001, "decay": 0.3, "sustain": 0, "release": 0.05},
            "filter": {"type": "lowpass", "cutoff": 1800},
        },
        "hat": HAT,
    }

    def power(i, c):
        chord = root(c, 1) + "+" + fifth(c, 1)
        return "[" + chord + ":1/2@0.9 " + chord + "@0.6]x4"

    tr = [
        track("lead", bars(lambda i, c: TUNE[i]), volume=0.4, echo=0.3, reverb=0.25, gate=0.8, pan=0.2,
              humanize=TIGHT),
        track("power", bars(power), volume=0.3, gate=0.7, reverb=0.15, pan=-0.35, humanize=TIGHT),
        track("bass", bars(lambda i, c: "[" + root(c) + ":1/2 " + root(c) + "@0.7]x4"), volume=0.36, gate=0.7,
              humanize=TIGHT),
        track("kick", bars(lambda i, c: "x:1 x:1@0.85 x:1 x:1@0.85"), volume=0.5, humanize=TIGHT),
        track("snare", bars(drums("r:1 x:1 r:1 x:1", "r:1 x:1 r:1 x:1/2@0.8 x:1/2")), volume=0.32,
              reverb=0.2, humanize=TIGHT),
        track("tom", bars(lambda i, c: "r:2 A3:1/2@0.8 G3@0.85 E3@0.9 C3" if phrase_end(i) else "r:4"),
              volume=0.4, reverb=0.2, pan=-0.3, humanize=TIGHT),
        track("hat", bars(lambda i, c: "[x:1/4@0.5 x:1/4@0.3 x:1/4@0.8 x:1/4@0.3]x4"), volume=0.2,
              pan=0.45, humanize={"timing": 0.002, "velocity": 0.2}),
    ]
    return piece(
        "Levels of the fourth chapter, the volcano; written by tools/synth/level-music.py (edit it "
        "there). The same tune, driven: a detuned saw lead, power chords in eighths spread wide, a "
        "pumping bass, a kick on every beat, sixteenth hats and tom runs at each phrase's end.",
        -6, {"beats": 0.25, "feedback": 0.2, "damp": 3000, "mix": 0.4, "spread": 0.8},
        {"size": 0.3, "damp": 0.5, "mix": 1}, ins, tr, 4)


def caves():
    ins = {
        "whistle": {
            "wave": "sine", "noise": 0.06, "gain": 0.9,
            "env": {"attack": 0.05, "decay": 0.4, "sustain": 0.6, "release": 0.3},
            "vibrato": {"rate": 4.5, "depth": 18, "delay": 0.3},
        },
        "harp": {
            "wave": "triangle", "gain": 0.7,
            "env": {"attack": 0.003, "decay": 0.9, "sustain": 0, "release": 0.3},
            "filter": {"type": "lowpass", "cutoff": 4500, "to": 900, "time": 0.6, "keytrack": 0.4},
        },
        "drone": {
            "wave": "saw", "voices": 3, "detune": 20, "spread": 1, "gain": 0.3,
            "env": {"attack": 1.0, "decay": 1.0, "sustain": 0.9, "release": 1.2},
            "filter": {"type": "lowpass", "cutoff": 800, "q": 1.5},
            "tremolo": {"rate": 0.25, "depth": 0.3},
        },
        "drip": {
            "wave": "sine", "gain": 0.5,
            "pitch": {"from": -5, "time": 0.04},
            "env": {"attack": 0.002, "decay": 0.25, "sustain": 0, "release": 0.05},
        },
        "bass": {
            "wave": "triangle", "noise": 0.02, "gain": 1.2,
            "env": {"attack": 0.05, "decay": 1.0, "sustain": 0.5, "release": 0.5},
            "filter": {"type": "lowpass", "cutoff": 1200},
        },
        "heart": dict(KICK, gain=1.0, env={"attack": 0.002, "decay": 0.35, "sustain": 0, "release": 0.05}),
    }

    def harp(i, c):
        t = tones(c)
        return " ".join([root(c, 1) + ":1/2", t[0] + "@0.6", t[1] + "@0.7", t[2] + "@0.6",
                         up(t[0], 12) + "@0.8", t[2] + "@0.6", t[1] + "@0.7", t[0] + "@0.5"])

    # Drops of water: a bar's pattern picked by the bar, so they never fall in a row alike.
    DRIPS = ["r:3/2 E6:1/2@0.7 r:2", "r:3 C7:1/2@0.5 r:1/2", "r:1/2 G6:1/2@0.6 r:3", "r:5/2 A6:1/2@0.6 r:1",
             "r:4", "r:1 D7:1/2@0.5 r:1 E6:1/2@0.7 r:1"]
    tr = [
        track("whistle", bars(lambda i, c: TUNE[i]), volume=0.3, echo=0.45, reverb=0.55, gate=0.95, pan=-0.1,
              humanize=HAND),
        track("harp", bars(harp), volume=0.24, reverb=0.5, echo=0.15, pan=0.35, humanize=HAND),
        track("drone", bars(lambda i, c: root(c, 1) + "+" + fifth(c, 1) + ":4"), volume=0.36, reverb=0.5),
        track("drip", bars(lambda i, c: DRIPS[(i * 7 + i // 4) % len(DRIPS)]), volume=0.4, echo=0.5,
              reverb=0.7, pan=0.6, humanize=HAND),
        track("bass", bars(lambda i, c: root(c) + ":3 " + root(c) + ":1@0.6"), volume=0.38, gate=0.9,
              humanize=TIGHT),
        track("heart", bars(lambda i, c: "x:1/2 x:1/2@0.6 r:3"), volume=0.5, humanize=TIGHT),
    ]
    return piece(
        "Levels of the fifth chapter, the shadow caves; written by tools/synth/level-music.py (edit it "
        "there). The same tune, eerie: a whistle lost in a long ping-pong echo, harp arpeggios, a "
        "wide wavering drone, drops of water, a slow bass and a heartbeat for a drum, in a big hall.",
        -6, {"beats": 0.75, "feedback": 0.45, "damp": 1800, "mix": 0.8, "spread": 1},
        {"size": 0.85, "damp": 0.55, "mix": 1.2}, ins, tr, 5)


ARRANGEMENTS = {
    "music-game": meadow,
    "music-game-autumn": autumn,
    "music-game-night": night,
    "music-game-volcano": volcano,
    "music-game-caves": caves,
}

# Each arrangement's peak, set so that all are heard equally loud (measured with
# wickfen-synth --measure; the mix test checks them).
PEAKS = {"music-game": -6, "music-game-autumn": -6.2, "music-game-night": -8.8,
         "music-game-volcano": -3.3, "music-game-caves": -9.1}


def main():
    assert len(TUNE) == len(CHORDS) == 48
    for file, make in ARRANGEMENTS.items():
        p = make()
        if file in PEAKS:
            p["peak"] = PEAKS[file]
        text = json.dumps(p, indent=2, ensure_ascii=False)
        with open(os.path.join(AUDIO, file + ".json"), "w") as f:
            f.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
