// The window host's program side: the pc::Host the program runs on, on a
// thread of its own. It hands pictures to the window's event loop and takes
// the window's keys, through the Exchange.
#pragma once

#include <cstdint>

#include "hosts/common/display_capture.h"
#include "hosts/window/window_exchange.h"
#include "platform/host.h"

namespace hosts {

class WindowProgramHost final : public pc::Host {
 public:
  // `wake` tells the window's event loop that something waits for it.
  WindowProgramHost(Exchange& exchange, Clock::time_point start, void (*wake)())
      : exchange_(exchange), start_(start), wake_(wake) {}

  void WaitForKey() override;
  double ClockSeconds() override { return SecondsSince(start_); }
  void WaitUntil(double seconds) override;

  // The palette and frame the program set since the last retrace go out
  // with this one (or with the next frame, on the adapter without retrace);
  // before a mode set, the old mode's last picture does.
  void Retrace() override { Publish(true); }
  void DisplayFrame() override { Publish(true); }
  void ModeSetting() override { Publish(true); }

 private:
  void Publish(bool everyStep = false);

  Exchange& exchange_;
  Clock::time_point start_;
  void (*wake_)();
  DisplayCapture capture_;
  DisplayCapture last_;
  bool published_ = false;
  std::uint64_t dueFrame_ = 0;
};

}  // namespace hosts
