// issue-tool export ISSUE OUT [--menu=FILE] [--text]: the whole issue as a
// static HTML site that works offline from the file system (an index with
// the menu tree, a page per text in the colours of the colour table, the
// pictures as PNG), or with --text as plain UTF-8 files and a contents file.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "article_format.h"
#include "code_page/cwi2.h"
#include "colours/settings.h"
#include "command.h"
#include "issue_facts/issue_files.h"
#include "issue_facts/magazine_title.h"
#include "issue_facts/menu_actions.h"
#include "issue_folder.h"
#include "issue_menu.h"
#include "menu_file/menu_file.h"
#include "messages.h"
#include "output_folder.h"
#include "pcx_file.h"
#include "png_memory.h"
#include "render/pc_colours.h"

namespace {

const std::string kLogo(issue::kLogoPicture);
constexpr int kCgaWidth = 640;
constexpr int kCgaLines = 500;
constexpr std::size_t kCgaBytes = kCgaWidth / 8 * kCgaLines;

struct ExportOptions {
  std::string issue;
  std::string output;
  std::string menu;
  bool text = false;
};

// Everything one export run needs, and whether anything went wrong.
struct ExportRun {
  const IssueFolder& issue;
  const OutputFolder& out;
  bool failed = false;
  std::map<std::string, std::string> pageOf;  // upper-case DOS path -> file name in OUT
  std::set<std::string> usedNames;
  std::string title;  // the issue's, UTF-8

  void Warn(const std::string& message) {
    PrintMessage(stderr, "issue-tool export: %s\n", message.c_str());
    failed = true;
  }
  std::optional<std::string> Read(const std::string& dosPath) {
    std::string error;
    std::optional<std::string> bytes = issue.Read(dosPath, error);
    if (!bytes) Warn(dosPath + " " + error);
    return bytes;
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::string error;
    if (!out.Write(name, bytes, error)) Warn(error);
  }
};

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The file in OUT that stands for a DOS path of the issue: its names in
// capitals between slashes, any sign other than . _ - as _, and `suffix`.
std::string OutputName(ExportRun& run, const std::string& dosPath, const std::string& suffix) {
  const std::string key = Upper(dosPath) + suffix;
  if (const auto found = run.pageOf.find(key); found != run.pageOf.end()) return found->second;
  std::string base;
  for (const char c : Upper(dosPath)) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    base += (c == '\\' || c == '/') ? '/' : plain ? c : '_';
  }
  std::string name = base + suffix;
  for (int n = 2; run.usedNames.count(Upper(name)) != 0; ++n) name = base + "~" + std::to_string(n) + suffix;
  run.usedNames.insert(Upper(name));
  run.pageOf[key] = name;
  return name;
}

// "../" for every folder `name` lies in, to reach the top of OUT.
std::string ToTop(const std::string& name) {
  std::string up;
  for (const char c : name)
    if (c == '/') up += "../";
  return up;
}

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

// A link target: every byte other than a plain one as %XX.
std::string Href(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '.' ||
        c == '_' || c == '-' || c == '/' || c == '~') {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
  }
  return out;
}

std::string Hex(render::Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// One class per attribute byte: foreground, background, and blinking for
// bit 7, in the VGA's text colours.
std::string StyleSheet() {
  std::string css =
      "body { background: #000; color: #aaa; margin: 1em; font-family: sans-serif; }\n"
      "a { color: #55ffff; }\n"
      "nav, h1 { font-family: sans-serif; }\n"
      "h1 { font-size: 1.2em; color: #fff; }\n"
      "ul.menu { line-height: 1.5; }\n"
      ".article { display: flex; flex-wrap: wrap; gap: 2em; align-items: flex-start; }\n"
      "pre.screen { font-family: \"Perfect DOS VGA 437\", \"Px437 IBM VGA 9x16\", \"DejaVu Sans Mono\", monospace;\n"
      "  font-size: 16px; line-height: 16px; margin: 0; background: #000; }\n"
      "img.cga { width: 640px; height: 1200px; image-rendering: pixelated; }\n"
      "img.vga { width: 640px; height: 480px; image-rendering: pixelated; }\n"
      "@keyframes blink { 50% { color: transparent; } }\n";
  for (int attribute = 0; attribute < 256; ++attribute) {
    char name[8];
    std::snprintf(name, sizeof name, "c%02X", attribute);
    css += "." + std::string(name) + " { color: " + Hex(render::PcColourRgb(attribute & 15)) +
           "; background: " + Hex(render::PcColourRgb((attribute >> 4) & 7)) + ";" +
           ((attribute & 0x80) != 0 ? " animation: blink 0.47s step-end infinite;" : "") + " }\n";
  }
  return css;
}

std::string PageStart(const std::string& title, const std::string& top) {
  return "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escaped(title) +
         "</title>\n<link rel=\"stylesheet\" href=\"" + top + "style.css\">\n</head>\n<body>\n";
}

// The lines of a text as the reader shows them, in CWI-2, at most 80 each.
std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::string& stored : article_format::StoredLines(bytes))
    lines.push_back(article_format::UnscrambleLine(stored));
  return lines;
}

