/*
 * Writes, reads and removes files below one output folder, reached through a descriptor kept open
 * for the object's life. Write puts the bytes in a temporary file, syncs it and renames it into
 * place, while Write and Remove both note the folders whose entries they change. Sync then flushes
 * those folders, so it belongs after the last change: until then the new names may not survive a
 * power cut.
 */
#include "output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <vector>

namespace {

// A write may take fewer bytes than asked, so the loop goes on from where it stopped; one
// interrupted by a signal is tried again.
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

// For "a.dat" this gives ".a.dat.", a random number and ".part". The name is used in the target's
// own folder, so the later rename stays within one folder.
std::string TemporaryName(const std::string& name) {
  static std::mt19937 random{std::random_device{}()};
  return "." + name + "." + std::to_string(random()) + ".part";
}

// The folder at `path` ("a/b", or "" for `top` itself) as a descriptor of
// its own, each name opened without following a link; with `create`, the
// names missing are made. -1 with errno set when a name cannot be opened.
int OpenFolderAt(int top, const std::string& path, bool create) {
  // A duplicate, because the loop closes each folder once the next is open, and the caller's
  // descriptor must stay open.
  int folder = dup(top);
  for (std::size_t start = 0; folder >= 0 && start < path.size();) {
    // For "a/b" the first round takes "a" and sets start to 2; the second finds no slash, takes
    // "b" up to the end, 3, and start becomes 4, which ends the loop.
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    start = slash + 1;
    if (create && mkdirat(folder, name.c_str(), 0755) != 0 && errno != EEXIST) {
      const int saved = errno;
      close(folder);
      errno = saved;
      return -1;
    }
    const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int saved = errno;
    close(folder);
    // Restored after close so that the caller sees why openat failed; a failed open also makes
    // folder -1 and ends the loop.
    errno = saved;
    folder = next;
  }
  return folder;
}

}  // namespace

std::optional<OutputFolder> OutputFolder::Open(const std::string& path, std::string& error) {
  std::error_code failure;
  // A failure here is not looked at: the open below decides, and its errno gives the message.
  std::filesystem::create_directories(path, failure);
  const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    error = "cannot write into " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return OutputFolder(descriptor);
}

// The source gives up the descriptor, so that just one of the two destructors closes it.
OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : descriptor_(other.descriptor_), changed_(std::move(other.changed_)) {
  other.descriptor_ = -1;
}

OutputFolder::~OutputFolder() {
  if (descriptor_ >= 0) close(descriptor_);
}

// An existing file of that name is replaced. The path is split at its last slash: "dat/a.dat"
// gives folder "dat" and name "a.dat", and a bare name goes into the top folder. A path ending in
// a slash has no name and is refused as EINVAL.
bool OutputFolder::Write(const std::string& relativePath, const std::string& bytes, std::string& error) const {
  const std::size_t slash = relativePath.rfind('/');
  const std::string folderPath = slash == std::string::npos ? "" : relativePath.substr(0, slash);
  const std::string name = slash == std::string::npos ? relativePath : relativePath.substr(slash + 1);
  const int folder = name.empty() ? -1 : OpenFolderAt(descriptor_, folderPath, true);
  if (folder < 0) {
    error = "cannot make the folder for " + relativePath + ": " + std::strerror(name.empty() ? EINVAL : errno);
    return false;
  }
  // Noted before the file is written, since folders may have been made even if the write then
  // fails.
  NoteChanged(folderPath);
  const std::string temporary = TemporaryName(name);
  // O_EXCL makes the open fail if the name is taken, so an existing file is never written over.
  const int file = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0) {
    error = "cannot write " + relativePath + ": " + std::strerror(errno);
    close(folder);
    return false;
  }
  // On the disk before it takes its name, so that a power cut leaves the
  // old file or the whole new one.
  const bool written = WriteAll(file, bytes) && fsync(file) == 0;
  const int writeError = errno;
  const bool closed = close(file) == 0;
  if (!written || !closed || renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    // The message is built before unlinkat and close, which could change the errno left by
    // renameat.
    error = "cannot write " + relativePath + ": " + std::strerror(written && closed ? errno : writeError);
    unlinkat(folder, temporary.c_str(), 0);
    close(folder);
    return false;
  }
  close(folder);
  return true;
}

// For "dat/pic" the loop adds "" and "dat", and the line after it adds "dat/pic". For "" both add
// the same entry, which the set keeps once.
void OutputFolder::NoteChanged(const std::string& folderPath) const {
  // A folder made inside another changes that one too.
  for (std::size_t end = 0; end != std::string::npos; end = folderPath.find('/', end + 1))
    changed_.insert(folderPath.substr(0, end));
  changed_.insert(folderPath);
}

bool OutputFolder::Sync(std::string& error) const {
  // The deepest first, so that a folder's entry reaches the disk after its own names.
  for (auto path = changed_.rbegin(); path != changed_.rend(); ++path) {
    const int folder = OpenFolderAt(descriptor_, *path, false);
    if (folder < 0) continue;  // removed since, as empty
    const bool synced = fsync(folder) == 0;
    const int saved = errno;
    close(folder);
    if (!synced) {
      error = "cannot sync " + (path->empty() ? std::string("the output folder") : *path) + ": " + std::strerror(saved);
      return false;
    }
  }
  // Cleared once every folder is done; after a failure the list stays whole, and a later call goes
  // through it again.
  changed_.clear();
  return true;
}

// A folder that cannot be opened for listing counts as not empty. The listing has a descriptor of
// its own, which closedir closes, so descriptor_ stays open.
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

// Gives the whole file or nothing: a link, anything but a regular file, a size over `limit` or a
// read that ends early all give nothing. The size is checked before the buffer is made, so `limit`
// also bounds the memory used.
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

// Keeps every folder on the way open, so that each can be removed through its parent. For
// "dat/pic/a.gif", names holds "dat" and "pic", and folders holds the top folder, "dat" and "pic";
// names[i] is thus an entry of folders[i]. If one cannot be opened, nothing is removed.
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
    // Start is just past the last slash, so start - 1 drops that slash: 8 gives "dat/pic" for
    // "dat/pic/a.gif".
    NoteChanged(start == 0 ? "" : relativePath.substr(0, start - 1));
    unlinkat(folders.back(), relativePath.substr(start).c_str(), 0);
    // The folders the export made, from the deepest up, while they are empty.
    for (std::size_t level = names.size(); level > 0; --level)
      if (unlinkat(folders[level - 1], names[level - 1].c_str(), AT_REMOVEDIR) != 0) break;
  }
  for (const int folder : folders)
    if (folder >= 0) close(folder);
}
