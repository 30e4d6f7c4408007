// An issue held in memory rather than in a folder: the files of a .zip that
// the host has read, by their paths inside the issue ("DAT/BEVEZET.DAT",
// names as the archive spells them, '/' between them).
//
// With a tree given, DOS files are read from the folder on disk first (the
// current folder, where the settings and the printout are written) and,
// when a file is not there, from the tree; nothing is ever written into the
// tree. A DOS path matches the tree's names as it matches a folder's: the
// exact name first, else the first of any case.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pc {

struct IssueTree {
  std::map<std::string, std::string> files;  // path -> bytes
  std::set<std::string> folders;             // every folder that holds a file, by its path
};

// The tree the DOS files read from after the disk; null for none (the
// issue is the folder on disk alone). Kept across ResetMachine.
void SetIssueTree(std::shared_ptr<const IssueTree> tree);
const IssueTree* CurrentIssueTree();

// The path in `tree` that `dosPath` names, a file or (with `folder`) a
// folder; nothing when there is none. Paths with "..", a drive or empty
// names name nothing.
std::optional<std::string> FindInTree(const IssueTree& tree, std::string_view dosPath, bool folder = false);

}  // namespace pc
