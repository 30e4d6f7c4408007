#!/usr/bin/env python3
"""Writes the site's offline files once the rest of it is in place:
offline_files.py SITE SERVICE_WORKER_TEMPLATE. The home-screen icons (a
floppy disk in the CGA's colours, drawn here), then service_worker.js with
the list of the site's files and the hash of their content, which names the
worker's cache: a new build is a new version."""
import hashlib
import os
import struct
import sys
import zlib

DISK = """
................
.CCCCCCCCCCCCC..
.CC.WWWWWWW.CCC.
.CC.WWWWWWW.CCCC
.CC.WWKKWWW.CCCC
.CC.........CCCC
.CCCCCCCCCCCCCCC
.CCMMMMMMMMMMMCC
.CCMWWWWWWWWWMCC
.CCMWMMMMMMMWMCC
.CCMWWWWWWWWWMCC
.CCMWMMMMMWWWMCC
.CCMWWWWWWWWWMCC
.CCMMMMMMMMMMMCC
.CCCCCCCCCCCCCCC
................
""".split()
COLOURS = {".": (0, 0, 0), "K": (0, 0, 0), "C": (0x55, 0xFF, 0xFF), "M": (0xFF, 0x55, 0xFF), "W": (0xFF, 0xFF, 0xFF)}


def png(size):
    scale = size // len(DISK)
    rows = []
    for line in DISK:
        row = b"".join(bytes(COLOURS[c]) * scale for c in line)
        rows.extend([b"\0" + row] * scale)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + \
        chunk(b"IEND", b"")


def write(path, data):
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def main():
    site, template = sys.argv[1], sys.argv[2]
    for size in (192, 512):
        write(os.path.join(site, "icon-%d.png" % size), png(size))
    files = ["index.html", "reader_web.js", "reader_web.wasm", "issue.zip", "manifest.webmanifest",
             "icon-192.png", "icon-512.png"]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            content = f.read()
        digest.update(name.encode() + b"\0" + struct.pack("<Q", len(content)) + content)
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@SITE_VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@SITE_FILES@", ", ".join('"%s"' % name for name in files))
    write(os.path.join(site, "service_worker.js"), worker.encode())


if __name__ == "__main__":
    main()
