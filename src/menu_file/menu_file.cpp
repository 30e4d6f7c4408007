/*
 * Turns the text of a menu file into menu rows and a parent for each menu, writes such a table
 * back as text, and finds the file in an issue folder. Reading goes in stages: the whole file is
 * read, ParseMenuFile splits it into lines, ParseRow checks each row alone, and CheckTree checks
 * the rows against each other and fills the parents. Problems are gathered rather than ending the
 * work at the first, yet a single one withholds the menu. Titles are CWI-2 in the table and UTF-8
 * in the file, so reading and writing convert in opposite directions.
 */
#include "menu_file/menu_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <queue>

#include "code_page/cwi2.h"
#include "issue_facts/issue_files.h"
#include "issue_facts/magazine_title.h"
#include "issue_facts/menu_actions.h"
#include "issue_facts/menu_sizes.h"
#include "platform/dos_paths.h"
#include "platform/read_to_end.h"

namespace menu_file {
namespace {

using namespace issue;

// A parsed row with what the later checks need; just the inner row goes into the finished menu.
struct Row {
  pc::LoadedMenuRow row;
  // Kept because the rows are sorted by row number before CheckTree, which still has to name the
  // line in its messages.
  std::size_t line = 0;
  // 0 when the row leads nowhere, which is free for this use since menus start at 1.
  int target = 0;  // the menu a go-to-menu row leads to
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A carriage return is cut only at the end, which lets files with CRLF line ends parse. The result
// is a view into the same text, so that text must outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The next blank-separated word of `text`, removed from it.
std::string_view NextWord(std::string_view& text) {
  text = Trim(text);
  // With nothing left the word is empty, so ParseRow can ask for all its fields in a row and test
  // for a missing one afterwards.
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// A plain decimal number of at most three digits, or nothing.
std::optional<int> Number(std::string_view word) {
  // Three digits keep the value at 999 or less, so the sum cannot overflow. "007" is 7; an empty
  // word or one with a sign is refused.
  if (word.empty() || word.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Quotes a word of the file for a message. Control characters become question marks, and the
// length of 40 bytes is tested before a whole character is added, so the cut does not split one.
std::string Shown(std::string_view word) {
  std::string shown;
  for (std::size_t position = 0; position < word.size() && shown.size() < 40;) {
    const char32_t c = cwi2::NextUtf8(word, position);
    cwi2::AppendUtf8(shown, c < 0x20 || c == 0x7F ? U'?' : c);
  }
  return "\"" + shown + "\"";
}

// At least four hexadecimal digits, as code points are usually written: ő gives U+0151. Even eight
// digits fit the buffer.
std::string CodePoint(char32_t unicode) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unicode));
  return text;
}

// A title in CWI-2, or a message. `what` names the title in messages ("the
// title"), `room` says where `width` characters fit ("a menu box").
std::optional<std::string> EncodeTitle(std::string_view utf8, const std::string& what, std::size_t width,
                                       const std::string& room, std::string& problem) {
  std::string code;
  std::size_t characters = 0;
  for (std::size_t position = 0; position < utf8.size();) {
    const std::size_t start = position;
    const char32_t unicode = cwi2::NextUtf8(utf8, position);
    // Validity is tested by writing the decoded character out again and comparing it with the
    // bytes that were read. A stray byte such as 0xFF differs from any proper encoding and is
    // refused with its value.
    std::string reencoded;
    cwi2::AppendUtf8(reencoded, unicode);
    if (reencoded != utf8.substr(start, position - start)) {
      char text[32];
      std::snprintf(text, sizeof text, "invalid UTF-8 byte 0x%02X", static_cast<unsigned char>(utf8[start]));
      problem = text + (" in " + what);
      return std::nullopt;
    }
    if (unicode < 0x20 || unicode == 0x7F) {
      problem = "control character " + CodePoint(unicode) + " in " + what;
      return std::nullopt;
    }
    // The variable has the namespace's name, but a name before :: is not looked up among
    // variables, so cwi2::AppendUtf8 below still finds the function.
    const std::optional<std::uint8_t> cwi2 = cwi2::CodeOf(unicode);
    if (!cwi2) {
      std::string shown;
      cwi2::AppendUtf8(shown, unicode);
      problem = "'" + shown + "' (" + CodePoint(unicode) + ") in " + what + " has no CWI-2 code";
      return std::nullopt;
    }
    code += static_cast<char>(*cwi2);
    ++characters;
  }
  // Counts characters, not UTF-8 bytes: "Üvegkönyv" is 9 long although it takes 11 bytes. The test
  // comes after the loop, so an unusable character is reported ahead of the length.
  if (characters > width) {
    problem = what + " is " + std::to_string(characters) + " characters long; at most " + std::to_string(width) +
              " fit in " + room;
    return std::nullopt;
  }
  return code;
}

// A DOS path of the issue: plain ASCII names between backslashes, never
// leaving the issue folder.
std::string PathProblem(std::string_view path) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative and a message
  // about the upper limit would never come from them.
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
      return "the path " + Shown(path) + " may hold only ASCII letters, digits and signs";
  if (path.find(':') != std::string_view::npos) return "the path " + Shown(path) + " names a drive";
  std::size_t start = 0;
  // The loop goes one step past the last character to close the final name. "DAT\NOV1.DAT" is cut
  // at 3 and at 12, giving "DAT" and "NOV1.DAT".
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
    const std::string_view name = path.substr(start, i - start);
    // A leading, doubled or trailing separator shows up here as an empty name.
    if (name.empty() || name == "..")
      return "the path " + Shown(path) +
             " must name a file inside the issue folder (no leading \\, no empty "
             "names, no ..)";
    start = i + 1;
  }
  return {};
}

std::string ActionName(int action) { return "action " + std::to_string(action); }

// Checks the parameter against what the action needs; sets `target` for a
// row that leads to a menu.
std::string ParameterProblem(int action, std::string_view parameter, int& target) {
  // Fields are separated by blanks, so an empty one could not be written; the dash holds its
  // place.
  const bool none = parameter == "-";
  if (!none && parameter.size() > kParameterWidth)
    return "the parameter is " + std::to_string(parameter.size()) + " characters long; at most " +
           std::to_string(kParameterWidth) + " fit";
  switch (action) {
    case ShowArticleAction:
    case ShowPictureAction:
    case IllustratedArticleAction:
    case ShowStoryAction:
      if (none) return ActionName(action) + " needs a file path as its parameter";
      return PathProblem(parameter);
    case GoToMenuAction: {
      const std::optional<int> menu = Number(parameter);
      if (!menu) return ActionName(action) + " needs a menu number as its parameter, not " + Shown(parameter);
      if (*menu < 1 || *menu > kMenus)
        return ActionName(action) + " leads to menu " + std::to_string(*menu) + "; menus are 1 to " +
               std::to_string(kMenus);
      // CheckTree builds the menu tree from these targets, so an action that opens a menu by its
      // parameter has to set one.
      target = *menu;
      return {};
    }
    case MenuAlignmentAction:
    case BackgroundModeAction: {
      const std::optional<int> value = Number(parameter);
      if (!value || (*value != 1 && *value != 2))
        return ActionName(action) + " needs 1 or 2 as its parameter, not " + Shown(parameter);
      return {};
    }
    // Covers all remaining codes, including those for which the main loop has no handler.
    default:
      if (!none) return ActionName(action) + " takes no parameter (write -)";
      return {};
  }
}

// One row line, or a message.
std::optional<Row> ParseRow(std::string_view text, std::size_t line, std::string& problem) {
  Row result;
  result.line = line;
  std::string_view rest = text;
  std::string_view word = NextWord(rest);
  // The mark is optional, so when it is present the menu number is the next word and the other
  // fields move along by one.
  if (word == "pictures") {
    result.row.picturesOnly = true;
    word = NextWord(rest);
  }
  const std::string_view menuWord = word;
  const std::string_view rowWord = NextWord(rest);
  const std::string_view actionWord = NextWord(rest);
  const std::string_view parameter = NextWord(rest);
  const std::string_view title = Trim(rest);
  // The title comes last, so a missing field anywhere leaves it empty and this one test catches
  // them all: "1 5 4 -" ends before the title.
  if (title.empty()) {
    problem = "expected MENU ROW ACTION PARAMETER TITLE (PARAMETER - for none)";
    return std::nullopt;
  }
  const std::optional<int> menu = Number(menuWord);
  if (!menu || *menu < 1 || *menu > kMenus) {
    problem = "the menu must be a number from 1 to " + std::to_string(kMenus) + ", not " + Shown(menuWord);
    return std::nullopt;
  }
  const std::optional<int> row = Number(rowWord);
  if (!row || *row < 1) {
    problem = "the row must be a number from 1 to " + std::to_string(kShownRows) + ", not " + Shown(rowWord);
    return std::nullopt;
  }
  // Tested before kShownRows so that a number outside the table gets its own message; the next
  // test then covers rows that exist but are not displayed.
  if (*row > kTableRows) {
    problem = "row " + std::to_string(*row) + " is past the table's " + std::to_string(kTableRows) + " rows";
    return std::nullopt;
  }
  if (*row > kShownRows) {
    problem = "row " + std::to_string(*row) + " would never be shown: menus are made of rows 1 to " +
              std::to_string(kShownRows);
    return std::nullopt;
  }
  const std::optional<int> action = Number(actionWord);
  // No lower bound is needed, because Number refuses a minus sign.
  if (!action || *action > kLastAction) {
    problem = "the action must be a code from 0 to " + std::to_string(kLastAction) + ", not " + Shown(actionWord);
    return std::nullopt;
  }
  // An empty message means that the parameter is accepted; the same call sets the target.
  problem = ParameterProblem(*action, parameter, result.target);
  if (!problem.empty()) return std::nullopt;
  const std::optional<std::string> encodedTitle = EncodeTitle(title, "the title", kTitleWidth, "a menu box", problem);
  if (!encodedTitle) return std::nullopt;
  // The narrowing to one byte comes after the range checks, since Number alone allows values up to
  // 999.
  result.row.menu = static_cast<std::uint8_t>(*menu);
  result.row.row = static_cast<std::uint8_t>(*row);
  result.row.action = static_cast<std::uint8_t>(*action);
  // The dash exists only in the file; the table holds an empty parameter, and FormatMenuFile
  // writes the dash again.
  result.row.parameter = parameter == "-" ? std::string() : std::string(parameter);
  result.row.title = *encodedTitle;
  return result;
}

// The checks across rows: every menu at most 20 rows, reachable from the
// main menu; every menu a row leads to has rows. Fills the parents.
void CheckTree(const std::vector<Row>& rows, std::vector<Problem>& problems, pc::LoadedMenu& menu) {
  // Indexed by menu number, with place 0 unused. Rows marked for pictures count like the others,
  // whichever build is running.
  std::array<int, kMenus + 1> rowCount{};
  std::array<std::size_t, kMenus + 1> firstLine{};
  for (const Row& row : rows) {
    const int number = row.row.menu;
    // Equality, not greater-than, reports a crowded menu once: with a limit of 20 the 21st row
    // gives the message and the 22nd is silent.
    if (++rowCount[number] == kRowsPerMenu + 1)
      problems.push_back({row.line, "menu " + std::to_string(number) + " has more than " +
                                        std::to_string(kRowsPerMenu) + " rows; at most " +
                                        std::to_string(kRowsPerMenu) + " fit on the screen"});
    // The rows come in row order, not file order, so the smallest line has to be searched for; 0
    // means none seen yet.
    if (firstLine[number] == 0 || row.line < firstLine[number]) firstLine[number] = row.line;
  }
  if (rowCount[kMainMenu] == 0)
    problems.push_back({0, "the main menu (menu " + std::to_string(kMainMenu) + ") has no rows"});
  // A second pass, because a row may lead to a menu whose rows come later and the counts must be
  // complete first.
  for (const Row& row : rows) {
    if (row.target != 0 && rowCount[row.target] == 0)
      problems.push_back({row.line, "menu " + std::to_string(row.target) + " has no rows"});
    // Choosing one of these rows sets CurrentMenu to the options menu, so that menu must have
    // something to show.
    if ((row.row.action == MenuAlignmentAction || row.row.action == BackgroundModeAction) &&
        rowCount[kOptionsMenu] == 0)
      problems.push_back({row.line, ActionName(row.row.action) + " returns to menu " + std::to_string(kOptionsMenu) +
                                        ", which has no rows"});
  }
  // Walk down from the main menu, rows in row order: the first row that
  // reaches a menu makes its menu the parent.
  std::array<bool, kMenus + 1> reached{};
  // Tells two faults apart at the end: a menu that no row names, and one named only from places
  // that cannot be reached.
  std::array<bool, kMenus + 1> ledTo{};
  std::queue<int> pending;
  // Marked before the walk, so a row leading back to the main menu does not give it a parent.
  reached[kMainMenu] = true;
  pending.push(kMainMenu);
  while (!pending.empty()) {
    const int current = pending.front();
    pending.pop();
    for (const Row& row : rows) {
      // A menu's rows are finished before the next menu in the queue starts. If menu 1 leads to 2
      // and 5, and menu 2 also leads to 5, the parent of 5 is 1.
      if (row.row.menu != current || row.target == 0) continue;
      ledTo[row.target] = true;
      // Links back up the tree and loops stop here; a menu enters the queue at most once, which
      // makes the walk end.
      if (reached[row.target]) continue;
      reached[row.target] = true;
      menu.parents[static_cast<std::size_t>(row.target)] = static_cast<std::uint8_t>(current);
      pending.push(row.target);
    }
  }
  // The walk saw only rows of reached menus. Adding the rest means that two menus leading just to
  // each other are reported as unreachable, not as unnamed.
  for (const Row& row : rows)
    if (row.target != 0) ledTo[row.target] = true;
  for (int number = 2; number <= kMenus; ++number) {
    if (rowCount[number] == 0 || reached[number]) continue;
    problems.push_back(
        {firstLine[number], ledTo[number]
                                ? "menu " + std::to_string(number) + " cannot be reached from the main menu"
                                : "no row leads to menu " + std::to_string(number) + " (a row with " +
                                      ActionName(GoToMenuAction) + " and parameter " + std::to_string(number) + ")"});
  }
}

// "title TEXT": the issue's own title. A row line starts with a number or "pictures".
bool IsTitleLine(std::string_view content) {
  // Works on a copy of the view, so the caller's line stays whole. The entire word must match, not
  // merely its beginning.
  std::string_view rest = content;
  return NextWord(rest) == kTitleWord;
}

void ParseTitleLine(std::string_view content, std::size_t line, std::size_t& titleLine, std::string& title,
                    std::vector<Problem>& problems) {
  std::string_view text = content;
  NextWord(text);
  text = Trim(text);
  // Line numbers start at 1, so 0 stands for a title not given yet.
  if (titleLine != 0) {
    problems.push_back({line, "the issue's title is already given on line " + std::to_string(titleLine)});
    return;
  }
  // Set before the text is checked, so a second title line counts as a repeat even if the first
  // one was refused.
  titleLine = line;
  if (text.empty()) {
    problems.push_back({line, "expected title TEXT, the issue's title"});
    return;
  }
  std::string problem;
  const std::optional<std::string> encoded =
      EncodeTitle(text, "the issue's title", issue::kMaxTitleLength, "the title bar", problem);
  if (!encoded) {
    problems.push_back({line, problem});
    return;
  }
  title = *encoded;
}

// The text of the menu file open as `descriptor` (closed here; -1 with errno
// set when the open failed), a regular file of at most kMaxFileBytes.
std::optional<std::string> ReadOpenMenuFile(int descriptor, const std::string& path, std::string& error) {
  if (descriptor < 0) {
    error = path + ": cannot read the menu file: " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  // The open descriptor is examined, not the path, so the file that is checked is the very one
  // that is read.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    error = path + ": the menu file is not a regular file";
    return std::nullopt;
  }
  std::string text;
  const int failure = pc::ReadToEnd(descriptor, text, kMaxFileBytes);
  close(descriptor);
  if (failure != 0) {
    // ReadToEnd returns an errno value, and EFBIG is the one that stands for passing the size
    // limit.
    error = failure == EFBIG ? path + ": the menu file is larger than " + std::to_string(kMaxFileBytes) + " bytes"
                             : path + ": cannot read the menu file: " + std::strerror(failure);
    return std::nullopt;
  }
  return text;
}

}  // namespace

