// The menu table and the state of the menu tree: the rows of every menu, the
// parent of each menu, the remembered bar position per menu, the menu shown
// and the request to leave. The menu loop, the menu box and the article
// reader share them.
#pragma once

#include <cstdint>

#include "platform/pascal_string.h"

struct MenuEntry {
  pc::PString<60> title;
  std::uint8_t action;  // ActionCode; 0 = nothing
  pc::PString<20> parameter;
  std::uint8_t menuNumber;  // 0 = no menu
};

// What Enter on a row does.
enum ActionCode : std::uint8_t {
  ShowArticleAction = 1,
  LeaveProgramAction = 2,
  ColourEditorAction = 3,
  LoadSettingsAction = 4,
  SaveSettingsAction = 5,
  ShowPictureAction = 6,
  IllustratedArticleAction = 7,
  GoToMenuAction = 8,
  MenuAlignmentAction = 9,
  BackgroundModeAction = 10,
  DefaultSettingsAction = 11,
  ShowStoryAction = 12,
};

inline constexpr int kMenuRows = 200;
inline constexpr int kMenus = 100;

// Indexed from 1, as rows and menus are numbered; element 0 is unused. The
// two menu tables have room for every 8-bit menu number, so that a menu
// number taken from a parameter can never index past them; only menus 1 to
// 100 are ever filled.
extern MenuEntry MenuTable[kMenuRows + 1];
extern std::uint8_t ParentMenu[256];
extern std::uint8_t MenuCursor[256];
extern std::uint8_t CurrentMenu;
extern std::uint8_t QuitFlag;
