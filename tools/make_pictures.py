#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""Procedural picture generator for the sample issue of "Quorvantine VII.".

Every picture is drawn from scratch by the modules of tools/pictures (one
per picture, with shared helpers in drawing.py): gradients, value noise,
polygons, glows.  The only outside resources are the DejaVu TrueType
fonts of the Debian packages fonts-dejavu-core and fonts-dejavu-extra
(scripts/packages.sh installs them); without them the script stops rather
than draw different pictures.

Run with:  /usr/bin/python3 tools/make_pictures.py [--out=DIR] [NAME...]
Output:    issue/GFX/LOGO7.png, SARKANY.png, ERDO.png, KALOZ.png,
           VIHAR.png, LIGET.png and issue/DAT/KEPES.png (under DIR with
           --out); only the NAMEs given, when any are.

The output is deterministic: every random source has a fixed seed.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pictures import PICTURES  # noqa: E402
from pictures.drawing import count_colours  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def save(img, path, shown_from):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    print("wrote %-28s %4dx%-4d %7d bytes %6d colours" % (
        os.path.relpath(path, shown_from), img.size[0], img.size[1],
        os.path.getsize(path), count_colours(img)))


def main():
    names = [name for name, _, _ in PICTURES]
    parser = argparse.ArgumentParser(
        description="Draws the pictures of the sample issue as PNG files.")
    parser.add_argument(
        "--out", metavar="DIR",
        help="the folder that gets GFX/ and DAT/ (default: the issue folder)")
    parser.add_argument("names", nargs="*", metavar="NAME",
                        help="only these pictures: " + ", ".join(names))
    args = parser.parse_args()
    unknown = [name for name in args.names if name not in names]
    if unknown:
        parser.error("no picture named " + ", ".join(unknown))
    out = os.path.abspath(args.out) if args.out else os.path.join(ROOT, "issue")
    shown_from = ROOT if args.out is None else out
    for name, folder, make in PICTURES:
        if args.names and name not in args.names:
            continue
        save(make(), os.path.join(out, folder, name + ".png"), shown_from)


if __name__ == "__main__":
    main()
