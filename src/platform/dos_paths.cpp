#include "platform/dos_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
// openat2 where the system has it (Linux 5.6 and later); elsewhere (the
// WebAssembly build) only the resolved-path check below.
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/dos_file.h"
#include "platform/dos_names.h"

namespace pc {
namespace {

bool openat2Missing = false;  // kernels before 5.6

#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
int OpenAt2(int root, const std::string& relative, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags);
  how.mode = ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (;;) {
    const long descriptor = syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
    if (descriptor >= 0) return static_cast<int>(descriptor);
    if (errno != EINTR && errno != EAGAIN) return -1;
  }
}
#else
int OpenAt2(int, const std::string&, int, mode_t) {
  errno = ENOSYS;
  return -1;
}
#endif

// `relative` as a path inside the issue folder with every link resolved, or
// nothing (errno EXDEV) when it leads out of it. A last name that does not
// exist yet, or is not to be followed, is kept as written, below its
// resolved folder.
std::optional<std::string> RealPathInside(const std::string& relative, bool followLast) {
  char* here = getcwd(nullptr, 0);
  if (here == nullptr) return std::nullopt;
  const std::string root = here;
  std::free(here);
  std::string real;
  char* resolved = followLast ? realpath(relative.c_str(), nullptr) : nullptr;
  if (resolved != nullptr) {
    real = resolved;
    std::free(resolved);
  } else {
    if (followLast && errno != ENOENT) return std::nullopt;
    const std::size_t slash = relative.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : relative.substr(0, slash);
    char* resolvedFolder = realpath(folder.c_str(), nullptr);
    if (resolvedFolder == nullptr) return std::nullopt;
    real = std::string(resolvedFolder) + "/" + relative.substr(slash == std::string::npos ? 0 : slash + 1);
    std::free(resolvedFolder);
  }
  if (real == root) return ".";
  const std::string prefix = root == "/" ? "/" : root + "/";
  if (real.compare(0, prefix.size(), prefix) != 0) {
    errno = EXDEV;
    return std::nullopt;
  }
  return real.substr(prefix.size());
}

// The entry of the folder `folder` (relative, "." for the issue folder) that
// matches `name`: the exact name if present, else the first that matches
// ignoring case. `regular` tells whether the exact name is a regular file.
std::optional<std::string> FindEntry(const std::string& folder, std::string_view name, bool& regular) {
  // The exact name is one look-up in the folder (the entry itself, not where
  // a link in its place points); the issue folder is the current folder and
  // is not opened for it. Only a name of another case needs the listing.
  const bool issueFolder = folder == ".";
  const int descriptor = issueFolder ? AT_FDCWD : OpenBeneath(folder, O_RDONLY | O_DIRECTORY);
  if (!issueFolder && descriptor < 0) return std::nullopt;
  struct stat status {};
  regular = false;
  if (fstatat(descriptor, std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!issueFolder) close(descriptor);
    regular = S_ISREG(status.st_mode);
    return std::string(name);
  }
  const int listing = issueFolder ? OpenBeneath(folder, O_RDONLY | O_DIRECTORY) : descriptor;
  if (listing < 0) return std::nullopt;
  return FindDosEntry(listing, name);
}

}  // namespace

int OpenBeneath(const std::string& relative, int flags, mode_t mode) {
  flags |= O_CLOEXEC;
#ifdef O_PATH
  // openat2 takes no other flags beside O_PATH.
  if ((flags & O_PATH) == 0) flags |= O_NOCTTY;
#else
  flags |= O_NOCTTY;
#endif
  if ((flags & O_ACCMODE) != O_RDONLY) flags |= O_NOFOLLOW;  // writes never go through a link
  // The issue folder is the current folder: paths are resolved beneath it
  // without a descriptor of its own to open and close on every call.
  const int root = AT_FDCWD;
  int descriptor = -1;
  if (!openat2Missing) {
    descriptor = OpenAt2(root, relative, flags, mode);
    if (descriptor < 0 && errno == ENOSYS) openat2Missing = true;
    // An absolute link is refused by RESOLVE_BENEATH even when its target is
    // inside: its resolved path, inside the folder, is opened beneath again.
    if (descriptor < 0 && errno == EXDEV) {
      if (const std::optional<std::string> inside = RealPathInside(relative, (flags & O_NOFOLLOW) == 0))
        descriptor = OpenAt2(root, *inside, flags, mode);
      else
        errno = EXDEV;
    }
  }
  // Without openat2 the resolved path is checked first; a link planted in
  // the moment between check and open is the one gap left.
  if (openat2Missing) {
    const std::optional<std::string> inside = RealPathInside(relative, (flags & O_NOFOLLOW) == 0);
    descriptor = inside ? openat(root, inside->c_str(), flags, mode) : -1;
  }
  return descriptor;
}

void UseResolvedPathCheckOnly(bool on) { openat2Missing = on; }

bool RegularOrMissingBeneath(const std::string& relative, int flags) {
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
  const int look = OpenBeneath(relative, O_PATH | (flags & O_NOFOLLOW));
  if (look < 0) return true;  // the open itself tells why
  struct stat status {};
  const bool regular = fstat(look, &status) == 0 && S_ISREG(status.st_mode);
  close(look);
  return regular;
#else
  (void)relative;
  (void)flags;
  return true;  // the browser's file systems hold no devices
#endif
}

int OpenParentBeneath(const std::string& relative, std::string& lastName) {
  const std::size_t slash = relative.rfind('/');
  lastName = slash == std::string::npos ? relative : relative.substr(slash + 1);
  return OpenBeneath(slash == std::string::npos ? "." : relative.substr(0, slash), O_RDONLY | O_DIRECTORY);
}

std::uint16_t ErrorOfOpen(int error) {
  switch (error) {
    case ENOENT:
    case EXDEV:  // a path that leaves the issue folder is a missing file
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    default:
      return kAccessDenied;
  }
}

IssuePath ResolveDosPath(std::string_view dosPath, bool mayBeNew) {
  IssuePath path;
  if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos || dosPath.find(':') != std::string_view::npos) {
    path.error = kPathNotFound;
    return path;
  }
  const std::vector<std::string_view> names = SplitDosPath(dosPath);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    const std::string_view name = names[i];
    if (name == ".") continue;
    if (name.empty() || name == "..") {
      path.error = last ? kFileNotFound : kPathNotFound;
      return path;
    }
    bool regular = false;
    std::optional<std::string> entry = FindEntry(path.relative.empty() ? "." : path.relative, name, regular);
    path.seenRegular = last && regular;
    if (!entry) {
      if (!last) {
        path.error = kPathNotFound;
        return path;
      }
      if (!mayBeNew) {
        path.error = kFileNotFound;
        return path;
      }
      entry = std::string(name);
    }
    path.relative += (path.relative.empty() ? "" : "/") + *entry;
  }
  if (path.relative.empty()) path.relative = ".";
  return path;
}

}  // namespace pc
