/*
 * Writes frames to a terminal, where it can through a non-blocking descriptor of its own. Send
 * stores a frame and starts it, and Idle pushes on what is left and tells whether all of it is
 * out. SendUntil and Finish wait for that, with and without a deadline. Send replaces the stored
 * frame, so the one before should be finished first or its rest is lost.
 */
#include "hosts/terminal/terminal_pictures_wire.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace hosts {

FrameWire::FrameWire(int terminal) : terminal_(terminal) {
  if (isatty(terminal) == 0) return;
  const char* name = ttyname(terminal);
  // Opening the terminal anew keeps O_NONBLOCK off `terminal`, whose flags may be shared with
  // other descriptors.
  if (name != nullptr) fd_ = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

FrameWire::~FrameWire() {
  if (fd_ >= 0) close(fd_);
}

bool FrameWire::Idle() {
  while (written_ < frame_.size()) {
    const ssize_t count = write(fd_, frame_.data() + written_, frame_.size() - written_);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (count <= 0) {  // the terminal is gone: nothing more goes out
      // Counted as written, so that callers do not wait for it.
      written_ = frame_.size();
      break;
    }
    written_ += static_cast<std::size_t>(count);
  }
  frame_.clear();
  written_ = 0;
  return true;
}

void FrameWire::Send(std::string frame) {
  if (fd_ < 0) {
    for (std::size_t done = 0; done < frame.size();) {
      const ssize_t count = write(terminal_, frame.data() + done, frame.size() - done);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return;  // the terminal is gone
      done += static_cast<std::size_t>(count);
    }
    return;
  }
  frame_ = std::move(frame);
  written_ = 0;
  Idle();
}

bool FrameWire::SendUntil(std::chrono::steady_clock::time_point deadline) {
  // Tried before the clock is read, so even a past deadline gets one write.
  while (!Idle()) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const struct timespec timeout {
      static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)
    };
    struct pollfd out {
      fd_, POLLOUT, 0
    };
    if (ppoll(&out, 1, &timeout, nullptr) < 0 && errno != EINTR) return false;
    if ((out.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      frame_.clear();
      written_ = 0;
      // The frame was dropped, so nothing is left to wait for.
      return true;
    }
  }
  return true;
}

void FrameWire::Finish() {
  while (!Idle()) {
    struct pollfd out {
      fd_, POLLOUT, 0
    };
    if (poll(&out, 1, -1) < 0 && errno != EINTR) return;
    if ((out.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      frame_.clear();
      written_ = 0;
      return;
    }
  }
}

}  // namespace hosts
