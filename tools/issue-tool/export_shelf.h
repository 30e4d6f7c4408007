// Several issues as one site: each issue's pages in a folder of its own,
// a shelf page at the top with every issue's title and logo, one style
// sheet, script and font for all, and a search across every issue.
#pragma once

#include <string>
#include <vector>

#include "export_site.h"

namespace export_site {

// An issue of the shelf: its folder on disk and its menu, read already.
struct ShelfIssue {
  const IssueFolder* issue;
  const pc::LoadedMenu* menu;
  std::string path;  // as the command line named it
};

// The folder names in OUT of the issues: their folders' names, plain
// signs only, unique in capitals and none of the site's own names.
std::vector<std::string> ShelfFolders(const std::vector<std::string>& paths);
// Writes the shelf; the files written go to `written`. False when
// anything went wrong (each told on stderr).
bool ExportShelf(const OutputFolder& out, const std::vector<ShelfIssue>& issues, const std::uint8_t* colourTable,
                 std::set<std::string>& written);

}  // namespace export_site
