# Sourced by the browser checks: ends the test as missing (skipped, or
# failed where every test must run: tests/support/missing.sh) when chromium
# or the node modules (playwright-core, axe-core) are missing; otherwise
# sets `here` to this folder and `work` to a fresh folder removed at exit.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/missing.sh"
command -v chromium >/dev/null 2>&1 ||
  missing "chromium is not installed (Debian package chromium; scripts/test installs it)"
for module in playwright-core axe-core; do
  [ -f "$here/node_modules/$module/package.json" ] ||
    missing "$module is not installed (cd tests/browser && npm ci; scripts/test does it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
