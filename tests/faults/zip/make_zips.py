#!/usr/bin/env python3
"""Writes .zip issues, good and hostile, made by Python's zipfile from an
issue folder: make_zips.py ISSUE_FOLDER OUT_FOLDER. One file per case, named
as the fault tests name them."""
import io
import os
import struct
import sys
import zipfile


def issue_files(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder)
            if relative.split(os.sep)[0] in ("DAT", "KALAND", "GFX"):
                with open(path, "rb") as f:
                    yield relative.replace(os.sep, "/"), f.read()


def write(out, name, entries, method=zipfile.ZIP_DEFLATED):
    """entries: (name, bytes) or (ZipInfo, bytes)."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as archive:
        for entry, data in entries:
            archive.writestr(entry, data)
    with open(os.path.join(out, name), "wb") as f:
        f.write(buffer.getvalue())
    return buffer.getvalue()


def symlink(name, target):
    info = zipfile.ZipInfo(name)
    info.create_system = 3
    info.external_attr = (0o120777 << 16)
    return info, target.encode()


def main():
    issue, out = sys.argv[1], sys.argv[2]
    files = list(issue_files(issue))
    write(out, "stored.zip", files, zipfile.ZIP_STORED)
    write(out, "deflated-in-a-folder.zip", [("Quorvantine VII/" + n, d) for n, d in files])
    write(out, "small-letters.zip", [(n.lower(), d) for n, d in files])
    write(out, "backslashes.zip", [(n.replace("/", "\\"), d) for n, d in files])
    hostile = [("../outside.txt", b"out"), ("/absolute.txt", b"abs"), ("DAT/\x1b[2J.DAT", b"esc"),
               ("DAT/a\x9d.DAT", b"c1"), ("C:/drive.txt", b"drive"), ("DAT//empty.DAT", b"empty"),
               symlink("DAT/LINKED.DAT", "/etc/passwd"), symlink("GFX", "/etc")]
    write(out, "left-out-entries.zip", files + hostile)
    # A small entry that inflates to 100 MiB: past the bound of a file.
    write(out, "bomb.zip", files[:1] + [("DAT/BOMB.DAT", bytes(100 << 20))])
    # An entry whose headers state 1,000 bytes where its data inflate to 1 MiB.
    data = bytearray(write(out, "lying.zip", [("DAT/BEVEZET.DAT", bytes(1 << 20))]))
    central = data.rfind(b"PK\x01\x02")
    struct.pack_into("<I", data, central + 24, 1000)
    struct.pack_into("<I", data, 22, 1000)
    with open(os.path.join(out, "lying.zip"), "wb") as f:
        f.write(data)
    # Many central entries pointing at one entry's data: an overlap.
    one = write(out, "overlap.zip", [("DAT/BEVEZET.DAT", bytes(1 << 20))])
    central = one.rfind(b"PK\x01\x02")
    end = one.rfind(b"PK\x05\x06")
    record = one[central:end]
    copies = []
    for i in range(200):
        name = ("DAT/X%05d.DAT" % i).encode()
        copies.append(record[:28] + struct.pack("<H", len(name)) + record[30:46] + name)
    directory = b"".join(copies)
    tail = bytearray(one[end:])
    struct.pack_into("<HHII", tail, 8, 200, 200, len(directory), central)
    with open(os.path.join(out, "overlap.zip"), "wb") as f:
        f.write(one[:central] + directory + bytes(tail))
    with open(os.path.join(issue, "MENU.TXT"), "rb") as f:
        write(out, "own-menu.zip", [("Issue/" + n, d) for n, d in files] + [("Issue/menu.txt", f.read())])
    write(out, "bad-menu.zip", files + [("MENU.TXT", b"1 1 2 - \xe2\x82\xac\n")])
    write(out, "duplicate.zip", files + [files[0]])
    write(out, "file-and-folder.zip", files + [("KALAND/KALAND.KAL/X", b"x")])
    whole = write(out, "truncated.zip", files)
    with open(os.path.join(out, "truncated.zip"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    with open(os.path.join(out, "not-a-zip.zip"), "wb") as f:
        f.write(b"PK\x03\x04 this is no archive")


if __name__ == "__main__":
    main()
