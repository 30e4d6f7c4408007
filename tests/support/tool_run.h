// Runs the real issue-tool binary and keeps what it wrote.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// issue-tool with `arguments`, its standard output and error captured;
// `prefix` (e.g. setpriv and its options) runs before it.
ToolResult RunIssueTool(const std::vector<std::string>& arguments, const std::vector<std::string>& prefix = {});

}  // namespace testing_support
