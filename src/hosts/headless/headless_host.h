// The headless host: keys from a script, snapshots of the display, virtual
// time. Nothing is shown; no wait ever sleeps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "hosts/headless/frame_log.h"
#include "hosts/headless/key_script.h"
#include "platform/host.h"
#include "render/pixel_renderer.h"

namespace hosts {

class HeadlessHost final : public pc::Host {
 public:
  HeadlessHost(KeyScript script, std::optional<std::string> snapDirectory);

  // Each snapshot also as NAME.png (--snap-png), a monochrome display in
  // `phosphor`.
  void SnapPngs(render::Phosphor phosphor) { pngPhosphor_ = phosphor; }

  void WaitForKey() override;
  double ClockSeconds() override { return now_; }
  void WaitUntil(double seconds) override;
  void Bell() override { ++bells_; }
  void Retrace() override { frameLog_.Retrace(now_); }

  // Starts the frame log (--frame-log); false when the file cannot be made.
  bool LogFramesTo(const std::string& path) { return frameLog_.Open(path); }

  // The program ended by itself: the snapshot "exit".
  void ProgramEnded();

  // Whether a snapshot could not be written.
  bool SnapshotFailed() const { return snapshotFailed_; }

 private:
  void Snapshot(const std::string& name);

  KeyScript script_;
  std::size_t next_ = 0;
  std::optional<std::string> snapDirectory_;
  double now_ = 0;
  int bells_ = 0;
  bool snapshotFailed_ = false;
  FrameLog frameLog_;
  std::optional<render::Phosphor> pngPhosphor_;
};

}  // namespace hosts
