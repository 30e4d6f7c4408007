// Menu files: an issue's menu table as plain UTF-8 text, one row a line,
// read in place of the table built into the reader.
//
//   # a comment; blank lines are allowed
//   title TEXT
//   [pictures] MENU ROW ACTION PARAMETER TITLE
//
// "title" names the issue's own title, at most once: the text of the title
// bar and the tiled background, at most 16 characters (the room the
// program's title bar and background give it). Without it the issue has the
// title built into the program.
//
// MENU is 1 to 100 (1 is the main menu), ROW the row's place in the table,
// 1 to 100 (a menu shows its rows in row order), ACTION the action code 0 to
// 12, PARAMETER a DOS path, a decimal number or "-" for none, and TITLE the
// rest of the line. A leading "pictures" marks a row that only the build
// with the picture viewer has. Esc in a menu leads to the menu from which a
// walk from the main menu, row by row, first reaches it; Esc in the main
// menu leaves the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loaded_menu.h"

namespace menu_file {

// The word of a line that names the issue's own title.
inline constexpr std::string_view kTitleWord = "title";
// The largest menu file read: far more than 100 rows of comments.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

struct Problem {
  std::size_t line;  // from 1; 0 for the file as a whole
  std::string message;
};

struct ParseResult {
  std::optional<pc::LoadedMenu> menu;  // nothing when there are problems
  std::vector<Problem> problems;       // in line order
};

ParseResult ParseMenuFile(std::string_view text);

// The text of a menu file that parses back into `menu`, with a header that
// explains the format. Rows in row order.
std::string FormatMenuFile(const pc::LoadedMenu& menu);

// "FILE:LINE: message", or "FILE: message" for the whole file.
std::string FormatProblem(std::string_view file, const Problem& problem);

// Reads a menu file the user named: a regular file (a named pipe is refused
// without blocking) of at most kMaxFileBytes. Nothing, with `error` set, when
// it cannot be read.
std::optional<std::string> ReadMenuFile(const std::string& path, std::string& error);

// The most problems LoadMenuFile reports one by one; the rest are counted.
inline constexpr std::size_t kReportedProblems = 30;

// Reads and parses; the problems go to `messages` as FILE:LINE: message,
// the first kReportedProblems of them, then "FILE: ... and N more problems".
std::optional<pc::LoadedMenu> LoadMenuFile(const std::string& path, std::vector<std::string>& messages);

// Parses `text`, the file `shownName`; the problems go to `messages` as
// LoadMenuFile reports them.
std::optional<pc::LoadedMenu> ParseNamedMenuFile(std::string_view shownName, std::string_view text,
                                                 std::vector<std::string>& messages);

// The word of --menu that asks for the built-in table in place of the
// issue folder's own menu file (issue::kMenuFile).
inline constexpr std::string_view kBuiltInMenuWord = "builtin";

// What an issue folder's own menu file gave.
struct IssueMenu {
  bool found = false;                  // the folder holds one
  std::optional<pc::LoadedMenu> menu;  // nothing when it has problems
  std::string shownName;               // the file as the messages name it
};

// Reads the issue folder's own menu file: the current folder's MENU.TXT,
// found as the reader finds the issue's files (by DOS name in any case,
// beneath the folder, never through a link out of it), a regular file of at
// most kMaxFileBytes. Messages name it as `shownFolder`/NAME. Not found when
// there is none; then the built-in table holds.
IssueMenu LoadIssueMenu(const std::string& shownFolder, std::vector<std::string>& messages);

}  // namespace menu_file
