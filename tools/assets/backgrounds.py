"""Full-screen backgrounds (640 x 960) and the credits logo. Labels are white,
so every background keeps dark, quiet middles where the texts and buttons sit;
the main menu's buttons stand on the left, so its pictures put their scenery
on the right."""

import math

import glyphs
import palette as P
from svg import Defs, Rng, circle, document, ellipse, f, group, line, path, poly, rect, regular, shade, star

W, H = 640, 960


def border(defs, trim=P.BRASS, dark=P.BRASS_DARK):
    gold = defs.linear([(0, "#fff0b0"), (0.5, trim), (1, dark)], 0, 0, 1, 1)
    body = rect(10, 10, W - 20, H - 20, 18, fill="none", stroke="#0a0604", stroke_width=12, stroke_opacity=0.7)
    body += rect(10, 10, W - 20, H - 20, 18, fill="none", stroke=gold, stroke_width=5)
    body += rect(22, 22, W - 44, H - 44, 12, fill="none", stroke=trim, stroke_width=1.5, stroke_opacity=0.6)
    for cx, cy, a in ((10, 10, 0), (W - 10, 10, 90), (W - 10, H - 10, 180), (10, H - 10, 270)):
        body += group(path("M0 0 C28 2 48 14 56 40 C42 28 26 26 12 30 C14 18 8 8 0 0 Z", fill=gold, stroke="#1a0e06",
                           stroke_width=1.4) +
                      path("M0 0 C2 28 14 48 40 56 C28 42 26 26 30 12 C18 14 8 8 0 0 Z", fill=gold, stroke="#1a0e06",
                           stroke_width=1.4) + circle(14, 14, 5, fill="#1a0e06"),
                      transform="translate(%s %s) rotate(%d)" % (f(cx), f(cy), a))
    return body


def emblem(scale=1.0, opacity=1.0, halves=(P.HUMANS["main"], P.AFOUL["main"])):
    """The game's device: a shield halved in the two sides' colours, a sword and
    a staff crossed behind it and a crown above."""
    body = group(glyphs.draw("sword", angle=-38, c="#e8ecf0") + glyphs.draw("staff"), transform="translate(-10 -6) scale(1.25)")
    left = "M44 18 L44 78 C30 70 22 56 22 28 Z"
    right = "M44 18 L66 28 C66 56 58 70 44 78 Z"
    body += path(left, fill=halves[0], stroke="#1a0e06", stroke_width=2.4)
    body += path(right, fill=halves[1], stroke="#1a0e06", stroke_width=2.4)
    body += path("M44 20 V76", stroke="#e0b64a", stroke_width=3)
    body += poly(star(33, 44, 6, 2.4), fill="#e0b64a") + path("M50 40 A7 7 0 1 0 60 40 A5 5 0 1 1 50 40 Z", fill="#8fbf3a")
    body += poly([(30, 16), (29, 4), (37, 10), (44, 0), (51, 10), (59, 4), (58, 16)], fill="#f2c53d", stroke="#1a0e06",
                 stroke_width=1.8)
    return group(body, transform="scale(%s)" % f(scale), opacity=f(opacity))


def background():
    defs, rng = Defs(), Rng(1)
    sky = defs.radial([(0, "#3a2a22"), (0.6, "#1e1410"), (1, "#0c0806")], cy=0.45, r=0.75)
    body = rect(0, 0, W, H, 0, fill=sky, filter=defs.texture(0.012, 4, 3, "#6a4a2a", 0.22))
    for k in range(6):
        y = 120 + k * 140
        body += path("M40 %d C200 %d 440 %d 600 %d" % (y, y - 20, y + 20, y), fill="none", stroke="#000000",
                     stroke_opacity=0.18, stroke_width=2)
    body += group(emblem(6.0, 0.09), transform="translate(56 230)")
    body += border(defs)
    return document(W, H, body, defs)


