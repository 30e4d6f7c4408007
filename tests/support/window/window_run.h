// The real reader in a real window for the window host's tests: an Xvfb
// server of the test's own with openbox on it, the reader started from a
// folder beside a copy of the sample issue, its frame log and the window's
// pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/graphics_frame.h"
#include "support/frame_log.h"
#include "support/reader_run.h"
#include "support/window/xvfb_display.h"

namespace testing_support {

using Pixel = std::array<std::uint8_t, 3>;
Pixel PixelAt(const render::RgbaFrame& frame, int x, int y);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Starts the reader in a window (--scale=`scale` unless 0) with `extra`
  // options and the colour scheme, and waits for its window.
  void Start(const std::vector<std::string>& extra = {}, const std::vector<std::string>& environment = {},
             int scale = 2);

  std::vector<FrameLine> Log() const;
  // Polls the frame log until `ready` holds, at most `seconds`.
  bool WaitForLog(const std::function<bool(const std::vector<FrameLine>&)>& ready, double seconds = 20);
  // Waits until the logo has faded in (17 pictures of mode 13h).
  bool WaitForLogo();
  // Waits until the last picture shown is of text mode.
  bool WaitForText();

  // The window's content on the X server's screen.
  render::RgbaFrame WindowContent();
  // The window's title as xprop reads `property` (_NET_WM_NAME, WM_NAME):
  // the text between the quotes, or xprop's whole answer.
  std::string TitleProperty(const std::string& property);
  render::RgbaFrame HeadlessPng(const ReaderRun& run, const std::string& name);
  // The PNG that F12 wrote into the start folder, polled for; `skip` are
  // the ones already there.
  std::filesystem::path WaitForScreenshot(const std::vector<std::filesystem::path>& skip = {});
  void CloseAndExpectExitZero();

  std::unique_ptr<XvfbDisplay> display_;
  std::filesystem::path folder_;
  std::filesystem::path headlessFolder_;
  std::unique_ptr<ChildProcess> reader_;
  unsigned long window_ = 0;
};

}  // namespace testing_support
