#include "fuzz_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

std::filesystem::path folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// In READER_FUZZ_FOLDER when set (scripts/fuzz removes it afterwards, even
// after a crash), else in a memory file system when there is one: the
// targets write a file per input.
std::filesystem::path BaseFolder() {
  if (const char* given = std::getenv("READER_FUZZ_FOLDER"); given != nullptr && *given != 0) return given;
  if (std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

void EnterFolder() {
  const std::filesystem::path base = BaseFolder();
  std::string pattern = (base / "reader-fuzz-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  folder = made;
  std::filesystem::current_path(folder);
  std::atexit(RemoveFolder);
}

}  // namespace

// Plain system calls: a file stream and a folder check per input cost more
// than the smaller targets themselves.
void WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  static std::set<std::string> written;
  if (folder.empty()) EnterFolder();
  if (written.insert(path).second) std::filesystem::create_directories((folder / path).parent_path());
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (descriptor < 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = write(descriptor, data + done, size - done);
    if (count <= 0) std::abort();
    done += static_cast<std::size_t>(count);
  }
  close(descriptor);
}
