"""Shared drawing helpers of the picture generator: colours, gradients,
value noise, anti-aliased masks, glows, ridges, curves and stars.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont


W, H = 320, 200


FONT_DIRS = ["/usr/share/fonts/truetype/dejavu"]


def clamp(v):
    if v < 0:
        return 0
    if v > 255:
        return 255
    return int(v + 0.5)


def cc(c):
    return (clamp(c[0]), clamp(c[1]), clamp(c[2]))


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t,
            a[1] + (b[1] - a[1]) * t,
            a[2] + (b[2] - a[2]) * t)


def ramp(stops, t):
    """stops: list of (position, colour) with increasing positions."""
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        p1, c1 = stops[i]
        if t <= p1:
            p0, c0 = stops[i - 1]
            return mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0.0)
    return stops[-1][1]


def smoothstep(e0, e1, x):
    if x <= e0:
        return 0.0
    if x >= e1:
        return 1.0
    t = (x - e0) / (e1 - e0)
    return t * t * (3 - 2 * t)


def font(name, size):
    for d in FONT_DIRS:
        p = os.path.join(d, name)
        if os.path.exists(p):
            return ImageFont.truetype(p, size)
    sys.exit("make_pictures.py: the font %s is missing; install the Debian "
             "packages fonts-dejavu-core and fonts-dejavu-extra" % name)


def font_scaled(fnt, ss):
    if isinstance(fnt, ImageFont.FreeTypeFont):
        return fnt.font_variant(size=fnt.size * ss)
    return fnt


class Noise:
    """2-D value noise with fractal sums, seeded."""

    def __init__(self, seed):
        r = random.Random(seed)
        p = list(range(256))
        r.shuffle(p)
        self.p = p + p
        self.v = [r.random() for _ in range(256)]

    def n(self, x, y):
        xi = math.floor(x)
        yi = math.floor(y)
        xf = x - xi
        yf = y - yi
        xi &= 255
        yi &= 255
        p = self.p
        v = self.v
        a = p[xi]
        b = p[xi + 1]
        v00 = v[p[a + yi]]
        v01 = v[p[a + yi + 1]]
        v10 = v[p[b + yi]]
        v11 = v[p[b + yi + 1]]
        u = xf * xf * (3 - 2 * xf)
        w = yf * yf * (3 - 2 * yf)
        top = v00 + (v10 - v00) * u
        bot = v01 + (v11 - v01) * u
        return top + (bot - top) * w

    def fbm(self, x, y, octaves=4, gain=0.5):
        s = 0.0
        a = 1.0
        norm = 0.0
        for i in range(octaves):
            s += a * self.n(x, y)
            norm += a
            a *= gain
            x = x * 2.03 + 17.17
            y = y * 2.03 + 5.31
        return s / norm


def field(w, h, fn):
    """Image from a per-pixel function fn(x, y) -> colour."""
    data = []
    app = data.append
    for y in range(h):
        for x in range(w):
            app(cc(fn(x, y)))
    im = Image.new("RGB", (w, h))
    im.putdata(data)
    return im


def vgrad(w, h, stops, y0=0, y1=None):
    if y1 is None:
        y1 = h - 1
    im = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(im)
    for y in range(h):
        t = (y - y0) / float(max(1, y1 - y0))
        d.line([(0, y), (w - 1, y)], fill=cc(ramp(stops, t)))
    return im


def hgrad(w, h, stops, x0=0, x1=None):
    if x1 is None:
        x1 = w - 1
    im = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(im)
    for x in range(w):
        t = (x - x0) / float(max(1, x1 - x0))
        d.line([(x, 0), (x, h - 1)], fill=cc(ramp(stops, t)))
    return im


class SSMask:
    """Anti-aliased mask: shapes are drawn at ss times the size and reduced."""

    def __init__(self, w=W, h=H, ss=4):
        self.ss = ss
        self.w, self.h = w, h
        self.im = Image.new("L", (w * ss, h * ss), 0)
        self.d = ImageDraw.Draw(self.im)

    def _p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def poly(self, pts, fill=255):
        self.d.polygon(self._p(pts), fill=fill)

    def ellipse(self, cx, cy, rx, ry, fill=255):
        s = self.ss
        self.d.ellipse([(cx - rx) * s, (cy - ry) * s,
                        (cx + rx) * s, (cy + ry) * s], fill=fill)

    def line(self, pts, width=1.0, fill=255):
        self.d.line(self._p(pts), fill=fill,
                    width=max(1, int(round(width * self.ss))), joint="curve")

    def rect(self, x0, y0, x1, y1, fill=255):
        s = self.ss
        self.d.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=fill)

    def text(self, xy, txt, fnt, fill=255):
        s = self.ss
        self.d.text((xy[0] * s, xy[1] * s), txt, font=fnt, fill=fill)

    def get(self):
        return self.im.reduce(self.ss)


def paint(img, mask, src):
    """Paint colour or image src onto img through mask (in place)."""
    if isinstance(src, tuple):
        src = Image.new("RGB", img.size, cc(src))
    img.paste(src, (0, 0), mask)


def tint_mask(mask, colour):
    """RGB image = colour * mask/255."""
    layer = Image.new("RGB", mask.size, cc(colour))
    return ImageChops.multiply(layer, Image.merge("RGB", [mask] * 3))


def glow(img, mask, colour, radius, strength=1.0, mode="screen"):
    m = mask.filter(ImageFilter.GaussianBlur(radius))
    if strength != 1.0:
        m = m.point(lambda v: min(255, int(v * strength)))
    layer = tint_mask(m, colour)
    if mode == "add":
        return ImageChops.add(img, layer)
    return ImageChops.screen(img, layer)


def shift(mask, dx, dy):
    out = Image.new(mask.mode, mask.size, 0)
    out.paste(mask, (dx, dy))
    return out


def scale_mask(mask, f):
    return mask.point(lambda v: int(v * f))


def midpoint_ridge(rng, n_log, y0, y1, rough, decay=0.55):
    """Midpoint displacement line with 2**n_log+1 samples."""
    n = 2 ** n_log
    ys = [0.0] * (n + 1)
    ys[0] = y0
    ys[n] = y1
    step = n
    amp = rough
    while step > 1:
        half = step // 2
        for i in range(half, n, step):
            ys[i] = (ys[i - half] + ys[i + half]) / 2 + rng.uniform(-amp, amp)
        amp *= decay
        step = half
    return ys


def ridge_poly(rng, x0, x1, ya, yb, rough, bottom=H, n_log=7, decay=0.55):
    ys = midpoint_ridge(rng, n_log, ya, yb, rough, decay)
    n = len(ys) - 1
    pts = [(x0 + (x1 - x0) * i / n, ys[i]) for i in range(n + 1)]
    return pts + [(x1, bottom), (x0, bottom)]


def catmull(points, samples=8):
    """Catmull-Rom through points (list of tuples of any length)."""
    out = []
    pts = [points[0]] + list(points) + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(samples):
            t = s / float(samples)
            t2 = t * t
            t3 = t2 * t
            out.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t +
                       (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                       (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3)
                for k in range(len(p1))))
    out.append(points[-1])
    return out


def stars(img, rng, n, ymax, tint=(255, 250, 235), big=0.9, xmin=0, xmax=W):
    px = img.load()
    w, h = img.size
    for _ in range(n):
        x = rng.randrange(xmin, xmax)
        y = rng.randrange(0, ymax)
        b = rng.random() ** 2.2
        col = mix(tint, (170, 200, 255), rng.random() * 0.6)
        px[x, y] = cc(mix(px[x, y], col, 0.25 + 0.75 * b))
        if b > big:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                xx, yy = x + dx, y + dy
                if 0 <= xx < w and 0 <= yy < h:
                    px[xx, yy] = cc(mix(px[xx, yy], col, 0.45))


def sparkle(img, x, y, r, col=(255, 255, 240)):
    m = SSMask(img.size[0], img.size[1], 4)
    m.poly([(x - r, y), (x - r * 0.12, y - r * 0.12), (x, y - r),
            (x + r * 0.12, y - r * 0.12), (x + r, y), (x + r * 0.12, y + r * 0.12),
            (x, y + r), (x - r * 0.12, y + r * 0.12)])
    mk = m.get()
    img = glow(img, mk, col, 2, 1.5)
    return ImageChops.screen(img, tint_mask(mk, col))


def count_colours(img):
    c = img.getcolors(1 << 24)
    return len(c) if c else -1
