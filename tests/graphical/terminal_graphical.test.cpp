// The full reader in real graphical terminals under Xvfb, read back from the
// screen: kitty (its graphics protocol) and foot (sixel, inside weston's X11
// backend). The logo's fade-in shows as many distinct pictures, none of them
// black between two steps; the colour editor's marker, a blinking cell,
// changes the screen while it waits for a key, also where the terminal
// itself does not blink.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/missing.h"
#include "support/reader_run.h"
#include "support/window/xvfb_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::XvfbDisplay;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

double MeanLevel(const render::RgbaFrame& frame) {
  double sum = 0;
  for (std::size_t at = 0; at + 3 < frame.pixels.size(); at += 4)
    sum += frame.pixels[at] + frame.pixels[at + 1] + frame.pixels[at + 2];
  return frame.pixels.empty() ? 0 : sum / (static_cast<double>(frame.pixels.size()) / 4 * 3);
}

std::string Key(const render::RgbaFrame& frame) { return std::string(frame.pixels.begin(), frame.pixels.end()); }

// The pictures a part of the screen shows, one after the other, until it
// has stayed the same for `restSeconds` after showing something, or
// `seconds` have passed: the distinct ones that are not black, and how
// many black ones came between two that were not.
struct Fade {
  int distinct = 0;
  int blackBetween = 0;
};
Fade WatchFade(XvfbDisplay& display, const XvfbDisplay::Geometry& area, double seconds = 8, double restSeconds = 1) {
  Fade fade;
  std::set<std::string> seen;
  std::string last;
  bool shown = false, blackSince = false;
  const auto start = Clock::now();
  auto changed = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    const render::RgbaFrame frame = display.Grab(area);
    const std::string key = Key(frame);
    if (key != last) changed = Clock::now();
    last = key;
    const bool black = MeanLevel(frame) < 2;
    if (!black) {
      if (blackSince) ++fade.blackBetween;
      blackSince = false;
      shown = true;
      seen.insert(key);
    } else if (shown) {
      blackSince = true;
    }
    if (shown && std::chrono::duration<double>(Clock::now() - changed).count() > restSeconds) break;
  }
  fade.distinct = static_cast<int>(seen.size());
  return fade;
}

// Waits until a part of the screen is black, at most `seconds`.
bool WaitForBlack(XvfbDisplay& display, const XvfbDisplay::Geometry& area, double seconds = 5) {
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    if (MeanLevel(display.Grab(area)) < 2) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the poll's pace
  }
  return false;
}

// How many different pictures a part of the screen shows within `seconds`.
int DistinctWithin(XvfbDisplay& display, const XvfbDisplay::Geometry& area, double seconds) {
  std::set<std::string> seen;
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) seen.insert(Key(display.Grab(area)));
  return static_cast<int>(seen.size());
}

