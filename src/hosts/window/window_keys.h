// Keys of the window (SDL key events and typed text) turned into the
// keyboard BIOS's key strokes, through the table all hosts share.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard_bios.h"

namespace hosts {

// What the host does with a key itself; the program never sees these.
// Shift+F12 saves the picture as shown (F12 with --screenshot-aspect too).
enum class HostKey { None, CopyText, Screenshot, ScreenshotAsShown, ToggleFullscreen };
HostKey HostKeyOf(SDL_Keycode key, std::uint16_t modifiers);

// A key press that types no text: the cursor block, Enter, Esc, Backspace,
// Tab, the function keys, Ctrl with a letter, Ctrl-Break. Nothing for keys
// that type text (they come as text input) and keys the PC has no key for.
std::optional<pc::KeyStroke> KeyFromWindow(SDL_Keycode key, std::uint16_t modifiers);

// Typed text (UTF-8) as key strokes: ASCII, and the letters beyond it by
// their CWI-2 code; characters with no code are left out.
std::vector<pc::KeyStroke> KeysOfText(std::string_view utf8);

}  // namespace hosts
