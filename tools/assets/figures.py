"""Figures of the beings, drawn in a 100 x 100 box with the ground at y = 90:
a humanoid made of parts (body, head, headgear, weapons, wings), and the
creatures that are not humanoid (beasts, birds, trees, the kraken)."""

import math

from svg import circle, ellipse, f, group, line, path, poly, rect, shade, star

OUT = "#1c120c"  # outline ink shared by every figure
W = 1.6          # outline width


def o(**kw):
    kw.setdefault("stroke", OUT)
    kw.setdefault("stroke_width", W)
    kw.setdefault("stroke_linejoin", "round")
    return kw


# ---------------------------------------------------------------- weapons and things held

def sword(x, y, length=34, color="#dfe5ec", hilt="#d8b040", angle=-20, glow=None):
    b = ""
    if glow:
        b += path("M-3 -4 L0 %s L3 -4 Z" % f(-length - 4), fill=glow, opacity=0.45, stroke="none")
    b += path("M-2.6 -4 L-2.6 %s L0 %s L2.6 %s L2.6 -4 Z" % (f(-length + 4), f(-length), f(-length + 4)),
              **o(fill=color))
    b += line(0, -6, 0, -length + 5, stroke="#ffffff", stroke_opacity=0.6, stroke_width=0.9)
    b += rect(-7, -5, 14, 3.4, 1.2, **o(fill=hilt, stroke_width=1.2))
    b += rect(-1.6, -2, 3.2, 8, 1, **o(fill="#5a3418", stroke_width=1))
    b += circle(0, 7, 2.2, **o(fill=hilt, stroke_width=1))
    return group(b, transform="translate(%s %s) rotate(%s)" % (f(x), f(y), f(angle)))


def spear(x, y, length=62, head="#dfe5ec", shaft="#7a4e26", angle=-8, halberd=False, trident=False):
    b = line(0, 12, 0, -length, stroke=OUT, stroke_width=4.4, stroke_linecap="round")
    b += line(0, 12, 0, -length, stroke=shaft, stroke_width=2.4, stroke_linecap="round")
    if trident:
        b += path("M-7 %s V%s M0 %s V%s M7 %s V%s M-7 %s H7" % (
            f(-length + 2), f(-length - 10), f(-length + 2), f(-length - 14), f(-length + 2), f(-length - 10),
            f(-length + 2)), fill="none", stroke=OUT, stroke_width=3.6, stroke_linecap="round")
        b += path("M-7 %s V%s M0 %s V%s M7 %s V%s M-7 %s H7" % (
            f(-length + 2), f(-length - 10), f(-length + 2), f(-length - 14), f(-length + 2), f(-length - 10),
            f(-length + 2)), fill="none", stroke=head, stroke_width=1.8, stroke_linecap="round")
    else:
        b += path("M0 %s L4 %s L0 %s L-4 %s Z" % (f(-length - 14), f(-length - 2), f(-length + 2), f(-length - 2)),
                  **o(fill=head))
    if halberd:
        b += path("M1 %s C12 %s 14 %s 12 %s C8 %s 4 %s 1 %s Z" % (
            f(-length + 4), f(-length + 2), f(-length + 10), f(-length + 18), f(-length + 14), f(-length + 14),
            f(-length + 14)), **o(fill=head))
        b += path("M-1 %s L-8 %s L-1 %s Z" % (f(-length + 6), f(-length + 10), f(-length + 12)), **o(fill=head))
    return group(b, transform="translate(%s %s) rotate(%s)" % (f(x), f(y), f(angle)))


def bow(x, y, color="#8a5a26", height=48, cross=False):
    if cross:
        b = rect(-3, -20, 6, 34, 2, **o(fill=color))
        b += path("M-20 -14 Q0 -26 20 -14", fill="none", stroke=OUT, stroke_width=4)
        b += path("M-20 -14 Q0 -26 20 -14", fill="none", stroke="#b8bcc4", stroke_width=2)
        b += line(-20, -14, 0, -8, stroke="#e8e0c8", stroke_width=0.9)
        b += line(20, -14, 0, -8, stroke="#e8e0c8", stroke_width=0.9)
        b += line(0, -8, 0, -28, stroke="#5a3a1a", stroke_width=1.6)
        b += poly([(0, -32), (2.2, -27), (-2.2, -27)], fill="#c8ccd4", stroke=OUT, stroke_width=0.8)
        return group(b, transform="translate(%s %s)" % (f(x), f(y)))
    h = height / 2.0
    b = path("M0 %s Q16 0 0 %s" % (f(-h), f(h)), fill="none", stroke=OUT, stroke_width=4.6, stroke_linecap="round")
    b += path("M0 %s Q16 0 0 %s" % (f(-h), f(h)), fill="none", stroke=color, stroke_width=2.6, stroke_linecap="round")
    b += line(0, -h, 0, h, stroke="#f0ead8", stroke_width=0.9)
    b += line(-14, 0, 12, 0, stroke="#6a4a22", stroke_width=1.6)
    b += poly([(15, 0), (10, -2.6), (10, 2.6)], fill="#c8ccd4", stroke=OUT, stroke_width=0.7)
    b += poly([(-14, 0), (-18, -3), (-17, 0), (-18, 3)], fill="#e8e4d8", stroke=OUT, stroke_width=0.6)
    return group(b, transform="translate(%s %s)" % (f(x), f(y)))


def staff(x, y, orb="#7ad0ff", wood="#6a4422", length=60, angle=6, topper="orb"):
    b = line(0, 14, 0, -length, stroke=OUT, stroke_width=5, stroke_linecap="round")
    b += line(0, 14, 0, -length, stroke=wood, stroke_width=3, stroke_linecap="round")
    top = -length - 6
    if topper == "orb":
        b += circle(0, top, 9, fill=orb, opacity=0.35)
        b += circle(0, top, 5.5, **o(fill=orb, stroke_width=1.2))
        b += circle(-1.6, top - 1.8, 1.8, fill="#ffffff", opacity=0.8)
        b += path("M-4 %s Q0 %s 4 %s" % (f(top + 4), f(top + 9), f(top + 4)), fill="none", stroke=OUT, stroke_width=1.4)
    elif topper == "skull":
        b += path("M-6 %s C-6 %s 6 %s 6 %s C6 %s 4 %s 3 %s H-3 C-4 %s -6 %s -6 %s Z" % (
            f(top), f(top - 9), f(top - 9), f(top), f(top + 3), f(top + 4), f(top + 6), f(top + 4), f(top + 3),
            f(top)), **o(fill="#eae2c8", stroke_width=1.2))
        b += circle(-2.4, top - 0.5, 1.6, fill=orb) + circle(2.4, top - 0.5, 1.6, fill=orb)
    elif topper == "cross":
        b += rect(-1.8, top - 10, 3.6, 16, 0.8, **o(fill="#f2cf5a", stroke_width=1.1))
        b += rect(-6, top - 5, 12, 3.6, 0.8, **o(fill="#f2cf5a", stroke_width=1.1))
        b += circle(0, top - 3, 10, fill="#fff3b0", opacity=0.3)
    elif topper == "crook":
        b += path("M0 %s C0 %s 10 %s 10 %s C10 %s 4 %s 4 %s" % (
            f(top + 6), f(top - 8), f(top - 8), f(top - 2), f(top + 3), f(top + 3), f(top)), fill="none",
            stroke=OUT, stroke_width=4.6, stroke_linecap="round")
        b += path("M0 %s C0 %s 10 %s 10 %s C10 %s 4 %s 4 %s" % (
            f(top + 6), f(top - 8), f(top - 8), f(top - 2), f(top + 3), f(top + 3), f(top)), fill="none",
            stroke=wood, stroke_width=2.6, stroke_linecap="round")
        b += circle(10, top + 6, 3, **o(fill=orb, stroke_width=1))
    elif topper == "lantern":
        b += path("M0 %s Q8 %s 8 %s" % (f(top + 6), f(top + 2), f(top + 8)), fill="none", stroke=OUT, stroke_width=2)
        b += rect(4, top + 8, 8, 10, 2, **o(fill="#ffd860", stroke_width=1.2))
        b += circle(8, top + 13, 8, fill="#ffe890", opacity=0.35)
    elif topper == "bolt":
        b += circle(0, top, 9, fill=orb, opacity=0.35)
        b += poly([(-2, top - 10), (4, top - 2), (0, top - 1), (3, top + 8), (-4, top), (0, top - 1)],
                  **o(fill="#fff27a", stroke_width=1))
    elif topper == "flame":
        b += path("M0 %s C-8 %s -4 %s 0 %s C2 %s 6 %s 0 %s Z" % (
            f(top + 6), f(top), f(top - 8), f(top - 12), f(top - 6), f(top - 2), f(top + 6)),
            **o(fill="#ff8a2a", stroke_width=1.2))
        b += path("M0 %s C-3 %s -1 %s 0 %s C2 %s 3 %s 0 %s Z" % (
            f(top + 5), f(top + 1), f(top - 4), f(top - 6), f(top - 2), f(top + 1), f(top + 5)), fill="#ffe27a")
    elif topper == "crystal":
        b += poly([(0, top - 12), (5, top - 2), (0, top + 6), (-5, top - 2)], **o(fill=orb, stroke_width=1.2))
        b += poly([(0, top - 12), (5, top - 2), (0, top - 2)], fill="#ffffff", opacity=0.5)
        b += circle(0, top - 3, 11, fill=orb, opacity=0.25)
    return group(b, transform="translate(%s %s) rotate(%s)" % (f(x), f(y), f(angle)))


