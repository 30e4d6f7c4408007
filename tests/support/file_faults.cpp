/*
 * Sets up file and disk failures and records what a folder holds, so that states before and after
 * can be compared. Part of it depends on the user: root ignores permission bits, so
 * UnprivilegedUser finds a way to run commands as someone else and GiveTo hands files over to that
 * user, while mounting the small tmpfs needs root. Where something cannot be had, the reason is
 * kept as text for the caller and nothing is thrown for it.
 */
#include "support/file_faults.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "support/command_run.h"
#include "support/reader_run.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {

constexpr unsigned kNobody = 65534;

}  // namespace

const char* FileFaultName(FileFault fault) {
  switch (fault) {
    case FileFault::Missing:
      return "missing";
    case FileFault::Folder:
      return "a folder in its place";
    case FileFault::Unreadable:
      return "unreadable";
    case FileFault::NamedPipe:
      return "a named pipe in its place";
  }
  return "?";
}

void BreakFile(const fs::path& path, FileFault fault) {
  switch (fault) {
    case FileFault::Missing:
      // An absent path is no error for remove; a folder is removed only when it is empty.
      fs::remove(path);
      break;
    case FileFault::Folder:
      fs::remove(path);
      fs::create_directory(path);
      break;
    case FileFault::Unreadable:
      // An absent file is created first so that there is something to deny; an existing one keeps
      // its bytes.
      if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << "text";
      fs::permissions(path, fs::perms::none);
      break;
    case FileFault::NamedPipe:
      fs::remove(path);
      // Opening a pipe for reading in the ordinary way blocks until a writer appears, which sets
      // this fault apart from the others.
      mkfifo(path.c_str(), 0644);
      break;
  }
}

std::map<std::string, std::string> FolderContents(const fs::path& folder, const std::vector<std::string>& skip) {
  std::map<std::string, std::string> contents;
  // The iterator is written out because only it, not the entry, can be told to stay out of a
  // skipped folder.
  for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().filename().string();
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) {
      if (entry->is_directory()) entry.disable_recursion_pending();
      continue;
    }
    const std::string relative = fs::relative(entry->path(), folder).string();
    // Links are not followed, so a symbolic link is listed as "other" whatever it points to.
    const fs::file_status status = entry->symlink_status();
    if (fs::is_directory(status)) {
      contents[relative] = "dir";
    } else if (fs::is_fifo(status)) {
      contents[relative] = "fifo";
    } else if (fs::is_regular_file(status)) {
      // Unreadable files are compared by their permissions and size.
      if ((status.permissions() & fs::perms::owner_read) == fs::perms::none)
        contents[relative] = "unreadable file of " + std::to_string(entry->file_size()) + " bytes";
      else
        contents[relative] = "file " + ReadWholeFile(entry->path());
    } else {
      contents[relative] = "other";
    }
  }
  return contents;
}

OtherUser UnprivilegedUser() {
  OtherUser user;
  if (geteuid() != 0) {
    user.available = true;
    user.uid = geteuid();
    user.gid = getegid();
    return user;
  }
  user.uid = user.gid = kNobody;
  user.commandPrefix = {"setpriv", "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                        "--clear-groups"};
  // Runs the harmless command true through the prefix, so that a missing or refused setpriv shows
  // up here and not in the middle of a test.
  std::vector<std::string> probe = user.commandPrefix;
  probe.push_back("true");
  if (RunCommand(probe).exitCode != 0) {
    user.whyNot = "cannot run a command as user 65534 through setpriv (util-linux)";
    return user;
  }
  user.available = true;
  return user;
}

void GiveTo(const OtherUser& user, const fs::path& path) {
  if (geteuid() != 0) return;
  // lchown changes a link itself and not its target, and the check below likewise does not walk
  // into a folder through a link.
  lchown(path.c_str(), user.uid, user.gid);
  if (!fs::is_directory(fs::symlink_status(path))) return;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
    lchown(entry.path().c_str(), user.uid, user.gid);
}

ScratchFilesystem::ScratchFilesystem(const fs::path& folder, std::uint64_t bytes) : folder_(folder) {
  // The folder is made before the checks, so it exists even when nothing gets mounted; callers
  // have to ask Mounted().
  fs::create_directories(folder);
  if (geteuid() != 0) {
    whyNot_ = "mounting a small tmpfs needs root";
    return;
  }
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    whyNot_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

ScratchFilesystem::~ScratchFilesystem() {
  // A plain unmount fails while something still uses the mount; the lazy one then detaches it at
  // once and finishes when the last user is gone.
  if (mounted_ && umount2(folder_.c_str(), 0) != 0) umount2(folder_.c_str(), MNT_DETACH);
}

std::uint64_t ScratchFilesystem::FreeBytes() const {
  struct statvfs status {};
  if (statvfs(folder_.c_str(), &status) != 0) return 0;
  return std::uint64_t{status.f_bavail} * status.f_frsize;
}

bool ScratchFilesystem::FillUp(std::uint64_t bytesLeft) {
  const std::uint64_t free = FreeBytes();
  if (free < bytesLeft) return false;
  // Appending lets a second call add to the filler already there.
  const int descriptor = open((folder_ / kFillerName).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (descriptor < 0) return false;
  const std::string block(4096, 'x');
  std::uint64_t left = free - bytesLeft;
  while (left > 0) {
    const ssize_t written = write(descriptor, block.data(), std::min<std::uint64_t>(left, block.size()));
    if (written <= 0) break;
    left -= static_cast<std::uint64_t>(written);
  }
  close(descriptor);
  // tmpfs hands out whole pages, so bytesLeft should be a multiple of the page size. With pages of
  // 4096 and 65536 bytes free, leaving 4096 writes 15 blocks and succeeds; leaving 1000 takes all
  // 16 pages and returns false.
  return FreeBytes() == bytesLeft;
}

void ScratchFilesystem::Empty() { fs::remove(folder_ / kFillerName); }

bool ScratchFilesystem::RemountReadOnly() {
  // A remount replaces the old flags, so the first mount's are repeated. It fails while a file
  // there is open for writing.
  return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace testing_support
