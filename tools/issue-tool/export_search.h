// The exported site's search: a small index of which characters and pairs
// of characters each page holds, after the folding of `issue-tool grep`,
// and the pages' lines in a few scripts that the search loads only for the
// pages the index leaves in question. All of them are scripts that
// call window.issueSearch, so that the search works from file:// too.
#pragma once

#include <string>
#include <vector>

#include "export_site.h"

namespace export_site {

// The folding as a JavaScript object literal: {"Á":"a",...}, every
// character that text_folding::Fold changes.
std::string FoldingTable();
// Writes the lines' scripts (SEARCH-1.js...) and the index `indexName`; all
// names in them are from the top of the site. Returns the index's size.
std::size_t WriteSearch(ExportRun& run, const std::vector<SitePage>& pages, const std::string& indexName);

}  // namespace export_site
