"""Pictures of the kinds of cells ("position/position_%d.png") and of what
abilities leave on a cell ("position/trap_%d.png"). Both are one cell, 88 x 88.
A kind lies under the moveable markers' picture edge, so it keeps to the middle
of its cell; a trap is drawn over the being standing on it, so it keeps to the
edges and leaves the middle clear."""

import math

import glyphs
import palette as P
from svg import Defs, Rng, circle, document, ellipse, f, group, line, path, poly, rect, regular, shade, star

CELL = 88


def flag(defs):
    base = ellipse(44, 72, 22, 8, fill="#000000", fill_opacity=0.35)
    base += ellipse(44, 70, 18, 6, fill="#cfc6b0", stroke="#3a2a1a", stroke_width=1.6)
    glow = defs.radial([(0, "#fff4b0", 0.7), (1, "#fff4b0", 0)], r=0.5)
    body = circle(44, 44, 40, fill=glow) + base
    body += line(40, 70, 40, 12, stroke="#3a2a1a", stroke_width=5, stroke_linecap="round")
    body += line(40, 70, 40, 12, stroke="#c8963a", stroke_width=2.6, stroke_linecap="round")
    cloth = defs.linear([(0, "#fff8e0"), (1, "#e0c070")], 0, 0, 1, 0)
    body += path("M42 14 C52 10 60 20 72 14 L70 36 C60 42 52 32 42 36 Z", fill=cloth, stroke="#3a2a1a", stroke_width=1.8)
    body += poly(star(56, 25, 6, 2.6), fill="#c8303a")
    body += circle(40, 11, 3.4, fill="#e0b64a", stroke="#3a2a1a", stroke_width=1.2)
    return body


def brambles(defs, rng):
    body = ""
    for k in range(7):
        a = k * 360 / 7 + rng.uniform(-10, 10)
        cx, cy = 44 + 14 * math.cos(math.radians(a)), 46 + 12 * math.sin(math.radians(a))
        body += circle(cx, cy, 11, fill="#2f5a22", stroke="#142a0e", stroke_width=1.4)
    for k in range(9):
        a = math.radians(k * 40)
        x1, y1 = 44 + 4 * math.cos(a), 46 + 4 * math.sin(a)
        x2, y2 = 44 + 28 * math.cos(a + 0.4), 46 + 24 * math.sin(a + 0.4)
        body += path("M%s %s Q%s %s %s %s" % (f(x1), f(y1), f((x1 + x2) / 2 + 6), f((y1 + y2) / 2 - 4), f(x2), f(y2)),
                     fill="none", stroke="#5a2a1a", stroke_width=2.4, stroke_linecap="round")
        body += poly([(x2, y2), (x2 + 4 * math.cos(a + 1.5), y2 + 4 * math.sin(a + 1.5)),
                      (x2 + 6 * math.cos(a), y2 + 6 * math.sin(a))], fill="#e8d8b0")
    for k in range(5):
        body += circle(44 + rng.uniform(-20, 20), 46 + rng.uniform(-16, 16), 2.6, fill="#6a1a4a", stroke="#1a0a10",
                       stroke_width=0.8)
    return group(body, filter=defs.shadow(0, 2, 1.5, 0.5))


def spring(defs, rng, color="#8ad8ff"):
    water = defs.radial([(0, "#ffffff"), (0.3, color), (1, shade(color, -0.4))], r=0.6)
    body = ellipse(44, 48, 30, 22, fill="#8a8478", stroke="#3a3228", stroke_width=1.8)
    for k in range(9):
        a = math.radians(k * 40)
        body += ellipse(44 + 28 * math.cos(a), 48 + 20 * math.sin(a), 6, 4.5, fill="#a8a294", stroke="#3a3228",
                        stroke_width=1.1)
    body += ellipse(44, 48, 23, 16, fill=water)
    body += ellipse(40, 44, 8, 3, fill="#ffffff", fill_opacity=0.6)
    for k in range(4):
        body += poly(star(44 + rng.uniform(-16, 16), 30 + rng.uniform(-12, 20), 4, 1.4, 4), fill="#ffffff")
    return group(body, filter=defs.shadow(0, 2, 1.5, 0.5))


