// The list of files an export wrote, kept in OUT (export_site::kManifest),
// so that the next export into the same folder knows the folder is its own,
// replaces those files and removes the ones it no longer makes.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "output_folder.h"

namespace export_site {

// The files of the earlier export in `out`; nothing when the folder holds
// no manifest, or one that is not an export's (a line that is not a plain
// relative path under the folder makes it no manifest).
std::optional<std::set<std::string>> EarlierExport(const OutputFolder& out);
// The manifest's contents for these files.
std::string Manifest(const std::set<std::string>& files);

}  // namespace export_site
