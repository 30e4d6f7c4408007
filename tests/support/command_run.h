// Runs a program of the build, or a helper such as Python, as a child
// process without a shell, and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct CommandRun {
  int exitCode = -1;  // -1: it did not start or did not exit normally
  std::string out;
  std::string err;
};

// Runs `words` (the first names the program, looked up in PATH) with
// standard input from /dev/null.
CommandRun RunCommand(const std::vector<std::string>& words);

// Runs the build's issue-tool with `arguments`.
CommandRun RunIssueTool(const std::vector<std::string>& arguments);

// Runs support/pillow_pictures.py, the Pillow helper, with `arguments`.
CommandRun RunPillow(const std::vector<std::string>& arguments);

}  // namespace testing_support