def axe(x, y, angle=-25, head="#cfd5dc", cleaver=False, club=False):
    b = line(0, 10, 0, -36, stroke=OUT, stroke_width=5, stroke_linecap="round")
    b += line(0, 10, 0, -36, stroke="#6a4422", stroke_width=3, stroke_linecap="round")
    if club:
        b = path("M-3 12 L-7 -30 C-8 -40 8 -40 7 -30 L3 12 Z", **o(fill="#7a5430"))
        for cx, cy in ((-5, -28), (4, -32), (0, -22), (5, -20)):
            b += poly([(cx, cy), (cx + (3 if cx > 0 else -3), cy - 2), (cx, cy - 4)], **o(fill="#d0ccc0", stroke_width=0.8))
    elif cleaver:
        b += path("M1 -38 L18 -36 L18 -16 L1 -20 Z", **o(fill=head))
        b += circle(13, -32, 1.6, fill=OUT)
    else:
        b += path("M1 -36 C14 -42 20 -30 16 -20 C12 -24 6 -26 1 -24 Z", **o(fill=head))
        b += path("M-1 -36 C-10 -38 -12 -30 -10 -26 C-7 -28 -4 -28 -1 -28 Z", **o(fill=head))
    return group(b, transform="translate(%s %s) rotate(%s)" % (f(x), f(y), f(angle)))


def mace(x, y, angle=-20):
    b = line(0, 10, 0, -26, stroke=OUT, stroke_width=4.6, stroke_linecap="round")
    b += line(0, 10, 0, -26, stroke="#7a5430", stroke_width=2.6)
    b += poly(star(0, -31, 9, 5.5, 8), **o(fill="#c8ccd4", stroke_width=1.2))
    b += circle(0, -31, 4.5, fill="#e8ecf0")
    return group(b, transform="translate(%s %s) rotate(%s)" % (f(x), f(y), f(angle)))


def dagger(x, y, angle=-30, color="#dfe5ec", poisoned=False):
    b = path("M-2 -2 L0 -20 L2 -2 Z", **o(fill=("#9ee05a" if poisoned else color), stroke_width=1.2))
    b += rect(-5, -3, 10, 2.6, 1, **o(fill="#8a8a90", stroke_width=1))
    b += rect(-1.3, -0.5, 2.6, 6, 1, fill="#3a2410")
    return group(b, transform="translate(%s %s) rotate(%s)" % (f(x), f(y), f(angle)))


def shield(x, y, shape="kite", color="#2d5ca8", trim="#e0b64a", emblem="cross", size=1.0):
    if shape == "kite":
        d = "M0 -16 L13 -12 C13 2 8 10 0 16 C-8 10 -13 2 -13 -12 Z"
    elif shape == "tower":
        d = "M-12 -18 H12 V10 C12 16 0 20 0 20 C0 20 -12 16 -12 10 Z"
    else:
        d = None
    if d:
        b = path(d, **o(fill=color))
        b += path(d, fill="none", stroke=trim, stroke_width=1.6, transform="scale(0.8)")
    else:
        b = circle(0, 0, 13, **o(fill=color)) + circle(0, 0, 10.5, fill="none", stroke=trim, stroke_width=1.6)
        b += circle(0, 0, 3, **o(fill=trim, stroke_width=1))
    if emblem == "cross":
        b += rect(-1.6, -10, 3.2, 18, 0.5, fill=trim) + rect(-7, -4, 14, 3.2, 0.5, fill=trim)
    elif emblem == "sun":
        b += circle(0, -1, 4, fill=trim)
        for a in range(0, 360, 45):
            b += line(6 * math.cos(math.radians(a)), -1 + 6 * math.sin(math.radians(a)),
                      8.5 * math.cos(math.radians(a)), -1 + 8.5 * math.sin(math.radians(a)), stroke=trim,
                      stroke_width=1.4)
    elif emblem == "skull":
        b += circle(0, -2, 5, fill=trim) + rect(-3, 1, 6, 4, 1, fill=trim)
        b += circle(-1.8, -2.5, 1.3, fill=color) + circle(1.8, -2.5, 1.3, fill=color)
    elif emblem == "chevron":
        b += path("M-8 2 L0 -6 L8 2", fill="none", stroke=trim, stroke_width=3)
    elif emblem == "lion":
        b += path("M-5 6 C-6 -2 -2 -8 3 -7 C6 -6 6 -2 3 -1 C6 1 5 5 2 6 Z", fill=trim)
    return group(b, transform="translate(%s %s) scale(%s)" % (f(x), f(y), f(size)))


def book(x, y, color="#7a1e22"):
    b = rect(-9, -6, 18, 12, 1.5, **o(fill=color)) + line(0, -6, 0, 6, stroke=OUT, stroke_width=1)
    b += rect(-7.5, -4.5, 6.5, 9, 0.5, fill="#f2e8c8") + rect(1, -4.5, 6.5, 9, 0.5, fill="#f2e8c8")
    b += rect(-1.5, -7, 3, 15, 0.5, fill="#e0b64a")
    return group(b, transform="translate(%s %s) rotate(-12)" % (f(x), f(y)))


def lute(x, y):
    b = ellipse(0, 4, 9, 11, **o(fill="#c07a30")) + circle(0, 3, 3, fill="#3a2410")
    b += rect(-2, -22, 4, 18, 1, **o(fill="#8a5422")) + rect(-3, -26, 6, 5, 1, **o(fill="#6a3a14", stroke_width=1))
    b += line(-1, -20, -1, 12, stroke="#f0e8d0", stroke_width=0.5) + line(1, -20, 1, 12, stroke="#f0e8d0", stroke_width=0.5)
    return group(b, transform="translate(%s %s) rotate(-35)" % (f(x), f(y)))


def flask(x, y, liquid="#7ae05a"):
    b = path("M-2.5 -10 V-5 L-8 4 C-9 8 -6 10 0 10 C6 10 9 8 8 4 L2.5 -5 V-10 Z", **o(fill="#e8f4f8", fill_opacity=0.9))
    b += path("M-6.5 3 C-7 7 -5 8.5 0 8.5 C5 8.5 7 7 6.5 3 Z", fill=liquid)
    b += rect(-3.5, -13, 7, 4, 1, **o(fill="#8a5a2a", stroke_width=1))
    b += circle(2, 5, 1.2, fill="#ffffff", opacity=0.8)
    return group(b, transform="translate(%s %s)" % (f(x), f(y)))


def banner(x, y, color="#2d5ca8", trim="#e0b64a"):
    b = line(0, 14, 0, -46, stroke=OUT, stroke_width=4, stroke_linecap="round")
    b += line(0, 14, 0, -46, stroke="#7a5430", stroke_width=2.2)
    b += path("M1 -44 H22 L17 -36 L22 -28 H1 Z", **o(fill=color))
    b += circle(10, -36, 3, fill=trim)
    b += circle(0, -48, 2.6, **o(fill=trim, stroke_width=1))
    return group(b, transform="translate(%s %s)" % (f(x), f(y)))


def mirror(x, y):
    b = ellipse(0, -4, 7, 9, **o(fill="#c8a040")) + ellipse(0, -4, 5, 7, fill="#d8f0ff")
    b += path("M-2 -8 L1 -5", stroke="#ffffff", stroke_width=1.4) + rect(-1.5, 4, 3, 8, 1, **o(fill="#8a5a2a", stroke_width=1))
    return group(b, transform="translate(%s %s)" % (f(x), f(y)))


def scythe(x, y):
    b = line(0, 14, 0, -50, stroke=OUT, stroke_width=4.4, stroke_linecap="round")
    b += line(0, 14, 0, -50, stroke="#4a3a2a", stroke_width=2.4)
    b += path("M0 -50 C-14 -54 -26 -46 -30 -34 C-22 -42 -12 -44 0 -42 Z", **o(fill="#c8ccd4"))
    return group(b, transform="translate(%s %s) rotate(10)" % (f(x), f(y)))


def whip(x, y, color="#ff6a2a"):
    b = rect(-2, -4, 4, 12, 1.5, **o(fill="#3a2410", stroke_width=1))
    b += path("M0 -4 C-10 -20 10 -30 -4 -44 C-10 -50 -18 -46 -20 -40", fill="none", stroke=OUT, stroke_width=4,
              stroke_linecap="round")
    b += path("M0 -4 C-10 -20 10 -30 -4 -44 C-10 -50 -18 -46 -20 -40", fill="none", stroke=color, stroke_width=2.2,
              stroke_linecap="round")
    return group(b, transform="translate(%s %s)" % (f(x), f(y)))


