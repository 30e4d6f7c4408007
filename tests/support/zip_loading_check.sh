#!/bin/sh
# zip_loading_check.sh READER MAKE_ZIPS SAMPLE_ISSUE
# Runs the real reader with the dynamic loader reporting every library it
# maps (LD_DEBUG=files, dlopen included) and checks that libzip comes only
# with a .zip issue: never for an issue folder, always for a .zip one; and
# that without a usable libzip (an empty file of its name first on the
# loader's path) a .zip issue is one line naming the
# package to install, and exit code 2.
set -u
reader=$1 make_zips=$2 sample=$3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cp -R "$sample" "$work/issue"
mkdir "$work/zips"
python3 "$make_zips" "$sample" "$work/zips" || { echo "cannot make the .zip fixtures"; exit 1; }
cp "$work/zips/stored.zip" "$work/issue.zip"
failed=0

# run NAME ARGUMENTS...: the reader's run with the loader's report in $work/NAME.*
run() {
  name=$1; shift
  (cd "$work" && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$name" "$reader" --host=headless "$@" "--keys=Enter Esc" S \
    >/dev/null 2>"$work/$name.stderr")
  echo $? >"$work/$name.exit"
}
loads_zip() { cat "$work/$1".[0-9]* 2>/dev/null | grep -qE 'file=(libzip|libcrypto|libbz2)'; }
maps_anything() { cat "$work/$1".[0-9]* 2>/dev/null | grep -q 'file=libc\.so'; }
exit_code() { cat "$work/$1.exit"; }

run folder --issue="$work/issue"
if ! maps_anything folder; then
  echo "folder: the loader reported nothing"; failed=1
elif loads_zip folder; then
  echo "folder: libzip (or a library of its) was loaded"; failed=1
fi
[ "$(exit_code folder)" = 0 ] || { echo "folder: exit code $(exit_code folder)"; cat "$work/folder.stderr"; failed=1; }

run zip --issue="$work/issue.zip"
loads_zip zip || { echo "zip: libzip was not loaded"; failed=1; }
[ "$(exit_code zip)" = 0 ] || { echo "zip: exit code $(exit_code zip)"; cat "$work/zip.stderr"; failed=1; }

# An empty libzip.so.4 first on the loader's path stands in for a broken or
# missing library, as any user and inside a chroot too.
mkdir "$work/broken-library"
: >"$work/broken-library/libzip.so.4"
(cd "$work" && LD_LIBRARY_PATH="$work/broken-library" "$reader" --host=headless --issue="$work/issue.zip" \
  "--keys=Enter Esc" S >/dev/null 2>"$work/hidden.stderr")
code=$?
[ "$code" = 2 ] || { echo "without libzip: exit code $code, not 2"; failed=1; }
[ "$(wc -l <"$work/hidden.stderr")" = 1 ] || { echo "without libzip: not one line"; failed=1; }
grep -q "libzip4" "$work/hidden.stderr" || { echo "without libzip: the package is not named"; failed=1; }
[ "$failed" = 0 ] || cat "$work/hidden.stderr"
exit $failed