def castle(x, y, s, color, windows="#ffd860"):
    body = rect(x, y - 120 * s, 160 * s, 120 * s, 0, fill=color)
    for k in range(6):
        body += rect(x + k * 28 * s, y - 132 * s, 16 * s, 14 * s, 0, fill=color)
    for tx, th in ((-30, 200), (60, 250), (150, 190)):
        body += rect(x + tx * s, y - th * s, 40 * s, th * s, 0, fill=color)
        body += poly([(x + (tx - 6) * s, y - th * s), (x + (tx + 20) * s, y - (th + 60) * s), (x + (tx + 46) * s,
                                                                                                y - th * s)],
                     fill=shade(color, -0.25))
        body += line(x + (tx + 20) * s, y - (th + 60) * s, x + (tx + 20) * s, y - (th + 90) * s, stroke=color,
                     stroke_width=2 * s)
        body += path("M%s %s l%s %s l%s %s z" % (f(x + (tx + 20) * s), f(y - (th + 90) * s), f(22 * s), f(6 * s),
                                                f(-22 * s), f(6 * s)), fill="#2d5ca8")
        for wy in range(2):
            body += rect(x + (tx + 16) * s, y - (th - 30 - wy * 50) * s, 8 * s, 14 * s, 3 * s, fill=windows)
    body += path("M%s %s v%s a%s %s 0 0 1 %s 0 v%s z" % (f(x + 64 * s), f(y), f(-44 * s), f(16 * s), f(16 * s),
                                                         f(32 * s), f(44 * s)), fill="#1a120c")
    return body


def humans_background():
    defs, rng = Defs(), Rng(2)
    sky = defs.linear([(0, "#0e1a3a"), (0.45, "#2a4a8a"), (0.8, "#c8905a"), (1, "#f0c070")])
    body = rect(0, 0, W, H, 0, fill=sky)
    for k in range(60):
        body += circle(rng.uniform(0, W), rng.uniform(0, 380), rng.uniform(0.6, 1.8), fill="#ffffff",
                       opacity=f(rng.uniform(0.3, 0.9)))
    body += circle(500, 560, 70, fill="#ffe6a0", opacity=0.5) + circle(500, 560, 46, fill="#fff4d0", opacity=0.8)
    body += path("M0 640 C120 600 260 620 380 590 C480 566 560 580 640 560 V960 H0 Z", fill="#3a4a6a")
    body += castle(410, 600, 1.05, "#22304e")
    body += path("M0 720 C160 690 300 730 420 700 C520 676 600 690 640 680 V960 H0 Z", fill="#1e2e24")
    body += path("M0 820 C200 790 380 830 640 800 V960 H0 Z", fill="#121c16")
    for k in range(14):
        x = rng.uniform(340, 640)
        hgt = rng.uniform(30, 70)
        body += poly([(x - 14, 760), (x, 760 - hgt), (x + 14, 760)], fill="#0e1a12")
    # Banners on the slope, in the humans' blue and gold.
    for x, yb in ((360, 720), (600, 690)):
        body += line(x, yb, x, yb - 110, stroke="#3a2a14", stroke_width=4)
        body += path("M%d %d h44 l-10 16 l10 16 h-44 z" % (x + 2, yb - 108), fill=P.HUMANS["main"], stroke="#0e1a3a",
                     stroke_width=1.5)
        body += poly(star(x + 20, yb - 92, 7, 3), fill=P.HUMANS["trim"])
    shade_left = defs.linear([(0, "#000000", 0.55), (0.6, "#000000", 0.15), (1, "#000000", 0)], 0, 0, 1, 0)
    body += rect(0, 0, W, H, 0, fill=shade_left)
    body += border(defs)
    return document(W, H, body, defs)


