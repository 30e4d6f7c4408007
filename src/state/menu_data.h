// The menu table and the state of the menu tree: the rows of every menu, the
// parent of each menu, the remembered bar position per menu, the menu shown
// and the request to leave. The menu loop, the menu box and the article
// reader share them.
#pragma once

#include <cstdint>

#include "issue_facts/menu_actions.h"
#include "issue_facts/menu_sizes.h"
#include "platform/pascal_string.h"

struct MenuEntry {
  pc::PString<issue::kTitleWidth> title;
  std::uint8_t action;  // ActionCode; 0 = nothing
  pc::PString<issue::kParameterWidth> parameter;
  std::uint8_t menuNumber;  // 0 = no menu
};

// What Enter on a row does, by the names the main loop uses.
using issue::ActionCode;
using enum issue::ActionCode;

inline constexpr int kMenuRows = issue::kTableRows;
inline constexpr int kMenus = issue::kMenus;

// Indexed from 1, as rows and menus are numbered; element 0 is unused. The
// two menu tables have room for every 8-bit menu number, so that a menu
// number taken from a parameter can never index past them; only menus 1 to
// 100 are ever filled.
extern MenuEntry MenuTable[kMenuRows + 1];
extern std::uint8_t ParentMenu[256];
extern std::uint8_t MenuCursor[256];
extern std::uint8_t CurrentMenu;
extern std::uint8_t QuitFlag;
