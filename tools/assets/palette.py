"""The one palette of the game: the humans in blues and golds, the afoul in reds,
purples and bile greens, the board in parchment, oak and brass."""

HUMANS = {"main": "#2d5ca8", "dark": "#17305f", "light": "#7fa8e0", "trim": "#e0b64a", "trim_dark": "#8a6a1e"}
AFOUL = {"main": "#9c2430", "dark": "#4a0f25", "light": "#d65a5a", "trim": "#8fbf3a", "trim_dark": "#3f5a1a",
         "purple": "#5b2a78"}

SIDES = {"humans": HUMANS, "afoul": AFOUL}

PARCHMENT = "#efe0b9"
PARCHMENT_DARK = "#c9b07a"
INK = "#3b2412"
OAK = "#5a3a1f"
OAK_DARK = "#2e1d0f"
BRASS = "#d8b25a"
BRASS_DARK = "#7d5b1c"
STONE = "#8a8478"

# Element of an ability: the ground colour of its icon.
ELEMENTS = {
    "faith": ("#f3e3a0", "#c9962f"),
    "dark": ("#5a3a78", "#1e1030"),
    "training": ("#b9c2cc", "#56606c"),
    "unrighteousness": ("#b8434f", "#3e0d17"),
    "water": ("#7cc4f0", "#1d5590"),
    "fire": ("#ffc15a", "#b8330f"),
    "air": ("#dff4ff", "#6fa6c8"),
    "earth": ("#b99a62", "#4f3d1d"),
    "poison": ("#b6dc5a", "#3c6a1a"),
    "notheing": ("#d0d0d0", "#707070"),
}

# Influence of an ability: the rim of its icon.
INFLUENCE_RIM = {"positive": ("#ffe28a", "#8c6a12"), "negative": ("#e0474f", "#5a0e14"),
                 "both": ("#c58ae8", "#45206a")}

SKIN = {"man": "#f1c7a0", "ghost": "#cfe6ff", "undead": "#b8bfa6", "wight": "#9fb28a", "demigod": "#f6dcae"}
