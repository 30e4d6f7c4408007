#include "export_page.h"

#include <cstdio>

#include "code_page/cwi2.h"
#include "export_navigation.h"

namespace export_site {

std::string PageStart(const std::string& title, const std::string& top, const std::string& headLinks) {
  return "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         Escaped(title) + "</title>\n<link rel=\"stylesheet\" href=\"" + Href(top) + kStyleSheet + "\">\n" + headLinks +
         "</head>\n<body>\n";
}

std::string PageEnd(const std::string& top) {
  return "<script src=\"" + Href(top) + kScript + "\"></script>\n</body>\n</html>\n";
}

std::string AttributeClass(std::uint8_t attribute) {
  char name[8];
  std::snprintf(name, sizeof name, "c%02X", attribute);
  return name;
}

std::string ColouredText(const std::vector<std::string>& lines, const std::uint8_t* colourTable) {
  std::string html = "<pre class=\"screen " + AttributeClass(colourTable[static_cast<std::uint8_t>(' ')]) + "\">";
  for (std::size_t number = 0; number < lines.size(); ++number) {
    const std::string& line = lines[number];
    html += "<span class=\"line\" id=\"L" + std::to_string(number + 1) + "\">";
    for (std::size_t i = 0; i < line.size();) {
      const std::uint8_t attribute = colourTable[static_cast<std::uint8_t>(line[i])];
      std::size_t end = i;
      std::string glyphs;
      while (end < line.size() && colourTable[static_cast<std::uint8_t>(line[end])] == attribute)
        glyphs += cwi2::GlyphUtf8(static_cast<std::uint8_t>(line[end++]));
      html += "<span class=\"" + AttributeClass(attribute) + "\">" + Escaped(glyphs) + "</span>";
      i = end;
    }
    html += "</span>\n";
  }
  return html + "</pre>\n";
}

std::string ImageTag(const std::string& page, const std::string& png, const std::string& title, bool cga) {
  const char* size = cga ? " width=\"640\" height=\"1200\"" : " width=\"640\" height=\"480\"";
  return "<img class=\"" + std::string(cga ? "cga" : "vga") + "\" src=\"" + Href(ToTop(page) + png) + "\" alt=\"" +
         Escaped(title) + "\"" + size + ">\n";
}

std::string PageMain(const SitePage& page, const std::uint8_t* colourTable) {
  std::string html = "<main id=\"main\">\n<h1>" + Escaped(page.title) + "</h1>\n<div class=\"article\">\n";
  if (!page.textPath.empty()) html += ColouredText(page.lines, colourTable);
  if (!page.picture.empty())
    html += std::string("<figure class=\"") + (page.illustrated ? "illustration" : "picture") + "\">\n" +
            ImageTag(page.file, page.picture, page.title, page.illustrated) + "</figure>\n";
  return html + "</div>\n</main>\n";
}

std::string MenuList(ExportRun& run, const std::vector<TreeRow>& tree, std::size_t& index, int depth) {
  std::string items;
  while (index < tree.size() && tree[index].depth >= depth) {
    const TreeRow& entry = tree[index++];
    const pc::LoadedMenuRow& row = *entry.row;
    const std::string title = Escaped(entry.path.back());
    if (issue::NamesFile(row.action)) {
      items += "<li><a href=\"" + Href(run.OutputName(issue::TextFileOf(row.action, row.parameter), ".html")) + "\">" +
               title + "</a></li>\n";
      continue;
    }
    if (index < tree.size() && tree[index].depth > entry.depth) {
      const std::string inner = MenuList(run, tree, index, entry.depth + 1);
      const std::string level = std::to_string(std::min(entry.depth + 2, 6));
      if (!inner.empty())
        items +=
            "<li><h" + level + " id=\"" + MenuAnchor(row) + "\">" + title + "</h" + level + ">\n" + inner + "</li>\n";
    }
  }
  return items.empty() ? "" : "<ul class=\"menu\">\n" + items + "</ul>\n";
}

}  // namespace export_site
