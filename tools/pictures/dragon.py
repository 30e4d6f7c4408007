"""The flying dragon shared by the logo, the dragon picture and the
illustrated article.
"""

import math

from .drawing import catmull, SSMask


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
