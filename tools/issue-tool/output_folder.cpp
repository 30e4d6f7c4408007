#include "output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace {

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
  const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    error = "cannot write into " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return OutputFolder(descriptor);
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }

OutputFolder::~OutputFolder() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool OutputFolder::Write(const std::string& relativePath, const std::string& bytes, std::string& error) const {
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
  if (!written || !closed || renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    error = "cannot write " + relativePath + ": " + std::strerror(written && closed ? errno : writeError);
    unlinkat(folder, temporary.c_str(), 0);
    close(folder);
    return false;
  }
  close(folder);
  return true;
}

bool OutputFolder::Empty() const {
  const int copy = openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return false;
  DIR* folder = fdopendir(copy);
  if (folder == nullptr) {
    close(copy);
    return false;
  }
  bool empty = true;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  closedir(folder);
  return empty;
}

std::optional<std::string> OutputFolder::ReadTop(const std::string& name, std::size_t limit) const {
  const int file = openat(descriptor_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> bytes;
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) <= limit) {
    std::string data(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t got = read(file, data.data() + done, data.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    if (done == data.size()) bytes = std::move(data);
  }
  close(file);
  return bytes;
}

void OutputFolder::Remove(const std::string& relativePath) const {
  std::vector<int> folders{dup(descriptor_)};
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t slash; folders.back() >= 0 && (slash = relativePath.find('/', start)) != std::string::npos;
       start = slash + 1) {
    names.push_back(relativePath.substr(start, slash - start));
    folders.push_back(openat(folders.back(), names.back().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  if (folders.back() >= 0) {
    unlinkat(folders.back(), relativePath.substr(start).c_str(), 0);
    // The folders the export made, from the deepest up, while they are empty.
    for (std::size_t level = names.size(); level > 0; --level)
      if (unlinkat(folders[level - 1], names[level - 1].c_str(), AT_REMOVEDIR) != 0) break;
  }
  for (const int folder : folders)
    if (folder >= 0) close(folder);
}
