/*
 * Passes pictures from the program's thread to the window's event loop and keys the other way.
 * Publish queues a changed picture under the exchange's mutex and then wakes the loop; both waits
 * block on the exchange's condition variable, and end the run once `closing` is set.
 */
#include "hosts/window/window_program_host.h"

#include <algorithm>

#include "hosts/common/print_notice.h"
#include "platform/keyboard_bios.h"
#include "platform/printer.h"
#include "render/pixel_renderer.h"

namespace hosts {

void WindowProgramHost::WaitForKey() {
  Publish();
  if (const int lines = pc::TakePrintedLines(); lines > 0) {
    {
      std::lock_guard lock(exchange_.mutex);
      exchange_.notice = PrintNotice(lines);
    }
    wake_();
  }
  std::unique_lock lock(exchange_.mutex);
  exchange_.changed.wait(lock, [this] { return exchange_.closing || !exchange_.keys.empty(); });
  if (exchange_.closing) {
    // EndRun must not come back here: the lock is released and the key queue may be empty.
    lock.unlock();
    pc::EndRun(0);
  }
  const pc::KeyStroke key = exchange_.keys.front();
  exchange_.keys.pop_front();
  lock.unlock();
  pc::PushKey(key);
}

void WindowProgramHost::WaitUntil(double seconds) {
  std::unique_lock lock(exchange_.mutex);
  // Only closing cuts the wait short; a key that arrives meanwhile stays queued.
  exchange_.changed.wait_until(lock, TimeOf(start_, seconds), [this] { return exchange_.closing; });
  if (exchange_.closing) {
    lock.unlock();
    pc::EndRun(0);
  }
}

void WindowProgramHost::Publish(bool everyStep) {
  capture_.Capture();
  if (published_ && capture_ == last_) return;
  // With no earlier step still due, three steps published during frame 100 are due at 100, 101 and
  // 102.
  const std::uint64_t now = render::DisplayFrameAt(ClockSeconds());
  // A fade's steps are one display frame apart at least; any other
  // picture is due at once.
  const std::uint64_t due = published_ && everyStep ? std::max(now, dueFrame_ + 1) : now;
  // Never moves back, so a step after an immediate picture still follows the steps before it.
  dueFrame_ = std::max(dueFrame_, due);
  last_ = capture_;
  published_ = true;
  {
    std::lock_guard lock(exchange_.mutex);
    exchange_.pictures.push_back({capture_, due, everyStep});
    if (exchange_.pictures.size() > kMostPicturesWaiting) exchange_.pictures.pop_front();
  }
  wake_();
}

}  // namespace hosts
