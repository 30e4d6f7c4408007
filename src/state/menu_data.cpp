/*
 * Defines the storage of the shared menu state; CurrentMenu and QuitFlag start at 0.
 */
#include "state/menu_data.h"

MenuEntry MenuTable[kMenuRows + 1];
std::uint8_t ParentMenu[256];
std::uint8_t MenuCursor[256];
std::uint8_t CurrentMenu = 0;
std::uint8_t QuitFlag = 0;
