// Keys as the terminal delivers them (curses key codes and UTF-8 characters)
// turned into the keyboard BIOS's key strokes.
#pragma once

#include <optional>

#include "platform/keyboard_bios.h"

namespace hosts {

// `code` is a curses key code when `isKey`, else a Unicode character.
// Nothing for keys the PC has no key for.
std::optional<pc::KeyStroke> KeyFromTerminal(int code, bool isKey);

}  // namespace hosts
