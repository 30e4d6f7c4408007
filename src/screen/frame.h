// The fixed frame of the text screen: the title bar on row 1, the decorated
// background on rows 2 to 25, and the selection bar of menus and the colour
// editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "issue_facts/magazine_title.h"

// The title (CWI-2): the issue's own, from its menu file, else the
// magazine's (issue::kMagazineTitle); at most issue::kMaxTitleLength
// characters. TileText, the period of the tiled background, is the title and
// two blanks.
std::string_view TitleText();
std::string TileText();

void DrawTitleBarCentred();
void DrawTitleBarLeft();
void DrawBackground();
// XORs (HighlightXor * 16) mod 256 into the attributes of columns
// firstColumn..lastColumn of row; twice restores them.
void ToggleSelectionBar(std::uint8_t firstColumn, std::uint8_t row, std::uint8_t lastColumn);
