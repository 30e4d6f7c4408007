"""DAT/KEPES: the pen-drawn map of the castle Ködkő and its surroundings, the
640 x 500 black-and-white picture of the illustrated article.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw

from .drawing import catmull, font, Noise
from .dragon import dragon_parts


KW, KH = 640, 500
S = 2                                   # drawn at twice the size
WATER = 222                             # light tone, dithers to dots


def P(x, y):
    """A point of the map on the sheet."""
    return (x * S, y * S)


class Sheet:
    """The map drawn at S times its size, in the map's coordinates. Labels
    wait in `pending` until everything else is drawn, so that they cover it."""

    def __init__(self):
        self.img = Image.new("L", (KW * S, KH * S), 255)
        self.d = ImageDraw.Draw(self.img)
        self.pending = []

    def line(self, pts, w=1.0, fill=0):
        self.d.line([P(*p) for p in pts], fill=fill,
                    width=max(1, int(w * S)), joint="curve")

    def poly(self, pts, fill=None, outline=0, w=1.0):
        self.d.polygon([P(*p) for p in pts], fill=fill)
        if outline is not None:
            self.line(list(pts) + [pts[0], pts[1]], w, outline)

    def rect(self, x0, y0, x1, y1, fill=None, outline=0, w=1.0):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, outline, w)

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=0, w=1.0):
        self.d.ellipse([(cx - rx) * S, (cy - ry) * S, (cx + rx) * S,
                        (cy + ry) * S], fill=fill, outline=outline,
                       width=max(1, int(w * S)))

    def hatch_poly(self, pts, step=3.0, angle=0.8, w=0.5, fill=0):
        """Parallel lines clipped to the polygon pts."""
        m = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(m).polygon([P(*p) for p in pts], fill=255)
        bb = m.getbbox()
        if not bb:
            return
        lines = Image.new("L", self.img.size, 0)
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
        self.img.paste(fill, (0, 0), clip)

    def fnt(self, size, style=""):
        name = {"": "DejaVuSerif.ttf", "b": "DejaVuSerif-Bold.ttf",
                "i": "DejaVuSerif-Italic.ttf",
                "bi": "DejaVuSerif-BoldItalic.ttf"}[style]
        return font(name, int(size * S))

    def text(self, xy, txt, size, style="", anchor="mm", fill=0):
        self.d.text(P(*xy), txt, font=self.fnt(size, style), fill=fill,
                    anchor=anchor)

    def label(self, xy, txt, size=11, style="i", target=None):
        self.pending.append((xy, txt, size, style, target))

    def draw_label(self, xy, txt, size=11, style="i", target=None):
        f = self.fnt(size, style)
        bb = self.d.textbbox(P(*xy), txt, font=f, anchor="mm")
        box = [bb[0] - 4 * S, bb[1] - 3 * S, bb[2] + 4 * S, bb[3] + 3 * S]
        if target is not None:
            cx = (box[0] + box[2]) / 2.0 / S
            cy = (box[1] + box[3]) / 2.0 / S
            self.line([(cx, cy), target], 0.8)
            self.ellipse(target[0], target[1], 1.6, 1.6, fill=0)
        self.d.rectangle(box, fill=255, outline=0, width=S)
        self.d.text(P(*xy), txt, font=f, fill=0, anchor="mm")


def house(sheet, x, y, w=16, h=10):
    sheet.rect(x, y, x + w, y + h, fill=255, w=1.0)
    roof = [(x - 2, y), (x + w / 2, y - h * 0.8), (x + w + 2, y)]
    sheet.poly(roof, fill=255, w=1.0)
    sheet.hatch_poly([(x + w / 2, y - h * 0.8), (x + w + 2, y), (x + w / 2, y)],
                     step=2.0, angle=0.9, w=0.5)
    sheet.rect(x + w * 0.4, y + h * 0.45, x + w * 0.6, y + h, fill=0)
    sheet.rect(x + 2, y + 3, x + 5, y + 6, fill=0)
    sheet.line([(x + w * 0.75, y - h * 0.45), (x + w * 0.75, y - h * 1.0)], 1.4)


def tree(sheet, x, y, r=5):
    sheet.ellipse(x, y - r * 0.3, r, r * 0.9, fill=255, w=0.9)
    sheet.d.arc([P(x - r * 0.2, y - r * 1.0), P(x + r * 0.9, y + r * 0.5)],
                300, 80, fill=0, width=S)
    sheet.line([(x, y + r * 0.6), (x, y + r * 1.3)], 1.0)


def draw_mountains(sheet, rng):
    """Mountains across the top (drawn first, everything covers them)."""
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
        sheet.poly(outline_pts, fill=255, outline=None)
        sheet.line(outline_pts, 1.2)
        # shaded (east) face between the right edge and a spur line
        spur = (x + hw * 0.15, base)
        face = [pk] + right + [(x + hw - 1, base - 2), (spur[0], base - 2)]
        sheet.hatch_poly(face, step=2.6, angle=1.05, w=0.55)
        sheet.line([pk, (pk[0] + hw * 0.05, base - h * 0.55),
                    (x + hw * 0.12, base - h * 0.2), spur], 0.8)
        if snow and h > 34:
            sy = base - h * 0.72
            sheet.line([(pk[0] - (pk[0] - left[2][0]) * 0.5, sy + 2),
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
        sheet.line(gl, 0.9)
    peak = mountain(584, 172, 66, 42)
    sheet.label((590, 194), "Sasfészek-csúcs", 10, target=(peak[0], peak[1] + 8))
    sheet.label((86, 186), "Szürke-hegység", 11)


def draw_title_banner(sheet):
    """Title banner."""
    for side in (-1, 1):
        ex = 320 + side * 178
        tail = [(ex - side * 26, 24), (ex + side * 22, 24),
                (ex + side * 12, 40), (ex + side * 22, 56),
                (ex - side * 26, 56)]
        sheet.poly(tail, fill=255, w=1.4)
        sheet.hatch_poly(tail, step=2.4, angle=0.7, w=0.5)
        sheet.poly([(ex - side * 26, 56), (ex - side * 14, 62),
                    (ex - side * 14, 56)], fill=0, w=1.0)
    sheet.poly([(166, 12), (474, 12), (474, 62), (166, 62)], fill=255, w=1.8)
    sheet.rect(171, 17, 469, 57, w=0.7)
    sheet.text((320, 34), "KÖDKŐ VÁRA", 24, "b")
    sheet.text((320, 51), "és környéke \u2014 rajzolta Vándor Ödön", 10, "i")


def draw_compass_rose(sheet):
    """Compass rose, top right."""
    cx_, cy_ = 582, 60
    sheet.ellipse(cx_, cy_, 31, 31, fill=255, w=1.0)
    sheet.ellipse(cx_, cy_, 22, 22, w=0.6)
    for k in range(16):
        a = k * math.pi / 8 - math.pi / 2
        r = 28 if k % 4 == 0 else (19 if k % 2 == 0 else 12)
        half = math.pi / (9 if k % 4 == 0 else 12)
        rr = 7 if k % 4 == 0 else 4.5
        tip = (cx_ + math.cos(a) * r, cy_ + math.sin(a) * r)
        p1 = (cx_ + math.cos(a + half) * rr, cy_ + math.sin(a + half) * rr)
        p2 = (cx_ + math.cos(a - half) * rr, cy_ + math.sin(a - half) * rr)
        sheet.poly([(cx_, cy_), p1, tip], fill=0, w=0.6)
        sheet.poly([(cx_, cy_), tip, p2], fill=255, w=0.6)
    for txt, dx, dy in (("É", 0, -39), ("D", 0, 40), ("K", 40, 0),
                        ("Ny", -42, 0)):
        sheet.d.rectangle([P(cx_ + dx - 7, cy_ + dy - 7),
                           P(cx_ + dx + 7, cy_ + dy + 7)], fill=255)
        sheet.text((cx_ + dx, cy_ + dy), txt, 11, "b")


def draw_dragon_doodle(sheet):
    """Dragon doodle, top left."""
    d2 = dragon_parts(62, 70, 0.62, flip=False, wing=0.2, rot=-0.12)
    for sh in d2:
        if sh[0] == "poly":
            sheet.d.polygon([P(*p) for p in sh[1]], fill=0 if sh[2] else 255,
                            outline=0)
        elif sh[0] == "line":
            sheet.d.line([P(*p) for p in sh[1]], fill=0,
                         width=max(1, int(sh[2] * S)))
        else:
            sheet.d.ellipse([(sh[1] - sh[3]) * S, (sh[2] - sh[3]) * S,
                             (sh[1] + sh[3]) * S, (sh[2] + sh[3]) * S], fill=0)
    sheet.label((70, 100), "hic sunt dracones", 9)


def draw_river(sheet):
    """River (from the peak down to the moat and on to the south)."""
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
    sheet.poly(banks_l + list(reversed(banks_r)), fill=WATER, outline=None)
    sheet.line(banks_l, 1.0)
    sheet.line(banks_r, 1.0)
    for k in range(3, 60, 2):
        x, y, w = rp[k]
        sheet.line([(x - w * 0.5, y), (x, y - 1.2), (x + w * 0.5, y)], 0.5)
    return rp


def draw_moat_and_hill(sheet, rng):
    """Moat ring and the castle hill."""
    mc = (320, 318)
    outer = [(mc[0] + 262 * math.cos(a / 60.0 * 2 * math.pi),
              mc[1] + 34 * math.sin(a / 60.0 * 2 * math.pi))
             for a in range(60)]
    sheet.poly(outer, fill=WATER, w=1.4)
    for k in range(60):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.9, 0.98)
        x = mc[0] + 262 * r * math.cos(a)
        y = mc[1] + 34 * r * math.sin(a)
        if y > mc[1] + 18 or abs(x - mc[0]) > 230:
            sheet.line([(x - 4, y), (x - 1, y - 1.2), (x + 2, y), (x + 5, y - 1.2)],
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
    sheet.poly(hill + shore, fill=255, w=1.3)
    sheet.hatch_poly([(450, 272)] + hill[-13:] + [(562, 318), (450, 330)],
                     step=3.0, angle=1.2, w=0.5)
    # hachures down the slopes
    for k in range(44):
        t = rng.random()
        if rng.random() < 0.5:
            x = 84 + 96 * t
            y = 318 - 44 * math.sin(t * math.pi / 2)
            sheet.line([(x, y + 2), (x - 2, y + 8)], 0.6)
        else:
            x = 466 + 90 * t
            y = 274 + 44 * (1 - math.cos(t * math.pi / 2))
            sheet.line([(x, y + 2), (x + 2, y + 8)], 0.6)


def draw_castle(sheet):
    """The castle."""
    def crenel(x0, x1, y, merlon=5, h=5):
        n = max(2, int((x1 - x0) / (merlon * 2)))
        step = (x1 - x0) / float(n * 2 - 1)
        for i in range(n):
            a = x0 + i * 2 * step
            sheet.rect(a, y - h, a + step, y, fill=255, w=1.0)

    def tower(x, w, top, bottom, roof="cone", windows=3):
        sheet.rect(x - w / 2, top, x + w / 2, bottom, fill=255, w=1.4)
        sheet.hatch_poly([(x + w / 6, top), (x + w / 2, top), (x + w / 2, bottom),
                          (x + w / 6, bottom)], step=2.2, angle=-0.6, w=0.5)
        for yy in range(int(top) + 8, int(bottom), 8):
            sheet.line([(x - w / 2, yy), (x + w / 6, yy)], 0.4)
        if roof == "cone":
            rh = w * 1.35
            cone = [(x - w / 2 - 4, top), (x, top - rh), (x + w / 2 + 4, top)]
            sheet.poly(cone, fill=255, w=1.4)
            sheet.hatch_poly([(x, top - rh), (x + w / 2 + 4, top), (x + 2, top)],
                             step=2.0, angle=1.3, w=0.5)
            sheet.line([(x, top - rh), (x, top - rh - 14)], 1.0)
            sheet.poly([(x, top - rh - 14), (x + 12, top - rh - 12),
                        (x + 9, top - rh - 10), (x, top - rh - 8)], fill=0)
        else:
            crenel(x - w / 2, x + w / 2, top)
        for k in range(windows):
            wy = top + 12 + k * (bottom - top - 20) / max(1, windows)
            if wy + 8 > bottom - 4:
                break
            sheet.d.rounded_rectangle([P(x - 2.5, wy), P(x + 2.5, wy + 9)],
                                      radius=int(2.5 * S), fill=0)

    wall_top = 238
    tower(320, 22, 120, 152, roof="cone", windows=1)
    tower(320, 52, 152, wall_top, roof="flat", windows=4)
    tower(266, 26, 182, wall_top, roof="cone", windows=2)
    tower(374, 26, 178, wall_top, roof="cone", windows=2)
    # chapel
    sheet.rect(396, 206, 440, wall_top, fill=255, w=1.2)
    sheet.poly([(392, 206), (418, 188), (444, 206)], fill=255, w=1.2)
    sheet.hatch_poly([(418, 188), (444, 206), (418, 206)], step=2.2, angle=1.0)
    sheet.line([(418, 188), (418, 174)], 1.0)
    sheet.line([(413, 179), (423, 179)], 1.0)
    sheet.ellipse(418, 216, 5, 5, w=0.8)
    sheet.line([(418, 211), (418, 221)], 0.5)
    sheet.line([(413, 216), (423, 216)], 0.5)
    # outer wall with its stones
    sheet.rect(180, wall_top, 460, 272, fill=255, w=1.4)
    for yy in range(wall_top + 6, 272, 6):
        off = 0 if (yy // 6) % 2 else 5
        sheet.line([(180, yy), (460, yy)], 0.4)
        for xx in range(182 + off, 460, 10):
            sheet.line([(xx, yy - 6), (xx, yy)], 0.4)
    crenel(180, 460, wall_top)
    tower(180, 30, 214, 276, roof="cone", windows=2)
    tower(460, 30, 214, 276, roof="cone", windows=2)
    # gatehouse with the raised portcullis
    tower(320, 46, 242, 282, roof="flat", windows=0)
    sheet.d.chord([P(305, 256), P(335, 286)], 180, 360, fill=0)
    sheet.rect(305, 271, 335, 282, fill=0, outline=0)
    for xx in range(308, 335, 4):
        sheet.line([(xx, 259), (xx, 266)], 0.6, fill=255)
    sheet.line([(305, 266), (335, 266)], 0.6, fill=255)
    sheet.label((224, 128), "Öregtorony", 11, target=(306, 170))
    sheet.label((468, 164), "Kápolna", 10, target=(426, 196))
    sheet.label((118, 222), "Szélvédő-bástya", 10, target=(170, 236))


def draw_drawbridge(sheet):
    """Drawbridge over the moat."""
    bridge = [(306, 282), (334, 282), (338, 352), (302, 352)]
    sheet.poly(bridge, fill=255, w=1.2)
    for yy in range(286, 352, 4):
        sheet.line([(304, yy), (336, yy)], 0.6)
    sheet.line([(307, 262), (303, 300)], 0.7)
    sheet.line([(333, 262), (337, 300)], 0.7)
    sheet.label((118, 300), "Várárok", 10, target=(140, 324))
    sheet.label((246, 346), "Felvonóhíd", 10, target=(303, 338))


def draw_road(sheet, rp):
    """Road south through the village."""
    road = []
    for k in range(41):
        t = k / 40.0
        y = 352 + (KH - 352) * t
        x = 320 - 70 * math.sin(t * 2.6) + 20 * t
        road.append((x, y))
    sheet.line([(x - 6, y) for x, y in road], 0.9)
    sheet.line([(x + 6, y) for x, y in road], 0.9)
    for x, y in road[1::2]:
        sheet.line([(x - 1, y), (x + 1, y)], 0.5)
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
                    sheet.line(seg, 0.7)
                seg = []
            else:
                seg.append((x, y + off))
        if len(seg) > 1:
            sheet.line(seg, 0.7)
    # little bridge over the river
    rx = min(rp, key=lambda q: abs(q[1] - 416))
    bx0 = rx[0] - rx[2] - 5
    bx1 = rx[0] + rx[2] + 5
    sheet.rect(bx0, 410, bx1, 422, fill=255, w=1.0)
    for xx in range(int(bx0) + 3, int(bx1), 3):
        sheet.line([(xx, 410), (xx, 422)], 0.5)
    riv_at = min(rp, key=lambda q: abs(q[1] - 300))
    sheet.label((600, 286), "Ezüst-patak", 9, target=(riv_at[0] + riv_at[2] - 1,
                                                       riv_at[1]))
    return road


def draw_village(sheet, road):
    """Village."""
    spots = [(196, 366), (220, 360), (196, 388), (222, 384), (262, 368),
             (178, 404), (206, 410), (258, 420), (284, 430), (170, 428),
             (236, 440), (282, 404)]
    for hx, hy in spots:
        rx_ = min(road, key=lambda q: abs(q[1] - hy))
        if abs(hx + 8 - rx_[0]) < 16:
            continue
        house(sheet, hx, hy)
    sheet.ellipse(246, 400, 4, 3, w=0.9)             # the well
    sheet.line([(242, 396), (250, 396)], 0.8)
    sheet.label((232, 474), "Ködfalva", 12, "bi")


def draw_forest(sheet, rng, nz):
    """The forest."""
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
        tree(sheet, x, y, rng.uniform(4.2, 6))
    placed = []
    for _ in range(300):
        x = rng.uniform(474, 542)
        y = rng.uniform(356, 396)
        if any(abs(x - px) < 8 and abs(y - py) < 8 for px, py in placed):
            continue
        placed.append((x, y))
    for x, y in sorted(placed, key=lambda p: p[1]):
        tree(sheet, x, y, rng.uniform(3.5, 5))
    sheet.label((84, 356), "Suttogó rengeteg", 11)


def draw_standing_stones(sheet):
    """Standing stones."""
    stones = []
    for k in range(9):
        a = k * 2 * math.pi / 9
        stones.append((420 + math.cos(a) * 22, 384 + math.sin(a) * 8))
    for x, y in sorted(stones, key=lambda p: p[1]):
        sheet.poly([(x - 2.5, y), (x - 2, y - 7), (x, y - 8.5), (x + 2, y - 7),
                    (x + 2.5, y)], fill=255, w=0.9)
        sheet.line([(x + 1, y - 6), (x + 1.2, y - 1)], 0.5)
    sheet.rect(418, 378, 423, 388, fill=0)
    sheet.label((420, 362), "Kőkör", 10)


def draw_fields_and_windmill(sheet):
    """Fields and the windmill."""
    fields = [((356, 430), (420, 430), (416, 466), (352, 466), 0.0),
              ((424, 430), (490, 432), (488, 466), (420, 466), 1.57),
              ((356, 470), (420, 470), (418, 492), (350, 492), 1.57),
              ((424, 470), (488, 470), (490, 492), (422, 492), 0.6)]
    for a, b, c, e, ang in fields:
        sheet.poly([a, b, c, e], fill=255, w=0.9)
        if ang == 0.0:
            for yy in range(int(a[1]) + 3, int(c[1]), 3):
                sheet.line([(a[0] + 1, yy), (b[0] - 1, yy)], 0.4)
        else:
            sheet.hatch_poly([a, b, c, e], step=3.0, angle=ang, w=0.45)
    # windmill
    mx, my = 528, 452
    sheet.poly([(mx - 7, my + 18), (mx - 5, my - 4), (mx + 5, my - 4),
                (mx + 7, my + 18)], fill=255, w=1.0)
    sheet.poly([(mx - 6, my - 4), (mx, my - 11), (mx + 6, my - 4)], fill=0)
    sheet.rect(mx - 2, my + 10, mx + 2, my + 18, fill=0)
    for k in range(4):
        a = k * math.pi / 2 + 0.4
        ex = mx + math.cos(a) * 20
        ey = my - 6 + math.sin(a) * 20
        sheet.line([(mx, my - 6), (ex, ey)], 1.0)
        pa = (mx + math.cos(a) * 6, my - 6 + math.sin(a) * 6)
        b1 = a + 0.22
        sheet.poly([pa, (ex, ey), (mx + math.cos(b1) * 19, my - 6 +
                                   math.sin(b1) * 19),
                    (mx + math.cos(b1 + 0.1) * 7, my - 6 + math.sin(b1 + 0.1) * 7)],
                   fill=255, w=0.7)
    sheet.ellipse(mx, my - 6, 1.5, 1.5, fill=0)
    sheet.label((536, 486), "Malom", 10)


def draw_signpost(sheet, road):
    """Signpost at the road's exit."""
    sx, sy = road[-6]
    sheet.line([(sx + 14, sy + 14), (sx + 14, sy - 10)], 1.2)
    sheet.poly([(sx + 14, sy - 10), (sx + 56, sy - 10), (sx + 62, sy - 5),
                (sx + 56, sy), (sx + 14, sy)], fill=255, w=1.0)
    sheet.text((sx + 36, sy - 5), "Ezüstvár", 8, "i")


