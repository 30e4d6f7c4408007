// The order of the exported site: its pages in the menu's order, each with
// the trail of menus above it, and the links between them.
#pragma once

#include <string>
#include <vector>

#include "export_site.h"
#include "issue_facts/menu_actions.h"

namespace export_site {

// The anchor of a submenu's heading in the index.
std::string MenuAnchor(const pc::LoadedMenuRow& row);

// A page for every row of the tree that opens a file, in the tree's order;
// a file that several rows open gets one page, at its first row. Names the
// pages' files, nothing is read or written.
std::vector<SitePage> PlanPages(ExportRun& run, const std::vector<TreeRow>& tree);

// The header of a page: the search box (searching `indexes`) and the trail
// of the steps above it, the page's own title last.
std::string PageHeader(const std::string& top, const std::string& indexes, const std::vector<TrailStep>& trail,
                       const std::string& title);
// The links to the previous page, up (`up`, a trail step) and to the next
// one, and the keys that follow them; `previous` or `next` empty where there
// is none.
std::string PagerLinks(const std::string& top, const std::string& previous, const std::string& previousTitle,
                       const TrailStep& up, const std::string& next, const std::string& nextTitle);
// The <link rel> lines of the head.
std::string PagerHeadLinks(const std::string& top, const std::string& previous, const std::string& next);

}  // namespace export_site
