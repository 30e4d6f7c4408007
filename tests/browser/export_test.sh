#!/bin/sh
# The exported sample issue in chromium: exports it with its own menu file
# (found in the folder), unpacks every text, lets the headless reader show
# the first page of one article, then runs export_check.mjs. Missing
# (skipped, or failed in CI) when chromium or playwright-core is missing.
#   export_test.sh ISSUE_TOOL READER SAMPLE_ISSUE
set -eu
tool=$1 reader=$2 issue=$3
. "$(dirname "$0")/browser_checks.sh"
cp -r "$issue" "$work/issue"
"$tool" export "$work/issue" "$work/site"
: >"$work/texts"
for file in "$work"/issue/DAT/* "$work"/issue/KALAND/*; do
  name=${file#"$work"/issue/}
  case $name in *.K2) continue ;; esac
  mkdir -p "$work/unpacked/$(dirname "$name")"
  "$tool" unpack "$file" "$work/unpacked/$name.txt"
  echo "$name" >>"$work/texts"
done
mkdir "$work/snap"
"$reader" --host=headless --issue="$work/issue" --printer=/dev/null --snap-dir="$work/snap" \
  --keys="Space Down Enter @page Esc Esc" -- S
HOME=$work node "$here/export_check.mjs" "$work/site" "$work/unpacked" "$work/texts" "$work/snap/page" DAT/CREDITS.DAT
