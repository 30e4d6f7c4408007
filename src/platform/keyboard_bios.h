// The keyboard BIOS (interrupt 16h): a buffer of (character, scan code)
// pairs. Ordinary keys carry their character; extended keys (arrows,
// function keys...) carry character 0 and their scan code. Ctrl-Break is
// the pair (0, 0).
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

// Scan codes of the extended keys, as they follow character 0.
enum ScanCode : std::uint8_t {
  kScanShiftTab = 15,
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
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
