"""GFX/LIGET: a grove of trees on hills, with a path, rays of light and
falling leaves.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .drawing import (
    cc, field, H, mix, Noise, paint, ramp, ridge_poly, smoothstep, SSMask,
    tint_mask, vgrad, W)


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
