#!/usr/bin/env bash
# Every script in scripts/ answers --help with its usage and starts no work,
# and refuses an unknown option with exit code 2, also starting no work
# (but scripts/run, whose options are the reader's: the reader refuses
# them, with exit code 2, once it is built).
# The commands that do the work (cmake, ninja, apt-get, dpkg-query, npm,
# node, emcmake, debootstrap, chroot, clang-format, valgrind, git) are
# stand-ins on the PATH that note being called; none may be.
#   help_check.sh SCRIPTS_DIR
set -euo pipefail
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for command in cmake ninja apt-get dpkg-query npm node emcmake debootstrap chroot clang-format valgrind git \
  sudo python3 unshare; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$command" "$work/called" >"$work/bin/$command"
  chmod +x "$work/bin/$command"
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

count=0
for script in "$scripts"/*; do
  [ -f "$script" ] || continue
  name=$(basename "$script")
  count=$((count + 1))
  options=(--help -h --no-such-option)
  [ "$name" = run ] && options=(--help -h)
  for option in "${options[@]}"; do
    rm -f "$work/called"
    status=0
    PATH="$work/bin:$PATH" bash "$script" "$option" >"$work/out" 2>"$work/err" </dev/null || status=$?
    if [ "$option" = --no-such-option ]; then
      [ "$status" -eq 2 ] || fail "$name $option: exit code $status, not 2"
      [ -s "$work/err" ] || fail "$name $option: no message on standard error"
    else
      [ "$status" -eq 0 ] || fail "$name $option: exit code $status: $(head -c 300 "$work/err")"
      grep -q "^usage: scripts/$name" "$work/out" || fail "$name $option: no 'usage: scripts/$name' line"
    fi
    [ ! -s "$work/called" ] || fail "$name $option started work: $(tr '\n' ';' <"$work/called")"
  done
  # The environment variables a script reads are named in its help.
  for variable in $(grep -oE '\$\{?(READER_[A-Z_]+|FUZZ_[A-Z_]+|BENCH_[A-Z_]+|VALGRIND_[A-Z_]+|PORT|CLANG_FORMAT|CI)\b' "$script" |
    tr -d '${' | sort -u); do
    case $variable in READER_PACKAGES | READER_*_PACKAGES | READER_BUILD_PACKAGES) continue ;; esac
    PATH="$work/bin:$PATH" bash "$script" --help 2>/dev/null | grep -q "$variable" ||
      fail "$name reads $variable but its --help does not name it"
  done
done
[ "$count" -gt 0 ] || fail "no script in $scripts"
if [ "$failures" -gt 0 ]; then
  echo "$failures failures among $count scripts" >&2
  exit 1
fi
echo "$count scripts answer --help and refuse unknown options without starting work"