ParseResult ParseMenuFile(std::string_view text) {
  ParseResult result;
  // Some editors put this UTF-8 byte order mark at the start; left in place, it would hide a # or
  // a field on the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Row> rows;
  // Holds the accepted rows only, so a refused line does not block a later one with the same row
  // number.
  std::map<int, std::size_t> lineOfRow;
  pc::LoadedMenu menu;
  std::size_t titleLine = 0;  // where the issue's title was given
  std::size_t line = 0;
  // A last line without a newline ends at the text's size; start then passes the size and the loop
  // stops. Empty text gives no lines.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view content = Trim(text.substr(start, end - start));
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers agree with those in an
    // editor.
    ++line;
    // A # counts as a comment sign only as the first character after blanks; inside a title it is
    // ordinary text.
    if (content.empty() || content.front() == '#') continue;
    std::string problem;
    if (IsTitleLine(content)) {
      ParseTitleLine(content, line, titleLine, menu.title, result.problems);
      continue;
    }
    std::optional<Row> row = ParseRow(content, line, problem);
    if (!row) {
      result.problems.push_back({line, problem});
      continue;
    }
    // emplace leaves an existing entry alone, so a third use of a row number still points to the
    // first line.
    const auto [earlier, added] = lineOfRow.emplace(row->row.row, line);
    if (!added) {
      result.problems.push_back({line, "row " + std::to_string(row->row.row) + " is already given on line " +
                                           std::to_string(earlier->second)});
      continue;
    }
    rows.push_back(std::move(*row));
  }
  // CheckTree depends on this order, both for the choice of parents and for which row is the one
  // too many. Row numbers are unique by now, so ties do not arise.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.row.row < b.row.row; });
  CheckTree(rows, result.problems, menu);
  std::stable_sort(result.problems.begin(), result.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  // The menu stays empty here, so a caller does not get a table built from part of the file.
  if (!result.problems.empty()) return result;
  for (Row& row : rows) menu.rows.push_back(std::move(row.row));
  result.menu = std::move(menu);
  return result;
}

