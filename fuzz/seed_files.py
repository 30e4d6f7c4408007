"""The seeds made by Pillow and zipfile, one function a corpus.

    seed_files.py SEEDS_DIR SAMPLE_ISSUE_DIR ISSUE_FACTS

writes into SEEDS_DIR/NAME for each corpus NAME below (the folders exist).
ISSUE_FACTS is the build's issue_facts.env (the logo's name).
"""
import io
import struct
import sys
import zipfile

from PIL import Image


def read_facts(path):
    """The NAME=VALUE lines of the build's issue_facts.env."""
    lines = (line.rstrip("\n") for line in open(path, encoding="utf-8"))
    return dict(line.split("=", 1) for line in lines if "=" in line and not line.startswith("#"))


FACTS = {}


def pcx_viewer(out, issue):
    """Pillow-written files of several shapes, and the sample logo cut to its
    first data bytes and its palette."""

    def save(image, name):
        image.save(f"{out}/{name}", format="PCX")

    palette = [c for i in range(256) for c in (i, 255 - i, (i * 7) % 256)]

    def pattern(width, height, pixel):
        image = Image.new("P", (width, height))
        image.putdata([pixel(x, y) for y in range(height) for x in range(width)])
        image.putpalette(palette)
        return image

    save(pattern(320, 200, lambda x, y: (y // 10) * 12 % 256), "pillow-bands-320x200.pcx")
    save(pattern(320, 200, lambda x, y: 192 if (x // 40 + y // 25) % 2 else 255), "pillow-c0-runs-320x200.pcx")
    save(pattern(200, 120, lambda x, y: (x // 8) % 256), "pillow-narrow-200x120.pcx")
    save(pattern(400, 30, lambda x, y: (x // 50 + y) % 256), "pillow-wide-400x30.pcx")
    save(pattern(321, 200, lambda x, y: (x // 107) + 1), "pillow-odd-321x200.pcx")
    logo = f"{issue}/{FACTS['READER_LOGO_PICTURE']}"
    save(Image.open(logo).crop((100, 60, 164, 100)), "sample-logo-crop-64x40.pcx")
    data = open(logo, "rb").read()
    open(f"{out}/sample-logo-cut-3k.pcx", "wb").write(data[:3000] + data[-769:])
    open(f"{out}/sample-logo-cut-6k.pcx", "wb").write(data[:6000] + data[-769:])
    open(f"{out}/header-only.pcx", "wb").write(data[:128])


def terminal_keys(out, issue):
    """Records of a flag byte and a 32-bit value (little-endian)."""
    key_min = 0o401

    def record(is_key, value, small=False):
        return bytes([(1 if is_key else 0) | (2 if small else 0)]) + struct.pack("<i", value)

    cursor = [0o402, 0o403, 0o404, 0o405, 0o406, 0o550, 0o522, 0o523, 0o513, 0o512, 0o410 + 1, 0o410 + 12, 0o541, 0o527]
    open(f"{out}/curses-keys", "wb").write(b"".join(record(True, k) for k in cursor))
    open(f"{out}/ascii", "wb").write(b"".join(record(False, c) for c in [0, 3, 9, 10, 13, 27, 32, 65, 97, 126, 127]))
    letters = "áéíóöőúüűÁÉÍÓÖŐÚÜŰ€☺♥"
    open(f"{out}/letters", "wb").write(b"".join(record(False, ord(c)) for c in letters))
    open(f"{out}/small-keys", "wb").write(b"".join(record(True, k - key_min, True) for k in cursor))


def menu_file(out, issue):
    """Menu files at the table's limits: 100 rows in five menus of 20, and one
    row and one menu past them."""
    rows = ["1 %d 8 %d Menu %d" % (m, m, m) for m in range(2, 6)] + ["1 1 2 - Ende"]
    rows += ["%d %d 1 DAT\\F%d.DAT Sor %d" % (2 + (r - 6) // 24, r, r, r) for r in range(6, 101)]
    open(f"{out}/hundred-rows", "w").write("title Hatarok\n" + "\n".join(rows) + "\n")
    open(f"{out}/past-the-limits", "w").write("\n".join(rows + ["2 101 2 - Tul", "101 3 2 - Tul"]) + "\n")


def issue_zip(out, issue):
    """Small issues: stored, deflated, in a folder, with entries to leave out,
    and broken ones."""

    # Entries dated alike, so that a run makes the same bytes as the last.
    def archive(name, entries, method=zipfile.ZIP_DEFLATED):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", method) as z:
            for entry, data in entries:
                if isinstance(entry, str):
                    entry = zipfile.ZipInfo(entry, date_time=(2000, 1, 1, 0, 0, 0))
                    entry.compress_type = method
                    entry.external_attr = 0o600 << 16
                z.writestr(entry, data)
        open(f"{out}/{name}", "wb").write(buffer.getvalue())
        return buffer.getvalue()

    files = [("DAT/BEVEZET.DAT", b"ab\r\ncd\r\n" * 20), (FACTS["READER_LOGO_PICTURE"], bytes(range(256)) * 4),
             ("MENU.TXT", b"1 1 2 - Ende\n")]
    archive("stored.zip", files, zipfile.ZIP_STORED)
    archive("deflated.zip", files)
    archive("in-a-folder.zip", [("Issue/" + n, d) for n, d in files])
    link = zipfile.ZipInfo("DAT/LINK.DAT", date_time=(2000, 1, 1, 0, 0, 0))
    link.create_system = 3
    link.external_attr = 0o120777 << 16
    archive("left-out.zip", files + [("../x", b"x"), ("/abs", b"a"), ("DAT/\x1b.DAT", b"e"), (link, b"/etc/passwd")])
    archive("file-and-folder.zip", files + [("DAT", b"x")])
    whole = archive("truncated.zip", files)
    open(f"{out}/truncated.zip", "wb").write(whole[: len(whole) // 2])
    data = bytearray(archive("lying.zip", [("DAT/A.DAT", bytes(4096))]))
    struct.pack_into("<I", data, data.rfind(b"PK\x01\x02") + 24, 100)
    open(f"{out}/lying.zip", "wb").write(data)


def picture_conversion(out, issue):
    """PNG pictures of a few kinds for pcx and cga."""
    Image.new("RGBA", (16, 9), (200, 30, 60, 128)).save(f"{out}/rgba-16x9.png")
    Image.new("L", (3, 40), 90).save(f"{out}/grey-3x40.png")
    Image.new("P", (20, 20), 3).save(f"{out}/indexed-20x20.png")
    Image.new("1", (7, 5), 1).save(f"{out}/bilevel-7x5.png")


if __name__ == "__main__":
    seeds, sample_issue = sys.argv[1], sys.argv[2]
    FACTS.update(read_facts(sys.argv[3]))
    for corpus in (pcx_viewer, terminal_keys, menu_file, issue_zip, picture_conversion):
        corpus(f"{seeds}/{corpus.__name__}", sample_issue)
