// The HTML export of one issue: its pages, pictures, search, style sheet,
// script and web font, written through `run`.
#pragma once

#include <string>
#include <vector>

#include "export_site.h"

namespace export_site {

struct IssueSite {
  std::string index;       // the index page's name in OUT
  std::string logo;        // the logo's PNG in OUT, or empty
  std::size_t indexBytes;  // the search index's size
  std::size_t textBytes;   // the texts' lines as UTF-8, line ends counted
};

// Writes the issue's pages, pictures and search into its folder in OUT.
IssueSite ExportHtml(ExportRun& run, const std::vector<TreeRow>& tree, const std::uint8_t* colourTable);
// The site's own files: style sheet, script, font.
void WriteSiteFiles(ExportRun& run);

}  // namespace export_site
