// The X server stretches the picture onto the window where it has the
// RENDER extension; on a server without it the window host stretches the
// picture into SDL's window surface itself. The same reader on two Xvfb
// servers, one of each kind, shows the same pixels: the logo and the menu,
// at a scale where the server stretches both axes, one where it stretches
// only the columns (400 text lines in 1620), on the monochrome adapter and
// with square pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/frame_log.h"
#include "support/missing.h"
#include "support/reader_run.h"
#include "support/window/xvfb_display.h"

namespace {

using testing_support::ChildProcess;
using testing_support::XvfbDisplay;

struct RenderCase {
  const char* name;
  int scale;
  std::vector<std::string> options;
};
void PrintTo(const RenderCase& test, std::ostream* out) { *out << test.name; }

// One reader in a window on an Xvfb server of its own.
struct Side {
  std::unique_ptr<XvfbDisplay> display;
  std::filesystem::path folder;
  std::unique_ptr<ChildProcess> reader;
  unsigned long window = 0;

  std::vector<testing_support::FrameLine> Frames() const {
    return testing_support::FramesOnly(testing_support::ReadFrameLog(folder / "start" / "frames.log"));
  }
  // Polls the frame log until the picture shown last is of `mode`, after
  // at least `pictures` pictures.
  bool WaitForMode(const std::string& mode, std::size_t pictures) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      const auto frames = Frames();
      if (frames.size() >= pictures && frames.back().mode == mode) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }
  // The window's pixels as the server's screen has them.
  render::RgbaFrame Content() const {
    const XvfbDisplay::Geometry where = display->WindowGeometry(window);
    const render::RgbaFrame screen = display->Screenshot(folder);
    render::RgbaFrame content{where.width, where.height, {}};
    if (where.x < 0 || where.y < 0 || screen.width < where.x + where.width || screen.height < where.y + where.height)
      return {};
    for (int y = 0; y < where.height; ++y) {
      const std::uint8_t* row =
          screen.pixels.data() + (static_cast<std::size_t>(where.y + y) * screen.width + where.x) * 4;
      content.pixels.insert(content.pixels.end(), row, row + where.width * 4);
    }
    return content;
  }
};

class WindowWithAndWithoutRender : public testing::TestWithParam<RenderCase> {
 protected:
  void SetUp() override {
    if (!XvfbDisplay::Available())
      SKIP_MISSING("Xvfb, xdotool or ImageMagick's import is not installed (scripts/packages.sh)");
  }

  void Start(Side& side, const std::string& name, const std::vector<std::string>& serverOptions) {
    side.display = std::make_unique<XvfbDisplay>(2400, 1800, serverOptions);
    ASSERT_TRUE(side.display->Started()) << "Xvfb did not start";
    side.folder = testing_support::MakeRunFolder(std::string("window-render-") + GetParam().name + "-" + name, true);
    std::filesystem::create_directories(side.folder / "start");
    std::vector<std::string> arguments = {READER_BINARY, "--host=window", "--issue=" + side.folder.string(),
                                          "--frame-log=frames.log", "--scale=" + std::to_string(GetParam().scale)};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.insert(arguments.end(), {"--", "S"});
    side.reader = std::make_unique<ChildProcess>(
        arguments, std::vector<std::string>{"DISPLAY=" + side.display->Name(), "SDL_VIDEODRIVER=x11"},
        side.folder / "start", side.folder / "stderr.txt");
    side.window = side.display->WaitForWindow("Quorvantine", 20);
    ASSERT_NE(side.window, 0u) << "no window came";
  }

  // Polls `other`'s window until it shows `expected` (the text mode's
  // cursor blinks on each at its own phase).
  static bool Shows(const Side& other, const render::RgbaFrame& expected) {
    for (int attempt = 0; attempt < 60; ++attempt) {
      const render::RgbaFrame content = other.Content();
      if (content.width == expected.width && content.pixels == expected.pixels) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return false;
  }

  // Once both show `mode` after `pictures` pictures, the client's window
  // shows the server's pixels.
  static void ExpectSamePixels(const Side& server, const Side& client, const std::string& mode, std::size_t pictures,
                               const char* what) {
    ASSERT_TRUE(server.WaitForMode(mode, pictures));
    ASSERT_TRUE(client.WaitForMode(mode, pictures));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const render::RgbaFrame expected = server.Content();
    ASSERT_FALSE(expected.pixels.empty());
    EXPECT_TRUE(Shows(client, expected)) << what;
  }
};

TEST_P(WindowWithAndWithoutRender, BothServersShowTheSamePixels) {
  Side server, client;
  ASSERT_NO_FATAL_FAILURE(Start(server, "server", {}));
  ASSERT_NO_FATAL_FAILURE(Start(client, "client", {"-extension", "RENDER"}));
  // The logo, faded in: 17 pictures.
  ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(server, client, "13h", 17, "the logo"));
  server.display->SendKeys(server.window, {"Return"});
  client.display->SendKeys(client.window, {"Return"});
  ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(server, client, "03h", 18, "the menu"));
  for (Side* side : {&server, &client}) {
    side->display->CloseWindow(side->window);
    int exitCode = -1;
    EXPECT_TRUE(side->reader->Wait(20, exitCode));
    EXPECT_EQ(exitCode, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowWithAndWithoutRender,
                         testing::Values(RenderCase{"ScaleTwo", 2, {}}, RenderCase{"ScaleThree", 3, {}},
                                         RenderCase{"Monochrome", 2, {"--adapter=mono"}},
                                         RenderCase{"SquarePixels", 2, {"--aspect=square"}}),
                         [](const testing::TestParamInfo<RenderCase>& test) { return std::string(test.param.name); });

}  // namespace
