#!/usr/bin/env bash
# The sample issue's pictures come out of tools/make_pictures.py byte for
# byte as they are kept in issue/, with the fonts scripts/packages.sh
# installs.
#   pictures_reproduce.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
/usr/bin/python3 "$source_dir/tools/make_pictures.py" --out="$work" >/dev/null
status=0
for made in "$work"/GFX/*.png "$work"/DAT/*.png; do
  kept="$source_dir/issue/$(basename "$(dirname "$made")")/$(basename "$made")"
  if cmp -s "$made" "$kept"; then
    echo "same: $kept"
  else
    echo "differs from what tools/make_pictures.py draws: $kept" >&2
    status=1
  fi
done
exit $status