namespace {

// The header of a written menu file: the format, its fields and the action
// codes, from the same facts the parser checks.
std::string FileHeader() {
  const std::string menus = std::to_string(kMenus);
  const std::string rows = std::to_string(kShownRows);
  std::string text =
      "# The menu table of an issue: one row a line, fields separated by blanks.\n"
      "#\n"
      "#   [pictures] MENU ROW ACTION PARAMETER TITLE\n"
      "#\n"
      "# MENU       the menu the row belongs to, 1 to " +
      menus + "; " + std::to_string(kMainMenu) +
      " is the main menu\n"
      "# ROW        the row's place in the table, 1 to " +
      rows +
      "; a menu shows its rows\n"
      "#            in this order, at most " +
      std::to_string(kRowsPerMenu) +
      " of them\n"
      "# ACTION     what Enter on the row does:\n";
  // The position in the list is the action code, so the order of the descriptions is part of their
  // meaning.
  for (std::size_t code = 0; code < kActionDescriptions.size(); ++code) {
    char line[96];
    // The precision passes each description's length, so the text need not end in a null
    // character.
    std::snprintf(line, sizeof line, "#             %2zu %.*s\n", code,
                  static_cast<int>(kActionDescriptions[code].size()), kActionDescriptions[code].data());
    text += line;
  }
  text +=
      "# PARAMETER  a DOS path inside the issue folder, a number, or - for none\n"
      "# TITLE      the rest of the line, UTF-8, at most " +
      std::to_string(kTitleWidth) +
      " characters\n"
      "#\n"
      "# A line \"title TEXT\" names the issue's own title (UTF-8, at most " +
      std::to_string(issue::kMaxTitleLength) +
      "\n"
      "# characters), shown in the title bar and the background; without it the\n"
      "# issue has the title built into the reader.\n"
      "#\n"
      "# A row that starts with \"pictures\" exists only in the reader with the\n"
      "# picture viewer. Esc in a menu leads to the menu it was first reached from,\n"
      "# walking down from the main menu row by row; Esc in the main menu leaves.\n"
      "# Lines starting with # are comments.\n"
      "\n"
      "#         MENU ROW ACT PARAMETER            TITLE\n";
  return text;
}

}  // namespace

