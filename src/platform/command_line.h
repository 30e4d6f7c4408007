// The program's command line as DOS hands it over: a count and the arguments.
#pragma once

#include <string>
#include <vector>

namespace pc {

void SetCommandLine(std::vector<std::string> arguments);
int ParamCount();
// Argument i, counted from 1; empty when there is no such argument.
std::string ParamStr(int i);

}  // namespace pc
