"""Every picture under interface/: buttons, board markers, bars, rings, the
projectiles, the faery sheet, the stat pictures and the panel frames."""

import math

import palette as P
from svg import (Defs, circle, document, ellipse, f, group, line, mix, path, poly, rect, regular, shade, star,
                 text, TITLE_FONT)

CELL = 88


# ---------------------------------------------------------------- buttons

def plaque(w, h, state, defs, radius=None, accent=P.BRASS):
    """An oak plaque with a brass rim; 'normal', 'over' (pressed, lit) or 'disabled'."""
    r = radius if radius is not None else min(w, h) * 0.22
    if state == "disabled":
        wood_top, wood_bottom, rim, rim_dark = "#7a7670", "#4a4844", "#a9a59c", "#5f5c56"
    elif state == "over":
        wood_top, wood_bottom, rim, rim_dark = "#8a5a2c", "#4a2c12", "#ffe08a", accent
    else:
        wood_top, wood_bottom, rim, rim_dark = "#6e4624", "#2f1c0d", accent, P.BRASS_DARK
    wood = defs.linear([(0, wood_top), (1, wood_bottom)])
    rim_fill = defs.linear([(0, shade(rim, 0.35)), (0.5, rim), (1, rim_dark)])
    grain = defs.texture(0.015 * 640 / max(w, 60) + 0.02, 3, int(w + h), "#000000", 0.25)
    inset = max(3, min(w, h) * 0.07)
    body = rect(1, 1, w - 2, h - 2, r, fill=rim_fill)
    body += rect(inset, inset, w - 2 * inset, h - 2 * inset, max(1, r - inset * 0.7), fill=wood, filter=grain)
    # Grain lines follow the plank.
    for k in range(1, 4):
        y = inset + (h - 2 * inset) * k / 4.0
        body += path("M%s %s C %s %s %s %s %s %s" % (f(inset + 4), f(y), f(w * 0.35), f(y - 3), f(w * 0.65), f(y + 3),
                                                    f(w - inset - 4), f(y)),
                     stroke="#000000", stroke_opacity=0.12, stroke_width=1.2, fill="none")
    body += rect(inset, inset, w - 2 * inset, (h - 2 * inset) * 0.45, max(1, r - inset * 0.7),
                 fill="#ffffff", fill_opacity=0.10 if state != "over" else 0.2)
    if state == "over":
        glow = defs.radial([(0, "#ffe9a8", 0.55), (1, "#ffe9a8", 0)], r=0.6)
        body += rect(inset, inset, w - 2 * inset, h - 2 * inset, max(1, r - inset * 0.7), fill=glow)
    body += rect(inset, inset, w - 2 * inset, h - 2 * inset, max(1, r - inset * 0.7), fill="none",
                 stroke="#000000", stroke_opacity=0.45, stroke_width=1.5)
    if min(w, h) >= 90:
        for cx, cy in ((inset * 1.9, h / 2), (w - inset * 1.9, h / 2)):
            body += circle(cx, cy, inset * 0.45, fill=rim_fill, stroke="#000000", stroke_opacity=0.4, stroke_width=0.8)
    return body


BUTTONS = {
    # name: (width, height); the sizes follow the captions the screens put on them.
    "bigButton": (340, 120),
    "smallButton": (250, 100),
    "middleButton": (130, 96),
    "fastButton": (360, 110),
    "miliButton": (96, 96),
}


def buttons():
    out = []
    for name, (w, h) in BUTTONS.items():
        for state, suffix in (("normal", ""), ("over", "Over"), ("disabled", "Disabled")):
            defs = Defs()
            out.append(("interface/%s%s.png" % (name, suffix), document(w, h, plaque(w, h, state, defs), defs)))
    return out