std::string FormatMenuFile(const pc::LoadedMenu& menu) {
  std::string text = FileHeader();
  if (!menu.title.empty()) {
    std::string title;
    // The reverse of EncodeTitle: each CWI-2 byte becomes the UTF-8 text of its character.
    for (const char c : menu.title) title += cwi2::GlyphUtf8(static_cast<std::uint8_t>(c));
    text += std::string(kTitleWord) + " " + title + "\n\n";
  }
  // Pointers are sorted instead of rows, as the caller's menu is const and need not be copied.
  std::vector<const pc::LoadedMenuRow*> rows;
  for (const pc::LoadedMenuRow& row : menu.rows) rows.push_back(&row);
  std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->row < b->row; });
  int lastMenu = -1;
  for (const pc::LoadedMenuRow* row : rows) {
    // A blank line separates the menus for the reader's eye; the parser skips it. The starting
    // value -1 prevents one before the first row.
    if (lastMenu != -1 && row->menu != lastMenu) text += '\n';
    lastMenu = row->menu;
    std::string title;
    for (const char c : row->title) title += cwi2::GlyphUtf8(static_cast<std::uint8_t>(c));
    char fields[96];
    // The widths only line up the columns. The blank at the end of the format still parts the
    // parameter from the title when the parameter fills its 20 places.
    std::snprintf(fields, sizeof fields, "%-9s %3d %3d %2d  %-20s ", row->picturesOnly ? "pictures" : "", row->menu,
                  row->row, row->action, row->parameter.empty() ? "-" : row->parameter.c_str());
    text += fields + title + "\n";
  }
  return text;
}

