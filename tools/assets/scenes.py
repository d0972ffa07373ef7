"""Story pictures of the campaign ("scenario/scenario_pic_800.jpg" .. 824) and
the pictures of the rules pages ("rules/rules_pic_01.jpg" .. 09), 560 x 320,
drawn with the same beings, icons and board pieces the battle shows."""

import math

import abilities
import beings
import figures
import glyphs
import interface
import palette as P
import positions
from svg import Defs, Rng, circle, document, ellipse, embed, f, group, line, path, poly, rect, shade, star, text

W, H = 560, 320
GROUND_Y = 262

SKIES = {
    "day": [(0, "#4a7ac8"), (0.7, "#a8d0f0"), (1, "#f0e8c0")],
    "dusk": [(0, "#1e2a5a"), (0.55, "#8a5a7a"), (1, "#f0a060")],
    "night": [(0, "#060814"), (0.7, "#1a2244"), (1, "#3a3a5a")],
    "fog": [(0, "#4a5a5a"), (0.6, "#8a9a94"), (1, "#b8c0b0")],
    "blood": [(0, "#12040a"), (0.55, "#5a0e1a"), (1, "#d0602a")],
    "dawn": [(0, "#3a5aa0"), (0.5, "#e0a0a0"), (1, "#ffe0a0")],
}
LANDS = {
    "meadow": ("#5a8a3a", "#3a6a2a"), "marsh": ("#3a5a3a", "#22382a"), "ruins": ("#6a5a4a", "#3a3028"),
    "hills": ("#6a9a4a", "#3a6a2a"), "waste": ("#4a3a36", "#241a1a"), "river": ("#5a8a3a", "#3a6a2a"),
}

# Every story picture: time of day, land, features, and who stands on each side.
SCENARIO = {
    800: dict(sky="day", land="meadow", features=["castle", "seal_stone"], left=[], right=[]),
    801: dict(sky="fog", land="marsh", features=["cracked_stone", "burning_village", "fog"], left=[],
              right=[131, 129, 133]),
    802: dict(sky="day", land="meadow", features=["castle_far", "banners"], left=[101, 100, 105, 102, 103], right=[]),
    803: dict(sky="dusk", land="meadow", features=["crown_glow"], left=[103, 105, 101], right=[]),
    804: dict(sky="night", land="waste", features=["letter", "spires"], left=[], right=[140, 141]),
    805: dict(sky="blood", land="ruins", features=["ruined_town", "embers"], left=[], right=[143, 130, 131, 146]),
    806: dict(sky="fog", land="marsh", features=["pools", "fog"], left=[], right=[128, 138, 144]),
    807: dict(sky="day", land="meadow", features=["convent"], left=[114, 112, 110, 111], right=[]),
    808: dict(sky="dusk", land="hills", features=["spring_summit"], left=[], right=[148, 141, 140]),
    809: dict(sky="night", land="ruins", features=["fortress", "moon"], left=[], right=[128, 137, 135, 129]),
    810: dict(sky="blood", land="river", features=["river"], left=[117], right=[145, 149, 141, 150, 144]),
    811: dict(sky="day", land="river", features=["river", "banners"], left=[119, 115, 117, 105, 118, 122, 123],
              right=[]),
    812: dict(sky="dusk", land="meadow", features=["road", "cracked_stone"], left=[105, 103], right=[141]),
    813: dict(sky="dawn", land="meadow", features=["castle", "seal_stone", "banners", "sunrise"],
              left=[103, 105, 100, 101], right=[]),
    814: dict(sky="blood", land="waste", features=["broken_gates"], left=[], right=[140]),
    815: dict(sky="night", land="waste", features=["rite_circle"], left=[], right=[138, 140, 141]),
    816: dict(sky="fog", land="marsh", features=["wooden_fort", "pools"], left=[110, 107, 100, 111, 108], right=[]),
    817: dict(sky="day", land="river", features=["river", "ford"], left=[102, 101, 110, 100, 104], right=[]),
    818: dict(sky="dusk", land="ruins", features=["ruined_town", "rite_circle_holy"], left=[106, 117, 112, 119, 102],
              right=[]),
    819: dict(sky="day", land="meadow", features=["springs"], left=[116, 115, 117, 114, 120], right=[]),
    820: dict(sky="dusk", land="ruins", features=["ruined_town", "embers"], left=[101, 105, 114, 111, 109], right=[]),
    821: dict(sky="fog", land="marsh", features=["fog", "pools"], left=[100, 101, 107, 106, 103], right=[140]),
    822: dict(sky="fog", land="marsh", features=["fog", "fallen_banner"], left=[], right=[140, 130, 136]),
    823: dict(sky="blood", land="waste", features=["white_capital", "crumbled_stone"], left=[], right=[141, 140, 138]),
    824: dict(sky="day", land="ruins", features=["fortress", "shrine"], left=[113, 106, 105, 103, 109], right=[]),
}


