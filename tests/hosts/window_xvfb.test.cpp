// The real reader in a real window (SDL2 on an Xvfb server of the test's
// own), read back from the X server's screen: the logo fades in and out in
// 16 frames each, shows the PCX file's pixels through its palette at 4:3;
// the menu is the headless PNG snapshot scaled, with the title bar in the
// console font's glyphs and the colour table's colours; closing exits 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/png_output.h"
#include "render/pc_colours.h"
#include "support/pillow_pictures.h"
#include "support/reader_run.h"
#include "support/window/console_font.h"
#include "support/window/window_run.h"

namespace {

using testing_support::CountFrames;
using testing_support::FrameLine;
using testing_support::Pixel;
using testing_support::PixelAt;

constexpr int kScale = 2;

Pixel Rgb(render::Rgb rgb) { return {rgb.red, rgb.green, rgb.blue}; }

class WindowInXvfb : public testing_support::WindowTest {
 protected:
  // The logo's 320 x 200 pixels as Pillow decodes the PCX file, in
  // their palette colours at the DAC's 6 bits.
  render::RgbaFrame LogoAtFullLevel() {
    const std::optional<testing_support::PillowPicture> decoded =
        testing_support::PillowIndexed(folder_ / "GFX" / "LOGO7.PCX");
    if (!decoded || decoded->width != 320 || decoded->height != 200) return {};
    render::RgbaFrame logo{320, 200, {}};
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const int entry = decoded->Index(x, y);
        for (int component = 0; component < 3; ++component)
          logo.pixels.push_back(render::DacLevelTo8Bits(decoded->PaletteLevel(entry, component) >> 2));
        logo.pixels.push_back(0xFF);
      }
    return logo;
  }

  static std::string Where(const std::optional<std::pair<int, int>>& pixel) {
    return pixel ? std::to_string(pixel->first) + "," + std::to_string(pixel->second) : "";
  }

  // The first pixel of `picture` that the window does not show where the
  // middle of its share of a `width` x `height` area lies; nothing when all
  // are shown.
  static std::optional<std::pair<int, int>> FirstUnshownPixel(const render::RgbaFrame& window,
                                                              const render::RgbaFrame& picture, int width, int height) {
    if (window.width < width || window.height < height) return {{-1, -1}};
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const int windowX = static_cast<int>((x + 0.5) * width / picture.width);
        const int windowY = static_cast<int>((y + 0.5) * height / picture.height);
        if (PixelAt(window, windowX, windowY) != PixelAt(picture, x, y)) return {{x, y}};
      }
    return std::nullopt;
  }

  // The first pixel (x, y) where the window differs from `expected` scaled
  // by 2, or nothing when they are equal.
  static std::optional<std::pair<int, int>> FirstDifference(const render::RgbaFrame& window,
                                                            const render::RgbaFrame& expected) {
    if (window.width != expected.width * kScale || window.height != expected.height * kScale) return {{-1, -1}};
    for (int y = 0; y < window.height; ++y)
      for (int x = 0; x < window.width; ++x)
        if (PixelAt(window, x, y) != PixelAt(expected, x / kScale, y / kScale)) return {{x, y}};
    return std::nullopt;
  }

  // Polls until the window shows `expected` scaled; the last content read.
  bool WaitForPicture(const render::RgbaFrame& expected, render::RgbaFrame& last, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
      last = WindowContent();
      if (!FirstDifference(last, expected)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }
};

TEST_F(WindowInXvfb, TheTitleBarNamesTheProgramAndClosingTheWindowExitsZero) {
  Start();
  EXPECT_NE(display_->WindowTitle(window_).find("reader"), std::string::npos) << display_->WindowTitle(window_);
  // Closed while the logo waits for its key.
  ASSERT_TRUE(WaitForLogo());
  CloseAndExpectExitZero();
}

// Closing the window makes SDL wake its own event loop through its second
// connection to the server; here the server gets that wake-up only after
// the window is destroyed, and its error about the gone window must not end
// the reader.
TEST_F(WindowInXvfb, AWakeUpThatComesAfterTheWindowIsGoneLeavesTheExitCodeZero) {
  std::vector<std::string> environment = {std::string("LD_PRELOAD=") + LATE_WAKE_UPS_LIBRARY};
#if defined(READER_SANITIZED)
  // The preloaded library comes before the sanitizer's runtime.
  environment.push_back("ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0");
#endif
  Start({}, environment);
  ASSERT_TRUE(WaitForLogo());
  CloseAndExpectExitZero();
}

