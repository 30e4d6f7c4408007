#!/usr/bin/env bash
# install_check.sh CHECK BUILD_DIR SOURCE_DIR
# Installs the build into a staging folder (cmake --install, DESTDIR, prefix
# /usr, as the Debian package does) and checks it as a user meets it:
#   files       exactly the files of tests/install/expected_files.txt
#   man         every man page renders without a warning (man --warnings)
#               and names every option of its program's --help
#   desktop     the desktop entry validates (desktop-file-validate) and
#               names an icon installed in the hicolor theme
#   completion  bash completes the options, their words and the commands
#   saves       the installed reader on the installed sample (and, as a
#               user who is not root, on a folder it may not write into)
#               saves its settings in the XDG folder and reads them on the
#               next start; a writable folder keeps them itself
set -u
check=$1 build=$2 source=$3
source "$source/tests/support/missing.sh"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
stage=$work/stage
failed=0
fail() { echo "FAIL: $*"; failed=1; }

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "cmake --install failed"
  exit 1
}

files_check() {
  local expected=$source/tests/install/expected_files.txt
  (cd "$stage" && find . \( -type l -printf 'l %P -> %l\n' \) -o \( ! -type d -printf '%y %P\n' \) | LC_ALL=C sort) \
    >"$work/files.txt"
  # A build without the window host has no icons to install.
  if [ ! -d "$build/install-files/icons" ]; then
    grep -v '/icons/' "$expected" >"$work/expected.txt"
  else
    cp "$expected" "$work/expected.txt"
  fi
  diff -u "$work/expected.txt" "$work/files.txt" || fail "the installed files differ from $expected"
  # Every link leads to an installed file.
  while read -r kind path arrow target; do
    [ "$kind" = l ] || continue
    [ -e "$stage/$path" ] || fail "$path leads to $target, which is not installed"
  done <"$work/files.txt"
}

man_check() {
  command -v man >/dev/null || missing "man (man-db)"
  local page program
  for page in "$stage"/usr/share/man/man1/*.1.gz; do
    man --warnings -l "$page" >"$work/page.txt" 2>"$work/warnings.txt"
    [ -s "$work/warnings.txt" ] && fail "$(basename "$page"): $(cat "$work/warnings.txt")"
    [ -s "$work/page.txt" ] || fail "$(basename "$page") renders empty"
    program=$stage/usr/bin/$(basename "$page" .1.gz)
    # Every option of the program's own table, and each command's.
    local helps=("$("$program" --help)")
    if [[ $page == *issue-tool* ]]; then
      local command
      for command in $("$program" --help | awk '/^Subcommands:/ { on = 1; next } on && NF { print $1 }'); do
        grep -q "^ *$command\b" "$work/page.txt" || fail "$(basename "$page") has no command $command"
        helps+=("$("$program" "$command" --help)")
      done
    fi
    for option in $(printf '%s\n' "${helps[@]}" | grep -oE '^ +(-h,)?--[a-z-]+' | sed 's/.*--/--/' | sort -u); do
      grep -qF -- "$option" "$work/page.txt" || fail "$(basename "$page") does not name $option"
    done
  done
}

desktop_check() {
  command -v desktop-file-validate >/dev/null || missing "desktop-file-validate (desktop-file-utils)"
  local entry=$stage/usr/share/applications/quorv-reader.desktop
  desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate.txt")"
  [ -s "$work/validate.txt" ] && fail "desktop-file-validate says: $(cat "$work/validate.txt")"
  local icon exec
  icon=$(sed -n 's/^Icon=//p' "$entry")
  exec=$(sed -n 's/^Exec=//p' "$entry")
  [ -e "$stage/usr/bin/${exec%% *}" ] || fail "Exec names ${exec%% *}, which is not installed"
  local size
  for size in 16 32 48 64 128 256; do
    local png=$stage/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    python3 -c "
import struct, sys
data = open(sys.argv[1], 'rb').read(24)
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
width, height = struct.unpack('>II', data[16:24])
assert (width, height) == (int(sys.argv[2]),) * 2, (width, height)
" "$png" "$size" 2>"$work/png.txt" || fail "$png: $(tail -n 1 "$work/png.txt")"
  done
}

# complete WORDS...: what the installed completion offers for the last word.
complete_words() {
  local command=$1
  bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    compopt() { :; }
    "$(complete -p "$1" | sed "s/.* -F \([^ ]*\) .*/\1/")"
    printf "%s\n" "${COMPREPLY[@]}"
  ' bash "$stage/usr/share/bash-completion/completions/$command" "$@"
}

completion_check() {
  expect() {
    local want=$1; shift
    complete_words "$@" >"$work/offered.txt" 2>&1
    grep -qxF -- "$want" "$work/offered.txt" || fail "completing '$*' offers $(tr '\n' ' ' <"$work/offered.txt"), not $want"
  }
  expect --host= quorv-reader --ho
  expect window quorv-reader --host = ""
  expect mono quorv-reader-text --adapter = m
  expect --printer-encoding= quorv-reader-text --printer-
  expect grep quorv-issue-tool gr
  expect --format= quorv-issue-tool grep --for
  expect never quorv-issue-tool grep --color = n
}

