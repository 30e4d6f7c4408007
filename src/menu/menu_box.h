// The menu box: draws a menu's rows in a framed, centred box, lets the user
// move the bar, and returns on Enter or Esc.
#pragma once

#include <cstdint>

// key code (13 Enter, 27 Esc) * 2000 + the MenuTable row under the bar
// (0 when the menu has no row there).
std::int32_t ShowMenu(std::uint8_t menu);
