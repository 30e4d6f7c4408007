// issue-tool export and grep on the sample issue, as a user runs them: the
// real binary, started afresh each time. grep is measured side by side with
// the system's "grep -c" on the same texts unpacked to plain files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "issue_facts/issue_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kIssue = SAMPLE_ISSUE_DIR;

fs::path Scratch() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / ("issue-tool-bench-" + std::to_string(getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

// Runs the command with its output thrown away; its exit code.
int Run(std::vector<std::string> words) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The texts the second menu opens, unpacked once by issue-tool.
std::vector<std::string> UnpackedTexts() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> made;
    for (const std::string_view folder : {issue::kTextFolder, issue::kAdventureFolder})
      for (const fs::directory_entry& entry : fs::directory_iterator(kIssue / folder)) {
        if (entry.path().filename() == "KEPES.K2") continue;
        const fs::path text = Scratch() / (entry.path().filename().string() + ".txt");
        Run({ISSUE_TOOL, "unpack", entry.path().string(), text.string()});
        made.push_back(text.string());
      }
    return made;
  }();
  return files;
}

void Export(benchmark::State& state) {
  const std::string out = (Scratch() / "site").string();
  for (auto _ : state)
    if (Run({ISSUE_TOOL, "export", kIssue.string(), out}) != 0) state.SkipWithError("export failed");
}
BENCHMARK(Export)->Unit(benchmark::kMillisecond)->UseRealTime();

void ExportText(benchmark::State& state) {
  const std::string out = (Scratch() / "text").string();
  for (auto _ : state)
    if (Run({ISSUE_TOOL, "export", kIssue.string(), out, "--text"}) != 0) state.SkipWithError("export failed");
}
BENCHMARK(ExportText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The folded search of a word with accents, over every text of the menu.
void IssueToolGrep(benchmark::State& state) {
  for (auto _ : state)
    if (Run({ISSUE_TOOL, "grep", "orszem", kIssue.string(), "--color=never"}) != 0) state.SkipWithError("grep failed");
}
BENCHMARK(IssueToolGrep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The system's grep counting the same word, case folded, in the unpacked texts.
void SystemGrepCount(benchmark::State& state) {
  std::vector<std::string> words = {"grep", "-c", "-i", "őrszem"};
  for (const std::string& file : UnpackedTexts()) words.push_back(file);
  for (auto _ : state) Run(words);
}
BENCHMARK(SystemGrepCount)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(Scratch());
  return 0;
}
