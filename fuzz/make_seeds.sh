#!/usr/bin/env bash
# Makes the seed corpora in fuzz/seeds/NAME from the sample issue (a normal
# build's build/issue), the reader itself and Pillow. Small files only.
#   fuzz/make_seeds.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
issue="$build/issue"
seeds="$root/fuzz/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{pcx_viewer,pcx_decoding,article,picture_file,settings,key_script,terminal_keys,menu_file}
mkdir -p "$seeds"/{issue_zip,article_format,issue_folder,picture_conversion}

# Pictures: Pillow-written files of several shapes, and the sample logo cut
# to its first data bytes and its palette.
/usr/bin/python3 - "$issue/GFX/LOGO7.PCX" "$seeds/pcx_viewer" <<'PY'
import sys
from PIL import Image

logo, out = sys.argv[1], sys.argv[2]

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
image = Image.open(logo)
save(image.crop((100, 60, 164, 100)), "sample-logo-crop-64x40.pcx")

data = open(logo, "rb").read()
open(f"{out}/sample-logo-cut-3k.pcx", "wb").write(data[:3000] + data[-769:])
open(f"{out}/sample-logo-cut-6k.pcx", "wb").write(data[:6000] + data[-769:])
open(f"{out}/header-only.pcx", "wb").write(data[:128])
PY
# The pure decoding takes a block size first: a few sizes over the same files.
for file in "$seeds"/pcx_viewer/*.pcx; do
  name=$(basename "$file" .pcx)
  { printf '\x00'; cat "$file"; } >"$seeds/pcx_decoding/$name-block16"
  { printf '\xff'; cat "$file"; } >"$seeds/pcx_decoding/$name-block4096"
done

# Menu files: the sample issue's, a file with faults, a small tree with the
# issue's own title.
cp "$issue/MENU.TXT" "$seeds/menu_file/"
printf '1 1 2 - Ende\n1 1 2 - Ende\n2 5 8 9 x\n' >"$seeds/menu_file/faults"
printf 'title Pr\xc3\xb3ba Magazin I.\n1 1 8 2 Tovabb\n2 2 8 1 Vissza\npictures 2 3 6 GFX\\A.PCX Kep\n1 4 7 DAT\\K.K Kepes\n' >"$seeds/menu_file/small-tree"

# Articles: small ones of the sample issue, and the line-end cases.
cp "$issue/DAT/LEVROV.DAT" "$issue/DAT/CREDITS.DAT" "$issue/DAT/KEPES.K1" "$issue/KALAND/LICHTALK.KAL" "$seeds/article/"
printf '' >"$seeds/article/empty"
printf 'abc\r\n' >"$seeds/article/one-line"
printf 'abc\r\n\r\n' >"$seeds/article/two-lines"
printf 'ab\r\ncd\r\n\x1aafter' >"$seeds/article/ctrl-z"
printf 'a\rb\nc\r\r\n' >"$seeds/article/bare-ends"
/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(33, 127)) * 3 + b"\r\n" + b"x" * 300)' \
  >"$seeds/article/long-lines"

# Picture page files: cut from the sample illustrated article's picture.
head -c 4000 "$issue/DAT/KEPES.K2" >"$seeds/picture_file/sample-4000"
head -c 85 "$issue/DAT/KEPES.K2" >"$seeds/picture_file/sample-85"
printf '' >"$seeds/picture_file/empty"

# Settings: files saved by the reader itself in colour and in monochrome.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for scheme in S M; do
  mkdir -p "$work/$scheme"
  "$build/src/reader_text" --host=headless --issue="$work/$scheme" --keys="Up Up Enter Down Down Down Enter Esc Esc" \
    "$scheme" >/dev/null
  cp "$work/$scheme/REVO6.CFG" "$seeds/settings/saved-$scheme.cfg"
done
head -c 265 "$seeds/settings/saved-S.cfg" >"$seeds/settings/short-265"
{ cat "$seeds/settings/saved-M.cfg"; printf 'more'; } >"$seeds/settings/long-270"

# Key scripts: one of every kind of token.
printf '@menu Esc' >"$seeds/key_script/snapshot"
printf "Up Up Enter Down 'P' Esc Esc" >"$seeds/key_script/keys"
printf "'árvíztűrő tükörfúrógép' code:0 code:255 ext:72 ext:0 CtrlBreak F1 F12 ShiftTab" >"$seeds/key_script/tokens"
printf "@a.b-c_1 'it''s' Tab Backspace Ins Del Home End PgUp PgDn" >"$seeds/key_script/more-tokens"

# Terminal keys: records of a flag byte and a 32-bit value (little-endian).
/usr/bin/python3 - "$seeds/terminal_keys" <<'PY'
import struct, sys
out = sys.argv[1]
KEY_MIN = 0o401
def record(is_key, value, small=False):
    return bytes([(1 if is_key else 0) | (2 if small else 0)]) + struct.pack("<i", value)
cursor = [0o402, 0o403, 0o404, 0o405, 0o406, 0o550, 0o522, 0o523, 0o513, 0o512, 0o410 + 1, 0o410 + 12, 0o541, 0o527]
open(f"{out}/curses-keys", "wb").write(b"".join(record(True, k) for k in cursor))
open(f"{out}/ascii", "wb").write(b"".join(record(False, c) for c in [0, 3, 9, 10, 13, 27, 32, 65, 97, 126, 127]))
letters = "áéíóöőúüűÁÉÍÓÖŐÚÜŰ€☺♥"
open(f"{out}/letters", "wb").write(b"".join(record(False, ord(c)) for c in letters))
open(f"{out}/small-keys", "wb").write(b"".join(record(True, k - KEY_MIN, True) for k in cursor))
PY
# Menu files at the table's limits: 100 rows in five menus of 20, and one
# row and one menu past them.
/usr/bin/python3 - "$seeds/menu_file" <<'PY'
import sys
out = sys.argv[1]
rows = ["1 %d 8 %d Menu %d" % (m, m, m) for m in range(2, 6)] + ["1 1 2 - Ende"]
rows += ["%d %d 1 DAT\\F%d.DAT Sor %d" % (2 + (r - 6) // 24, r, r, r) for r in range(6, 101)]
open(f"{out}/hundred-rows", "w").write("title Hatarok\n" + "\n".join(rows) + "\n")
open(f"{out}/past-the-limits", "w").write("\n".join(rows + ["2 101 2 - Tul", "101 3 2 - Tul"]) + "\n")
PY
# Archives: small issues made by zipfile, stored, deflated, in a folder, with
# entries to leave out, and broken ones.
/usr/bin/python3 - "$seeds/issue_zip" <<'PY'
import io, struct, sys, zipfile
out = sys.argv[1]
def archive(name, entries, method=zipfile.ZIP_DEFLATED):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as z:
        for entry, data in entries:
            z.writestr(entry, data)
    open(f"{out}/{name}", "wb").write(buffer.getvalue())
    return buffer.getvalue()
files = [("DAT/BEVEZET.DAT", b"ab\r\ncd\r\n" * 20), ("GFX/LOGO7.PCX", bytes(range(256)) * 4), ("MENU.TXT", b"1 1 2 - Ende\n")]
archive("stored.zip", files, zipfile.ZIP_STORED)
archive("deflated.zip", files)
archive("in-a-folder.zip", [("Issue/" + n, d) for n, d in files])
link = zipfile.ZipInfo("DAT/LINK.DAT"); link.create_system = 3; link.external_attr = 0o120777 << 16
archive("left-out.zip", files + [("../x", b"x"), ("/abs", b"a"), ("DAT/\x1b.DAT", b"e"), (link, b"/etc/passwd")])
archive("file-and-folder.zip", files + [("DAT", b"x")])
whole = archive("truncated.zip", files)
open(f"{out}/truncated.zip", "wb").write(whole[: len(whole) // 2])
data = bytearray(archive("lying.zip", [("DAT/A.DAT", bytes(4096))]))
struct.pack_into("<I", data, data.rfind(b"PK\x01\x02") + 24, 100)
open(f"{out}/lying.zip", "wb").write(data)
PY
# Article texts as people have them, and folder layouts for the reading of
# the issue folder (one step a line, the DOS path last).
cp "$root/issue/DAT/BEVEZET.DAT.txt" "$seeds/article_format/"
printf '\xef\xbb\xbfn\xc3\xa9v:\t\xc3\x89va\r\nkor:\t33\r\n\t\r\n' >"$seeds/article_format/tabs-crlf-bom"
printf 'a\tb\x1a\n\xe2\x99\x80\xc3(\n' >"$seeds/article_format/faults"
printf 'd DAT\nf DAT/BEVEZET.DAT ab\x0dcd\nl DAT/LINK.DAT BEVEZET.DAT\nl OUT ../secret\np DAT/PIPE.DAT\ndat\\bevezet.dat' >"$seeds/issue_folder/inside"
printf 'd dat\nl dat/x.dat ../../secret\nDAT\\X.DAT' >"$seeds/issue_folder/outside"
printf 'd D\np D/P\nD\\P' >"$seeds/issue_folder/pipe"
# PNG pictures of a few kinds for pcx and cga.
/usr/bin/python3 - "$seeds/picture_conversion" <<'PY'
import sys
from PIL import Image
out = sys.argv[1]
Image.new("RGBA", (16, 9), (200, 30, 60, 128)).save(f"{out}/rgba-16x9.png")
Image.new("L", (3, 40), 90).save(f"{out}/grey-3x40.png")
Image.new("P", (20, 20), 3).save(f"{out}/indexed-20x20.png")
Image.new("1", (7, 5), 1).save(f"{out}/bilevel-7x5.png")
PY
du -sh "$seeds"