def round_button(state, symbol):
    w = h = 100
    defs = Defs()
    if state == "disabled":
        rim, face_top, face_bottom, ink = "#a9a59c", "#76726c", "#4a4844", "#c8c4bc"
    elif state == "over":
        rim, face_top, face_bottom, ink = "#ffe08a", "#8a5a2c", "#4a2c12", "#fff3c8"
    else:
        rim, face_top, face_bottom, ink = P.BRASS, "#6e4624", "#2f1c0d", "#f3dc9a"
    rim_fill = defs.linear([(0, shade(rim, 0.4)), (0.5, rim), (1, shade(rim, -0.45))])
    face = defs.radial([(0, face_top), (1, face_bottom)], cy=0.35, r=0.7)
    body = circle(50, 50, 48, fill=rim_fill)
    body += circle(50, 50, 41, fill=face, stroke="#000000", stroke_opacity=0.5, stroke_width=1.5)
    body += ellipse(50, 34, 30, 16, fill="#ffffff", fill_opacity=0.10)
    sym = defs.shadow(0, 2, 1.5, 0.6)
    if symbol == "next":
        # An hourglass with a forward arrow: the acting being gives up its turn.
        body += group(path("M34 28 H58 L48 46 L58 64 H34 L44 46 Z", fill=ink) +
                      path("M38 31 H54 L46 44 Z", fill=face_bottom, fill_opacity=0.6) +
                      path("M60 38 L76 50 L60 62 Z", fill=ink) + rect(56, 46, 8, 8, 0, fill=ink) +
                      rect(30, 24, 32, 4, 1.5, fill=ink) + rect(30, 64, 32, 4, 1.5, fill=ink), filter=sym)
    else:
        # A curling arrow turning back: take the last turn back.
        body += group(path("M66 66 A20 20 0 1 0 40 32", fill="none", stroke=ink, stroke_width=8,
                           stroke_linecap="round") +
                      poly([(26, 34), (44, 20), (46, 42)], fill=ink), filter=sym)
    return document(w, h, body, defs)


def turn_buttons():
    out = []
    for symbol in ("next", "back"):
        for state, suffix in (("normal", ""), ("over", "Over"), ("disabled", "Disabled")):
            out.append(("interface/%s%s.png" % (symbol, suffix), round_button(state, symbol)))
    return out


def mission_buttons():
    out = []
    for n in range(1, 17):
        side = P.HUMANS if n <= 8 else P.AFOUL
        for state, suffix in (("normal", ""), ("over", "Over"), ("disabled", "Disabled")):
            out.append(("mission/missionButton%s%02d.png" % (suffix, n), mission_button(n, side, state)))
    return out


def mission_button(n, side, state):
    w = h = 112
    defs = Defs()
    if state == "disabled":
        main, dark, trim, ink = "#77736c", "#3f3d39", "#a9a59c", "#c9c5bd"
    elif state == "over":
        main, dark, trim, ink = shade(side["main"], 0.25), side["main"], "#ffe9a0", "#fff6d6"
    else:
        main, dark, trim, ink = side["main"], side["dark"], P.BRASS, "#fbeec4"
    shield = "M56 6 L102 18 C102 58 88 88 56 106 C24 88 10 58 10 18 Z"
    inner = "M56 14 L94 24 C94 58 82 82 56 97 C30 82 18 58 18 24 Z"
    body = path(shield, fill=defs.linear([(0, shade(trim, 0.4)), (0.5, trim), (1, shade(trim, -0.5))]),
                filter=defs.shadow(0, 2, 2, 0.5))
    body += path(inner, fill=defs.linear([(0, main), (1, dark)]))
    body += path(inner, fill="none", stroke="#000000", stroke_opacity=0.35, stroke_width=1.5)
    # A small device above the number: a sun for the humans' chain, a horned moon for the afoul's.
    if n <= 8:
        body += group("".join(line(56, 30, 56 + 9 * math.cos(math.radians(a)), 30 + 9 * math.sin(math.radians(a)),
                                   stroke=trim, stroke_width=1.6) for a in range(0, 360, 45)) +
                      circle(56, 30, 5, fill=trim))
    else:
        body += path("M49 24 A9 9 0 1 0 63 24 A7 7 0 1 1 49 24 Z", fill=trim)
    if state == "disabled":
        body += group(rect(46, 64, 20, 16, 2, fill="#55524c") +
                      path("M50 64 V58 A6 6 0 0 1 62 58 V64", fill="none", stroke="#55524c", stroke_width=3),
                      opacity=0.55)
    body += text(56, 77, "%d" % n, 40, fill=ink, stroke=dark, stroke_width=1.2, filter=defs.shadow(0, 2, 1, 0.7))
    return document(w, h, body, defs)


# The metals of a won mission's seal by the hardest level it was won at: light, middle, dark
# and the rim's ink; and how far round the laurel grows (none, the lower half, the whole ring).
WON_LEVELS = (
    ("Normal", ("#ffe2c4", "#b8723e", "#5e3216", "#3e1f0c"), ()),
    ("Veteran", ("#ffffff", "#b9c2cc", "#56606a", "#2c3238"), (15, 37, 59, 121, 143, 165)),
    ("Heroic", ("#fff3b0", P.BRASS, "#7a5410", "#4a3208"), tuple(range(15, 360, 22))),
)


