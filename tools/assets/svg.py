"""Small helpers for writing SVG by hand: documents, gradients, shapes and a
deterministic random source, shared by every picture generator."""

import math

# Families of the fonts the build installs; rsvg-convert finds them through fontconfig.
TITLE_FONT = "Old Standard TT"
LABEL_FONT = "PT Sans Narrow"


class Rng:
    """Linear congruential source: the same sequence on every Python version,
    so regenerated pictures stay byte-identical."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def random(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.random()

    def pick(self, items):
        return items[int(self.random() * len(items)) % len(items)]


def f(v):
    """Numbers with at most two decimals keep the SVG small and stable."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Defs:
    """Collects gradients and filters; ids are unique within one document."""

    def __init__(self, prefix="d"):
        self.items = []
        self.count = 0
        self.prefix = prefix

    def _id(self):
        self.count += 1
        return "%s%d" % (self.prefix, self.count)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self._id()
        body = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                       for o, c, a in _stops(stops))
        self.items.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                          % (gid, f(x1), f(y1), f(x2), f(y2), body))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self._id()
        body = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                       for o, c, a in _stops(stops))
        focus = ""
        if fx is not None:
            focus = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        self.items.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                          % (gid, f(cx), f(cy), f(r), focus, body))
        return "url(#%s)" % gid

    def filter(self, body, extent="-20%"):
        fid = self._id()
        size = "%d%%" % (100 + 2 * int(extent.strip("-%")))
        self.items.append('<filter id="%s" x="%s" y="%s" width="%s" height="%s" '
                          'color-interpolation-filters="sRGB">%s</filter>' % (fid, extent, extent, size, size, body))
        return "url(#%s)" % fid

    def blur(self, sd):
        return self.filter('<feGaussianBlur stdDeviation="%s"/>' % f(sd), "-50%")

    def shadow(self, dx=0, dy=2, sd=2, opacity=0.5):
        return self.filter('<feGaussianBlur in="SourceAlpha" stdDeviation="%s" result="b"/>'
                           '<feOffset in="b" dx="%s" dy="%s" result="o"/>'
                           '<feComponentTransfer in="o" result="s"><feFuncA type="linear" slope="%s"/>'
                           '</feComponentTransfer>'
                           '<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge>'
                           % (f(sd), f(dx), f(dy), f(opacity)), "-30%")

    def texture(self, base_freq, octaves, seed, tint, strength):
        """Grain laid over a fill: turbulence turned into a translucent tint."""
        r, g, b = hex_rgb(tint)
        return self.filter(
            '<feTurbulence type="fractalNoise" baseFrequency="%s" numOctaves="%d" seed="%d" result="n"/>'
            '<feColorMatrix in="n" type="matrix" values="0 0 0 0 %s  0 0 0 0 %s  0 0 0 0 %s  %s 0 0 0 0" result="t"/>'
            '<feComposite in="t" in2="SourceGraphic" operator="in" result="m"/>'
            '<feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="m"/></feMerge>'
            % (f(base_freq), octaves, seed, f(r / 255), f(g / 255), f(b / 255), f(strength)), "0%")

    def clip(self, shape):
        cid = self._id()
        self.items.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return "url(#%s)" % cid

    def render(self):
        return "<defs>%s</defs>" % "".join(self.items) if self.items else ""


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1
        else:
            yield s


def document(width, height, body, defs=None, view=None):
    view = view or (0, 0, width, height)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="%s">%s%s</svg>\n'
            % (width, height, " ".join(f(v) for v in view), defs.render() if defs else "", body))


def embed(x, y, w, h, view, body):
    """A nested drawing placed into a box: lets a being or an icon drawn in its own
    coordinates be reused inside a scene at any size."""
    return '<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s" overflow="visible">%s</svg>' % (
        f(x), f(y), f(w), f(h), " ".join(f(v) for v in view), body)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (name, f(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def rect(x, y, w, h, rx=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(rx), attrs(**kw))


def line(x1, y1, x2, y2, **kw):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (f(x1), f(y1), f(x2), f(y2), attrs(**kw))


def poly(points, **kw):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), attrs(**kw))


def polyline(points, **kw):
    return '<polyline points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), attrs(**kw))


def group(body, **kw):
    return "<g %s>%s</g>" % (attrs(**kw), body)


def text(x, y, s, size, family=TITLE_FONT, weight="bold", anchor="middle", **kw):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return '<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s" %s>%s</text>' % (
        f(x), f(y), family, f(size), weight, anchor, attrs(**kw), s)


def star(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def hex_rgb(c):
    c = c.lstrip("#")
    return int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)


def mix(a, b, t):
    ra, ga, ba = hex_rgb(a)
    rb, gb, bb = hex_rgb(b)
    return "#%02x%02x%02x" % (round(ra + (rb - ra) * t), round(ga + (gb - ga) * t), round(ba + (bb - ba) * t))


def shade(c, t):
    """t < 0 darkens towards black, t > 0 lightens towards white."""
    return mix(c, "#000000", -t) if t < 0 else mix(c, "#ffffff", t)


def hsl(h, s, l):
    h = (h % 360) / 360.0
    q = l * (1 + s) if l < 0.5 else l + s - l * s
    p = 2 * l - q

    def channel(t):
        t %= 1.0
        if t < 1 / 6:
            return p + (q - p) * 6 * t
        if t < 1 / 2:
            return q
        if t < 2 / 3:
            return p + (q - p) * (2 / 3 - t) * 6
        return p

    return "#%02x%02x%02x" % tuple(round(255 * channel(h + d)) for d in (1 / 3, 0, -1 / 3))