def draw_legend(sheet):
    """Legend with the scale."""
    lx0, ly0, lx1, ly1 = 18, 440, 180, 490
    sheet.rect(lx0, ly0, lx1, ly1, fill=255, w=1.4)
    sheet.rect(lx0 + 3, ly0 + 3, lx1 - 3, ly1 - 3, w=0.5)
    sheet.text(((lx0 + lx1) / 2, ly0 + 11), "JELMAGYARÁZAT", 8.5, "b")
    tree(sheet, lx0 + 14, ly0 + 25, 4)
    sheet.text((lx0 + 22, ly0 + 25), "erdő", 8.5, anchor="lm")
    house(sheet, lx0 + 56, ly0 + 22, 10, 6)
    sheet.text((lx0 + 71, ly0 + 25), "falu", 8.5, anchor="lm")
    sheet.rect(lx0 + 104, ly0 + 20, lx0 + 116, ly0 + 29, fill=WATER)
    sheet.text((lx0 + 120, ly0 + 25), "víz", 8.5, anchor="lm")
    sx0 = lx0 + 12
    for k in range(4):
        sheet.rect(sx0 + k * 20, ly0 + 36, sx0 + (k + 1) * 20, ly0 + 41,
                   fill=0 if k % 2 == 0 else 255, w=0.7)
    sheet.text((sx0 + 86, ly0 + 38.5), "400 öl", 8, anchor="lm")