def mission_won_marks():
    """The marks on a won mission's button: a seal with a tick, bronze, silver or gold, the
    harder levels also wreathed in laurel, so the level reads without telling the metals apart."""
    w = h = 44
    out = []
    for name, (light, middle, dark, rim), laurel in WON_LEVELS:
        defs = Defs()
        seal = defs.linear([(0, light), (0.5, middle), (1, dark)])
        body = circle(22, 22, 19, fill=seal, stroke=rim, stroke_width=2, filter=defs.shadow(0, 1.5, 1.2, 0.6))
        body += circle(22, 22, 14, fill="none", stroke=rim, stroke_opacity=0.5, stroke_width=1)
        for degrees in laurel:
            a = math.radians(degrees)
            cx, cy = 22 + 16 * math.cos(a), 22 + 16 * math.sin(a)
            body += ellipse(cx, cy, 3.4, 1.7, fill="#2f6b2a",
                            transform="rotate(%s %s %s)" % (f(degrees + 90), f(cx), f(cy)))
        body += path("M13 22 L19.5 28.5 L31 15", fill="none", stroke="#ffffff", stroke_width=4.5,
                     stroke_linecap="round", stroke_linejoin="round")
        body += path("M13 22 L19.5 28.5 L31 15", fill="none", stroke="#1f4f1c", stroke_width=2.5,
                     stroke_linecap="round", stroke_linejoin="round")
        out.append(("mission/missionWon%s.png" % name, document(w, h, body, defs)))
    return out


# ---------------------------------------------------------------- board markers

def cell_marker(color, defs, opacity=0.42):
    fill = defs.radial([(0, color, opacity * 0.6), (1, color, opacity)], r=0.75)
    return (rect(4, 4, 80, 80, 12, fill=fill) +
            rect(4, 4, 80, 80, 12, fill="none", stroke=shade(color, 0.35), stroke_width=2.5, stroke_opacity=0.9))


def markers():
    out = []
    for name, color in (("humansMoveable", P.HUMANS["light"]), ("afoulMoveable", P.AFOUL["light"])):
        defs = Defs()
        out.append(("interface/%s.png" % name, document(CELL, CELL, cell_marker(color, defs), defs)))
    # position.png is both the lit marker under the finger and the marker of cell-targeted abilities.
    defs = Defs()
    glow = defs.radial([(0, "#fff4c0", 0.25), (0.8, "#ffd45a", 0.55), (1, "#ffd45a", 0.0)], r=0.72)
    body = rect(2, 2, 84, 84, 12, fill=glow)
    body += rect(5, 5, 78, 78, 11, fill="none", stroke="#ffe27a", stroke_width=3.5)
    for cx, cy, a in ((5, 5, 0), (83, 5, 90), (83, 83, 180), (5, 83, 270)):
        body += group(path("M0 16 L0 0 L16 0", fill="none", stroke="#fff6d0", stroke_width=4, stroke_linecap="round"),
                      transform="translate(%s %s) rotate(%d)" % (f(cx), f(cy), a))
    out.append(("interface/position.png", document(CELL, CELL, body, defs)))
    out += target_markers()
    return out


def target_markers():
    red, light = "#ff4a3a", "#ffd0c0"
    out = []
    defs = Defs()
    # dotted: one chosen target.
    body = circle(44, 44, 30, fill="none", stroke=red, stroke_width=4)
    body += circle(44, 44, 30, fill="none", stroke=light, stroke_width=1.2)
    for a in range(0, 360, 90):
        x1, y1 = 44 + 22 * math.cos(math.radians(a)), 44 + 22 * math.sin(math.radians(a))
        x2, y2 = 44 + 40 * math.cos(math.radians(a)), 44 + 40 * math.sin(math.radians(a))
        body += line(x1, y1, x2, y2, stroke=red, stroke_width=4, stroke_linecap="round")
    body += circle(44, 44, 5, fill=red)
    out.append(("interface/dotted.png", document(CELL, CELL, group(body, filter=defs.shadow(0, 0, 1.5, 0.8)), defs)))
    # neighbor: the target and the cells around it.
    defs = Defs()
    body = circle(44, 44, 18, fill="none", stroke=red, stroke_width=4) + circle(44, 44, 4, fill=red)
    for a in range(0, 360, 45):
        cx, cy = 44 + 33 * math.cos(math.radians(a)), 44 + 33 * math.sin(math.radians(a))
        body += poly(regular(cx, cy, 6, 3, a), fill=red, stroke=light, stroke_width=0.8)
    out.append(("interface/neighbor.png", document(CELL, CELL, group(body, filter=defs.shadow(0, 0, 1.5, 0.8)), defs)))
    # massive: a whole group struck at once.
    defs = Defs()
    burst = defs.radial([(0, "#ffdf6a", 0.9), (0.5, red, 0.55), (1, red, 0)], r=0.5)
    body = circle(44, 44, 42, fill=burst)
    body += poly(star(44, 44, 36, 16, 8, -90), fill="none", stroke=red, stroke_width=3, stroke_linejoin="round")
    body += circle(44, 44, 10, fill="none", stroke=light, stroke_width=3)
    out.append(("interface/massive.png", document(CELL, CELL, group(body, filter=defs.shadow(0, 0, 1.5, 0.8)), defs)))
    return out


