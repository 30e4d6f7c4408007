// Text from outside (an issue's files, a menu file, names on disk) as it may
// be shown on stderr or a terminal: no byte of it can act as a control.
//
// C0 and C1 controls and DEL become visible escapes (\x1b, \x9d), and so does
// every byte that is not part of a UTF-8 character; the invisible marks that
// reorder or hide text (bidirectional overrides, zero-width spaces) become
// \u202e and the like. The rest is written in the locale's character set
// (LC_CTYPE, nl_langinfo(CODESET)): in an 8-bit set the bytes 80h-9Fh are C1
// controls, so a UTF-8 character is never passed on as it is; a character
// the set lacks becomes the C library's stand-in ("..." for the ellipsis)
// where it has one, else an escape (\u0151). A backslash stays as it is: DOS paths are
// full of them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace shown_text {

// `text` (UTF-8, or any bytes) for a display whose character set is
// `codeset` (an iconv name: "UTF-8", "ISO-8859-2", "ANSI_X3.4-1968").
std::string Shown(std::string_view text, std::string_view codeset);
// The same for the locale of the process's environment.
std::string Shown(std::string_view text);

// The character set of the environment's locale (LANG, LC_ALL, LC_CTYPE),
// read without changing the process's own locale.
std::string LocaleCodeset();

// Writes `line` through Shown and a line feed to `stream`.
void PrintLine(std::FILE* stream, std::string_view line);

}  // namespace shown_text
