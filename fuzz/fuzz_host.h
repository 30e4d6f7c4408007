// The host of the fuzz targets: virtual time, and a fixed key each time the
// program waits for one. The targets check what the program showed then.
#pragma once

#include <cstdlib>
#include <functional>

#include "platform/host.h"
#include "platform/keyboard_bios.h"

class FuzzHost final : public pc::Host {
 public:
  // Pushes `key`; a program that asks more than `maxWaits` times is broken
  // (it would hang on a real keyboard with no more keys): the target aborts.
  void WaitForKey() override;
  double ClockSeconds() override { return now; }
  void WaitUntil(double seconds) override {
    if (seconds > now) now = seconds;
  }
  void Retrace() override { ++retraces; }

  // Called at every wait, before the key is pushed.
  std::function<void()> onWait;
  pc::KeyStroke key{27, 0x01};  // Esc
  int maxWaits = 1;
  int waits = 0;
  int retraces = 0;
  double now = 0;
};

// Aborts with a message: a broken invariant is a finding like a crash.
[[noreturn]] void Broken(const char* what);
inline void Check(bool holds, const char* what) {
  if (!holds) Broken(what);
}
// The same where the check's line says enough: a plain abort.
inline void Check(bool holds) {
  if (!holds) std::abort();
}