def grid():
    w, h = 7 * CELL, 9 * CELL
    body = ""
    for c in range(8):
        x = min(max(c * CELL, 1), w - 1)
        body += line(x, 0, x, h, stroke="#1c120a", stroke_opacity=0.55, stroke_width=2)
        body += line(x + 1.5, 0, x + 1.5, h, stroke="#fff0c8", stroke_opacity=0.22, stroke_width=1)
    for r in range(10):
        y = min(max(r * CELL, 1), h - 1)
        body += line(0, y, w, y, stroke="#1c120a", stroke_opacity=0.55, stroke_width=2)
        body += line(0, y + 1.5, w, y + 1.5, stroke="#fff0c8", stroke_opacity=0.22, stroke_width=1)
    return [("interface/grid.png", document(w, h, body))]


def map_frame():
    w, h = 7 * CELL, 9 * CELL
    defs = Defs()
    gold = defs.linear([(0, "#fff0b0"), (0.5, P.BRASS), (1, P.BRASS_DARK)], 0, 0, 1, 1)
    body = rect(5, 5, w - 10, h - 10, 10, fill="none", stroke=P.OAK_DARK, stroke_width=10)
    body += rect(5, 5, w - 10, h - 10, 10, fill="none", stroke=gold, stroke_width=6)
    body += rect(13, 13, w - 26, h - 26, 6, fill="none", stroke=P.OAK_DARK, stroke_width=2, stroke_opacity=0.7)
    for cx, cy in ((12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12)):
        body += poly(regular(cx, cy, 16, 4, 0), fill=gold, stroke=P.OAK_DARK, stroke_width=2)
        body += circle(cx, cy, 4, fill=P.OAK_DARK)
    return [("interface/frame.png", document(w, h, body, defs))]


# ---------------------------------------------------------------- on a being

def rings():
    out = []
    for name, side in (("humansOver", P.HUMANS), ("afoulOver", P.AFOUL)):
        defs = Defs()
        glow = defs.radial([(0.72, side["light"], 0), (0.86, side["light"], 0.8), (1, side["light"], 0)], r=0.5)
        body = circle(44, 44, 44, fill=glow)
        body += circle(44, 44, 38, fill="none", stroke=side["trim"], stroke_width=3.5)
        body += circle(44, 44, 38, fill="none", stroke="#ffffff", stroke_width=1, stroke_opacity=0.8)
        for a in range(0, 360, 90):
            body += group(poly([(0, -44), (5, -36), (-5, -36)], fill=side["trim"], stroke="#ffffff", stroke_width=0.8),
                          transform="translate(44 44) rotate(%d)" % (a + 45))
        out.append(("interface/%s.png" % name, document(CELL, CELL, body, defs)))
    return out


def shadow():
    defs = Defs()
    veil = defs.radial([(0, "#0b0714", 0.35), (1, "#0b0714", 0.62)], r=0.7)
    body = rect(0, 0, CELL, CELL, 14, fill=veil)
    return [("interface/shadow.png", document(CELL, CELL, body, defs))]


