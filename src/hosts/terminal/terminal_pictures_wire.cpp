/*
 * Sends one frame at a time through frame_ and written_, the count of its bytes already out. Send
 * stores a frame and makes the first attempt, and Idle and Finish carry on from there. With no
 * descriptor of its own, Send writes straight to terminal_ and frame_ stays empty, so Idle is true
 * at once.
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
  if (name != nullptr) fd_ = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

FrameWire::~FrameWire() {
  if (fd_ >= 0) close(fd_);
}

bool FrameWire::Idle() {
  while (written_ < frame_.size()) {
    const ssize_t count = write(fd_, frame_.data() + written_, frame_.size() - written_);
    if (count < 0 && errno == EINTR) continue;
    // The terminal is full for now; written_ keeps the place, so the next call goes on mid-frame.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (count <= 0) {  // the terminal is gone: nothing more goes out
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

void FrameWire::Finish() {
  while (!Idle()) {
    struct pollfd out {
      fd_, POLLOUT, 0
    };
    // An interrupted poll leaves revents at 0, so the loop simply tries Idle again.
    if (poll(&out, 1, -1) < 0 && errno != EINTR) return;
    if ((out.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      frame_.clear();
      written_ = 0;
      return;
    }
  }
}

}  // namespace hosts
