/*
 * Runs a reader binary as a child process and collects its exit code, its error text and the place
 * of its snapshots. MakeRunFolder comes first, as it creates the snap folder that RunReader puts
 * on the command line. The returned ReaderRun reads a snapshot from disk only when asked, so this
 * has to happen before the same folder name is made again, which deletes the old contents.
 */
#include "support/reader_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReaderRun::Text(const std::string& snapshot) const {
  return ReadWholeFile(snapDirectory / (snapshot + ".txt"));
}
std::string ReaderRun::Screen(const std::string& snapshot) const {
  return ReadWholeFile(snapDirectory / (snapshot + ".scr"));
}
std::string ReaderRun::State(const std::string& snapshot) const {
  return ReadWholeFile(snapDirectory / (snapshot + ".json"));
}

std::string ReaderRun::Row(const std::string& snapshot, int row) const {
  std::istringstream lines(Text(snapshot));
  std::string line;
  // The body is empty because getline does the work: each pass overwrites `line`, so row 3 leaves
  // the third line in it.
  for (int i = 1; i <= row && std::getline(lines, line); ++i) {
  }
  return line;
}

void CopySampleIssue(const std::filesystem::path& to) {
  // Only the issue's own folders and its menu file: not what earlier runs
  // left beside them (a saved REVO6.CFG, a printout).
  std::filesystem::create_directories(to);
  for (const char* part : {"DAT", "KALAND", "GFX", "MENU.TXT"}) {
    const std::filesystem::path from = std::filesystem::path(SAMPLE_ISSUE_DIR) / part;
    if (std::filesystem::exists(from)) std::filesystem::copy(from, to / part, std::filesystem::copy_options::recursive);
  }
}

namespace {

// The folder of this process's runs, removed when the process ends (kept
// when READER_KEEP_RUNS is set, to look into after a failure).
struct RunsFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("reader-run-" + std::to_string(getpid()));
  ~RunsFolder() {
    if (std::getenv("READER_KEEP_RUNS") != nullptr) return;
    // The overload with an error code does not throw for a file it cannot remove; an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

std::filesystem::path MakeRunFolder(const std::string& name, bool withSampleIssue) {
  // Static, so the folder is shared by the runs of this process and its destructor runs at normal
  // exit, not after each call.
  static const RunsFolder runs;
  const std::filesystem::path folder = runs.path / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (withSampleIssue) CopySampleIssue(folder);
  std::filesystem::create_directories(folder / "snap");
  return folder;
}

std::vector<std::string> TestWrapper() {
  std::vector<std::string> words;
  const char* wrapper = std::getenv("READER_TEST_WRAPPER");
  std::istringstream in(wrapper != nullptr ? wrapper : "");
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

ReaderRun RunReader(const std::string& binary, const std::filesystem::path& folder, const std::string& keys,
                    const std::vector<std::string>& arguments, const RunSetup& setup) {
  ReaderRun run;
  run.snapDirectory = folder / "snap";
  const std::filesystem::path errors = folder / "stderr.txt";
  const std::filesystem::path issue = setup.issueFolder.empty() ? folder : setup.issueFolder;
  // The words go from the outermost command to the innermost: the prefix starts the wrapper, which
  // starts the binary.
  std::vector<std::string> argv = setup.commandPrefix;
  for (const std::string& word : TestWrapper()) argv.push_back(word);
  argv.insert(argv.end(), {binary, "--host=headless"});
  if (!setup.ownPaths)
    argv.insert(argv.end(),
                {"--issue=" + issue.string(), "--snap-dir=" + run.snapDirectory.string(), "--keys=" + keys});
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t child = fork();
  if (child == 0) {
    // Reopened before the chdir below, so a relative run folder still resolves against the folder
    // the parent reads it from.
    std::freopen(errors.c_str(), "w", stderr);
    std::freopen("/dev/null", "r", stdin);
    std::vector<char*> raw;
    // The pointers lead into the strings of `argv`, which must not change before execvp.
    for (std::string& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    if (!setup.workingFolder.empty() && chdir(setup.workingFolder.c_str()) != 0) _exit(126);
    for (const std::string& entry : setup.environment) {
      // Split at the first equals sign: A=b=c sets A to "b=c". The final 1 replaces an inherited
      // value.
      const std::size_t equals = entry.find('=');
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    if (setup.addressSpaceBytes > 0) {
      const rlimit limit{setup.addressSpaceBytes, setup.addressSpaceBytes};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    // The alarm outlives exec: a run that hangs is ended by it.
    if (setup.secondsLimit > 0) alarm(setup.secondsLimit);
    execvp(raw[0], raw.data());
    // Reached only when execvp fails. _exit runs no static destructors, so the child does not
    // delete the runs folder its parent still uses.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A run ended by a signal gives 128 plus its number, as in a shell: SIGALRM, 14 on Linux, gives
  // 142.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.standardError = ReadWholeFile(errors);
  return run;
}

}  // namespace testing_support
