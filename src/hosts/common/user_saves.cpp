/*
 * Tests whether a folder accepts new files and, when it does not, moves the reader's output to the
 * user's own folders. SaveInUserFolders takes two base folders from UserFolder and adds the
 * package name and the issue's name to each. It changes the options only after the last step that
 * can fail, so a false return leaves them as they were.
 */
#include "hosts/common/user_saves.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/common/folder_tree.h"

namespace hosts {
namespace {

#ifndef READER_PACKAGE_NAME
#define READER_PACKAGE_NAME "quorv-reader"
#endif

// `path` and every folder above it made, each new one with mode 0700.
bool MakeFolders(const std::string& path, std::string& error) {
  // The search starts at 1 so that the leading slash of an absolute path is no separate name. For
  // /a/b the loop makes /a, then /a/b, where find gives npos and substr takes the whole path.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    // EEXIST also comes for a plain file of that name, which is why the stat after the loop checks
    // the full path.
    if (!folder.empty() && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + folder + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    error = path + " is not a folder";
    return false;
  }
  return true;
}

// The issue's name among the user's folders: the last name of its real
// path ("issue" for the root folder).
std::string IssueName(const std::string& folder) {
  // With a null buffer realpath allocates the result, so it must be freed; on failure the path is
  // used as given.
  char* resolved = realpath(folder.c_str(), nullptr);
  std::string real = resolved != nullptr ? resolved : folder;
  std::free(resolved);
  while (real.size() > 1 && real.back() == '/') real.pop_back();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the name.
  const std::string name = real.substr(real.rfind('/') + 1);
  return name.empty() || name == "." || name == ".." ? "issue" : name;
}

}  // namespace

bool FolderTakesFiles(const std::string& folder) {
#ifdef __EMSCRIPTEN__
  // The WebAssembly reader's folders are its page's or node's own.
  (void)folder;
  return true;
#else
#ifdef O_TMPFILE
  const int unnamed = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    close(unnamed);
    return true;
  }
  // These errors can mean that O_TMPFILE is not supported here, so the named file is tried.
  // Another one, such as EACCES or EROFS, already answers no.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
#endif
  std::uint32_t random = 0;
  if (getentropy(&random, sizeof random) != 0) return false;
  char name[32];
  std::snprintf(name, sizeof name, "/.%08X.tmp", static_cast<unsigned>(random));
  const std::string path = folder + name;
  const int named = open(path.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
  // EEXIST says only that the random name is taken, and counts as a yes.
  if (named < 0) return errno == EEXIST;
  close(named);
  unlink(path.c_str());
  return true;
#endif
}

std::string UserFolder(const char* variable, const char* underHome) {
  const char* named = std::getenv(variable);
  if (named != nullptr && named[0] == '/') return named;
  const char* home = std::getenv("HOME");
  std::string base = home != nullptr && home[0] == '/' ? home : "";
  if (base.empty())
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/')
      base = user->pw_dir;
  if (base.empty()) return "";
  return base + "/" + underHome;
}

bool SaveInUserFolders(HostOptions& options, const std::string& folder, std::string& notice, std::string& error) {
  const std::string config = UserFolder("XDG_CONFIG_HOME", ".config");
  const std::string data = UserFolder("XDG_DATA_HOME", ".local/share");
  if (config.empty() || data.empty()) {
    error = "the issue folder " + folder +
            " takes no files and there is no home folder for the settings (set HOME or XDG_CONFIG_HOME)";
    return false;
  }
  const std::string name = IssueName(folder);
  const std::string settings = config + "/" READER_PACKAGE_NAME "/" + name;
  const std::string printouts = data + "/" READER_PACKAGE_NAME "/" + name;
  // The issue is read before any folder is made, so one that cannot be read leaves no empty
  // folders behind.
  std::optional<pc::IssueTree> tree = ReadFolderTree(folder, error);
  if (!tree || !MakeFolders(settings, error)) return false;
  notice = "settings go to " + settings;
  if (options.printerPath.empty()) {
    if (!MakeFolders(printouts, error)) return false;
    options.printerPath = printouts + "/LPT1.PRN";
    notice += ", printouts to " + options.printerPath;
  }
  // The caller still has to enter the new issueDirectory; issueArchive keeps the folder the files
  // came from.
  options.issueTree = std::make_shared<const pc::IssueTree>(std::move(*tree));
  options.issueArchive = folder;
  options.issueDirectory = settings;
  return true;
}

}  // namespace hosts
