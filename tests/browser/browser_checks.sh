# Sourced by the browser checks: exits 77 (skipped) when chromium or
# playwright-core is missing; otherwise sets `here` to this folder and `work`
# to a fresh folder removed at exit.
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v chromium >/dev/null 2>&1; then
  echo "SKIPPED: chromium is not installed (Debian package chromium; scripts/test installs it)"
  exit 77
fi
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  echo "SKIPPED: playwright-core is not installed (cd tests/browser && npm ci; scripts/test does it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
