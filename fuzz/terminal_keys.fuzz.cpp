// The terminal host's key decoding on whatever curses hands over: records
// of five bytes, a flag (curses key code or character) and the 32-bit
// value, as wget_wch delivers them. Every key must be one the PC keyboard
// gives, characters must arrive as their own codes, and no input may pose
// as Ctrl-Break.
#include "hosts/terminal/terminal_keys.h"

#include <curses.h>

#include <cstring>

#include "code_page/cwi2.h"
#include "fuzz_host.h"
#include "hosts/common/bios_keys.h"

namespace {

bool IsNamedKey(const pc::KeyStroke& key) {
  static const char* const names[] = {"Enter", "Backspace", "Up",  "Down", "Left", "Right", "Home",    "End", "PgUp",
                                      "PgDn",  "Ins",       "Del", "F1",   "F2",   "F3",    "F4",      "F5",  "F6",
                                      "F7",    "F8",        "F9",  "F10",  "F11",  "F12",   "ShiftTab"};
  for (const char* name : names) {
    const pc::KeyStroke named = *hosts::KeyByName(name);
    if (named.character == key.character && named.scanCode == key.scanCode) return true;
  }
  return false;
}

void CheckKey(int code, bool isKey) {
  const std::optional<pc::KeyStroke> key = hosts::KeyFromTerminal(code, isKey);
  if (!key) {
    // Every ASCII character is a key of the PC.
    Check(isKey || code < 0 || code >= 128, "ASCII characters are keys");
    return;
  }
  Check(key->character != 0 || key->scanCode != 0, "no terminal input poses as Ctrl-Break");
  if (isKey) {
    Check(IsNamedKey(*key), "curses keys are keys of the PC's keyboard");
    return;
  }
  if (code == 10) {
    Check(key->character == 13, "line feed is Enter");
  } else if (code == 127) {
    Check(key->character == 8, "DEL is Backspace");
  } else if (code >= 0 && code < 128) {
    Check(key->character == code, "an ASCII character arrives as its own code");
  } else {
    Check(key->character >= 128 && key->scanCode == 0, "other characters arrive as CWI-2 letters");
    Check(cwi2::Glyph(key->character) == static_cast<char32_t>(code), "the letter is the character typed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i + 5 <= size; i += 5) {
    std::int32_t value = 0;
    std::memcpy(&value, data + i + 1, 4);
    const bool isKey = (data[i] & 1) != 0;
    // Curses key codes lie from KEY_MIN up; small values reach them more often.
    if (isKey && (data[i] & 2) != 0) value = KEY_MIN + (value & 0x1FF);
    CheckKey(value, isKey);
  }
  return 0;
}
