#!/bin/sh
# The exported sample issue as a reader meets it in chromium, at a phone's
# and a desktop's size (export_site_check.mjs): exports it through its own
# menu file (found in the folder), counts the lines "issue-tool grep" finds
# for the search, puts it on a shelf beside a copy of it with a title of its
# own, and gives the check the VGA font's bitmaps (web_font_table).
#   export_site_test.sh ISSUE_TOOL SAMPLE_ISSUE WEB_FONT_TABLE
set -eu
tool=$1 issue=$2 font_table=$3
. "$(dirname "$0")/browser_checks.sh"
query=orok
title="Próba Magazin I."
"$tool" export "$issue" "$work/site"
lines=$("$tool" grep "$query" "$issue" --color=never | wc -l)
cp -r "$issue" "$work/second"
echo "title $title" >>"$work/second/MENU.TXT"
"$font_table" >"$work/font-table"
"$tool" export --shelf "$work/shelf" "$issue" "$work/second"
HOME=$work node "$here/export_site_check.mjs" "$work/site" "$lines" "$query" "$work/shelf" "$title" "$work/font-table"
