/*
 * Exports several issues into one output folder and then writes the page that links them. The
 * folder names are settled first, because the search on every page needs the index paths of all
 * the issues, also of those not exported yet. Each issue then gets a run of its own, whose title,
 * logo, written files and failure flag are gathered for the shelf.
 */
#include "export_shelf.h"

#include <filesystem>

#include "export_html.h"
#include "export_navigation.h"
#include "export_page.h"
#include "messages.h"

namespace export_site {
namespace {

constexpr const char* kShelfTitle = "Lapszámok";

std::string PlainName(const std::string& path) {
  std::string name;
  for (const char c : std::filesystem::path(path).lexically_normal().filename().string()) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    name += plain ? c : '_';
  }
  // An empty name becomes issue, and a leading dot gets it in front: .. gives issue.. and .old
  // gives issue.old, so no result means the current or the parent folder.
  if (name.empty() || name == "." || name == ".." || name.front() == '.') name = "issue" + name;
  return name;
}

}  // namespace

std::vector<std::string> ShelfFolders(const std::vector<std::string>& paths) {
  std::set<std::string> used = ReservedNames();
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    const std::string base = PlainName(path);
    std::string name = base;
    // The paths a/1999 and b/1999 give 1999/ and 1999-2/. The result keeps the order of the paths,
    // as ExportShelf pairs folders and issues by position.
    for (int n = 2; used.count(Upper(name)) != 0; ++n) name = base + "-" + std::to_string(n);
    used.insert(Upper(name));
    folders.push_back(name + "/");
  }
  return folders;
}

bool ExportShelf(const OutputFolder& out, const std::vector<ShelfIssue>& issues, const std::uint8_t* colourTable,
                 std::set<std::string>& written) {
  std::vector<std::string> paths;
  for (const ShelfIssue& shelved : issues) paths.push_back(shelved.path);
  const std::vector<std::string> folders = ShelfFolders(paths);
  std::string indexes;
  // A blank can separate the paths because PlainName leaves none in a folder name.
  for (const std::string& folder : folders) indexes += (indexes.empty() ? "" : " ") + folder + kSearchIndex;
  bool failed = false;
  std::string items;
  for (std::size_t i = 0; i < issues.size(); ++i) {
    ExportRun run(*issues[i].issue, out, IssueTitle(*issues[i].menu), folders[i]);
    run.above = {{kShelfTitle, kIndexPage}};
    run.searchIndexes = indexes;
    // These files are shared by the whole shelf, so only the first run writes them; its written
    // set carries them into the manifest's list.
    if (i == 0) WriteSiteFiles(run);
    const IssueSite site = ExportHtml(run, WalkMenuTree(*issues[i].menu), colourTable);
    items += "<li><a href=\"" + Href(site.index) + "\">";
    // The alt text is empty because the title follows as text in the same link.
    if (!site.logo.empty()) items += ImageTag(kIndexPage, site.logo, "", false);
    items += "<span>" + Escaped(run.magazine) + "</span></a></li>\n";
    written.insert(run.written.begin(), run.written.end());
    failed = failed || run.failed;
  }
  const std::string html = PageStart(kShelfTitle, "", "") + PageHeader("", indexes, {}, kShelfTitle) +
                           "<main id=\"main\">\n<h1>" + std::string(kShelfTitle) + "</h1>\n<ul class=\"shelf\">\n" +
                           items + "</ul>\n</main>\n" + PageEnd("");
  std::string error;
  if (!out.Write(kIndexPage, html, error)) {
    PrintMessage(stderr, "issue-tool export: %s\n", error.c_str());
    failed = true;
  }
  written.insert(kIndexPage);
  return !failed;
}

}  // namespace export_site
