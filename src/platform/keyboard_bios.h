// The keyboard BIOS (interrupt 16h): a buffer of (character, scan code)
// pairs. Ordinary keys carry their character; extended keys (arrows,
// function keys...) carry character 0 and their scan code. Ctrl-Break is
// the pair (0, 0).
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

struct KeyStroke {
  std::uint8_t character;
  std::uint8_t scanCode;
};

// Hosts put keys into the buffer.
void PushKey(KeyStroke key);
bool KeyBufferEmpty();

// The run-time library's key read: blocks until a key is there (asking the
// host to show the display and wait), returns its character; for an extended
// key it returns 0 and keeps the scan code for the next call.
std::uint8_t ReadKey();
// The scan code that the next ReadKey will return, after it returned 0.
std::optional<std::uint8_t> PendingScanCode();

void ResetKeyboard();

}  // namespace pc