def embers(defs, rng):
    glow = defs.radial([(0, "#ffd060", 0.9), (0.5, "#ff5a1a", 0.6), (1, "#ff5a1a", 0)], r=0.5)
    body = circle(44, 46, 36, fill=glow)
    for k in range(11):
        cx, cy = 44 + rng.uniform(-20, 20), 48 + rng.uniform(-14, 14)
        r = rng.uniform(5, 8)
        body += poly(regular(cx, cy, r, 5, rng.uniform(0, 70)), fill="#2a1410", stroke="#1a0a06", stroke_width=1)
        body += poly(regular(cx, cy, r * 0.55, 5, rng.uniform(0, 70)), fill=rng.pick(["#ff7a1a", "#ffb030", "#ff4a10"]))
    for k in range(5):
        x = 44 + rng.uniform(-18, 18)
        body += path("M%s 40 C%s 30 %s 26 %s 16" % (f(x), f(x - 4), f(x + 4), f(x)), fill="none", stroke="#ffb040",
                     stroke_width=2, stroke_linecap="round", opacity=0.8)
    return body


def bog(defs, rng):
    mud = defs.radial([(0, "#6a7a2a"), (0.7, "#3a4a1a"), (1, "#1e2a0e")], r=0.55)
    body = path("M16 48 C14 30 34 22 48 26 C66 22 76 38 72 52 C74 66 56 74 42 70 C24 72 14 62 16 48 Z", fill=mud,
                stroke="#12180a", stroke_width=1.8)
    for k in range(6):
        cx, cy, r = 44 + rng.uniform(-18, 18), 48 + rng.uniform(-12, 12), rng.uniform(2.5, 5)
        body += circle(cx, cy, r, fill="#9ab84a", fill_opacity=0.6, stroke="#c8e070", stroke_width=1)
    for x in (20, 26, 66):
        body += path("M%s 52 C%s 40 %s 30 %s 22" % (f(x), f(x - 2), f(x + 2), f(x + 1)), fill="none", stroke="#6a8a3a",
                     stroke_width=2.4, stroke_linecap="round")
        body += ellipse(x + 1, 24, 2.2, 5, fill="#5a3a1a")
    return body


def shrine(defs, rng):
    glow = defs.radial([(0, "#fff6c0", 0.85), (1, "#fff6c0", 0)], r=0.5)
    body = circle(44, 44, 38, fill=glow)
    body += rect(24, 54, 40, 16, 2, fill="#b8b2a4", stroke="#3a3228", stroke_width=1.8)
    body += rect(20, 66, 48, 6, 2, fill="#a09a8c", stroke="#3a3228", stroke_width=1.6)
    body += rect(38, 18, 12, 38, 2, fill="#e8e2d0", stroke="#3a3228", stroke_width=1.8)
    body += rect(28, 26, 32, 10, 2, fill="#e8e2d0", stroke="#3a3228", stroke_width=1.8)
    body += circle(44, 31, 3, fill="#e0b64a")
    body += ellipse(32, 58, 3, 2, fill="#ffd860") + ellipse(56, 58, 3, 2, fill="#ffd860")
    return group(body, filter=defs.shadow(0, 2, 1.5, 0.5))


def rune_circle(ability, content, defs):
    """A kind of cell whose ability is not one drawn above: a rune ring in the
    ability's element and rim colours with its pictogram in the middle."""
    light, dark = P.ELEMENTS.get(ability.get("element"), P.ELEMENTS["notheing"])
    rim, _ = P.INFLUENCE_RIM.get(ability.get("influence"), P.INFLUENCE_RIM["negative"])
    import abilities as icons
    name, options = icons.glyph_of(ability, content)
    body = circle(44, 44, 30, fill=light, fill_opacity=0.55, stroke=rim, stroke_width=3)
    body += circle(44, 44, 24, fill="none", stroke=dark, stroke_width=1.4, stroke_dasharray="4 3")
    body += group(glyphs.draw(name, **options), transform="translate(44 44) scale(0.5) translate(-44 -44)")
    return body


KIND_PICTURES = {"brambles": brambles, "holySpring": spring, "embers": embers, "bog": bog, "shrine": shrine}


def kind_picture(kind_id, content):
    record = content.positions[kind_id]
    defs = Defs()
    rng = Rng(kind_id)
    if record["type"] == "flag":
        body = flag(defs)
    else:
        ability = content.abilities.get(record.get("abilityId"))
        role = content.role(ability["id"]) if ability else ""
        if role in KIND_PICTURES:
            body = KIND_PICTURES[role](defs, rng)
        elif ability:
            body = rune_circle(ability, content, defs)
        else:
            body = circle(44, 44, 26, fill="none", stroke="#ffffff", stroke_width=3, stroke_dasharray="6 4")
    return document(CELL, CELL, body, defs)