def held(item, x, y, side_color, trim):
    """Draws the item a hand holds; items are names with optional options after a colon."""
    if not item:
        return ""
    name, _, opt = item.partition(":")
    if name == "sword":
        return sword(x, y, 30, glow=opt or None)
    if name == "greatsword":
        return sword(x, y, 42, angle=-8, glow=opt or None)
    if name == "rapier":
        return sword(x, y, 34, color="#eef2f6", hilt="#e8c860", angle=-35)
    if name == "darkblade":
        return sword(x, y, 36, color="#3a2a4a", hilt="#8a2a3a", glow="#b050ff")
    if name == "flameblade":
        return sword(x, y, 40, color="#ffb040", hilt="#3a2410", angle=-10, glow="#ff5010")
    if name == "lance":
        return spear(x, y, 66, angle=-30, head="#e8ecf0", shaft="#e0d0b0")
    if name == "spear":
        return spear(x, y, 60)
    if name == "halberd":
        return spear(x, y, 60, halberd=True)
    if name == "trident":
        return spear(x, y, 56, trident=True, head="#9ad0c0")
    if name == "harpoon":
        return spear(x, y, 54, angle=-25, head="#c8ccd4", shaft="#a07850")
    if name == "bow":
        return bow(x, y, color=opt or "#8a5a26")
    if name == "crossbow":
        return bow(x, y, cross=True)
    if name == "staff":
        orb, _, topper = opt.partition("/")
        return staff(x, y, orb=orb or "#7ad0ff", topper=topper or "orb")
    if name == "axe":
        return axe(x, y)
    if name == "cleaver":
        return axe(x, y, cleaver=True)
    if name == "club":
        return axe(x, y, club=True, angle=-30)
    if name == "mace":
        return mace(x, y)
    if name == "dagger":
        return dagger(x, y, poisoned=(opt == "poison"))
    if name == "shield":
        shape, _, emblem = opt.partition("/")
        return shield(x + 2, y - 2, shape or "kite", side_color, trim, emblem or "cross")
    if name == "book":
        return book(x, y, opt or "#7a1e22")
    if name == "lute":
        return lute(x, y)
    if name == "flask":
        return flask(x, y, opt or "#7ae05a")
    if name == "banner":
        return banner(x, y, side_color, trim)
    if name == "mirror":
        return mirror(x, y)
    if name == "scythe":
        return scythe(x, y)
    if name == "whip":
        return whip(x, y)
    if name == "orb":
        return circle(x, y - 4, 9, fill=opt or "#a070ff", opacity=0.35) + circle(x, y - 4, 5, **o(fill=opt or "#a070ff"))
    if name == "flame":
        return group(path("M0 6 C-9 0 -6 -10 0 -16 C2 -8 8 -6 6 0 C5 4 3 6 0 6 Z", **o(fill="#ff8a2a", stroke_width=1.2)) +
                     path("M0 5 C-3 2 -2 -4 0 -7 C1 -3 3 -2 2 1 Z", fill="#ffe27a"),
                     transform="translate(%s %s)" % (f(x), f(y - 4)))
    if name == "candle":
        return group(rect(-2.5, -8, 5, 12, 1, **o(fill="#efe6d0", stroke_width=1)) +
                     path("M0 -9 C-2 -12 0 -15 0 -16 C1 -14 2 -12 0 -9 Z", fill="#ffb030") +
                     circle(0, -12, 6, fill="#ffe890", opacity=0.3), transform="translate(%s %s)" % (f(x), f(y)))
    if name == "censer":
        return group(line(0, -18, 0, -4, stroke=OUT, stroke_width=1.2) +
                     path("M-6 -4 H6 L4 4 H-4 Z", **o(fill="#8a8a60", stroke_width=1.1)) +
                     circle(-4, -10, 3, fill="#a8c860", opacity=0.6) + circle(3, -14, 4, fill="#a8c860", opacity=0.45) +
                     circle(-2, -19, 3.5, fill="#a8c860", opacity=0.35), transform="translate(%s %s)" % (f(x), f(y + 8)))
    if name == "claws":
        return group("".join(path("M%s 0 Q%s 6 %s 10" % (f(dx), f(dx + 3), f(dx + 1)), fill="none", stroke="#f0ead0",
                                  stroke_width=1.6) for dx in (-3, 0, 3)), transform="translate(%s %s)" % (f(x), f(y)))
    raise ValueError("unknown item " + item)


# ---------------------------------------------------------------- headgear