def bones():
    defs = Defs()
    bone, dark = "#efe6cc", "#6d624a"
    ground = defs.radial([(0, "#2a1a10", 0.85), (0.7, "#2a1a10", 0.7), (1, "#2a1a10", 0)], r=0.5)
    body = ellipse(44, 50, 42, 36, fill=ground)

    def long_bone(angle):
        b = (rect(-30, -4, 60, 8, 4, fill=bone, stroke=dark, stroke_width=1.2) +
             circle(-30, -5, 6, fill=bone, stroke=dark, stroke_width=1.2) +
             circle(-30, 5, 6, fill=bone, stroke=dark, stroke_width=1.2) +
             circle(30, -5, 6, fill=bone, stroke=dark, stroke_width=1.2) +
             circle(30, 5, 6, fill=bone, stroke=dark, stroke_width=1.2) +
             rect(-30, -4, 60, 8, 4, fill=bone))
        return group(b, transform="translate(44 60) rotate(%d)" % angle)

    body += long_bone(28) + long_bone(-28)
    skull = (path("M28 34 C28 16 60 16 60 34 C60 42 56 44 55 48 H33 C32 44 28 42 28 34 Z", fill=bone, stroke=dark,
                  stroke_width=1.5) +
             rect(35, 46, 18, 8, 3, fill=bone, stroke=dark, stroke_width=1.2) +
             ellipse(37.5, 34, 5, 5.5, fill="#2a1a10") + ellipse(50.5, 34, 5, 5.5, fill="#2a1a10") +
             poly([(44, 38), (41.5, 43), (46.5, 43)], fill="#2a1a10") +
             line(40, 47, 40, 53, stroke=dark, stroke_width=1) + line(44, 47, 44, 53, stroke=dark, stroke_width=1) +
             line(48, 47, 48, 53, stroke=dark, stroke_width=1))
    body += group(skull, filter=defs.shadow(0, 2, 1.5, 0.6))
    return [("interface/kosti.png", document(CELL, CELL, body, defs))]


def crowns():
    w, h = 60, 44
    out = []
    for name, lit in (("crown", True), ("crownOver", False)):
        defs = Defs()
        if lit:
            gold = defs.linear([(0, "#fff3b0"), (0.45, "#f2c53d"), (1, "#9a6b10")])
            gem1, gem2, edge = "#d8242e", "#2d6fd8", "#5a3c06"
        else:
            gold = defs.linear([(0, "#c9c3b4"), (0.5, "#8f897c"), (1, "#545048")])
            gem1, gem2, edge = "#6b6660", "#6b6660", "#3a3732"
        shape = "M6 36 L4 12 L17 24 L30 6 L43 24 L56 12 L54 36 Z"
        body = path(shape, fill=gold, stroke=edge, stroke_width=2, stroke_linejoin="round",
                    filter=defs.shadow(0, 1.5, 1.2, 0.55))
        body += rect(5, 33, 50, 8, 2, fill=gold, stroke=edge, stroke_width=1.8)
        for cx in (17, 30, 43):
            body += circle(cx, 37, 2.6, fill=gem1 if cx != 30 else gem2, stroke=edge, stroke_width=0.8)
        for cx, cy in ((4, 12), (30, 6), (56, 12)):
            body += circle(cx, cy, 3.2, fill=gold, stroke=edge, stroke_width=1.2)
        if lit:
            body += path("M10 30 L9 18 L17 27", fill="none", stroke="#ffffff", stroke_opacity=0.6, stroke_width=1.5)
        out.append(("interface/%s.png" % name, document(w, h, body, defs)))
    return out


def timers():
    size = 40
    out = []
    defs = Defs()
    rim = defs.linear([(0, "#fff0b0"), (0.5, P.BRASS), (1, P.BRASS_DARK)], 0, 0, 1, 1)
    body = circle(20, 20, 19.5, fill=rim)
    body += circle(20, 20, 16, fill="#24170c", stroke="#000000", stroke_width=1)
    for a in range(0, 360, 30):
        x1, y1 = 20 + 13 * math.cos(math.radians(a)), 20 + 13 * math.sin(math.radians(a))
        x2, y2 = 20 + 15.5 * math.cos(math.radians(a)), 20 + 15.5 * math.sin(math.radians(a))
        body += line(x1, y1, x2, y2, stroke=P.BRASS, stroke_width=1.2)
    out.append(("interface/timerOver.png", document(size, size, body, defs)))
    defs = Defs()
    face = defs.radial([(0, "#fff1a8"), (0.7, "#f4b632"), (1, "#c06a12")], r=0.55)
    body = circle(20, 20, 14, fill=face)
    body += path("M15 12 H25 L21 20 L25 28 H15 L19 20 Z", fill="#6a3a08", fill_opacity=0.75)
    out.append(("interface/timer.png", document(size, size, body, defs)))
    return out


