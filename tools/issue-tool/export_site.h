// What the parts of `issue-tool export` share: one run's issue, output and
// the names of the files it writes, and the pages of the site in menu order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "issue_folder.h"
#include "issue_menu.h"
#include "output_folder.h"

namespace export_site {

// The site's own files at the top of OUT. An issue's file never takes one
// of these names, in any case, nor a folder of that name.
inline constexpr const char* kIndexPage = "index.html";
inline constexpr const char* kStyleSheet = "style.css";
inline constexpr const char* kScript = "site.js";
inline constexpr const char* kSearchIndex = "search-index.js";
inline constexpr const char* kFontFile = "vga.woff2";
inline constexpr const char* kFontLicenceFile = "vga-font-license.txt";
inline constexpr const char* kContentsFile = "CONTENTS.txt";
inline constexpr const char* kManifest = ".issue-tool-export";
std::set<std::string> ReservedNames();  // in capitals

// A link in the trail from the top down to a page.
struct TrailStep {
  std::string title;  // UTF-8
  std::string href;   // from the top of the site: "index.html#r5"
};

// A page of the site for a menu row: a text, an illustrated article or a
// gallery picture. Several rows naming one file share its page.
struct SitePage {
  const pc::LoadedMenuRow* row = nullptr;
  std::string file;                // its name in OUT, "DAT/BEVEZET.DAT.html"
  std::string title;               // UTF-8
  std::vector<TrailStep> trail;    // the menus above it, the main menu's row first
  std::string textPath;            // DOS path of its text; empty for a picture
  std::vector<std::string> lines;  // the text's lines as the reader shows them, CWI-2
  std::string picture;             // the PNG's name in OUT, or empty
  bool illustrated = false;
};

// Everything one issue's export needs, and whether anything went wrong.
struct ExportRun {
  ExportRun(const IssueFolder& issueFolder, const OutputFolder& outFolder, std::string title,
            std::string issueFolderInOut = "");
  const IssueFolder& issue;
  const OutputFolder& out;
  std::string magazine;                      // the issue's title, UTF-8
  std::string folder;                        // where the issue's files go in OUT: "" alone, "NAME/" on a shelf
  std::vector<TrailStep> above;              // the trail's steps above the issue (the shelf)
  std::string searchIndexes = kSearchIndex;  // the indexes a search loads, from the top, with blanks between
  bool failed = false;
  std::map<std::string, std::string> nameOf;  // upper-case DOS path + suffix -> file name in OUT
  std::set<std::string> usedNames;            // in capitals
  std::set<std::string> written;              // every file written, for the manifest

  void Warn(const std::string& message);
  std::optional<std::string> Read(const std::string& dosPath);
  void Write(const std::string& name, std::string_view bytes);
  // The file in OUT that stands for a DOS path of the issue with `suffix`,
  // in the issue's folder.
  std::string OutputName(const std::string& dosPath, const std::string& suffix);
};

std::string Upper(std::string text);
// "../" for every folder `name` lies in, to reach the top of OUT.
std::string ToTop(const std::string& name);
std::string Escaped(std::string_view text);
// A link target: every byte other than a plain one as %XX.
std::string Href(std::string_view name);
// The lines of an article file as the reader shows them, in CWI-2.
std::vector<std::string> TextLines(const std::string& bytes);

}  // namespace export_site
