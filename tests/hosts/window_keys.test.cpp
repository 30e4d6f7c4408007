/*
 * Checks the window host's pure input and layout rules by calling them directly with SDL key
 * codes, strings and sizes, so no window or display is opened. The key tests feed presses, typed
 * text and wheel notches to separate functions and compare the keystrokes that come back, while
 * the host's own keys are told apart by another function. The layout tests compare exact
 * rectangles and sizes for square pixels and for 4:3. The tests share no state, and most walk a
 * table whose entries are named or streamed into the failure message.
 */
#include "hosts/window/window_keys.h"

#include <gtest/gtest.h>

#include "hosts/window/window_layout.h"

namespace {

using hosts::HostKey;

// An empty `stroke` means that the press must yield no keystroke at all, which is not the same as
// a keystroke of zeros: Ctrl-Break expects {0, 0}, Pause alone expects nothing.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  std::uint16_t modifiers;
  std::optional<pc::KeyStroke> stroke;
};

TEST(WindowKeys, KeyPressesTakeTheBiosKeysOfTheSharedTable) {
  // Extended keys carry character 0 and are known by their scan code alone, so Up is {0, 72}.
  auto extended = [](std::uint8_t scan) { return std::optional<pc::KeyStroke>(pc::KeyStroke{0, scan}); };
  const KeyCase cases[] = {
      {"Up", SDLK_UP, 0, extended(72)},
      {"Down", SDLK_DOWN, 0, extended(80)},
      {"PgDn", SDLK_PAGEDOWN, 0, extended(81)},
      {"Home", SDLK_HOME, 0, extended(71)},
      {"keypad 8 without Num Lock", SDLK_KP_8, 0, extended(72)},
      {"keypad 8 with Num Lock types 8", SDLK_KP_8, KMOD_NUM, std::nullopt},
      {"Enter", SDLK_RETURN, 0, pc::KeyStroke{13, 0x1C}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, pc::KeyStroke{13, 0x1C}},
      {"Esc", SDLK_ESCAPE, 0, pc::KeyStroke{27, 0x01}},
      {"Backspace", SDLK_BACKSPACE, 0, pc::KeyStroke{8, 0x0E}},
      {"Tab", SDLK_TAB, 0, pc::KeyStroke{9, 0x0F}},
      {"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, extended(15)},
      {"F1", SDLK_F1, 0, extended(59)},
      {"F10", SDLK_F10, 0, extended(68)},
      {"Ctrl-C", SDLK_c, KMOD_LCTRL, pc::KeyStroke{3, 0x2E}},
      {"Ctrl-Break", SDLK_PAUSE, KMOD_RCTRL, pc::KeyStroke{0, 0}},
      {"Pause alone", SDLK_PAUSE, 0, std::nullopt},
      {"a letter comes as text", SDLK_a, 0, std::nullopt},
      {"space comes as text", SDLK_SPACE, 0, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    const std::optional<pc::KeyStroke> stroke = hosts::KeyFromWindow(c.key, c.modifiers);
    // This has to be an ASSERT: once both sides agree on having a value, the `continue` below
    // covers the empty pair and `c.stroke` can be dereferenced.
    ASSERT_EQ(stroke.has_value(), c.stroke.has_value()) << c.name;
    if (!stroke) continue;
    EXPECT_EQ(stroke->character, c.stroke->character) << c.name;
    EXPECT_EQ(stroke->scanCode, c.stroke->scanCode) << c.name;
  }
}

TEST(WindowKeys, TypedTextArrivesInCwi2) {
  struct Case {
    const char* text;
    std::vector<std::uint8_t> codes;
  };
  const Case cases[] = {
      {"ő", {147}},
      {"ű", {150}},
      {"Ő", {167}},
      {"Ű", {152}},
      {"áéíóöúü", {160, 130, 161, 162, 148, 163, 129}},
      {"M s", {'M', ' ', 's'}},
      {"€", {}},  // no CWI-2 code
      {"☺", {}},  // the glyph of code 1 is no key
  };
  // Only characters, their order and their number are compared, not scan codes. Text without a
  // usable code must give an empty list rather than a substitute character.
  for (const Case& c : cases) {
    std::vector<std::uint8_t> codes;
    for (const pc::KeyStroke& key : hosts::KeysOfText(c.text)) codes.push_back(key.character);
    EXPECT_EQ(codes, c.codes) << c.text;
  }
}

// Positive notches mean up and negative ones down, and `flipped` swaps the two. One event gives at
// most 23 keys, so -40 notches become 23 Downs.
TEST(WindowKeys, TheWheelMovesAsTheCursorKeys) {
  const pc::KeyStroke up{0, pc::kScanUp};
  const pc::KeyStroke down{0, 80};
  struct Case {
    int notches;
    bool flipped;
    std::vector<pc::KeyStroke> keys;
  };
  const Case cases[] = {
      {1, false, {up}},
      {-2, false, {down, down}},
      {1, true, {down}},
      {0, false, {}},
      {-40, false, std::vector<pc::KeyStroke>(23, down)},
  };
  // Pairs of ints have the equality and the readable failure output that the vector comparison
  // below needs.
  auto codes = [](const std::vector<pc::KeyStroke>& keys) {
    std::vector<std::pair<int, int>> pairs;
    for (const pc::KeyStroke& key : keys) pairs.emplace_back(key.character, key.scanCode);
    return pairs;
  };
  for (const Case& c : cases)
    EXPECT_EQ(codes(hosts::KeysOfWheel(c.notches, c.flipped)), codes(c.keys)) << c.notches << " " << c.flipped;
}

TEST(WindowKeys, CopyScreenshotAndFullScreenBelongToTheHost) {
  EXPECT_EQ(hosts::HostKeyOf(SDLK_F11, 0), HostKey::CopyText);
  EXPECT_EQ(hosts::HostKeyOf(SDLK_F12, 0), HostKey::Screenshot);
  EXPECT_EQ(hosts::HostKeyOf(SDLK_F12, KMOD_LSHIFT), HostKey::ScreenshotAsShown);
  EXPECT_EQ(hosts::HostKeyOf(SDLK_RETURN, KMOD_LALT), HostKey::ToggleFullscreen);
  // Enter belongs to the host only together with Alt; alone it must stay free for the program, as
  // the key table above expects {13, 0x1C} for it.
  EXPECT_EQ(hosts::HostKeyOf(SDLK_RETURN, 0), HostKey::None);
  EXPECT_EQ(hosts::HostKeyOf(SDLK_F10, 0), HostKey::None);
}

// Placements are x, y, width, height, and odd margins round down. A window of 1439 x 1200 is one
// pixel short of 2 x 720, so text stays at 720 x 400 with x = (1439 - 720) / 2 = 359 and y = (1200
// - 400) / 2 = 400.
TEST(WindowLayout, WholeFactorsAtFourToThreeCentredBetweenBars) {
  struct Case {
    const char* name;
    render::PixelSize window;
    std::uint8_t mode;
    hosts::Placement placement;
  };
  const Case cases[] = {
      {"text at scale 2", {1440, 800}, 0x03, {0, 0, 1440, 800}},
      {"text in a wider window", {1600, 900}, 0x03, {80, 50, 1440, 800}},
      {"text in a window short of scale 2", {1439, 1200}, 0x03, {359, 400, 720, 400}},
      {"13h in the scale-2 window", {1440, 800}, 0x13, {240, 40, 960, 720}},
      {"13h at scale 5", {1600, 1200}, 0x13, {0, 0, 1600, 1200}},
      {"06h in the scale-2 window", {1440, 800}, 0x06, {400, 160, 640, 480}},
      {"06h in the scale-1 window, shrunk to fit", {720, 400}, 0x06, {93, 0, 533, 400}},
      {"text shrunk into a small window", {360, 400}, 0x03, {0, 100, 360, 200}},
  };
  constexpr auto kSquare = hosts::DisplayAspect::Square;
  for (const Case& c : cases) EXPECT_EQ(hosts::PlaceDisplay(c.window, c.mode, kSquare), c.placement) << c.name;
  EXPECT_EQ(hosts::WindowSizeAtScale(3, kSquare), (render::PixelSize{2160, 1200}));
  EXPECT_EQ(hosts::ScaleThatFits({1366, 740}, 2, kSquare), 1);
  EXPECT_EQ(hosts::ScaleThatFits({1920, 1050}, 2, kSquare), 2);
  // The second argument caps the result: 3840 x 2100 has room for scale 5 of 720 x 400, yet 2
  // comes back.
  EXPECT_EQ(hosts::ScaleThatFits({3840, 2100}, 2, kSquare), 2);
  EXPECT_EQ(hosts::DefaultWindowSize({1920, 1050}, kSquare), (render::PixelSize{1440, 800}));
}

// At 4:3 every mode fills the one picture area: the largest 4:3 box of the window, centred.
TEST(WindowLayout, EveryModeFillsOneFourToThreeArea) {
  struct Case {
    const char* name;
    render::PixelSize window;
    hosts::Placement placement;
  };
  const Case cases[] = {
      {"scale 1", {720, 540}, {0, 0, 720, 540}},
      {"scale 2", {1440, 1080}, {0, 0, 1440, 1080}},
      {"a wide window: bars left and right", {1920, 1080}, {240, 0, 1440, 1080}},
      {"a tall window: bars above and below", {800, 900}, {0, 150, 800, 600}},
      {"smaller than scale 1", {400, 300}, {0, 0, 400, 300}},
  };
  constexpr auto kFourThree = hosts::DisplayAspect::FourThree;
  // The expected box does not depend on the mode here, unlike with square pixels. `mode` stays an
  // int so that a failure prints a number and not a character.
  for (const Case& c : cases)
    for (const int mode : {0x03, 0x13, 0x06})
      EXPECT_EQ(hosts::PlaceDisplay(c.window, static_cast<std::uint8_t>(mode), kFourThree), c.placement)
          << c.name << ", mode " << mode;
  EXPECT_EQ(hosts::WindowSizeAtScale(2, kFourThree), (render::PixelSize{1440, 1080}));
  // Scale 2 needs 1440 x 1080, so a height of 1050 falls back to 1, while exactly 1080 is enough.
  EXPECT_EQ(hosts::ScaleThatFits({1920, 1050}, 16, kFourThree), 1);
  EXPECT_EQ(hosts::ScaleThatFits({1920, 1080}, 16, kFourThree), 2);
  // 90 % of the usable desktop, 4:3.
  EXPECT_EQ(hosts::DefaultWindowSize({1920, 1050}, kFourThree), (render::PixelSize{1260, 945}));
  EXPECT_EQ(hosts::DefaultWindowSize({1600, 1000}, kFourThree), (render::PixelSize{1200, 900}));
  // Here 90 % is 921.6 x 691.2, and the result is the exact 4:3 size just below it, 230 x 4 by 230
  // x 3.
  EXPECT_EQ(hosts::DefaultWindowSize({1024, 768}, kFourThree), (render::PixelSize{920, 690}));
}

}  // namespace
