#!/bin/sh
# The reader's web page (made by scripts/web) in chromium, against the native
# headless reader's PNG snapshots. Missing (skipped, or failed in CI) when
# chromium, playwright-core or the page is missing.
#   web_page_test.sh SITE READER SAMPLE_ISSUE ISSUE_TOOL
set -eu
site=$1
. "$(dirname "$0")/browser_checks.sh"
[ -f "$site/reader_web.wasm" ] || missing "the web page is not built (scripts/web builds it)"
HOME=$work node "$here/web_page_check.mjs" "$@"