// The text in the colour of each character: runs of one attribute as spans.
std::string ColouredText(const std::vector<std::string>& lines, const std::uint8_t* colourTable) {
  std::string html = "<pre class=\"screen\">";
  for (const std::string& line : lines) {
    for (std::size_t i = 0; i < line.size();) {
      const std::uint8_t attribute = colourTable[static_cast<std::uint8_t>(line[i])];
      std::size_t end = i;
      std::string glyphs;
      while (end < line.size() && colourTable[static_cast<std::uint8_t>(line[end])] == attribute)
        glyphs += cwi2::GlyphUtf8(static_cast<std::uint8_t>(line[end++]));
      char name[8];
      std::snprintf(name, sizeof name, "c%02X", attribute);
      html += "<span class=\"" + std::string(name) + "\">" + Escaped(glyphs) + "</span>";
      i = end;
    }
    html += "\n";
  }
  return html + "</pre>\n";
}

std::string PlainText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Utf8Of(line) + "\n";
  return text;
}

// The picture of an illustrated article, 640 x 500, lit pixels white.
std::optional<std::string> CgaPng(const std::string& file) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCgaWidth) * kCgaLines, 0);
  const std::size_t bytes = std::min(file.size(), kCgaBytes);
  for (std::size_t i = 0; i < bytes * 8; ++i)
    if (static_cast<std::uint8_t>(file[i / 8]) & (0x80 >> (i % 8))) pixels[i] = 255;
  return GreyPng(kCgaWidth, kCgaLines, pixels.data());
}

std::optional<std::string> VgaPng(const std::string& file) {
  const PcxPicture picture = DecodePcx(std::vector<std::uint8_t>(file.begin(), file.end()));
  return IndexedPng(kScreenWidth, kScreenLines, picture.pixels.data(), picture.palette.data());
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
  const std::string name = OutputName(run, dosPath, ".png");
  run.Write(name, *png);
  return name;
}

std::string ImageTag(const std::string& page, const std::string& png, const std::string& title, bool cga) {
  return "<img class=\"" + std::string(cga ? "cga" : "vga") + "\" src=\"" + Href(ToTop(page) + png) + "\" alt=\"" +
         Escaped(title) + "\">\n";
}

// The page of a text row (article, story, illustrated article) or of a
// gallery picture; its name in OUT.
std::string RowPage(ExportRun& run, const pc::LoadedMenuRow& row, const std::uint8_t* colourTable) {
  const bool illustrated = row.action == issue::IllustratedArticleAction;
  const std::string textPath = issue::TextFileOf(row.action, row.parameter);
  const std::string key = Upper(textPath) + ".html";
  if (const auto done = run.pageOf.find(key); done != run.pageOf.end()) return done->second;
  const std::string page = OutputName(run, textPath, ".html");
  const std::string title = Utf8Of(row.title);
  std::string html = PageStart(title, ToTop(page)) + "<nav><a href=\"" + Href(ToTop(page)) +
                     "index.html\">Tartalom</a></nav>\n<h1>" + Escaped(title) + "</h1>\n<div class=\"article\">\n";
  if (row.action == issue::ShowPictureAction) {
    if (const auto png = PicturePng(run, row.parameter, false)) html += ImageTag(page, *png, title, false);
  } else {
    const std::optional<std::string> bytes = run.Read(textPath);
    html += ColouredText(bytes ? TextLines(*bytes) : std::vector<std::string>{}, colourTable);
    if (illustrated)
      if (const auto png = PicturePng(run, row.parameter + std::string(issue::kIllustratedPictureSuffix), true))
        html += ImageTag(page, *png, title, true);
  }
  run.Write(page, html + "</div>\n</body>\n</html>\n");
  return page;
}

bool Exported(const pc::LoadedMenuRow& row) { return issue::NamesFile(row.action); }

// The index's list from tree[index] on, for the rows of depth `depth`;
// nothing for a menu with nothing to export.
std::string MenuList(ExportRun& run, const std::vector<TreeRow>& tree, std::size_t& index, int depth,
                     const std::uint8_t* colourTable) {
  std::string items;
  while (index < tree.size() && tree[index].depth >= depth) {
    const TreeRow& entry = tree[index++];
    const std::string title = Escaped(entry.path.back());
    if (Exported(*entry.row)) {
      items += "<li><a href=\"" + Href(RowPage(run, *entry.row, colourTable)) + "\">" + title + "</a></li>\n";
      continue;
    }
    if (index < tree.size() && tree[index].depth > entry.depth) {
      const std::string inner = MenuList(run, tree, index, entry.depth + 1, colourTable);
      if (!inner.empty()) items += "<li>" + title + "\n" + inner + "</li>\n";
    }
  }
  return items.empty() ? "" : "<ul class=\"menu\">\n" + items + "</ul>\n";
}

