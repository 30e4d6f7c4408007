/*
 * Checks how PC text colours are turned into what a terminal or a picture can show. Colour numbers
 * go to ANSI numbers and to entries of the 256-colour palette, attribute bytes are split into a
 * CellLook, and 6-bit DAC levels are widened to 8 bits. The palette test works back from the
 * chosen entry to its colour with a formula of its own, so it does not lean on the code under
 * test.
 */
#include "render/pc_colours.h"

#include <gtest/gtest.h>

namespace {

using render::BlinkMode;
using render::CellLook;

TEST(PcColours, TheSixteenColoursTakeTheirAnsiColours) {
  struct Case {
    const char* name;
    int pc;
    int ansi;
  };
  // The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so these two bits change
  // places while green and the bright bit stay. Brown 6 (110) becomes 3 (011), and light blue 9
  // (1001) becomes 12 (1100).
  const Case cases[] = {{"black", 0, 0},         {"blue", 1, 4},
                        {"green", 2, 2},         {"cyan", 3, 6},
                        {"red", 4, 1},           {"magenta", 5, 5},
                        {"brown", 6, 3},         {"light grey", 7, 7},
                        {"dark grey", 8, 8},     {"light blue", 9, 12},
                        {"light green", 10, 10}, {"light cyan", 11, 14},
                        {"light red", 12, 9},    {"light magenta", 13, 13},
                        {"yellow", 14, 11},      {"white", 15, 15}};
  for (const Case& c : cases) EXPECT_EQ(render::AnsiIndexOfPcColour(c.pc), c.ansi) << c.name;
}

// The 256-colour entry chosen for each PC colour is close to its VGA value
// in xterm's palette (the one terminals share; libvterm's own differs): the
// cube 16-231 with levels 0, 95, 135, ... 255 and the greys 232-255.
render::Rgb XtermPaletteEntry(int entry) {
  if (entry >= 232) {
    // Entry 232 gives level 8 and entry 255 gives 238.
    const auto level = static_cast<std::uint8_t>(8 + 10 * (entry - 232));
    return {level, level, level};
  }
  auto level = [](int step) { return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step); };
  // The cube number has red, green and blue as base-6 digits. Entry 130 is cube 114, with digits
  // 3, 1 and 0, which gives 175, 95, 0. An entry below 16 would give a negative number here.
  const int cube = entry - 16;
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

TEST(PcColours, The256ColourEntriesAreCloseToTheVgaColours) {
  for (int colour = 0; colour < 16; ++colour) {
    const render::Rgb vga = render::PcColourRgb(colour);
    const int entry = render::Xterm256Of(vga);
    // Has to stop the test, because XtermPaletteEntry works only from entry 16 up.
    ASSERT_GE(entry, 16) << "colour " << colour << ": not one of the themable 16";
    const render::Rgb shown = XtermPaletteEntry(entry);
    // A tolerance is needed because the cube has no exact VGA levels: 170 is 5 away from 175, and
    // 85 is 10 away from 95.
    EXPECT_NEAR(shown.red, vga.red, 12) << "colour " << colour;
    EXPECT_NEAR(shown.green, vga.green, 12) << "colour " << colour;
    EXPECT_NEAR(shown.blue, vga.blue, 12) << "colour " << colour;
  }
}

TEST(PcColours, AttributesLookAsTheAdapterShowsThem) {
  struct Case {
    std::uint8_t attribute;
    BlinkMode blink;
    bool monochrome;
    CellLook look;
  };
  // A look lists foreground, background, blinking and underline. In 0x9E the low four bits give 14
  // and bits 4 to 6 give 1; bit 7 makes the cell blink, adds 8 to the background (1 + 8 = 9) or is
  // dropped, depending on the mode.
  const Case cases[] = {
      {0x1E, BlinkMode::Blink, false, {14, 1, false, false}},   // yellow on blue
      {0x9E, BlinkMode::Blink, false, {14, 1, true, false}},    // ... blinking
      {0x9E, BlinkMode::Bright, false, {14, 9, false, false}},  // ... on light blue instead
      {0x9E, BlinkMode::Off, false, {14, 1, false, false}},    {0xF0, BlinkMode::Bright, false, {0, 15, false, false}},
      {0x07, BlinkMode::Blink, true, {7, 0, false, false}},   // normal
      {0x0F, BlinkMode::Blink, true, {15, 0, false, false}},  // bright
      {0x01, BlinkMode::Blink, true, {7, 0, false, true}},    // underlined
      {0x70, BlinkMode::Blink, true, {0, 7, false, false}},   // reverse
      {0x00, BlinkMode::Blink, true, {0, 0, false, false}},   // invisible
      {0x87, BlinkMode::Blink, true, {7, 0, true, false}},    // blinking
      {0x1F, BlinkMode::Blink, true, {15, 0, false, false}},  // a colour on mono: bright
  };
  for (const Case& c : cases)
    EXPECT_EQ(render::LookOfAttribute(c.attribute, c.blink, c.monochrome), c.look)
        << "attribute " << int{c.attribute} << " mode " << static_cast<int>(c.blink) << " mono " << c.monochrome;
}

TEST(PcColours, DacLevelsSpanTheFullRange) {
  EXPECT_EQ(render::DacLevelTo8Bits(0), 0);
  EXPECT_EQ(render::DacLevelTo8Bits(63), 255);
  EXPECT_EQ(render::DacLevelTo8Bits(32), 130);
  EXPECT_EQ(render::DacLevelTo8Bits(0xFF), 255);  // the DAC keeps 6 bits
}

}  // namespace
