// A string capability of the terminal's terminfo entry, once setupterm or
// curses has read it.
#pragma once

#include <string>

namespace hosts {

// The capability `name` (a terminfo name such as "cup"), unexpanded; empty
// when the entry lacks it or `name` is no string capability.
std::string TerminfoString(const char* name);

// The capability `name` as it goes to the terminal: its padding ("$<50>")
// done as the entry says (by tputs), never sent as text.
std::string TerminfoOutput(const char* name);

// A string capability, padding done.
std::string Padded(const std::string& capability);

}  // namespace hosts