def headgear(kind, cx, cy, r, color, trim):
    if not kind:
        return ""
    name, _, opt = kind.partition(":")
    c = opt or color
    if name == "helm":  # closed knight's helm with a plume
        return (path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r - 1), f(cy + r * 0.6), f(cx - r - 1), f(cy - r * 1.6),
                                                     f(cx + r + 1), f(cy - r * 1.6), f(cx + r + 1), f(cy + r * 0.6)),
                     **o(fill="#c8d0da")) +
                rect(cx - r + 1, cy - 1.5, 2 * r - 2, 2.4, 1, fill=OUT) +
                line(cx, cy + 1, cx, cy + r * 0.6, stroke=OUT, stroke_width=1) +
                path("M%s %s C%s %s %s %s %s %s" % (f(cx), f(cy - r * 1.1), f(cx + 4), f(cy - r * 2.2), f(cx + 14),
                                                    f(cy - r * 2), f(cx + 16), f(cy - r * 0.6)),
                     fill="none", stroke=OUT, stroke_width=6, stroke_linecap="round") +
                path("M%s %s C%s %s %s %s %s %s" % (f(cx), f(cy - r * 1.1), f(cx + 4), f(cy - r * 2.2), f(cx + 14),
                                                    f(cy - r * 2), f(cx + 16), f(cy - r * 0.6)),
                     fill="none", stroke=c, stroke_width=3.8, stroke_linecap="round"))
    if name == "greathelm":  # flat-topped helm with a crest, for holy knights
        return (rect(cx - r - 1, cy - r - 2, 2 * r + 2, 2 * r + 1, 3, **o(fill="#e0e4ea")) +
                rect(cx - r + 1, cy - 1, 2 * r - 2, 2.2, 1, fill=OUT) +
                rect(cx - 1.2, cy + 1, 2.4, r * 0.7, 0.5, fill=trim) +
                rect(cx - 1.5, cy - r - 8, 3, 7, 1, **o(fill=trim, stroke_width=1)) +
                rect(cx - 5, cy - r - 6, 10, 2.6, 1, **o(fill=trim, stroke_width=1)))
    if name == "kettle":  # open helm with a brim
        return (path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r), f(cy - 2), f(cx - r), f(cy - r * 1.5), f(cx + r),
                                                     f(cy - r * 1.5), f(cx + r), f(cy - 2)), **o(fill="#b8c0c8")) +
                ellipse(cx, cy - 2, r + 5, 2.6, **o(fill="#a8b0b8", stroke_width=1.2)))
    if name == "hood":
        return path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(cx - r - 3), f(cy + r + 2), f(cx - r - 4), f(cy - r * 0.8), f(cx - r * 0.5), f(cy - r * 1.7), f(cx),
            f(cy - r * 1.6), f(cx + r * 0.5), f(cy - r * 1.7), f(cx + r + 4), f(cy - r * 0.8), f(cx + r + 3),
            f(cy + r + 2), f(cx + r - 2), f(cy + 2), f(cx - r + 2), f(cy + 2), f(cx - r - 3), f(cy + r + 2)),
            **o(fill=c))
    if name == "cowl":  # deep hood that hides the face
        return (path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r - 4), f(cy + r + 3), f(cx - r - 5), f(cy - r * 2.2),
                                                     f(cx + r + 5), f(cy - r * 2.2), f(cx + r + 4), f(cy + r + 3)),
                     **o(fill=c)) + ellipse(cx, cy + 1, r * 0.72, r * 0.85, fill="#0c0608"))
    if name == "wizard":
        return (path("M%s %s L%s %s L%s %s Z" % (f(cx - r - 7), f(cy - r * 0.5), f(cx + 6), f(cy - r * 3.4),
                                                 f(cx + r + 7), f(cy - r * 0.5)), **o(fill=c)) +
                ellipse(cx, cy - r * 0.5, r + 8, 3, **o(fill=shade(c, -0.2), stroke_width=1.2)) +
                poly(star(cx + 1, cy - r * 1.6, 3, 1.2), fill=trim) + circle(cx - 3, cy - r * 1.0, 1.2, fill=trim))
    if name == "witch":
        return (path("M%s %s L%s %s L%s %s L%s %s Z" % (f(cx - r - 4), f(cy - r * 0.5), f(cx - 2), f(cy - r * 2.6),
                                                        f(cx + 10), f(cy - r * 3.3), f(cx + r + 4), f(cy - r * 0.5)),
                     **o(fill=c)) +
                ellipse(cx, cy - r * 0.5, r + 10, 3.2, **o(fill=shade(c, -0.2), stroke_width=1.2)) +
                rect(cx - r, cy - r * 0.95, 2 * r, 3, 0.5, fill=trim))
    if name == "crown":
        return (poly([(cx - r, cy - r * 0.6), (cx - r - 1, cy - r * 1.6), (cx - r * 0.5, cy - r * 1.05),
                      (cx, cy - r * 1.8), (cx + r * 0.5, cy - r * 1.05), (cx + r + 1, cy - r * 1.6), (cx + r, cy - r * 0.6)],
                     **o(fill=c or "#f2c53d", stroke_width=1.3)) +
                circle(cx, cy - r * 0.85, 1.6, fill="#d8242e"))
    if name == "circlet":
        return (path("M%s %s Q%s %s %s %s" % (f(cx - r), f(cy - r * 0.45), f(cx), f(cy - r * 0.8), f(cx + r),
                                              f(cy - r * 0.45)), fill="none", stroke=OUT, stroke_width=3.6) +
                path("M%s %s Q%s %s %s %s" % (f(cx - r), f(cy - r * 0.45), f(cx), f(cy - r * 0.8), f(cx + r),
                                              f(cy - r * 0.45)), fill="none", stroke=c or "#f2c53d", stroke_width=2) +
                poly([(cx, cy - r * 1.35), (cx + 2.4, cy - r * 0.7), (cx - 2.4, cy - r * 0.7)], **o(fill=c or "#f2c53d",
                                                                                                 stroke_width=1)))
    if name == "coronet":  # a duke's cap of estate
        return (path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r), f(cy - r * 0.5), f(cx - r), f(cy - r * 1.9), f(cx + r),
                                                     f(cy - r * 1.9), f(cx + r), f(cy - r * 0.5)), **o(fill=c)) +
                rect(cx - r - 1, cy - r * 0.75, 2 * r + 2, 4, 1, **o(fill=trim, stroke_width=1.1)) +
                circle(cx - r * 0.5, cy - r * 0.95, 1.6, fill="#ffffff") + circle(cx + r * 0.5, cy - r * 0.95, 1.6,
                                                                                    fill="#ffffff"))
    if name == "mitre":
        return (path("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z" % (
            f(cx - r + 1), f(cy - r * 0.5), f(cx - r + 2), f(cy - r * 1.8), f(cx - 3), f(cy - r * 2.6), f(cx),
            f(cy - r * 2.8), f(cx + 3), f(cy - r * 2.6), f(cx + r - 2), f(cy - r * 1.8), f(cx + r - 1),
            f(cy - r * 0.5)), **o(fill=c)) +
                rect(cx - 1.2, cy - r * 2.4, 2.4, r * 1.8, 0.5, fill=trim) +
                rect(cx - 4, cy - r * 1.7, 8, 2.2, 0.5, fill=trim))
    if name == "wimple":
        return (path("M%s %s C%s %s %s %s %s %s L%s %s L%s %s Z" % (
            f(cx - r - 3), f(cy + r + 4), f(cx - r - 4), f(cy - r * 1.9), f(cx + r + 4), f(cy - r * 1.9),
            f(cx + r + 3), f(cy + r + 4), f(cx + r - 1), f(cy + r + 4), f(cx - r + 1), f(cy + r + 4)), **o(fill="#20202a")) +
                path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
                    f(cx - r + 0.5), f(cy + 2), f(cx - r), f(cy - r * 1.1), f(cx + r), f(cy - r * 1.1), f(cx + r - 0.5),
                    f(cy + 2), f(cx + r * 0.6), f(cy + r + 2), f(cx - r * 0.6), f(cy + r + 2), f(cx - r + 0.5), f(cy + 2)),
                    fill="#f4f0e8", stroke=OUT, stroke_width=1))
    if name == "feather":  # a bard's hat
        return (ellipse(cx, cy - r * 0.7, r + 6, 3.4, **o(fill=c)) +
                path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r + 1), f(cy - r * 0.8), f(cx - r + 1), f(cy - r * 1.9),
                                                     f(cx + r - 1), f(cy - r * 1.9), f(cx + r - 1), f(cy - r * 0.8)),
                     **o(fill=c)) +
                path("M%s %s C%s %s %s %s %s %s" % (f(cx + 4), f(cy - r * 1.1), f(cx + 12), f(cy - r * 2.6),
                                                    f(cx + 20), f(cy - r * 2.4), f(cx + 22), f(cy - r * 2.0)),
                     fill="none", stroke=trim, stroke_width=3, stroke_linecap="round"))
    if name == "cap":  # a sailor's knitted cap
        return path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r), f(cy - r * 0.3), f(cx - r), f(cy - r * 1.7), f(cx + r),
                                                    f(cy - r * 1.7), f(cx + r), f(cy - r * 0.3)), **o(fill=c)) + \
            rect(cx - r - 0.5, cy - r * 0.55, 2 * r + 1, 3.6, 1.5, **o(fill=shade(c, 0.3), stroke_width=1))
    if name == "wide":  # a wide-brimmed hat
        return (ellipse(cx, cy - r * 0.55, r + 10, 3.4, **o(fill=c)) +
                rect(cx - r * 0.8, cy - r * 1.7, r * 1.6, r * 1.2, 2, **o(fill=c)) +
                rect(cx - r * 0.8, cy - r * 0.9, r * 1.6, 2.4, 0.5, fill=trim))
    if name == "horned":
        return (path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r), f(cy - 1), f(cx - r), f(cy - r * 1.5), f(cx + r),
                                                     f(cy - r * 1.5), f(cx + r), f(cy - 1)), **o(fill=c or "#6a6a70")) +
                path("M%s %s C%s %s %s %s %s %s" % (f(cx - r + 1), f(cy - r * 0.7), f(cx - r - 8), f(cy - r * 1.1),
                                                    f(cx - r - 8), f(cy - r * 2.0), f(cx - r - 3), f(cy - r * 2.3)),
                     **o(fill="#eee4c8")) +
                path("M%s %s C%s %s %s %s %s %s" % (f(cx + r - 1), f(cy - r * 0.7), f(cx + r + 8), f(cy - r * 1.1),
                                                    f(cx + r + 8), f(cy - r * 2.0), f(cx + r + 3), f(cy - r * 2.3)),
                     **o(fill="#eee4c8")))
    if name == "horns":  # horns growing from the head itself
        return (path("M%s %s C%s %s %s %s %s %s L%s %s Z" % (f(cx - r * 0.6), f(cy - r * 0.7), f(cx - r - 2),
                                                            f(cy - r * 1.2), f(cx - r - 4), f(cy - r * 2.0),
                                                            f(cx - r - 1), f(cy - r * 2.4), f(cx - r * 0.2),
                                                            f(cy - r * 0.9)), **o(fill=c or "#2a1a1a")) +
                path("M%s %s C%s %s %s %s %s %s L%s %s Z" % (f(cx + r * 0.6), f(cy - r * 0.7), f(cx + r + 2),
                                                            f(cy - r * 1.2), f(cx + r + 4), f(cy - r * 2.0),
                                                            f(cx + r + 1), f(cy - r * 2.4), f(cx + r * 0.2),
                                                            f(cy - r * 0.9)), **o(fill=c or "#2a1a1a")))
    if name == "bandana":
        return path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r), f(cy - 1), f(cx - r), f(cy - r * 1.3), f(cx + r),
                                                    f(cy - r * 1.3), f(cx + r), f(cy - 1)), **o(fill=c)) + \
            path("M%s %s l6 4 l-1 6" % (f(cx + r - 1), f(cy - 2)), fill="none", stroke=c, stroke_width=2.6)
    if name == "halo":
        return ellipse(cx, cy - r - 3, r * 0.9, 2.6, fill="none", stroke="#ffe680", stroke_width=2.6) + \
            ellipse(cx, cy - r - 3, r * 0.9, 2.6, fill="none", stroke="#fffbe0", stroke_width=1)
    if name == "mask":
        return path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(cx - r), f(cy - 3), f(cx - r * 0.5), f(cy - 6), f(cx + r * 0.5), f(cy - 6), f(cx + r), f(cy - 3),
            f(cx + r * 0.5), f(cy + 3), f(cx - r * 0.5), f(cy + 3), f(cx - r), f(cy - 3)), **o(fill=c, stroke_width=1.2))
    if name == "goggles":
        return (circle(cx - 3.6, cy - 1, 3, **o(fill="#9ae0f0", stroke_width=1.2)) +
                circle(cx + 3.6, cy - 1, 3, **o(fill="#9ae0f0", stroke_width=1.2)) +
                path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r), f(cy - 3), f(cx - r), f(cy - r * 1.4), f(cx + r),
                                                     f(cy - r * 1.4), f(cx + r), f(cy - 3)), **o(fill=c)))
    if name == "beak":  # the plague bearer's beaked mask
        return (path("M%s %s C%s %s %s %s %s %s Z" % (f(cx - r - 2), f(cy + 2), f(cx - r - 2), f(cy - r * 1.8),
                                                     f(cx + r + 2), f(cy - r * 1.8), f(cx + r + 2), f(cy + 2)),
                     **o(fill=c)) +
                path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(cx - 4), f(cy + 1), f(cx + 2), f(cy + 4), f(cx + 14),
                                                             f(cy + 14), f(cx + 2), f(cy + 10), f(cx - 3), f(cy + 7)),
                     **o(fill="#d8ceb0")) +
                circle(cx - 3, cy - 1, 2.6, **o(fill="#c8e060", stroke_width=1)) +
                circle(cx + 4, cy - 1, 2.6, **o(fill="#c8e060", stroke_width=1)))
    raise ValueError("unknown headgear " + kind)



# ---------------------------------------------------------------- the humanoid