def bars():
    w, h = 58, 10
    out = []
    defs = Defs()
    body = rect(0.5, 0.5, w - 1, h - 1, 4, fill="#1a0f08", stroke=P.BRASS, stroke_width=1.4)
    out.append(("interface/healthBarOver.png", document(w, h, body, defs)))
    for name, top, bottom in (("healthBar", "#9cf06a", "#2f8a1c"), ("flagBar", "#fff6c0", "#e0a21a")):
        defs = Defs()
        fill = defs.linear([(0, top), (1, bottom)])
        body = rect(2, 2, w - 4, h - 4, 2.5, fill=fill)
        body += rect(3, 2.5, w - 6, 1.6, 0.8, fill="#ffffff", fill_opacity=0.45)
        out.append(("interface/%s.png" % name, document(w, h, body, defs)))
    return out


# ---------------------------------------------------------------- stat pictures

def stat_symbol(kind, s=1.0):
    """A stat glyph drawn in a 32 x 32 box; reused by icons.png and the ability icons."""
    if kind == "health":
        return path("M16 28 C4 19 2 12 5.5 7.5 C9 3.5 14 5 16 9 C18 5 23 3.5 26.5 7.5 C30 12 28 19 16 28 Z",
                    fill="#e0303a", stroke="#5a0a10", stroke_width=1.6 * s) + \
            path("M9 10 C10 8 12 7.5 13.5 8.5", fill="none", stroke="#ffffff", stroke_opacity=0.7, stroke_width=1.6)
    if kind == "attack":
        return (path("M24 3 L29 3 L29 8 L13 24 L8 19 Z", fill="#dfe6ee", stroke="#3a4250", stroke_width=1.4 * s) +
                path("M6 17 L15 26", stroke="#b8861e", stroke_width=3.4, stroke_linecap="round") +
                path("M4 28 L9 23", stroke="#6a3a14", stroke_width=3.6, stroke_linecap="round") +
                circle(3.5, 28.5, 2.2, fill="#e0b64a"))
    if kind == "defense":
        return (path("M16 3 L28 7 C28 18 24 25 16 30 C8 25 4 18 4 7 Z", fill="#3c70c0", stroke="#13294f",
                     stroke_width=1.6 * s) +
                path("M16 6 L25 9 C25 17 22 22.5 16 26.5 Z", fill="#6f9ae0") +
                path("M16 3 V30 M5 13 H27", stroke="#e0b64a", stroke_width=2.2))
    if kind == "luck":
        leaf = "".join(group(circle(0, -6.5, 6, fill="#3fae3f", stroke="#14501a", stroke_width=1.2 * s),
                             transform="translate(16 14) rotate(%d)" % a) for a in (0, 90, 180, 270))
        return leaf + path("M16 16 C17 22 19 26 23 30", stroke="#14501a", stroke_width=2.2, fill="none") + \
            circle(16, 14, 2.4, fill="#8fe07a")
    if kind == "speed":
        return (path("M6 24 L14 8 L20 8 L16 16 L24 16 L12 30 L14 20 L6 24 Z", fill="#ffd23a", stroke="#8a5a06",
                     stroke_width=1.4 * s, stroke_linejoin="round") +
                path("M22 6 H30 M24 11 H31 M26 21 H31", stroke="#7ab8e8", stroke_width=2, stroke_linecap="round"))
    if kind == "morale":
        return (line(7, 3, 7, 30, stroke="#6a3a14", stroke_width=2.6, stroke_linecap="round") +
                path("M8 4 C14 2 18 7 27 4 L27 17 C18 20 14 15 8 17 Z", fill="#c8303a", stroke="#5a0a10",
                     stroke_width=1.3 * s) +
                poly(star(17, 10.5, 4, 1.7), fill="#ffd23a"))
    raise ValueError(kind)


STATS = ["health", "attack", "defense", "luck", "morale", "speed"]


def stat_pictures():
    out = []
    for kind in STATS:
        defs = Defs()
        body = group(stat_symbol(kind), filter=defs.shadow(0, 1, 1, 0.6))
        out.append(("interface/%s.png" % kind, document(32, 32, body, defs)))
    # The panel's stat column: one symbol beside each of its six caption rows, 38.4 units apart.
    defs = Defs()
    body = ""
    for k, kind in enumerate(STATS):
        cy = 19.2 + 38.4 * k
        body += circle(22, cy, 17, fill="#2a1a0e", fill_opacity=0.55, stroke=P.BRASS, stroke_width=1.2)
        body += group(stat_symbol(kind), transform="translate(%s %s) scale(0.9)" % (f(22 - 14.4), f(cy - 14.4)))
    out.append(("interface/icons.png", document(44, 232, body, defs)))
    return out


