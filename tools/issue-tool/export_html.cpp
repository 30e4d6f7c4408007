#include "export_html.h"

#include <algorithm>
#include <cstdio>

#include "cga_file.h"
#include "code_page/cwi2.h"
#include "export_font.h"
#include "export_navigation.h"
#include "export_page.h"
#include "export_search.h"
#include "issue_facts/issue_files.h"
#include "pcx_file.h"
#include "png_io/png_io.h"
#include "render/pc_colours.h"

namespace export_site {
namespace {

// Three digits where they say the same (the VGA's text colours are all of
// 00, 55, AA and FF), else six.
std::string Hex(render::Rgb rgb) {
  char text[8];
  if (rgb.red % 17 == 0 && rgb.green % 17 == 0 && rgb.blue % 17 == 0)
    std::snprintf(text, sizeof text, "#%x%x%x", rgb.red / 17, rgb.green / 17, rgb.blue / 17);
  else
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// One rule for the classes of every attribute byte that `has` picks.
template <typename Picks>
std::string AttributesRule(Picks has, const std::string& declaration) {
  std::string selectors;
  for (int attribute = 0; attribute < 256; ++attribute)
    if (has(attribute))
      selectors += (selectors.empty() ? "." : ",.") + AttributeClass(static_cast<std::uint8_t>(attribute));
  return selectors + " { " + declaration + "; }\n";
}

// site.css, then the classes of the attribute bytes in the VGA's text
// colours: a rule for each foreground colour and each background naming
// their classes, and one for blinking (bit 7). No element of a page has
// two attribute classes, so these rules never meet on one element.
std::string StyleSheet() {
  std::string css(kSiteStyle);
  for (int colour = 0; colour < 16; ++colour)
    css += AttributesRule([colour](int attribute) { return (attribute & 15) == colour; },
                          "color: " + Hex(render::PcColourRgb(colour)));
  for (int colour = 0; colour < 8; ++colour)
    css += AttributesRule([colour](int attribute) { return ((attribute >> 4) & 7) == colour; },
                          "background: " + Hex(render::PcColourRgb(colour)));
  css +=
      AttributesRule([](int attribute) { return (attribute & 0x80) != 0; }, "animation: blink 0.47s step-end infinite");
  return css;
}

// The picture of an illustrated article, 640 x 500, lit pixels white.
std::optional<std::string> CgaPng(const std::string& file) {
  const std::vector<std::uint8_t> pixels = CgaPixels(file);
  std::string error;
  return pngio::Encode({kCgaWidth, kCgaLines, pngio::Layout::Grey, pixels, {}}, error, pngio::Compression::Runs);
}

std::optional<std::string> VgaPng(const std::string& file) {
  const PcxPicture picture = DecodePcx(std::vector<std::uint8_t>(file.begin(), file.end()));
  std::string error;
  return pngio::Encode({kScreenWidth, kScreenLines, pngio::Layout::Indexed, picture.pixels, picture.palette}, error,
                       pngio::Compression::Quick);
}

// Writes the PNG of a picture file; its name in OUT, or nothing.
std::optional<std::string> PicturePng(ExportRun& run, const std::string& dosPath, bool cga) {
  const std::optional<std::string> bytes = run.Read(dosPath);
  if (!bytes) return std::nullopt;
  const std::optional<std::string> png = cga ? CgaPng(*bytes) : VgaPng(*bytes);
  if (!png) {
    run.Warn("cannot make a PNG of " + dosPath);
    return std::nullopt;
  }
  const std::string name = run.OutputName(dosPath, ".png");
  run.Write(name, *png);
  return name;
}

// True when the file is not there at all (as opposed to unreadable).
bool Missing(const ExportRun& run, const std::string& dosPath) {
  std::string error;
  return !run.issue.Read(dosPath, error) && error.rfind("is missing", 0) == 0;
}

void ReadPage(ExportRun& run, SitePage& page) {
  const pc::LoadedMenuRow& row = *page.row;
  if (row.action == issue::ShowPictureAction) {
    page.picture = PicturePng(run, row.parameter, false).value_or("");
    return;
  }
  const std::optional<std::string> bytes = run.Read(page.textPath);
  if (bytes) page.lines = TextLines(*bytes);
  if (page.illustrated)
    page.picture = PicturePng(run, row.parameter + std::string(issue::kIllustratedPictureSuffix), true).value_or("");
}

std::string ColumnsToggle() {
  return "<button type=\"button\" class=\"columns-toggle\" aria-pressed=\"false\">80 oszlop</button>\n";
}

void WritePage(ExportRun& run, const SitePage& page, const std::string& indexName, const SitePage* previous,
               const SitePage* next, const std::uint8_t* colourTable) {
  const std::string top = ToTop(page.file);
  // The first page's previous is the index, as the reader starts at its menu.
  const std::string before = previous != nullptr ? previous->file : indexName;
  const std::string beforeTitle = previous != nullptr ? previous->title : "Tartalom";
  const std::string after = next != nullptr ? next->file : "";
  const std::string afterTitle = next != nullptr ? next->title : "";
  std::string html = PageStart(page.title + " \u2013 " + run.magazine, top, PagerHeadLinks(top, before, after)) +
                     PageHeader(top, run.searchIndexes, page.trail, page.title);
  std::string main = PageMain(page, colourTable);
  if (!page.textPath.empty()) main.insert(main.find("<div class=\"article\">"), ColumnsToggle());
  html += main + PagerLinks(top, before, beforeTitle, page.trail.back(), after, afterTitle) + PageEnd(top);
  run.Write(page.file, html);
}

}  // namespace

void WriteSiteFiles(ExportRun& run) {
  run.Write(kStyleSheet, StyleSheet());
  run.Write(kScript, kSiteScript);
  run.Write(kFontFile, WebFont());
  run.Write(kFontLicenceFile, FontLicence());
}

IssueSite ExportHtml(ExportRun& run, const std::vector<TreeRow>& tree, const std::uint8_t* colourTable) {
  IssueSite site{};
  std::vector<SitePage> pages = PlanPages(run, tree);
  for (SitePage& page : pages) ReadPage(run, page);
  site.index = run.folder + kIndexPage;
  for (std::size_t i = 0; i < pages.size(); ++i)
    WritePage(run, pages[i], site.index, i > 0 ? &pages[i - 1] : nullptr,
              i + 1 < pages.size() ? &pages[i + 1] : nullptr, colourTable);
  for (const SitePage& page : pages)
    for (const std::string& line : page.lines) site.textBytes += Utf8Of(line).size() + 1;
  site.indexBytes = WriteSearch(run, pages, run.folder + kSearchIndex);

  std::size_t index = 0;
  const std::string contents = MenuList(run, tree, index, 0);
  const std::string top = ToTop(site.index);
  const std::string first = pages.empty() ? "" : pages.front().file;
  std::string html = PageStart(run.magazine, top, PagerHeadLinks(top, "", first)) +
                     PageHeader(top, run.searchIndexes, run.above, run.magazine) +
                     "<main id=\"main\" class=\"index\">\n<h1>" + Escaped(run.magazine) + "</h1>\n";
  // An issue without a logo is whole: the reader passes over a missing one.
  const std::string logoPath(issue::kLogoPicture);
  if (!Missing(run, logoPath))
    if (const auto logo = PicturePng(run, logoPath, false)) {
      site.logo = *logo;
      html += "<figure class=\"logo\">\n" + ImageTag(site.index, *logo, run.magazine, false) + "</figure>\n";
    }
  const TrailStep up = run.above.empty() ? TrailStep{} : run.above.back();
  html += "<nav aria-label=\"Tartalom\">\n" + contents + "</nav>\n</main>\n" +
          PagerLinks(top, "", "", up, first, pages.empty() ? "" : pages.front().title) + PageEnd(top);
  run.Write(site.index, html);
  return site;
}

}  // namespace export_site
