#!/usr/bin/python3
"""How close the terminal host's block-symbol pictures come to the picture,
next to the chafa command with its defaults at the same cells and colours.

Each cell of both outputs is drawn back into pixels as a terminal draws it:
the glyph's coverage in DejaVu Sans Mono over a 10 x 20 pixel cell, the
foreground mixed over the background by it, xterm's colours for the palette
entries. The figure is the mean CIELAB colour difference (Delta E 1976) of
those pixels against the picture itself (as the VGA shows it, enlarged to
the same pixels by area). Lower is better.

  picture_quality.py --cells build/bench/picture_cells --issue build/sample-issue
      [--terminal 120x40] [--check]

--check exits with 1 when the host is worse than chafa for any picture and
colour count.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFont

CELL_W, CELL_H = 10, 20
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

XTERM16 = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205), (0, 205, 205),
           (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0), (255, 255, 0), (92, 92, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def xterm_rgb(index):
    if index < 16:
        return XTERM16[index]
    if index >= 232:
        level = 8 + (index - 232) * 10
        return (level, level, level)
    levels = (0, 95, 135, 175, 215, 255)
    cube = index - 16
    return (levels[cube // 36], levels[cube // 6 % 6], levels[cube % 6])


_coverage = {}


def coverage(glyph):
    """The glyph's coverage of a cell, 0..1, as DejaVu Sans Mono draws it
    with the cell as high as the font's line."""
    if glyph not in _coverage:
        if glyph == " ":
            _coverage[glyph] = np.zeros((CELL_H, CELL_W))
        else:
            size = 64
            font = ImageFont.truetype(FONT, size)
            ascent, descent = font.getmetrics()
            width = int(round(font.getlength("M")))
            image = Image.new("L", (width, ascent + descent), 0)
            ImageDraw.Draw(image).text((0, 0), glyph, fill=255, font=font)
            image = image.resize((CELL_W, CELL_H), Image.BOX)
            _coverage[glyph] = np.asarray(image, dtype=np.float64) / 255.0
    return _coverage[glyph]


def sgr_colours(params, fg, bg, inverse):
    """Applies one SGR sequence's parameters to the pen."""
    values = [int(v) if v else 0 for v in params.split(";")] if params else [0]
    i = 0
    while i < len(values):
        v = values[i]
        if v == 0:
            fg, bg, inverse = None, None, False
        elif v == 7:
            inverse = True
        elif v == 27:
            inverse = False
        elif 30 <= v <= 37:
            fg = XTERM16[v - 30]
        elif 90 <= v <= 97:
            fg = XTERM16[v - 90 + 8]
        elif 40 <= v <= 47:
            bg = XTERM16[v - 40]
        elif 100 <= v <= 107:
            bg = XTERM16[v - 100 + 8]
        elif v == 39:
            fg = None
        elif v == 49:
            bg = None
        elif v in (38, 48):
            if values[i + 1] == 5:
                colour = xterm_rgb(values[i + 2])
                i += 2
            else:
                colour = tuple(values[i + 2:i + 5])
                i += 4
            if v == 38:
                fg = colour
            else:
                bg = colour
        i += 1
    return fg, bg, inverse


TOKEN = re.compile(r"\x1b\[([0-9;?]*)([A-Za-z])|\r|\n|(.)", re.S)


def cells_of(text, columns, rows, top=0, left=0):
    """The cells (glyph, foreground, background) that `text` leaves on a
    terminal, for the picture's rectangle."""
    grid = [[(" ", (0, 0, 0), (0, 0, 0)) for _ in range(columns)] for _ in range(rows)]
    row = column = 0
    fg = bg = None
    inverse = False
    for match in TOKEN.finditer(text):
        params, final, char = match.group(1), match.group(2), match.group(3)
        if final == "m":
            fg, bg, inverse = sgr_colours(params, fg, bg, inverse)
        elif final == "H":
            parts = (params or "1;1").split(";")
            row, column = int(parts[0]) - 1, int(parts[1]) - 1 if len(parts) > 1 else 0
        elif final is not None:
            pass  # cursor shown or hidden
        elif match.group(0) == "\n":
            row, column = row + 1, 0
        elif match.group(0) == "\r":
            column = 0
        elif char is not None:
            f = fg if fg is not None else (229, 229, 229)
            b = bg if bg is not None else (0, 0, 0)
            if inverse:
                f, b = b, f
            r, c = row - top, column - left
            if 0 <= r < rows and 0 <= c < columns:
                grid[r][c] = (char, f, b)
            column += 1
    return grid


def draw(grid):
    rows, columns = len(grid), len(grid[0])
    glyphs = sorted({glyph for line in grid for glyph, _, _ in line})
    number = {glyph: i for i, glyph in enumerate(glyphs)}
    ids = np.array([[number[glyph] for glyph, _, _ in line] for line in grid])
    fg = np.array([[f for _, f, _ in line] for line in grid], dtype=np.float64)
    bg = np.array([[b for _, _, b in line] for line in grid], dtype=np.float64)
    cover = np.stack([coverage(glyph) for glyph in glyphs])[ids][..., None]
    out = cover * fg[:, :, None, None, :] + (1 - cover) * bg[:, :, None, None, :]
    return out.transpose(0, 2, 1, 3, 4).reshape(rows * CELL_H, columns * CELL_W, 3)


