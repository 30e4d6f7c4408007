// The BIOS timer (interrupt 1Ah, function 00h): the tick count that the
// timer interrupt raises 1193182 / 65536 times a second (about 18.2 Hz, a
// tick every 54.9 ms). Here it follows the host's display clock from power-on
// (clock 0) and does not roll over at midnight.
#pragma once

#include <cstdint>

namespace pc {

constexpr double kTimerTicksPerSecond = 1193182.0 / 65536.0;

std::uint32_t ReadTimerTicks();

}  // namespace pc
