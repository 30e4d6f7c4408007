"""GFX/VIHAR: a ship tossed by the waves of a storm, with lightning and rain.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .drawing import (
    field, glow, H, mix, Noise, paint, ramp, scale_mask, smoothstep,
    SSMask, tint_mask, vgrad, W)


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
