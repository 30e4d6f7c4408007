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

// Scan codes of the extended keys.
enum ScanCode : std::uint8_t {
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanF11 = 133,
  kScanF12 = 134,
};

}  // namespace hosts