def humanoid(spec, side):
    """spec keys: skin, body (armor, robe, tunic, dress, ribs, rock, bark, rags), color, trim, head (human,
    skull, wolf, bull, orc, goblin, rock, demon), hat, right, left, wings (feather, bat, stone, dark),
    cape, ghost, beard, hair, size, aura, tail, eyes, legs (boots, talons, hooves, none), crown (worn over
    the hat or horns), shards (splinters of stone circling the figure)."""
    skin = spec.get("skin", "#f1c7a0")
    color = spec.get("color", side["main"])
    trim = spec.get("trim", side["trim"])
    body = spec.get("body", "tunic")
    head = spec.get("head", "human")
    size = spec.get("size", 1.0)
    ghost = spec.get("ghost", False)
    bulk = spec.get("bulk", 1.0)
    hx, hy, hr = 50, 29, 10.5
    out = ""
    if spec.get("aura"):
        out += circle(50, 50, 36, fill=spec["aura"], opacity=0.28)
        out += circle(50, 50, 26, fill=spec["aura"], opacity=0.22)
    wings = spec.get("wings")
    if wings:
        out += wing_pair(wings, spec.get("wing_color"))
    if spec.get("tail"):
        out += path("M58 76 C72 80 80 70 82 60 C84 54 88 56 86 50", fill="none", stroke=OUT, stroke_width=4.4,
                    stroke_linecap="round")
        out += path("M58 76 C72 80 80 70 82 60 C84 54 88 56 86 50", fill="none", stroke=spec["tail"], stroke_width=2.6,
                    stroke_linecap="round")
        out += poly([(86, 46), (90, 52), (83, 52)], **o(fill=spec["tail"], stroke_width=1.2))
    if spec.get("cape"):
        out += path("M36 42 C30 60 26 78 24 88 H76 C74 78 70 60 64 42 Z", **o(fill=spec["cape"]))
    # Legs.
    legs = spec.get("legs", "boots")
    leg_color = spec.get("leg_color", shade(color, -0.35))
    if not ghost and body not in ("robe", "dress") and legs != "none":
        for lx in (43, 57):
            if legs == "talons":
                out += rect(lx - 3, 64, 6, 18, 2, **o(fill=skin))
                out += path("M%s 82 l-5 6 M%s 82 l0 7 M%s 82 l5 6" % (f(lx), f(lx), f(lx)), stroke=OUT, stroke_width=2.4,
                            stroke_linecap="round")
            elif legs == "hooves":
                out += path("M%s 64 L%s 80 L%s 86 H%s L%s 80 L%s 64 Z" % (f(lx - 4), f(lx - 3), f(lx - 4), f(lx + 4),
                                                                         f(lx + 3), f(lx + 4)), **o(fill=skin))
                out += rect(lx - 4.5, 84, 9, 5, 1.5, **o(fill="#2a1a10"))
            else:
                out += rect(lx - 4.5 * bulk, 64, 9 * bulk, 20, 2, **o(fill=leg_color))
                out += rect(lx - 5 * bulk, 80, 10 * bulk, 8, 2.5, **o(fill="#3a2414"))
    # Torso.
    tw = 15 * bulk
    if body == "robe" or body == "dress":
        hem = 88
        d = "M%s 42 C%s 56 %s 74 %s %s H%s C%s 74 %s 56 %s 42 Z" % (
            f(50 - tw * 0.85), f(50 - tw * 1.05), f(50 - tw * 1.4), f(50 - tw * 1.5), f(hem), f(50 + tw * 1.5),
            f(50 + tw * 1.4), f(50 + tw * 1.05), f(50 + tw * 0.85))
        if ghost:
            d = "M%s 42 C%s 56 %s 70 %s 82 Q%s 76 %s 88 Q%s 78 50 90 Q%s 78 %s 88 Q%s 76 %s 82 C%s 70 %s 56 %s 42 Z" % (
                f(50 - tw * 0.85), f(50 - tw * 1.1), f(50 - tw * 1.3), f(50 - tw * 1.4), f(50 - tw), f(50 - tw * 0.7),
                f(50 - tw * 0.3), f(50 + tw * 0.3), f(50 + tw * 0.7), f(50 + tw), f(50 + tw * 1.4), f(50 + tw * 1.3),
                f(50 + tw * 1.1), f(50 + tw * 0.85))
        out += path(d, **o(fill=color))
        out += path("M50 44 V%s" % f(hem - 2), stroke=trim, stroke_width=2.2, stroke_opacity=0.9)
        out += rect(50 - tw * 0.95, 56, tw * 1.9, 3.6, 1, **o(fill=trim, stroke_width=1))
    elif body == "ribs":
        out += path("M%s 42 H%s L%s 64 H%s Z" % (f(50 - tw * 0.7), f(50 + tw * 0.7), f(50 + tw * 0.5), f(50 - tw * 0.5)),
                    fill="#0e0a0a", fill_opacity=0.35)
        out += line(50, 40, 50, 66, stroke="#eae2c8", stroke_width=3.4)
        for k, y in enumerate((45, 50, 55)):
            w = tw * (0.78 - k * 0.08)
            out += path("M%s %s Q50 %s %s %s" % (f(50 - w), f(y + 3), f(y - 2), f(50 + w), f(y + 3)), fill="none",
                        stroke=OUT, stroke_width=4)
            out += path("M%s %s Q50 %s %s %s" % (f(50 - w), f(y + 3), f(y - 2), f(50 + w), f(y + 3)), fill="none",
                        stroke="#eae2c8", stroke_width=2.2)
        out += path("M%s 64 Q50 60 %s 64 L%s 68 H%s Z" % (f(50 - tw * 0.6), f(50 + tw * 0.6), f(50 + tw * 0.5),
                                                        f(50 - tw * 0.5)), **o(fill="#eae2c8", stroke_width=1.2))
    else:
        d = "M%s 41 H%s L%s 66 H%s Z" % (f(50 - tw), f(50 + tw), f(50 + tw * 0.8), f(50 - tw * 0.8))
        out += path(d, **o(fill=color))
        if body == "armor":
            out += path("M%s 43 H%s L%s 56 Q50 60 %s 56 Z" % (f(50 - tw * 0.8), f(50 + tw * 0.8), f(50 + tw * 0.7),
                                                            f(50 - tw * 0.7)), fill=spec.get("plate", "#dfe5ec"), stroke=OUT,
                        stroke_width=1.2)
            out += path("M50 43 V58", stroke="#9aa4b0", stroke_width=1.2)
            out += rect(50 - tw * 0.85, 60, tw * 1.7, 3.6, 1, **o(fill=trim, stroke_width=1))
            for sx in (50 - tw - 1, 50 + tw + 1):
                out += ellipse(sx, 43, 6.5 * bulk, 4.6, **o(fill=shade(spec.get("plate", "#dfe5ec"), -0.1)))
        elif body == "rock":
            out += path("M%s 46 L%s 50 L%s 47 M%s 56 L%s 60 L%s 57" % (
                f(50 - tw * 0.6), f(50 - tw * 0.2), f(50 + tw * 0.1), f(50 - tw * 0.1), f(50 + tw * 0.3),
                f(50 + tw * 0.6)), fill="none", stroke=OUT, stroke_width=1.2, stroke_opacity=0.7)
        elif body == "bark":
            for k in range(4):
                x = 50 - tw * 0.6 + k * tw * 0.4
                out += path("M%s 43 Q%s 54 %s 65" % (f(x), f(x + 2), f(x - 1)), fill="none", stroke=OUT,
                            stroke_width=1, stroke_opacity=0.6)
        elif body == "rags":
            out += path("M%s 66 L%s 71 L%s 66 L%s 72 L%s 66 L%s 70 L%s 66" % (
                f(50 - tw * 0.8), f(50 - tw * 0.55), f(50 - tw * 0.3), f(50), f(50 + tw * 0.3), f(50 + tw * 0.55),
                f(50 + tw * 0.8)), **o(fill=color, stroke_width=1.2))
            out += line(50 - tw * 0.5, 48, 50 + tw * 0.3, 58, stroke=OUT, stroke_width=1, stroke_opacity=0.6)
        else:
            out += rect(50 - tw * 0.85, 58, tw * 1.7, 3.4, 1, **o(fill=trim, stroke_width=1))
            out += path("M%s 41 L50 50 L%s 41" % (f(50 - tw * 0.5), f(50 + tw * 0.5)), fill="none", stroke=trim,
                        stroke_width=1.6)
    # Arms reach to the hands at (29, 60) and (71, 60).
    arm = spec.get("arm_color", shade(color, -0.15) if body not in ("ribs",) else "#eae2c8")
    for sx, hx_ in ((50 - tw + 1, 30), (50 + tw - 1, 70)):
        out += path("M%s 44 L%s 60" % (f(sx), f(hx_)), stroke=OUT, stroke_width=8.6 * min(bulk, 1.3), stroke_linecap="round")
        out += path("M%s 44 L%s 60" % (f(sx), f(hx_)), stroke=arm, stroke_width=5.8 * min(bulk, 1.3), stroke_linecap="round")
    # Head.
    out += head_shape(head, hx, hy, hr, skin, spec)
    out += headgear(spec.get("hat"), hx, hy, hr, spec.get("hat_color", color), trim)
    if spec.get("crown"):
        out += headgear("crown:" + spec["crown"], hx, hy - 2, hr * 0.8, color, trim)
    # Hands and what they hold (right hand on the viewer's left).
    out += held(spec.get("right"), 29, 61, color, trim)
    for hx_ in (30, 70):
        out += circle(hx_, 60.5, 3.6, **o(fill=skin if head != "skull" else "#eae2c8", stroke_width=1.2))
    out += held(spec.get("left"), 71, 61, spec.get("shield_color", side["main"]), trim)
    if spec.get("shards"):
        out += shard_ring(spec["shards"])
    if size != 1.0:
        out = group(out, transform="translate(50 90) scale(%s) translate(-50 -90)" % f(size))
    if ghost:
        out = group(out, opacity=0.88)
    return out


