#!/bin/sh
# Runs a test's command when the commands it needs are there; otherwise
# the test is missing them (skipped, or failed where every test must run).
#   needs_commands.sh "WHAT TO INSTALL" COMMAND... -- TEST COMMAND...
set -eu
. "$(dirname "$0")/missing.sh"
what=$1
shift
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  command -v "$1" >/dev/null 2>&1 || missing "$1 is not installed ($what)"
  shift
done
[ $# -gt 1 ] || { echo "needs_commands.sh: no test command after --" >&2; exit 2; }
shift
exec "$@"
