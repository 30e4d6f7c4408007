// Runs the real reader binaries through the headless host, in a folder of
// their own, and reads what they left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ReaderRun {
  int exitCode = -1;
  std::string standardError;
  std::filesystem::path snapDirectory;

  std::string Text(const std::string& snapshot) const;    // NAME.txt
  std::string Screen(const std::string& snapshot) const;  // NAME.scr
  std::string State(const std::string& snapshot) const;   // NAME.json
  // Line `row` (1-25) of NAME.txt.
  std::string Row(const std::string& snapshot, int row) const;
};

// Copies the sample issue's files (DAT, KALAND, GFX, MENU.TXT) into `to`.
void CopySampleIssue(const std::filesystem::path& to);

// A fresh folder for a run: the sample issue copied into it, or empty.
std::filesystem::path MakeRunFolder(const std::string& name, bool withSampleIssue);

// How a run is started, beyond the usual.
struct RunSetup {
  RunSetup(std::vector<std::string> prefix = {}, std::filesystem::path issue = {}, unsigned seconds = 0)
      : commandPrefix(std::move(prefix)), issueFolder(std::move(issue)), secondsLimit(seconds) {}

  // Words put before the binary, e.g. setpriv and its options.
  std::vector<std::string> commandPrefix;
  // The issue folder, when it is not the run folder itself.
  std::filesystem::path issueFolder;
  // The run is killed (SIGALRM) after this many seconds; 0: no limit.
  unsigned secondsLimit = 0;
  // The folder the reader starts in; empty: the test's own.
  std::filesystem::path workingFolder;
  // The arguments name the issue, the snapshot folder and the keys
  // themselves: --issue, --snap-dir and --keys are not added.
  bool ownPaths = false;
  // The reader's address space limit (RLIMIT_AS) in bytes; 0: none.
  std::uint64_t addressSpaceBytes = 0;
  // NAME=VALUE entries put into the reader's environment.
  std::vector<std::string> environment;
};

// Runs `binary` (READER_BINARY or READER_TEXT_BINARY) with --host=headless,
// --issue=folder, --snap-dir=folder/snap, --keys=keys and the extra arguments.
// The environment variable READER_TEST_WRAPPER, when set, names a command
// (words separated by blanks, e.g. "valgrind -q --error-exitcode=99") that
// runs the binary.
ReaderRun RunReader(const std::string& binary, const std::filesystem::path& folder, const std::string& keys,
                    const std::vector<std::string>& arguments = {}, const RunSetup& setup = {});

// The words of READER_TEST_WRAPPER; empty when it is not set.
std::vector<std::string> TestWrapper();

std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace testing_support
