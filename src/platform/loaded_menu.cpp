/*
 * Owns the process's one optional menu and lends out a pointer that is valid only until the menu
 * is cleared.
 */
#include "platform/loaded_menu.h"

namespace pc {
namespace {

std::optional<LoadedMenu> loaded;

}  // namespace

void SetLoadedMenu(std::optional<LoadedMenu> menu) { loaded = std::move(menu); }
const LoadedMenu* GetLoadedMenu() { return loaded ? &*loaded : nullptr; }

}  // namespace pc
