/*
 * Words the notice, with the singular for exactly one line.
 */
#include "hosts/common/print_notice.h"

namespace hosts {

std::string PrintNotice(int lines) {
  return "printing ended: " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + " went out";
}

}  // namespace hosts
