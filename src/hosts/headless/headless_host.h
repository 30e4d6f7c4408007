// The headless host: keys from a script, snapshots of the display, virtual
// time. Nothing is shown; no wait ever sleeps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "hosts/headless/key_script.h"
#include "platform/host.h"

namespace hosts {

class HeadlessHost final : public pc::Host {
 public:
  HeadlessHost(KeyScript script, std::optional<std::string> snapDirectory);

  void WaitForKey() override;
  double ClockSeconds() override { return now_; }
  void WaitUntil(double seconds) override;
  void Bell() override { ++bells_; }

  // The program ended by itself: the snapshot "exit".
  void ProgramEnded();

 private:
  void Snapshot(const std::string& name);

  KeyScript script_;
  std::size_t next_ = 0;
  std::optional<std::string> snapDirectory_;
  double now_ = 0;
  int bells_ = 0;
};

}  // namespace hosts
