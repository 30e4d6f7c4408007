/*
 * Plans an issue's pages from its menu tree and builds the HTML for moving between them: the
 * header with search form and trail, the links at the foot and those in the head. PlanPages fixes
 * the page order, from which the caller takes each page's neighbours. Names and hrefs are kept
 * relative to the top of the site, and the HTML builders put `top` before them to suit the page
 * that holds the link.
 */
#include "export_navigation.h"

namespace export_site {

// Row 12 gives "r12". PlanPages links to it as a fragment of the index page, so the row's id there
// must be the same string.
std::string MenuAnchor(const pc::LoadedMenuRow& row) { return "r" + std::to_string(row.row); }

std::vector<SitePage> PlanPages(ExportRun& run, const std::vector<TreeRow>& tree) {
  std::vector<SitePage> pages;
  std::vector<TrailStep> issueSteps = run.above;
  // The issue's own index always ends these steps, so a page's trail is never empty, even when
  // run.above is; WritePage takes its last step as the way up.
  issueSteps.push_back({run.magazine, run.folder + kIndexPage});
  std::vector<const TreeRow*> above;  // the rows leading to the current depth
  for (const TreeRow& entry : tree) {
    // Drops the rows of branches already left: going from depth 2 back to depth 1 keeps one row.
    // The tree must list a parent before its children, because a skipped level would leave a null
    // pointer here that the trail loop follows.
    above.resize(static_cast<std::size_t>(entry.depth));
    const pc::LoadedMenuRow& row = *entry.row;
    if (!issue::NamesFile(row.action)) {
      above.push_back(&entry);
      continue;
    }
    const std::string opened = issue::TextFileOf(row.action, row.parameter);
    // A file that already has a page gets no second one, so its title and trail come from the row
    // met first. The ending is part of the key, which keeps pages apart from other output made of
    // the same file.
    if (run.nameOf.count(Upper(opened) + ".html") != 0) continue;
    SitePage page;
    // This points at the menu's row and copies nothing, so the loaded menu must outlive the pages.
    page.row = &row;
    page.file = run.OutputName(opened, ".html");
    page.title = entry.path.back();
    page.trail = issueSteps;
    for (const TreeRow* step : above)
      page.trail.push_back({step->path.back(), run.folder + kIndexPage + ("#" + MenuAnchor(*step->row))});
    // For a row that opens no text the path stays empty, and WritePage then leaves out the column
    // button.
    if (issue::OpensText(row.action)) page.textPath = opened;
    page.illustrated = row.action == issue::IllustratedArticleAction;
    pages.push_back(std::move(page));
  }
  return pages;
}

std::string PageHeader(const std::string& top, const std::string& indexes, const std::vector<TrailStep>& trail,
                       const std::string& title) {
  std::string html =
      "<header class=\"bar\">\n"
      "<a class=\"skip\" href=\"#main\">Ugrás a tartalomra</a>\n"
      "<form class=\"search\" role=\"search\" action=\"" +
      Href(top) + kIndexPage + "\" data-top=\"" + Href(top) + "\" data-indexes=\"" + Escaped(indexes) +
      "\">\n<label for=\"search\">Keresés</label>\n"
      "<input type=\"search\" id=\"search\" name=\"q\" autocomplete=\"off\" placeholder=\"szó a lapszámban\""
      " aria-describedby=\"search-keys\" aria-controls=\"results\">\n"
      "<button type=\"submit\">Keres</button>\n"
      "<span id=\"search-keys\" class=\"hint\">(<kbd>/</kbd>)</span>\n</form>\n"
      "<nav class=\"trail\" aria-label=\"Útvonal\">\n<ol>\n";
  for (const TrailStep& step : trail)
    html += "<li><a href=\"" + Href(top + step.href) + "\">" + Escaped(step.title) + "</a></li>\n";
  // The page itself ends the trail as plain text, without a link.
  html += "<li aria-current=\"page\">" + Escaped(title) + "</li>\n";
  return html +
         "</ol>\n</nav>\n</header>\n<section id=\"results\" class=\"results\" aria-live=\"polite\" hidden></section>\n";
}

std::string PagerLinks(const std::string& top, const std::string& previous, const std::string& previousTitle,
                       const TrailStep& up, const std::string& next, const std::string& nextTitle) {
  std::string html = "<footer>\n<nav class=\"pager\" aria-label=\"Lapozás\">\n";
  // An empty name means there is no such neighbour and drops the link, as for `next` on the last
  // page. An empty `up.href` does the same for the way up.
  if (!previous.empty())
    html += "<a rel=\"prev\" href=\"" + Href(top + previous) + "\"><kbd>\u2190</kbd> Előző: " + Escaped(previousTitle) +
            "</a>\n";
  if (!up.href.empty())
    html += "<a class=\"up\" href=\"" + Href(top + up.href) + "\"><kbd>Esc</kbd> " + Escaped(up.title) + "</a>\n";
  if (!next.empty())
    html += "<a rel=\"next\" href=\"" + Href(top + next) + "\">Következő: " + Escaped(nextTitle) +
            " <kbd>\u2192</kbd></a>\n";
  return html +
         "</nav>\n<p class=\"keys\">Billentyűk: <kbd>\u2190</kbd> előző, <kbd>\u2192</kbd> következő oldal, "
         "<kbd>Esc</kbd> tartalom, <kbd>Home</kbd> <kbd>End</kbd> <kbd>PgUp</kbd> <kbd>PgDn</kbd> "
         "<kbd>\u2191</kbd> <kbd>\u2193</kbd> lapozás, <kbd>/</kbd> keresés</p>\n</footer>\n";
}

std::string PagerHeadLinks(const std::string& top, const std::string& previous, const std::string& next) {
  std::string html;
  // Takes the same names as PagerLinks, with empty again meaning no link; the two calls for a page
  // need equal values to agree.
  if (!previous.empty()) html += "<link rel=\"prev\" href=\"" + Href(top + previous) + "\">\n";
  if (!next.empty()) html += "<link rel=\"next\" href=\"" + Href(top + next) + "\">\n";
  return html;
}

}  // namespace export_site