def sky_and_land(defs, sky, land, rng):
    body = rect(0, 0, W, H, 0, fill=defs.linear(SKIES[sky]))
    if sky in ("night", "blood"):
        for k in range(40):
            body += circle(rng.uniform(0, W), rng.uniform(0, 160), rng.uniform(0.5, 1.4), fill="#ffffff",
                           opacity=f(rng.uniform(0.2, 0.8)))
    far, near = LANDS[land]
    hill = shade(far, 0.15) if sky in ("day", "dawn") else shade(far, -0.35)
    body += path("M0 210 C100 180 200 200 300 185 C400 170 480 190 560 180 V320 H0 Z", fill=hill)
    body += path("M0 %d C140 %d 300 %d 560 %d V320 H0 Z" % (GROUND_Y - 24, GROUND_Y - 40, GROUND_Y - 14,
                                                            GROUND_Y - 30), fill=near if sky in ("day", "dawn")
                 else shade(near, -0.3), filter=defs.texture(0.03, 3, rng_seed(rng), "#000000", 0.25))
    return body


def rng_seed(rng):
    return int(rng.random() * 9999)


def feature(name, defs, rng):
    if name == "castle":
        return interface_castle(330, 200, 0.7, "#c8c0b0")
    if name == "castle_far":
        return interface_castle(420, 190, 0.45, "#8a94a8")
    if name == "white_capital":
        return interface_castle(60, 210, 0.8, "#e8e4dc") + flames(80, 120, rng, 6)
    if name == "seal_stone":
        return (rect(246, 176, 34, 62, 6, fill="#a8a294", stroke="#3a3228", stroke_width=2) +
                glyphs.draw("cross", c="#fff3b0").replace("<rect", '<rect transform="translate(232 182) scale(0.7)"', 2))
    if name in ("cracked_stone", "crumbled_stone"):
        out = rect(246, 176, 34, 62, 6, fill="#8a8478", stroke="#2a2420", stroke_width=2)
        out += path("M262 176 L258 196 L268 206 L256 224 L262 238", fill="none", stroke="#1a1410", stroke_width=3)
        if name == "crumbled_stone":
            out = "".join(poly([(240 + k * 10, 238), (246 + k * 10, 226 - (k % 2) * 6), (252 + k * 10, 238)],
                               fill="#8a8478", stroke="#2a2420", stroke_width=1.5) for k in range(5))
        out += ellipse(263, 238, 50, 8, fill="#6aff5a", opacity=0.2)
        return out
    if name == "burning_village":
        out = ""
        for x in (40, 110, 470):
            out += rect(x, 200, 44, 34, 0, fill="#5a3a22") + poly([(x - 6, 200), (x + 22, 178), (x + 50, 200)],
                                                                  fill="#3a2414")
            out += flames(x + 22, 190, rng, 3)
        return out
    if name == "fog":
        out = ""
        for k in range(6):
            out += ellipse(rng.uniform(0, W), rng.uniform(180, 280), rng.uniform(90, 160), rng.uniform(14, 26),
                           fill="#e0e8e0", opacity=0.28)
        return out
    if name == "banners":
        out = ""
        for x in (30, 520):
            out += line(x, 250, x, 140, stroke="#3a2a14", stroke_width=4)
            out += path("M%d 142 h40 l-9 15 l9 15 h-40 z" % (x + 2), fill=P.HUMANS["main"], stroke="#0e1a3a",
                        stroke_width=1.5) + poly(star(x + 18, 157, 7, 3), fill=P.HUMANS["trim"])
        return out
    if name == "crown_glow":
        return circle(280, 150, 70, fill="#fff0a0", opacity=0.25) + group(
            interface_crown(), transform="translate(250 40)")
    if name == "letter":
        return group(rect(-60, -38, 120, 76, 4, fill="#efe0b9", stroke="#3b2412", stroke_width=2) +
                     "".join(line(-46, -22 + 10 * k, 40 - (k % 2) * 20, -22 + 10 * k, stroke="#6a4a2a", stroke_width=2)
                             for k in range(5)) +
                     circle(30, 26, 14, fill="#1a1010", stroke="#000000", stroke_width=1.5) +
                     poly(star(30, 26, 8, 3.4), fill="#5a1a2a"), transform="translate(150 150) rotate(-8)")
    if name == "spires":
        out = ""
        for x, hgt in ((40, 150), (90, 200), (470, 180), (520, 130)):
            out += poly([(x - 16, 240), (x - 4, 240 - hgt), (x + 4, 240 - hgt * 0.8), (x + 16, 240)], fill="#140610")
        return out
    if name == "ruined_town":
        out = ""
        for x, hgt in ((20, 90), (80, 60), (430, 110), (500, 70)):
            out += path("M%d 250 V%d l12 -10 l10 14 l14 -18 V250 Z" % (x, 250 - hgt), fill="#4a3e34",
                        stroke="#1a1410", stroke_width=1.5)
            out += rect(x + 12, 250 - hgt * 0.6, 8, 14, 3, fill="#1a1410")
        return out
    if name == "embers":
        return "".join(circle(rng.uniform(0, W), rng.uniform(230, 310), rng.uniform(1.5, 3.5),
                              fill=rng.pick(["#ff7a2a", "#ffb040"]), opacity=0.9) for k in range(30))
    if name == "pools":
        return "".join(ellipse(rng.uniform(20, W - 20), rng.uniform(262, 305), rng.uniform(30, 60), rng.uniform(6, 10),
                               fill="#2a4a5a", stroke="#1a2a2a", stroke_width=1.5, opacity=0.9) for k in range(5))
    if name == "convent":
        out = rect(400, 150, 90, 90, 0, fill="#d8d0c0", stroke="#5a5040", stroke_width=2)
        out += poly([(392, 150), (445, 104), (498, 150)], fill="#8a3a2a", stroke="#3a1a10", stroke_width=2)
        out += rect(438, 70, 14, 36, 0, fill="#d8d0c0", stroke="#5a5040", stroke_width=2)
        out += rect(442, 58, 6, 16, 0, fill="#e0b64a") + rect(437, 62, 16, 5, 0, fill="#e0b64a")
        out += path("M432 240 v-30 a13 13 0 0 1 26 0 v30 z", fill="#3a2a1a")
        return out
    if name == "spring_summit":
        return (path("M360 200 C400 120 480 120 520 200 Z", fill="#5a8a3a", stroke="#2a4a1a", stroke_width=2) +
                ellipse(440, 150, 30, 8, fill="#8ad8ff", stroke="#2a5a8a", stroke_width=1.5) +
                circle(440, 140, 30, fill="#ffffff", opacity=0.2))
    if name == "fortress":
        return interface_castle(40, 220, 0.6, "#5a5060") + rect(0, 210, 560, 10, 0, fill="#3a3040", opacity=0.6)
    if name == "moon":
        return circle(460, 60, 30, fill="#f0e0c0") + circle(472, 52, 28, fill="#1a2244")
    if name == "river":
        return (path("M0 268 C120 256 260 290 380 272 C460 260 520 270 560 266 V300 C480 310 380 296 280 306 "
                     "C180 316 80 300 0 306 Z", fill="#3a7ab8", stroke="#1a3a6a", stroke_width=2) +
                path("M40 284 C80 280 120 288 160 284 M300 292 C340 288 380 294 420 288", fill="none",
                     stroke="#bfe4ff", stroke_width=2))
    if name == "ford":
        return "".join(ellipse(180 + k * 50, 288 - (k % 2) * 4, 14, 5, fill="#a8a294", stroke="#3a3228",
                               stroke_width=1.2) for k in range(5))
    if name == "road":
        return path("M560 250 C420 256 300 244 180 262 C100 274 40 300 0 320 H60 C120 300 200 280 300 272 C400 262 "
                    "480 268 560 262 Z", fill="#b89a6a", opacity=0.85)
    if name == "sunrise":
        out = ""
        for a in range(190, 351, 20):
            out += line(280 + 60 * math.cos(math.radians(a)), 190 + 60 * math.sin(math.radians(a)),
                        280 + 200 * math.cos(math.radians(a)), 190 + 200 * math.sin(math.radians(a)),
                        stroke="#fff4c0", stroke_width=10, opacity=0.25)
        return out
    if name == "broken_gates":
        out = rect(190, 90, 40, 160, 0, fill="#2a1a1e", stroke="#0a0408", stroke_width=2)
        out += rect(330, 90, 40, 160, 0, fill="#2a1a1e", stroke="#0a0408", stroke_width=2)
        out += poly([(232, 110), (262, 120), (262, 250), (232, 250)], fill="#3a2420", stroke="#0a0408", stroke_width=2,
                    transform="rotate(-14 232 250)")
        out += poly([(328, 110), (298, 120), (298, 250), (328, 250)], fill="#3a2420", stroke="#0a0408", stroke_width=2,
                    transform="rotate(18 328 250)")
        return out + flames(210, 80, rng, 2) + flames(350, 80, rng, 2)
    if name in ("rite_circle", "rite_circle_holy"):
        color = "#a050ff" if name == "rite_circle" else "#ffe27a"
        out = ellipse(280, 262, 150, 26, fill="none", stroke=color, stroke_width=4)
        out += ellipse(280, 262, 120, 20, fill=color, opacity=0.18)
        out += "".join(circle(280 + 150 * math.cos(math.radians(a)), 262 + 26 * math.sin(math.radians(a)), 4,
                              fill=color) for a in range(0, 360, 45))
        out += path("M280 250 L280 40", stroke=color, stroke_width=30, opacity=0.15)
        return out
    if name == "wooden_fort":
        out = ""
        for k in range(12):
            x = 330 + k * 18
            out += rect(x, 140, 16, 110, 0, fill="#6a4422", stroke="#2a1a0a", stroke_width=1.5)
            out += poly([(x, 140), (x + 8, 128), (x + 16, 140)], fill="#6a4422", stroke="#2a1a0a", stroke_width=1.5)
        return out + rect(330, 170, 216, 6, 0, fill="#4a2a12")
    if name == "springs":
        return "".join(ellipse(x, y, 34, 8, fill="#8ad8ff", stroke="#2a5a8a", stroke_width=1.5) +
                       ellipse(x, y - 4, 34, 14, fill="#ffffff", opacity=0.15) for x, y in ((70, 282), (490, 286)))
    if name == "fallen_banner":
        return (line(120, 290, 220, 250, stroke="#3a2a14", stroke_width=5) +
                path("M150 278 L190 262 L200 282 L184 300 L160 300 Z", fill=P.HUMANS["main"], stroke="#0e1a3a",
                     stroke_width=1.5, opacity=0.85))
    if name == "shrine":
        return group(positions.shrine(defs, rng), transform="translate(470 190)")
    raise ValueError("unknown feature " + name)


