// The window as a desktop program meets its user, on Xvfb with openbox:
// its title in UTF-8 in every locale, one line and exit code 2 where there
// is no display, every step of a fade on the monochrome adapter, and the
// newest picture within two display frames of a flood of keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/frame_checksum.h"
#include "support/command_run.h"
#include "support/reader_run.h"
#include "support/window/window_run.h"

namespace {

using testing_support::CountFrames;
using testing_support::FrameLine;
using testing_support::FramesOnly;

class WindowOnADesktop : public testing_support::WindowTest {};

constexpr const char* kTitle = "reader \u2014 Quorvantine VII.";
constexpr const char* kKeysHint = " \u2014 F11 copies the text, F12 saves a picture, Alt+Enter: full screen";

// xprop reads the title as the window manager does: UTF-8 in _NET_WM_NAME,
// whatever the locale the reader was started in. At start it names the
// host's keys too, and after a few seconds no more.
TEST_F(WindowOnADesktop, TheTitleIsUtf8InEveryLocale) {
  for (const char* locale : {"C", "POSIX", "", "C.UTF-8"}) {
    Start({}, {std::string("LANG=") + locale, "LC_ALL="});
    EXPECT_EQ(TitleProperty("_NET_WM_NAME"), std::string(kTitle) + kKeysHint) << "LANG=" << locale;
    if (std::string(locale) != "C.UTF-8") CloseAndExpectExitZero();
  }
  std::string title;
  for (int tries = 0; tries < 300 && title != kTitle; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    title = TitleProperty("_NET_WM_NAME");
  }
  EXPECT_EQ(title, kTitle) << "the keys' hint stays";
  CloseAndExpectExitZero();
}

// The window has an icon of its own, 64 x 64, that window managers find.
TEST_F(WindowOnADesktop, TheWindowHasAnIcon) {
  Start();
  const testing_support::CommandRun icon = testing_support::RunCommand(
      {"xprop", "-display", display_->Name(), "-id", std::to_string(window_), "_NET_WM_ICON"});
  EXPECT_NE(icon.out.find("_NET_WM_ICON(CARDINAL) = \tIcon (64 x 64):"), std::string::npos) << icon.out.substr(0, 200);
  CloseAndExpectExitZero();
}

TEST_F(WindowOnADesktop, ThePrintNoticeIsReadableInTheTitle) {
  Start({"--printer=printout.txt"});
  ASSERT_TRUE(WaitForLogo());
  display_->SendKeys(window_, {"space", "Down", "Return", "p"});
  std::string title;
  for (int tries = 0; tries < 200 && title.find("printing ended") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    title = TitleProperty("_NET_WM_NAME");
  }
  EXPECT_EQ(title.rfind(std::string(kTitle) + " \u2014 printing ended: ", 0), 0u) << title;
  CloseAndExpectExitZero();
}

struct NoDisplayCase {
  std::vector<std::string> environment;  // for env(1): -u NAME, NAME=VALUE
  std::string reason;
};

// Without a display the reader says so in one line and ends at once; the
// timeout only catches a reader that runs on where nobody sees it.
TEST(WindowWithoutADisplay, SaysSoInOneLineAndExitsTwo) {
  const std::vector<NoDisplayCase> cases = {
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR"}, "DISPLAY is not set"},
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR=/nonexistent"}, "DISPLAY is not set"},
      {{"-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR", "DISPLAY=:4093"}, "cannot open DISPLAY=:4093"},
  };
  const auto folder = testing_support::MakeRunFolder("window-no-display", true);
  for (const NoDisplayCase& test : cases) {
    std::vector<std::string> words = {"env", "-u", "SDL_VIDEODRIVER"};
    words.insert(words.end(), test.environment.begin(), test.environment.end());
    words.insert(words.end(),
                 {"timeout", "60", READER_BINARY, "--host=window", "--issue=" + folder.string(), "--", "S"});
    const testing_support::CommandRun run = testing_support::RunCommand(words);
    EXPECT_EQ(run.exitCode, 2) << test.reason;
    EXPECT_EQ(run.err, "reader: no display to open a window on (" + test.reason + "); try --host=terminal\n");
  }
}

// SDL_VIDEODRIVER, when the user sets it, is SDL's to follow: here its
// driver without a display runs until the test ends it.
TEST(WindowWithoutADisplay, TheUsersOwnVideoDriverIsTaken) {
  const auto folder = testing_support::MakeRunFolder("window-offscreen", true);
  const testing_support::CommandRun run =
      testing_support::RunCommand({"env", "-u", "DISPLAY", "SDL_VIDEODRIVER=offscreen", "timeout", "3", READER_BINARY,
                                   "--host=window", "--issue=" + folder.string(), "--", "S"});
  EXPECT_EQ(run.exitCode, 124) << run.err;
}

// The monochrome adapter has no retrace; the fade's steps show all the same,
// one display frame each, in grey.
TEST_F(WindowOnADesktop, TheMonochromeAdaptersFadeShowsEveryStep) {
  Start({"--adapter=mono"});
  ASSERT_TRUE(WaitForLogo());
  display_->SendKeys(window_, {"Return"});
  ASSERT_TRUE(WaitForText());
  std::vector<std::string> pictures;
  std::set<unsigned long long> frames;
  for (const FrameLine& frame : FramesOnly(Log()))
    if (frame.mode == "13h") {
      pictures.push_back(frame.checksum);
      frames.insert(frame.shownFrame);
    }
  EXPECT_EQ(frames.size(), pictures.size()) << "one display frame each";
  const std::vector<std::string> in(pictures.begin(), pictures.begin() + std::min<std::size_t>(pictures.size(), 17));
  EXPECT_GE(std::set<std::string>(in.begin(), in.end()).size(), 15u) << "the fade-in";
  EXPECT_GE(std::set<std::string>(pictures.begin() + in.size(), pictures.end()).size(), 15u) << "the fade-out";
  CloseAndExpectExitZero();
}

// 2,000 Downs at 1 ms: every key reaches the program, and the picture of the
// last one (the headless host's after the same keys) is shown within two
// display frames of the frame the last key came in.
TEST_F(WindowOnADesktop, AFloodOfKeysEndsWithTheNewestPictureWithinTwoFrames) {
  constexpr int kKeys = 2000;
  std::string keys = "Enter";
  for (int key = 0; key < kKeys; ++key) keys += " Down";
  const testing_support::ReaderRun run =
      testing_support::RunReader(READER_BINARY, headlessFolder_, keys + " @flood Esc", {"--snap-png", "S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  const std::string expected = [&] {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(hosts::FrameChecksum(HeadlessPng(run, "flood"))));
    return std::string(text);
  }();

  Start();
  ASSERT_TRUE(WaitForLogo());
  display_->SendKeys(window_, {"Return"});
  ASSERT_TRUE(WaitForText());
  const testing_support::CommandRun typed = testing_support::RunCommand([&] {
    std::vector<std::string> words = {"env",      "DISPLAY=" + display_->Name(), "xdotool", "key", "--delay", "1",
                                      "--window", std::to_string(window_)};
    words.insert(words.end(), kKeys, "Down");
    return words;
  }());
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  auto keysPassed = [](const std::vector<FrameLine>& lines) {
    int count = 0;
    for (const FrameLine& line : lines) count += line.kind == "key" ? line.keys : 0;
    return count;
  };
  ASSERT_TRUE(WaitForLog([&](const auto& lines) {
    const std::vector<FrameLine> frames = FramesOnly(lines);
    return keysPassed(lines) == kKeys + 1 && !frames.empty() && frames.back().checksum == expected;
  })) << "keys passed: "
      << keysPassed(Log());
  const std::vector<FrameLine> lines = Log();
  const FrameLine* lastKey = nullptr;
  for (const FrameLine& line : lines)
    if (line.kind == "key") lastKey = &line;
  const FrameLine last = FramesOnly(lines).back();
  EXPECT_LE(last.shownFrame, lastKey->shownFrame + 2)
      << "the last key came in frame " << lastKey->shownFrame << ", its picture was shown in " << last.shownFrame;
  CloseAndExpectExitZero();
}

// The wheel moves through an article as Down and Up do (three notches
// down, one up: the headless host's page after two Downs); a click does
// nothing.
TEST_F(WindowOnADesktop, TheWheelScrollsAnArticleAndClicksDoNothing) {
  const testing_support::ReaderRun run = testing_support::RunReader(
      READER_BINARY, headlessFolder_, "Enter Enter Down Down @article Esc Esc", {"--snap-png", "S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  char expected[17];
  std::snprintf(expected, sizeof expected, "%016llx",
                static_cast<unsigned long long>(hosts::FrameChecksum(HeadlessPng(run, "article"))));
  Start();
  ASSERT_TRUE(WaitForLogo());
  display_->SendKeys(window_, {"Return"});
  ASSERT_TRUE(WaitForText());
  display_->SendKeys(window_, {"Return"});
  const auto keysIn = [](const std::vector<FrameLine>& lines) {
    int count = 0;
    for (const FrameLine& line : lines) count += line.kind == "key" ? line.keys : 0;
    return count;
  };
  ASSERT_TRUE(WaitForLog([&](const auto& lines) { return keysIn(lines) == 2; }));
  const std::string window = std::to_string(window_);
  const testing_support::CommandRun wheel = testing_support::RunCommand({"env",      "DISPLAY=" + display_->Name(),
                                                                         "xdotool",  "mousemove",
                                                                         "--window", window,
                                                                         "300",      "200",
                                                                         "click",    "1",
                                                                         "click",    "3",
                                                                         "click",    "5",
                                                                         "click",    "5",
                                                                         "click",    "5",
                                                                         "click",    "4"});
  ASSERT_EQ(wheel.exitCode, 0) << wheel.err;
  ASSERT_TRUE(WaitForLog([&](const auto& lines) {
    const std::vector<FrameLine> frames = FramesOnly(lines);
    return keysIn(lines) == 6 && !frames.empty() && frames.back().checksum == expected;
  })) << "keys passed: "
      << keysIn(Log());
  CloseAndExpectExitZero();
}

}  // namespace
