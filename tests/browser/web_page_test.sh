#!/bin/sh
# The reader's web page (made by scripts/web) in chromium, against the native
# headless reader's PNG snapshots. Exits 77 (skipped) when chromium,
# playwright-core or the page is missing.
#   web_page_test.sh SITE READER SAMPLE_ISSUE ISSUE_TOOL
set -eu
site=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v chromium >/dev/null 2>&1; then
  echo "SKIPPED: chromium is not installed (Debian package chromium; scripts/test installs it)"
  exit 77
fi
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  echo "SKIPPED: playwright-core is not installed (cd tests/browser && npm ci; scripts/test does it)"
  exit 77
fi
if [ ! -f "$site/reader_web.wasm" ]; then
  echo "SKIPPED: the web page is not built (scripts/web builds it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
HOME=$work node "$here/web_page_check.mjs" "$@"
