// The fixed frame of the text screen: the title bar on row 1, the decorated
// background on rows 2 to 25, and the selection bar of menus and the colour
// editor.
#pragma once

#include <cstdint>
#include <string_view>

// The magazine's title, and the period of the tiled background.
inline constexpr std::string_view TitleText = "Quorvantine VII.";
inline constexpr std::string_view TileText = "Quorvantine VII.  ";

void DrawTitleBarCentred();
void DrawTitleBarLeft();
void DrawBackground();
// XORs (HighlightXor * 16) mod 256 into the attributes of columns
// firstColumn..lastColumn of row; twice restores them.
void ToggleSelectionBar(std::uint8_t firstColumn, std::uint8_t row, std::uint8_t lastColumn);
