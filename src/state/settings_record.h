// The colour table and the other settings: one static record for the run,
// zero until start-up loads or builds it.
#pragma once

#include <cstdint>

// Entries 0-255 of the colour table are the attributes of the character
// codes; six colour slots follow them.
enum ColourSlot : int {
  TileCapitalSlot = 256,
  TileLowerSlot = 257,
  TileStopSlot = 258,
  TileBlankSlot = 259,
  TitleBarSlot = 260,
  PatternSlot = 261,
};
inline constexpr int kColourTableSize = 262;

struct SettingsRecord {
  std::uint8_t ColourTable[kColourTableSize];
  std::uint8_t MonoMode;        // 0 colour scheme, else monochrome (2: not decided yet)
  std::uint8_t HighlightXor;    // selection bar: XOR of (value * 16) mod 256
  std::uint8_t MenuAlignment;   // 1 centred, else left-aligned
  std::uint8_t BackgroundMode;  // 1 tiled title, 2 shade pattern, else none
};
extern SettingsRecord Settings;
