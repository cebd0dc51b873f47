"""One palette per chapter, shared by the planets and the backgrounds of that world.

1 The garden of thorns: spring greens, rose pinks, brambles, warm evening sky.
2 The dangerous hills: ochre and olive, grey stones, cobwebs, orange sunset.
3 The phantom woods: deep blue and violet, mist, pale moonlight.
4 The mighty vulcano: basalt greys, ember orange, smoke.
5 The Wolf's cave: near-black rock, cold teal shadows, faint glow.

Reds stay dusky and pinkish everywhere: the heroine's cape is the warmest, most saturated red
on every screen.
"""


class Pal(dict):
    __getattr__ = dict.__getitem__


WORLD = {
    1: Pal(
        outline="#2b1f33", rim="#6fb543", rim_dark="#3f7f34", rim_hi="#b2e673",
        soil="#7b4b3c", soil_dark="#4a2c2f", band="#8f5a45", stone="#c3b2bd", stone_dark="#7d6a7c",
        accent="#f58fb8", accent_dark="#c2457a", root="#5a3426",
        leaf_back="#3c7a3a", leaf="#66ad45", leaf_hi="#9fd86a", flower="#f27aa8",
        flower_mid="#ffd2e2", flower_dark="#b8406f", dry="#8a7d86", dry_dark="#5d5260",
        sky=["#2f2552", "#6d3f78", "#c1648a", "#f2a07c", "#ffd59c"],
        glow="#ffe2a8", far=["#a46a8e", "#7e5a86", "#5b4a78"], near=["#3f5a4c", "#2b3f3a", "#1d2a2a"],
    ),
    2: Pal(
        outline="#2e2418", rim="#a9a04a", rim_dark="#6f6c2e", rim_hi="#ddd07c",
        soil="#b07a3c", soil_dark="#6a4424", band="#c48c48", stone="#b4b0a8", stone_dark="#6f6c69",
        accent="#efe9de", accent_dark="#9a958c", root="#7a5230",
        leaf_back="#6c6a2c", leaf="#979238", leaf_hi="#c9bf5c", flower="#f5b33e",
        flower_mid="#fff0b0", flower_dark="#c07420", dry="#9c8f72", dry_dark="#6a604c",
        sky=["#35213f", "#7a3848", "#d0603a", "#f2963e", "#ffcf6e"],
        glow="#ffd77a", far=["#b0703c", "#8a6234", "#605030"], near=["#5a5228", "#403a20", "#2a2616"],
    ),
    3: Pal(
        outline="#0d0b26", rim="#3f8295", rim_dark="#234c68", rim_hi="#86d0de",
        soil="#3b2f6e", soil_dark="#1d1840", band="#4a3c85", stone="#9097cc", stone_dark="#565a94",
        accent="#d6e6ff", accent_dark="#7f9bd8", root="#2a2258",
        leaf_back="#26306e", leaf="#3f4fa0", leaf_hi="#6f7fd0", flower="#dfe8ff",
        flower_mid="#ffffff", flower_dark="#8fa6e0", dry="#6a6a96", dry_dark="#3e3e66",
        sky=["#070a22", "#141a44", "#27306a", "#3f4788", "#5b63a4"],
        glow="#e6ecff", far=["#34397a", "#2a2c66", "#1f2050"], near=["#1a1b46", "#121234", "#0b0b24"],
    ),
    4: Pal(
        outline="#140e10", rim="#5e5456", rim_dark="#2a2427", rim_hi="#e0783a",
        soil="#463c3e", soil_dark="#241e20", band="#54484a", stone="#7a7072", stone_dark="#4a4244",
        accent="#ff8f2e", accent_dark="#d4561a", root="#ff7a22",
        leaf_back="#3a3032", leaf="#5a4a48", leaf_hi="#7e6a64", flower="#ff9a3a",
        flower_mid="#ffe08a", flower_dark="#c8501c", dry="#7a6a66", dry_dark="#4a4040",
        sky=["#141014", "#2e1c20", "#5a2c26", "#9a4a2a", "#d27a38"],
        glow="#ffb060", far=["#4a3434", "#382a2c", "#282022"], near=["#2a2224", "#1c1718", "#121010"],
    ),
    5: Pal(
        outline="#020405", rim="#2c4446", rim_dark="#101a1c", rim_hi="#5fd6c8",
        soil="#1f272b", soil_dark="#0d1113", band="#283238", stone="#3a4646", stone_dark="#222a2a",
        accent="#63e3d2", accent_dark="#1f8a80", root="#12302e",
        leaf_back="#123534", leaf="#1f5552", leaf_hi="#2f807a", flower="#7ff0e0",
        flower_mid="#e0fffa", flower_dark="#2aa89a", dry="#3f5a5a", dry_dark="#223032",
        sky=["#030506", "#071012", "#0c1a1d", "#12282b", "#1a3538"],
        glow="#6fe0d4", far=["#142427", "#0f1c1f", "#0a1416"], near=["#0c1416", "#080e10", "#040809"],
    ),
}
