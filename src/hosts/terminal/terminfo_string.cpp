/*
 * Looks up terminfo strings and runs them through tputs, which hands over its output byte by byte;
 * a shared pointer tells the callback where to collect it, so calls must not overlap.
 */
#include "hosts/terminal/terminfo_string.h"

#include <curses.h>
#include <term.h>

namespace hosts {
namespace {

// tputs writes through a plain function: it appends to this string.
std::string* tputsTarget = nullptr;
int AppendByte(int byte) {
  tputsTarget->push_back(static_cast<char>(byte));
  return byte;
}

}  // namespace

std::string Padded(const std::string& capability) {
  std::string out;
  if (capability.empty()) return out;
  tputsTarget = &out;
  tputs(capability.c_str(), 1, AppendByte);
  tputsTarget = nullptr;
  return out;
}

std::string TerminfoOutput(const char* name) { return Padded(TerminfoString(name)); }

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers -1, not null, for a name that is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

}  // namespace hosts
