# Sourced by the browser checks: ends the test as missing (skipped, or
# failed where every test must run: tests/support/missing.sh) when chromium
# or playwright-core is missing; otherwise sets `here` to this folder and
# `work` to a fresh folder removed at exit.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/missing.sh"
command -v chromium >/dev/null 2>&1 ||
  missing "chromium is not installed (Debian package chromium; scripts/test installs it)"
[ -f "$here/node_modules/playwright-core/package.json" ] ||
  missing "playwright-core is not installed (cd tests/browser && npm ci; scripts/test does it)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
