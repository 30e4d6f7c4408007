#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""Procedural picture generator for the sample issue of "Quorvantine VII.".

Every picture is drawn from scratch by the code below (gradients, value
noise, polygons, glows).  The only outside resources are the DejaVu
TrueType fonts of the Debian packages fonts-dejavu-core and
fonts-dejavu-extra (scripts/packages.sh installs them); without them the
script stops rather than draw different pictures.

Run with:  /usr/bin/python3 tools/make_pictures.py [--out=DIR] [NAME...]
Output:    issue/GFX/LOGO7.png, SARKANY.png, ERDO.png, KALOZ.png,
           VIHAR.png, LIGET.png and issue/DAT/KEPES.png (or the same
           under DIR/GFX and DIR/DAT); NAMEs pick some of them

The output is deterministic: every random source has a fixed seed.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

W, H = 320, 200
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GFX = os.path.join(ROOT, "issue", "GFX")
DAT = os.path.join(ROOT, "issue", "DAT")

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu"]


# ---------------------------------------------------------------------------
# small helpers
# ---------------------------------------------------------------------------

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


def save(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    print("wrote %-28s %4dx%-4d %7d bytes %6d colours" % (
        os.path.relpath(path, ROOT), img.size[0], img.size[1],
        os.path.getsize(path), count_colours(img)))


def count_colours(img):
    c = img.getcolors(1 << 24)
    return len(c) if c else -1


# ---------------------------------------------------------------------------
# shared figures
# ---------------------------------------------------------------------------

def dragon_parts(ox, oy, s, flip=False, wing=0.0, rot=0.0):
    """Return a list of shapes of a flying dragon (facing right unless flip).

    wing in [-1, 1] moves the wings from down to up.
    """
    ca, sa = math.cos(rot), math.sin(rot)

    def T(p):
        x, y = p
        x, y = x * ca - y * sa, x * sa + y * ca
        if flip:
            x = -x
        return (ox + x * s, oy + y * s)

    shapes = []
    # far wing (drawn first so it is behind)
    for k, (dx, dy, lift) in enumerate(((8, -3, 0.8), (0, 0, 1.0))):
        wy = -32 * lift - 12 * wing
        S = (4 + dx, -5 + dy)
        Wr = (18 + dx, wy - 4 + dy)
        F1 = (-8 + dx, wy - 42 * lift - 8 * wing + dy)
        F2 = (-32 + dx, wy - 22 * lift - 3 * wing + dy)
        F3 = (-48 + dx, wy + 6 + dy)
        R = (-22 + dx, -2 + dy)

        def scal(a, b, c=Wr, f=0.30, n=6):
            m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            out = []
            for i in range(1, n):
                t = i / float(n)
                q = math.sin(math.pi * t) * f
                out.append((a[0] + (b[0] - a[0]) * t + (c[0] - m[0]) * q,
                            a[1] + (b[1] - a[1]) * t + (c[1] - m[1]) * q))
            return out
        pts = ([S, Wr, F1] + scal(F1, F2) + [F2] + scal(F2, F3) + [F3] +
               scal(F3, R, S, 0.25) + [R])
        shapes.append(("poly", [T(p) for p in pts], k))
        for F in (F1, F2, F3):
            shapes.append(("line", [T(Wr), T(F)], 1.3 * s, k))
        shapes.append(("line", [T(S), T(Wr)], 2.4 * s, k))
    spine = [(-64, 16, 0.9), (-50, 9, 1.4), (-34, 7, 2.2), (-18, 3, 3.8),
             (-2, 0, 6.5), (12, -2, 5.5), (22, -9, 3.0), (30, -16, 2.6),
             (38, -18, 2.8)]
    for x, y, r in catmull(spine, 24):
        cx, cy = T((x, y))
        shapes.append(("circle", cx, cy, r * s, 1))
    # head, snout and horns
    head = [(34, -21), (41, -22), (48, -20), (53, -17), (52, -15), (45, -14),
            (50, -12), (43, -12), (36, -13), (33, -17)]
    shapes.append(("poly", [T(p) for p in head], 1))
    for horn in ([(36, -21), (28, -30), (39, -22)],
                 [(40, -21), (35, -31), (42, -21)]):
        shapes.append(("poly", [T(p) for p in horn], 1))
    # back spikes
    for i in range(7):
        bx = -40 + i * 8
        by = [y for (x, y, r) in spine if x >= bx][0] if bx < 38 else -18
        r = 2.2 if i > 1 else 1.5
        shapes.append(("poly", [T((bx - 2, by - r * 0.8)),
                                T((bx + 1, by - r * 2.6)),
                                T((bx + 3, by - r * 0.6))], 1))
    # legs
    for lx in (-10, 6):
        shapes.append(("line", [T((lx, 3)), T((lx - 3, 11)), T((lx + 2, 15))],
                       2.0 * s, 1))
    # tail tip
    shapes.append(("poly", [T((-62, 15)), T((-72, 11)), T((-69, 18)),
                            T((-73, 22)), T((-63, 18))], 1))
    return shapes


def draw_dragon(mask_near, mask_far, parts):
    for sh in parts:
        if sh[0] == "poly":
            (mask_far if sh[2] == 0 else mask_near).poly(sh[1])
        elif sh[0] == "line":
            (mask_far if sh[3] == 0 else mask_near).line(sh[1], sh[2])
        elif sh[0] == "circle":
            mask_near.ellipse(sh[1], sh[2], sh[3], sh[3])


def dragon_mask(ox, oy, s, flip=False, wing=0.0, rot=0.0, ss=4):
    near = SSMask(ss=ss)
    far = SSMask(ss=ss)
    draw_dragon(near, far, dragon_parts(ox, oy, s, flip, wing, rot))
    return near.get(), far.get()


def pine_poly(rng, x, base, h, wfac=0.36, tiers=None):
    if tiers is None:
        tiers = rng.randint(5, 8)
    top = base - h
    w = h * wfac
    left = [(x, top)]
    for i in range(tiers):
        f = (i + 1) / float(tiers)
        y = top + h * 0.88 * f
        hw = w * (0.25 + 0.75 * f) / 2 * rng.uniform(0.85, 1.15)
        left.append((x - hw, y + rng.uniform(-1, 1)))
        if i < tiers - 1:
            left.append((x - hw * 0.45, y - h * 0.04))
    left.append((x - w * 0.07, base))
    right = [(2 * x - px + rng.uniform(-0.6, 0.6), py) for px, py in left[1:]]
    return left + list(reversed(right))


# ---------------------------------------------------------------------------
# LOGO7
# ---------------------------------------------------------------------------

def chrome_text(img, text, fnt, cx, top, stops, outline=(25, 0, 30),
                glow_col=(255, 60, 200), shadow=True, sparkle_rng=None):
    ss = 4
    big = font_scaled(fnt, ss)
    d = ImageDraw.Draw(Image.new("L", (1, 1)))
    bb = d.textbbox((0, 0), text, font=big)
    tw = (bb[2] - bb[0]) / ss
    th = (bb[3] - bb[1]) / ss
    x0 = cx - tw / 2 - bb[0] / ss
    y0 = top - bb[1] / ss
    m = SSMask(img.size[0], img.size[1], ss)
    m.d.text((x0 * ss, y0 * ss), text, font=big, fill=255)
    mask = m.get()
    # outer glow and shadow
    thick = mask.filter(ImageFilter.MaxFilter(5))
    img = glow(img, thick, glow_col, 5, 1.6)
    if shadow:
        sh = shift(thick, 3, 4).filter(ImageFilter.GaussianBlur(1.5))
        paint(img, scale_mask(sh, 0.75), (5, 0, 15))
    paint(img, thick, outline)
    # metallic fill
    ya = top
    yb = top + th
    fill = vgrad(img.size[0], img.size[1], stops, int(ya), int(yb))
    # horizontal shimmer bands
    fl = fill.load()
    for y in range(max(0, int(ya) - 1), min(img.size[1], int(yb) + 2)):
        for x in range(img.size[0]):
            r, g, b = fl[x, y]
            k = 1.0 + 0.10 * math.sin(x * 0.09 + y * 0.35)
            fl[x, y] = cc((r * k, g * k, b * k))
    paint(img, mask, fill)
    # bevel: light from the upper left, shade to the lower right
    inner = mask.filter(ImageFilter.MinFilter(3))
    hi = ImageChops.subtract(mask, shift(inner, 1, 1))
    lo = ImageChops.subtract(mask, shift(inner, -1, -1))
    img = ImageChops.screen(img, tint_mask(scale_mask(hi, 0.8),
                                           (255, 255, 255)))
    paint(img, scale_mask(lo, 0.55), (40, 10, 20))
    if sparkle_rng is not None:
        px = mask.load()
        spots = []
        tries = 0
        while len(spots) < 4 and tries < 5000:
            tries += 1
            x = sparkle_rng.randrange(int(x0), int(x0 + tw))
            y = sparkle_rng.randrange(int(top), int(top + th * 0.5))
            if 0 <= x < img.size[0] and px[x, y] > 250:
                spots.append((x, y))
        for x, y in spots:
            img = sparkle(img, x, y, sparkle_rng.uniform(4, 8))
    return img


def font_scaled(fnt, ss):
    if isinstance(fnt, ImageFont.FreeTypeFont):
        return fnt.font_variant(size=fnt.size * ss)
    return fnt


def sparkle(img, x, y, r, col=(255, 255, 240)):
    m = SSMask(img.size[0], img.size[1], 4)
    m.poly([(x - r, y), (x - r * 0.12, y - r * 0.12), (x, y - r),
            (x + r * 0.12, y - r * 0.12), (x + r, y), (x + r * 0.12, y + r * 0.12),
            (x, y + r), (x - r * 0.12, y + r * 0.12)])
    mk = m.get()
    img = glow(img, mk, col, 2, 1.5)
    return ImageChops.screen(img, tint_mask(mk, col))


def castle_silhouette(m, win, rng, x0, base, scale=1.0):
    """Draw a castle into mask m and its lit windows into mask win."""
    s = scale
    # (x offset, width, height, roof)
    towers = [(0, 12, 44, "cone"), (14, 26, 30, "flat"), (42, 14, 62, "cone"),
              (58, 22, 36, "flat"), (82, 11, 50, "cone")]
    m.rect(x0 + 4 * s, base - 24 * s, x0 + 90 * s, base + 1)
    for tx, tw, th, roof in towers:
        ax = x0 + tx * s
        bx = ax + tw * s
        ty = base - th * s
        m.rect(ax, ty, bx, base + 1)
        if roof == "cone":
            m.poly([(ax - 2 * s, ty), (bx + 2 * s, ty),
                    ((ax + bx) / 2, ty - tw * 1.5 * s)])
            fx = (ax + bx) / 2
            fy = ty - tw * 1.5 * s
            m.line([(fx, fy), (fx, fy - 7 * s)], 0.8)
            m.poly([(fx, fy - 7 * s), (fx + 6 * s, fy - 5.5 * s),
                    (fx, fy - 4 * s)])
        else:
            n = max(2, int(tw / 4))
            for i in range(n):
                cx = ax + (i + 0.5) * (bx - ax) / n
                m.rect(cx - 1.3 * s, ty - 3 * s, cx + 1.3 * s, ty + 1)
        # windows
        for j in range(int(th / 12)):
            if rng.random() < 0.7:
                wx = (ax + bx) / 2 + rng.choice((-1, 0, 1)) * tw * s * 0.22
                wy = ty + 6 * s + j * 11 * s
                if wy < base - 4 * s:
                    win.rect(wx - 1.0 * s, wy, wx + 1.0 * s, wy + 3 * s)
    # gate
    gx = x0 + 48 * s
    win.rect(gx - 3 * s, base - 9 * s, gx + 3 * s, base)
    win.ellipse(gx, base - 9 * s, 3 * s, 3 * s)


def ringed_planet(img, cx, cy, r, tilt=-0.18):
    """A banded planet with a ring; the ring passes behind and in front."""
    ss = 4
    ring = Image.new("L", (W * ss, H * ss), 0)
    dr = ImageDraw.Draw(ring)
    for k in range(6):
        rr = r * 1.45 + k * r * 0.09
        dr.ellipse([(cx - rr) * ss, (cy - rr * 0.3) * ss,
                    (cx + rr) * ss, (cy + rr * 0.3) * ss],
                   outline=255 if k != 3 else 120, width=ss)
    ring = ring.rotate(math.degrees(-tilt), center=(cx * ss, cy * ss),
                       resample=Image.BICUBIC)
    ring = ring.reduce(ss)
    # the half of the ring behind the planet: above the tilted diameter
    front = Image.new("L", (W, H), 0)
    fd = ImageDraw.Draw(front)
    ta = math.tan(tilt)
    fd.polygon([(0, cy - cx * ta), (W, cy + (W - cx) * ta), (W, H), (0, H)],
               fill=255)
    ring_front = ImageChops.multiply(ring, front)
    ring_back = ImageChops.subtract(ring, front)
    img = ImageChops.screen(img, tint_mask(scale_mask(ring_back, 0.75),
                                           (230, 170, 180)))
    pm = SSMask()
    pm.ellipse(cx, cy, r, r)
    pmask = pm.get()

    def pfill(x, y):
        if abs(x - cx) > r + 2 or abs(y - cy) > r + 2:
            return (0, 0, 0)
        t = ((x - cx + r) * 0.6 + (y - cy + r) * 0.4) / (2.0 * r)
        band = 0.12 * math.sin((y - cy - (x - cx) * ta) * 1.3)
        return ramp([(0, (255, 225, 160)), (0.45, (225, 115, 75)),
                     (0.8, (90, 20, 70)), (1.0, (40, 5, 40))],
                    max(0.0, min(1.0, t + band)))
    img = glow(img, pmask, (255, 120, 90), 5, 0.8)
    paint(img, pmask, field(W, H, pfill))
    # shadow of the planet on the ring is skipped; the ring is lit
    img = ImageChops.screen(img, tint_mask(scale_mask(ring_front, 0.9),
                                           (255, 210, 180)))
    return img


def make_logo():
    rng = random.Random(7001)
    nz = Noise(71)
    sun = (96, 164)

    def sky(x, y):
        t = min(1.0, y / 165.0)
        c = ramp([(0.0, (8, 2, 32)), (0.35, (40, 8, 80)), (0.62, (120, 20, 110)),
                  (0.82, (220, 70, 90)), (1.0, (255, 170, 70))], t)
        # nebula
        n1 = nz.fbm(x / 70.0, y / 45.0, 5)
        n2 = nz.fbm(x / 40.0 + 50, y / 30.0 + 20, 4)
        neb = smoothstep(0.45, 0.8, n1) * (1 - t) ** 0.5
        c = mix(c, (60, 160, 220), neb * 0.55)
        c = mix(c, (230, 60, 200), smoothstep(0.55, 0.85, n2) * 0.45 * (1 - t))
        dx = x - sun[0]
        dy = (y - sun[1]) * 1.6
        d = math.sqrt(dx * dx + dy * dy)
        g = math.exp(-d / 55.0)
        return (c[0] + 255 * g * 0.7, c[1] + 170 * g * 0.6, c[2] + 90 * g * 0.4)

    img = field(W, H, sky)
    stars(img, rng, 420, 150, big=0.93)

    img = ringed_planet(img, 36, 86, 13)

    # far mountains and hills
    for i, (ya, yb, rough, col_top, col_bot) in enumerate([
            (140, 128, 18, (110, 40, 110), (200, 90, 110)),
            (155, 150, 14, (55, 15, 70), (120, 40, 90)),
            (172, 166, 10, (20, 4, 35), (50, 12, 60))]):
        m = SSMask()
        m.poly(ridge_poly(rng, -2, W + 2, ya, yb, rough))
        g = vgrad(W, H, [(0, col_top), (1, col_bot)], int(ya - rough),
                  H - 1)
        paint(img, m.get(), g)
        if i == 0:
            # mist
            mist = Image.new("L", (W, H), 0)
            dm = ImageDraw.Draw(mist)
            for y in range(136, 168):
                dm.line([(0, y), (W, y)],
                        fill=int(90 * math.exp(-((y - 152) / 9.0) ** 2)))
            img = ImageChops.screen(img, tint_mask(mist, (255, 150, 170)))

    # castle on a rock, right side
    rock = SSMask()
    rock.poly([(206, 200), (214, 168), (226, 160), (300, 158), (314, 166),
               (320, 200)])
    cm = SSMask()
    win = SSMask()
    castle_silhouette(cm, win, rng, 218, 162, 1.0)
    cmask = ImageChops.lighter(cm.get(), rock.get())
    paint(img, cmask, vgrad(W, H, [(0, (30, 6, 40)), (1, (10, 2, 20))],
                            90, 200))
    # rim light from the sun side
    rim = ImageChops.subtract(cmask, shift(cmask, 1, 0))
    img = ImageChops.screen(img, tint_mask(scale_mask(rim, 0.7),
                                           (255, 120, 80)))
    wmask = win.get()
    img = glow(img, wmask, (255, 170, 60), 3, 2.0)
    paint(img, wmask, (255, 230, 140))

    # dragon flying on the left
    dn, df = dragon_mask(86, 146, 0.5, flip=False, wing=0.3, rot=-0.1)
    paint(img, df, (45, 10, 50))
    paint(img, dn, (25, 4, 30))
    drim = ImageChops.subtract(dn, shift(dn, 0, -1))
    img = ImageChops.screen(img, tint_mask(scale_mask(drim, 0.8),
                                           (255, 110, 70)))

    # title
    fbig = font("DejaVuSerif-Bold.ttf", 50)
    gold = [(0.0, (255, 255, 215)), (0.28, (255, 214, 80)),
            (0.52, (170, 70, 0)), (0.56, (120, 30, 0)),
            (0.70, (230, 130, 20)), (1.0, (255, 245, 170))]
    silver = [(0.0, (255, 255, 255)), (0.40, (150, 200, 255)),
              (0.52, (20, 30, 110)), (0.58, (40, 70, 170)),
              (0.80, (150, 220, 255)), (1.0, (240, 255, 255))]
    # fit width
    size = 50
    while True:
        f = font("DejaVuSerif-Bold.ttf", size)
        bb = ImageDraw.Draw(Image.new("L", (1, 1))).textbbox(
            (0, 0), "Quorvantine", font=f)
        if bb[2] - bb[0] <= 300 or size < 20:
            fbig = f
            break
        size -= 1
    img = chrome_text(img, "Quorvantine", fbig, 160, 22, gold,
                      glow_col=(255, 60, 170), sparkle_rng=rng)
    fvii = font("DejaVuSerif-Bold.ttf", 54)
    img = chrome_text(img, "VII.", fvii, 160, 86, silver,
                      outline=(5, 5, 40), glow_col=(60, 160, 255),
                      sparkle_rng=rng)
    # ornament between the two lines of the title
    bar = SSMask()
    for side in (-1, 1):
        bar.poly([(160 + side * 7, 76.2), (160 + side * 110, 78),
                  (160 + side * 7, 79.8)])
        bar.ellipse(160 + side * 114, 78, 2.0, 2.0)
    bar.poly([(160, 73.5), (165, 78), (160, 82.5), (155, 78)])
    bm = bar.get()
    img = glow(img, bm, (255, 90, 160), 2, 1.2)
    paint(img, bm, hgrad(W, H, [(0, (160, 60, 20)), (0.5, (255, 250, 210)),
                                (1, (160, 60, 20))], 28, 292))

    # subtitle
    fs = font("DejaVuSans-Bold.ttf", 9)
    sub = "fantasy  \u2022  szerepjáték  \u2022  kaland"
    sm = SSMask()
    fsb = font_scaled(fs, 4)
    bb = sm.d.textbbox((0, 0), sub, font=fsb)
    sx = (W * 4 - (bb[2] - bb[0])) // 2
    sm.d.text((sx, 186 * 4), sub, font=fsb, fill=255)
    smask = sm.get()
    img = glow(img, smask.filter(ImageFilter.MaxFilter(3)), (255, 80, 40),
               2, 1.4)
    paint(img, smask, (255, 235, 190))
    return img


# ---------------------------------------------------------------------------
# SARKANY - the dragons' nest
# ---------------------------------------------------------------------------

def make_sarkany():
    rng = random.Random(1101)
    nz = Noise(11)
    sun = (246, 118)

    def sky(x, y):
        t = y / 125.0
        c = ramp([(0.0, (22, 10, 55)), (0.35, (80, 28, 100)),
                  (0.7, (210, 80, 90)), (1.0, (255, 190, 100))], t)
        n = nz.fbm(x / 64.0, y / 15.0, 5)
        cov = smoothstep(0.52, 0.72, n)
        under = smoothstep(0.45, 0.75, nz.fbm(x / 64.0, (y + 3) / 15.0, 3))
        cloud = mix((70, 25, 80), (255, 150, 100), min(1.0, t * 1.1))
        cloud = mix(cloud, (255, 210, 150), max(0.0, under - cov) * 0.9)
        c = mix(c, cloud, cov * 0.85)
        dx = x - sun[0]
        dy = (y - sun[1]) * 1.4
        d = math.sqrt(dx * dx + dy * dy)
        g = math.exp(-d / 40.0)
        return (c[0] + 255 * g * 0.8, c[1] + 200 * g * 0.7, c[2] + 120 * g * 0.5)

    img = field(W, H, sky)
    stars(img, rng, 120, 45, big=0.97)
    sm = SSMask()
    sm.ellipse(sun[0], sun[1], 13, 13)
    smk = sm.get()
    img = glow(img, smk, (255, 200, 120), 8, 1.2)
    paint(img, smk, (255, 245, 200))

    layers = [(118, 124, 16, (170, 80, 120), (230, 140, 120)),
              (134, 128, 14, (120, 50, 100), (190, 100, 110)),
              (150, 152, 12, (70, 30, 70), (130, 60, 90))]
    for ya, yb, rough, ct, cb in layers:
        m = SSMask()
        m.poly(ridge_poly(rng, -2, W + 2, ya, yb, rough))
        paint(img, m.get(), vgrad(W, H, [(0, ct), (1, cb)], int(ya - rough),
                                  int(ya + 40)))
    # mist bands
    mist = Image.new("L", (W, H), 0)
    dm = ImageDraw.Draw(mist)
    for y in range(110, 200):
        dm.line([(0, y), (W, y)],
                fill=int(70 * math.exp(-((y - 145) / 12.0) ** 2)))
    img = ImageChops.screen(img, tint_mask(mist, (255, 160, 150)))

    # main crag: key points joined by jagged midpoint lines
    keys = [(-4, 200), (6, 158), (22, 146), (34, 120), (50, 112), (60, 92),
            (76, 84), (88, 66), (100, 62), (126, 61), (136, 65), (144, 56),
            (150, 34), (155, 38), (160, 66), (168, 80), (180, 100),
            (190, 108), (200, 134), (214, 160), (226, 200)]
    crag = []
    for (xa, ya), (xb, yb) in zip(keys, keys[1:]):
        ln = math.hypot(xb - xa, yb - ya)
        if 88 <= xa < 136:
            crag.append((xa, ya))
            continue
        ys = midpoint_ridge(rng, 3, 0.0, 0.0, ln * 0.12)
        nx, ny = -(yb - ya) / ln, (xb - xa) / ln
        for i in range(8):
            t = i / 8.0
            crag.append((xa + (xb - xa) * t + nx * ys[i],
                         ya + (yb - ya) * t + ny * ys[i]))
    crag.append(keys[-1])
    cm = SSMask()
    cm.poly(crag)
    cmask = cm.get()
    # a darker outcrop in the front
    om = SSMask()
    om.poly(ridge_poly(rng, 150, 330, 196, 150, 14, n_log=5) [:-2] +
            [(330, 200), (150, 200)])
    omask = om.get()
    def rock(x, y):
        f = nz.fbm(x / 12.0 + 100, y / 9.0, 4)
        fx = nz.fbm((x + 1) / 12.0 + 100, y / 9.0, 4)
        fy = nz.fbm(x / 12.0 + 100, (y + 1) / 9.0, 4)
        light = (fx - f) * 15.0 - (fy - f) * 8.0
        strata = 0.5 + 0.5 * math.sin(y * 0.45 + f * 7.0)
        base = mix((50, 28, 45), (100, 60, 65), f)
        base = mix(base, (70, 40, 50), strata * 0.3)
        t = max(0.0, min(1.0, (y - 60) / 140.0))
        base = mix(base, (25, 12, 25), t * 0.6)
        k = 1.0 + light
        return (base[0] * k + 10, base[1] * k, base[2] * k)

    rimg = field(W, H, lambda x, y: rock(x, y) if cmask.getpixel((x, y))
                 else (0, 0, 0))
    paint(img, cmask, rimg)
    rim = ImageChops.subtract(cmask, shift(cmask, -3, 2))
    rim = ImageChops.multiply(rim.filter(ImageFilter.GaussianBlur(1.2)),
                              cmask)
    img = ImageChops.screen(img, tint_mask(rim, (255, 130, 70)))
    topl = ImageChops.subtract(cmask, shift(cmask, 0, 2))
    img = ImageChops.screen(img, tint_mask(scale_mask(topl, 0.5),
                                           (255, 150, 120)))
    # broad warm light on the sun side, gullies as soft dark streaks
    lit = ImageChops.subtract(cmask, shift(cmask, -16, 4))
    lit = ImageChops.multiply(lit.filter(ImageFilter.GaussianBlur(7)), cmask)
    img = ImageChops.screen(img, tint_mask(scale_mask(lit, 0.55),
                                           (200, 90, 60)))
    gul = field(W, H, lambda x, y: (255 * smoothstep(
        0.55, 0.8, nz.fbm(x / 9.0 + 300, y / 55.0, 3)),) * 3
        if cmask.getpixel((x, y)) > 128 else (0, 0, 0))
    gm = ImageChops.multiply(gul.convert("L"), cmask)
    gm = gm.filter(ImageFilter.GaussianBlur(1.0))
    paint(img, scale_mask(gm, 0.3), (25, 10, 25))
    # the front outcrop
    paint(img, omask, field(W, H, lambda x, y: mix(rock(x + 37, y + 11),
                                                   (15, 5, 15), 0.55)
                            if omask.getpixel((x, y)) else (0, 0, 0)))
    orim = ImageChops.subtract(omask, shift(omask, -2, 2))
    orim = ImageChops.multiply(orim.filter(ImageFilter.GaussianBlur(0.8)),
                               omask)
    img = ImageChops.screen(img, tint_mask(scale_mask(orim, 0.8),
                                           (255, 120, 60)))
    # cracks
    cr = SSMask()
    for _ in range(14):
        x = rng.uniform(5, 180)
        y = rng.uniform(80, 195)
        if not cmask.getpixel((int(x), int(y))):
            continue
        pts = [(x, y)]
        for _ in range(rng.randint(3, 6)):
            x += rng.uniform(-4, 4)
            y += rng.uniform(2, 7)
            pts.append((x, y))
        cr.line(pts, 0.6)
    crm = ImageChops.multiply(cr.get(), cmask)
    paint(img, scale_mask(crm, 0.7), (20, 8, 20))

    # nest
    nest_back = SSMask()
    nest_back.ellipse(112, 62, 25, 6)
    paint(img, nest_back.get(), (45, 25, 15))
    # eggs
    eggs = [(100, 57, 5.0, 7.0, (240, 190, 60)), (113, 55, 5.5, 7.5,
                                                   (80, 200, 190)),
            (125, 58, 5.0, 6.8, (210, 60, 60))]
    egg_mask_all = SSMask()
    for ex, ey, rx, ry, col in eggs:
        em = SSMask()
        em.ellipse(ex, ey, rx, ry)
        egg_mask_all.ellipse(ex, ey, rx, ry)
        emk = em.get()

        def shade(x, y, ex=ex, ey=ey, rx=rx, ry=ry, col=col):
            dx = (x - ex + rx * 0.4) / rx
            dy = (y - ey + ry * 0.4) / ry
            d = math.sqrt(dx * dx + dy * dy)
            hl = max(0.0, 1 - d)
            k = 1.15 - 0.6 * min(1.0, d / 1.6)
            spot = nz.n(x * 0.9 + ex, y * 0.9) > 0.78
            c = (col[0] * k, col[1] * k, col[2] * k)
            if spot:
                c = mix(c, (60, 20, 30), 0.6)
            return mix(c, (255, 255, 230), hl ** 2 * 0.9)
        eimg = field(W, H, lambda x, y: shade(x, y) if abs(x - ex) < 8 and
                     abs(y - ey) < 10 else (0, 0, 0))
        paint(img, emk, eimg)
    egm = egg_mask_all.get()
    img = glow(img, egm, (255, 180, 80), 6, 1.0)
    # twigs in front of the eggs
    tw = ImageDraw.Draw(img)
    for i in range(520):
        a = rng.uniform(0, math.pi)
        cx = 112 + math.cos(a) * rng.uniform(0, 26) * (1 if i % 2 else -1)
        cy = 63 + rng.uniform(-3, 3.5) - abs(cx - 112) * 0.08
        ln = rng.uniform(3, 9)
        ang = rng.uniform(-0.5, 0.5)
        c = mix((60, 35, 20), (200, 140, 80), rng.random() ** 1.5)
        if cy < 60:
            c = mix(c, (255, 190, 110), 0.35)
        tw.line([(cx - ln * math.cos(ang), cy - ln * math.sin(ang)),
                 (cx + ln * math.cos(ang), cy + ln * math.sin(ang))],
                fill=cc(c))
    # embers rising
    em = SSMask()
    for _ in range(40):
        x = 112 + rng.gauss(0, 14)
        y = 50 - rng.random() ** 0.7 * 45
        em.ellipse(x, y, 0.6, 0.6)
    emk = em.get()
    img = glow(img, emk, (255, 140, 40), 1.5, 2.0)
    img = ImageChops.screen(img, tint_mask(emk, (255, 220, 120)))

    # dragons
    for (ox, oy, s, flip, wing, rot, col) in [
            (46, 40, 0.2, False, -0.3, -0.1, (120, 50, 95)),
            (300, 78, 0.17, True, 0.6, 0.0, (130, 60, 100)),
            (238, 84, 0.95, True, 0.1, 0.12, (30, 10, 30))]:
        dn, df = dragon_mask(ox, oy, s, flip, wing, rot)
        paint(img, df, mix(col, (90, 40, 70), 0.3))
        paint(img, dn, col)
        if s > 0.5:
            r1 = ImageChops.subtract(dn, shift(dn, -1, -1))
            r2 = ImageChops.subtract(df, shift(df, -1, -1))
            img = ImageChops.screen(img, tint_mask(r1, (255, 140, 60)))
            img = ImageChops.screen(img, tint_mask(scale_mask(r2, 0.7),
                                                   (255, 120, 60)))
            # glowing eye
            eye = SSMask()
            ex_, ey_ = 43.0, -18.2
            ex_, ey_ = (ex_ * math.cos(rot) - ey_ * math.sin(rot),
                        ex_ * math.sin(rot) + ey_ * math.cos(rot))
            eye.ellipse(ox + (-ex_ if flip else ex_) * s, oy + ey_ * s,
                        0.9, 0.7)
            ek = eye.get()
            img = glow(img, ek, (255, 220, 60), 1.5, 2.5)
            paint(img, ek, (255, 255, 160))
    return img


# ---------------------------------------------------------------------------
# ERDO - midnight forest with the moon
# ---------------------------------------------------------------------------

def make_erdo():
    rng = random.Random(2202)
    nz = Noise(22)
    moon = (226, 50)
    lake = 150

    def sky(x, y):
        t = y / float(lake)
        c = ramp([(0, (2, 4, 20)), (0.5, (10, 20, 60)), (0.85, (25, 50, 100)),
                  (1, (45, 75, 120))], t)
        dx = x - moon[0]
        dy = y - moon[1]
        d = math.sqrt(dx * dx + dy * dy)
        g = math.exp(-max(0.0, d - 24) / 45.0)
        c = (c[0] + 120 * g * 0.55, c[1] + 140 * g * 0.6, c[2] + 160 * g * 0.6)
        n = nz.fbm(x / 80.0, y / 12.0, 5)
        cov = smoothstep(0.55, 0.75, n) * (0.4 + 0.6 * g)
        cloud = mix((30, 40, 80), (200, 210, 235), g)
        return mix(c, cloud, cov * 0.8)

    img = field(W, H, sky)
    stars(img, rng, 500, lake - 20, big=0.92)
    # moon
    mm = SSMask()
    mm.ellipse(moon[0], moon[1], 24, 24)
    mmask = mm.get()

    def moon_px(x, y):
        dx = (x - moon[0]) / 24.0
        dy = (y - moon[1]) / 24.0
        n = nz.fbm(x / 9.0 + 40, y / 9.0 + 40, 4)
        maria = smoothstep(0.5, 0.65, n)
        c = mix((255, 250, 225), (180, 185, 190), maria * 0.7)
        limb = max(0.0, 1 - (dx * dx + dy * dy))
        k = 0.75 + 0.25 * limb ** 0.5
        # light from the left
        k *= 1.0 - 0.25 * max(0.0, dx + 0.3)
        return (c[0] * k, c[1] * k, c[2] * k)

    img = glow(img, mmask, (160, 190, 255), 10, 1.3)
    img = glow(img, mmask, (200, 220, 255), 3, 1.0)
    mimg = field(W, H, lambda x, y: moon_px(x, y)
                 if abs(x - moon[0]) < 26 and abs(y - moon[1]) < 26
                 else (0, 0, 0))
    # craters: a shaded pit with a bright rim on the far side
    mpx = mimg.load()
    for _ in range(16):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0, 18) ** 1.0
        ccx = moon[0] + math.cos(a) * r
        ccy = moon[1] + math.sin(a) * r
        cr = rng.uniform(1.2, 3.4)
        for yy in range(int(ccy - cr - 2), int(ccy + cr + 3)):
            for xx in range(int(ccx - cr - 2), int(ccx + cr + 3)):
                dd = math.hypot(xx - ccx, yy - ccy) / cr
                if dd > 1.25:
                    continue
                c = mpx[xx, yy]
                if dd < 1.0:
                    # inside: darker towards the lit (left) wall
                    k = 0.86 + 0.1 * ((xx - ccx) / cr)
                    c = (c[0] * k, c[1] * k, c[2] * k)
                elif xx > ccx:
                    c = mix(c, (255, 255, 245), 0.35 * (1.25 - dd) * 4)
                mpx[xx, yy] = cc(c)
    paint(img, mmask, mimg)

    # distant mountains
    m = SSMask()
    m.poly(ridge_poly(rng, -2, W + 2, 112, 118, 22, bottom=lake + 1))
    paint(img, m.get(), vgrad(W, H, [(0, (40, 60, 105)), (1, (60, 85, 125))],
                              85, lake))
    # forest layers
    forest_rows = [(126, 8, 20, (32, 50, 92), 70),
             (137, 12, 30, (18, 30, 66), 46),
             (lake + 1, 25, 70, (5, 9, 24), 0)]
    for li, (base, hmin, hmax, col, _) in enumerate(forest_rows):
        fm = SSMask()
        fm.rect(0, base - 2, W, lake + 1)
        x = -6
        while x < W + 6:
            if li == 2 and 70 < x < 250:
                h = rng.uniform(4, 10) if 95 < x < 230 else rng.uniform(
                    hmin * 0.6, hmax * 0.6)
                if 100 < x < 225:
                    x += rng.uniform(3, 7)
                    bw = rng.uniform(2.5, 5)
                    fm.ellipse(x, base + 1, bw, rng.uniform(1, 2.6))
                    continue
            else:
                h = rng.uniform(hmin, hmax)
            fm.poly(pine_poly(rng, x, base + 1, h))
            x += rng.uniform(3, 8) if li < 2 else rng.uniform(7, 14)
        fmask = fm.get()
        top_col = mix(col, (90, 110, 160), 0.25 if li < 2 else 0.1)
        paint(img, fmask, vgrad(W, H, [(0, top_col), (1, col)],
                                base - hmax, base))
        # moonlight on the tree tips (right side of the moon -> left light)
        tip = ImageChops.subtract(fmask, shift(fmask, 1, 1))
        img = ImageChops.screen(img, tint_mask(scale_mask(tip, 0.35 if li < 2
                                                          else 0.5),
                                               (130, 160, 220)))
        if li < 2:
            mist = Image.new("L", (W, H), 0)
            dm = ImageDraw.Draw(mist)
            for y in range(base - 14, base + 6):
                for xx in range(0, W, 1):
                    v = nz.fbm(xx / 30.0 + li * 10, y / 4.0, 2)
                    a = math.exp(-((y - base + 2) / 5.0) ** 2) * v
                    dm.point((xx, y), fill=int(120 * a))
            img = ImageChops.screen(img, tint_mask(mist, (110, 130, 170)))

    # lake: reflection with ripples
    src = img.copy()
    spx = src.load()
    px = img.load()
    for y in range(lake, H):
        depth = (y - lake) / float(H - lake)
        for x in range(W):
            ripple = math.sin(y * 1.3 + nz.n(x / 14.0, y / 3.0) * 6.0)
            sx = x + int(round(ripple * (0.6 + 2.5 * depth)))
            sy = lake - (y - lake) * 1.25 - 1 + ripple * depth * 2.5
            sy = int(max(0, min(lake - 1, sy)))
            sx = max(0, min(W - 1, sx))
            r, g, b = spx[sx, sy]
            k = 0.62 - 0.15 * depth
            c = (r * k + 3, g * k + 6, b * k + 16)
            # glitter under the moon
            dxm = abs(x - moon[0]) / (12 + 40 * depth)
            if dxm < 1.0 and ripple > 0.55:
                c = mix(c, (230, 235, 255), (1 - dxm) * 0.75)
            px[x, y] = cc(c)
    # shore line
    sl = ImageDraw.Draw(img)
    sl.line([(0, lake), (W, lake)], fill=(30, 45, 80))

    # foreground reeds and big trees at the edges
    fg = SSMask()
    for x0, h in ((8, 190), (36, 140), (300, 180), (284, 120)):
        fg.poly(pine_poly(rng, x0, 212, h, 0.34, tiers=10))
    for _ in range(60):
        x = rng.choice([rng.uniform(0, 90), rng.uniform(235, 320)])
        h = rng.uniform(8, 26)
        bend = rng.uniform(-4, 4)
        fg.line([(x, 201), (x + bend * 0.4, 200 - h * 0.6),
                 (x + bend, 200 - h)], 0.9)
    fgm = fg.get()
    paint(img, fgm, (2, 3, 10))
    rimf = ImageChops.subtract(fgm, shift(fgm, -1, 0))
    img = ImageChops.screen(img, tint_mask(scale_mask(rimf, 0.35),
                                           (120, 150, 210)))
    # fireflies
    ff = SSMask()
    for _ in range(26):
        ff.ellipse(rng.uniform(20, 300), rng.uniform(120, 195), 0.7, 0.7)
    ffm = ff.get()
    img = glow(img, ffm, (200, 255, 80), 2.5, 2.5)
    img = ImageChops.screen(img, tint_mask(ffm, (240, 255, 180)))
    # an owl on the left tree
    ow = SSMask()
    ow.ellipse(44, 108, 4.2, 6)
    ow.ellipse(44, 101.5, 3.6, 3.2)
    ow.poly([(41, 99.5), (41.5, 96.5), (43, 99)])
    ow.poly([(47, 99.5), (46.5, 96.5), (45, 99)])
    owm = ow.get()
    paint(img, owm, (6, 8, 18))
    eyes = SSMask()
    eyes.ellipse(42.6, 101.5, 0.8, 0.8)
    eyes.ellipse(45.4, 101.5, 0.8, 0.8)
    ek = eyes.get()
    img = glow(img, ek, (255, 200, 40), 1.2, 2.0)
    paint(img, ek, (255, 230, 100))
    return img