def interface_castle(x, y, s, color):
    import backgrounds
    return backgrounds.castle(x, y, s, color)


def interface_crown():
    return (path("M6 36 L4 12 L17 24 L30 6 L43 24 L56 12 L54 36 Z", fill="#f2c53d", stroke="#5a3c06", stroke_width=2) +
            rect(5, 33, 50, 8, 2, fill="#f2c53d", stroke="#5a3c06", stroke_width=1.8))


def flames(x, y, rng, n):
    out = ""
    for k in range(n):
        cx = x + rng.uniform(-16, 16)
        out += path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(cx - 10), f(y + 10), f(cx - 14), f(y - 6), f(cx - 2), f(y - 14), f(cx), f(y - 30), f(cx + 4), f(y - 14),
            f(cx + 14), f(y - 6), f(cx + 10), f(y + 10)), fill="#ff7a1a", opacity=0.85)
        out += path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - 5), f(y + 8), f(cx - 6), f(y - 4), f(cx + 2), f(y - 14),
                                                    f(cx + 5), f(y + 8)), fill="#ffe27a", opacity=0.9)
    return out


def figure_row(ids, content, x0, x1, defs, height=150):
    out = ""
    ids = [i for i in ids if i in content.beings]
    if not ids:
        return out
    step = (x1 - x0) / max(len(ids), 1)
    for k, being_id in enumerate(ids):
        cx = x0 + step * (k + 0.5)
        big = 1.0 + (0.15 if len(ids) <= 2 else 0)
        hgt = height * big * (1.0 if k % 2 == 0 else 0.92)
        spec = beings.spec_of(being_id, content)
        side = beings.side_of(content.beings[being_id])
        out += ellipse(cx, GROUND_Y + 8, hgt * 0.3, 6, fill="#000000", opacity=0.3)
        out += embed(cx - hgt / 2, GROUND_Y + 10 - hgt, hgt, hgt, (0, 0, 100, 100),
                     group(figures.draw(spec, side), filter=defs.shadow(0, 2, 2, 0.5)))
    return out


