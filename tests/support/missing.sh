# Sourced by the shell tests. `missing WHAT` ends a test that cannot run for
# want of WHAT: skipped (exit 77, the tests' SKIP_RETURN_CODE) on a
# developer's machine, failed (exit 1) where every test must run (CI=true,
# as CI has it, or READER_REQUIRE_ALL=1).
every_test_must_run() { [ "${CI:-}" = true ] || [ "${READER_REQUIRE_ALL:-}" = 1 ]; }
missing() {
  if every_test_must_run; then
    echo "MISSING: $* (every test must run here: CI=true or READER_REQUIRE_ALL=1)"
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 77
}