def afoul_background():
    defs, rng = Defs(), Rng(3)
    sky = defs.linear([(0, "#0a0408"), (0.5, "#4a0e1e"), (0.85, "#a8301e"), (1, "#e0702a")])
    body = rect(0, 0, W, H, 0, fill=sky)
    body += circle(470, 250, 90, fill="#f0d0b0", opacity=0.18) + circle(470, 250, 62, fill="#f4dcc0")
    body += circle(448, 236, 14, fill="#d8b898", opacity=0.6) + circle(488, 270, 9, fill="#d8b898", opacity=0.6)
    for k in range(9):
        x, y = rng.uniform(300, 620), rng.uniform(120, 420)
        body += path("M%s %s q6 -6 12 0 q6 -6 12 0 q-6 2 -12 6 q-6 -4 -12 -6 z" % (f(x), f(y)), fill="#1a0a10")
    body += path("M0 660 C140 620 300 650 420 610 C520 580 580 600 640 590 V960 H0 Z", fill="#2a0e18")
    for x, hgt, w in ((400, 330, 40), (470, 430, 54), (560, 360, 44), (610, 280, 30)):
        body += path("M%s 640 L%s %s L%s %s L%s %s L%s 640 Z" % (
            f(x - w / 2), f(x - w / 3), f(640 - hgt * 0.7), f(x - 4), f(640 - hgt), f(x + w / 3),
            f(640 - hgt * 0.6), f(x + w / 2)), fill="#140610")
        for k in range(3):
            body += rect(x - 3, 640 - hgt * (0.3 + 0.18 * k), 6, 10, 2, fill="#ff6a2a", opacity=0.85)
    body += path("M0 740 C180 700 340 750 640 710 V960 H0 Z", fill="#1a0a10")
    for x in (380, 520, 600):
        body += path("M%d 760 C%d 700 %d 660 %d 620 M%d 690 l-24 -20 M%d 670 l22 -26" % (x, x - 6, x + 8, x - 4, x, x + 2),
                     fill="none", stroke="#0a0408", stroke_width=7, stroke_linecap="round")
    body += path("M0 840 C220 810 420 850 640 820 V960 H0 Z", fill="#0c0408")
    for k in range(24):
        x = rng.uniform(300, 640)
        body += circle(x, rng.uniform(600, 900), rng.uniform(1, 2.4), fill="#ff8a3a", opacity=f(rng.uniform(0.4, 0.9)))
    shade_left = defs.linear([(0, "#000000", 0.55), (0.6, "#000000", 0.15), (1, "#000000", 0)], 0, 0, 1, 0)
    body += rect(0, 0, W, H, 0, fill=shade_left)
    body += border(defs, P.AFOUL["trim"], P.AFOUL["trim_dark"])
    return document(W, H, body, defs)


def scenario_background():
    defs = Defs()
    leather = defs.radial([(0, "#4a2e1c"), (0.7, "#2a1a10"), (1, "#140c06")], r=0.75)
    body = rect(0, 0, W, H, 0, fill=leather, filter=defs.texture(0.02, 4, 9, "#000000", 0.35))
    page = defs.linear([(0, "#000000", 0.25), (0.5, "#000000", 0.4), (1, "#000000", 0.25)], 0, 0, 1, 0)
    body += rect(34, 40, W - 68, H - 160, 14, fill=page)
    for y in (40, H - 120):
        body += rect(24, y - 8, W - 48, 16, 8, fill="#6a4422", stroke="#1a0e06", stroke_width=2)
        body += circle(24, y, 12, fill="#8a5a2a", stroke="#1a0e06", stroke_width=2)
        body += circle(W - 24, y, 12, fill="#8a5a2a", stroke="#1a0e06", stroke_width=2)
    body += border(defs)
    return document(W, H, body, defs)


def logo():
    w, h = 320, 120
    defs = Defs()
    body = group(emblem(1.25), transform="translate(105 2)", filter=defs.shadow(0, 3, 2.5, 0.6))
    leaf = defs.linear([(0, "#fff0b0"), (0.5, P.BRASS), (1, P.BRASS_DARK)])
    # Laurel sprays curving up on both sides of the device.
    for sgn in (-1, 1):
        stem = [(160 + sgn * (40 + 14 * k), 108 - 16 * k + 1.6 * k * k) for k in range(7)]
        body += path("M" + " L".join("%s %s" % (f(x), f(y)) for x, y in stem), fill="none", stroke="#1a0e06",
                     stroke_width=4, stroke_linecap="round")
        body += path("M" + " L".join("%s %s" % (f(x), f(y)) for x, y in stem), fill="none", stroke=P.BRASS,
                     stroke_width=2, stroke_linecap="round")
        for k, (x, y) in enumerate(stem[1:], 1):
            for side in (-1, 1):
                a = (-60 if sgn > 0 else -120) + side * 50 - k * 6 * sgn
                cx, cy = x + 9 * math.cos(math.radians(a)), y + 9 * math.sin(math.radians(a))
                body += ellipse(cx, cy, 9, 3.8, fill=leaf, stroke="#1a0e06", stroke_width=1.1,
                                transform="rotate(%s %s %s)" % (f(a), f(cx), f(cy)))
    return ("interface/logo.png", document(w, h, body, defs))


def all_pictures():
    return [("interface/background.png", background()), ("interface/humansBackground.png", humans_background()),
            ("interface/afoulBackground.png", afoul_background()),
            ("interface/scenarioBackground.png", scenario_background()), logo()]
