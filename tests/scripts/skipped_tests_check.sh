#!/usr/bin/env bash
# tests/support/skipped_tests.py reads ctest's own JUnit report: a small
# ctest project of its own with a test that runs, one skipped by its exit
# code (77, as the shell tests skip), one skipped as GoogleTest skips (its
# "[  SKIPPED ]" line) and one that fails; only the two skipped ones are
# listed, each with the reason it printed.
#   skipped_tests_check.sh SKIPPED_TESTS_PY
set -euo pipefail
lister=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(skips NONE)
enable_testing()
add_test(NAME Runs COMMAND sh -c "echo fine")
add_test(NAME SkippedByExitCode COMMAND sh -c "echo 'SKIPPED: tool one is not installed'; exit 77")
set_tests_properties(SkippedByExitCode PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME SkippedAsGoogleTestSkips
  COMMAND sh -c "printf '%s\\n' '[ RUN      ] A.B' 'x.cpp:3: Skipped' 'tool two is not installed' '[  SKIPPED ] A.B (0 ms)'")
set_tests_properties(SkippedAsGoogleTestSkips PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME Fails COMMAND sh -c "echo 'SKIPPED: not really'; exit 1")
CMAKE
cmake -S "$work" -B "$work/build" >/dev/null
ctest --test-dir "$work/build" --output-junit "$work/junit.xml" >"$work/ctest.log" 2>&1 || true
got=$(python3 "$lister" "$work/junit.xml" | sort)
expected=$(printf '%s\n' "SkippedAsGoogleTestSkips: tool two is not installed" \
  "SkippedByExitCode: tool one is not installed")
if [ "$got" != "$expected" ]; then
  echo "skipped_tests.py listed:" >&2
  echo "$got" >&2
  echo "instead of:" >&2
  echo "$expected" >&2
  cat "$work/ctest.log" >&2
  exit 1
fi
echo "the skipped tests and their reasons, as ctest's report has them:"
echo "$got"