std::string FormatProblem(std::string_view file, const Problem& problem) {
  if (problem.line == 0) return std::string(file) + ": " + problem.message;
  return std::string(file) + ":" + std::to_string(problem.line) + ": " + problem.message;
}

std::optional<std::string> ReadMenuFile(const std::string& path, std::string& error) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe, which
  // ReadOpenMenuFile then refuses as not regular.
  return ReadOpenMenuFile(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), path, error);
}

std::optional<pc::LoadedMenu> LoadMenuFile(const std::string& path, std::vector<std::string>& messages) {
  std::string error;
  const std::optional<std::string> text = ReadMenuFile(path, error);
  if (!text) {
    messages.push_back(error);
    return std::nullopt;
  }
  return ParseNamedMenuFile(path, *text, messages);
}

std::optional<pc::LoadedMenu> ParseNamedMenuFile(std::string_view shownName, std::string_view text,
                                                 std::vector<std::string>& messages) {
  ParseResult result = ParseMenuFile(text);
  // The problems past the limit are summed up in one message that has no line number.
  const std::size_t reported = std::min(result.problems.size(), kReportedProblems);
  for (std::size_t i = 0; i < reported; ++i) messages.push_back(FormatProblem(shownName, result.problems[i]));
  if (result.problems.size() > reported)
    messages.push_back(FormatProblem(
        shownName, {0, "\u2026 and " + std::to_string(result.problems.size() - reported) + " more problems"}));
  // A member of a local variable is not moved on its own, so without std::move the whole menu
  // would be copied. It is empty if there was any problem.
  return std::move(result.menu);
}

