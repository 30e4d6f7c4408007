/*
 * Turns the host's clock into a 32-bit tick count.
 */
#include "platform/timer_bios.h"

#include <cmath>

#include "platform/host.h"

namespace pc {

std::uint32_t ReadTimerTicks() {
  const double seconds = CurrentHost().ClockSeconds();
  if (!(seconds > 0)) return 0;
  // Reduced modulo 2^32 first, since converting a larger double would be undefined.
  return static_cast<std::uint32_t>(std::fmod(std::floor(seconds * kTimerTicksPerSecond), 4294967296.0));
}

}  // namespace pc
