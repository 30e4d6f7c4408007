/*
 * Opens an issue either as a folder held by a descriptor or as a zip archive read into memory, and
 * hands out files by their DOS paths. In the folder case Read walks the path one name at a time,
 * matching each name against the cached listing of the folder reached so far and opening it
 * relative to that folder's descriptor. In the archive case the descriptor is -1 and the tree
 * answers instead.
 */
#include "issue_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "issue_zip/issue_zip.h"
#include "platform/dos_names.h"
#include "platform/read_to_end.h"

namespace {

// No file of an issue is anywhere near this; larger ones are refused.
constexpr off_t kLargestFile = 64 << 20;

std::string OpenError(int error) {
  if (error == ELOOP) return "is a symbolic link, which is not followed";
  if (error == ENOTDIR) return "is not a folder";
  return std::string("cannot be read: ") + std::strerror(error);
}

}  // namespace

std::optional<IssueFolder> IssueFolder::Open(const std::string& path, std::string& error) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    std::optional<pc::IssueTree> tree = issue_zip::ReadIssueZipFile(path, error);
    if (!tree) return std::nullopt;
    return IssueFolder(std::make_shared<const pc::IssueTree>(std::move(*tree)));
  }
  const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    error = "cannot open the issue folder " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return IssueFolder(descriptor);
}

// Open returns its object by moving it into the optional, and the moved-from one is then
// destroyed. Without the -1 its destructor would close the descriptor the new object still uses.
IssueFolder::IssueFolder(IssueFolder&& other) noexcept
    : descriptor_(other.descriptor_), tree_(std::move(other.tree_)), listings_(std::move(other.listings_)) {
  other.descriptor_ = -1;
}

IssueFolder::~IssueFolder() {
  if (descriptor_ >= 0) close(descriptor_);
}

// The returned reference stays good while other folders are added, since a map does not move its
// elements. Opening "." gives a descriptor with its own read position, so listing does not disturb
// the one the walk holds.
const std::vector<std::string>& IssueFolder::Listing(int folder, const std::string& onDisk) const {
  const auto known = listings_.find(onDisk);
  if (known != listings_.end()) return known->second;
  std::vector<std::string>& names = listings_[onDisk];
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing >= 0) names = pc::FolderNames(listing);
  return names;
}

std::optional<std::string> IssueFolder::Read(std::string_view dosPath, std::string& error, std::string* onDisk) const {
  if (onDisk != nullptr) onDisk->clear();
  if (tree_) {
    const std::optional<std::string> path = pc::FindInTree(*tree_, dosPath);
    if (!path) {
      error = "is missing";
      return std::nullopt;
    }
    if (onDisk != nullptr) *onDisk = *path;
    return tree_->files.at(*path);
  }
  const std::vector<std::string_view> names = pc::SplitDosPath(dosPath);
  // The issue folder's own descriptor stays open; the ones opened below it
  // are closed as the walk goes on.
  int folder = descriptor_;
  auto closeFolder = [&folder, this] {
    if (folder != descriptor_) close(folder);
  };
  std::string found;  // the names on the disk so far, joined by '/'
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    const std::string_view name = names[i];
    // The colon is looked for in the whole path, so a drive such as C: is refused at the first
    // name, before anything is opened.
    if (name.empty() || name == "." || name == ".." || dosPath.find(':') != std::string_view::npos) {
      closeFolder();
      error = "leaves the issue folder";
      return std::nullopt;
    }
    const std::optional<std::string> entry = pc::FindDosName(Listing(folder, found), name);
    if (!entry) {
      closeFolder();
      error = last ? std::string(kMissing) : std::string(kMissing) + " (no folder " + std::string(name) + ")";
      return std::nullopt;
    }
    // Also the key of the next round's listing: for DAT\BEVEZET.DAT it is "dat" after the first
    // name and "dat/Bevezet.dat" after the second.
    found += (found.empty() ? "" : "/") + *entry;
    if (onDisk != nullptr) *onDisk = found;
    // The entry's type first: a device or a pipe is never opened.
    struct stat seen {};
    if (fstatat(folder, entry->c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(seen.st_mode) &&
        !S_ISDIR(seen.st_mode)) {
      closeFolder();
      error = S_ISLNK(seen.st_mode) ? OpenError(ELOOP) : last ? "is not a regular file" : OpenError(ENOTDIR);
      return std::nullopt;
    }
    // The entry may change after its type was looked at, so the open itself still refuses a link
    // and does not wait on a pipe.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (last ? 0 : O_DIRECTORY);
    const int next = openat(folder, entry->c_str(), flags);
    // Kept before closeFolder, because close may change errno.
    const int openError = errno;
    closeFolder();
    if (next < 0) {
      error = OpenError(openError);
      return std::nullopt;
    }
    folder = next;
  }
  struct stat status {};
  // Asked of the open descriptor, so the answer is about the very file read below. If fstat fails,
  // the zeroed status gives "is not a regular file".
  if (fstat(folder, &status) != 0 || !S_ISREG(status.st_mode)) {
    closeFolder();
    error = S_ISDIR(status.st_mode) ? "is a folder, not a file" : "is not a regular file";
    return std::nullopt;
  }
  if (status.st_size > kLargestFile) {
    closeFolder();
    error = "is too large for a file of an issue";
    return std::nullopt;
  }
  std::string bytes;
  const int readError = pc::ReadToEnd(folder, bytes);
  closeFolder();
  if (readError != 0) {
    error = std::string("cannot be read: ") + std::strerror(readError);
    return std::nullopt;
  }
  return bytes;
}