# ---------------------------------------------------------------------------
# KALOZ - the pirate ship
# ---------------------------------------------------------------------------

def ship_masks(ox, oy, s, rng, flag=True):
    """Return dict of masks for a three-masted ship, bow to the left."""
    def T(x, y):
        return (ox + x * s, oy + y * s)

    hull = SSMask()
    hull_pts = [(-96, -28), (-84, -22), (-60, -18), (-20, -16), (24, -16),
                (46, -22), (50, -36), (80, -38), (83, -34), (78, -10),
                (64, 8), (-52, 10), (-80, -8)]
    hull.poly([T(*p) for p in hull_pts])
    trim = SSMask()
    trim.line([T(-94, -27), T(-84, -20), T(-60, -16), T(-20, -14), T(24, -14),
               T(46, -20), T(50, -34), T(81, -36)], 1.4 * s)
    trim.line([T(-76, -4), T(-20, 0), T(40, -1), T(74, -8)], 0.9 * s)
    trim.line([T(48, -27), T(80, -29)], 0.7 * s)
    ports = SSMask()
    lit = SSMask()
    for i in range(8):
        px_ = -60 + i * 14
        ports.rect(*T(px_, -10), *T(px_ + 5, -5))
        if i % 3 == 1:
            lit.rect(*T(px_ + 1, -9), *T(px_ + 4, -6))
    for i in range(4):
        lit.rect(*T(55 + i * 6, -33), *T(58.5 + i * 6, -29))
    lit.ellipse(*T(86, -44), 1.6 * s, 2.0 * s)
    spars = SSMask()
    spars.line([T(-90, -28), T(-132, -50)], 1.8 * s)        # bowsprit
    spars.line([T(82, -36), T(86, -42)], 0.9 * s)           # lantern post
    masts = [(-48, -138), (2, -156), (46, -124)]
    for mx, top in masts:
        spars.line([T(mx, -14), T(mx, top)], 2.4 * s)
    sails = []
    sail_rows = {0: [(-128, -104, 18), (-98, -70, 24), (-64, -30, 28)],
                 1: [(-146, -120, 21), (-114, -82, 27), (-76, -30, 32)],
                 2: [(-116, -96, 15), (-90, -64, 19), (-58, -30, 22)]}
    order = [2, 0, 1]          # far mast first
    for mi in order:
        mx, top = masts[mi]
        for (ya, yb, half) in sail_rows[mi]:
            spars.line([T(mx - half - 3, ya), T(mx + half + 3, ya)], 1.5 * s)
            sm_ = SSMask()
            bulge = (yb - ya) * 0.14
            steps = 10
            pts = [T(mx - half, ya), T(mx + half, ya)]
            for k in range(1, steps + 1):
                v = k / float(steps)
                pts.append(T(mx + half + 1 - 5 * math.sin(math.pi * v),
                             ya + (yb - ya) * v))
            for k in range(1, 10):
                u = k / 10.0
                pts.append(T(mx + half + 1 - (2 * half + 2) * u,
                             yb + bulge * math.sin(math.pi * u)))
            for k in range(steps, 0, -1):
                v = k / float(steps)
                pts.append(T(mx - half - 1 - 5 * math.sin(math.pi * v),
                             ya + (yb - ya) * v))
            sm_.poly(pts)
            xs = [p[0] for p in pts]
            ys = [p[1] for p in pts]
            sails.append((sm_.get(), (min(xs), min(ys)), (max(xs), max(ys))))
    # jibs
    jibs = []
    for (a, b, c) in [((-130, -49), (-48, -128), (-66, -30)),
                      ((-110, -40), (-48, -100), (-70, -24))]:
        jm = SSMask()
        mid = ((a[0] + c[0]) / 2 - 2, (a[1] + c[1]) / 2 + 4)
        pts = [T(*a), T(*b), T(*c), T(*mid)]
        jm.poly(pts)
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        jibs.append((jm.get(), (min(xs), min(ys)), (max(xs), max(ys))))
    # rigging
    rig = SSMask()
    for mx, top in masts:
        for end in ((-88, -26), (80, -36), (mx - 22, -16), (mx + 22, -16)):
            rig.line([T(mx, top + 4), T(*end)], 0.35 * s)
    rig.line([T(-48, -136), T(2, -154)], 0.35 * s)
    rig.line([T(2, -154), T(46, -122)], 0.35 * s)
    rig.line([T(-132, -50), T(-48, -136)], 0.35 * s)
    # ratlines: little ladders beside the masts
    for mx, top in masts:
        for k in range(6):
            y = -20 - k * 4
            rig.line([T(mx - 12 + k * 1.2, y), T(mx - 2, y)], 0.3 * s)
    # flag
    fl = SSMask()
    skull = SSMask()
    fx, fy = masts[1][0], masts[1][1]
    if flag:
        spars.line([T(fx, fy), T(fx, fy - 22)], 1.0 * s)
        fy -= 22
        pts_top = []
        pts_bot = []
        for k in range(9):
            u = k / 8.0
            wv = math.sin(u * 5.0) * 2.2 * u
            pts_top.append(T(fx - 1 - 26 * u, fy + wv))
            pts_bot.append(T(fx - 1 - 26 * u, fy + 16 + wv))
        fl.poly(pts_top + list(reversed(pts_bot)))
        cx, cy = T(fx - 13, fy + 7.5)
        skull.ellipse(cx, cy - 1.0 * s, 3.2 * s, 3.0 * s)
        skull.rect(cx - 1.7 * s, cy, cx + 1.7 * s, cy + 2.8 * s)
        skull.line([(cx - 6 * s, cy + 1.5 * s), (cx + 6 * s, cy + 6.5 * s)],
                   1.2 * s)
        skull.line([(cx + 6 * s, cy + 1.5 * s), (cx - 6 * s, cy + 6.5 * s)],
                   1.2 * s)
        # eye holes
        skull.ellipse(cx - 1.2 * s, cy - 1.2 * s, 0.9 * s, 0.9 * s, fill=0)
        skull.ellipse(cx + 1.2 * s, cy - 1.2 * s, 0.9 * s, 0.9 * s, fill=0)
    return dict(hull=hull.get(), trim=trim.get(), ports=ports.get(),
                lit=lit.get(), spars=spars.get(), sails=sails, jibs=jibs,
                rig=rig.get(), flag=fl.get(), skull=skull.get())