def shard_ring(color):
    """Splinters of a broken stone hanging in the air around the figure, each glowing at its edge."""
    out = ""
    for k, (x, y, turn) in enumerate(((16, 30, -20), (84, 26, 25), (12, 62, 10), (88, 58, -15), (50, 8, 40))):
        size = 5.5 if k % 2 else 4.5
        points = [(x, y - size * 1.4), (x + size, y - size * 0.2), (x + size * 0.3, y + size * 1.2),
                  (x - size * 0.9, y + size * 0.4)]
        out += group(poly(points, **o(fill=color, stroke_width=1.2)) +
                     poly(points, fill="none", stroke="#ffffff", stroke_opacity=0.55, stroke_width=0.8),
                     transform="rotate(%d %s %s)" % (turn, f(x), f(y)))
        out += circle(x, y, size * 1.9, fill=color, opacity=0.18)
    return out


def head_shape(head, cx, cy, r, skin, spec):
    eyes = spec.get("eyes", "#1c120c")
    out = ""
    hair = spec.get("hair")
    if hair and spec.get("long_hair", False):
        out += path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(cx - r - 2), f(cy + r * 1.6), f(cx - r - 4), f(cy - r * 1.5), f(cx + r + 4), f(cy - r * 1.5),
            f(cx + r + 2), f(cy + r * 1.6), f(cx + r * 0.6), f(cy + r * 1.1), f(cx - r * 0.6), f(cy + r * 1.1),
            f(cx - r - 2), f(cy + r * 1.6)), **o(fill=hair))
    if head == "skull":
        out += path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s H%s C%s %s %s %s %s %s Z" % (
            f(cx - r), f(cy), f(cx - r), f(cy - r * 1.4), f(cx + r), f(cy - r * 1.4), f(cx + r), f(cy), f(cx + r),
            f(cy + r * 0.5), f(cx + r * 0.6), f(cy + r * 0.6), f(cx + r * 0.55), f(cy + r), f(cx - r * 0.55),
            f(cx - r * 0.6), f(cy + r * 0.6), f(cx - r), f(cy + r * 0.5), f(cx - r), f(cy)), **o(fill="#eae2c8"))
        out += ellipse(cx - 4, cy - 1, 3.2, 3.6, fill="#1a0e0e") + ellipse(cx + 4, cy - 1, 3.2, 3.6, fill="#1a0e0e")
        out += circle(cx - 4, cy - 1, 1.3, fill=spec.get("eyes", "#ff4030")) + circle(cx + 4, cy - 1, 1.3,
                                                                                     fill=spec.get("eyes", "#ff4030"))
        out += poly([(cx, cy + 2), (cx - 1.6, cy + 5), (cx + 1.6, cy + 5)], fill="#1a0e0e")
        out += line(cx - 3, cy + 7.5, cx + 3, cy + 7.5, stroke=OUT, stroke_width=1)
        return out
    if head == "wolf":
        out += path("M%s %s L%s %s L%s %s Z" % (f(cx - r + 1), f(cy - 4), f(cx - r - 1), f(cy - r * 1.8),
                                                f(cx - 2), f(cy - r + 1)), **o(fill=skin))
        out += path("M%s %s L%s %s L%s %s Z" % (f(cx + r - 1), f(cy - 4), f(cx + r + 1), f(cy - r * 1.8),
                                                f(cx + 2), f(cy - r + 1)), **o(fill=skin))
        out += ellipse(cx, cy, r + 1, r, **o(fill=skin))
        out += path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            f(cx - 6), f(cy + 1), f(cx - 5), f(cy + 12), f(cx), f(cy + 14), f(cx), f(cy + 14), f(cx + 5), f(cy + 12),
            f(cx + 6), f(cy + 1)), **o(fill=shade(skin, 0.2)))
        out += ellipse(cx, cy + 12, 2.6, 2, fill=OUT)
        out += poly([(cx - 2.4, cy + 14), (cx - 1.4, cy + 17), (cx - 0.4, cy + 14)], fill="#ffffff")
        out += poly([(cx + 2.4, cy + 14), (cx + 1.4, cy + 17), (cx + 0.4, cy + 14)], fill="#ffffff")
        out += ellipse(cx - 4.5, cy - 2, 2.2, 1.6, fill="#ffd030") + ellipse(cx + 4.5, cy - 2, 2.2, 1.6, fill="#ffd030")
        return out
    if head == "bull":
        out += path("M%s %s C%s %s %s %s %s %s" % (f(cx - r + 2), f(cy - 4), f(cx - r - 10), f(cy - 4),
                                                   f(cx - r - 12), f(cy - r * 1.4), f(cx - r - 6), f(cy - r * 1.9)),
                    **o(fill="#eee4c8"))
        out += path("M%s %s C%s %s %s %s %s %s" % (f(cx + r - 2), f(cy - 4), f(cx + r + 10), f(cy - 4),
                                                   f(cx + r + 12), f(cy - r * 1.4), f(cx + r + 6), f(cy - r * 1.9)),
                    **o(fill="#eee4c8"))
        out += ellipse(cx, cy, r + 1, r + 1, **o(fill=skin))
        out += ellipse(cx, cy + 7, 7, 5, **o(fill=shade(skin, 0.25)))
        out += circle(cx - 2.5, cy + 7, 1.3, fill=OUT) + circle(cx + 2.5, cy + 7, 1.3, fill=OUT)
        out += circle(cx, cy + 11, 2.6, fill="none", stroke="#e0b64a", stroke_width=1.4)
        out += ellipse(cx - 5, cy - 2, 2, 1.6, fill="#ff3020") + ellipse(cx + 5, cy - 2, 2, 1.6, fill="#ff3020")
        return out
    if head == "bird":  # a harpy's or falcon's face with a beak
        out += circle(cx, cy, r, **o(fill=skin))
        out += poly([(cx - 4, cy + 1), (cx + 4, cy + 1), (cx, cy + 9)], **o(fill="#e8b030", stroke_width=1.2))
        out += circle(cx - 4, cy - 2, 2, fill=eyes) + circle(cx + 4, cy - 2, 2, fill=eyes)
        return out
    if head == "rock":
        out += poly([(cx - r, cy + r * 0.7), (cx - r - 1, cy - r * 0.6), (cx - r * 0.4, cy - r * 1.1),
                     (cx + r * 0.6, cy - r * 1.0), (cx + r + 1, cy - r * 0.2), (cx + r, cy + r * 0.8)], **o(fill=skin))
        out += rect(cx - 6, cy - 2, 4, 2.4, 0.5, fill=spec.get("eyes", "#7ad0ff"))
        out += rect(cx + 2, cy - 2, 4, 2.4, 0.5, fill=spec.get("eyes", "#7ad0ff"))
        return out
    ear = head in ("orc", "goblin", "demon", "elf")
    if ear:
        span = 7 if head == "goblin" else 4
        out += poly([(cx - r + 1, cy - 1), (cx - r - span - 2, cy - 5), (cx - r + 2, cy + 3)], **o(fill=skin))
        out += poly([(cx + r - 1, cy - 1), (cx + r + span + 2, cy - 5), (cx + r - 2, cy + 3)], **o(fill=skin))
    out += circle(cx, cy, r, **o(fill=skin))
    if hair and not spec.get("long_hair", False):
        out += path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(cx - r), f(cy - 1), f(cx - r), f(cy - r * 1.35), f(cx + r), f(cy - r * 1.35), f(cx + r), f(cy - 1),
            f(cx + r * 0.5), f(cy - r * 0.6), f(cx - r * 0.5), f(cy - r * 0.6), f(cx - r), f(cy - 1)), **o(fill=hair))
    elif hair:
        out += path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(cx - r), f(cy), f(cx - r), f(cy - r * 1.35), f(cx + r), f(cy - r * 1.35), f(cx + r), f(cy),
            f(cx + r * 0.4), f(cy - r * 0.7), f(cx - r * 0.4), f(cy - r * 0.7), f(cx - r), f(cy)), **o(fill=hair))
    if spec.get("beard"):
        out += path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(cx - r + 1), f(cy + 2), f(cx - r), f(cy + r * 1.6), f(cx - 2), f(cy + r * 2.3), f(cx), f(cy + r * 2.4),
            f(cx + 2), f(cy + r * 2.3), f(cx + r), f(cy + r * 1.6), f(cx + r - 1), f(cy + 2)), **o(fill=spec["beard"]))
    if head == "orc":
        out += poly([(cx - 4, cy + 6), (cx - 3, cy + 2), (cx - 2, cy + 6)], fill="#fffbe8", stroke=OUT, stroke_width=0.6)
        out += poly([(cx + 4, cy + 6), (cx + 3, cy + 2), (cx + 2, cy + 6)], fill="#fffbe8", stroke=OUT, stroke_width=0.6)
    if not spec.get("faceless"):
        ey = cy - 1
        if head in ("demon", "orc", "goblin") or spec.get("glow_eyes"):
            out += ellipse(cx - 3.8, ey, 2.2, 1.5, fill=spec.get("eyes", "#ffd030"))
            out += ellipse(cx + 3.8, ey, 2.2, 1.5, fill=spec.get("eyes", "#ffd030"))
        else:
            out += circle(cx - 3.6, ey, 1.4, fill=eyes) + circle(cx + 3.6, ey, 1.4, fill=eyes)
        if spec.get("mouth", True) and not spec.get("beard"):
            out += path("M%s %s Q%s %s %s %s" % (f(cx - 2.6), f(cy + 4.5), f(cx), f(cy + (3.4 if head == "demon" else 6)),
                                                 f(cx + 2.6), f(cy + 4.5)), fill="none", stroke=OUT, stroke_width=1)
    return out


