// An issue folder read whole into memory, as the files of a .zip are: for a
// folder the reader may not write into (see user_saves.h), whose files are
// then read from the tree while the settings and the printout go elsewhere.
//
// The folder is untrusted like any issue: every file and folder is opened
// beneath it (links that stay inside work, a link out is left out), only
// regular files are read, and the same bounds hold as for an archive (each
// file, all files together, the number of entries, the depth).
#pragma once

#include <optional>
#include <string>

#include "platform/issue_tree.h"

namespace hosts {

// The files of the folder `path`, or nothing with `error` saying why.
std::optional<pc::IssueTree> ReadFolderTree(const std::string& path, std::string& error);

}  // namespace hosts
