"""Pictograms of what abilities do, drawn light-on-dark in an 88 x 88 box around
(44, 44); shared by the ability icons, the trap pictures and the rules pages."""

import math

from svg import circle, ellipse, f, group, line, path, poly, rect, regular, star

INK = "#1a0e08"


def _o(fill, w=2.2):
    return dict(fill=fill, stroke=INK, stroke_width=w, stroke_linejoin="round")


def _l(color, w):
    return dict(fill="none", stroke=color, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")


def twice(d, color, w, ink_extra=2.6):
    return path(d, **_l(INK, w + ink_extra)) + path(d, **_l(color, w))


def g_sword(c="#eef2f6", hilt="#e0b64a", angle=45, glow=None, dark=False, jagged=False, bone=False, crown=False,
            great=False, rays=False, broken=False):
    blade = "#3a2a4a" if dark else ("#eae2c8" if bone else c)
    b = ""
    pre = g_rays("#fff8d0") if rays else ""
    if glow:
        b += path("M-6 -2 L0 -40 L6 -2 Z", fill=glow, opacity=0.5)
    if jagged:
        b += poly([(-4, 0), (-4, -10), (-6, -14), (-3, -18), (-5, -24), (-2, -28), (0, -38), (2, -28), (5, -24),
                   (3, -18), (6, -14), (4, -10), (4, 0)], **_o(blade))
    else:
        b += path("M-4 0 V-28 L0 -36 L4 -28 V0 Z", **_o(blade))
        b += line(0, -4, 0, -30, stroke="#ffffff", stroke_opacity=0.5, stroke_width=1.4)
    b += rect(-11, -1, 22, 5, 2, **_o(hilt, 1.8))
    b += rect(-2.5, 4, 5, 11, 1.5, **_o("#5a3418", 1.6))
    b += circle(0, 17, 3.4, **_o(hilt, 1.6))
    if broken:
        b += poly([(-6, -20), (6, -24), (6, -40), (-6, -40)], fill="#000000", opacity=0)
        b = b.replace('V-28 L0 -36 L4 -28', 'V-18 L-1 -21 L2 -19 L4 -22')
        b += path("M3 -28 L7 -38 L11 -30 Z", **_o(blade, 1.6))
    out = pre + group(b, transform="translate(44 50) rotate(%d) scale(%s) translate(0 10)" % (angle, 1.35 if great else 1.2))
    if crown:
        out += poly([(58, 26), (57, 14), (63, 20), (68, 10), (73, 20), (79, 14), (78, 26)], **_o("#ffd84a", 1.8))
    return out


def g_two_swords(c="#eef2f6"):
    return g_sword(c, angle=-35) + g_sword(c, angle=35)


def g_shield(c="#3c70c0", trim="#e0b64a", emblem=True, stone=False, bone=False):
    d = "M44 14 L68 22 C68 44 60 60 44 72 C28 60 20 44 20 22 Z"
    fill = "#9a948a" if stone else ("#eae2c8" if bone else c)
    b = path(d, **_o(fill, 2.6))
    if stone:
        b += path("M30 30 L40 36 L36 46 M52 28 L56 40 L48 50 M34 56 L44 58", **_l(INK, 1.6))
    elif bone:
        b += path("M32 30 Q44 26 56 30 M30 42 Q44 38 58 42 M34 54 Q44 50 54 54", **_l("#8a7a5a", 2.4))
    elif emblem:
        b += path("M44 18 V68 M24 36 H64", **_l(trim, 4))
    return b


def g_arrow(c="#eef2f6", shaft="#b07a3a", angle=45, black=False, bone=False, fletch="#ffffff"):
    s = "#2a2028" if black else ("#eae2c8" if bone else shaft)
    b = line(0, 30, 0, -22, stroke=INK, stroke_width=6) + line(0, 30, 0, -22, stroke=s, stroke_width=3.2)
    b += poly([(0, -36), (7, -20), (0, -24), (-7, -20)], **_o("#1a1a1a" if black else c, 1.8))
    for y in (20, 27):
        b += poly([(0, y), (7, y + 6), (7, y + 10), (0, y + 4)], **_o(fletch, 1.2))
        b += poly([(0, y), (-7, y + 6), (-7, y + 10), (0, y + 4)], **_o(fletch, 1.2))
    return group(b, transform="translate(44 44) rotate(%d)" % angle)


def g_bolt(c="#c8ccd4"):
    b = rect(-2.5, -16, 5, 40, 1.5, **_o("#6a4a2a", 1.6))
    b += poly([(0, -32), (6, -16), (-6, -16)], **_o(c, 1.8))
    b += poly([(0, 18), (7, 26), (-7, 26)], **_o("#c8303a", 1.4))
    return group(b, transform="translate(44 44) rotate(45)")


def g_pierce():
    b = g_bolt()
    for k in range(3):
        b += circle(22 + k * 10, 66 - k * 10, 5 - k, fill="none", stroke="#ffffff", stroke_width=2, opacity=0.8)
    return b


def g_spear(angle=45, head="#eef2f6", halberd=False, hook=False, trident=False, lance=False):
    L = 34
    b = line(0, 30, 0, -L + 6, stroke=INK, stroke_width=6.4) + line(0, 30, 0, -L + 6, stroke="#9a6a3a", stroke_width=3.4)
    if trident:
        b += path("M-9 %s V%s M0 %s V%s M9 %s V%s M-9 %s H9" % (-L + 6, -L - 6, -L + 6, -L - 10, -L + 6, -L - 6, -L + 6),
                  **_l(INK, 5.4))
        b += path("M-9 %s V%s M0 %s V%s M9 %s V%s M-9 %s H9" % (-L + 6, -L - 6, -L + 6, -L - 10, -L + 6, -L - 6, -L + 6),
                  **_l(head, 2.6))
    elif lance:
        b += path("M-7 %s L0 %s L7 %s Z" % (-L + 14, -L - 12, -L + 14), **_o(head))
        b += path("M-10 %s H10 L6 %s H-6 Z" % (-L + 14, -L + 20), **_o("#3c70c0", 1.6))
    else:
        b += poly([(0, -L - 10), (6, -L + 2), (0, -L + 6), (-6, -L + 2)], **_o(head))
    if halberd:
        b += path("M2 %s C18 %s 20 %s 16 %s C10 %s 6 %s 2 %s Z" % (-L + 8, -L + 6, -L + 16, -L + 26, -L + 22, -L + 22,
                                                                 -L + 22), **_o(head))
    if hook:
        b += path("M0 %s C-14 %s -14 %s -4 %s" % (-L - 6, -L - 8, -L + 10, -L + 8), **_l(INK, 6))
        b += path("M0 %s C-14 %s -14 %s -4 %s" % (-L - 6, -L - 8, -L + 10, -L + 8), **_l(head, 3))
    return group(b, transform="translate(44 46) rotate(%d)" % angle)


def g_axe(cleaver=False, club=False):
    if club:
        b = path("M-4 30 L-9 -22 C-10 -34 10 -34 9 -22 L4 30 Z", **_o("#8a5a30"))
        for cx, cy in ((-7, -20), (6, -24), (0, -12), (7, -10), (-6, -6)):
            b += poly([(cx, cy), (cx + (4 if cx > 0 else -4), cy - 2), (cx, cy - 5)], **_o("#d8d4c8", 1.2))
        return group(b, transform="translate(44 44) rotate(35)")
    b = line(0, 30, 0, -26, stroke=INK, stroke_width=6.4) + line(0, 30, 0, -26, stroke="#8a5a30", stroke_width=3.4)
    if cleaver:
        b += path("M2 -28 L24 -26 L24 -4 L2 -8 Z", **_o("#d0d6de"))
        b += circle(18, -21, 2.4, fill=INK)
    else:
        b += path("M2 -28 C20 -36 28 -18 22 -4 C16 -10 8 -12 2 -10 Z", **_o("#d0d6de"))
    return group(b, transform="translate(44 46) rotate(30)")


def g_staff():
    b = line(0, 32, 0, -28, stroke=INK, stroke_width=7) + line(0, 32, 0, -28, stroke="#9a6a3a", stroke_width=4)
    b += rect(-5, -30, 10, 6, 2, **_o("#e0b64a", 1.6)) + rect(-5, 24, 10, 6, 2, **_o("#e0b64a", 1.6))
    return group(b, transform="translate(44 44) rotate(40)")


def g_dagger(poison=False, rusty=False):
    blade = "#9ee05a" if poison else ("#b8844a" if rusty else "#eef2f6")
    b = path("M-4 0 L0 -30 L4 0 Z", **_o(blade))
    b += rect(-10, -1, 20, 5, 2, **_o("#8a8a90", 1.6)) + rect(-2.5, 4, 5, 12, 1.5, **_o("#3a2410", 1.6))
    out = group(b, transform="translate(44 46) rotate(40) translate(0 8)")
    if poison:
        out += path("M62 56 C58 62 58 66 62 68 C66 66 66 62 62 56 Z", **_o("#7ad03a", 1.6))
    return out


def g_fist(stone=False):
    c = "#9a948a" if stone else "#f1c7a0"
    b = rect(24, 30, 40, 28, 9, **_o(c, 2.4))
    for k in range(4):
        b += line(34 + k * 8, 30, 34 + k * 8, 42, stroke=INK, stroke_width=1.6)
    b += path("M24 46 C18 44 16 36 22 32 L30 34", **_o(c, 2.2))
    b += rect(30, 56, 28, 12, 3, **_o(c, 2.2))
    b += path("M18 22 L12 16 M44 20 V12 M68 22 L74 16", **_l("#ffe27a", 3))
    return b


def g_claws(color="#f4f0e6", sweep=False):
    out = ""
    if sweep:
        out += twice("M14 56 A34 34 0 0 1 74 56", "#ffffff", 3)
        for k in range(3):
            a = 200 + k * 35
            x, y = 44 + 30 * math.cos(math.radians(a)), 60 + 30 * math.sin(math.radians(a))
            out += poly([(x, y), (x + 8, y - 4), (x + 4, y + 6)], **_o(color, 1.6))
        return out
    for k in range(3):
        x = 26 + k * 14
        out += twice("M%s 18 Q%s 44 %s 70" % (x, x + 10, x + 4), color, 4)
    return out


def g_teeth(color="#f4f0e6", drop=False, fangs=False):
    if fangs:
        out = path("M14 30 Q44 50 74 30 L70 38 Q44 56 18 38 Z", **_o("#a8242e"))
        out += poly([(30, 38), (35, 72), (40, 42)], **_o(color, 1.8)) + poly([(48, 42), (53, 72), (58, 38)], **_o(color, 1.8))
        return out
    out = path("M16 34 Q44 18 72 34 L66 40 Q44 30 22 40 Z", **_o("#a8242e"))
    out += path("M16 56 Q44 72 72 56 L66 50 Q44 60 22 50 Z", **_o("#a8242e"))
    for k in range(5):
        x = 24 + k * 10
        out += poly([(x, 37 - (2 if k == 2 else 0)), (x + 4, 48 if k in (0, 4) else 44), (x + 8, 37)], **_o(color, 1.4))
        out += poly([(x, 53), (x + 4, 44 if k in (0, 4) else 47), (x + 8, 53)], **_o(color, 1.4))
    if drop:
        out += path("M44 60 C40 68 40 72 44 74 C48 72 48 68 44 60 Z", **_o("#d0202a", 1.6))
    return out


def g_flame(c="#ff8a2a", inner="#ffe27a", green=False, bolt=False):
    if green:
        c, inner = "#5ad03a", "#e0ff8a"
    out = ""
    if bolt:
        out += path("M70 20 L58 32 M78 34 L64 42 M62 10 L54 24", **_l("#fff0a0", 3.6))
    out += path("M44 74 C24 70 20 52 30 38 C32 48 38 50 38 50 C34 36 40 22 52 14 C50 28 62 34 64 48 "
               "C66 40 64 34 64 34 C72 44 72 68 44 74 Z", **_o(c, 2.4))
    out += path("M44 70 C34 68 32 58 38 50 C40 56 44 56 44 56 C42 48 46 40 52 36 C52 46 58 50 58 58 "
                "C58 66 52 70 44 70 Z", fill=inner)
    return out


def g_fireball():
    out = path("M18 70 C26 60 30 56 38 52 M14 56 C24 52 28 48 34 46 M30 76 C34 66 38 62 44 58", **_l("#ffb040", 4))
    out += circle(52, 38, 20, **_o("#ff7a1a", 2.6)) + circle(52, 38, 13, fill="#ffd23a") + circle(48, 34, 6,
                                                                                             fill="#fff6c0")
    return out


def g_snowflake(c="#e8f8ff"):
    out = ""
    for a in range(0, 180, 60):
        out += group(twice("M0 -28 V28 M-8 -22 L0 -14 L8 -22 M-8 22 L0 14 L8 22", c, 3.6),
                     transform="translate(44 44) rotate(%d)" % a)
    return out


def g_ice_block():
    out = poly([(20, 30), (44, 18), (68, 30), (68, 60), (44, 72), (20, 60)], **_o("#bfe8ff", 2.6))
    out += poly([(20, 30), (44, 42), (68, 30), (44, 18)], fill="#e8f8ff")
    out += line(44, 42, 44, 72, stroke=INK, stroke_width=1.6)
    out += path("M28 46 L34 52 M54 50 L60 44", **_l("#ffffff", 2.4))
    return out


def g_lightning(c="#fff27a"):
    return poly([(50, 10), (26, 48), (42, 48), (34, 78), (64, 36), (46, 36), (58, 10)], **_o(c, 2.6))


def g_storm():
    out = path("M20 44 C12 44 12 30 22 30 C22 18 40 16 44 26 C50 16 68 20 66 32 C76 32 76 46 66 46 Z",
               **_o("#c8d0dc", 2.4))
    out += poly([(46, 46), (36, 62), (44, 62), (38, 78), (56, 56), (48, 56), (54, 46)], **_o("#fff27a", 2))
    for x in (24, 62):
        out += path("M%s 52 L%s 62" % (x, x - 4), **_l("#8ad0ff", 3))
    return out


def g_tornado():
    out = ""
    for k, (w, y) in enumerate(((30, 20), (24, 32), (18, 44), (12, 56), (7, 66))):
        out += twice("M%s %s Q44 %s %s %s" % (44 - w + k * 2, y, y + 6, 44 + w + k * 2, y), "#e8f4ff", 4)
    return out


def g_wave(push=True):
    out = twice("M14 52 C22 36 34 36 38 48 C42 58 52 58 56 46 C60 34 72 34 76 44", "#bfe8ff", 5)
    out += twice("M14 66 C22 54 34 54 38 62 C42 70 52 70 56 60 C60 50 72 50 76 58", "#7ac0f0", 4)
    if push:
        out += poly([(58, 18), (76, 26), (58, 34)], **_o("#ffffff", 2))
        out += rect(24, 23, 34, 6, 2, **_o("#ffffff", 1.8))
    return out


def g_push():
    out = path("M16 44 H52", **_l(INK, 11)) + path("M16 44 H52", **_l("#f4f0e6", 7))
    out += poly([(50, 28), (74, 44), (50, 60)], **_o("#f4f0e6", 2.4))
    out += path("M14 28 L22 36 M14 60 L22 52", **_l("#ffe27a", 3))
    return out


def g_pull():
    out = path("M72 44 H36", **_l(INK, 11)) + path("M72 44 H36", **_l("#f4f0e6", 7))
    out += poly([(38, 28), (14, 44), (38, 60)], **_o("#f4f0e6", 2.4))
    out += path("M72 30 C80 30 80 58 72 58", **_l("#ffe27a", 3))
    return out


def g_hook():
    out = twice("M50 12 V46 C50 66 24 66 24 50 L30 54", "#d8dde4", 5)
    out += circle(50, 12, 5, **_o("#9a6a3a", 2))
    out += path("M60 30 C70 34 70 50 62 56", **_l("#ffe27a", 3))
    return out


def g_tentacle(pull=False):
    out = twice("M20 76 C20 50 44 56 48 38 C52 22 40 16 32 22", "#b85aa8", 8, 3)
    for k, (x, y) in enumerate(((24, 64), (34, 54), (46, 44), (44, 30))):
        out += circle(x, y, 2.2, fill="#f8d0f0")
    if pull:
        out += poly([(60, 60), (74, 50), (74, 70)], **_o("#ffffff", 2))
    out += path("M52 74 Q60 70 68 74 T84 74", **_l("#7ac0f0", 3))
    return out


def g_heart(c="#e0303a", plus=False, broken=False, many=False, chain=False):
    d = "M44 72 C20 56 14 40 22 30 C30 20 40 24 44 32 C48 24 58 20 66 30 C74 40 68 56 44 72 Z"
    if many:
        out = group(path(d, **_o(c, 3)), transform="translate(-14 -6) scale(0.7) translate(18 18)")
        out += group(path(d, **_o(c, 3)), transform="translate(26 10) scale(0.6) translate(0 0)")
        out += group(path(d, **_o(c, 3)), transform="translate(6 20) scale(0.6)")
        return out
    out = path(d, **_o(c, 2.6))
    out += path("M28 34 C30 30 34 29 37 31", **_l("#ffffff", 3))
    if plus:
        out += rect(39, 36, 10, 26, 2, fill="#ffffff") + rect(31, 44, 26, 10, 2, fill="#ffffff")
    if broken:
        out += path("M44 32 L38 44 L48 50 L40 62 L44 72", **_l(INK, 3.4))
    if chain:
        for k in range(4):
            out += ellipse(20 + k * 16, 60 - k * 6, 7, 4.4, fill="none", stroke="#c8ccd4", stroke_width=3,
                           transform="rotate(-20 %s %s)" % (20 + k * 16, 60 - k * 6))
    return out


def g_drop(c="#d0202a", plus=False):
    out = path("M44 14 C30 36 24 48 24 56 C24 68 34 76 44 76 C54 76 64 68 64 56 C64 48 58 36 44 14 Z", **_o(c, 2.6))
    out += path("M34 52 C34 46 36 42 38 40", **_l("#ffffff", 3))
    if plus:
        out += rect(40, 48, 8, 20, 2, fill="#ffffff") + rect(34, 54, 20, 8, 2, fill="#ffffff")
    return out


def g_flask(liquid="#7ae05a"):
    out = path("M38 14 V30 L20 60 C16 70 22 76 32 76 H56 C66 76 72 70 68 60 L50 30 V14 Z", **_o("#e8f4f8", 2.6))
    out += path("M26 56 L62 56 L66 64 C68 70 64 72 58 72 H30 C24 72 20 70 22 64 Z", fill=liquid)
    out += rect(34, 10, 20, 7, 2, **_o("#9a6a3a", 2))
    out += circle(40, 64, 3, fill="#ffffff", opacity=0.7) + circle(52, 60, 2, fill="#ffffff", opacity=0.7)
    return out


def g_cross(c="#ffe27a", flaming=False):
    out = ""
    if flaming:
        out += g_flame() + ""
        out = group(out, opacity=0.9)
    out += rect(38, 14, 12, 60, 2, **_o(c, 2.4)) + rect(22, 30, 44, 12, 2, **_o(c, 2.4))
    return out


def g_rays(c="#fff4b0"):
    out = ""
    for a in range(0, 360, 30):
        r1, r2 = 16, 34 if a % 60 == 0 else 27
        out += line(44 + r1 * math.cos(math.radians(a)), 44 + r1 * math.sin(math.radians(a)),
                    44 + r2 * math.cos(math.radians(a)), 44 + r2 * math.sin(math.radians(a)),
                    **_l(c, 4))
    out += circle(44, 44, 12, **_o("#fff8d8", 2))
    return out


def g_hands():
    out = path("M42 74 L42 44 C42 36 36 26 34 18 C32 14 28 16 28 20 L30 40 L22 50 L28 74 Z", **_o("#f1c7a0", 2.2))
    out += path("M46 74 L46 44 C46 36 52 26 54 18 C56 14 60 16 60 20 L58 40 L66 50 L60 74 Z", **_o("#f1c7a0", 2.2))
    out += path("M44 12 V6 M30 10 L26 4 M58 10 L62 4", **_l("#ffe27a", 3))
    return out


def g_banner(c="#c8303a", star_=True):
    out = line(24, 12, 24, 78, **_l(INK, 6)) + line(24, 12, 24, 78, **_l("#8a5a30", 3))
    out += path("M26 16 C40 10 50 22 68 14 V44 C50 52 40 40 26 46 Z", **_o(c, 2.4))
    if star_:
        out += poly(star(47, 30, 8, 3.4), fill="#ffe27a")
    out += circle(24, 10, 4, **_o("#e0b64a", 1.6))
    return out


def g_horn():
    out = path("M16 40 C30 40 52 30 66 14 L72 22 C66 44 56 60 48 62 C40 64 30 56 16 52 Z", **_o("#e8d8b0", 2.4))
    out += ellipse(16, 46, 4, 7, **_o("#8a5a30", 2))
    out += path("M70 36 C76 40 78 46 76 52 M66 48 C70 52 70 58 66 62", **_l("#ffe27a", 3))
    return out


def g_clover():
    out = ""
    for a in (0, 90, 180, 270):
        out += group(path("M0 0 C-14 -10 -12 -26 0 -20 C12 -26 14 -10 0 0 Z", **_o("#4ac04a", 2.2)),
                     transform="translate(44 40) rotate(%d)" % a)
    out += path("M44 44 C46 58 50 66 58 74", **_l(INK, 6)) + path("M44 44 C46 58 50 66 58 74", **_l("#2a8a2a", 3))
    return out


def g_boot_wing(slow=False):
    out = path("M24 18 H44 V52 L64 58 C70 60 70 72 62 72 H24 Z", **_o("#8a5a30" if not slow else "#5a4a3a", 2.4))
    out += rect(22, 14, 24, 8, 2, **_o("#6a4a22", 2))
    if slow:
        out += path("M10 72 Q24 62 40 72 T74 72 L78 82 H8 Z", **_o("#4a6a3a", 2))
        for x in (30, 50):
            out += circle(x, 66, 3, fill="#7a9a5a", stroke=INK, stroke_width=1)
    else:
        out += path("M44 30 C56 18 68 16 78 18 C72 24 66 26 60 28 C68 28 72 30 74 34 C66 36 58 36 46 40 Z",
                    **_o("#ffffff", 2))
    return out


def g_hourglass():
    out = rect(22, 12, 44, 7, 2, **_o("#8a5a30", 2)) + rect(22, 69, 44, 7, 2, **_o("#8a5a30", 2))
    out += path("M28 19 H60 C60 34 48 40 48 44 C48 48 60 54 60 69 H28 C28 54 40 48 40 44 C40 40 28 34 28 19 Z",
                **_o("#e8f4f8", 2.2))
    out += path("M32 24 H56 C54 32 46 38 44 42 C42 38 34 32 32 24 Z M44 56 L58 66 H30 Z", fill="#e0b040")
    return out


def g_scales():
    out = line(44, 14, 44, 72, **_l(INK, 6)) + line(44, 14, 44, 72, **_l("#e0b64a", 3))
    out += line(18, 26, 70, 26, **_l(INK, 6)) + line(18, 26, 70, 26, **_l("#e0b64a", 3))
    out += rect(30, 70, 28, 6, 2, **_o("#e0b64a", 2))
    for x in (20, 68):
        out += path("M%s 26 L%s 46 M%s 26 L%s 46" % (x, x - 10, x, x + 10), **_l("#c8ccd4", 1.6))
        out += path("M%s 46 H%s C%s 56 %s 56 %s 46 Z" % (x - 12, x + 12, x + 10, x - 10, x - 12), **_o("#e0b64a", 2))
    return out


def g_chain():
    out = ""
    for k in range(4):
        x, y = 18 + k * 16, 62 - k * 12
        out += ellipse(x, y, 10, 6, fill="none", stroke=INK, stroke_width=7, transform="rotate(-36 %s %s)" % (x, y))
        out += ellipse(x, y, 10, 6, fill="none", stroke="#c8ccd4", stroke_width=3.6,
                       transform="rotate(-36 %s %s)" % (x, y))
    return out


def g_lock():
    out = path("M30 40 V28 C30 12 58 12 58 28 V40", **_l(INK, 10)) + path("M30 40 V28 C30 12 58 12 58 28 V40",
                                                                         **_l("#c8ccd4", 6))
    out += rect(20, 38, 48, 36, 5, **_o("#e0b64a", 2.6))
    out += circle(44, 52, 5, fill=INK) + rect(42, 54, 4, 12, 1, fill=INK)
    return out


def g_eye(c="#f4f0e6", crossed=False, spiral=False):
    out = path("M10 44 C24 24 64 24 78 44 C64 64 24 64 10 44 Z", **_o(c, 2.6))
    out += circle(44, 44, 12, **_o("#4a8ad8", 2)) + circle(44, 44, 5, fill=INK) + circle(40, 40, 2.4, fill="#ffffff")
    if spiral:
        out = path("M10 44 C24 24 64 24 78 44 C64 64 24 64 10 44 Z", **_o(c, 2.6))
        out += circle(44, 44, 14, **_o("#b050d8", 2))
        out += path("M44 44 m0 -2 a2 2 0 1 1 -2 2 a5 5 0 1 1 5 5 a8 8 0 1 1 -8 -8", **_l(INK, 2))
    if crossed:
        out += line(18, 70, 70, 18, **_l(INK, 8)) + line(18, 70, 70, 18, **_l("#e0303a", 4))
    return out


def g_spiral(c="#d080ff"):
    d = "M44 44 m0 -3 a3 3 0 1 1 -3 3 a7 7 0 1 1 7 7 a11 11 0 1 1 -11 -11 a16 16 0 1 1 16 16 a21 21 0 1 1 -21 -21"
    return twice(d, c, 4)


def g_zz():
    out = twice("M20 30 H40 L20 52 H40", "#f4f0e6", 5) + twice("M46 44 H62 L46 62 H62", "#f4f0e6", 4)
    out += twice("M64 18 H74 L64 30 H74", "#f4f0e6", 3)
    return out


def g_note():
    out = twice("M34 62 V22 L64 16 V56", "#f4f0e6", 4)
    out += ellipse(28, 64, 8, 6, **_o("#f4f0e6", 2.2)) + ellipse(58, 58, 8, 6, **_o("#f4f0e6", 2.2))
    out += path("M72 26 Q78 20 82 24 M14 40 Q10 34 14 28", **_l("#ffe27a", 2.6))
    return out


def g_mirror(two=False):
    if two:
        out = ""
        for dx, op in ((-12, 0.55), (12, 1)):
            out += group(circle(44 + dx, 26, 9, **_o("#f1c7a0", 2)) +
                         path("M%s 74 C%s 52 %s 38 %s 38 C%s 38 %s 52 %s 74 Z" % (
                             30 + dx, 30 + dx, 36 + dx, 44 + dx, 52 + dx, 58 + dx, 58 + dx), **_o("#8a6ad8", 2)),
                         opacity=op)
        return out
    out = ellipse(44, 38, 20, 26, **_o("#e0b64a", 2.6)) + ellipse(44, 38, 15, 21, fill="#cfefff")
    out += path("M36 28 L46 38 M38 42 L44 48", **_l("#ffffff", 3))
    out += rect(40, 62, 8, 16, 2, **_o("#8a5a30", 2))
    return out


def g_reflect():
    out = g_shield("#6a9ad8", "#ffffff", emblem=False)
    out += twice("M14 20 L38 44", "#ffe27a", 3) + poly([(38, 44), (28, 42), (36, 34)], **_o("#ffe27a", 1.6))
    out += twice("M50 44 L74 20", "#ff7a6a", 3) + poly([(74, 20), (64, 22), (72, 30)], **_o("#ff7a6a", 1.6))
    return out


def g_thorns():
    out = path("M44 14 L68 22 C68 44 60 60 44 72 C28 60 20 44 20 22 Z", **_o("#6a4a2a", 2.6))
    for a in range(0, 360, 40):
        x, y = 44 + 30 * math.cos(math.radians(a)), 44 + 30 * math.sin(math.radians(a))
        x2, y2 = 44 + 40 * math.cos(math.radians(a)), 44 + 40 * math.sin(math.radians(a))
        out += poly([(x - 3 * math.sin(math.radians(a)), y + 3 * math.cos(math.radians(a))), (x2, y2),
                     (x + 3 * math.sin(math.radians(a)), y - 3 * math.cos(math.radians(a)))], **_o("#8ac04a", 1.4))
    return out


def g_branch():
    out = twice("M14 72 C30 60 44 50 70 18", "#8a5a30", 6)
    for x, y, a in ((34, 56, -30), (48, 42, 20), (58, 30, -40), (26, 64, 30)):
        out += group(path("M0 0 C6 -8 16 -8 20 0 C16 8 6 8 0 0 Z", **_o("#4ac04a", 1.6)),
                     transform="translate(%s %s) rotate(%d)" % (x, y, a))
    return out


def g_skull(c="#f0e8d0", eyes="#1a0e08", bolt=False, mark=False):
    out = path("M22 40 C22 14 66 14 66 40 C66 50 60 54 58 58 H30 C28 54 22 50 22 40 Z", **_o(c, 2.6))
    out += rect(32, 56, 24, 12, 3, **_o(c, 2.2))
    out += ellipse(35, 40, 6, 7, fill=eyes) + ellipse(53, 40, 6, 7, fill=eyes)
    out += poly([(44, 46), (40, 53), (48, 53)], fill=INK)
    for x in (38, 44, 50):
        out += line(x, 58, x, 68, stroke=INK, stroke_width=1.4)
    if bolt:
        out += path("M60 18 L72 10 M64 30 L78 26 M16 24 L8 16", **_l("#8fff5a", 3))
    if mark:
        out += circle(44, 44, 36, fill="none", stroke="#e0303a", stroke_width=3.6, stroke_dasharray="8 5")
    return out


def g_ghost_face():
    out = path("M22 44 C22 16 66 16 66 44 L70 76 Q62 70 58 78 Q52 70 44 78 Q36 70 30 78 Q26 70 18 76 Z",
               **_o("#e8f4ff", 2.4))
    out += ellipse(36, 40, 5, 7, fill=INK) + ellipse(52, 40, 5, 7, fill=INK) + ellipse(44, 56, 5, 7, fill=INK)
    return out


def g_grave_hand():
    out = path("M14 74 Q44 60 74 74 V80 H14 Z", **_o("#5a4a3a", 2))
    out += path("M36 66 V40 M36 40 C36 34 42 34 42 40 V30 C42 24 48 24 48 30 V38 C48 32 54 32 54 38 V60 C54 66 50 68 46 68 Z",
                **_o("#e8e0c8", 2.2))
    out += path("M36 48 C30 44 26 46 28 52 L36 60", **_o("#e8e0c8", 2.2))
    out += circle(62, 24, 8, fill="#8fff5a", opacity=0.5) + circle(22, 30, 6, fill="#8fff5a", opacity=0.4)
    return out


def g_hand(c="#f1c7a0", frost=False, green=False, soul=False):
    if green:
        c = "#a8c86a"
    out = path("M30 76 L28 50 C24 46 18 40 22 36 C26 34 30 40 32 44 V20 C32 14 38 14 38 20 V38 V14 C38 8 44 8 44 14 "
               "V38 V16 C44 10 50 10 50 16 V40 V24 C50 18 56 18 56 24 V56 C56 66 52 76 46 76 Z", **_o(c, 2.4))
    if frost:
        out += g_snowflake_small(66, 24)
    if soul:
        out += path("M62 40 C74 36 76 22 68 14 C70 24 62 26 64 32 C58 28 56 36 62 40 Z", **_o("#e8f0ff", 1.6))
    if green:
        for x, y in ((62, 30), (66, 46), (20, 24)):
            out += circle(x, y, 4, fill="#7ad03a", opacity=0.7)
    return out


def g_snowflake_small(cx, cy):
    out = ""
    for a in range(0, 180, 60):
        out += group(line(0, -10, 0, 10, **_l("#e8f8ff", 3)), transform="translate(%s %s) rotate(%d)" % (cx, cy, a))
    return out


def g_lips():
    out = path("M14 44 C24 30 36 32 44 38 C52 32 64 30 74 44 C64 58 52 62 44 62 C36 62 24 58 14 44 Z",
               **_o("#e0306a", 2.6))
    out += path("M16 44 C30 46 58 46 72 44", **_l(INK, 2))
    out += path("M30 38 C34 36 38 37 40 39", **_l("#ffffff", 2.4))
    return out


def g_swap():
    out = twice("M20 34 C30 16 58 16 66 30", "#f4f0e6", 4) + poly([(72, 22), (70, 40), (56, 32)], **_o("#f4f0e6", 2))
    out += twice("M68 54 C58 72 30 72 22 58", "#f4f0e6", 4) + poly([(16, 66), (18, 48), (32, 56)], **_o("#f4f0e6", 2))
    return out


def g_teleport():
    out = ""
    for k, r in enumerate((30, 22, 14)):
        out += ellipse(44, 50, r, r * 0.45, fill="none", stroke="#b8f0ff", stroke_width=3.6 - k,
                       stroke_dasharray="10 6")
    out += poly(star(44, 26, 12, 4, 4), **_o("#ffffff", 1.6))
    return out


def g_footsteps():
    out = ""
    for k, (x, y, a) in enumerate(((26, 66, -10), (44, 50, 10), (56, 30, -10))):
        out += group(ellipse(0, 0, 6, 10, **_o("#2a1a3a", 1.6)) + circle(0, -14, 3, **_o("#2a1a3a", 1.2)),
                     transform="translate(%s %s) rotate(%d)" % (x, y, a), opacity=0.5 + 0.25 * k)
    out += path("M14 30 C20 24 26 26 28 20 M62 70 C68 66 72 70 78 64", **_l("#b080ff", 3))
    return out


def g_burst(c="#ffb040"):
    out = poly(star(44, 44, 36, 16, 10, -90), **_o(c, 2.6))
    out += poly(star(44, 44, 22, 10, 10, -72), fill="#fff0a0")
    return out


def g_two_stage():
    out = g_spear(35)
    out += twice("M62 58 A10 10 0 1 1 70 44", "#ffe27a", 3) + poly([(72, 36), (74, 48), (64, 44)], **_o("#ffe27a", 1.4))
    return out


def g_horns_charge():
    out = path("M30 46 C16 44 10 30 14 16 C20 28 28 32 36 34 Z", **_o("#eee4c8", 2.4))
    out += path("M58 46 C72 44 78 30 74 16 C68 28 60 32 52 34 Z", **_o("#eee4c8", 2.4))
    out += path("M32 36 C32 26 56 26 56 36 L54 62 C52 72 36 72 34 62 Z", **_o("#6a3a22", 2.4))
    out += circle(44, 64, 5, fill="none", stroke="#e0b64a", stroke_width=2.4)
    out += path("M10 70 H28 M8 78 H24", **_l("#f4f0e6", 3))
    return out


def g_question():
    return twice("M30 30 C30 14 58 14 58 30 C58 42 44 42 44 54 V58", "#f4f0e6", 6) + circle(44, 70, 5, **_o("#f4f0e6"))


def g_angry():
    out = circle(44, 44, 28, **_o("#e04030", 2.6))
    out += path("M28 34 L40 40 M60 34 L48 40", **_l(INK, 3.6))
    out += path("M32 60 Q44 50 56 60", **_l(INK, 3.6))
    out += path("M68 14 L74 22 L80 16 M8 22 L14 14 L20 20", **_l("#ffe27a", 2.6))
    return out


def g_frog():
    out = ellipse(44, 54, 26, 18, **_o("#6ac03a", 2.6))
    out += circle(32, 36, 8, **_o("#6ac03a", 2.2)) + circle(56, 36, 8, **_o("#6ac03a", 2.2))
    out += circle(32, 36, 3.4, fill=INK) + circle(56, 36, 3.4, fill=INK)
    out += path("M30 56 Q44 64 58 56", **_l(INK, 2.2))
    out += path("M18 70 L10 76 M70 70 L78 76", **_l(INK, 3))
    return out


def g_broken_star(c="#ffe27a"):
    out = poly(star(44, 44, 32, 14), **_o(c, 2.6))
    out += path("M40 14 L46 34 L36 46 L48 58 L44 78", **_l(INK, 4))
    return out


def g_sparkle_drop():
    out = g_drop("#8ad8ff")
    out += poly(star(66, 20, 9, 3, 4), fill="#ffffff") + poly(star(20, 26, 6, 2, 4), fill="#ffffff")
    return out


def g_ankh():
    out = path("M44 42 C30 36 30 12 44 12 C58 12 58 36 44 42 Z", fill="none", stroke=INK, stroke_width=10)
    out += path("M44 42 C30 36 30 12 44 12 C58 12 58 36 44 42 Z", fill="none", stroke="#ffe27a", stroke_width=5.6)
    out += rect(39, 40, 10, 38, 2, **_o("#ffe27a", 2.4)) + rect(22, 40, 44, 10, 2, **_o("#ffe27a", 2.4))
    return out


def g_cycle(c="#8aff8a"):
    out = twice("M22 44 A22 22 0 0 1 60 28", c, 4) + poly([(66, 20), (66, 36), (52, 32)], **_o(c, 1.8))
    out += twice("M66 44 A22 22 0 0 1 28 60", c, 4) + poly([(22, 68), (22, 52), (36, 56)], **_o(c, 1.8))
    return out


def g_trumpet():
    out = path("M14 40 H46 L72 24 V64 L46 48 H14 Z", **_o("#e0b64a", 2.6))
    out += rect(10, 38, 8, 12, 2, **_o("#c8963a", 2))
    out += path("M76 30 C82 36 82 52 76 58", **_l("#ffffff", 3))
    return out


def g_cloud_skull():
    out = path("M18 50 C8 50 8 34 20 34 C20 20 40 18 44 28 C50 16 70 20 68 34 C80 34 80 50 68 50 Z",
               **_o("#8ab84a", 2.4))
    out += group(g_skull("#f0e8d0"), transform="translate(30 36) scale(0.34)")
    for x, y in ((26, 62), (44, 68), (60, 62)):
        out += circle(x, y, 4, fill="#8ab84a", stroke=INK, stroke_width=1.2)
    return out


def g_sound_waves():
    out = path("M16 36 H28 L44 22 V66 L28 52 H16 Z", **_o("#c8ccd4", 2.4))
    for k, r in enumerate((10, 18, 26)):
        out += twice("M%s %s A%s %s 0 0 1 %s %s" % (52 + k * 2, 44 - r, r, r, 52 + k * 2, 44 + r), "#f4f0e6", 3, 2)
    return out


def g_tear():
    out = g_drop("#7ab0e8")
    out += path("M30 26 L38 34 M58 26 L50 34", **_l(INK, 3))
    return out


def g_wing_lance():
    out = g_spear(40, lance=True)
    out += path("M20 40 C24 24 34 16 46 14 C42 22 40 28 34 32 C40 32 42 34 42 38 C36 40 28 42 20 40 Z",
                **_o("#ffffff", 2))
    return out


def g_dive():
    out = path("M20 16 C36 24 44 40 50 60", **_l("#ffffff", 4)) + path("M12 28 C28 34 36 48 40 64", **_l("#ffffff", 2.4))
    out += poly([(50, 78), (40, 56), (62, 60)], **_o("#f4f0e6", 2.2))
    out += path("M62 54 L76 44 L70 62 Z", **_o("#a8743a", 2))
    return out


def g_snare():
    out = path("M12 70 Q44 56 76 70", **_l("#6a4a2a", 4))
    out += twice("M44 64 C20 64 18 34 44 34 C70 34 68 64 44 64", "#c8a060", 3.6, 2.4)
    out += twice("M44 64 L44 74", "#c8a060", 3, 2)
    out += path("M58 30 L70 12", **_l(INK, 6)) + path("M58 30 L70 12", **_l("#8a5a30", 3))
    return out


def g_spikes(c="#c8ccd4"):
    out = path("M10 74 H78 V80 H10 Z", **_o("#5a3a22", 2))
    for k in range(6):
        x = 14 + k * 12
        out += poly([(x, 74), (x + 5, 40 + (k % 2) * 10), (x + 10, 74)], **_o(c, 2))
    out += path("M12 30 H76", **_l("#e0303a", 3, ), stroke_dasharray="6 5")
    return out


def g_whip(c="#ff8a2a"):
    out = rect(14, 60, 10, 20, 3, **_o("#3a2410", 2)).replace("<rect", '<rect transform="rotate(-30 19 70)"', 1)
    out += twice("M22 62 C36 40 60 64 66 40 C70 24 56 16 48 24", c, 4)
    out += g_flame().replace("<path", '<path transform="translate(40 4) scale(0.35)"', 2)
    return out


def g_star(c="#ffe27a", points=5):
    return poly(star(44, 44, 32, 14, points), **_o(c, 2.6))


def g_hex_star(c="#e060ff"):
    out = poly(star(44, 44, 32, 18, 6, -90), fill="none", stroke=INK, stroke_width=7)
    out += poly(star(44, 44, 32, 18, 6, -90), fill="none", stroke=c, stroke_width=3.6)
    out += circle(44, 44, 8, **_o(c, 2))
    return out


def g_mind_spark():
    out = path("M26 56 C14 50 16 30 28 28 C30 16 50 14 54 24 C66 22 74 34 68 44 C74 54 64 62 56 60 C50 70 32 68 26 56 Z",
               **_o("#f0a8c8", 2.4))
    out += path("M34 36 C40 32 44 40 50 36 M32 48 C40 44 46 52 54 48", **_l("#b8507a", 2))
    out += poly(star(64, 20, 10, 3.5, 4), fill="#fff27a", stroke=INK, stroke_width=1.2)
    return out


def g_luck_marker():
    out = g_clover()
    out += poly(star(68, 18, 9, 3, 4), fill="#ffffff")
    out += path("M10 70 L20 62 M14 78 L24 72", **_l("#ffe27a", 3))
    return out


def g_morale_marker():
    out = g_banner("#e0303a")
    out += twice("M62 56 V76 M56 64 L62 56 L68 64", "#8aff8a", 3.4)
    return out


def g_blood_sword():
    return g_sword(c="#eef2f6", angle=30) + group(g_drop("#d0202a"), transform="translate(8 8) scale(0.45)")


def g_shadow_blade():
    return g_sword(dark=True, glow="#a050ff", angle=40)


def g_rising_sun():
    out = ""
    for a in range(180, 361, 30):
        out += line(44 + 20 * math.cos(math.radians(a)), 58 + 20 * math.sin(math.radians(a)),
                    44 + 34 * math.cos(math.radians(a)), 58 + 34 * math.sin(math.radians(a)), **_l("#ffe27a", 4))
    out += path("M26 58 A18 18 0 0 1 62 58 Z", **_o("#fff0a0", 2.4))
    out += path("M10 66 H78", **_l("#ffffff", 4))
    return out


GLYPHS = {name[2:]: fn for name, fn in globals().items() if name.startswith("g_") and callable(fn)}


def draw(name, **options):
    return GLYPHS[name](**options)