# ---------------------------------------------------------------- projectiles and effects

def projectiles():
    out = []
    defs = Defs()
    # Pointing up at rotation 0: the board turns it to face its target.
    body = line(7, 10, 7, 58, stroke="#8a5a2a", stroke_width=2.6)
    body += poly([(7, 0), (12, 12), (7, 9), (2, 12)], fill="#d8dde4", stroke="#3a3a40", stroke_width=0.8)
    for y in (48, 53):
        body += poly([(7, y), (13, y + 6), (13, y + 10), (7, y + 4)], fill="#f0f0e6", stroke="#8a7a60", stroke_width=0.5)
        body += poly([(7, y), (1, y + 6), (1, y + 10), (7, y + 4)], fill="#e0ddd0", stroke="#8a7a60", stroke_width=0.5)
    out.append(("interface/arrow.png", document(14, 64, body, defs)))
    defs = Defs()
    core = defs.radial([(0, "#ffffff"), (0.35, "#b8f0ff"), (0.7, "#4aa8ff", 0.8), (1, "#2050d0", 0)], r=0.5)
    trail = defs.linear([(0, "#8ad8ff", 0.9), (1, "#3060ff", 0)])
    body = path("M6 16 Q14 48 14 48 Q14 48 22 16 Z", fill=trail)
    body += circle(14, 14, 13, fill=core)
    body += poly(star(14, 14, 9, 3, 4, -90), fill="#ffffff", fill_opacity=0.9)
    out.append(("interface/bullet.png", document(28, 48, body, defs)))
    defs = Defs()
    # Pointing up; the board hangs it from above the cell and turns it towards the struck side.
    blade = defs.linear([(0, "#ffffff"), (0.5, "#c8d0da"), (1, "#7a8494")], 0, 0, 1, 0)
    body = poly([(18, 2), (25, 14), (25, 82), (11, 82), (11, 14)], fill=blade, stroke="#2a303a", stroke_width=1.4)
    body += line(18, 10, 18, 80, stroke="#ffffff", stroke_opacity=0.7, stroke_width=1.2)
    body += rect(2, 82, 32, 7, 3, fill="#e0b64a", stroke="#6a4a10", stroke_width=1.2)
    body += rect(14, 89, 8, 22, 2, fill="#5a3418", stroke="#2a1808", stroke_width=1)
    body += circle(18, 115, 5, fill="#e0b64a", stroke="#6a4a10", stroke_width=1.2)
    out.append(("interface/sword.png", document(36, 122, group(body, filter=defs.shadow(0, 2, 1.5, 0.6)), defs)))
    out.append(("interface/faery.png", faery_sheet()))
    return out


