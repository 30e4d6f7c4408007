#!/usr/bin/env bash
# scripts/fresh-check compares what a fresh machine shows with the files in
# tests/fresh_check; this build must show the same with the same key script.
#   goldens.sh READER SAMPLE_ISSUE WORK_DIR SOURCE_DIR
set -euo pipefail
reader=$1
sample=$2
work=$3
golden=$4/tests/fresh_check
rm -rf "$work"
mkdir -p "$work/snaps"
cp -r "$sample" "$work/issue"
rm -f "$work/issue/REVO6.CFG" "$work/issue/LPT1.PRN"
cd "$work"
"$reader" --host=headless --issue=issue --keys-file="$golden/keys" --snap-dir=snaps -- S
status=0
if ! cmp -s snaps/menu.txt "$golden/menu.txt"; then
  diff "$golden/menu.txt" snaps/menu.txt >&2 || true
  echo "the main menu differs from tests/fresh_check/menu.txt (copy $work/snaps/menu.txt there if it should)" >&2
  status=1
fi
logo=$(sha256sum snaps/logo.scr | cut -d' ' -f1)
if [ "$logo" != "$(cat "$golden/logo.scr.sha256")" ]; then
  echo "the logo's screen is not tests/fresh_check/logo.scr.sha256 (it is $logo)" >&2
  status=1
fi
exit $status
