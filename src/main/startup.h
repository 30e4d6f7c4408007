// Start-up, display detection and shutdown: the program's entry and exit.
#pragma once

#include <cstdint>

// 1: the colour adapter's text memory at B800h is on display; 2: the
// monochrome adapter's at B000h. Set once at start-up.
extern std::uint8_t VideoKind;
// The last key code read by the start-up question, the menu box and the
// colour editor; 254 after an extended key has been handled.
extern std::uint8_t LastKey;

void HideCursor();
void ShowCursor();