TEST_F(WindowInXvfb, TheEndOfAPrintoutIsToldInTheTitleBar) {
  Start({"--printer=printout.txt", "--printer-encoding=utf8"});
  ASSERT_TRUE(WaitForLogo());
  display_->SendKeys(window_, {"space", "Down", "Return", "p"});
  std::string title;
  for (int tries = 0; tries < 200 && title.find("printing ended") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    title = display_->WindowTitle(window_);
  }
  const std::string printed = testing_support::ReadWholeFile(folder_ / "start" / "printout.txt");
  const auto lines = std::count(printed.begin(), printed.end(), '\n');
  EXPECT_GT(lines, 20);
  EXPECT_NE(title.find("Quorvantine VII. \u2014 printing ended: " + std::to_string(lines) + " lines went out"),
            std::string::npos)
      << title;
  CloseAndExpectExitZero();
}

// Each fade shows 16 distinct pictures: levels 1 to 16 in, 15 to 0 out,
// the fade-out the fade-in backwards, ending black as the screen began.
TEST_F(WindowInXvfb, TheLogoFadesInAndOutInSixteenFramesEach) {
  Start();
  ASSERT_TRUE(WaitForLogo());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(CountFrames(Log(), "13h"), 17) << "the picture holds still while it waits for a key";
  // Any key ends the picture, but F11 and F12 belong to the host.
  display_->SendKeys(window_, {"F11", "F12"});
  ASSERT_FALSE(WaitForScreenshot().empty()) << "F12 wrote no PNG";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(CountFrames(Log(), "13h"), 17) << "the program saw F11 or F12";
  display_->SendKeys(window_, {"Return"});
  ASSERT_TRUE(WaitForText());
  std::vector<std::string> pictures;
  for (const FrameLine& frame : testing_support::FramesOnly(Log()))
    if (frame.mode == "13h") pictures.push_back(frame.checksum);
  ASSERT_EQ(pictures.size(), 33u) << "black, 16 frames in, 16 frames out";
  const std::vector<std::string> in(pictures.begin() + 1, pictures.begin() + 17);
  const std::vector<std::string> out(pictures.begin() + 17, pictures.end());
  EXPECT_EQ(std::set<std::string>(in.begin(), in.end()).size(), 16u);
  EXPECT_EQ(std::set<std::string>(out.begin(), out.end()).size(), 16u);
  for (int level = 1; level <= 15; ++level) EXPECT_EQ(out[15 - level], in[level - 1]) << "level " << level;
  EXPECT_EQ(out.back(), pictures.front()) << "the fade ends black";
  CloseAndExpectExitZero();
}

// The logo at full level: each of its 320 x 200 pixels (decoded by Pillow)
// in its palette colour at the DAC's 6 bits, over a 4:3 area of 960 x 720
// in the middle of the 1440 x 800 window of square text pixels, black around
// it.
TEST_F(WindowInXvfb, APcxPictureShowsItsPixelsThroughItsPaletteAtFourToThree) {
  const render::RgbaFrame logo = LogoAtFullLevel();
  ASSERT_EQ(logo.width, 320);
  auto expected = [&logo](int x, int y) { return PixelAt(logo, x, y); };
  Start({"--aspect=square"});
  ASSERT_TRUE(WaitForLogo());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const render::RgbaFrame window = WindowContent();
  ASSERT_EQ(window.width, 1440);
  ASSERT_EQ(window.height, 800);
  const int left = (1440 - 960) / 2;
  const int top = (800 - 720) / 2;
  int wrong = 0;
  for (int y = 0; y < 200 && wrong < 10; ++y)
    for (int x = 0; x < 320 && wrong < 10; ++x) {
      // The middle of the pixel's 3 x 3.6 area.
      const int windowX = left + x * 3 + 1;
      const int windowY = top + static_cast<int>((y + 0.5) * 720 / 200);
      if (PixelAt(window, windowX, windowY) != expected(x, y)) {
        ++wrong;
        ADD_FAILURE() << "picture pixel " << x << "," << y;
      }
    }
  const Pixel black{0, 0, 0};
  for (int y = 0; y < 800; y += 7) {
    EXPECT_EQ(PixelAt(window, left - 1, y), black) << "bar left of the picture, y " << y;
    EXPECT_EQ(PixelAt(window, left + 960, y), black) << "bar right of the picture, y " << y;
  }
  for (int x = 0; x < 1440; x += 7) {
    EXPECT_EQ(PixelAt(window, x, top - 1), black) << "bar above the picture, x " << x;
    EXPECT_EQ(PixelAt(window, x, top + 720), black) << "bar below the picture, x " << x;
  }
  CloseAndExpectExitZero();
}

