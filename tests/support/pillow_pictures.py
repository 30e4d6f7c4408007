#!/usr/bin/python3
"""Pillow as the independent reference of the picture tests.

  write-pcx W H RAW OUT   RAW holds W*H palette indices, then 768 palette
                          bytes; OUT becomes a PCX file written by Pillow
  write-png W H RGBA OUT  RGBA holds W*H pixels of 4 bytes; OUT a PNG
  dump IN                 IN (any picture Pillow reads, in palette mode)
                          on standard output: width and height (16 bits,
                          low byte first), the indices, the 768 palette
                          bytes
  dump-rgb IN             IN converted to RGB: width and height, then 3
                          bytes a pixel
"""

import struct
import sys

from PIL import Image


def main(argv):
    command = argv[1]
    if command == "write-pcx":
        width, height, raw, out = int(argv[2]), int(argv[3]), argv[4], argv[5]
        data = open(raw, "rb").read()
        image = Image.frombytes("P", (width, height), data[: width * height])
        image.putpalette(data[width * height : width * height + 768])
        image.save(out, format="PCX")
    elif command == "write-png":
        width, height, raw, out = int(argv[2]), int(argv[3]), argv[4], argv[5]
        Image.frombytes("RGBA", (width, height), open(raw, "rb").read()).save(out, format="PNG")
    elif command == "dump":
        image = Image.open(argv[2])
        if image.mode != "P":
            sys.exit("not a palette picture: " + image.mode)
        palette = bytes(image.getpalette()[:768])
        palette += bytes(768 - len(palette))
        out = sys.stdout.buffer
        out.write(struct.pack("<HH", image.width, image.height))
        out.write(image.tobytes())
        out.write(palette)
    elif command == "dump-rgb":
        image = Image.open(argv[2]).convert("RGB")
        out = sys.stdout.buffer
        out.write(struct.pack("<HH", image.width, image.height))
        out.write(image.tobytes())
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
