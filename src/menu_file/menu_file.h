// Menu files: an issue's menu table as plain UTF-8 text, one row a line,
// read in place of the table built into the reader.
//
//   # a comment; blank lines are allowed
//   [pictures] MENU ROW ACTION PARAMETER TITLE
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

}  // namespace menu_file
