#!/usr/bin/env bash
# Makes the seed corpora that scripts/fuzz starts each target from.
# `fuzz/make_seeds.sh --help` says how.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat <<'EOF'
usage: fuzz/make_seeds.sh [BUILD_DIR [SEEDS_DIR]]

Makes the seed corpora SEEDS_DIR/NAME (default: fuzz/seeds, which
scripts/fuzz hands to the target NAME) anew. They come from the sample
issue as the build makes it in BUILD_DIR/sample-issue (default BUILD_DIR:
build), from the reader itself (saved settings), and from Pillow and
zipfile (fuzz/seed_files.py). BUILD_DIR is configured when it is new, and
reader_text and the sample issue are built in it first. SEEDS_DIR is
replaced whole: it must be missing, empty or a folder of seeds already.
EOF
}
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  -*) usage >&2; exit 2 ;;
esac
build=${1:-$root/build}
seeds=${2:-$root/fuzz/seeds}
if [ -e "$seeds" ] && [ -n "$(ls -A "$seeds")" ] && [ ! -d "$seeds/settings" ]; then
  echo "make_seeds.sh: $seeds holds something else than seeds; not replacing it" >&2
  exit 2
fi
[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREADER_TESTS=OFF >/dev/null
cmake --build "$build" --target reader_text sample_issue >/dev/null
issue="$build/sample-issue"
# READER_SETTINGS_FILE, READER_LOGO_PICTURE and the folders' names.
source "$build/issue_facts.env"
# Made aside and moved in place when complete.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
final=$seeds
seeds="$work/seeds"
mkdir -p "$seeds"/{pcx_viewer,pcx_decoding,article,picture_file,settings,key_script,terminal_keys,menu_file}
mkdir -p "$seeds"/{issue_zip,article_format,issue_folder,picture_conversion}

# Pictures, key records, menus at the table's limits, archives and PNG files.
/usr/bin/python3 "$root/fuzz/seed_files.py" "$seeds" "$issue" "$build/issue_facts.env"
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
for scheme in S M; do
  # The files the build made, not the settings that runs there saved.
  while IFS= read -r file; do
    install -D -m 644 "$issue/$file" "$work/$scheme/$file"
  done <"$build/sample-issue-files.txt"
  "$build/src/reader_text" --host=headless --issue="$work/$scheme" --keys="Up Up Enter Down Down Down Enter Esc Esc" \
    "$scheme" >/dev/null
  cp "$work/$scheme/$READER_SETTINGS_FILE" "$seeds/settings/saved-$scheme.cfg"
done
head -c 265 "$seeds/settings/saved-S.cfg" >"$seeds/settings/short-265"
{ cat "$seeds/settings/saved-M.cfg"; printf 'more'; } >"$seeds/settings/long-270"

# Key scripts: one of every kind of token.
printf '@menu Esc' >"$seeds/key_script/snapshot"
printf "Up Up Enter Down 'P' Esc Esc" >"$seeds/key_script/keys"
printf "'árvíztűrő tükörfúrógép' code:0 code:255 ext:72 ext:0 CtrlBreak F1 F12 ShiftTab" >"$seeds/key_script/tokens"
printf "@a.b-c_1 'it''s' Tab Backspace Ins Del Home End PgUp PgDn" >"$seeds/key_script/more-tokens"

# Article texts as people have them, and folder layouts for the reading of
# the issue folder (one step a line, the DOS path last).
cp "$root/issue/DAT/BEVEZET.DAT.txt" "$seeds/article_format/"
printf '\xef\xbb\xbfn\xc3\xa9v:\t\xc3\x89va\r\nkor:\t33\r\n\t\r\n' >"$seeds/article_format/tabs-crlf-bom"
printf 'a\tb\x1a\n\xe2\x99\x80\xc3(\n' >"$seeds/article_format/faults"
printf 'd DAT\nf DAT/BEVEZET.DAT ab\x0dcd\nl DAT/LINK.DAT BEVEZET.DAT\nl OUT ../secret\np DAT/PIPE.DAT\ndat\\bevezet.dat' >"$seeds/issue_folder/inside"
printf 'd dat\nl dat/x.dat ../../secret\nDAT\\X.DAT' >"$seeds/issue_folder/outside"
printf 'd D\np D/P\nD\\P' >"$seeds/issue_folder/pipe"
rm -rf "$final"
mkdir -p "$(dirname "$final")"
mv "$seeds" "$final"
du -sh "$final"
