"""The three battle grounds "maps/map_500.png" (meadow by the old road),
"maps/map_501.png" (marsh) and "maps/map_502.png" (burned town): 7 x 9 cells of
88 units, so their cells lie on the touch grid. Each cell is a tile of its own
shade, so the board reads as a board even under the kinds drawn on it."""

import math

from svg import Defs, Rng, circle, document, ellipse, f, group, line, path, poly, rect, regular, shade

CELL = 88
W, H = 7 * CELL, 9 * CELL


def tiles(defs, light, dark, rng, grain_tint, grain):
    body = rect(0, 0, W, H, 0, fill=dark)
    for c in range(7):
        for r in range(9):
            t = 0.35 + 0.3 * ((c + r) % 2) + rng.uniform(-0.12, 0.12)
            body += rect(c * CELL + 1, r * CELL + 1, CELL - 2, CELL - 2, 6, fill=shade(light, -0.25 + 0.25 * t) if t < 1
                         else light)
    return group(body, filter=defs.texture(0.035, 4, int(rng.random() * 1000), grain_tint, grain))


def home_rows(defs, top, bottom):
    band_top = defs.linear([(0, top, 0.35), (1, top, 0)])
    band_bottom = defs.linear([(0, bottom, 0), (1, bottom, 0.35)])
    return rect(0, 0, W, CELL, 0, fill=band_top) + rect(0, H - CELL, W, CELL, 0, fill=band_bottom)


def tuft(x, y, color, rng, size=1.0):
    out = ""
    for k in range(5):
        a = -60 + k * 30 + rng.uniform(-8, 8)
        l = (9 + rng.uniform(0, 6)) * size
        out += line(x, y, x + l * math.sin(math.radians(a)), y - l * math.cos(math.radians(a)), stroke=color,
                    stroke_width=1.6, stroke_linecap="round")
    return out


def meadow():
    defs, rng = Defs(), Rng(500)
    body = tiles(defs, "#7cae4a", "#4a7a2a", rng, "#1e3a10", 0.35)
    road = defs.linear([(0, "#c8a870"), (1, "#a8885a")], 0, 0, 1, 0)
    body += path("M250 0 C230 160 360 260 330 400 C300 540 230 620 300 %d" % H, fill="none", stroke="#6a5030",
                 stroke_width=74, stroke_opacity=0.5)
    body += path("M250 0 C230 160 360 260 330 400 C300 540 230 620 300 %d" % H, fill="none", stroke=road,
                 stroke_width=64, stroke_opacity=0.75, filter=defs.texture(0.08, 3, 11, "#5a4020", 0.5))
    for k in range(90):
        x, y = rng.uniform(8, W - 8), rng.uniform(8, H - 8)
        body += tuft(x, y, rng.pick(["#3a6a1e", "#5a9a30", "#2e5a18"]), rng)
    for k in range(40):
        x, y = rng.uniform(8, W - 8), rng.uniform(8, H - 8)
        body += circle(x, y, 2.6, fill=rng.pick(["#f4f0a0", "#ffffff", "#e86aa0", "#8ab8ff"]), stroke="#3a4a1a",
                       stroke_width=0.6)
    for k in range(14):
        x, y = rng.uniform(10, W - 10), rng.uniform(10, H - 10)
        body += ellipse(x, y, rng.uniform(5, 10), rng.uniform(3.5, 6), fill="#a8a294", stroke="#4a443a",
                        stroke_width=1.2)
    body += home_rows(defs, "#9c2430", "#2d5ca8")
    return document(W, H, body, defs)