# The key script that saves the pattern background from the main menu of
# the reader without pictures, and what the main menu shows with it.
save_keys="End Up Enter Down Down Enter Down Enter Down Enter @saved Esc Esc"
pattern_row() { sed -n 2p "$1/menu.txt" | grep -o '^...'; }

saves_check() {
  local reader=$stage/usr/bin/quorv-reader-text
  local sample=$stage/usr/share/quorv-reader/sample-issue
  local home=$work/home empty=$work/empty snaps=$work/snaps
  mkdir -p "$home" "$empty" "$snaps"
  (cd "$sample" && find . -type f -exec sha256sum {} + | sort) >"$work/sample-before.txt"
  run() { (cd "$empty" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$@" >/dev/null 2>"$work/stderr.txt"); }

  # No issue in the folder: the installed sample, and the user's folders.
  run "$reader" --host=headless "--keys=$save_keys" --snap-dir="$snaps" -- S || fail "the saving run failed: $(cat "$work/stderr.txt")"
  [ "$(grep -c . "$work/stderr.txt")" = 1 ] && grep -q "reading the sample issue in $sample" "$work/stderr.txt" ||
    fail "not one line naming the sample: $(cat "$work/stderr.txt")"
  local saved=$home/.config/quorv-reader/sample-issue/REVO6.CFG
  [ "$(stat -c %s "$saved" 2>/dev/null)" = 266 ] || fail "no settings saved in $saved"
  (cd "$sample" && find . -type f -exec sha256sum {} + | sort) >"$work/sample-after.txt"
  cmp -s "$work/sample-before.txt" "$work/sample-after.txt" || fail "the installed sample changed"
  [ -d "$home/.local/share/quorv-reader/sample-issue" ] || fail "no folder for the printouts"
  run "$reader" --host=headless "--keys=@menu Esc" --snap-dir="$snaps" || fail "the second run failed: $(cat "$work/stderr.txt")"
  [ "$(pattern_row "$snaps")" = "░░░" ] || fail "the second start did not read the saved settings: $(sed -n 2p "$snaps/menu.txt")"

  # XDG_CONFIG_HOME and XDG_DATA_HOME when set; a printout goes there.
  (cd "$empty" && XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data HOME=$home "$stage/usr/bin/quorv-reader" \
    --host=headless "--keys=Space Down Down Down Down Down Down Enter 'P' Esc Esc" --snap-dir="$snaps" -- S >/dev/null 2>&1)
  [ -s "$work/data/quorv-reader/sample-issue/LPT1.PRN" ] || fail "no printout in \$XDG_DATA_HOME"
  [ -d "$work/config/quorv-reader/sample-issue" ] || fail "no settings folder in \$XDG_CONFIG_HOME"

  # A writable issue folder keeps its settings, as before.
  cp -R "$sample" "$work/writable"
  rm -rf "$home/.config" "$home/.local"
  run "$reader" --host=headless --issue="$work/writable" "--keys=$save_keys" --snap-dir="$snaps" -- S
  [ -s "$work/stderr.txt" ] && fail "a writable folder gave notices: $(cat "$work/stderr.txt")"
  [ "$(stat -c %s "$work/writable/REVO6.CFG" 2>/dev/null)" = 266 ] || fail "the writable folder has no REVO6.CFG"
  [ -e "$home/.config" ] && fail "a writable folder's save made $home/.config"

  # A folder the user may not write into, as a user who is not root.
  local user=()
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null ||
      missing "a run as user 65534 through setpriv (util-linux)"
    user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown -R 65534:65534 "$home" "$snaps"
  fi
  cp -R "$sample" "$work/readonly"
  chmod -R a-w "$work/readonly"
  chmod a+rx "$work/readonly"
  run "${user[@]}" "$reader" --host=headless --issue="$work/readonly" "--keys=$save_keys" --snap-dir="$snaps" -- S ||
    fail "the run in a read-only folder failed: $(cat "$work/stderr.txt")"
  grep -q "the issue folder $work/readonly takes no files; settings go to $home/.config/quorv-reader/readonly" \
    "$work/stderr.txt" || fail "no notice for the read-only folder: $(cat "$work/stderr.txt")"
  [ "$(stat -c %s "$home/.config/quorv-reader/readonly/REVO6.CFG" 2>/dev/null)" = 266 ] ||
    fail "a read-only folder's settings were not saved in the user's folder"
  run "${user[@]}" "$reader" --host=headless --issue="$work/readonly" "--keys=@menu Esc" --snap-dir="$snaps"
  [ "$(pattern_row "$snaps")" = "░░░" ] || fail "the second start in the read-only folder did not read them"
  [ -e "$work/readonly/REVO6.CFG" ] && fail "REVO6.CFG was written into the read-only folder"
}

case $check in
  files) files_check ;;
  man) man_check ;;
  desktop) desktop_check ;;
  completion) completion_check ;;
  saves) saves_check ;;
  *) echo "install_check.sh: unknown check $check"; exit 2 ;;
esac
[ "$failed" -eq 0 ] && echo "passed: $check"
exit "$failed"
