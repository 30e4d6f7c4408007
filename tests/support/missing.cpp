/*
 * Compares two environment variables with exact texts, so CI=1 or READER_REQUIRE_ALL=true does not
 * count, and words the failure that SKIP_MISSING reports when one matches.
 */
#include "support/missing.h"

#include <cstdlib>
#include <string_view>

namespace testing_support {

bool EveryTestMustRun() {
  const char* ci = std::getenv("CI");
  const char* requireAll = std::getenv("READER_REQUIRE_ALL");
  return (ci != nullptr && std::string_view(ci) == "true") ||
         (requireAll != nullptr && std::string_view(requireAll) == "1");
}

std::string MissingWhereRequired(const std::string& what) {
  return "MISSING: " + what + " (every test must run here: CI=true or READER_REQUIRE_ALL=1)";
}

}  // namespace testing_support