def sail_fill(bbox, light_left=True, base=(250, 232, 195),
              shadow=(150, 105, 95), warm=(255, 175, 110)):
    (x0, y0), (x1, y1) = bbox

    def f(x, y):
        if x < x0 - 2 or x > x1 + 2 or y < y0 - 2 or y > y1 + 4:
            return (0, 0, 0)
        u = max(0.0, min(1.0, (x - x0) / max(1.0, x1 - x0)))
        v = max(0.0, min(1.0, (y - y0) / max(1.0, y1 - y0)))
        if not light_left:
            u = 1 - u
        k = 0.35 + 0.65 * math.sin(math.pi * (0.15 + 0.7 * (1 - u))) ** 1.5
        k *= 0.85 + 0.15 * math.sin(math.pi * v)
        c = mix(shadow, base, k)
        return mix(c, warm, (1 - u) * 0.5)
    return f


def make_kaloz():
    rng = random.Random(3303)
    nz = Noise(33)
    hz = 120
    sun = (64, hz)

    def sky(x, y):
        t = y / float(hz)
        c = ramp([(0, (30, 18, 70)), (0.4, (110, 45, 110)),
                  (0.75, (235, 110, 90)), (1, (255, 205, 120))], t)
        n = nz.fbm(x / 90.0, y / 7.0, 5)
        cov = smoothstep(0.5, 0.7, n)
        cl = mix((90, 30, 80), (255, 160, 110), t)
        c = mix(c, cl, cov * 0.75)
        dx = x - sun[0]
        dy = (y - sun[1]) * 1.8
        d = math.sqrt(dx * dx + dy * dy)
        g = math.exp(-d / 38.0)
        return (c[0] + 255 * g * 0.7, c[1] + 210 * g * 0.6,
                c[2] + 130 * g * 0.4)

    def sea(x, y):
        z = (y - hz + 1.5)
        t = z / float(H - hz)
        c = ramp([(0, (150, 70, 90)), (0.15, (70, 40, 90)), (0.5, (25, 25, 75)),
                  (1, (10, 15, 50))], t)
        u = (x - 160) * 2.2 / z
        v = 1100.0 / z
        w = nz.fbm(u + 50, v, 4)
        fade = smoothstep(0.0, 0.12, t)
        w = 0.5 + (w - 0.5) * fade
        c = mix(c, (0, 0, 20), max(0.0, 0.5 - w) * 1.1)
        hi = smoothstep(0.54, 0.68, w)
        c = mix(c, mix((240, 140, 120), (110, 80, 160), min(1.0, t * 2)),
                hi * 0.5)
        # sun glitter column
        spread = 6 + t * 55
        dxs = abs(x - sun[0]) / spread
        if dxs < 1.3:
            a = max(0.0, 1 - dxs / 1.3)
            sp = smoothstep(0.5, 0.68, w)
            c = mix(c, (255, 210, 130), a * a * (0.35 + 0.65 * sp))
        return c

    img = field(W, H, lambda x, y: sky(x, y) if y < hz else sea(x, y))
    stars(img, rng, 60, 35, big=0.99)
    sm = SSMask()
    sm.ellipse(sun[0], sun[1], 16, 16)
    sm.rect(0, hz, W, H, fill=0)
    smk = sm.get()
    img = glow(img, smk, (255, 190, 110), 7, 1.2)

    def sunpx(x, y):
        t = (y - (hz - 16)) / 16.0
        c = ramp([(0, (255, 250, 200)), (1, (255, 160, 70))], t)
        if int(y) in (hz - 3, hz - 6, hz - 8):
            c = mix(c, (255, 130, 90), 0.6)
        return c
    paint(img, smk, field(W, H, lambda x, y: sunpx(x, y)
                           if abs(x - sun[0]) < 18 and hz - 18 < y < hz
                           else (0, 0, 0)))
    # distant island
    isl = SSMask()
    isl.poly([(-4, hz + 0.5), (6, hz - 5), (18, hz - 8), (30, hz - 4),
              (42, hz + 0.5)])
    isl.line([(20, hz - 7), (21, hz - 17), (23, hz - 22)], 0.8)
    for a in range(5):
        ang = -2.6 + a * 0.9
        isl.line([(23, hz - 22), (23 + 6 * math.cos(ang),
                                  hz - 22 + 4 * math.sin(ang) + 2)], 0.7)
    paint(img, isl.get(), (90, 40, 75))

    # ship
    ship_x, ship_y, ship_s = 198, 157, 0.85
    S = ship_masks(ship_x, ship_y, ship_s, rng)
    # reflection (first, on the water)
    refl = Image.new("RGB", (W, H), (0, 0, 0))
    ref_mask = Image.new("L", (W, H), 0)
    paint(refl, S["hull"], (40, 20, 25))
    ref_mask = ImageChops.lighter(ref_mask, S["hull"])
    for sm_, a, b in S["sails"] + S["jibs"]:
        paint(refl, sm_, (170, 110, 100))
        ref_mask = ImageChops.lighter(ref_mask, sm_)
    flipped = refl.transpose(Image.FLIP_TOP_BOTTOM)
    fmask = ref_mask.transpose(Image.FLIP_TOP_BOTTOM)
    # move so that waterline (y=166) mirrors
    wl = int(ship_y + 7 * ship_s)
    off = 2 * wl - H
    fr = Image.new("RGB", (W, H))
    fr.paste(flipped, (0, off))
    fm = Image.new("L", (W, H), 0)
    fm.paste(fmask, (0, off))
    # ripple the reflection
    rr = Image.new("RGB", (W, H))
    rm = Image.new("L", (W, H), 0)
    for y in range(wl, H):
        dx = int(round(math.sin(y * 1.7) * (1 + (y - wl) * 0.08)))
        rr.paste(fr.crop((0, y, W, y + 1)), (dx, y))
        rm.paste(fm.crop((0, y, W, y + 1)), (dx, y))
    rm = ImageChops.multiply(rm, field(W, H, lambda x, y: (
        (200 + 55 * math.sin(x * 0.3 + y * 2.1)) *
        max(0.0, 1 - (y - wl) / 45.0),) * 3).convert("L"))
    img.paste(rr, (0, 0), scale_mask(rm, 0.4))

    wood = vgrad(W, H, [(0, (120, 60, 30)), (0.5, (80, 38, 22)),
                        (1, (40, 18, 15))], 120, 170)
    wpx = wood.load()
    for y in range(110, 175):
        if y % 3 == 0:
            for x in range(W):
                r, g, b = wpx[x, y]
                wpx[x, y] = (int(r * 0.7), int(g * 0.7), int(b * 0.7))
    for x in range(W):
        k = 1.0 + 0.25 * max(0.0, (160 - x) / 120.0)
        for y in range(110, 175):
            r, g, b = wpx[x, y]
            wpx[x, y] = cc((r * k, g * k, b * k))
    paint(img, S["hull"], wood)
    paint(img, S["trim"], (220, 160, 60))
    paint(img, S["ports"], (25, 10, 8))
    img = glow(img, S["lit"], (255, 170, 60), 2.5, 2.0)
    paint(img, S["lit"], (255, 230, 130))
    paint(img, S["rig"], (50, 25, 30))
    paint(img, S["spars"], (70, 35, 25))
    for sm_, a, b in S["jibs"] + S["sails"]:
        paint(img, sm_, field(W, H, sail_fill((a, b))))
        seams = SSMask()
        for k in range(1, 4):
            x = a[0] + (b[0] - a[0]) * k / 4.0
            seams.line([(x, a[1]), (x + 1.5, b[1])], 0.35)
        sk = ImageChops.multiply(seams.get(), sm_)
        paint(img, scale_mask(sk, 0.3), (110, 70, 60))
        edge = ImageChops.subtract(sm_, sm_.filter(ImageFilter.MinFilter(3)))
        paint(img, scale_mask(edge, 0.55), (120, 75, 65))
    paint(img, S["flag"], (15, 10, 15))
    paint(img, S["skull"], (240, 235, 220))
    # bow wave / foam
    foam = SSMask()
    for _ in range(60):
        f = rng.random() ** 2
        x = ship_x - 80 * ship_s + f * 150 * ship_s
        y = ship_y + 8 * ship_s - (1 - f) * 6 * ship_s + rng.gauss(0, 1.0)
        foam.ellipse(x, y, rng.uniform(0.5, 2.0) * (1.3 - f), 0.5)
    fmk = foam.get()
    img = ImageChops.screen(img, tint_mask(scale_mask(fmk, 0.7),
                                           (255, 220, 200)))
    # seagulls
    gull = SSMask()
    for (gx, gy, gs) in [(110, 40, 3.2), (128, 52, 2.4), (96, 60, 2.0),
                         (260, 30, 2.6)]:
        gull.line([(gx - gs, gy - gs * 0.3), (gx - gs * 0.45, gy - gs * 0.5),
                   (gx, gy)], 0.7)
        gull.line([(gx, gy), (gx + gs * 0.45, gy - gs * 0.5),
                   (gx + gs, gy - gs * 0.3)], 0.7)
    paint(img, gull.get(), (40, 20, 45))
    return img


