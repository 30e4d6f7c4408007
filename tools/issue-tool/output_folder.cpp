/*
 * Writes files below one folder held open as a descriptor, so each path is resolved relative to it
 * and not to the working directory. Open hands the descriptor to an OutputFolder, which closes it
 * on destruction. Write walks down a relative path, making folders as it goes, then fills a
 * temporary file and renames it to the final name.
 */
#include "output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

// A write may take only part of the bytes: if 4 of 10 go out, the next call starts at offset 4
// with 6 left. An interrupted call is repeated, and a result of 0 counts as failure so the loop
// cannot spin.
bool WriteAll(int descriptor, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

std::string TemporaryName(const std::string& name) {
  static std::mt19937 random{std::random_device{}()};
  return "." + name + "." + std::to_string(random()) + ".part";
}

}  // namespace

std::optional<OutputFolder> OutputFolder::Open(const std::string& path, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(path, failure);
  // This open decides success, since the result of create_directories is not looked at; a folder
  // that already exists simply opens.
  const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    error = "cannot write into " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return OutputFolder(descriptor);
}

// The source gives up its descriptor, or both destructors would close the same one.
OutputFolder::OutputFolder(OutputFolder&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }

OutputFolder::~OutputFolder() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool OutputFolder::Write(const std::string& relativePath, const std::string& bytes, std::string& error) const {
  // The loop closes each folder after stepping into the next, so it works on a duplicate and
  // descriptor_ stays open for later calls. For "a/b/c.txt" it enters a, then b, and ends with
  // start at 4, leaving "c.txt" as the name.
  int folder = dup(descriptor_);
  std::size_t start = 0;
  for (std::size_t slash; folder >= 0 && (slash = relativePath.find('/', start)) != std::string::npos;
       start = slash + 1) {
    const std::string name = relativePath.substr(start, slash - start);
    if (mkdirat(folder, name.c_str(), 0755) != 0 && errno != EEXIST) break;
    const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(folder);
    folder = next;
  }
  if (folder < 0 || start > relativePath.size()) {
    error = "cannot make the folder for " + relativePath + ": " + std::strerror(errno);
    if (folder >= 0) close(folder);
    return false;
  }
  const std::string name = relativePath.substr(start);
  const std::string temporary = TemporaryName(name);
  const int file = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0) {
    error = "cannot write " + relativePath + ": " + std::strerror(errno);
    close(folder);
    return false;
  }
  const bool written = WriteAll(file, bytes);
  const int writeError = errno;
  const bool closed = close(file) == 0;
  // Both names lie in the same folder, so the rename replaces an older file in one step.
  if (!written || !closed || renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    error = "cannot write " + relativePath + ": " + std::strerror(written && closed ? errno : writeError);
    unlinkat(folder, temporary.c_str(), 0);
    close(folder);
    return false;
  }
  close(folder);
  return true;
}
