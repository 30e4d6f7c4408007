// A string capability of the terminal's terminfo entry, once setupterm or
// curses has read it.
#pragma once

#include <string>

namespace hosts {

// The capability `name` (a terminfo name such as "cup"), unexpanded; empty
// when the entry lacks it or `name` is no string capability.
std::string TerminfoString(const char* name);

}  // namespace hosts
