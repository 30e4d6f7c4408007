#!/bin/sh
# The reader's web page (made by scripts/web) by touch, in small windows, at
# fractional pixel ratios, for screen readers and in its failure states, in
# chromium. Missing (skipped, or failed in CI) when chromium, playwright-core
# or the page is missing.
#   web_access_test.sh SITE READER SAMPLE_ISSUE
set -eu
site=$1
. "$(dirname "$0")/browser_checks.sh"
[ -f "$site/reader_web.wasm" ] || missing "the web page is not built (scripts/web builds it)"
HOME=$work node "$here/web_access_check.mjs" "$@"