# ---------------------------------------------------------------------------
# VIHAR - storm at sea
# ---------------------------------------------------------------------------

def bolt_points(rng, a, b, disp, depth, out, branches, bdepth=0):
    if depth == 0:
        out.append(b)
        return
    mx = (a[0] + b[0]) / 2 + rng.uniform(-disp, disp)
    my = (a[1] + b[1]) / 2 + rng.uniform(-disp * 0.3, disp * 0.3)
    m = (mx, my)
    bolt_points(rng, a, m, disp * 0.55, depth - 1, out, branches, bdepth)
    if bdepth < 2 and depth >= 3 and rng.random() < 0.45:
        ang = math.atan2(b[1] - a[1], b[0] - a[0]) + rng.choice((-1, 1)) * \
            rng.uniform(0.4, 0.9)
        ln = math.hypot(b[0] - a[0], b[1] - a[1]) * rng.uniform(0.5, 0.9)
        e = (mx + math.cos(ang) * ln, my + math.sin(ang) * ln)
        br = [m]
        bolt_points(rng, m, e, disp * 0.5, depth - 1, br, branches,
                    bdepth + 1)
        branches.append((br, bdepth + 1))
    bolt_points(rng, m, b, disp * 0.55, depth - 1, out, branches, bdepth)


def make_vihar():
    rng = random.Random(4404)
    nz = Noise(44)
    hz = 108
    strike = (196, hz)
    flash = (205, 40)

    def sky(x, y):
        wx = nz.fbm(x / 60.0, y / 40.0, 3) * 3.0
        n = nz.fbm(x / 55.0 + wx, y / 22.0 + wx * 0.6, 5)
        t = y / float(hz)
        base = ramp([(0, (14, 16, 24)), (0.6, (35, 42, 50)),
                     (1, (70, 80, 85))], t)
        cl = mix((10, 12, 18), (110, 118, 125), n)
        c = mix(base, cl, 0.75)
        dx = x - flash[0]
        dy = (y - flash[1]) * 1.3
        d = math.sqrt(dx * dx + dy * dy)
        g = math.exp(-d / 70.0) * (0.35 + n)
        c = (c[0] + 140 * g, c[1] + 130 * g, c[2] + 190 * g)
        return mix(c, (40, 70, 60), 0.12 * (1 - n))

    def sea(x, y):
        z = (y - hz + 1.0)
        t = z / float(H - hz)
        c = ramp([(0, (60, 75, 80)), (0.2, (25, 45, 50)), (1, (8, 22, 28))], t)
        u = (x - 160) / z * 10.0
        v = 400.0 / z
        w = nz.fbm(u / 22.0 + 10, v / 3.0, 4)
        w2 = math.sin(u * 0.05 + v * 0.9 + w * 6)
        c = mix(c, (2, 8, 12), max(0.0, 0.5 - w) * 0.9)
        foam = smoothstep(0.62, 0.75, w) * (0.5 + 0.5 * w2)
        c = mix(c, (170, 190, 195), foam * 0.7)
        dxs = abs(x - strike[0]) / (4 + t * 40)
        if dxs < 1.0:
            c = mix(c, (200, 200, 255), (1 - dxs) ** 2 * 0.6 *
                    smoothstep(0.45, 0.65, w))
        return c

    img = field(W, H, lambda x, y: sky(x, y) if y < hz else sea(x, y))

    # lightning
    main = [(flash[0] + 10, -2)]
    branches = []
    bolt_points(rng, (flash[0] + 10, -2), strike, 34, 7, main, branches)
    bm = SSMask()
    bm.line(main, 1.4)
    thin = SSMask()
    for br, lvl in branches:
        thin.line(br, 0.8 if lvl == 1 else 0.5)
    bmask = bm.get()
    tmask = thin.get()
    skym = Image.new("L", (W, H), 0)
    ImageDraw.Draw(skym).rectangle([0, 0, W, hz - 1], fill=255)
    tmask = ImageChops.multiply(tmask, skym)
    bmask = ImageChops.multiply(bmask, skym)
    allb = ImageChops.lighter(bmask, scale_mask(tmask, 0.7))
    img = glow(img, allb, (120, 110, 255), 14, 1.6)
    img = glow(img, allb, (170, 170, 255), 5, 1.6)
    img = glow(img, allb, (220, 220, 255), 1.5, 1.5)
    img = ImageChops.screen(img, tint_mask(allb, (255, 255, 255)))

    # wave rows
    rows = [(hz + 14, 3.5, 0.11, (40, 62, 66), (14, 30, 36)),
            (hz + 34, 7.0, 0.07, (42, 75, 76), (10, 26, 32)),
            (hz + 62, 12.0, 0.05, (50, 92, 90), (8, 22, 28))]
    foam_layer = SSMask()
    for ri, (yb, amp, freq, ctop, cbot) in enumerate(rows):
        pts = []
        crest = []
        ph = rng.uniform(0, 6)
        for xi in range(-4, W + 5, 2):
            s = (math.sin(xi * freq + ph) * 0.7 +
                 math.sin(xi * freq * 2.3 + ph * 1.7) * 0.3)
            crest_h = ((s + 1) / 2) ** 2.5
            y = yb - amp * 1.6 * crest_h - \
                amp * 0.5 * nz.n(xi / 25.0, ri * 7.0)
            pts.append((xi, y))
            crest.append((xi, y, crest_h * 2 - 1))
        m = SSMask()
        m.poly(pts + [(W + 5, H), (-4, H)])
        mk = m.get()
        paint(img, scale_mask(mk, 0.9), vgrad(W, H, [(0, ctop), (1, cbot)],
                                              int(yb - amp), int(yb + 30)))
        for xi, y, s in crest:
            if s > 0.55:
                for _ in range(3 + ri * 2):
                    foam_layer.ellipse(xi + rng.uniform(-2, 2),
                                       y + rng.uniform(-1.0, 2.0 + ri),
                                       rng.uniform(0.4, 0.9 + ri * 0.4),
                                       rng.uniform(0.3, 0.7))
    fk = foam_layer.get()
    img = ImageChops.screen(img, tint_mask(scale_mask(fk, 0.85),
                                           (200, 215, 220)))

    # ship tossed on the middle row
    ship = SSMask()
    ang = -0.28
    cx, cy = 96, hz + 30

    def R(x, y):
        return (cx + x * math.cos(ang) - y * math.sin(ang),
                cy + x * math.sin(ang) + y * math.cos(ang))
    ship.poly([R(-22, -4), R(-14, 0), R(14, 0), R(22, -7), R(25, -7),
               R(22, 3), R(-16, 4)])
    ship.line([R(-2, -1), R(-2, -36)], 1.2)
    ship.line([R(12, -2), R(12, -26)], 1.0)
    ship.line([R(-22, -4), R(-36, -12)], 0.8)
    sail = SSMask()
    sail.poly([R(-12, -32), R(8, -32), R(10, -26), R(6, -10), R(-11, -8),
               R(-14, -20)])
    sail.poly([R(13, -24), R(22, -22), R(19, -8), R(13, -8)])
    sail.poly([R(-4, -34), R(-30, -12), R(-6, -12)])
    paint(img, ship.get(), (10, 10, 14))
    sk = sail.get()
    paint(img, sk, field(W, H, lambda x, y: mix(
        (60, 64, 70), (150, 150, 170), max(0.0, min(1.0, (x - 70) / 40.0)))
        if 50 < x < 140 and 80 < y < 150 else (0, 0, 0)))
    lamp = SSMask()
    lamp.ellipse(*R(23, -10), 0.9, 0.9)
    lk = lamp.get()
    img = glow(img, lk, (255, 180, 60), 2.5, 2.5)
    paint(img, lk, (255, 240, 150))
    # front waves over the ship hull
    m = SSMask()
    pts = []
    for xi in range(-4, W + 5, 2):
        y = hz + 40 - 5 * math.sin(xi * 0.09 + 1.0) - 3 * nz.n(xi / 15.0, 3)
        pts.append((xi, y))
    m.poly(pts + [(W + 5, hz + 52), (-4, hz + 52)])
    mk = m.get()
    paint(img, scale_mask(mk, 0.85), vgrad(W, H, [(0, (40, 74, 76)),
                                                  (1, (12, 28, 34))],
                                           hz + 30, hz + 60))

    # big foreground wave with curl on the right
    fw = SSMask()
    pts = []
    for xi in range(-4, W + 5, 2):
        u = xi / float(W)
        y = 178 - 36 * smoothstep(0.35, 0.95, u) + 4 * math.sin(xi * 0.07)
        pts.append((xi, y))
    fw.poly(pts + [(W + 5, H), (-4, H)])
    fwm = fw.get()

    def fwave(x, y):
        u = x / float(W)
        top = 178 - 36 * smoothstep(0.35, 0.95, u) + 4 * math.sin(x * 0.07)
        d = (y - top) / 30.0
        c = ramp([(0, (90, 150, 140)), (0.25, (35, 85, 85)),
                  (1, (5, 20, 26))], d)
        streak = nz.fbm(x / 6.0, y / 18.0, 3)
        c = mix(c, (140, 190, 185), smoothstep(0.62, 0.8, streak) * 0.5 *
                max(0.0, 1 - d))
        return c
    paint(img, fwm, field(W, H, lambda x, y: fwave(x, y) if y > 130
                          else (0, 0, 0)))
    # foam streaks running along the face of the big wave
    streaks = SSMask()

    def ftop(xi):
        u = xi / float(W)
        return 178 - 36 * smoothstep(0.35, 0.95, u) + 4 * math.sin(xi * 0.07)
    for k in range(7):
        off = 1.5 + k * 3.2 + k * k * 0.35
        seg = []
        for xi in range(-4, W + 5, 2):
            on = nz.n(xi / 12.0 + k * 13.0, k * 3.1) > 0.42 + k * 0.03
            if on:
                seg.append((xi, ftop(xi) + off + 1.2 * math.sin(xi * 0.2 + k)))
            elif len(seg) > 1:
                streaks.line(seg, 0.6 if k else 1.2, fill=255 - k * 25)
                seg = []
            else:
                seg = []
        if len(seg) > 1:
            streaks.line(seg, 0.6 if k else 1.2, fill=255 - k * 25)
    stk = ImageChops.multiply(streaks.get(), fwm)
    img = ImageChops.screen(img, tint_mask(scale_mask(stk, 0.6),
                                           (190, 220, 215)))
    spray = SSMask()
    for _ in range(450):
        xi = rng.uniform(60, W)
        u = xi / float(W)
        top = 178 - 36 * smoothstep(0.35, 0.95, u) + 4 * math.sin(xi * 0.07)
        yy = top + rng.gauss(0, 2.0) - rng.random() ** 3 * 12 * u
        spray.ellipse(xi, yy, rng.uniform(0.3, 1.2), rng.uniform(0.3, 0.9))
    spk = spray.get()
    img = glow(img, spk, (140, 170, 190), 2, 0.8)
    img = ImageChops.screen(img, tint_mask(spk, (225, 235, 240)))

    # rain
    rain = Image.new("L", (W, H), 0)
    dr = ImageDraw.Draw(rain)
    for _ in range(750):
        x = rng.uniform(-30, W)
        y = rng.uniform(-10, H)
        ln = rng.uniform(5, 13)
        dr.line([(x, y), (x + ln * 0.35, y + ln)],
                fill=rng.randint(20, 65))
    rain = rain.filter(ImageFilter.GaussianBlur(0.4))
    img = ImageChops.screen(img, tint_mask(rain, (200, 210, 230)))
    return img