// At 4:3, the default, the logo and the menu fill the same picture area: the
// whole 720 x 540 window at scale 1, each of their pixels (the logo's as
// Pillow decodes it, the menu's as the headless host's PNG has it) shown
// where the middle of its share of that area lies. F12 saves the mode's own
// pixels, Shift+F12 the picture as the window shows it.
TEST_F(WindowInXvfb, TextAndPicturesFillOneFourToThreeArea) {
  const render::RgbaFrame logo = LogoAtFullLevel();
  ASSERT_EQ(logo.width, 320);
  const testing_support::ReaderRun run =
      testing_support::RunReader(READER_BINARY, headlessFolder_, "Enter @menu Esc", {"--snap-png", "S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  const render::RgbaFrame menu = HeadlessPng(run, "menu");
  Start({}, {}, 1);
  ASSERT_TRUE(WaitForLogo());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const render::RgbaFrame shownLogo = WindowContent();
  ASSERT_EQ(shownLogo.width, 720);
  ASSERT_EQ(shownLogo.height, 540);
  const auto unshown = FirstUnshownPixel(shownLogo, logo, 720, 540);
  EXPECT_EQ(Where(unshown), "") << "the first logo pixel not shown";

  display_->SendKeys(window_, {"F12"});
  const std::filesystem::path own = WaitForScreenshot();
  ASSERT_FALSE(own.empty()) << "F12 wrote no PNG";
  display_->SendKeys(window_, {"shift+F12"});
  const std::filesystem::path asShown = WaitForScreenshot({own});
  ASSERT_FALSE(asShown.empty()) << "Shift+F12 wrote no PNG";
  render::RgbaFrame shot;
  std::string error;
  ASSERT_TRUE(hosts::ReadPng(own.string(), shot, error)) << error;
  EXPECT_EQ(shot.pixels, logo.pixels) << "F12: the mode's own 320 x 200 pixels";
  ASSERT_TRUE(hosts::ReadPng(asShown.string(), shot, error)) << error;
  EXPECT_EQ(shot.width, 720);
  EXPECT_EQ(shot.pixels, shownLogo.pixels) << "Shift+F12: the 720 x 540 picture the window shows";

  display_->SendKeys(window_, {"Return"});
  ASSERT_TRUE(WaitForText());
  render::RgbaFrame shownMenu;
  std::optional<std::pair<int, int>> menuUnshown;
  for (int attempt = 0; attempt < 50; ++attempt) {
    shownMenu = WindowContent();
    menuUnshown = FirstUnshownPixel(shownMenu, menu, 720, 540);
    if (!menuUnshown) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(shownMenu.width, 720);
  ASSERT_EQ(shownMenu.height, 540);
  EXPECT_EQ(Where(menuUnshown), "") << "the first menu pixel not shown";
  CloseAndExpectExitZero();
}

// With square text pixels, the main menu equals the headless host's PNG
// snapshot scaled by 2, pixel for pixel; its title bar's cells are the console font file's glyphs in
// the colours the text page gives them; after two Downs the selection bar
// lies on the row the snapshot has it on.
TEST_F(WindowInXvfb, TheMenuIsTheHeadlessSnapshotScaledInTheConsoleFont) {
  const testing_support::ReaderRun run =
      testing_support::RunReader(READER_BINARY, headlessFolder_, "Enter @menu Down Down @bar Esc", {"--snap-png", "S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  Start({"--aspect=square"});
  ASSERT_TRUE(WaitForLogo());
  display_->SendKeys(window_, {"Return"});
  render::RgbaFrame window;
  const render::RgbaFrame menu = HeadlessPng(run, "menu");
  const bool same = WaitForPicture(menu, window);
  const auto difference = FirstDifference(window, menu);
  ASSERT_TRUE(same) << "window " << window.width << "x" << window.height << ", first difference at "
                    << (difference ? difference->first : 0) << "," << (difference ? difference->second : 0);

  const std::string page = run.Screen("menu");
  ASSERT_EQ(page.size(), 4000u);
  for (int column = 0; column < 80; ++column) {
    const auto code = static_cast<std::uint8_t>(page[column * 2]);
    const auto attribute = static_cast<std::uint8_t>(page[column * 2 + 1]);
    ASSERT_LT(code, 128) << "the title is ASCII";
    const std::optional<testing_support::Glyph16> glyph = testing_support::ConsoleFontGlyph(CP437_FONT_FILE, code);
    ASSERT_TRUE(glyph) << CP437_FONT_FILE;
    const Pixel foreground = Rgb(render::PcColourRgb(attribute & 0x0F));
    const Pixel background = Rgb(render::PcColourRgb((attribute >> 4) & 0x07));
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 9; ++x) {
        const bool set = x < 8 && ((*glyph)[line] & (0x80 >> x)) != 0;
        ASSERT_EQ(PixelAt(window, (column * 9 + x) * kScale, line * kScale), set ? foreground : background)
            << "title bar column " << column + 1 << " line " << line << " x " << x;
      }
  }

  // F12 writes the screen at scale 1 into the folder the reader started
  // in, and F11 copies the screen's text.
  display_->SendKeys(window_, {"F12", "F11"});
  const std::filesystem::path screenshot = WaitForScreenshot();
  ASSERT_FALSE(screenshot.empty()) << "F12 wrote no PNG";
  EXPECT_EQ(screenshot.filename().string().rfind("reader-", 0), 0u) << screenshot;
  render::RgbaFrame shot;
  std::string error;
  ASSERT_TRUE(hosts::ReadPng(screenshot.string(), shot, error)) << error;
  EXPECT_EQ(shot.pixels, menu.pixels) << "the screenshot is the headless snapshot";
  EXPECT_EQ(display_->ClipboardText(), run.Text("menu"));

  display_->SendKeys(window_, {"Down", "Down"});
  const render::RgbaFrame bar = HeadlessPng(run, "bar");
  ASSERT_TRUE(WaitForPicture(bar, window)) << "the window after two Downs is the snapshot 'bar'";
  // The bar's row: the one whose cells took the highlight in the snapshot.
  const std::string before = run.Screen("menu");
  const std::string after = run.Screen("bar");
  int barRow = -1;
  int barColumn = -1;
  for (int cell = 0; cell < 2000 && barRow < 0; ++cell)
    if (before[cell * 2 + 1] != after[cell * 2 + 1] &&
        run.Row("bar", cell / 80 + 1).find("Novell") != std::string::npos) {
      barRow = cell / 80;
      barColumn = cell % 80;
    }
  ASSERT_GE(barRow, 0) << "the snapshot moved the bar to Novellák";
  const Pixel barColour =
      Rgb(render::PcColourRgb((static_cast<std::uint8_t>(after[(barRow * 80 + barColumn) * 2 + 1]) >> 4) & 7));
  EXPECT_EQ(PixelAt(window, barColumn * 9 * kScale, barRow * 16 * kScale), barColour);
  EXPECT_NE(PixelAt(window, barColumn * 9 * kScale, (barRow - 2) * 16 * kScale), barColour)
      << "the row it left has the box's colour again";
  CloseAndExpectExitZero();
}

// A program that asks for the copied text and is gone before the answer
// (its window destroyed) leaves the reader running: the clipboard still
// answers the next paste, and closing the window exits 0.
TEST_F(WindowInXvfb, APasteWhoseWindowIsGoneLeavesTheReaderRunning) {
  Start();
  ASSERT_TRUE(WaitForLogo());
  display_->SendKeys(window_, {"Return"});
  ASSERT_TRUE(WaitForText());
  display_->SendKeys(window_, {"F11"});
  // The reader takes the clipboard once it has read the key.
  bool copied = false;
  for (int attempt = 0; attempt < 100 && !copied; ++attempt) {
    copied = !display_->ClipboardText(1).empty();
    if (!copied) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(copied) << "F11 copied no text";
  for (int paste = 0; paste < 5; ++paste) display_->AskForClipboardAndLeave();
  EXPECT_FALSE(display_->ClipboardText().empty()) << testing_support::ReadWholeFile(folder_ / "stderr.txt");
  CloseAndExpectExitZero();
}

}  // namespace
