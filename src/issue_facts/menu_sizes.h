// The sizes and limits of the menu table: how many rows and menus it holds,
// how many rows make menus and fit in one box, and the widths of a row's
// texts.
#pragma once

#include <cstddef>

namespace issue {

// Rows are numbered 1 to kTableRows; only rows 1 to kShownRows are ever part
// of a menu.
inline constexpr int kTableRows = 200;
inline constexpr int kShownRows = 100;
// Menus are numbered 1 to kMenus; menu 1 is the main menu.
inline constexpr int kMenus = 100;
inline constexpr int kMainMenu = 1;
// A menu's box fits on the screen below the title bar with at most this
// many rows.
inline constexpr int kRowsPerMenu = 20;
// A row's title and parameter, in characters (CWI-2 bytes).
inline constexpr std::size_t kTitleWidth = 60;
inline constexpr std::size_t kParameterWidth = 20;

}  // namespace issue
