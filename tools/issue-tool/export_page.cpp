/*
 * Builds the HTML of the exported pages as strings, which the caller joins into whole pages. Each
 * byte of a text is used twice: it picks an attribute from the colour table, and it becomes a
 * UTF-8 glyph that is then escaped. Classes are written sparingly: one on the whole text, one on a
 * line that differs from it, and a span for a run that differs from its line. Nothing is written
 * to disk here, but the menu list can claim file names in the run.
 */
#include "export_page.h"

#include <cstdio>

#include "code_page/cwi2.h"
#include "export_navigation.h"

namespace export_site {

// The title is escaped here, but headLinks goes in as finished HTML, so its maker has to escape
// it. The file name is joined straight to top, which is therefore empty or ends in a slash.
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
  // One letter for the attributes on black and blue (most texts' own), two
  // for the others: no name of the site's other classes is that short.
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr int kCount = sizeof kLetters - 1;
  // With 52 letters, 30 gives E, 52 gives ba and 255 gives eV (4 and 47), so no two attributes
  // share a class.
  if (attribute < kCount) return std::string(1, kLetters[attribute]);
  return std::string{kLetters[attribute / kCount], kLetters[attribute % kCount]};
}

namespace {

// Bits 4 to 6; the top bit is left out, so 0x9F and 0x1F both give 1.
int Background(std::uint8_t attribute) { return (attribute >> 4) & 7; }

// The attribute each character is shown in. A blank shows only its
// background, so it takes the attribute of the run around it, or else the
// line's, when that background is the same.
std::vector<std::uint8_t> ShownAttributes(const std::string& line, const std::uint8_t* colourTable,
                                          std::uint8_t lineAttribute) {
  std::vector<std::uint8_t> shown(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) shown[i] = colourTable[static_cast<std::uint8_t>(line[i])];
  // Works from left to right and in place, so the second blank of a run already sees what the
  // first one took. With a line attribute of 0x1F, a blank of 0x17 between two characters of 0x1E
  // becomes 0x1E; between 0x1E and 0x1F it becomes 0x1F.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ') continue;
    std::size_t next = i;
    while (next < line.size() && line[next] == ' ') ++next;
    const std::uint8_t own = shown[i];
    std::uint8_t chosen = own;
    if (i > 0 && next < line.size() && shown[i - 1] == shown[next] && Background(shown[next]) == Background(own))
      chosen = shown[next];
    else if (Background(lineAttribute) == Background(own))
      chosen = lineAttribute;
    shown[i] = chosen;
  }
  return shown;
}

// The attribute most of the line's characters other than blanks are in
// (the lowest of equals); `fallback` for a line of blanks.
std::uint8_t LineAttribute(const std::string& line, const std::uint8_t* colourTable, std::uint8_t fallback) {
  int counts[256] = {};
  for (const char c : line)
    if (c != ' ') ++counts[colourTable[static_cast<std::uint8_t>(c)]];
  // Only a higher count replaces the fallback, so a tie with it keeps the fallback.
  int best = fallback;
  for (int attribute = 0; attribute < 256; ++attribute)
    if (counts[attribute] > counts[best]) best = attribute;
  return static_cast<std::uint8_t>(best);
}

}  // namespace

std::string ColouredText(const std::vector<std::string>& lines, const std::uint8_t* colourTable) {
  const std::uint8_t blank = colourTable[static_cast<std::uint8_t>(' ')];
  std::string html = "<pre class=\"screen " + AttributeClass(blank) + "\">";
  for (std::size_t number = 0; number < lines.size(); ++number) {
    const std::string& line = lines[number];
    const std::uint8_t lineAttribute = LineAttribute(line, colourTable, blank);
    html += "<span class=\"line" + (lineAttribute == blank ? "" : " " + AttributeClass(lineAttribute)) + "\" id=L" +
            std::to_string(number + 1) + ">";
    const std::vector<std::uint8_t> shown = ShownAttributes(line, colourTable, lineAttribute);
    for (std::size_t i = 0; i < line.size();) {
      const std::uint8_t attribute = shown[i];
      std::size_t end = i;
      std::string glyphs;
      while (end < line.size() && shown[end] == attribute)
        glyphs += cwi2::GlyphUtf8(static_cast<std::uint8_t>(line[end++]));
      if (attribute == lineAttribute)
        html += Escaped(glyphs);
      else
        html += "<span class=" + AttributeClass(attribute) + ">" + Escaped(glyphs) + "</span>";
      i = end;
    }
    html += "</span>\n";
  }
  return html + "</pre>\n";
}

// Both page and png are named from the top of the site: on the page DAT/A.html, DAT/A.png becomes
// ../DAT/A.png.
std::string ImageTag(const std::string& page, const std::string& png, const std::string& title, bool cga) {
  const char* size = cga ? " width=\"640\" height=\"1200\"" : " width=\"640\" height=\"480\"";
  return "<img class=\"" + std::string(cga ? "cga" : "vga") + "\" src=\"" + Href(ToTop(page) + png) + "\" alt=\"" +
         Escaped(title) + "\"" + size + ">\n";
}

std::string PageMain(const SitePage& page, const std::uint8_t* colourTable) {
  std::string html = "<main id=\"main\">\n<h1>" + Escaped(page.title) + "</h1>\n<div class=\"article\">\n";
  // Tests the path and not the lines, so a text without lines still gets its empty pre. An
  // illustrated article has both parts, text first.
  if (!page.textPath.empty()) html += ColouredText(page.lines, colourTable);
  if (!page.picture.empty())
    html += std::string("<figure class=\"") + (page.illustrated ? "illustration" : "picture") + "\">\n" +
            ImageTag(page.file, page.picture, page.title, page.illustrated) + "</figure>\n";
  return html + "</div>\n</main>\n";
}

// The nested calls share index: each moves it past the rows it has handled, and its caller goes on
// from there. A row less deep than depth ends the list and is left to the caller.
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
      // Depth 0 gives h2; depth 4 and deeper give h6, the last heading level of HTML.
      const std::string level = std::to_string(std::min(entry.depth + 2, 6));
      if (!inner.empty())
        items +=
            "<li><h" + level + " id=\"" + MenuAnchor(row) + "\">" + title + "</h" + level + ">\n" + inner + "</li>\n";
    }
  }
  return items.empty() ? "" : "<ul class=\"menu\">\n" + items + "</ul>\n";
}

}  // namespace export_site
