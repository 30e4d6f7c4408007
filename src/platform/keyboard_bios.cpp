/*
 * Queues keys first in, first out and hands them out a byte at a time, asking the current host for
 * more when nothing is left.
 */
#include "platform/keyboard_bios.h"

#include <deque>
#include <optional>

#include "platform/host.h"

namespace pc {
namespace {

std::deque<KeyStroke> buffer;
std::optional<std::uint8_t> pendingScanCode;

}  // namespace

void PushKey(KeyStroke key) { buffer.push_back(key); }
bool KeyBufferEmpty() { return buffer.empty() && !pendingScanCode; }

std::uint8_t ReadKey() {
  if (pendingScanCode) {
    const std::uint8_t scan = *pendingScanCode;
    pendingScanCode.reset();
    return scan;
  }
  while (buffer.empty()) CurrentHost().WaitForKey();
  const KeyStroke key = buffer.front();
  buffer.pop_front();
  // The scan code goes out before any later key: (0, 72) reads as 0, then 72. A pending 0 still
  // counts, so Ctrl-Break reads as 0 twice.
  if (key.character == 0) pendingScanCode = key.scanCode;
  return key.character;
}

std::optional<std::uint8_t> PendingScanCode() { return pendingScanCode; }

void ResetKeyboard() {
  buffer.clear();
  pendingScanCode.reset();
}

}  // namespace pc
