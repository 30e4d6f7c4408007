// The character classes of the CWI-2 code page that the default colour
// schemes and the colour editor colour alike. Every code 1-255 is in exactly
// one class; code 0 is in none.
#pragma once

#include <cstdint>

enum class CharacterClass : std::uint8_t {
  None,           // code 0
  LowerCase,      // lower-case letters, Hungarian ones included
  Capital,        // capital letters
  Punctuation,    // punctuation and signs
  Digit,          // the ten digits
  ShadeAndBlock,  // shade and block characters
  BoxDrawing,     // box-drawing characters
  Greek,          // Greek letters and mathematical signs
  Other,          // control glyphs, the blank and the signs 241-255
};

CharacterClass ClassOf(std::uint8_t code);
