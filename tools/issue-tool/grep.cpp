// issue-tool grep PATTERN ISSUE... [--menu=FILE] [--exact] [--format=...]:
// finds a plain text in every text the menu opens, in one issue folder or
// several. By default small and capital letters and letters with and
// without accents are the same ("o" finds ó, ö and ő).
//
// Each hit is one line. --format=menu (the default): the menu path, the
// file, the line number and the line with the match marked, after the issue
// folder when there are several. --format=grep: PATH:LINE:TEXT as grep -n
// writes it, PATH the file's path on the disk as given from where the tool
// runs, so an editor opens it at the line. Exit codes as grep's: 0 found,
// 1 none, 2 trouble.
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
#include "shown_text/shown_text.h"
#include "text_folding.h"

namespace {

struct GrepOptions {
  std::string pattern;
  std::vector<std::string> issues;
  std::string menu;
  bool exact = false;
  std::string colour = "auto";
  bool grepFormat = false;
};

// How a hit is marked: colours as grep's (path magenta, separators cyan,
// line number green, match bold red), or brackets that never occur in an
// issue's text, or nothing.
struct Marks {
  std::string pathStart, separatorStart, numberStart, matchStart, matchEnd, plainEnd;
};

const Marks kColourMarks{"\x1b[35m", "\x1b[36m", "\x1b[32m", "\x1b[01;31m", "\x1b[m", "\x1b[m"};
const Marks kBracketMarks{"", "", "", "\u27E6", "\u27E7", ""};
const Marks kNoMarks{};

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

// Where the lines go: standard output as it is, or, on a terminal, through
// the filter into the terminal's character set (the marks are ours).
class Output {
 public:
  Output() : terminal_(isatty(STDOUT_FILENO) != 0) {}
  bool Terminal() const { return terminal_; }
  Output& Text(std::string_view text) {
    line_ += terminal_ ? shown_text::Shown(text) : std::string(text);
    return *this;
  }
  Output& Mark(std::string_view mark) {
    line_ += mark;
    return *this;
  }
  void End() {
    line_ += '\n';
    std::fwrite(line_.data(), 1, line_.size(), stdout);
    line_.clear();
  }

 private:
  bool terminal_;
  std::string line_;
};

struct Search {
  const GrepOptions& options;
  const Marks& marks;
  std::u32string pattern;
  Output& output;
  bool found = false;
  bool trouble = false;
};

// The hits of one issue folder, through `named`, the menu table --menu
// names, else the folder's own.
void SearchIssue(Search& search, const std::optional<pc::LoadedMenu>& named, const std::string& issuePath,
                 bool nameTheIssue) {
  const GrepOptions& options = search.options;
  const Marks& marks = search.marks;
  std::string error;
  const std::optional<IssueFolder> issue = IssueFolder::Open(issuePath, error);
  if (!issue) {
    PrintMessage(stderr, "issue-tool grep: %s\n", error.c_str());
    search.trouble = true;
    return;
  }
  const std::optional<pc::LoadedMenu> own = named ? std::nullopt : FolderMenu(*issue, issuePath, "grep");
  if (!named && !own) {
    search.trouble = true;
    return;
  }
  const pc::LoadedMenu& menu = named ? *named : *own;
  const std::string folderPrefix = issuePath.empty() || issuePath.back() == '/' ? issuePath : issuePath + "/";
  const bool fold = !options.exact;
  std::set<std::string> searched;
  for (const TreeRow& entry : WalkMenuTree(menu)) {
    const pc::LoadedMenuRow& row = *entry.row;
    if (!issue::OpensText(row.action)) continue;
    const std::string file = issue::TextFileOf(row.action, row.parameter);
    std::string key = file;
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!searched.insert(key).second) continue;
    std::string onDisk;
    const std::optional<std::string> bytes = issue->Read(file, error, &onDisk);
    if (!bytes) {
      PrintMessage(stderr, "issue-tool grep: %s%s %s\n", nameTheIssue ? (folderPrefix + ": ").c_str() : "",
                   file.c_str(), error.c_str());
      search.trouble = true;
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
      // Locals for the loop: its stores of chars could otherwise change
      // anything the lambda reaches by reference, which is then read again
      // for every character.
      const std::size_t length = std::min(stored.size(), article_format::kLineWidth);
      const char* const from = stored.data() + stored.size();
      char* const lineOut = line;
      char32_t* const textOut = text;
      const std::array<char32_t, 256>& glyphs = fold ? text_folding::kFoldedCodes : cwi2::kGlyphs;
      for (std::size_t i = 0; i < length; ++i) {
        const auto code = static_cast<std::uint8_t>(from[-1 - static_cast<std::ptrdiff_t>(i)] ^ ScrambleKey);
        lineOut[i] = static_cast<char>(code);
        textOut[i] = glyphs[code];
      }
      const std::vector<std::size_t> starts = Matches({text, length}, search.pattern);
      if (starts.empty() && !search.pattern.empty()) return;
      search.found = true;
      Output& out = search.output;
      const std::string shown = MarkedLine({line, length}, starts, search.pattern.size(), marks);
      if (options.grepFormat) {
        out.Mark(marks.pathStart).Text(folderPrefix + onDisk).Mark(marks.plainEnd);
        out.Mark(marks.separatorStart).Text(":").Mark(marks.plainEnd);
        out.Mark(marks.numberStart).Text(std::to_string(number)).Mark(marks.plainEnd);
        out.Mark(marks.separatorStart).Text(":").Mark(marks.plainEnd);
      } else {
        if (nameTheIssue) out.Mark(marks.pathStart).Text(issuePath).Mark(marks.plainEnd).Text(": ");
        out.Mark(marks.pathStart).Text(path).Mark(marks.plainEnd).Text(": ");
        out.Mark(marks.pathStart).Text(file).Mark(marks.plainEnd).Text(":");
        out.Mark(marks.numberStart).Text(std::to_string(number)).Mark(marks.plainEnd).Text(": ");
      }
      // The marks inside the line are ours and the glyphs never controls:
      // only the character set is the terminal's business.
      out.Mark(out.Terminal() ? shown_text::Shown(shown) : shown);
      out.End();
    });
  }
}

