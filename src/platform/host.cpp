#include "platform/host.h"

namespace pc {
namespace {

// Without a host no key ever comes: the run ends as if the keys ran out.
class NullHost final : public Host {
 public:
  void WaitForKey() override { EndRun(3); }
  double ClockSeconds() override { return now_; }
  void WaitUntil(double seconds) override {
    if (seconds > now_) now_ = seconds;
  }

 private:
  double now_ = 0;
};

NullHost nullHost;
Host* current = &nullHost;

}  // namespace

Host& CurrentHost() { return *current; }
void SetHost(Host* host) { current = host != nullptr ? host : &nullHost; }

void EndRun(int exitCode) { throw RunEnded{exitCode, false}; }
void EndProgram(int exitCode) { throw RunEnded{exitCode, true}; }

RunOutcome RunToEnd(const std::function<int()>& run) {
  try {
    return {false, run()};
  } catch (const RunEnded& end) {
    return {!end.byProgram, end.exitCode};
  }
}

}  // namespace pc