def frame(defs, trim=P.BRASS):
    gold = defs.linear([(0, "#fff0b0"), (0.5, trim), (1, P.BRASS_DARK)], 0, 0, 1, 1)
    return (rect(3, 3, W - 6, H - 6, 10, fill="none", stroke=gold, stroke_width=6) +
            rect(10, 10, W - 20, H - 20, 6, fill="none", stroke="#000000", stroke_opacity=0.5, stroke_width=1.5))


def scenario_picture(number, content):
    scene = SCENARIO[number]
    defs, rng = Defs(), Rng(number)
    body = sky_and_land(defs, scene["sky"], scene["land"], rng)
    for name in scene["features"]:
        body += feature(name, defs, rng)
    left, right = scene["left"], scene["right"]
    if left and right:
        body += figure_row(left, content, 20, 270, defs, 140) + figure_row(right, content, 290, 540, defs, 140)
    elif left:
        body += figure_row(left, content, 30, 530, defs, 150 if len(left) < 6 else 120)
    elif right:
        body += figure_row(right, content, 130 if len(right) < 3 else 60, 500, defs, 160)
    vignette = defs.radial([(0.6, "#000000", 0), (1, "#000000", 0.45)], r=0.75)
    body += rect(0, 0, W, H, 0, fill=vignette)
    body += frame(defs)
    return document(W, H, body, defs)