# ---------------------------------------------------------------------------
# LIGET - autumn grove
# ---------------------------------------------------------------------------

LEAF_PALETTES = [
    [(200, 50, 20), (230, 90, 25), (170, 30, 20), (240, 140, 40)],
    [(240, 180, 40), (230, 140, 30), (250, 210, 80), (200, 120, 20)],
    [(220, 110, 20), (190, 70, 20), (245, 160, 40), (150, 60, 20)],
    [(170, 40, 40), (210, 70, 40), (130, 30, 30), (230, 120, 50)],
    [(200, 170, 50), (150, 140, 40), (230, 190, 70), (120, 110, 40)],
]


def draw_tree(img, rng, x, base, h, spread, pal, trunk_w, light=(-0.7, -0.7),
              haze=0.0, haze_col=(230, 200, 160)):
    d = ImageDraw.Draw(img)
    tm = SSMask()
    # trunk
    tw = trunk_w
    tm.poly([(x - tw, base + 2), (x - tw * 0.5, base - h * 0.55),
             (x + tw * 0.5, base - h * 0.55), (x + tw, base + 2)])
    # branches
    ends = []
    for i in range(7):
        a = -math.pi / 2 + rng.uniform(-1.1, 1.1)
        sy = base - h * rng.uniform(0.35, 0.6)
        ln = min(h * rng.uniform(0.25, 0.45), spread * rng.uniform(0.6, 0.85))
        mx = x + math.cos(a) * ln * 0.5
        my = sy + math.sin(a) * ln * 0.5
        ex = x + math.cos(a) * ln
        ey = sy + math.sin(a) * ln
        tm.line([(x, sy), (mx + rng.uniform(-2, 2), my), (ex, ey)],
                max(0.6, tw * 0.45))
        ends.append((ex, ey))
    tmk = tm.get()
    bark = (70, 45, 35)
    tfill = field(W, H, lambda xx, yy: mix(
        mix(bark, (150, 110, 80), max(0.0, min(1.0, (x - xx) / (tw * 1.6) +
                                               0.5)) *
            (0.6 + 0.4 * math.sin(yy * 0.8 + xx * 0.3))),
        haze_col, haze)
        if abs(xx - x) < h * 0.6 and base - h * 1.1 < yy < base + 4
        else (0, 0, 0))
    paint(img, tmk, tfill)
    # canopy
    cx, cy = x, base - h * 0.72
    rx, ry = spread, h * 0.4
    n_clusters = int(30 + spread * 1.4)
    for _ in range(n_clusters):
        a = rng.uniform(0, 2 * math.pi)
        r = math.sqrt(rng.random())
        kx = cx + math.cos(a) * rx * r
        ky = cy + math.sin(a) * ry * r
        kr = rng.uniform(3, 6) * (spread / 40.0 + 0.5)
        base_c = rng.choice(pal)
        for _ in range(int(kr * kr * 1.3)):
            aa = rng.uniform(0, 2 * math.pi)
            rr = math.sqrt(rng.random()) * kr
            lx = kx + math.cos(aa) * rr
            ly = ky + math.sin(aa) * rr
            # light term: position in the cluster and in the canopy
            lt = -(math.cos(aa) * light[0] + math.sin(aa) * light[1]) * \
                rr / kr
            lt += -((lx - cx) / rx * light[0] + (ly - cy) / ry * light[1]) \
                * 0.5
            c = base_c
            if lt > 0:
                c = mix(c, (255, 240, 170), min(0.7, lt * 0.6))
            else:
                c = mix(c, (50, 15, 10), min(0.75, -lt * 0.6))
            c = mix(c, haze_col, haze)
            lr = rng.uniform(0.6, 1.6) * (0.6 + spread / 80.0)
            d.ellipse([lx - lr, ly - lr * 0.8, lx + lr, ly + lr * 0.8],
                      fill=cc(c))
    return img