// The result has three outcomes: not found and no message when the issue has no menu file, found
// without a menu when the file is unusable, and found with a menu.
IssueMenu LoadIssueMenu(const std::string& shownFolder, std::vector<std::string>& messages) {
  IssueMenu issueMenu;
  const pc::IssuePath path = pc::ResolveDosPath(issue::kMenuFile, false);
  if (!path.Found()) return issueMenu;
  // A link that leads out of the folder is a missing file, as for every
  // file of the issue; a device or a pipe is refused before it is opened.
  const int descriptor =
      pc::RegularOrMissingBeneath(path.relative) ? pc::OpenBeneath(path.relative, O_RDONLY | O_NONBLOCK) : -2;
  // -2 stands for a file refused without opening it. It must be handled before the test for
  // negative values below, because errno says nothing about it.
  if (descriptor == -2) {
    issueMenu.found = true;
    issueMenu.shownName = shownFolder.empty() ? path.relative : shownFolder + "/" + path.relative;
    messages.push_back(issueMenu.shownName + ": the menu file is not a regular file");
    return issueMenu;
  }
  // Other failures, such as a lack of permission, go on to ReadOpenMenuFile, which reports them
  // from errno.
  if (descriptor < 0 && (errno == ENOENT || errno == EXDEV)) return issueMenu;
  issueMenu.found = true;
  // Avoids a doubled slash after a folder already ending in one, and a leading slash when no
  // folder is given.
  const bool slashed = shownFolder.empty() || shownFolder.back() == '/';
  issueMenu.shownName = shownFolder + (slashed ? "" : "/") + path.relative;
  std::string error;
  const std::optional<std::string> text = ReadOpenMenuFile(descriptor, issueMenu.shownName, error);
  if (!text) {
    messages.push_back(error);
    return issueMenu;
  }
  issueMenu.menu = ParseNamedMenuFile(issueMenu.shownName, *text, messages);
  return issueMenu;
}

}  // namespace menu_file