# ---------------------------------------------------------------- traps

def snare(defs, rng):
    rope = "#c8a060"
    body = rect(6, 6, 76, 76, 16, fill="none", stroke="#3a2a14", stroke_width=6)
    body += rect(6, 6, 76, 76, 16, fill="none", stroke=rope, stroke_width=3.4, stroke_dasharray="7 3")
    body += path("M8 70 L2 86 M80 18 L86 2", stroke="#5a3a1a", stroke_width=4, stroke_linecap="round")
    for cx, cy in ((6, 44), (82, 44), (44, 6), (44, 82)):
        body += circle(cx, cy, 4.5, fill=rope, stroke="#3a2a14", stroke_width=1.5)
    return body


def spiked_pit(defs, rng):
    body = ""
    for side in range(4):
        for k in range(5):
            t = 10 + k * 17
            pts = {0: [(t - 5, 2), (t, 16), (t + 5, 2)], 1: [(86, t - 5), (72, t), (86, t + 5)],
                   2: [(t - 5, 86), (t, 72), (t + 5, 86)], 3: [(2, t - 5), (16, t), (2, t + 5)]}[side]
            body += poly(pts, fill="#c8ccd4", stroke="#2a2a30", stroke_width=1.4)
    body += rect(4, 4, 80, 80, 8, fill="none", stroke="#4a2a1a", stroke_width=3)
    return group(body, filter=defs.shadow(0, 1.5, 1.2, 0.5))


def acid(defs, rng, color="#9ae04a"):
    body = ""
    for k in range(9):
        a = k * 40 + rng.uniform(-10, 10)
        r = 34
        cx, cy = 44 + r * math.cos(math.radians(a)), 44 + r * math.sin(math.radians(a))
        body += ellipse(cx, cy, rng.uniform(8, 12), rng.uniform(6, 9), fill=color, fill_opacity=0.75,
                        stroke=shade(color, -0.5), stroke_width=1.2)
        body += circle(cx - 2, cy - 2, 1.8, fill="#ffffff", opacity=0.7)
    body += circle(44, 44, 40, fill="none", stroke=color, stroke_width=2, stroke_opacity=0.6, stroke_dasharray="3 5")
    return body


def plague(defs, rng):
    mist = defs.radial([(0, "#a8d860", 0), (0.65, "#a8d860", 0.15), (0.9, "#7aa83a", 0.6), (1, "#7aa83a", 0)], r=0.5)
    body = circle(44, 44, 44, fill=mist)
    for k in range(8):
        a = math.radians(k * 45 + 20)
        body += circle(44 + 34 * math.cos(a), 44 + 34 * math.sin(a), rng.uniform(6, 9), fill="#b8e070", fill_opacity=0.5)
    for cx, cy in ((12, 12), (76, 76)):
        body += group(glyphs.draw("skull", c="#e8f0c0"), transform="translate(%s %s) scale(0.2) translate(-44 -44)"
                      % (f(cx), f(cy)))
    return body


def generic_trap(ability, content, defs):
    import abilities as icons
    light, dark = P.ELEMENTS.get(ability.get("element"), P.ELEMENTS["notheing"])
    body = rect(5, 5, 78, 78, 14, fill="none", stroke=dark, stroke_width=5)
    body += rect(5, 5, 78, 78, 14, fill="none", stroke=light, stroke_width=2.5, stroke_dasharray="8 4")
    name, options = icons.glyph_of(ability, content)
    body += group(glyphs.draw(name, **options), transform="translate(16 16) scale(0.3) translate(-44 -44)")
    return body


TRAP_PICTURES = {"snareTrap": snare, "spikedPit": spiked_pit, "acidFlask": acid, "plagueCloud": plague}


def trap_picture(ability_id, content):
    ability = content.abilities[ability_id]
    defs = Defs()
    role = content.role(ability_id)
    if role in TRAP_PICTURES:
        body = TRAP_PICTURES[role](defs, Rng(ability_id))
    else:
        body = generic_trap(ability, content, defs)
    return document(CELL, CELL, body, defs)


def all_pictures(content):
    out = []
    for kind_id in content.drawn_positions():
        out.append(("position/position_%d.png" % kind_id, kind_picture(kind_id, content)))
    for ability_id in content.trap_abilities():
        out.append(("position/trap_%d.png" % ability_id, trap_picture(ability_id, content)))
    return out
