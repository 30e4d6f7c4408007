/*
 * Looks up DOS names in a Linux folder: the listing is read whole into strings and closed, and
 * only then compared with the wanted name.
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
  // The index runs one past the end so that the last name is pushed too. A leading or trailing
  // separator yields an empty name, which ResolveDosPath refuses: "\DAT" gives "" and "DAT".
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      names.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return names;
}

std::optional<std::string> FindDosName(const std::vector<std::string>& names, std::string_view name) {
  const std::string* found = nullptr;
  for (const std::string& entry : names) {
    if (entry == name) return entry;
    // The scan goes on after this match, since the exact name may still follow.
    if (found == nullptr && SameDosName(entry, name)) found = &entry;
  }
  if (found == nullptr) return std::nullopt;
  return *found;
}

std::vector<std::string> FolderNames(int listing) {
  std::vector<std::string> names;
  DIR* dir = fdopendir(listing);
  if (dir == nullptr) {
    // A failed fdopendir leaves the descriptor open; after a successful one closedir closes it.
    close(listing);
    return names;
  }
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

std::optional<std::string> FindDosEntry(int listing, std::string_view name) {
  return FindDosName(FolderNames(listing), name);
}

}  // namespace pc
