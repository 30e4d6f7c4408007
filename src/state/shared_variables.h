// The two variables that start-up sets and the other parts read: which text
// memory is on display, and the last key code of the key loops.
#pragma once

#include <cstdint>

// 1: the colour adapter's text memory at B800h is on display; 2: the
// monochrome adapter's at B000h. Set once at start-up.
extern std::uint8_t VideoKind;
// The last key code read by the start-up question, the menu box and the
// colour editor; KeyHandled after an extended key has been handled.
extern std::uint8_t LastKey;
