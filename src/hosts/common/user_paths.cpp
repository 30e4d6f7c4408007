/*
 * Helpers for the paths a user gives and for the current folder: they make paths absolute, read
 * the key script, and tell terminals and issue folders apart. Relative paths depend on the current
 * folder, so they must be resolved before it changes.
 */
#include "hosts/common/user_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "issue_facts/issue_files.h"
#include "platform/dos_names.h"
#include "platform/read_to_end.h"

namespace hosts {
std::string CurrentFolder() {
  // With a null buffer getcwd allocates the text, which is freed here; freeing null after a
  // failure does nothing.
  char* here = getcwd(nullptr, 0);
  std::string folder = here != nullptr ? here : ".";
  std::free(here);
  return folder;
}

std::string AbsolutePath(const std::string& path) {
  // An empty path stays empty, since the options use it for "not given".
  if (path.empty() || path[0] == '/') return path;
  return CurrentFolder() + "/" + path;
}

std::optional<std::string> ReadKeyScriptFile(const std::string& path, std::string& error) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    error = "cannot read the key script " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string script;
  const int failure = pc::ReadToEnd(descriptor, script, kKeyScriptLimitBytes);
  if (failure == EFBIG)
    error = "the key script " + path + " is larger than 1 MiB";
  else if (failure != 0)
    error = "cannot read the key script " + path + ": " + std::strerror(failure);
  close(descriptor);
  // `error` doubles as the failure flag, so the caller must pass it in empty.
  if (!error.empty()) return std::nullopt;
  return script;
}

bool IsTerminal(const std::string& path) {
  struct stat status {};
  // Only character devices are opened; a regular file or a pipe is answered by stat alone.
  if (stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  // Opened for reading only, without becoming its controlling terminal and
  // without waiting for a line: enough to ask.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool terminal = isatty(descriptor) != 0;
  close(descriptor);
  return terminal;
}

bool HoldsIssueFiles() {
  DIR* dir = opendir(".");
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    // One data folder or the settings file is enough.
    for (const std::string_view name : issue::kDataFolders)
      if (pc::SameDosName(entry->d_name, name)) found = true;
    if (pc::SameDosName(entry->d_name, issue::kSettingsFile)) found = true;
  }
  closedir(dir);
  return found;
}

}  // namespace hosts