# ---------------------------------------------------------------- rules pages

def board_patch(defs, cols, rows, ox, oy, cell=64, ground="#6a9a4a"):
    body = rect(ox - 4, oy - 4, cols * cell + 8, rows * cell + 8, 8, fill="#2a1a0e")
    for c in range(cols):
        for r in range(rows):
            body += rect(ox + c * cell + 1, oy + r * cell + 1, cell - 2, cell - 2, 4,
                         fill=shade(ground, -0.1 if (c + r) % 2 else 0.05))
    return body


def place(svg_body, x, y, size, view=88):
    return embed(x, y, size, size, (0, 0, view, view), svg_body)


def token_at(being_id, content, defs, x, y, size=64):
    if being_id not in content.beings:
        return ""
    return place(beings.token_body(being_id, content, defs), x, y, size)


def ability_at(ability_id, content, defs, x, y, size=64):
    if ability_id not in content.abilities:
        return ""
    return place(abilities.icon_body(content.abilities[ability_id], content, defs), x, y, size)


_inlined = [0]


def inline(svg, x, y, size):
    """A whole picture document placed into this one; its gradient and filter ids
    get a prefix of their own so they cannot clash with this document's."""
    _inlined[0] += 1
    prefix = "i%d" % _inlined[0]
    inner = svg[svg.index(">") + 1:svg.rindex("</svg>")]
    inner = inner.replace('id="d', 'id="%s' % prefix).replace("url(#d", "url(#%s" % prefix)
    width = int(svg.split('width="')[1].split('"')[0])
    height = int(svg.split('height="')[1].split('"')[0])
    return embed(x, y, size, size * height / width, (0, 0, width, height), inner)


