// Runs the real reader binaries through the headless host, in a folder of
// their own, and reads what they left behind.
#pragma once

#include <filesystem>
#include <string>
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

// A fresh folder for a run: the sample issue copied into it, or empty.
std::filesystem::path MakeRunFolder(const std::string& name, bool withSampleIssue);

// Runs `binary` (READER_BINARY or READER_TEXT_BINARY) with --host=headless,
// --issue=folder, --snap-dir=folder/snap, --keys=keys and the extra arguments.
ReaderRun RunReader(const std::string& binary, const std::filesystem::path& folder, const std::string& keys,
                    const std::vector<std::string>& arguments = {});

std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace testing_support
