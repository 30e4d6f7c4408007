#!/usr/bin/env bash
# Where every test must run, a missing tool fails the test command and is
# named: with tmux hidden (an empty, non-executable file bound over it in a
# mount namespace of this check's own), `CI=true scripts/test normal` must
# fail and say that tmux is missing. Only the tmux tests run
# (READER_TEST_REGEX), on the builds that scripts/test has made; run by
# .ci/run after scripts/test. Needs root (unshare -m, mount --bind).
#   tests/ci/hidden_tool_test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
case ${1:-} in
  "") ;;
  -h | --help)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *) echo "hidden_tool_test.sh: takes no arguments (--help)" >&2; exit 2 ;;
esac
fail() {
  echo "hidden_tool_test: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (unshare -m, mount --bind)"
tmux=$(command -v tmux) || fail "tmux is not installed: nothing to hide"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty"
chmod 644 "$work/empty"

status=0
unshare -m --propagation private sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh "$work/empty" "$tmux" \
  env CI=true READER_TEST_REGEX='^TerminalInTmux\.' "$root/scripts/test" normal >"$work/log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { tail -n 30 "$work/log" >&2; fail "CI=true scripts/test normal passed with tmux hidden"; }
grep -q "MISSING: tmux is not installed" "$work/log" ||
  { tail -n 40 "$work/log" >&2; fail "CI=true scripts/test normal failed (exit $status) without naming the missing tmux"; }
# And outside the namespace tmux is still there.
tmux -V >/dev/null || fail "tmux is hidden outside the check's namespace too"
echo "hidden_tool_test: with tmux hidden, CI=true scripts/test normal failed (exit $status) and named it:"
grep -m 3 "MISSING: tmux is not installed" "$work/log" | sed 's/^/  /'
