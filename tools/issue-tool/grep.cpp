// issue-tool grep PATTERN ISSUE [--menu=FILE] [--exact]: finds a plain text
// in every text the menu opens. By default small and capital letters and
// letters with and without accents are the same ("o" finds ó, ö and ő).
// Each hit: the menu path, the file, the line number and the line with the
// match marked. Exit codes as grep's: 0 found, 1 none, 2 trouble.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>

#include "article/scramble_key.h"
#include "article_format.h"
#include "code_page/cwi2.h"
#include "command.h"
#include "issue_facts/menu_actions.h"
#include "issue_folder.h"
#include "issue_menu.h"
#include "menu_file/menu_file.h"
#include "messages.h"
#include "text_folding.h"

namespace {

struct GrepOptions {
  std::string pattern;
  std::string issue;
  std::string menu;
  bool exact = false;
  std::string colour = "auto";
};

// How a hit is marked: colours as grep's (path magenta, line number green,
// match bold red), or brackets that never occur in an issue's text.
struct Marks {
  std::string pathStart, numberStart, matchStart, matchEnd, plainEnd;
};

const Marks kColourMarks{"\x1b[35m", "\x1b[32m", "\x1b[01;31m", "\x1b[m", "\x1b[m"};
const Marks kPlainMarks{"", "", "\u27E6", "\u27E7", ""};

// The starts of the matches of `pattern` in `line`, not overlapping.
std::vector<std::size_t> Matches(std::u32string_view line, std::u32string_view pattern) {
  std::vector<std::size_t> starts;
  if (pattern.empty()) return starts;
  for (std::size_t at = line.find(pattern); at != std::u32string_view::npos;
       at = line.find(pattern, at + pattern.size()))
    starts.push_back(at);
  return starts;
}

std::string MarkedLine(std::string_view line, const std::vector<std::size_t>& starts, std::size_t length,
                       const Marks& marks) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (next < starts.size() && i == starts[next]) out += marks.matchStart;
    out += cwi2::GlyphUtf8(static_cast<std::uint8_t>(line[i]));
    if (next < starts.size() && i + 1 == starts[next] + length) {
      out += marks.matchEnd;
      ++next;
    }
  }
  return out;
}

int RunGrep(const GrepOptions& options) {
  std::string error;
  const std::optional<IssueFolder> issue = IssueFolder::Open(options.issue, error);
  if (!issue) {
    PrintMessage(stderr, "issue-tool grep: %s\n", error.c_str());
    return 2;
  }
  const std::optional<pc::LoadedMenu> menu = CommandMenu(options.menu, *issue, options.issue, "grep");
  if (!menu) return 2;
  const bool coloured = options.colour == "always" || (options.colour == "auto" && isatty(STDOUT_FILENO));
  const Marks& marks = coloured ? kColourMarks : kPlainMarks;
  const bool fold = !options.exact;
  const std::u32string pattern = text_folding::Prepare(options.pattern, fold);
  bool found = false;
  bool trouble = false;
  std::set<std::string> searched;
  for (const TreeRow& entry : WalkMenuTree(*menu)) {
    const pc::LoadedMenuRow& row = *entry.row;
    if (!issue::OpensText(row.action)) continue;
    const std::string file = issue::TextFileOf(row.action, row.parameter);
    std::string key = file;
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!searched.insert(key).second) continue;
    const std::optional<std::string> bytes = issue->Read(file, error);
    if (!bytes) {
      PrintMessage(stderr, "issue-tool grep: %s %s\n", file.c_str(), error.c_str());
      trouble = true;
      continue;
    }
    std::string path;
    for (const std::string& title : entry.path) path += (path.empty() ? "" : " \u203A ") + title;
    std::size_t number = 0;
    char line[article_format::kLineWidth];
    char32_t text[article_format::kLineWidth];
    article_format::ForEachStoredLine(*bytes, [&](std::string_view stored) {
      ++number;
      // The line as the reader shows it: its first 80 characters read
      // backwards and unscrambled, folded for the search.
      std::size_t length = 0;
      for (auto c = stored.rbegin(); c != stored.rend() && length < article_format::kLineWidth; ++c, ++length) {
        const auto code = static_cast<std::uint8_t>(*c ^ ScrambleKey);
        line[length] = static_cast<char>(code);
        text[length] = fold ? text_folding::FoldCode(code) : cwi2::Glyph(code);
      }
      const std::vector<std::size_t> starts = Matches({text, length}, pattern);
      if (starts.empty() && !pattern.empty()) return;
      found = true;
      std::printf("%s%s%s: %s%s%s:%s%zu%s: %s\n", marks.pathStart.c_str(), path.c_str(), marks.plainEnd.c_str(),
                  marks.pathStart.c_str(), file.c_str(), marks.plainEnd.c_str(), marks.numberStart.c_str(), number,
                  marks.plainEnd.c_str(), MarkedLine({line, length}, starts, pattern.size(), marks).c_str());
    });
  }
  if (std::fflush(stdout) != 0) {
    PrintMessage(stderr, "issue-tool grep: cannot write the standard output\n");
    return 2;
  }
  return trouble ? 2 : found ? 0 : 1;
}

int Grep(const Invocation& invocation) {
  return RunGrep({invocation.operands[0], invocation.operands[1], invocation.Value("--menu"), invocation.Has("--exact"),
                  invocation.Value("--color", "auto")});
}

const Command grepCommand{
    "grep",
    "Finds a text in every text the menu opens, ignoring case and accents",
    {{"PATTERN", "The text to find (plain text, not a regular expression)"}, {"ISSUE", "The issue folder"}},
    Grep,
    {{"--menu", "A menu file in place of the issue's MENU.TXT; builtin: the built-in menu table", "", "FILE"},
     {"--exact", "Letters must match exactly: case and accents count"},
     {"--color",
      "Mark hits in colour: auto (on a terminal), always or never",
      "",
      "WHEN",
      {"auto", "always", "never"}}},
    "Exit codes as grep's: 0 found, 1 nothing found, 2 trouble (a file that could not be read, a bad menu file)."};

}  // namespace