def make_liget():
    rng = random.Random(5505)
    nz = Noise(55)
    hz = 118

    def sky(x, y):
        t = y / float(hz)
        c = ramp([(0, (90, 140, 195)), (0.55, (190, 190, 190)),
                  (0.85, (245, 205, 150)), (1, (250, 190, 120))], t)
        n = nz.fbm(x / 70.0, y / 20.0, 4)
        cov = smoothstep(0.55, 0.75, n)
        return mix(c, (255, 240, 225), cov * 0.6)

    def ground(x, y):
        t = (y - hz) / float(H - hz)
        c = ramp([(0, (170, 120, 70)), (0.3, (140, 95, 40)),
                  (1, (90, 55, 25))], t)
        n = nz.fbm(x / 8.0, y / 3.0, 3)
        c = mix(c, (60, 35, 15), max(0.0, 0.45 - n))
        c = mix(c, (190, 140, 50), smoothstep(0.6, 0.8, n) * 0.5)
        return c

    img = field(W, H, lambda x, y: sky(x, y) if y < hz else ground(x, y))
    # hills
    for ya, yb, rough, col in [(98, 104, 10, (180, 150, 160)),
                               (108, 112, 8, (170, 120, 100))]:
        m = SSMask()
        m.poly(ridge_poly(rng, -2, W + 2, ya, yb, rough, bottom=hz + 2))
        paint(img, m.get(), vgrad(W, H, [(0, col), (1, mix(col, (240, 200,
                                                                 150), 0.4))],
                                  ya - 10, hz))
    # a far row of small trees
    for i in range(34):
        x = rng.uniform(0, W)
        img = draw_tree(img, rng, x, hz + rng.uniform(-1, 2),
                        rng.uniform(10, 18), rng.uniform(5, 9),
                        rng.choice(LEAF_PALETTES), 0.8, haze=0.45)
    # path
    pm = SSMask()
    left = []
    right = []
    for k in range(41):
        t = k / 40.0
        y = hz + 2 + (H - hz) * t ** 1.15
        cxp = 170 + 35 * math.sin(t * 3.2 + 0.5) * (1 - t * 0.5) - 20 * t
        w = 2 + 60 * t ** 1.4
        left.append((cxp - w, y))
        right.append((cxp + w, y))
    pm.poly(left + list(reversed(right)) + [])
    pmk = pm.get()
    paint(img, pmk, field(W, H, lambda x, y: mix(
        ramp([(0, (225, 190, 140)), (1, (170, 130, 80))],
             (y - hz) / float(H - hz)), (110, 80, 50),
        max(0.0, 0.5 - nz.fbm(x / 5.0, y / 2.0, 3)) * 0.8)
        if y >= hz else (0, 0, 0)))
    # middle trees
    for x, h, sp, pi in [(62, 70, 26, 1), (116, 60, 22, 0), (258, 62, 22, 4),
                         (226, 54, 18, 1)]:
        img = draw_tree(img, rng, x, hz + 12, h, sp, LEAF_PALETTES[pi], 2.0,
                        haze=0.15)
    # light rays
    rays = Image.new("L", (W, H), 0)
    dr = ImageDraw.Draw(rays)
    for i in range(6):
        x0 = 20 + i * 40 + rng.uniform(-10, 10)
        wd = rng.uniform(6, 14)
        dr.polygon([(x0 - 60, -5), (x0 - 60 + wd, -5), (x0 + wd * 2.5 + 60,
                                                        H), (x0 + 60, H)],
                   fill=rng.randint(45, 75))
    rays = rays.filter(ImageFilter.GaussianBlur(4))
    img = ImageChops.screen(img, tint_mask(rays, (255, 230, 160)))
    # near trees framing the picture
    img = draw_tree(img, rng, 14, 206, 200, 55, LEAF_PALETTES[0], 6.5)
    img = draw_tree(img, rng, 306, 204, 190, 52, LEAF_PALETTES[2], 6.0)
    img = draw_tree(img, rng, 244, 180, 116, 32, LEAF_PALETTES[3], 3.6)
    # fallen leaves on the ground
    d = ImageDraw.Draw(img)
    for _ in range(1400):
        y = hz + (H - hz) * rng.random() ** 0.6
        x = rng.uniform(0, W)
        t = (y - hz) / float(H - hz)
        c = rng.choice(rng.choice(LEAF_PALETTES))
        c = mix(c, (80, 40, 20), rng.random() * 0.4)
        r = 0.4 + t * 1.6 * rng.uniform(0.6, 1.2)
        d.ellipse([x - r, y - r * 0.5, x + r, y + r * 0.5], fill=cc(c))
    # falling leaves
    for _ in range(40):
        x = rng.uniform(0, W)
        y = rng.uniform(20, 180)
        c = rng.choice(rng.choice(LEAF_PALETTES))
        a = rng.uniform(0, math.pi)
        r = rng.uniform(1.0, 2.0)
        d.polygon([(x - r * math.cos(a), y - r * math.sin(a)),
                   (x + 0.6 * math.sin(a), y - 0.6 * math.cos(a)),
                   (x + r * math.cos(a), y + r * math.sin(a)),
                   (x - 0.6 * math.sin(a), y + 0.6 * math.cos(a))],
                  fill=cc(c))
    # soft warm vignette
    vig = field(W, H, lambda x, y: (
        255 * (1 - 0.35 * (((x - 160) / 190.0) ** 2 + ((y - 100) / 140.0) **
                           2)),) * 3)
    img = ImageChops.multiply(img, vig)
    return img


# ---------------------------------------------------------------------------
# KEPES - castle map (line art, 640 x 500)
# ---------------------------------------------------------------------------

