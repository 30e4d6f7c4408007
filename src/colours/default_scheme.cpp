/*
 * Resets the colour table, highlight and menu settings to one of two built-in schemes. MonoMode
 * picks the scheme and is left unchanged, so it has to be set before BuildDefaultScheme runs.
 * Character codes get their attribute through their class, while the six slots are copied straight
 * from the scheme.
 */
#include <cstring>

#include "colours/character_classes.h"
#include "colours/settings.h"

namespace {

struct Scheme {
  std::uint8_t lowerCase, capital, punctuation, digitShadeBlock, boxDrawing, greek, other;
  // Copied by offset from TileCapitalSlot, so the order here must follow the slot numbers.
  std::uint8_t slots[6];  // TileCapitalSlot .. PatternSlot
  std::uint8_t highlightXor;
};

//                             lower capital punct digit box greek other   slots                highlight
constexpr Scheme kColourScheme{2, 10, 3, 6, 14, 12, 13, {3, 11, 10, 11, 11, 9}, 5};
constexpr Scheme kMonoScheme{7, 15, 7, 8, 15, 8, 8, {15, 7, 15, 8, 15, 8}, 7};

// Maps a class to its attribute in the scheme; digits share theirs with the shade and block
// characters, and None gives 0.
std::uint8_t AttributeOf(const Scheme& scheme, CharacterClass characterClass) {
  switch (characterClass) {
    case CharacterClass::LowerCase:
      return scheme.lowerCase;
    case CharacterClass::Capital:
      return scheme.capital;
    case CharacterClass::Punctuation:
      return scheme.punctuation;
    case CharacterClass::Digit:
    case CharacterClass::ShadeAndBlock:
      return scheme.digitShadeBlock;
    case CharacterClass::BoxDrawing:
      return scheme.boxDrawing;
    case CharacterClass::Greek:
      return scheme.greek;
    case CharacterClass::Other:
      return scheme.other;
    case CharacterClass::None:
      break;
  }
  return 0;
}

}  // namespace

void BuildDefaultScheme() {
  std::memset(Settings.ColourTable, 0, sizeof Settings.ColourTable);
  const Scheme& scheme = Settings.MonoMode == 0 ? kColourScheme : kMonoScheme;
  // A code of class Capital gets 10 in the colour scheme and 15 in the mono one.
  for (int code = 1; code <= 255; ++code)
    Settings.ColourTable[code] = AttributeOf(scheme, ClassOf(static_cast<std::uint8_t>(code)));
  for (int slot = 0; slot < 6; ++slot) Settings.ColourTable[TileCapitalSlot + slot] = scheme.slots[slot];
  Settings.ColourTable[0] = 0;
  Settings.HighlightXor = scheme.highlightXor;
  Settings.MenuAlignment = 1;
  Settings.BackgroundMode = 1;
}