def wing_pair(kind, color=None):
    out = ""
    for sgn in (-1, 1):
        if kind in ("feather", "dark"):
            c = color or ("#f6f2ea" if kind == "feather" else "#3a3040")
            d = ("M50 46 C%s 30 %s 16 %s 12 C%s 22 %s 34 %s 44 C%s 48 %s 54 %s 62 C%s 62 %s 60 %s 56 Z" % (
                f(50 + sgn * 14), f(50 + sgn * 30), f(50 + sgn * 44), f(50 + sgn * 46), f(50 + sgn * 44),
                f(50 + sgn * 42), f(50 + sgn * 38), f(50 + sgn * 32), f(50 + sgn * 26), f(50 + sgn * 18),
                f(50 + sgn * 12), f(50 + sgn * 6)))
            out += path(d, **o(fill=c))
            for k in range(3):
                out += path("M%s %s Q%s %s %s %s" % (f(50 + sgn * (14 + 8 * k)), f(46 - 4 * k), f(50 + sgn * (22 + 8 * k)),
                                                     f(42 - 6 * k), f(50 + sgn * (30 + 6 * k)), f(30 - 6 * k)),
                            fill="none", stroke=OUT, stroke_width=0.9, stroke_opacity=0.6)
        else:  # bat-like: membrane between finger bones
            c = color or ("#4a2a3a" if kind == "bat" else "#7a7670")
            d = ("M50 46 L%s 14 L%s 30 L%s 22 L%s 40 L%s 34 L%s 50 Q%s 50 %s 56 Z" % (
                f(50 + sgn * 26), f(50 + sgn * 34), f(50 + sgn * 44), f(50 + sgn * 44), f(50 + sgn * 48),
                f(50 + sgn * 40), f(50 + sgn * 26), f(50 + sgn * 8)))
            out += path(d, **o(fill=c))
            for tx, ty in ((34, 30), (44, 40), (40, 50)):
                out += line(50 + sgn * 22, 28, 50 + sgn * tx, ty, stroke=OUT, stroke_width=0.9, stroke_opacity=0.7)
    return out


# ---------------------------------------------------------------- creatures

def quadruped(spec, side):
    """Hounds, horses and gryphons, seen from the side, facing left."""
    color = spec.get("color", "#6a5a4a")
    belly = spec.get("belly", shade(color, 0.3))
    out = ""
    if spec.get("flames"):
        for k in range(6):
            x = 30 + k * 9
            out += path("M%s 46 C%s 32 %s 28 %s 22 C%s 32 %s 36 %s 46 Z" % (
                f(x - 5), f(x - 6), f(x + 2), f(x + 1), f(x + 4), f(x + 6), f(x + 5)), fill="#ff7a20", opacity=0.85)
    wings = spec.get("wings")
    if wings:
        wc = spec.get("wing_color", "#f4f0e6")
        out += path("M54 46 C60 24 76 10 96 8 C92 20 90 30 80 38 C84 40 80 46 72 48 Z", **o(fill=wc))
        for k in range(3):
            out += path("M%s %s Q%s %s %s %s" % (f(60 + 8 * k), f(44 - 2 * k), f(70 + 6 * k), f(34 - 4 * k),
                                                 f(80 + 4 * k), f(18 - 2 * k)), fill="none", stroke=OUT,
                        stroke_width=0.9, stroke_opacity=0.6)
    # Far legs, darker.
    far = shade(color, -0.25)
    leg_feet = spec.get("feet", "paw")
    for x in (34, 68):
        out += path("M%s 60 L%s 84" % (f(x + 4), f(x + 2)), stroke=OUT, stroke_width=7.6, stroke_linecap="round")
        out += path("M%s 60 L%s 84" % (f(x + 4), f(x + 2)), stroke=far, stroke_width=5, stroke_linecap="round")
    # Body.
    out += path("M24 50 C24 38 40 36 52 38 C66 40 80 38 84 48 C88 58 82 66 70 66 H36 C28 66 24 60 24 50 Z",
                **o(fill=color))
    out += path("M34 62 C44 66 60 66 72 62", fill="none", stroke=belly, stroke_width=3, stroke_opacity=0.7)
    # Tail.
    tail = spec.get("tail", "brush")
    if tail == "brush":
        out += path("M82 48 C92 44 96 34 92 26", fill="none", stroke=OUT, stroke_width=6.4, stroke_linecap="round")
        out += path("M82 48 C92 44 96 34 92 26", fill="none", stroke=color, stroke_width=4.2, stroke_linecap="round")
    elif tail == "lion":
        out += path("M82 50 C94 52 94 40 96 34", fill="none", stroke=OUT, stroke_width=3.6, stroke_linecap="round")
        out += path("M82 50 C94 52 94 40 96 34", fill="none", stroke=color, stroke_width=2, stroke_linecap="round")
        out += ellipse(96, 32, 3, 4, **o(fill=shade(color, -0.2), stroke_width=1.2))
    elif tail == "horse":
        out += path("M82 46 C94 48 96 62 90 72 C88 62 84 56 80 54 Z", **o(fill=spec.get("mane", "#f0ece0")))
    # Near legs.
    for x in (30, 64):
        out += path("M%s 58 L%s 86" % (f(x + 2), f(x)), stroke=OUT, stroke_width=8.4, stroke_linecap="round")
        out += path("M%s 58 L%s 86" % (f(x + 2), f(x)), stroke=color, stroke_width=5.8, stroke_linecap="round")
        if leg_feet == "hoof":
            out += rect(x - 4, 84, 8, 5, 1.5, **o(fill="#3a2a1a", stroke_width=1.2))
        elif leg_feet == "talon" and x == 30:
            out += path("M%s 86 l-6 3 M%s 86 l-2 5 M%s 86 l3 4" % (f(x), f(x), f(x)), stroke="#e8b030",
                        stroke_width=2.4, stroke_linecap="round")
        else:
            out += ellipse(x - 1, 87, 4.6, 2.6, **o(fill=color, stroke_width=1.2))
    # Neck and head.
    head = spec.get("head", "hound")
    if head == "hound":
        out += path("M28 48 C22 40 20 32 22 26 L34 26 C36 34 38 40 40 44 Z", **o(fill=color))
        out += path("M14 30 C14 22 22 18 30 20 C36 22 38 30 34 34 C28 38 22 38 18 36 Z", **o(fill=color))
        out += path("M8 34 C8 30 12 28 18 29 L20 37 C14 38 10 38 8 34 Z", **o(fill=shade(color, 0.15)))
        out += path("M24 21 L26 10 L32 19 Z", **o(fill=color))
        out += circle(8.6, 32.5, 1.8, fill=OUT)
        out += ellipse(24, 26.5, 2.4, 1.6, fill=spec.get("eyes", "#ffd030"))
        out += path("M9 37 L12 40 L14 37 L16 40 L18 37", fill="none", stroke="#ffffff", stroke_width=1.2)
    elif head == "horse":
        out += path("M26 50 C20 40 20 30 24 22 L36 26 C34 34 36 42 40 46 Z", **o(fill=color))
        out += path("M24 22 C26 18 32 20 36 26 C30 26 28 24 24 22 Z", fill=spec.get("mane", "#f0ece0"))
        out += path("M8 30 C8 24 16 16 26 16 C32 16 34 24 30 28 C24 32 16 38 10 36 Z", **o(fill=color))
        out += path("M20 17 L22 8 L26 16 Z", **o(fill=color))
        out += circle(20, 22, 1.7, fill=OUT)
        out += circle(11, 32, 1.2, fill=OUT)
        out += path("M26 18 C32 22 36 32 38 44", fill="none", stroke=spec.get("mane", "#f0ece0"), stroke_width=4,
                    stroke_linecap="round")
    elif head == "eagle":
        out += path("M28 50 C22 42 20 32 24 24 L36 26 C36 34 38 40 40 46 Z", **o(fill=spec.get("neck", "#f4f0e6")))
        out += path("M12 26 C12 16 22 12 30 16 C36 20 36 28 32 32 C26 34 18 34 14 32 Z",
                    **o(fill=spec.get("neck", "#f4f0e6")))
        out += path("M14 22 C8 22 4 26 6 32 C8 30 10 29 14 30 Z", **o(fill="#e8b030"))
        out += circle(20, 22, 2, fill="#ffd030", stroke=OUT, stroke_width=1)
        out += path("M26 14 L30 8 L32 16 Z", **o(fill=spec.get("neck", "#f4f0e6")))
    rider = spec.get("rider")
    if rider:
        out += group(humanoid(rider, side), transform="translate(46 12) scale(0.62) translate(-50 -40)")
    return out