int RunGrep(const GrepOptions& options) {
  std::optional<pc::LoadedMenu> named;
  if (!options.menu.empty()) {
    named = NamedMenu(options.menu, "grep");
    if (!named) return 2;
  }
  Output output;
  const bool coloured = options.colour == "always" || (options.colour == "auto" && output.Terminal());
  // grep's own lines carry no brackets: an editor reads the text as it is;
  // --color=never asks for the text as it is in either format.
  const bool plain = options.grepFormat || options.colour == "never";
  const Marks& marks = coloured ? kColourMarks : plain ? kNoMarks : kBracketMarks;
  Search search{options, marks, text_folding::Prepare(options.pattern, !options.exact), output};
  for (const std::string& issue : options.issues) SearchIssue(search, named, issue, options.issues.size() > 1);
  if (std::fflush(stdout) != 0) {
    PrintMessage(stderr, "issue-tool grep: cannot write the standard output\n");
    return 2;
  }
  return search.trouble ? 2 : search.found ? 0 : 1;
}

int Grep(const Invocation& invocation) {
  GrepOptions options;
  options.pattern = invocation.operands[0];
  options.issues.assign(invocation.operands.begin() + 1, invocation.operands.end());
  options.menu = invocation.Value("--menu");
  options.exact = invocation.Has("--exact");
  options.colour = invocation.Value("--color", "auto");
  options.grepFormat = invocation.Value("--format", "menu") == "grep";
  return RunGrep(options);
}

const Command grepCommand{
    "grep",
    "Finds a text in every text the menu opens, ignoring case and accents",
    {{"PATTERN", "The text to find (plain text, not a regular expression)"},
     {"ISSUE", "The issue folders", Operand::Kind::OneOrMore}},
    Grep,
    {{"--menu", "A menu file in place of each issue's MENU.TXT; builtin: the built-in menu table", "", "FILE"},
     {"--exact", "Letters must match exactly: case and accents count"},
     {"--color", "Mark hits in colour: auto (on a terminal), always or never", "", "WHEN", {"auto", "always", "never"}},
     {"--format",
      "menu: the menu path, the file and the line (the default); grep: PATH:LINE:TEXT with the file's path on the "
      "disk, for editors and grep -n users",
      "",
      "FORMAT",
      {"menu", "grep"}}},
    "Exit codes as grep's: 0 found, 1 nothing found, 2 trouble (a file that could not be read, a bad menu file)."};

}  // namespace