def picture_file(rel, defs, x, y, size):
    """One of the interface pictures, drawn again from its generator."""
    for path_, svg in PICTURE_CACHE():
        if path_ == rel:
            return inline(svg, x, y, size)
    raise KeyError(rel)


_cache = []


def PICTURE_CACHE():
    if not _cache:
        _cache.extend(interface.all_pictures())
    return _cache


def arrow(x1, y1, x2, y2, color="#ffe27a"):
    a = math.atan2(y2 - y1, x2 - x1)
    tip = [(x2, y2), (x2 - 14 * math.cos(a - 0.45), y2 - 14 * math.sin(a - 0.45)),
           (x2 - 14 * math.cos(a + 0.45), y2 - 14 * math.sin(a + 0.45))]
    return (line(x1, y1, x2 - 8 * math.cos(a), y2 - 8 * math.sin(a), stroke="#1a0e08", stroke_width=7,
                 stroke_linecap="round") +
            line(x1, y1, x2 - 8 * math.cos(a), y2 - 8 * math.sin(a), stroke=color, stroke_width=4, stroke_linecap="round") +
            poly(tip, fill=color, stroke="#1a0e08", stroke_width=1.5))


def rules_picture(page, content):
    defs = Defs()
    body = rect(0, 0, W, H, 0, fill=defs.radial([(0, "#3a2a1c"), (1, "#140c06")], r=0.7))
    c = content
    if page == 1:  # two armies, the three ways to win
        body += board_patch(defs, 7, 4, 24, 30, 34)
        for k, b in enumerate((129, 131, 141, 133)):
            body += token_at(b, c, defs, 24 + (k + 1) * 34, 30, 34)
        for k, b in enumerate((101, 100, 105, 102)):
            body += token_at(b, c, defs, 24 + (k + 1) * 34, 30 + 3 * 34, 34)
        body += picture_file("interface/crown.png", defs, 24 + 3 * 34 + 2, 30 + 3 * 34 + 20, 22)
        for k, (label, pic) in enumerate((("kill", "kosti"), ("king", "crown"), ("flag", None))):
            x = 300 + k * 86
            body += circle(x + 32, 150, 40, fill="#000000", opacity=0.35, stroke=P.BRASS, stroke_width=2)
            if pic == "kosti":
                body += picture_file("interface/kosti.png", defs, x, 118, 64)
            elif pic == "crown":
                body += picture_file("interface/crown.png", defs, x + 2, 128, 60)
                body += line(x + 4, 124, x + 60, 180, stroke="#e0303a", stroke_width=5)
            else:
                body += place(positions.flag(defs), x, 116, 64)
        body += board_patch(defs, 7, 2, 24, 210, 34, "#5a7a3a")
        body += place(positions.flag(defs), 24 + 3 * 34, 210, 34)
        body += token_at(105, c, defs, 24 + 3 * 34, 244, 34)
        body += picture_file("interface/flagBar.png", defs, 24 + 3 * 34, 270, 34)
    elif page == 2:  # initiative by morale
        order = [b for b in (125, 107, 105, 140, 100, 131) if b in c.beings]
        order.sort(key=lambda b: -c.beings[b]["morale"])
        for k, b in enumerate(order):
            x = 30 + k * 86
            body += token_at(b, c, defs, x, 90, 76)
            body += picture_file("interface/timerOver.png", defs, x + 54, 140, 26)
            body += picture_file("interface/timer.png", defs, x + 54, 140, 26)
            body += picture_file("interface/morale.png", defs, x + 20, 180, 34)
            body += text(x + 38, 240, "%d" % c.beings[b]["morale"], 30, fill="#ffe27a")
            if k < len(order) - 1:
                body += arrow(x + 70, 60, x + 100, 60)
    elif page == 3:  # moving and passing
        body += board_patch(defs, 5, 4, 40, 24, 66)
        for cx, cy in ((1, 1), (2, 1), (3, 1), (1, 2), (3, 2), (2, 3), (2, 0), (1, 3), (3, 3)):
            body += picture_file("interface/humansMoveable.png", defs, 40 + cx * 66, 24 + cy * 66, 66)
        body += picture_file("interface/position.png", defs, 40 + 3 * 66, 24 + 1 * 66, 66)
        body += token_at(106, c, defs, 40 + 2 * 66, 24 + 2 * 66, 66)
        body += arrow(40 + 2.5 * 66, 24 + 2.5 * 66, 40 + 3.5 * 66, 24 + 1.5 * 66)
        body += picture_file("interface/speed.png", defs, 90, 260, 40)
        body += picture_file("interface/next.png", defs, 420, 110, 100)
    elif page == 4:  # abilities, targets and the side of a blow
        body += picture_file("interface/abilitySlot01.png", defs, 24, 196, 104)
        body += picture_file("interface/abilitySlot02.png", defs, 140, 196, 104)
        body += ability_at(200, c, defs, 32, 204, 88) + ability_at(201, c, defs, 148, 204, 88)
        body += picture_file("interface/abilityOver.png", defs, 32, 204, 88)
        body += board_patch(defs, 3, 3, 300, 40, 76)
        body += token_at(131, c, defs, 300 + 76, 40 + 76, 76)
        body += picture_file("interface/dotted.png", defs, 300 + 76, 40 + 76, 76)
        body += token_at(100, c, defs, 300, 40 + 152, 76)
        # The pointer hangs from the cell the blow comes from, turned towards the target.
        body += group(picture_file("interface/sword.png", defs, 300 + 114 - 14, 40 + 114 - 100, 28),
                      transform="rotate(225 %s %s)" % (f(300 + 114), f(40 + 114)))
        body += arrow(130, 240, 300, 230)
    elif page == 5:  # attack against defense, luck, elements
        body += picture_file("interface/attack.png", defs, 40, 40, 64) + arrow(110, 72, 180, 72)
        body += picture_file("interface/defense.png", defs, 190, 40, 64)
        body += picture_file("interface/health.png", defs, 40, 140, 64)
        body += picture_file("interface/luck.png", defs, 190, 140, 64)
        body += text(290, 186, "× 2", 44, fill="#ffe27a")
        elements = ["faith", "dark", "training", "unrighteousness"]
        for k, e in enumerate(elements):
            a = math.radians(-90 + k * 90)
            cx, cy = 440 + 80 * math.cos(a), 160 + 80 * math.sin(a)
            light, dark = P.ELEMENTS[e]
            body += circle(cx, cy, 28, fill=defs.radial([(0, light), (1, dark)], r=0.6), stroke="#1a0e08",
                           stroke_width=2)
            b = math.radians(-90 + (k + 0.5) * 90)
            body += arrow(440 + 80 * math.cos(b - 0.35), 160 + 80 * math.sin(b - 0.35),
                          440 + 80 * math.cos(b + 0.35), 160 + 80 * math.sin(b + 0.35))
        body += group(glyphs.draw("cross"), transform="translate(422 62) scale(0.4)")
        body += group(glyphs.draw("skull"), transform="translate(502 142) scale(0.4)")
        body += group(glyphs.draw("sword"), transform="translate(422 222) scale(0.4)")
        body += group(glyphs.draw("flame", green=True), transform="translate(342 142) scale(0.4)")
    elif page == 6:  # lasting effects
        body += token_at(140, c, defs, 40, 70, 160)
        for k, a in enumerate((232, 274, 284, 258)):
            y = 40 + k * 62
            body += ability_at(a, c, defs, 250, y, 56)
            if a in c.abilities:
                body += picture_file("interface/timerOver.png", defs, 330, y + 12, 32)
                body += text(392, y + 40, "%d" % c.abilities[a]["duration"], 34, fill="#ffe27a")
                body += arrow(420, y + 28, 470, y + 28, "#c8c0b0")
                body += text(508, y + 40, "%d" % max(c.abilities[a]["duration"] - 1, 0), 34, fill="#c8c0b0")
    elif page == 7:  # cells and traps
        kinds = c.drawn_positions()
        for k, kind in enumerate(kinds[:6]):
            x, y = 30 + (k % 3) * 92, 30 + (k // 3) * 110
            body += rect(x, y, 84, 84, 8, fill="#6a9a4a", stroke="#2a1a0e", stroke_width=3)
            body += inline(positions.kind_picture(kind, c), x - 2, y - 2, 88)
        traps = c.trap_abilities()
        for k, trap in enumerate(traps[:4]):
            x, y = 330 + (k % 2) * 110, 30 + (k // 2) * 130
            body += rect(x, y, 92, 92, 8, fill="#8a7a66", stroke="#2a1a0e", stroke_width=3)
            body += token_at(130, c, defs, x + 6, y + 6, 80) if k == 0 else ""
            body += inline(positions.trap_picture(trap, c), x, y, 92)
            body += ability_at(trap, c, defs, x + 62, y + 62, 40)
    elif page == 8:  # kings
        body += token_at(105, c, defs, 210, 40, 140)
        body += picture_file("interface/crown.png", defs, 212, 140, 66)
        for k, b in enumerate((100, 101, 102, 103)):
            x = 30 + k * 140 if k < 2 else 30 + (k + 1) * 100
            x = (30, 110, 390, 470)[k]
            body += token_at(b, c, defs, x, 210, 72)
            body += arrow(280, 190, x + 36, 214, "#8aff8a")
        body += picture_file("interface/attack.png", defs, 380, 60, 48) + text(450, 96, "+", 40, fill="#8aff8a")
        body += picture_file("interface/defense.png", defs, 380, 120, 48) + text(450, 156, "+", 40, fill="#8aff8a")
    elif page == 9:  # taking back a turn
        body += board_patch(defs, 4, 3, 40, 40, 70)
        body += group(token_at(101, c, defs, 40 + 70, 40 + 70, 70), opacity=0.4)
        body += token_at(101, c, defs, 40 + 3 * 70, 40, 70)
        body += arrow(40 + 3.3 * 70, 40 + 0.9 * 70, 40 + 1.7 * 70, 40 + 1.5 * 70, "#8ad8ff")
        body += picture_file("interface/back.png", defs, 400, 90, 120)
    body += frame(defs)
    return document(W, H, body, defs)


def all_pictures(content):
    out = [("scenario/scenario_pic_%d.jpg" % n, scenario_picture(n, content)) for n in sorted(SCENARIO)]
    out += [("rules/rules_pic_%02d.jpg" % k, rules_picture(k, content)) for k in range(1, 10)]
    return out
