/*
 * Resolves a DOS path against an issue held in memory, one name at a time, turning the caller's
 * spelling into the tree's own. FindInTree splits the path and hands MatchIn the part matched so
 * far as the folder to search for the next name. The current tree is a shared pointer kept here,
 * but FindInTree searches only the tree it is passed.
 */
#include "platform/issue_tree.h"

#include <vector>

#include "platform/dos_names.h"

namespace pc {
namespace {

std::shared_ptr<const IssueTree> currentTree;

// The name in `folder` ("" for the top) of the tree that matches `name`:
// exact first, then the first in the tree's order ignoring case.
std::optional<std::string> MatchIn(const IssueTree& tree, const std::string& folder, std::string_view name,
                                   bool wantFolder) {
  const std::string prefix = folder.empty() ? "" : folder + "/";
  // With prefix "DAT/", "DAT/A.TXT" yields "A.TXT"; "DAT/SUB/A.TXT" still holds a slash, so it
  // lies deeper and is passed over.
  auto here = [&](const std::string& path) -> std::optional<std::string> {
    if (path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = path.substr(prefix.size());
    if (rest.find('/') != std::string::npos) return std::nullopt;
    return rest;
  };
  auto search = [&](bool exact) -> std::optional<std::string> {
    auto matches = [&](const std::string& candidate) {
      return exact ? candidate == name : SameDosName(candidate, name);
    };
    if (wantFolder) {
      for (const std::string& path : tree.folders)
        if (const auto rest = here(path); rest && matches(*rest)) return prefix + *rest;
    } else {
      for (const auto& [path, bytes] : tree.files)
        if (const auto rest = here(path); rest && matches(*rest)) return prefix + *rest;
    }
    return std::nullopt;
  };
  if (auto exact = search(true)) return exact;
  return search(false);
}

}  // namespace

void SetIssueTree(std::shared_ptr<const IssueTree> tree) { currentTree = std::move(tree); }

// Borrowed: the next SetIssueTree may destroy the tree unless someone else shares it.
const IssueTree* CurrentIssueTree() { return currentTree.get(); }

std::optional<std::string> FindInTree(const IssueTree& tree, std::string_view dosPath, bool folder) {
  if (dosPath.empty() || dosPath.find(':') != std::string_view::npos || dosPath.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::vector<std::string_view> names;
  for (const std::string_view name : SplitDosPath(dosPath))
    if (name != ".") names.push_back(name);
  std::string path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    if (names[i].empty() || names[i] == "..") return std::nullopt;
    // Each choice is final: if a later name is missing here, no other spelling of this folder is
    // tried.
    const std::optional<std::string> found = MatchIn(tree, path, names[i], !last || folder);
    if (!found) return std::nullopt;
    path = *found;
  }
  // Only "." names were given, and the top itself is not a result.
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace pc
