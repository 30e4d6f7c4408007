"""GFX/KALOZ: a sailing ship at sea by a distant island, with the glitter of
the sun on the water and seagulls.
"""

import math
import random

from PIL import Image, ImageChops, ImageFilter

from .drawing import (
    cc, field, glow, H, mix, Noise, paint, ramp, scale_mask, smoothstep,
    SSMask, stars, tint_mask, vgrad, W)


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
