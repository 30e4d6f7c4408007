// Checks on the bytes a host sends to a terminal.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// The first thing in `wire` that is neither printable UTF-8 nor one of the
// sequences a host of ours sends (cursor moves, colours, modes, clearing;
// kitty's delete command when `kittyAllowed`), described with its offset;
// empty when there is none. Carriage return, line feed, backspace, shift out
// and shift in (which curses sends to move the cursor and to switch to the
// line drawing set and back) pass; the bell does not.
std::string FindControlLeak(std::string_view wire, bool kittyAllowed = false);

// Trailing blanks removed from every line.
std::string TrimLines(const std::string& text);

// One row of a terminal's text without the blanks (and line end) at either
// end, and the last row of a capture so trimmed.
std::string TrimmedRow(std::string row);
std::string LastRow(const std::string& capture);

}  // namespace testing_support
