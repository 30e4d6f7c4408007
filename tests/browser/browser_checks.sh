# Sourced by the browser checks: exits 77 (skipped) when chromium or the
# node modules (playwright-core, axe-core) are missing, or 1 in CI (CI=true),
# where nothing may be skipped; otherwise sets `here` to this folder and
# `work` to a fresh folder removed at exit.
here=$(cd "$(dirname "$0")" && pwd)
missing() {
  echo "SKIPPED: $1"
  [ "${CI:-}" = true ] && exit 1
  exit 77
}
command -v chromium >/dev/null 2>&1 ||
  missing "chromium is not installed (Debian package chromium; scripts/test installs it)"
for module in playwright-core axe-core; do
  [ -f "$here/node_modules/$module/package.json" ] ||
    missing "$module is not installed (cd tests/browser && npm ci; scripts/test does it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
