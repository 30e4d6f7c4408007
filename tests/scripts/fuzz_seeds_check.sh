#!/usr/bin/env bash
# fuzz/make_seeds.sh makes its seeds from this build (its sample issue and
# reader) and makes the same files as are kept in fuzz/seeds, and every
# fuzz target has seeds there.
#   fuzz_seeds_check.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
source=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
"$source/fuzz/make_seeds.sh" "$build" "$work/seeds" >/dev/null
list() { (cd "$1" && find . -type f | LC_ALL=C sort); }
if ! diff <(list "$source/fuzz/seeds") <(list "$work/seeds"); then
  echo "FAIL: fuzz/seeds is not what fuzz/make_seeds.sh makes (< kept, > made); run it" >&2
  exit 1
fi
failures=0
for target in "$source"/fuzz/*.fuzz.cpp; do
  name=$(basename "$target" .fuzz.cpp)
  if [ -z "$(ls -A "$work/seeds/$name" 2>/dev/null)" ]; then
    echo "FAIL: the fuzz target $name has no seeds" >&2
    failures=$((failures + 1))
  fi
done
rm -rf "$work"
[ "$failures" = 0 ]
