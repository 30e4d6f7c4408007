// The fixed frame of the text screen: the title bar on row 1, the decorated
// background on rows 2 to 25, and the selection bar of menus and the colour
// editor.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "issue_facts/magazine_title.h"

// The magazine's title, and the period of the tiled background: the title
// and two blanks.
inline constexpr std::string_view TitleText = issue::kMagazineTitle;
inline constexpr std::array<char, TitleText.size() + 2> kTileChars = [] {
  std::array<char, TitleText.size() + 2> tile{};
  tile.fill(' ');
  for (std::size_t i = 0; i < TitleText.size(); ++i) tile[i] = TitleText[i];
  return tile;
}();
inline constexpr std::string_view TileText{kTileChars.data(), kTileChars.size()};

void DrawTitleBarCentred();
void DrawTitleBarLeft();
void DrawBackground();
// XORs (HighlightXor * 16) mod 256 into the attributes of columns
// firstColumn..lastColumn of row; twice restores them.
void ToggleSelectionBar(std::uint8_t firstColumn, std::uint8_t row, std::uint8_t lastColumn);
