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

// The host's keys, named in the title bar for a few seconds at start.
inline constexpr std::string_view kHostKeysHint = "F11 copies the text, F12 saves a picture, Alt+Enter: full screen";

// The mouse wheel moves as the cursor keys do: a notch away from the user
// (positive `notches`, or negative when the system flips the wheel) is Up,
// one towards the user Down. Nothing for a sideways move.
std::vector<pc::KeyStroke> KeysOfWheel(int notches, bool flipped);

// A key press that types no text: the cursor block, Enter, Esc, Backspace,
// Tab, the function keys, Ctrl with a letter, Ctrl-Break. Nothing for keys
// that type text (they come as text input) and keys the PC has no key for.
std::optional<pc::KeyStroke> KeyFromWindow(SDL_Keycode key, std::uint16_t modifiers);

// Typed text (UTF-8) as key strokes: ASCII, and the letters beyond it by
// their CWI-2 code; characters with no code are left out.
std::vector<pc::KeyStroke> KeysOfText(std::string_view utf8);

}  // namespace hosts
