#!/usr/bin/env python3
"""Writes the hostile .zip issues an adversarial probe of the web page used,
beside the sample issue's files: make_page_zips.py ISSUE_FOLDER OUT_FOLDER.
One file per case, named as zip_reader_check.mjs names them."""
import os
import struct
import sys
import zipfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faults", "zip"))
from make_zips import issue_files, write  # noqa: E402


def raw_entry(name, packed, size, crc, method=8):
    """A local header with its data, and the central record that points at
    `offset` (filled in by the caller)."""
    name = name.encode()
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0, crc, len(packed), size, len(name), 0)
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0, crc, len(packed), size,
                          len(name), 0, 0, 0, 0, 0, 0)
    return local + name + packed, central, name


def archive(parts):
    """An archive of (local, central, name, offset-or-None) parts: an offset
    of None is where the local entry lies, else the one given."""
    body, directory, offsets = b"", b"", []
    for local, central, name, offset in parts:
        if offset is None:
            offsets.append(len(body))
            offset = len(body)
            body += local
        directory += central[:42] + struct.pack("<I", offset) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(parts), len(parts), len(directory), len(body), 0)
    return body + directory + end


def zeros(size):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    chunk = bytes(1 << 20)
    packed = b"".join(packer.compress(chunk) for _ in range(size >> 20)) + packer.flush()
    return packed, crc_of_zeros(size)


def crc_of_zeros(size):
    crc, chunk = 0, bytes(1 << 20)
    for _ in range(size >> 20):
        crc = zlib.crc32(chunk, crc)
    return crc


def main():
    issue, out = sys.argv[1], sys.argv[2]
    files = list(issue_files(issue))
    # Three files of 1 GiB of zeros each, 3 MB packed.
    packed, crc = zeros(1 << 30)
    parts = []
    for i in range(3):
        local, central, name = raw_entry("DAT/ZERO%d.DAT" % i, packed, 1 << 30, crc)
        parts.append((local, central, name, None))
    with open(os.path.join(out, "gigabytes-of-zeros.zip"), "wb") as f:
        f.write(archive(parts))
    # Eight central entries sharing one local entry of 32 MiB of zeros.
    packed, crc = zeros(32 << 20)
    local, central, name = raw_entry("DAT/SHARED.DAT", packed, 32 << 20, crc)
    parts = [(local, central, name, None)]
    for i in range(1, 8):
        _, other, other_name = raw_entry("DAT/SHARED%d.DAT" % i, packed, 32 << 20, crc)
        parts.append((b"", other, other_name, 0))
    with open(os.path.join(out, "shared-local-entry.zip"), "wb") as f:
        f.write(archive(parts))
    # A 40 MB settings file beside the issue.
    write(out, "huge-settings.zip", files + [("REVO6.CFG", bytes(40_000_000))])
    write(out, "settings-one-byte-long.zip", files + [("REVO6.CFG", bytes(267))])
    write(out, "settings.zip", files + [("REVO6.CFG", bytes(266))])
    # A file DAT beside the entries under DAT/.
    write(out, "file-beside-its-folder.zip", [("DAT", b"a file")] + files)


if __name__ == "__main__":
    main()
