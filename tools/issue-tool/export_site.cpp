/*
 * Holds the state of one issue's export and the helpers that turn names and texts into forms fit
 * for the site. Reading and writing go through the run, which reports a failure, remembers it in
 * failed and lets the export go on. OutputName gives out the file names: asked again for the same
 * path and suffix, it returns the same name, so links and files agree in whatever order they are
 * made.
 */
#include "export_site.h"

#include <cstdio>

#include "article_format.h"
#include "messages.h"

namespace export_site {

std::set<std::string> ReservedNames() {
  std::set<std::string> names;
  for (const char* name :
       {kIndexPage, kStyleSheet, kScript, kSearchIndex, kFontFile, kFontLicenceFile, kContentsFile, kManifest})
    names.insert(Upper(name));
  return names;
}

ExportRun::ExportRun(const IssueFolder& issueFolder, const OutputFolder& outFolder, std::string title,
                     std::string issueFolderInOut)
    : issue(issueFolder), out(outFolder), magazine(std::move(title)), folder(std::move(issueFolderInOut)) {
  // Uses the member folder, since the parameter has been moved from. The reserved names are barred
  // inside the issue's own folder.
  for (const std::string& name : ReservedNames()) usedNames.insert(Upper(folder) + name);
}

void ExportRun::Warn(const std::string& message) {
  PrintMessage(stderr, "issue-tool export: %s\n", message.c_str());
  failed = true;
}

std::optional<std::string> ExportRun::Read(const std::string& dosPath) {
  std::string error;
  std::optional<std::string> bytes = issue.Read(dosPath, error);
  if (!bytes) Warn(dosPath + " " + error);
  return bytes;
}

void ExportRun::Write(const std::string& name, std::string_view bytes) {
  std::string error;
  if (!out.Write(name, std::string(bytes), error)) Warn(error);
  // The name is recorded even when the write failed.
  written.insert(name);
}

// Changes ASCII letters only, so the bytes of UTF-8 characters stay as they are.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The name of a DOS path in OUT: its names in capitals between slashes, any
// sign other than . _ - as _, `suffix` added; a name already taken, or one
// of the site's own names (a file, or a folder of that name), gets ~2, ~3...
// Names are compared in capitals, so the site holds no two names that a
// file system blind to case would take for one.
std::string ExportRun::OutputName(const std::string& dosPath, const std::string& suffix) {
  // The suffix is part of the key, so one path can have both an .html and a .png name.
  // ExportText's first-use test builds the same key and must change with it.
  const std::string key = Upper(dosPath) + suffix;
  if (const auto found = nameOf.find(key); found != nameOf.end()) return found->second;
  std::string base;
  for (const char c : Upper(dosPath)) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    base += (c == '\\' || c == '/') ? '/' : plain ? c : '_';
  }
  // The first folder of the path must not share its name with a file: INDEX.HTML\A.DAT goes to
  // INDEX.HTML~/A.DAT.
  const std::size_t slash = base.find('/');
  if (slash != std::string::npos && usedNames.count(Upper(folder) + base.substr(0, slash)) != 0)
    base.insert(slash, "~");
  base = folder + base;
  std::string name = base + suffix;
  // With .html, A B.DAT gives A_B.DAT.html; a later A_B.DAT gives A_B.DAT~2.html.
  for (int n = 2; usedNames.count(Upper(name)) != 0; ++n) name = base + "~" + std::to_string(n) + suffix;
  usedNames.insert(Upper(name));
  nameOf[key] = name;
  return name;
}

std::string ToTop(const std::string& name) {
  std::string up;
  for (const char c : name)
    if (c == '/') up += "../";
  return up;
}

// A single quote stays as it is, so an attribute holding the result needs double quotes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Takes UTF-8 byte by byte, so á becomes %C3%A1. The # is kept for links with an anchor, such as
// index.html#r5.
std::string Href(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '.' ||
        c == '_' || c == '-' || c == '/' || c == '~' || c == '#') {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
  }
  return out;
}

// The lines stay in CWI-2, one byte a character, which ColouredText needs to look up the colours.
std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::string& stored : article_format::StoredLines(bytes))
    lines.push_back(article_format::UnscrambleLine(stored));
  return lines;
}

}  // namespace export_site