def lab(rgb):
    c = rgb / 255.0
    linear = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    m = np.array([[0.4124564, 0.3575761, 0.1804375], [0.2126729, 0.7151522, 0.0721750],
                  [0.0193339, 0.1191920, 0.9503041]])
    xyz = linear @ m.T / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], axis=-1)


def delta_e(a, b):
    return float(np.sqrt(((lab(a) - lab(b)) ** 2).sum(axis=-1)).mean())


def mean_chroma(rgb):
    """The mean CIELAB chroma (sqrt(a*a + b*b)): how colourful a picture is."""
    values = lab(rgb)
    return float(np.sqrt(values[..., 1] ** 2 + values[..., 2] ** 2).mean())


def shown_picture(path):
    """The PCX file's picture as the VGA shows it: 6-bit DAC levels."""
    image = Image.open(path)
    palette = np.array(image.getpalette()[:768], dtype=np.int64).reshape(-1, 3)
    dac = palette >> 2
    shown = (dac * 255 + 31) // 63
    indices = np.asarray(image, dtype=np.uint8)
    return indices, dac.astype(np.uint8), shown.astype(np.uint8)[indices]


CHAFA_COLOURS = {"16": "16", "256": "256", "truecolor": "full"}


def measure(cells_binary, picture, terminal_rows, terminal_columns, depth, work):
    indices, dac, rgb = shown_picture(picture)
    snapshot = os.path.join(work, "picture.scr")
    with open(snapshot, "wb") as f:
        f.write(indices.tobytes() + dac.tobytes())
    ours = subprocess.run([cells_binary, snapshot, str(terminal_rows), str(terminal_columns), depth],
                          check=True, capture_output=True).stdout.decode("utf-8")
    header, _, body = ours.partition("\n")
    columns, rows, top, left = (int(v) for v in header.split())
    png = os.path.join(work, "picture.png")
    Image.fromarray(rgb).save(png)
    theirs = subprocess.run(["chafa", "-f", "symbols", "-c", CHAFA_COLOURS[depth], "-s", f"{columns}x{rows}",
                             "--stretch", png], check=True, capture_output=True).stdout.decode("utf-8")
    reference = np.asarray(Image.fromarray(rgb).resize((columns * CELL_W, rows * CELL_H), Image.BOX),
                           dtype=np.float64)
    ours_drawn = draw(cells_of(body, columns, rows, top, left))
    theirs_drawn = draw(cells_of(theirs, columns, rows))
    chroma = (mean_chroma(reference), mean_chroma(ours_drawn), mean_chroma(theirs_drawn))
    return columns, rows, delta_e(ours_drawn, reference), delta_e(theirs_drawn, reference), chroma


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cells", required=True, help="the picture_cells program")
    parser.add_argument("--issue", required=True, help="the issue folder (its GFX/*.PCX)")
    parser.add_argument("--terminal", default="120x40", help="the terminal's COLUMNSxROWS")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    terminal_columns, terminal_rows = (int(v) for v in args.terminal.split("x"))
    pictures = sorted(glob.glob(os.path.join(args.issue, "GFX", "*.PCX")))
    if not pictures:
        sys.exit(f"no pictures in {args.issue}/GFX")
    worse = []
    print(f"terminal {args.terminal}, cells of {CELL_W}x{CELL_H} pixels; mean Delta E 1976, lower is better;"
          " mean chroma, nearer the picture's is better")
    print(f"{'picture':<12} {'colours':<10} {'cells':<7} {'reader':>7} {'chafa':>7}"
          f" {'chroma:':>8} {'picture':>7} {'reader':>7} {'chafa':>7}")
    totals = {}
    with tempfile.TemporaryDirectory() as work:
        for depth in ("16", "256", "truecolor"):
            for picture in pictures:
                columns, rows, ours, theirs, chroma = measure(args.cells, picture, terminal_rows, terminal_columns,
                                                              depth, work)
                name = os.path.basename(picture)
                print(f"{name:<12} {depth:<10} {columns}x{rows:<4} {ours:7.2f} {theirs:7.2f}"
                      f" {'':>8} {chroma[0]:7.2f} {chroma[1]:7.2f} {chroma[2]:7.2f}")
                totals.setdefault(depth, []).append((ours, theirs) + chroma)
                if ours > theirs:
                    worse.append(f"{name} in {depth} colours: {ours:.2f} against chafa's {theirs:.2f}")
    for depth, values in totals.items():
        means = [sum(v[k] for v in values) / len(values) for k in range(5)]
        print(f"{'mean':<12} {depth:<10} {'':<7} {means[0]:7.2f} {means[1]:7.2f}"
              f" {'':>8} {means[2]:7.2f} {means[3]:7.2f} {means[4]:7.2f}")
    if args.check and worse:
        print("worse than chafa:\n  " + "\n  ".join(worse))
        sys.exit(1)


if __name__ == "__main__":
    main()
