#!/bin/sh
# The web page's data (made by scripts/web) in chromium: web_data_check.mjs.
# Missing (skipped, or failed in CI) when chromium, playwright-core or the
# page is missing.
#   web_data_test.sh SITE SAMPLE_ISSUE ISSUE_TOOL ZIP_MAKERS_FOLDER
set -eu
site=$1
. "$(dirname "$0")/browser_checks.sh"
[ -f "$site/service_worker.js" ] || missing "the web page is not built (scripts/web builds it)"
HOME=$work node "$here/web_data_check.mjs" "$@"
