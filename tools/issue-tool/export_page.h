// The HTML of the exported site's pages: a page per text or picture, in the
// colours of the colour table, and the index with the menu tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export_site.h"

namespace export_site {

// The start of a page up to <body>, with the links that the head carries.
std::string PageStart(const std::string& title, const std::string& top, const std::string& headLinks);
// The end of a page: its script, </body> and </html>.
std::string PageEnd(const std::string& top);
// The text in the colour of each character: a line per span, with the
// anchor L1, L2... and the class of the attribute most of it is in; in it
// the runs of other attributes as spans (blanks joining a run or the line
// of their background).
std::string AttributeClass(std::uint8_t attribute);
std::string ColouredText(const std::vector<std::string>& lines, const std::uint8_t* colourTable);
std::string ImageTag(const std::string& page, const std::string& png, const std::string& title, bool cga);
// The <main> of a text or picture page.
std::string PageMain(const SitePage& page, const std::uint8_t* colourTable);
// The index's menu tree, from tree[index] on, for the rows of depth `depth`;
// nothing for a menu with nothing exported.
std::string MenuList(ExportRun& run, const std::vector<TreeRow>& tree, std::size_t& index, int depth);

}  // namespace export_site