def marsh():
    defs, rng = Defs(), Rng(501)
    body = tiles(defs, "#5a7a4a", "#34502e", rng, "#0e1e10", 0.4)
    water = defs.radial([(0, "#4a7a8a"), (0.8, "#2a4a5a"), (1, "#1a3038")], r=0.6)
    for k in range(16):
        cx, cy = rng.uniform(30, W - 30), rng.uniform(40, H - 40)
        rx, ry = rng.uniform(30, 70), rng.uniform(18, 36)
        pts = [(cx + rx * math.cos(math.radians(a)) * rng.uniform(0.8, 1.15),
                cy + ry * math.sin(math.radians(a)) * rng.uniform(0.8, 1.15)) for a in range(0, 360, 30)]
        body += poly(pts, fill=water, stroke="#1e2e1a", stroke_width=2, stroke_linejoin="round", opacity=0.85)
        body += ellipse(cx - rx * 0.3, cy - ry * 0.3, rx * 0.3, ry * 0.12, fill="#bfe0e8", opacity=0.35)
        for j in range(2):
            lx, ly = cx + rng.uniform(-rx * 0.6, rx * 0.6), cy + rng.uniform(-ry * 0.5, ry * 0.5)
            body += path("M%s %s a7 7 0 1 1 6 4 z" % (f(lx), f(ly)), fill="#5a9a3a", stroke="#1e3a14", stroke_width=1)
    for k in range(60):
        x, y = rng.uniform(8, W - 8), rng.uniform(8, H - 8)
        for j in range(3):
            dx = rng.uniform(-5, 5)
            body += line(x + dx, y, x + dx * 1.6, y - rng.uniform(14, 24), stroke="#6a7a3a", stroke_width=1.8,
                         stroke_linecap="round")
        body += ellipse(x + 2, y - 20, 1.8, 4.5, fill="#6a4a2a")
    for k in range(50):
        body += tuft(rng.uniform(8, W - 8), rng.uniform(8, H - 8), rng.pick(["#2e4a22", "#4a6a32"]), rng, 0.8)
    body += rect(0, 0, W, H, 0, fill="#1a3a3a", opacity=0.12)
    body += home_rows(defs, "#9c2430", "#2d5ca8")
    return document(W, H, body, defs)


def ruins():
    defs, rng = Defs(), Rng(502)
    body = tiles(defs, "#8a7a66", "#5a4c3e", rng, "#1a120c", 0.45)
    for k in range(10):
        cx, cy = rng.uniform(40, W - 40), rng.uniform(40, H - 40)
        body += ellipse(cx, cy, rng.uniform(30, 60), rng.uniform(20, 40), fill="#1a120e", opacity=0.35)
    for k in range(6):
        cx, cy = rng.uniform(60, W - 60), rng.uniform(60, H - 60)
        for j in range(10):
            x, y = cx + rng.uniform(-40, 40), cy + rng.uniform(-30, 30)
            body += rect(x, y, 16, 10, 2, fill=rng.pick(["#9a8e7e", "#8a7e6e", "#a89c8a"]), stroke="#3a3028",
                         stroke_width=1, transform="rotate(%s %s %s)" % (f(rng.uniform(-20, 20)), f(x), f(y)))
    for x0, y0, horizontal in ((18, 120, False), (560, 300, False), (120, 660, True), (380, 40, True)):
        for j in range(5):
            x = x0 + (j * 22 if horizontal else rng.uniform(-4, 4))
            y = y0 + (0 if horizontal else j * 18) + (rng.uniform(-4, 4) if horizontal else 0)
            body += rect(x, y, 22, 16, 1.5, fill="#b8ac98", stroke="#3a3028", stroke_width=1.4)
    for k in range(30):
        x, y = rng.uniform(8, W - 8), rng.uniform(8, H - 8)
        body += poly(regular(x, y, rng.uniform(2.5, 5), 5, rng.uniform(0, 60)), fill="#6a5e50", stroke="#2a2218",
                     stroke_width=0.8)
    for k in range(18):
        x, y = rng.uniform(8, W - 8), rng.uniform(8, H - 8)
        body += circle(x, y, rng.uniform(1.5, 3), fill=rng.pick(["#ff7a2a", "#ffb040"]), opacity=0.85)
    for k in range(8):
        x, y = rng.uniform(20, W - 20), rng.uniform(20, H - 20)
        body += path("M%s %s l%s %s l%s %s l%s %s" % (f(x), f(y), f(rng.uniform(-20, 20)), f(rng.uniform(8, 20)),
                                                      f(rng.uniform(-14, 14)), f(rng.uniform(8, 16)),
                                                      f(rng.uniform(-10, 10)), f(rng.uniform(6, 12))),
                     fill="none", stroke="#2a1e16", stroke_width=1.6)
    body += home_rows(defs, "#9c2430", "#2d5ca8")
    return document(W, H, body, defs)


def all_pictures():
    return [("maps/map_500.png", meadow()), ("maps/map_501.png", marsh()), ("maps/map_502.png", ruins())]