def make_kepes():
    KW, KH = 640, 500
    rng = random.Random(6606)
    nz = Noise(66)
    S = 2                                   # drawn at twice the size
    WATER = 222                             # light tone, dithers to dots
    img = Image.new("L", (KW * S, KH * S), 255)
    d = ImageDraw.Draw(img)

    def P(x, y):
        return (x * S, y * S)

    def line(pts, w=1.0, fill=0):
        d.line([P(*p) for p in pts], fill=fill, width=max(1, int(w * S)),
               joint="curve")

    def poly(pts, fill=None, outline=0, w=1.0):
        d.polygon([P(*p) for p in pts], fill=fill)
        if outline is not None:
            line(list(pts) + [pts[0], pts[1]], w, outline)

    def rect(x0, y0, x1, y1, fill=None, outline=0, w=1.0):
        poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, outline, w)

    def ellipse(cx, cy, rx, ry, fill=None, outline=0, w=1.0):
        d.ellipse([(cx - rx) * S, (cy - ry) * S, (cx + rx) * S,
                   (cy + ry) * S], fill=fill, outline=outline,
                  width=max(1, int(w * S)))

    def hatch_poly(pts, step=3.0, angle=0.8, w=0.5, fill=0):
        """Parallel lines clipped to the polygon pts."""
        m = Image.new("L", img.size, 0)
        ImageDraw.Draw(m).polygon([P(*p) for p in pts], fill=255)
        bb = m.getbbox()
        if not bb:
            return
        lines = Image.new("L", img.size, 0)
        dl = ImageDraw.Draw(lines)
        x0, y0, x1, y1 = [v / float(S) for v in bb]
        hgt = y1 - y0
        dx = hgt / math.tan(angle) if abs(math.tan(angle)) > 1e-3 else 0
        x = x0 - abs(dx) - step
        while x < x1 + abs(dx) + step:
            dl.line([P(x, y1), P(x + dx, y0)], fill=255,
                    width=max(1, int(w * S)))
            x += step
        clip = ImageChops.multiply(lines, m)
        img.paste(fill, (0, 0), clip)

    def fnt(size, style=""):
        name = {"": "DejaVuSerif.ttf", "b": "DejaVuSerif-Bold.ttf",
                "i": "DejaVuSerif-Italic.ttf",
                "bi": "DejaVuSerif-BoldItalic.ttf"}[style]
        return font(name, int(size * S))

    def text(xy, txt, size, style="", anchor="mm", fill=0):
        d.text(P(*xy), txt, font=fnt(size, style), fill=fill, anchor=anchor)

    pending = []

    def label(xy, txt, size=11, style="i", target=None):
        pending.append((xy, txt, size, style, target))

    def draw_label(xy, txt, size=11, style="i", target=None):
        f = fnt(size, style)
        bb = d.textbbox(P(*xy), txt, font=f, anchor="mm")
        box = [bb[0] - 4 * S, bb[1] - 3 * S, bb[2] + 4 * S, bb[3] + 3 * S]
        if target is not None:
            cx = (box[0] + box[2]) / 2.0 / S
            cy = (box[1] + box[3]) / 2.0 / S
            line([(cx, cy), target], 0.8)
            ellipse(target[0], target[1], 1.6, 1.6, fill=0)
        d.rectangle(box, fill=255, outline=0, width=S)
        d.text(P(*xy), txt, font=f, fill=0, anchor="mm")

    # ---- mountains across the top (drawn first, everything covers them)
    def mountain(x, base, h, hw, snow=True):
        pk = (x + rng.uniform(-hw * 0.15, hw * 0.15), base - h)
        left = [(x - hw, base)]
        right = []
        for k in range(1, 4):
            t = k / 4.0
            left.append((x - hw + (pk[0] - x + hw) * t + rng.uniform(-2, 2),
                         base - h * t + rng.uniform(-3, 3)))
            right.append((pk[0] + (x + hw - pk[0]) * t + rng.uniform(-2, 2),
                          base - h * (1 - t) + rng.uniform(-3, 3)))
        outline_pts = left + [pk] + right + [(x + hw, base)]
        poly(outline_pts, fill=255, outline=None)
        line(outline_pts, 1.2)
        # shaded (east) face between the right edge and a spur line
        spur = (x + hw * 0.15, base)
        face = [pk] + right + [(x + hw - 1, base - 2), (spur[0], base - 2)]
        hatch_poly(face, step=2.6, angle=1.05, w=0.55)
        line([pk, (pk[0] + hw * 0.05, base - h * 0.55),
              (x + hw * 0.12, base - h * 0.2), spur], 0.8)
        if snow and h > 34:
            sy = base - h * 0.72
            line([(pk[0] - (pk[0] - left[2][0]) * 0.5, sy + 2),
                  (pk[0] - hw * 0.08, sy - 2), (pk[0] + hw * 0.04, sy + 3),
                  (pk[0] + hw * 0.14, sy - 1),
                  (pk[0] + (right[0][0] - pk[0]) * 0.9, sy + 2)], 0.8)
        return pk

    for row, (base, hmin, hmax, n) in enumerate([(150, 30, 50, 15),
                                                 (172, 28, 46, 13)]):
        xs = [20 + (i + rng.uniform(-0.2, 0.2)) * (600.0 / (n - 1))
              for i in range(n)]
        for x in xs:
            if row == 1 and 150 < x < 500:
                continue
            mountain(x, base, rng.uniform(hmin, hmax), rng.uniform(26, 36))
        gl = [(10 + k * 10, base + 0.8 * math.sin(k * 1.7)) for k in range(63)]
        line(gl, 0.9)
    peak = mountain(584, 172, 66, 42)
    label((590, 194), "Sasfészek-csúcs", 10, target=(peak[0], peak[1] + 8))
    label((86, 186), "Szürke-hegység", 11)

    # ---- title banner -------------------------------------------------
    for side in (-1, 1):
        ex = 320 + side * 178
        tail = [(ex - side * 26, 24), (ex + side * 22, 24),
                (ex + side * 12, 40), (ex + side * 22, 56),
                (ex - side * 26, 56)]
        poly(tail, fill=255, w=1.4)
        hatch_poly(tail, step=2.4, angle=0.7, w=0.5)
        poly([(ex - side * 26, 56), (ex - side * 14, 62),
              (ex - side * 14, 56)], fill=0, w=1.0)
    poly([(166, 12), (474, 12), (474, 62), (166, 62)], fill=255, w=1.8)
    rect(171, 17, 469, 57, w=0.7)
    text((320, 34), "KÖDKŐ VÁRA", 24, "b")
    text((320, 51), "és környéke \u2014 rajzolta Vándor Ödön", 10, "i")

    # ---- compass rose, top right ----------------------------------------
    cx_, cy_ = 582, 60
    ellipse(cx_, cy_, 31, 31, fill=255, w=1.0)
    ellipse(cx_, cy_, 22, 22, w=0.6)
    for k in range(16):
        a = k * math.pi / 8 - math.pi / 2
        r = 28 if k % 4 == 0 else (19 if k % 2 == 0 else 12)
        half = math.pi / (9 if k % 4 == 0 else 12)
        rr = 7 if k % 4 == 0 else 4.5
        tip = (cx_ + math.cos(a) * r, cy_ + math.sin(a) * r)
        p1 = (cx_ + math.cos(a + half) * rr, cy_ + math.sin(a + half) * rr)
        p2 = (cx_ + math.cos(a - half) * rr, cy_ + math.sin(a - half) * rr)
        poly([(cx_, cy_), p1, tip], fill=0, w=0.6)
        poly([(cx_, cy_), tip, p2], fill=255, w=0.6)
    for txt, dx, dy in (("É", 0, -39), ("D", 0, 40), ("K", 40, 0),
                        ("Ny", -42, 0)):
        d.rectangle([P(cx_ + dx - 7, cy_ + dy - 7),
                     P(cx_ + dx + 7, cy_ + dy + 7)], fill=255)
        text((cx_ + dx, cy_ + dy), txt, 11, "b")

    # ---- dragon doodle, top left -----------------------------------------
    d2 = dragon_parts(62, 70, 0.62, flip=False, wing=0.2, rot=-0.12)
    for sh in d2:
        if sh[0] == "poly":
            d.polygon([P(*p) for p in sh[1]], fill=0 if sh[2] else 255,
                      outline=0)
        elif sh[0] == "line":
            d.line([P(*p) for p in sh[1]], fill=0,
                   width=max(1, int(sh[2] * S)))
        else:
            d.ellipse([(sh[1] - sh[3]) * S, (sh[2] - sh[3]) * S,
                       (sh[1] + sh[3]) * S, (sh[2] + sh[3]) * S], fill=0)
    label((70, 100), "hic sunt dracones", 9)

    # ---- river (from the peak down to the moat and on to the south) -----
    def river_path():
        pts = []
        for k in range(61):
            t = k / 60.0
            y = 176 + (KH - 176) * t
            x = 580 - 20 * math.sin(t * 6.0) - 25 * t + 8 * math.sin(t * 17)
            pts.append((x, y, 3 + 9 * t))
        return pts
    rp = river_path()
    banks_l = [(x - w, y) for x, y, w in rp]
    banks_r = [(x + w, y) for x, y, w in rp]
    poly(banks_l + list(reversed(banks_r)), fill=WATER, outline=None)
    line(banks_l, 1.0)
    line(banks_r, 1.0)
    for k in range(3, 60, 2):
        x, y, w = rp[k]
        line([(x - w * 0.5, y), (x, y - 1.2), (x + w * 0.5, y)], 0.5)

    # ---- moat ring and the castle hill --------------------------------
    mc = (320, 318)
    outer = [(mc[0] + 262 * math.cos(a / 60.0 * 2 * math.pi),
              mc[1] + 34 * math.sin(a / 60.0 * 2 * math.pi))
             for a in range(60)]
    poly(outer, fill=WATER, w=1.4)
    for k in range(60):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.9, 0.98)
        x = mc[0] + 262 * r * math.cos(a)
        y = mc[1] + 34 * r * math.sin(a)
        if y > mc[1] + 18 or abs(x - mc[0]) > 230:
            line([(x - 4, y), (x - 1, y - 1.2), (x + 2, y), (x + 5, y - 1.2)],
                 0.5)
    # hill: plateau with slopes, its foot is the inner shore of the moat
    hill = [(78, 318)]
    for k in range(1, 12):
        t = k / 12.0
        hill.append((78 + 102 * t, 318 - 44 * math.sin(t * math.pi / 2) +
                     rng.uniform(-2, 2)))
    hill += [(190, 272), (450, 272)]
    for k in range(0, 12):
        t = k / 12.0
        hill.append((460 + 102 * t, 274 + 44 * (1 - math.cos(t * math.pi /
                                                             2)) +
                     rng.uniform(-2, 2)))
    hill.append((562, 318))
    shore = [(mc[0] + 242 * math.cos(a / 40.0 * math.pi),
              mc[1] + 18 * math.sin(a / 40.0 * math.pi))
             for a in range(41)]
    poly(hill + shore, fill=255, w=1.3)
    hatch_poly([(450, 272)] + hill[-13:] + [(562, 318), (450, 330)],
               step=3.0, angle=1.2, w=0.5)
    # hachures down the slopes
    for k in range(44):
        t = rng.random()
        if rng.random() < 0.5:
            x = 84 + 96 * t
            y = 318 - 44 * math.sin(t * math.pi / 2)
            line([(x, y + 2), (x - 2, y + 8)], 0.6)
        else:
            x = 466 + 90 * t
            y = 274 + 44 * (1 - math.cos(t * math.pi / 2))
            line([(x, y + 2), (x + 2, y + 8)], 0.6)

    # ---- the castle -------------------------------------------------------
    def crenel(x0, x1, y, merlon=5, h=5):
        n = max(2, int((x1 - x0) / (merlon * 2)))
        step = (x1 - x0) / float(n * 2 - 1)
        for i in range(n):
            a = x0 + i * 2 * step
            rect(a, y - h, a + step, y, fill=255, w=1.0)

    def tower(x, w, top, bottom, roof="cone", windows=3):
        rect(x - w / 2, top, x + w / 2, bottom, fill=255, w=1.4)
        hatch_poly([(x + w / 6, top), (x + w / 2, top), (x + w / 2, bottom),
                    (x + w / 6, bottom)], step=2.2, angle=-0.6, w=0.5)
        for yy in range(int(top) + 8, int(bottom), 8):
            line([(x - w / 2, yy), (x + w / 6, yy)], 0.4)
        if roof == "cone":
            rh = w * 1.35
            cone = [(x - w / 2 - 4, top), (x, top - rh), (x + w / 2 + 4, top)]
            poly(cone, fill=255, w=1.4)
            hatch_poly([(x, top - rh), (x + w / 2 + 4, top), (x + 2, top)],
                       step=2.0, angle=1.3, w=0.5)
            line([(x, top - rh), (x, top - rh - 14)], 1.0)
            poly([(x, top - rh - 14), (x + 12, top - rh - 12),
                  (x + 9, top - rh - 10), (x, top - rh - 8)], fill=0)
        else:
            crenel(x - w / 2, x + w / 2, top)
        for k in range(windows):
            wy = top + 12 + k * (bottom - top - 20) / max(1, windows)
            if wy + 8 > bottom - 4:
                break
            d.rounded_rectangle([P(x - 2.5, wy), P(x + 2.5, wy + 9)],
                                radius=int(2.5 * S), fill=0)

    wall_top = 238
    tower(320, 22, 120, 152, roof="cone", windows=1)
    tower(320, 52, 152, wall_top, roof="flat", windows=4)
    tower(266, 26, 182, wall_top, roof="cone", windows=2)
    tower(374, 26, 178, wall_top, roof="cone", windows=2)
    # chapel
    rect(396, 206, 440, wall_top, fill=255, w=1.2)
    poly([(392, 206), (418, 188), (444, 206)], fill=255, w=1.2)
    hatch_poly([(418, 188), (444, 206), (418, 206)], step=2.2, angle=1.0)
    line([(418, 188), (418, 174)], 1.0)
    line([(413, 179), (423, 179)], 1.0)
    ellipse(418, 216, 5, 5, w=0.8)
    line([(418, 211), (418, 221)], 0.5)
    line([(413, 216), (423, 216)], 0.5)
    # outer wall with its stones
    rect(180, wall_top, 460, 272, fill=255, w=1.4)
    for yy in range(wall_top + 6, 272, 6):
        off = 0 if (yy // 6) % 2 else 5
        line([(180, yy), (460, yy)], 0.4)
        for xx in range(182 + off, 460, 10):
            line([(xx, yy - 6), (xx, yy)], 0.4)
    crenel(180, 460, wall_top)
    tower(180, 30, 214, 276, roof="cone", windows=2)
    tower(460, 30, 214, 276, roof="cone", windows=2)
    # gatehouse with the raised portcullis
    tower(320, 46, 242, 282, roof="flat", windows=0)
    d.chord([P(305, 256), P(335, 286)], 180, 360, fill=0)
    rect(305, 271, 335, 282, fill=0, outline=0)
    for xx in range(308, 335, 4):
        line([(xx, 259), (xx, 266)], 0.6, fill=255)
    line([(305, 266), (335, 266)], 0.6, fill=255)
    label((224, 128), "Öregtorony", 11, target=(306, 170))
    label((468, 164), "Kápolna", 10, target=(426, 196))
    label((118, 222), "Szélvédő-bástya", 10, target=(170, 236))

    # ---- drawbridge over the moat -----------------------------------------
    bridge = [(306, 282), (334, 282), (338, 352), (302, 352)]
    poly(bridge, fill=255, w=1.2)
    for yy in range(286, 352, 4):
        line([(304, yy), (336, yy)], 0.6)
    line([(307, 262), (303, 300)], 0.7)
    line([(333, 262), (337, 300)], 0.7)
    label((118, 300), "Várárok", 10, target=(140, 324))
    label((246, 346), "Felvonóhíd", 10, target=(303, 338))

    # ---- road south through the village --------------------------------
    road = []
    for k in range(41):
        t = k / 40.0
        y = 352 + (KH - 352) * t
        x = 320 - 70 * math.sin(t * 2.6) + 20 * t
        road.append((x, y))
    line([(x - 6, y) for x, y in road], 0.9)
    line([(x + 6, y) for x, y in road], 0.9)
    for x, y in road[1::2]:
        line([(x - 1, y), (x + 1, y)], 0.5)
    # side path east to the stones and over the river
    path = [(p[0], p[1]) for p in catmull([(292, 392), (360, 398),
                                           (430, 404), (500, 410),
                                           (560, 416), (626, 420)], 10)]
    for off in (-3, 3):
        seg = []
        for x, y in path:
            rx = min(rp, key=lambda q: abs(q[1] - y))
            if abs(x - rx[0]) < rx[2] + 3:
                if len(seg) > 1:
                    line(seg, 0.7)
                seg = []
            else:
                seg.append((x, y + off))
        if len(seg) > 1:
            line(seg, 0.7)
    # little bridge over the river
    rx = min(rp, key=lambda q: abs(q[1] - 416))
    bx0 = rx[0] - rx[2] - 5
    bx1 = rx[0] + rx[2] + 5
    rect(bx0, 410, bx1, 422, fill=255, w=1.0)
    for xx in range(int(bx0) + 3, int(bx1), 3):
        line([(xx, 410), (xx, 422)], 0.5)
    riv_at = min(rp, key=lambda q: abs(q[1] - 300))
    label((600, 286), "Ezüst-patak", 9, target=(riv_at[0] + riv_at[2] - 1,
                                                 riv_at[1]))

    # ---- village ----------------------------------------------------------
    def house(x, y, w=16, h=10):
        rect(x, y, x + w, y + h, fill=255, w=1.0)
        roof = [(x - 2, y), (x + w / 2, y - h * 0.8), (x + w + 2, y)]
        poly(roof, fill=255, w=1.0)
        hatch_poly([(x + w / 2, y - h * 0.8), (x + w + 2, y), (x + w / 2, y)],
                   step=2.0, angle=0.9, w=0.5)
        rect(x + w * 0.4, y + h * 0.45, x + w * 0.6, y + h, fill=0)
        rect(x + 2, y + 3, x + 5, y + 6, fill=0)
        line([(x + w * 0.75, y - h * 0.45), (x + w * 0.75, y - h * 1.0)], 1.4)
    spots = [(196, 366), (220, 360), (196, 388), (222, 384), (262, 368),
             (178, 404), (206, 410), (258, 420), (284, 430), (170, 428),
             (236, 440), (282, 404)]
    for hx, hy in spots:
        rx_ = min(road, key=lambda q: abs(q[1] - hy))
        if abs(hx + 8 - rx_[0]) < 16:
            continue
        house(hx, hy)
    ellipse(246, 400, 4, 3, w=0.9)             # the well
    line([(242, 396), (250, 396)], 0.8)
    label((232, 474), "Ködfalva", 12, "bi")

    # ---- the forest -------------------------------------------------------
    def tree(x, y, r=5):
        ellipse(x, y - r * 0.3, r, r * 0.9, fill=255, w=0.9)
        d.arc([P(x - r * 0.2, y - r * 1.0), P(x + r * 0.9, y + r * 0.5)],
              300, 80, fill=0, width=S)
        line([(x, y + r * 0.6), (x, y + r * 1.3)], 1.0)
    placed = []
    for _ in range(900):
        x = rng.uniform(22, 170)
        y = rng.uniform(366, 432)
        if nz.fbm(x / 40.0, y / 40.0, 2) < 0.36:
            continue
        if any(abs(x - px) < 8 and abs(y - py) < 8 for px, py in placed):
            continue
        placed.append((x, y))
    for x, y in sorted(placed, key=lambda p: p[1]):
        tree(x, y, rng.uniform(4.2, 6))
    placed = []
    for _ in range(300):
        x = rng.uniform(474, 542)
        y = rng.uniform(356, 396)
        if any(abs(x - px) < 8 and abs(y - py) < 8 for px, py in placed):
            continue
        placed.append((x, y))
    for x, y in sorted(placed, key=lambda p: p[1]):
        tree(x, y, rng.uniform(3.5, 5))
    label((84, 356), "Suttogó rengeteg", 11)

    # ---- standing stones --------------------------------------------------
    stones = []
    for k in range(9):
        a = k * 2 * math.pi / 9
        stones.append((420 + math.cos(a) * 22, 384 + math.sin(a) * 8))
    for x, y in sorted(stones, key=lambda p: p[1]):
        poly([(x - 2.5, y), (x - 2, y - 7), (x, y - 8.5), (x + 2, y - 7),
              (x + 2.5, y)], fill=255, w=0.9)
        line([(x + 1, y - 6), (x + 1.2, y - 1)], 0.5)
    rect(418, 378, 423, 388, fill=0)
    label((420, 362), "Kőkör", 10)

    # ---- fields and the windmill ---------------------------------------
    fields = [((356, 430), (420, 430), (416, 466), (352, 466), 0.0),
              ((424, 430), (490, 432), (488, 466), (420, 466), 1.57),
              ((356, 470), (420, 470), (418, 492), (350, 492), 1.57),
              ((424, 470), (488, 470), (490, 492), (422, 492), 0.6)]
    for a, b, c, e, ang in fields:
        poly([a, b, c, e], fill=255, w=0.9)
        if ang == 0.0:
            for yy in range(int(a[1]) + 3, int(c[1]), 3):
                line([(a[0] + 1, yy), (b[0] - 1, yy)], 0.4)
        else:
            hatch_poly([a, b, c, e], step=3.0, angle=ang, w=0.45)
    # windmill
    mx, my = 528, 452
    poly([(mx - 7, my + 18), (mx - 5, my - 4), (mx + 5, my - 4),
          (mx + 7, my + 18)], fill=255, w=1.0)
    poly([(mx - 6, my - 4), (mx, my - 11), (mx + 6, my - 4)], fill=0)
    rect(mx - 2, my + 10, mx + 2, my + 18, fill=0)
    for k in range(4):
        a = k * math.pi / 2 + 0.4
        ex = mx + math.cos(a) * 20
        ey = my - 6 + math.sin(a) * 20
        line([(mx, my - 6), (ex, ey)], 1.0)
        pa = (mx + math.cos(a) * 6, my - 6 + math.sin(a) * 6)
        b1 = a + 0.22
        poly([pa, (ex, ey), (mx + math.cos(b1) * 19, my - 6 +
                             math.sin(b1) * 19),
              (mx + math.cos(b1 + 0.1) * 7, my - 6 + math.sin(b1 + 0.1) * 7)],
             fill=255, w=0.7)
    ellipse(mx, my - 6, 1.5, 1.5, fill=0)
    label((536, 486), "Malom", 10)

    # ---- signpost at the road's exit ----------------------------------
    sx, sy = road[-6]
    line([(sx + 14, sy + 14), (sx + 14, sy - 10)], 1.2)
    poly([(sx + 14, sy - 10), (sx + 56, sy - 10), (sx + 62, sy - 5),
          (sx + 56, sy), (sx + 14, sy)], fill=255, w=1.0)
    text((sx + 36, sy - 5), "Ezüstvár", 8, "i")

    # ---- legend with the scale ----------------------------------------
    lx0, ly0, lx1, ly1 = 18, 440, 180, 490
    rect(lx0, ly0, lx1, ly1, fill=255, w=1.4)
    rect(lx0 + 3, ly0 + 3, lx1 - 3, ly1 - 3, w=0.5)
    text(((lx0 + lx1) / 2, ly0 + 11), "JELMAGYARÁZAT", 8.5, "b")
    tree(lx0 + 14, ly0 + 25, 4)
    text((lx0 + 22, ly0 + 25), "erdő", 8.5, anchor="lm")
    house(lx0 + 56, ly0 + 22, 10, 6)
    text((lx0 + 71, ly0 + 25), "falu", 8.5, anchor="lm")
    rect(lx0 + 104, ly0 + 20, lx0 + 116, ly0 + 29, fill=WATER)
    text((lx0 + 120, ly0 + 25), "víz", 8.5, anchor="lm")
    sx0 = lx0 + 12
    for k in range(4):
        rect(sx0 + k * 20, ly0 + 36, sx0 + (k + 1) * 20, ly0 + 41,
             fill=0 if k % 2 == 0 else 255, w=0.7)
    text((sx0 + 86, ly0 + 38.5), "400 öl", 8, anchor="lm")

    for args in pending:
        draw_label(*args)
    # ---- frame with corner knots ----------------------------------------
    for box in ((0, 0, KW, 8), (0, KH - 8, KW, KH), (0, 0, 8, KH),
                (KW - 8, 0, KW, KH)):
        d.rectangle([P(box[0], box[1]), P(box[2], box[3])], fill=255)
    rect(3, 3, KW - 4, KH - 4, w=2.2)
    rect(8, 8, KW - 9, KH - 9, w=0.8)
    for cx0, cy0 in ((8, 8), (KW - 9, 8), (8, KH - 9), (KW - 9, KH - 9)):
        ellipse(cx0, cy0, 5, 5, fill=255, w=1.0)
        ellipse(cx0, cy0, 2, 2, fill=0)
    out = img.resize((KW, KH), Image.LANCZOS)
    # firm up the anti-aliased lines so that a two-colour dither keeps them
    return out.point(lambda v: 0 if v < 100 else (255 if v > 235 else
                                                  int((v - 100) * 255 / 135)))


# ---------------------------------------------------------------------------

def main():
    gfx, dat = GFX, DAT
    only = set()
    for arg in sys.argv[1:]:
        if arg.startswith("--out="):
            gfx = os.path.join(arg[len("--out="):], "GFX")
            dat = os.path.join(arg[len("--out="):], "DAT")
        else:
            only.add(arg)
    jobs = [("LOGO7", make_logo, gfx), ("SARKANY", make_sarkany, gfx),
            ("ERDO", make_erdo, gfx), ("KALOZ", make_kaloz, gfx),
            ("VIHAR", make_vihar, gfx), ("LIGET", make_liget, gfx),
            ("KEPES", make_kepes, dat)]
    for name, fn, folder in jobs:
        if only and name not in only:
            continue
        img = fn()
        save(img, os.path.join(folder, name + ".png"))


if __name__ == "__main__":
    main()