def faery_sheet():
    """Eight 64 x 64 frames, four in the top row and four below: a glowing sprite
    that circles, bursts into sparks and fades."""
    defs = Defs()
    glow = defs.radial([(0, "#ffffff"), (0.25, "#fff6a8"), (0.6, "#ffb0f0", 0.55), (1, "#a060ff", 0)], r=0.5)
    wing = defs.radial([(0, "#ffffff", 0.9), (1, "#b8e8ff", 0.25)], r=0.6)
    body = ""
    for i in range(8):
        ox, oy = (i % 4) * 64, (i // 4) * 64
        t = i / 7.0
        a = math.radians(i * 55)
        cx, cy = ox + 32 + 12 * math.cos(a) * (1 - t), oy + 32 + 12 * math.sin(a) * (1 - t)
        size = 13 + 9 * math.sin(math.pi * t)
        frame = circle(cx, cy, size * 1.3, fill=glow)
        flap = 0.6 + 0.4 * math.cos(i * 1.7)
        frame += group(ellipse(-7, -4, 7 * flap, 4.5, fill=wing) + ellipse(7, -4, 7 * flap, 4.5, fill=wing) +
                       ellipse(-5, 3, 4.5 * flap, 3, fill=wing) + ellipse(5, 3, 4.5 * flap, 3, fill=wing) +
                       ellipse(0, 0, 2.4, 5, fill="#fff8e0"),
                       transform="translate(%s %s) rotate(%d)" % (f(cx), f(cy), (i * 25) % 360), opacity=f(1 - 0.6 * t))
        for k in range(6):
            b = math.radians(k * 60 + i * 20)
            r = 6 + 20 * t
            frame += poly(star(cx + r * math.cos(b), cy + r * math.sin(b), 3.5 + 2 * t, 1.2, 4, i * 10),
                          fill="#fffbd0", opacity=f(0.35 + 0.65 * t if i < 7 else 0.5))
        body += group(frame, clip_path=defs.clip(rect(ox, oy, 64, 64)))
    return document(256, 128, body, defs)


def ability_frames():
    out = []
    for n in (1, 2):
        defs = Defs()
        w = h = 104
        rim = defs.linear([(0, "#fff0b0"), (0.5, P.BRASS), (1, P.BRASS_DARK)], 0, 0, 1, 1)
        body = rect(1, 1, w - 2, h - 2, 14, fill=rim)
        body += rect(7, 7, w - 14, h - 14, 10, fill="#1d120a", stroke="#000000", stroke_width=1.5)
        body += rect(7, 7, w - 14, h - 14, 10, fill="none", stroke="#ffffff", stroke_opacity=0.12, stroke_width=3)
        for k in range(n):
            body += poly(regular(52 - 5 * (n - 1) + 10 * k, 4, 3.5, 4, 0), fill=P.OAK_DARK)
        out.append(("interface/abilitySlot%02d.png" % n, document(w, h, body, defs)))
    defs = Defs()
    glow = defs.radial([(0.6, "#ffe27a", 0), (0.95, "#ffe27a", 0.75), (1, "#ffe27a", 0)], r=0.72)
    body = rect(0, 0, CELL, CELL, 12, fill=glow)
    body += rect(3, 3, CELL - 6, CELL - 6, 11, fill="none", stroke="#fff3b8", stroke_width=4)
    out.append(("interface/abilityOver.png", document(CELL, CELL, body, defs)))
    return out


def panel():
    w, h = 624, 360
    out = []
    defs = Defs()
    paper = defs.linear([(0, "#2b1d12", 0.93), (1, "#160e08", 0.95)])
    body = rect(0, 0, w, h, 22, fill=paper, filter=defs.texture(0.02, 3, 7, "#7a5530", 0.25))
    out.append(("interface/substrate.png", document(w, h, body, defs)))
    defs = Defs()
    gold = defs.linear([(0, "#fff0b0"), (0.5, P.BRASS), (1, P.BRASS_DARK)], 0, 0, 1, 1)
    body = rect(4, 4, w - 8, h - 8, 20, fill="none", stroke=gold, stroke_width=6)
    body += rect(13, 13, w - 26, h - 26, 14, fill="none", stroke=P.BRASS, stroke_width=1.5, stroke_opacity=0.7)
    for cx, cy, a in ((4, 4, 0), (w - 4, 4, 90), (w - 4, h - 4, 180), (4, h - 4, 270)):
        body += group(path("M0 0 C20 2 34 10 40 28 C30 20 18 18 8 22 C10 14 6 6 0 0 Z", fill=gold,
                           stroke=P.OAK_DARK, stroke_width=1.2) +
                      path("M0 0 C2 20 10 34 28 40 C20 30 18 18 22 8 C14 10 6 6 0 0 Z", fill=gold,
                           stroke=P.OAK_DARK, stroke_width=1.2),
                      transform="translate(%s %s) rotate(%d)" % (f(cx), f(cy), a))
    body += group(poly(regular(w / 2, 5, 9, 4, 0), fill=gold, stroke=P.OAK_DARK, stroke_width=1.2) +
                  poly(regular(w / 2, h - 5, 9, 4, 0), fill=gold, stroke=P.OAK_DARK, stroke_width=1.2))
    out.append(("interface/substrateOver.png", document(w, h, body, defs)))
    return out


def page_dot():
    """One of the dots under the information panel's pages; the panel dims all but one."""
    size = 16
    defs = Defs()
    gold = defs.radial([(0, "#fff6cc"), (0.6, P.BRASS), (1, P.BRASS_DARK)], r=0.6)
    body = circle(size / 2, size / 2, size / 2 - 1.5, fill=gold, stroke=P.OAK_DARK, stroke_width=1.5)
    return [("interface/pageDot.png", document(size, size, body, defs))]


def all_pictures():
    return (buttons() + turn_buttons() + mission_buttons() + mission_won_marks() + markers() + grid() + map_frame() +
            rings() + shadow() + bones() + crowns() + timers() + bars() + stat_pictures() + projectiles() +
            ability_frames() + panel() + page_dot())
