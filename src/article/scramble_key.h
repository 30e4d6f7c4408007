// The one-byte key that article files are scrambled with: each stored
// character is the plain character XOR this key. The reader and the
// authoring tool both take it from here.
#pragma once

#include <cstdint>

// With 6, the only plain codes that would scramble to 10, 13 or 26 (line
// feed, carriage return and Ctrl-Z, which end a line or the file) are 12, 11
// and 28: the control-code glyphs of the female and male signs and the right
// angle, which no Hungarian text uses.
inline constexpr std::uint8_t ScrambleKey = 0x06;
