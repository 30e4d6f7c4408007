#!/usr/bin/env python3
"""Makes the exported site's web font from the VGA font's bitmaps.

Reads the table that web_font_table prints (one line per CWI-2 code: its
Unicode glyph, whether the ninth column repeats the eighth, 16 bitmap rows)
and draws every lit pixel as a square of an outline font, 9 x 16 pixels a
cell, 64 units a pixel: the em is the 16 pixel rows, 12 above the baseline
and 4 below, so that a line of the font is exactly one em high and no glyph
reaches outside its line. The font goes out as WOFF2, in a C++ source file
for issue-tool to write out.

    make_web_font.py TABLE OUT.cpp [OUT.woff2]
"""
import io
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNIT = 64
WIDTH = 9
ASCENT = 12
DESCENT = 4
FAMILY = "Issue VGA 9x16"


def fail(message):
    sys.stderr.write("make_web_font: " + message + "\n")
    sys.exit(1)


def read_table(path):
    codes = []
    with open(path, encoding="ascii") as table:
        for line in table:
            fields = line.split()
            if len(fields) != 18:
                fail("%s: a line of %d fields, not 18" % (path, len(fields)))
            codes.append((int(fields[0], 16), fields[1] == "1", [int(row, 16) for row in fields[2:]]))
    if len(codes) != 256:
        fail("%s: %d codes, not 256" % (path, len(codes)))
    return codes


def rectangles(rows, ninth):
    """The lit pixels as rectangles (column, row, width, height): runs of a
    row, joined with the same run in the rows below."""
    runs = []
    for y, bits in enumerate(rows):
        bits = bits << 1 | (bits & 1 if ninth else 0)
        x = 0
        while x < WIDTH:
            if bits & (1 << (WIDTH - 1 - x)):
                start = x
                while x < WIDTH and bits & (1 << (WIDTH - 1 - x)):
                    x += 1
                runs.append((start, y, x - start))
            else:
                x += 1
    merged = []
    open_runs = {}  # (column, width) -> index in merged of the run ending on the row above
    for x, y, width in runs:
        key = (x, width)
        index = open_runs.get(key)
        if index is not None and merged[index][1] + merged[index][3] == y:
            column, top, w, height = merged[index]
            merged[index] = (column, top, w, height + 1)
        else:
            open_runs[key] = len(merged)
            merged.append((x, y, width, 1))
    return merged


def glyph(rows, ninth):
    pen = TTGlyphPen(None)
    for x, y, width, height in rectangles(rows, ninth):
        left, right = x * UNIT, (x + width) * UNIT
        top, bottom = (ASCENT - y) * UNIT, (ASCENT - y - height) * UNIT
        # Clockwise, as TrueType fills.
        pen.moveTo((left, bottom))
        pen.lineTo((left, top))
        pen.lineTo((right, top))
        pen.lineTo((right, bottom))
        pen.closePath()
    return pen.glyph()


def build(codes):
    names = [".notdef"]
    glyphs = {".notdef": glyph([0] * 16, False)}
    left_edges = {".notdef": 0}
    cmap = {}
    for code, (unicode, ninth, rows) in enumerate(codes):
        if unicode in cmap:
            continue
        name = "c%02X" % code
        names.append(name)
        glyphs[name] = glyph(rows, ninth)
        left_edges[name] = min((x for x, _, _, _ in rectangles(rows, ninth)), default=0) * UNIT
        cmap[unicode] = name
    # A blank for the line end and the tab, so a browser never looks for them elsewhere.
    for unicode in (0x0A, 0x0D, 0x09, 0xA0):
        cmap.setdefault(unicode, cmap[0x20])
    builder = FontBuilder(UNIT * (ASCENT + DESCENT), isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    # The left side bearing is the outline's left edge, so the glyph stays where it is drawn.
    builder.setupHorizontalMetrics({name: (WIDTH * UNIT, left_edges[name]) for name in names})
    builder.setupHorizontalHeader(ascent=ASCENT * UNIT, descent=-DESCENT * UNIT, lineGap=0)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                            "version": "Version 1.0",
                            "description": "Drawn from the Debian VGA console fonts (console-data, "
                                           "console-setup-linux), CWI-2 repertoire"})
    builder.setupOS2(sTypoAscender=ASCENT * UNIT, sTypoDescender=-DESCENT * UNIT, sTypoLineGap=0,
                     usWinAscent=ASCENT * UNIT, usWinDescent=DESCENT * UNIT, fsSelection=0x40 | 0x80,
                     xAvgCharWidth=WIDTH * UNIT, version=4)
    builder.setupPost(isFixedPitch=1)
    builder.font.flavor = "woff2"
    return builder.font


def main():
    if len(sys.argv) not in (3, 4):
        fail("usage: make_web_font.py TABLE OUT.cpp [OUT.woff2]")
    font = build(read_table(sys.argv[1]))
    buffer = io.BytesIO()
    font.save(buffer)
    data = buffer.getvalue()
    if len(sys.argv) == 4:
        with open(sys.argv[3], "wb") as out:
            out.write(data)
    lines = ["// Generated by tools/vga-font/make_web_font.py: the VGA font as WOFF2.",
             "#include \"export_font.h\"", "", "namespace export_site {", "",
             "const unsigned char kWebFontBytes[] = {"]
    for start in range(0, len(data), 20):
        lines.append("    " + ", ".join("%d" % b for b in data[start:start + 20]) + ",")
    lines += ["};", "const std::size_t kWebFontSize = %d;" % len(data), "", "}  // namespace export_site", ""]
    with open(sys.argv[2], "w", encoding="ascii") as out:
        out.write("\n".join(lines))


main()