// True when the file is not there at all (as opposed to unreadable).
bool Missing(const ExportRun& run, const std::string& dosPath) {
  std::string error;
  return !run.issue.Read(dosPath, error) && error.rfind("is missing", 0) == 0;
}

void ExportHtml(ExportRun& run, const std::vector<TreeRow>& tree, const std::uint8_t* colourTable) {
  run.Write("style.css", StyleSheet());
  std::size_t index = 0;
  const std::string contents = MenuList(run, tree, index, 0, colourTable);
  std::string html = PageStart(run.title, "");
  // An issue without a logo is whole: the reader passes over a missing one.
  if (!Missing(run, kLogo))
    if (const auto logo = PicturePng(run, kLogo, false)) html += ImageTag("index.html", *logo, run.title, false);
  html += "<h1>" + Escaped(run.title) + "</h1>\n<nav>\n" + contents + "</nav>\n</body>\n</html>\n";
  run.Write("index.html", html);
}

// The contents file's lines from tree[index] on, for the rows of depth
// `depth`: texts with their files, menus only when they hold a text.
std::string TextContents(ExportRun& run, const std::vector<TreeRow>& tree, std::size_t& index, int depth) {
  std::string lines;
  while (index < tree.size() && tree[index].depth >= depth) {
    const TreeRow& entry = tree[index++];
    const pc::LoadedMenuRow& row = *entry.row;
    const std::string indent(static_cast<std::size_t>(entry.depth) * 2, ' ');
    if (!issue::OpensText(row.action)) {
      if (index < tree.size() && tree[index].depth > entry.depth) {
        const std::string inner = TextContents(run, tree, index, entry.depth + 1);
        if (!inner.empty()) lines += indent + entry.path.back() + "\n" + inner;
      }
      continue;
    }
    const std::string textPath = issue::TextFileOf(row.action, row.parameter);
    const bool first = run.pageOf.find(Upper(textPath) + ".txt") == run.pageOf.end();
    const std::string name = OutputName(run, textPath, ".txt");
    lines += indent + entry.path.back() + "  " + name + "\n";
    if (!first) continue;
    const std::optional<std::string> bytes = run.Read(textPath);
    run.Write(name, bytes ? PlainText(TextLines(*bytes)) : std::string());
  }
  return lines;
}

void ExportText(ExportRun& run, const std::vector<TreeRow>& tree) {
  std::size_t index = 0;
  const std::string contents = TextContents(run, tree, index, 0);
  run.Write("CONTENTS.txt", run.title + "\n\n" + contents);
}

int RunExport(const ExportOptions& options) {
  std::string error;
  const std::optional<IssueFolder> issue = IssueFolder::Open(options.issue, error);
  if (!issue) {
    PrintMessage(stderr, "issue-tool export: %s\n", error.c_str());
    return 2;
  }
  const std::optional<pc::LoadedMenu> menu = CommandMenu(options.menu, *issue, options.issue, "export");
  if (!menu) return 2;
  const std::optional<OutputFolder> out = OutputFolder::Open(options.output, error);
  if (!out) {
    PrintMessage(stderr, "issue-tool export: %s\n", error.c_str());
    return 2;
  }
  Settings.MonoMode = 0;
  BuildDefaultScheme();  // the colour scheme, as the reader starts without settings
  ExportRun run{*issue, *out, false, {}, {}, IssueTitle(*menu)};
  const std::vector<TreeRow> tree = WalkMenuTree(*menu);
  if (options.text)
    ExportText(run, tree);
  else
    ExportHtml(run, tree, Settings.ColourTable);
  return run.failed ? 2 : 0;
}

int Export(const Invocation& invocation) {
  return RunExport(
      {invocation.operands[0], invocation.operands[1], invocation.Value("--menu"), invocation.Has("--text")});
}

const Command exportCommand{
    "export",
    "The whole issue as a static HTML site (or plain text with --text)",
    {{"ISSUE", "The issue folder"}, {"OUT", "The folder to write the site into (made when missing)"}},
    Export,
    {{"--menu", "A menu file in place of the issue's MENU.TXT; builtin: the built-in menu table", "", "FILE"},
     {"--text", "Plain UTF-8 files, one per text, and CONTENTS.txt, instead of HTML"}}};

}  // namespace
