// A test that cannot run for want of a tool, a package, a build or root.
// On a developer's machine it is skipped with the reason; where every test
// must run (CI=true, as CI has it, or READER_REQUIRE_ALL=1) it fails with
// the reason instead, so that a broken install step never turns into a
// green run.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// CI=true or READER_REQUIRE_ALL=1 in the environment.
bool EveryTestMustRun();

// The failure's text for what is missing.
std::string MissingWhereRequired(const std::string& what);

}  // namespace testing_support

// SKIP_MISSING(what): skips the test, or fails it where every test must run,
// naming `what` (a string). Leaves the test function like GTEST_SKIP().
#define SKIP_MISSING(what)                                                                                          \
  do {                                                                                                              \
    const std::string skipMissingWhat_ = (what);                                                                    \
    if (::testing_support::EveryTestMustRun()) FAIL() << ::testing_support::MissingWhereRequired(skipMissingWhat_); \
    GTEST_SKIP() << skipMissingWhat_;                                                                               \
  } while (false)
