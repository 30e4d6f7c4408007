/*
 * Keeps the arguments in one process-wide list that SetCommandLine replaces whole; before that the
 * count is 0.
 */
#include "platform/command_line.h"

namespace pc {
namespace {

std::vector<std::string> argumentList;

}  // namespace

void SetCommandLine(std::vector<std::string> arguments) { argumentList = std::move(arguments); }
int ParamCount() { return static_cast<int>(argumentList.size()); }
std::string ParamStr(int i) {
  if (i < 1 || i > ParamCount()) return {};
  return argumentList[static_cast<std::size_t>(i - 1)];
}

}  // namespace pc
