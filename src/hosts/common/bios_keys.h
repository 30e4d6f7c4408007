// The keys of the PC keyboard by name, as the keyboard BIOS delivers them:
// the one table that every host translates its input into.
#pragma once

#include <optional>
#include <string_view>

#include "platform/keyboard_bios.h"

namespace hosts {

struct NamedKey {
  std::string_view name;
  pc::KeyStroke key;
};

// Enter, Esc, Space, Tab, Backspace, the cursor block, Ins, Del, F1-F12,
// ShiftTab and CtrlBreak.
std::optional<pc::KeyStroke> KeyByName(std::string_view name);

// The key stroke that types character `code`: the code with the scan code of
// its key on the US keyboard (Ctrl with a letter for 1-26, Ctrl-2 for 0); 0 for codes that
// no key of it types, such as the Hungarian letters.
pc::KeyStroke KeyOfCharacter(std::uint8_t code);

// The key stroke of a typed character: ASCII as KeyOfCharacter, the letters
// beyond ASCII by their CWI-2 code (ő is 147, ű 150). Nothing for
// characters with no CWI-2 code, nor for the glyphs that stand for control
// codes, which are not keys.
std::optional<pc::KeyStroke> KeyOfTypedCharacter(char32_t character);

}  // namespace hosts