def draw_frame(sheet):
    """Frame with corner knots."""
    for box in ((0, 0, KW, 8), (0, KH - 8, KW, KH), (0, 0, 8, KH),
                (KW - 8, 0, KW, KH)):
        sheet.d.rectangle([P(box[0], box[1]), P(box[2], box[3])], fill=255)
    sheet.rect(3, 3, KW - 4, KH - 4, w=2.2)
    sheet.rect(8, 8, KW - 9, KH - 9, w=0.8)
    for cx0, cy0 in ((8, 8), (KW - 9, 8), (8, KH - 9), (KW - 9, KH - 9)):
        sheet.ellipse(cx0, cy0, 5, 5, fill=255, w=1.0)
        sheet.ellipse(cx0, cy0, 2, 2, fill=0)


def make_kepes():
    rng = random.Random(6606)
    nz = Noise(66)
    sheet = Sheet()
    draw_mountains(sheet, rng)
    draw_title_banner(sheet)
    draw_compass_rose(sheet)
    draw_dragon_doodle(sheet)
    rp = draw_river(sheet)
    draw_moat_and_hill(sheet, rng)
    draw_castle(sheet)
    draw_drawbridge(sheet)
    road = draw_road(sheet, rp)
    draw_village(sheet, road)
    draw_forest(sheet, rng, nz)
    draw_standing_stones(sheet)
    draw_fields_and_windmill(sheet)
    draw_signpost(sheet, road)
    draw_legend(sheet)
    for args in sheet.pending:
        sheet.draw_label(*args)
    draw_frame(sheet)
    out = sheet.img.resize((KW, KH), Image.LANCZOS)
    # firm up the anti-aliased lines so that a two-colour dither keeps them
    return out.point(lambda v: 0 if v < 100 else (255 if v > 235 else
                                                  int((v - 100) * 255 / 135)))