def bird(spec, side):
    """A bird or bat with spread wings, seen from the front."""
    color = spec.get("color", "#8a6a3a")
    kind = spec.get("kind", "falcon")
    out = ""
    if kind == "bat":
        for sgn in (-1, 1):
            out += path("M50 40 L%s 16 L%s 36 L%s 30 L%s 50 L%s 46 L%s 60 Q%s 56 50 58 Z" % (
                f(50 + sgn * 30), f(50 + sgn * 36), f(50 + sgn * 46), f(50 + sgn * 46), f(50 + sgn * 40),
                f(50 + sgn * 30), f(50 + sgn * 12)), **o(fill=color))
            out += line(50 + sgn * 14, 40, 50 + sgn * 36, 36, stroke=OUT, stroke_width=1, stroke_opacity=0.6)
            out += line(50 + sgn * 14, 40, 50 + sgn * 46, 50, stroke=OUT, stroke_width=1, stroke_opacity=0.6)
        out += ellipse(50, 52, 10, 14, **o(fill=shade(color, 0.15)))
        out += poly([(42, 36), (40, 22), (47, 32)], **o(fill=shade(color, 0.15)))
        out += poly([(58, 36), (60, 22), (53, 32)], **o(fill=shade(color, 0.15)))
        out += circle(50, 38, 8, **o(fill=shade(color, 0.15)))
        out += ellipse(46.5, 37, 2.2, 1.6, fill="#ff3a2a") + ellipse(53.5, 37, 2.2, 1.6, fill="#ff3a2a")
        out += poly([(47, 42), (48, 46), (49, 42)], fill="#ffffff") + poly([(51, 42), (52, 46), (53, 42)], fill="#ffffff")
        out += path("M44 66 l-3 6 M56 66 l3 6", stroke=OUT, stroke_width=2, stroke_linecap="round")
        return out
    wing = spec.get("wing", color)
    for sgn in (-1, 1):
        out += path("M50 44 C%s 30 %s 22 %s 18 C%s 28 %s 38 %s 44 C%s 50 %s 56 %s 60 C%s 60 %s 58 50 56 Z" % (
            f(50 + sgn * 16), f(50 + sgn * 32), f(50 + sgn * 46), f(50 + sgn * 46), f(50 + sgn * 44),
            f(50 + sgn * 40), f(50 + sgn * 36), f(50 + sgn * 30), f(50 + sgn * 24), f(50 + sgn * 16),
            f(50 + sgn * 10)), **o(fill=wing))
        for k in range(4):
            out += path("M%s %s L%s %s" % (f(50 + sgn * (16 + 7 * k)), f(48 - 2 * k), f(50 + sgn * (22 + 7 * k)),
                                           f(34 - 4 * k)), stroke=OUT, stroke_width=0.9, stroke_opacity=0.6)
    out += ellipse(50, 56, 11, 17, **o(fill=color))
    out += ellipse(50, 60, 7, 11, fill=spec.get("breast", "#f4ead0"))
    for y in (56, 61, 66):
        out += path("M46 %s q2 2 4 0 q2 2 4 0" % f(y), fill="none", stroke=OUT, stroke_width=0.8, stroke_opacity=0.5)
    out += path("M44 72 L40 84 H60 L56 72 Z", **o(fill=shade(color, -0.15)))
    out += circle(50, 36, 9, **o(fill=spec.get("head", color)))
    out += poly([(46.5, 38), (53.5, 38), (50, 46)], **o(fill="#e8b030", stroke_width=1.2))
    out += circle(46, 34.5, 2, fill="#ffd030", stroke=OUT, stroke_width=0.8)
    out += circle(54, 34.5, 2, fill="#ffd030", stroke=OUT, stroke_width=0.8)
    if spec.get("hood"):
        out += path("M41 34 C41 24 59 24 59 34 L56 31 H44 Z", **o(fill=spec["hood"], stroke_width=1.2))
        out += path("M50 25 V20", stroke=spec.get("plume", "#e0b64a"), stroke_width=2.4, stroke_linecap="round")
    out += path("M46 72 l-4 12 M54 72 l4 12", stroke="#e8b030", stroke_width=2.4, stroke_linecap="round")
    return out


def kraken(spec, side):
    color = spec.get("color", "#6a2a5a")
    out = path("M4 78 Q28 70 50 78 T96 78 V92 H4 Z", fill="#2a5a8a", opacity=0.85)
    for k, (x, sgn) in enumerate(((18, -1), (30, 1), (70, -1), (82, 1))):
        d = "M%s 80 C%s 60 %s 46 %s 34 C%s 28 %s 30 %s 36" % (f(x), f(x + sgn * 8), f(x - sgn * 10), f(x + sgn * 2),
                                                             f(x + sgn * 8), f(x + sgn * 12), f(x + sgn * 10))
        out += path(d, fill="none", stroke=OUT, stroke_width=8.4, stroke_linecap="round")
        out += path(d, fill="none", stroke=color, stroke_width=6, stroke_linecap="round")
        for t in range(3):
            out += circle(x + sgn * (2 - t), 70 - t * 10, 1.2, fill="#f0c0e0")
    out += path("M28 80 C26 52 36 30 50 30 C64 30 74 52 72 80 Z", **o(fill=color))
    out += ellipse(50, 54, 12, 9, fill="#f4e070", stroke=OUT, stroke_width=1.4)
    out += ellipse(50, 54, 3, 8, fill="#1a0a10")
    out += path("M4 80 Q28 74 50 82 T96 80", fill="none", stroke="#bfe4ff", stroke_width=2)
    return out


def tree(spec, side):
    bark = spec.get("color", "#6a4a2a")
    leaf = spec.get("leaf", "#3f8a3a")
    out = ""
    for cx, cy, r in ((30, 26, 16), (50, 16, 18), (70, 26, 16), (40, 34, 14), (62, 34, 14)):
        out += circle(cx, cy, r, **o(fill=leaf))
        out += circle(cx - r * 0.3, cy - r * 0.3, r * 0.4, fill="#ffffff", opacity=0.12)
    out += path("M38 88 L40 64 L24 52 L28 48 L42 56 L42 40 H58 V56 L72 48 L76 52 L60 64 L62 88 Z", **o(fill=bark))
    for x in (45, 50, 55):
        out += path("M%s 42 Q%s 64 %s 86" % (f(x), f(x + 2), f(x - 1)), fill="none", stroke=OUT, stroke_width=1,
                    stroke_opacity=0.5)
    out += ellipse(45, 50, 2.6, 1.8, fill=spec.get("eyes", "#d8ff7a")) + ellipse(55, 50, 2.6, 1.8,
                                                                               fill=spec.get("eyes", "#d8ff7a"))
    out += path("M46 57 Q50 55 54 57", fill="none", stroke=OUT, stroke_width=1.4)
    out += path("M24 52 L16 48 M24 52 L18 56 M76 52 L84 48 M76 52 L82 56", stroke=OUT, stroke_width=2.6,
                stroke_linecap="round")
    return out


def ghost_sheet(spec, side):
    """A plain haunting spirit: a sheet-like body that trails away."""
    color = spec.get("color", "#cfe6ff")
    out = circle(50, 50, 36, fill=color, opacity=0.18)
    out += path("M30 40 C30 18 70 18 70 40 L74 76 Q68 70 64 80 Q58 72 54 84 Q50 74 46 84 Q42 72 36 80 Q32 70 26 76 Z",
                **o(fill=color, fill_opacity=0.92))
    out += path("M30 52 C22 54 18 62 20 68 M70 52 C78 54 82 62 80 68", fill="none", stroke=OUT, stroke_width=5,
                stroke_linecap="round")
    out += path("M30 52 C22 54 18 62 20 68 M70 52 C78 54 82 62 80 68", fill="none", stroke=color, stroke_width=3,
                stroke_linecap="round")
    out += ellipse(43, 38, 4, 5.5, fill="#101828") + ellipse(57, 38, 4, 5.5, fill="#101828")
    out += circle(43, 38, 1.6, fill=spec.get("eyes", "#7af0ff")) + circle(57, 38, 1.6, fill=spec.get("eyes", "#7af0ff"))
    out += ellipse(50, 50, 4, 5, fill="#101828")
    if spec.get("chain"):
        for k in range(5):
            out += ellipse(64 + k * 5, 62 + k * 4, 3, 2, fill="none", stroke="#8a8a90", stroke_width=1.6)
    return out


DRAWERS = {"humanoid": humanoid, "quadruped": quadruped, "bird": bird, "kraken": kraken, "tree": tree,
           "ghost": ghost_sheet}


def draw(spec, side):
    return DRAWERS[spec.get("form", "humanoid")](spec, side)
