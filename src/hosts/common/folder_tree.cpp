/*
 * Reads a folder and its subfolders into an in-memory tree of paths and file contents.
 * ReadFolderTree first makes the folder the current one, because ReadFolder and Names open paths
 * relative to it. One Reading travels through the recursion, so its counts cover the whole tree.
 * An exceeded size or entry limit ends the reading with an error, while an entry that cannot be
 * opened or read is passed over.
 */
#include "hosts/common/folder_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "issue_zip/issue_zip.h"
#include "platform/dos_paths.h"
#include "platform/read_to_end.h"

namespace hosts {
namespace {

constexpr int kDeepest = 16;  // a link to a folder above it ends here

struct Reading {
  pc::IssueTree tree;
  std::size_t total = 0;
  std::size_t entries = 0;
  std::string error;
};

// The names in the folder `relative` beneath the current folder.
std::vector<std::string> Names(const std::string& relative) {
  std::vector<std::string> names;
  const int descriptor = pc::OpenBeneath(relative, O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return names;
  // On success the listing owns the descriptor and closedir closes it; only a failure leaves it to
  // be closed here.
  DIR* listing = fdopendir(descriptor);
  if (listing == nullptr) {
    close(descriptor);
    return names;
  }
  while (const dirent* entry = readdir(listing))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  closedir(listing);
  return names;
}

// False means a limit was exceeded and reading.error is set. Folders nested deeper than kDeepest
// are skipped without an error.
bool ReadFolder(Reading& reading, const std::string& relative, int depth) {
  for (const std::string& name : Names(relative)) {
    // Counted before the entry is examined, so entries left out later count too.
    if (++reading.entries > issue_zip::kMostEntries) {
      reading.error = "holds more than " + std::to_string(issue_zip::kMostEntries) + " files and folders";
      return false;
    }
    const std::string path = relative == "." ? name : relative + "/" + name;
    // Not blocking on a named pipe; a device's driver never sees an open.
    if (!pc::RegularOrMissingBeneath(path)) {
      struct stat status {};
      const int look = pc::OpenBeneath(path, O_RDONLY | O_DIRECTORY);
      if (look < 0) continue;  // a device, a pipe or a link out: left out
      const bool folder = fstat(look, &status) == 0 && S_ISDIR(status.st_mode);
      close(look);
      if (!folder || depth >= kDeepest) continue;
      if (!ReadFolder(reading, path, depth + 1)) return false;
      continue;
    }
    const int descriptor = pc::OpenBeneath(path, O_RDONLY | O_NONBLOCK);
    if (descriptor < 0) continue;
    std::string bytes;
    const int failure = pc::ReadToEnd(descriptor, bytes, issue_zip::kLargestFile);
    close(descriptor);
    if (failure == EFBIG) {
      reading.error = path + " is larger than " + std::to_string(issue_zip::kLargestFile >> 20) + " MiB";
      return false;
    }
    if (failure != 0) continue;
    // Added before the bytes are moved into the tree, which gives up their contents.
    reading.total += bytes.size();
    if (reading.total > issue_zip::kLargestTotal) {
      reading.error = "holds more than " + std::to_string(issue_zip::kLargestTotal >> 20) + " MiB";
      return false;
    }
    // For "a/b/c.txt" this adds "a" and "a/b", so a folder with no file read beneath it gets no
    // entry.
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
      reading.tree.folders.insert(path.substr(0, slash));
    reading.tree.files.emplace(path, std::move(bytes));
  }
  return true;
}

}  // namespace

std::optional<pc::IssueTree> ReadFolderTree(const std::string& path, std::string& error) {
  // Opened beneath the folder itself, as the DOS files are: it is the
  // current folder while it is read.
  const int back = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The current folder belongs to the whole process, so no other thread may rely on relative paths
  // until fchdir has run.
  if (back < 0 || chdir(path.c_str()) != 0) {
    error = "cannot enter the issue folder " + path + ": " + std::strerror(errno);
    if (back >= 0) close(back);
    return std::nullopt;
  }
  Reading reading;
  const bool done = ReadFolder(reading, ".", 0);
  const bool returned = fchdir(back) == 0;
  close(back);
  // Checked before the reading's own result, since later relative paths would start from the wrong
  // folder.
  if (!returned) {
    error = std::string("cannot go back to the folder the reader started in: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!done) {
    error = "the issue folder " + path + " " + reading.error;
    return std::nullopt;
  }
  return std::move(reading.tree);
}

}  // namespace hosts
