// Broken files and failing disks for fault tests: something else in a file's
// place, a small filesystem of the test's own that can be filled up or made
// read-only, and a user who is not root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

enum class FileFault { Missing, Folder, Unreadable, NamedPipe };

const char* FileFaultName(FileFault fault);

// Puts the fault in the place of `path` (which may or may not exist). An
// unreadable file keeps its bytes but has no permission bits; it is
// unreadable only to a user who is not root.
void BreakFile(const std::filesystem::path& path, FileFault fault);

// What a folder holds, by relative path: "dir", "fifo", "other" or
// "file " followed by the file's bytes. Names in `skip` (at any depth) are
// left out with what lies below them.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& skip = {});

// A user who is not root, to whom permission bits apply.
struct OtherUser {
  bool available = false;
  std::string whyNot;  // when not available
  // Words that run a command as that user: setpriv and its options when we
  // are root, nothing when we are not root already.
  std::vector<std::string> commandPrefix;
  unsigned uid = 0;
  unsigned gid = 0;
};
OtherUser UnprivilegedUser();

// Hands `path` and everything below it to the user (when we are root).
void GiveTo(const OtherUser& user, const std::filesystem::path& path);

// A tmpfs mounted over a folder for the lifetime of the object (root only),
// unmounted again on the way out whatever happened.
class ScratchFilesystem {
 public:
  ScratchFilesystem(const std::filesystem::path& folder, std::uint64_t bytes);
  ~ScratchFilesystem();
  ScratchFilesystem(const ScratchFilesystem&) = delete;
  ScratchFilesystem& operator=(const ScratchFilesystem&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& WhyNot() const { return whyNot_; }

  // Writes a filler file until only `bytesLeft` stay free; false when the
  // filesystem had less to begin with.
  bool FillUp(std::uint64_t bytesLeft = 0);
  // Removes the filler again.
  void Empty();
  std::uint64_t FreeBytes() const;
  bool RemountReadOnly();

  static constexpr const char* kFillerName = "filler.bin";

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace testing_support
