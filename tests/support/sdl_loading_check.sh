#!/bin/sh
# sdl_loading_check.sh READER READER_TEXT SAMPLE_ISSUE
# Runs the real binaries with the dynamic loader reporting every library it
# maps (LD_DEBUG=files, dlopen included) and checks that SDL2 comes only with
# the window host: never in a headless run of either build, always when the
# window host starts (here it fails at once on a video driver that does not
# exist, after loading SDL2).
set -u
reader=$1 reader_text=$2 sample=$3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cp -R "$sample" "$work/issue"
failed=0

# run NAME BINARY ARGUMENTS...: the loader's report of the run in $work/NAME.*
run() {
  name=$1; shift
  (cd "$work" && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$name" "$@" >/dev/null 2>"$work/$name.stderr")
  echo $? >"$work/$name.exit"
}
loads_sdl() { cat "$work/$1".[0-9]* 2>/dev/null | grep -q 'file=libSDL2'; }
maps_anything() { cat "$work/$1".[0-9]* 2>/dev/null | grep -q 'file=libc\.so'; }

run text-headless "$reader_text" --host=headless --issue="$work/issue" --keys=Esc S
run full-headless "$reader" --host=headless --issue="$work/issue" "--keys=Enter Esc" S
for name in text-headless full-headless; do
  if ! maps_anything $name; then
    echo "$name: the loader reported nothing"; failed=1
  elif loads_sdl $name; then
    echo "$name: SDL2 was loaded"; failed=1
  fi
  [ "$(cat "$work/$name.exit")" = 0 ] || { echo "$name: exit code $(cat "$work/$name.exit")"; cat "$work/$name.stderr"; failed=1; }
done

SDL_VIDEODRIVER=no-such-driver run window "$reader" --host=window --issue="$work/issue" S
loads_sdl window || { echo "window: SDL2 was not loaded"; failed=1; }
[ "$(cat "$work/window.exit")" = 2 ] || { echo "window: exit code $(cat "$work/window.exit"), not 2"; failed=1; }
grep -q "cannot open a window" "$work/window.stderr" || { echo "window: no message"; cat "$work/window.stderr"; failed=1; }
exit $failed
