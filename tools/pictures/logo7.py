"""GFX/LOGO7: the start-up logo, the title in chrome letters over mountains,
a castle on a rock, a ringed planet and a dragon in a nebula sky.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .drawing import (
    cc, field, font, font_scaled, glow, H, hgrad, mix, Noise, paint, ramp,
    ridge_poly, scale_mask, shift, smoothstep, sparkle, SSMask, stars,
    tint_mask, vgrad, W)
from .dragon import dragon_mask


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