// weston's output window, which names itself in _NET_WM_NAME alone: found
// by its class through xdotool, polled for at most ten seconds; 0 when
// none came.
unsigned long WestonWindow(const XvfbDisplay& display) {
  const std::string command = "DISPLAY=" + display.Name() + " xdotool search --onlyvisible --class 'Weston Compositor'";
  for (int attempt = 0; attempt < 200; ++attempt) {
    FILE* pipe = popen(command.c_str(), "r");
    char line[64] = {};
    const bool got = pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr;
    if (pipe != nullptr) pclose(pipe);
    if (got && std::strtoul(line, nullptr, 10) != 0) return std::strtoul(line, nullptr, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the poll's pace
  }
  return 0;
}

// The middle of a window, where the logo is.
XvfbDisplay::Geometry Middle(const XvfbDisplay::Geometry& window, int size) {
  return {window.x + window.width / 2 - size / 2, window.y + window.height / 2 - size / 2, size, size};
}

// From the main menu to the colour editor's character chart, its second
// code (☺) marked (blinking): the options menu, "Színbeállítás", "Egy
// karakter", one to the right.
const std::vector<std::string> kToTheCharacterChart = {"End", "Up", "Return", "Down", "Return", "Return", "Right"};

class GraphicalTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbDisplay::Available()) SKIP_MISSING("Xvfb, xdotool or ImageMagick is not installed");
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = testing_support::MakeRunFolder("graphical-" + name, true);
    std::filesystem::remove(folder_ / "REVO6.CFG");
  }
  std::string ReaderCommand() const { return std::string("exec ") + READER_BINARY + " --issue=. --hints=off S"; }
  // The reader started again whenever it ends, so that its logo can be
  // watched more than once.
  std::string ReaderLoop() const {
    return std::string("while :; do ") + READER_BINARY + " --issue=. --hints=off S; done";
  }

  // Checks the logo's fade-in, then the colour editor's blinking marker. A
  // terminal that other work starves of CPU may drop steps of one fade, so
  // the fade is watched up to three times (the reader run by ReaderLoop):
  // a terminal that drops them by fault drops them every time. No fade may
  // show black between two steps.
  void CheckFadeAndBlink(XvfbDisplay& display, unsigned long window) {
    ASSERT_NE(window, 0u);
    const XvfbDisplay::Geometry geometry = display.WindowGeometry(window);
    const XvfbDisplay::Geometry middle = Middle(geometry, 96);
    int distinct = 0;
    for (int attempt = 0; attempt < 3 && distinct < 12; ++attempt) {
      if (attempt > 0) {
        display.SendKeys(window, {"space"});
        std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the fade-out, then the menu
        display.SendKeys(window, {"Escape"});
        ASSERT_TRUE(WaitForBlack(display, middle)) << "the reader ended and started again";
      }
      const Fade fade = WatchFade(display, middle);
      EXPECT_EQ(fade.blackBetween, 0) << "black between two steps";
      distinct = std::max(distinct, fade.distinct);
    }
    EXPECT_GE(distinct, 12) << "distinct pictures of the fade-in";
    display.SendKeys(window, {"space"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the fade-out, then the menu
    display.SendKeys(window, kToTheCharacterChart);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the keys' way through the terminal
    EXPECT_GE(DistinctWithin(display, geometry, 1.2), 2) << "the marker blinks";
    display.SendKeys(window, {"Escape", "Escape", "Escape"});
  }

  std::filesystem::path folder_;
};

TEST_F(GraphicalTerminal, KittyShowsEveryStepOfAFadeAndTheBlinkingMarker) {
  if (!OnPath("kitty")) SKIP_MISSING("kitty is not installed (scripts/packages.sh)");
  XvfbDisplay display(1024, 768);
  ASSERT_TRUE(display.Started());
  testing_support::ChildProcess terminal(
      {"kitty", "--config", "NONE", "-o", "font_size=9", "-o", "remember_window_size=no", "-o",
       "initial_window_width=90c", "-o", "initial_window_height=28c", "-T", "reader-in-kitty", "sh", "-c",
       ReaderLoop()},
      {"DISPLAY=" + display.Name()}, folder_, folder_ / "kitty.err");
  CheckFadeAndBlink(display, display.WaitForWindow("reader-in-kitty"));
}

// foot is a Wayland terminal: it runs in weston, whose X11 backend shows
// its output as a window of the Xvfb display.
TEST_F(GraphicalTerminal, FootInWestonShowsEveryStepOfAFadeAndTheBlinkingMarker) {
  if (!(OnPath("foot") && OnPath("weston"))) SKIP_MISSING("foot or weston is not installed (scripts/packages.sh)");
  XvfbDisplay display(1024, 768);
  ASSERT_TRUE(display.Started());
  const std::filesystem::path runtime = folder_ / "xdg";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const std::vector<std::string> environment = {"DISPLAY=" + display.Name(), "XDG_RUNTIME_DIR=" + runtime.string()};
  testing_support::ChildProcess weston({"weston", "--backend=x11-backend.so", "--socket=wayland-reader", "--width=1000",
                                        "--height=700", "--idle-time=0"},
                                       environment, folder_, folder_ / "weston.err");
  const unsigned long output = WestonWindow(display);
  ASSERT_NE(output, 0u) << testing_support::ReadWholeFile(folder_ / "weston.err");
  for (int attempt = 0; attempt < 200 && !std::filesystem::exists(runtime / "wayland-reader"); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the poll's pace
  std::vector<std::string> footEnvironment = environment;
  footEnvironment.push_back("WAYLAND_DISPLAY=wayland-reader");
  testing_support::ChildProcess terminal(
      {"foot", "-o", "font=monospace:size=8", "-W", "90x28", "-T", "reader-in-foot", "sh", "-c", ReaderLoop()},
      footEnvironment, folder_, folder_ / "foot.err");
  CheckFadeAndBlink(display, output);
}

// xterm in an 8-bit locale (ISO-8859-2, made by localedef) takes bytes
// 80h-9Fh as controls and answers some of them (9Ah, DECID): the reader
// sends none, shows the logo and the menu and waits at each for its key,
// and leaves nothing of a reply for the shell after it. script(1) keeps
// the wire.
TEST_F(GraphicalTerminal, XtermInAnEightBitLocaleShowsTheLogoAndTheMenu) {
  if (!OnPath("xterm") || !OnPath("script") || !OnPath("localedef"))
    SKIP_MISSING("xterm, script or localedef is missing (scripts/packages.sh)");
  const std::filesystem::path locales = folder_ / "locales";
  std::filesystem::create_directories(locales);
  if (std::system(("localedef -i hu_HU -f ISO-8859-2 '" + (locales / "hu_HU.ISO-8859-2").string() + "' >/dev/null 2>&1")
                      .c_str()) != 0)
    SKIP_MISSING("localedef cannot make hu_HU.ISO-8859-2 (Debian package locales)");
  XvfbDisplay display(1024, 768);
  ASSERT_TRUE(display.Started());
  const std::string script = std::string("script -q -c '") + READER_BINARY +
                             " --issue=. --hints=off S' wire.log; echo \"exit=$?\" > status; stty raw -echo; "
                             "timeout 1 cat > leftover; stty sane; echo > finished";
  testing_support::ChildProcess terminal(
      {"xterm", "-xrm", "XTerm*locale: false", "-xrm", "XTerm*allowSendEvents: true", "+u8", "-geometry", "90x30+0+0",
       "-bg", "black", "-fg", "white", "-T", "reader-in-xterm-latin2", "-e", "sh", "-c", script},
      {"DISPLAY=" + display.Name(), "LOCPATH=" + locales.string(), "LANG=hu_HU.ISO-8859-2", "LC_ALL=hu_HU.ISO-8859-2",
       "TERM=xterm-256color"},
      folder_, folder_ / "xterm.err");
  const unsigned long window = display.WaitForWindow("reader-in-xterm-latin2");
  ASSERT_NE(window, 0u);
  const XvfbDisplay::Geometry geometry = display.WindowGeometry(window);
  EXPECT_GE(WatchFade(display, Middle(geometry, 96)).distinct, 1) << "the logo";
  EXPECT_FALSE(std::filesystem::exists(folder_ / "status")) << "the reader waits at the logo";
  display.SendKeys(window, {"space"});
  WatchFade(display, geometry);  // the fade-out, then the menu at rest
  EXPECT_FALSE(std::filesystem::exists(folder_ / "status")) << "the reader waits at the menu";
  display.SendKeys(window, {"Escape"});
  for (int attempt = 0; attempt < 200 && !std::filesystem::exists(folder_ / "finished"); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the poll's pace
  EXPECT_EQ(testing_support::ReadWholeFile(folder_ / "status"), "exit=0\n");
  EXPECT_EQ(testing_support::ReadWholeFile(folder_ / "leftover"), "") << "a reply left for the shell";
  const std::string wire = testing_support::ReadWholeFile(folder_ / "wire.log");
  EXPECT_GT(wire.size(), 1000u);
  for (std::size_t at = 0; at < wire.size(); ++at) {
    const auto byte = static_cast<unsigned char>(wire[at]);
    ASSERT_FALSE(byte >= 0x80 && byte <= 0x9F) << "byte " << at << " of the wire is a C1 control";
  }
}

// xterm takes sixel images more slowly than the fades give them: it gets
// fewer steps, each on time, and the fade-out goes on to its end rather
// than stopping after a few steps at the text screen.
TEST_F(GraphicalTerminal, XtermSixelFadesShowSeveralStepsEachWay) {
  if (!OnPath("xterm")) SKIP_MISSING("xterm is not installed (scripts/packages.sh)");
  XvfbDisplay display(1024, 768);
  ASSERT_TRUE(display.Started());
  testing_support::ChildProcess terminal({"xterm",
                                          "-ti",
                                          "vt340",
                                          "-xrm",
                                          "XTerm*allowSendEvents: true",
                                          "-geometry",
                                          "90x30+0+0",
                                          "-fa",
                                          "Mono",
                                          "-fs",
                                          "10",
                                          "-bg",
                                          "black",
                                          "-fg",
                                          "white",
                                          "+sb",
                                          "-T",
                                          "reader-in-xterm-sixel",
                                          "-e",
                                          "sh",
                                          "-c",
                                          ReaderCommand()},
                                         {"DISPLAY=" + display.Name()}, folder_, folder_ / "xterm.err");
  const unsigned long window = display.WaitForWindow("reader-in-xterm-sixel");
  ASSERT_NE(window, 0u);
  const XvfbDisplay::Geometry middle = Middle(display.WindowGeometry(window), 96);
  EXPECT_GE(WatchFade(display, middle).distinct, 5) << "steps of the fade-in";
  display.SendKeys(window, {"space"});
  EXPECT_GE(WatchFade(display, middle, 8, 0.5).distinct, 5) << "steps of the fade-out (and the menu)";
  display.SendKeys(window, {"Escape"});
}

}  // namespace
