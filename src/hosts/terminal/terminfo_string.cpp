/*
 * Turns tigetstr's two failure results, null and -1, into one empty string for callers.
 */
#include "hosts/terminal/terminfo_string.h"

#include <curses.h>
#include <term.h>

namespace hosts {

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

}  // namespace hosts
