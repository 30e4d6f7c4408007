// The way picture frames go to the terminal during a palette fade: without
// blocking the program. A frame is written as far as the terminal takes it
// at once, the rest at the next retrace; while one is still on its way, the
// frames of the retraces in between are dropped, never queued, so a fade
// ends on time however slow the terminal is.
#pragma once

#include <chrono>
#include <string>

namespace hosts {

class FrameWire {
 public:
  // Writes through a description of its own of the terminal on `terminal`
  // (standard output), non-blocking (the shell's stays as it is). Without a
  // terminal there, frames are written whole.
  explicit FrameWire(int terminal = 1);
  ~FrameWire();
  FrameWire(const FrameWire&) = delete;
  FrameWire& operator=(const FrameWire&) = delete;

  // Writes what the terminal takes now of the frame in flight; true when
  // nothing is left of it.
  bool Idle();
  // Starts `frame` on its way; the last one must be out (Idle).
  void Send(std::string frame);
  // Waits until the frame in flight is out, or the terminal is gone.
  void Finish();
  // Waits at most until `deadline` for the terminal to take more of the
  // frame in flight, and writes what it takes; true when nothing is left.
  bool SendUntil(std::chrono::steady_clock::time_point deadline);

 private:
  int terminal_;
  int fd_ = -1;
  std::string frame_;
  std::size_t written_ = 0;
};

}  // namespace hosts
