"""GFX/ERDO: layers of pine forest under a cratered moon, mirrored in a lake.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw

from .drawing import (
    cc, field, glow, H, mix, Noise, paint, ramp, ridge_poly, scale_mask,
    shift, smoothstep, SSMask, stars, tint_mask, vgrad, W)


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
