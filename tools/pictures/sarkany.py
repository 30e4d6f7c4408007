"""GFX/SARKANY: a dragon's crag in warm sunlight, with its nest and eggs.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .drawing import (
    cc, field, glow, H, midpoint_ridge, mix, Noise, paint, ramp,
    ridge_poly, scale_mask, shift, smoothstep, SSMask, stars, tint_mask,
    vgrad, W)
from .dragon import dragon_mask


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
