/*
 * Runs the reader as a child process on an X server of the test's own and hands back what it
 * logged and drew. SetUp brings up the display, then the window manager, then the folders; Start
 * has to follow, since it sets reader_ and window_, which the title, pixel and closing methods
 * use. The reader works in the folder `start` beneath folder_, so its frame log and screenshots
 * are looked for there by polling.
 */
#include "support/window/window_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "hosts/common/png_output.h"
#include "support/command_run.h"
#include "support/missing.h"

namespace testing_support {

Pixel PixelAt(const render::RgbaFrame& frame, int x, int y) {
  // Pixels lie row by row, four bytes each: in a frame 1600 wide, (2, 1) begins at byte (1600 + 2)
  // * 4 = 6408. The point must lie inside the frame.
  const std::uint8_t* p = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
  return {p[0], p[1], p[2]};
}

void WindowTest::SetUp() {
  const bool available = XvfbDisplay::Available() && XvfbDisplay::WindowManagerAvailable();
  if (!available)
    SKIP_MISSING("Xvfb, xdotool, ImageMagick's import, openbox or xprop is not installed (scripts/packages.sh)");
  display_ = std::make_unique<XvfbDisplay>(1600, 1000);
  // A failed ASSERT ends SetUp, and GoogleTest then leaves out the test body, so no test runs
  // without its display.
  ASSERT_TRUE(display_->Started()) << "Xvfb did not start";
  ASSERT_TRUE(display_->StartWindowManager()) << "openbox did not start";
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  folder_ = MakeRunFolder("window-" + name, true);
  headlessFolder_ = MakeRunFolder("window-headless-" + name, true);
}

void WindowTest::Start(const std::vector<std::string>& extra, const std::vector<std::string>& environment, int scale) {
  std::vector<std::string> arguments = {READER_BINARY, "--host=window", "--issue=" + folder_.string(),
                                        "--frame-log=frames.log"};
  if (scale > 0) arguments.push_back("--scale=" + std::to_string(scale));
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.insert(arguments.end(), {"--", "S"});
  // The child changes into this folder before it executes the reader, and exits with 126 if it is
  // missing.
  std::filesystem::create_directories(folder_ / "start");
  std::vector<std::string> settings = {"DISPLAY=" + display_->Name(), "SDL_VIDEODRIVER=x11"};
  // The caller's settings come last, so a DISPLAY or SDL_VIDEODRIVER among them replaces the one
  // above.
  settings.insert(settings.end(), environment.begin(), environment.end());
  reader_ = std::make_unique<ChildProcess>(arguments, settings, folder_ / "start", folder_ / "stderr.txt");
  window_ = display_->WaitForWindow("Quorvantine", 20);
  ASSERT_NE(window_, 0u) << "no window came; stderr: " << ReadWholeFile(folder_ / "stderr.txt");
}

std::vector<FrameLine> WindowTest::Log() const { return ReadFrameLog(folder_ / "start" / "frames.log"); }

bool WindowTest::WaitForLog(const std::function<bool(const std::vector<FrameLine>&)>& ready, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (ready(Log())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One more look after the deadline catches a line written during the last sleep.
  return ready(Log());
}

bool WindowTest::WaitForLogo() {
  return WaitForLog([](const auto& lines) { return CountFrames(lines, "13h") >= 17; });
}

bool WindowTest::WaitForText() {
  return WaitForLog([](const auto& lines) {
    const std::vector<FrameLine> frames = FramesOnly(lines);
    // The newest frame decides, so an earlier 03h followed by another mode does not count.
    return !frames.empty() && frames.back().mode == "03h";
  });
}

render::RgbaFrame WindowTest::WindowContent() {
  const XvfbDisplay::Geometry where = display_->WindowGeometry(window_);
  const render::RgbaFrame screen = display_->Screenshot(folder_);
  render::RgbaFrame content{where.width, where.height, {}};
  // Rows are copied without clipping, so a window past the right or bottom edge gives an empty
  // result: x 1000 and width 800 would need 1800 columns.
  if (screen.width < where.x + where.width || screen.height < where.y + where.height) return {};
  for (int y = 0; y < where.height; ++y) {
    const std::uint8_t* row =
        screen.pixels.data() + (static_cast<std::size_t>(where.y + y) * screen.width + where.x) * 4;
    content.pixels.insert(content.pixels.end(), row, row + where.width * 4);
  }
  return content;
}

std::string WindowTest::TitleProperty(const std::string& property) {
  const CommandRun run = RunCommand({"xprop", "-display", display_->Name(), "-id", std::to_string(window_), property});
  // The first and the last quote are taken, so quotes within the title stay in the text.
  const std::size_t open = run.out.find('"');
  const std::size_t close = run.out.rfind('"');
  if (open == std::string::npos || close == open) return run.out;
  return run.out.substr(open + 1, close - open - 1);
}

render::RgbaFrame WindowTest::HeadlessPng(const ReaderRun& run, const std::string& name) {
  render::RgbaFrame png;
  std::string error;
  EXPECT_TRUE(hosts::ReadPng((run.snapDirectory / (name + ".png")).string(), png, error)) << error;
  return png;
}

std::filesystem::path WindowTest::WaitForScreenshot(const std::vector<std::filesystem::path>& skip) {
  // A hundred looks 50 ms apart give about five seconds; after that the path is empty.
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "start"))
      if (entry.path().extension() == ".png" && std::find(skip.begin(), skip.end(), entry.path()) == skip.end())
        return entry.path();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

void WindowTest::CloseAndExpectExitZero() {
  display_->CloseWindow(window_);
  int exitCode = -1;
  ASSERT_TRUE(reader_->Wait(10, exitCode)) << "the reader still runs after its window was closed";
  EXPECT_EQ(exitCode, 0) << ReadWholeFile(folder_ / "stderr.txt");
}

}  // namespace testing_support
