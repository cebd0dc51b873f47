"""Lettering drawn as paths: the rasterizer draws no text, so titles and logos are strokes.

Each glyph is a centre line in a box 30 units tall (capitals from y 0 to 30, small letters
from the x-height 11 to the baseline 30, ascenders from 0), with its advance width. A word is
laid out at a size and stroked several times: a soft shadow, a dark ink edge, the face
colour (a gradient across the height) and a thin highlight, with round caps and joins, so
that the letters read as the rounded, hand-drawn shapes of a storybook title.
"""

import re

from svgkit import n, path, pt

CAP = 30.0

# name: (centre-line path, advance width, extra marks drawn filled (dots))
GLYPHS = {
    "A": ("M0 30L9 0L18 30M3.6 19L14.4 19", 18),
    "C": ("M17 5Q14 0 9 0Q0 0 0 15Q0 30 9 30Q14 30 17 25", 17),
    "D": ("M0 0L0 30L6 30Q18 30 18 15Q18 0 6 0Z", 18),
    "E": ("M16 0L0 0L0 30L16 30M0 15L12 15", 16),
    "F": ("M15 0L0 0L0 30M0 14L11 14", 15),
    "I": ("M0 0L0 30", 0),
    "K": ("M0 0L0 30M16 0L2 17M6 13L17 30", 17),
    "L": ("M0 0L0 30L15 30", 15),
    "N": ("M0 30L0 0L17 30L17 0", 17),
    "O": ("M9 0C2 0 0 8 0 15C0 22 2 30 9 30C16 30 18 22 18 15C18 8 16 0 9 0Z", 18),
    "R": ("M0 30L0 0L9 0Q17 0 17 8Q17 15 9 15L0 15M8 15L17 30", 17),
    "S": ("M16 4Q13 0 8.5 0Q1 0 1 7.5Q1 13 8.5 15Q17 17 17 23Q17 30 8.5 30Q3 30 0 26", 17),
    "V": ("M0 0L9 30L18 0", 18),
    "W": ("M0 0L5.5 30L11 11L16.5 30L22 0", 22),
    "Y": ("M0 0L9 14L18 0M9 14L9 30", 18),
    " ": ("", 8),
    # Small letters of the title.
    "c": ("M13 14.5Q11 11 7 11Q0 11 0 20.5Q0 30 7 30Q11 30 13 26.5", 13),
    "e": ("M0.5 21L14 21Q14 11 7.2 11Q0 11 0 20.5Q0 30 7.5 30Q11.5 30 13.5 27", 14),
    "f": ("M12 2.5Q10.5 0 7.5 0Q3 0 3 6L3 30M-1 13L9.5 13", 10),
    "i": ("M0 12L0 30", 0),
    "k": ("M0 0L0 30M12 11L1 22M5 19L13 30", 13),
    "n": ("M0 30L0 11M0 17Q3 11 8 11Q13 11 13 17L13 30", 13),
}


def moved(d, dx, dy, k=1.0):
    """A path of absolute commands and coordinate pairs, scaled by k and moved by (dx, dy)."""
    toks = re.findall(r"[A-Za-z]|[-+]?\d*\.?\d+", d)
    out = ""
    i = 0
    while i < len(toks):
        if toks[i].isalpha():
            out += toks[i]
            i += 1
        else:
            out += pt(float(toks[i]) * k + dx, float(toks[i + 1]) * k + dy) + " "
            i += 2
    return out.strip()


def word_width(text, gap=7.0):
    w = 0.0
    for i, ch in enumerate(text):
        w += GLYPHS[ch][1]
        if i < len(text) - 1:
            w += gap
    return w


def word_d(text, x, y, size, gap=7.0):
    """The centre lines of `text` with its top-left corner at (x, y), capitals `size` tall.
    Returns (path data, [(dot x, dot y)] for the dots of the i's, laid-out width)."""
    k = size / CAP
    d = ""
    dots = []
    cx = 0.0
    for i, ch in enumerate(text):
        g, w = GLYPHS[ch]
        if g:
            d += moved(g, x + cx * k, y, k)
        if ch == "i":
            dots.append((x + cx * k, y + 3.5 * k))
        cx += w + (gap if i < len(text) - 1 else 0)
    return d, dots, cx * k


def stroked(s, d, weight, face, ink="#24163a", shadow=0.35, hi="#ffffff", hi_op=0.45, edge=None):
    """The layers of one lettered word: shadow, ink edge, face, highlight. `face` is a fill
    value (a colour or a gradient url); `weight` the face's stroke width."""
    edge = edge if edge is not None else weight * 0.55
    if shadow:
        s.add(f'<g transform="translate({n(weight * 0.12)} {n(weight * 0.28)})">'
              + path(d, fill="none", stroke="#000000", sw=weight + edge * 2, op=shadow) + "</g>")
    s.add(path(d, fill="none", stroke=ink, sw=weight + edge * 2))
    s.add(path(d, fill="none", stroke=face, sw=weight))
    if hi_op:
        s.add(f'<g transform="translate({n(-weight * 0.08)} {n(-weight * 0.2)})">'
              + path(d, fill="none", stroke=hi, sw=weight * 0.28, op=hi_op) + "</g>")
