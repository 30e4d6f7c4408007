// What the window host's two threads share: the program's pictures and the
// window's keys, and the clock both count display frames by.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "hosts/common/display_capture.h"
#include "platform/keyboard_bios.h"

namespace hosts {

using Clock = std::chrono::steady_clock;

// A copy of the display, to be shown from display frame `dueFrame` on.
// A step of a fade (a retrace's frame, a frame of the adapter without
// retrace, the last picture before a mode set) is shown for a frame of its
// own; any other picture is skipped when a newer one is due by the time its
// frame comes, so the window never falls behind the keys.
struct Picture {
  DisplayCapture display;
  std::uint64_t dueFrame = 0;
  bool everyStep = false;
};

// More pictures than this waiting means the window is not being drawn
// (hidden, or the system is stalled): the oldest are dropped.
constexpr std::size_t kMostPicturesWaiting = 64;

// What the program's thread and the event loop share, under `mutex`.
struct Exchange {
  std::mutex mutex;
  std::condition_variable changed;  // keys came, or the window closed
  std::deque<Picture> pictures;
  std::deque<pc::KeyStroke> keys;
  std::string notice;  // for the title: a printout has ended
  bool closing = false;
  bool programDone = false;
  int exitCode = 0;
};

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline Clock::time_point TimeOf(Clock::time_point start, double seconds) {
  return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace hosts
