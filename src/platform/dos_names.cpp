/*
 * Matches DOS names against folder entries, folding only A to Z, so other bytes must be equal.
 */
#include "platform/dos_names.h"

#include <dirent.h>
#include <unistd.h>

namespace pc {

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::vector<std::string_view> SplitDosPath(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  // Running one step past the end pushes the last name too; a trailing separator, as in "A\", adds
  // an empty name.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      names.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return names;
}

std::optional<std::string> FindDosEntry(int listing, std::string_view name) {
  // Once this succeeds, closedir closes the descriptor as well.
  DIR* dir = fdopendir(listing);
  if (dir == nullptr) {
    close(listing);
    return std::nullopt;
  }
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName == name) {
      found = std::string(entryName);
      break;
    }
    // Only a fallback: the scan goes on, since an exact match may still follow and replaces it.
    if (!found && SameDosName(entryName, name)) found = std::string(entryName);
  }
  closedir(dir);
  return found;
}

}  // namespace pc
