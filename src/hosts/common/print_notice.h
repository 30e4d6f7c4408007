// The short notice the hosts show outside the program's screen when a
// printout has ended.
#pragma once

#include <string>

namespace hosts {

// "printing ended: N lines went out"
std::string PrintNotice(int lines);

}  // namespace hosts
