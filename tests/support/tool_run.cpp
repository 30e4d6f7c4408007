/*
 * Runs the tool in a child process and returns its exit code with both output streams. The streams
 * go to two temporary files, which are read once the child has ended and then removed; with files
 * instead of pipes, large output cannot block the child while the parent waits.
 */
#include "support/tool_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/reader_run.h"

namespace testing_support {

ToolResult RunIssueTool(const std::vector<std::string>& arguments, const std::vector<std::string>& prefix) {
  // The process id separates parallel test processes, the random number the calls within one.
  const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                     ("issue-tool-run-" + std::to_string(getpid()) + "-" + std::to_string(rand()));
  const std::string out = base.string() + ".out", err = base.string() + ".err";
  std::vector<std::string> words = prefix;
  words.push_back(ISSUE_TOOL);
  words.insert(words.end(), arguments.begin(), arguments.end());
  const pid_t child = fork();
  if (child == 0) {
    if (std::freopen(out.c_str(), "w", stdout) == nullptr || std::freopen(err.c_str(), "w", stderr) == nullptr)
      _exit(126);
    std::vector<char*> raw;
    for (std::string& word : words) raw.push_back(word.data());
    raw.push_back(nullptr);
    execvp(raw[0], raw.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Unlike RunReader, a death by signal gives -1 whatever the signal was.
  ToolResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(out), ReadWholeFile(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

}  // namespace testing_support
