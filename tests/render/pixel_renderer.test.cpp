/*
 * Renders display states to RGBA frames and compares the pixels with the font table, the PC
 * palette and known positions. The text tests fill a TextScreen, render it for a given frame
 * number and cut out one cell with CellPixels; the frame number alone decides the blink phase. The
 * graphics tests build a DisplayState by hand, where the mode selects whether frame is read as
 * mode 13h or mode 06h memory. Smaller tests cover the cursor's scan lines, the blink timing and
 * the DAC levels.
 */
#include "render/pixel_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "render/pc_colours.h"
#include "render/vga_font.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Red, green, blue and alpha of one pixel, counted from 0 at the top left. The coordinates must
// lie inside the frame, as nothing checks them.
Pixel PixelAt(const render::RgbaFrame& frame, int x, int y) {
  const std::uint8_t* p = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

Pixel Opaque(render::Rgb rgb) { return {rgb.red, rgb.green, rgb.blue, 255}; }
Pixel PcColour(int colour) { return Opaque(render::PcColourRgb(colour)); }

// A text page of blanks in light grey on black, the cursor hidden.
struct TextScreen {
  // 80 by 25 cells of two bytes, the character code first and its attribute after it.
  std::vector<std::uint8_t> page = std::vector<std::uint8_t>(4000);
  render::DisplayState state;
  TextScreen() {
    for (std::size_t offset = 0; offset < page.size(); offset += 2) {
      page[offset] = ' ';
      page[offset + 1] = 0x07;
    }
    // The state points into this object's own page. Put changes bytes but never the size, so the
    // pointer stays good; a copied TextScreen, however, would still render the first one's page.
    state.textPage = page.data();
    // Hidden in both ways, by bit 5 of the start line and by the flag. A test that wants the
    // cursor has to change both.
    state.cursorStart = 0x20;
    state.cursorVisible = false;
  }
  // Row and column count from 0: the last cell, (24, 79), takes bytes 3998 and 3999. A later
  // Render picks up the change.
  void Put(int row, int column, std::uint8_t code, std::uint8_t attribute) {
    page[(row * 80 + column) * 2] = code;
    page[(row * 80 + column) * 2 + 1] = attribute;
  }
  // Frame 0 lies in the shown half of both blink cycles, so tests that are not about blinking can
  // leave the number out.
  render::RgbaFrame Render(std::uint64_t frame = 0) const {
    render::RgbaFrame out;
    render::RenderDisplay(state, frame, out);
    return out;
  }
};

// The 9x16 pixels of cell (row, column): for each line, which of the nine
// columns show `lit`.
std::array<std::array<bool, 9>, 16> CellPixels(const render::RgbaFrame& frame, int row, int column, Pixel lit) {
  std::array<std::array<bool, 9>, 16> cell{};
  for (int line = 0; line < 16; ++line)
    for (int x = 0; x < 9; ++x) cell[line][x] = PixelAt(frame, column * 9 + x, row * 16 + line) == lit;
  return cell;
}

// Looks at all 144 pixels of the cell, the ninth column included.
bool CellIsOneColour(const render::RgbaFrame& frame, int row, int column, Pixel colour) {
  for (const auto& line : CellPixels(frame, row, column, colour))
    for (bool lit : line)
      if (!lit) return false;
  return true;
}

TEST(PixelRenderer, TextIs720By400AndEachCellIsItsGlyphInItsColours) {
  TextScreen screen;
  screen.Put(0, 0, 'A', 0x1E);    // yellow on blue
  screen.Put(24, 79, 'z', 0x4F);  // white on red, the last cell
  const render::RgbaFrame frame = screen.Render();
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 400);
  struct Case {
    int row, column;
    std::uint8_t code;
    int foreground, background;
  };
  for (const Case& c : {Case{0, 0, 'A', 14, 1}, Case{24, 79, 'z', 15, 4}}) {
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 9; ++x) {
        // Bit 7 of a font byte is the leftmost pixel. The font has eight columns and the cell
        // nine; neither code here is in C0h to DFh, so the ninth column must show the background.
        const bool set = x < 8 && (render::kVgaFont[c.code][line] & (0x80 >> x)) != 0;
        EXPECT_EQ(PixelAt(frame, c.column * 9 + x, c.row * 16 + line), PcColour(set ? c.foreground : c.background))
            << "code " << int(c.code) << " line " << line << " x " << x;
      }
  }
}

TEST(PixelRenderer, TheNinthColumnRepeatsTheEighthOnlyForC0hToDFh) {
  const Pixel grey = PcColour(7);
  // The codes sit on both sides of each limit: BFh and C0h, DFh and E0h. B3h is a line-drawing
  // character too, but it lies below C0h and so must not repeat.
  for (int code : {0xB3, 0xBF, 0xC0, 0xC4, 0xCD, 0xDB, 0xDF, 0xE0, 0xFE, 0x48}) {
    TextScreen screen;
    screen.Put(3, 5, static_cast<std::uint8_t>(code), 0x07);
    const auto cell = CellPixels(screen.Render(), 3, 5, grey);
    const bool repeats = code >= 0xC0 && code <= 0xDF;
    bool anyLit = false;
    for (int line = 0; line < 16; ++line) {
      // Within the range the ninth column equals the eighth line by line; outside it must stay
      // dark even where the eighth is lit.
      EXPECT_EQ(cell[line][8], repeats && cell[line][7]) << "code " << code << " line " << line;
      anyLit = anyLit || cell[line][7];
    }
    // These glyphs reach the right edge. Without this check the comparison above could pass just
    // because the eighth column was empty.
    if (code == 0xC4 || code == 0xCD || code == 0xDB) {
      EXPECT_TRUE(anyLit) << "code " << code;
    }
  }
}

TEST(PixelRenderer, EveryCodeFrom1To254HasAGlyphOfItsOwn) {
  std::set<std::array<std::uint8_t, 16>> seen;
  for (int code = 0; code < 256; ++code) {
    std::array<std::uint8_t, 16> glyph{};
    std::copy(std::begin(render::kVgaFont[code]), std::end(render::kVgaFont[code]), glyph.begin());
    const bool blank = glyph == std::array<std::uint8_t, 16>{};
    // The three blank codes share the empty glyph, so they are kept out of the set, where they
    // would count as repeats.
    EXPECT_EQ(blank, code == 0 || code == ' ' || code == 255) << "code " << code;
    if (!blank) {
      EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats an earlier glyph";
    }
  }
}

// The Hungarian letters come from the Latin-2 font: each is its plain letter
// with an accent above, so below the accent it is the plain letter's body.
TEST(PixelRenderer, TheHungarianLettersAreTheirPlainLettersWithAnAccent) {
  struct Case {
    std::uint8_t code;
    char plain;
    int bodyFrom;  // the first line below the accent
  };
  const Case cases[] = {{0x93, 'o', 5}, {0x96, 'u', 5}, {0xA0, 'a', 5}, {0xA1, 'i', 5}, {0xA2, 'o', 5}, {0xA3, 'u', 5}};
  for (const Case& c : cases) {
    bool accent = false;
    for (int line = 0; line < c.bodyFrom; ++line) accent = accent || render::kVgaFont[c.code][line] != 0;
    EXPECT_TRUE(accent) << "code " << int(c.code);
    for (int line = c.bodyFrom; line < 16; ++line)
      EXPECT_EQ(render::kVgaFont[c.code][line], render::kVgaFont[static_cast<std::uint8_t>(c.plain)][line])
          << "code " << int(c.code) << " line " << line;
  }
}

TEST(PixelRenderer, BlinkingCellsShowTheirCharacterForSixteenFramesThenTheirBackground) {
  TextScreen screen;
  // DBh fills all nine columns, so the cell has a single colour in either phase: yellow 14 while
  // shown, blue 1 while hidden.
  screen.Put(10, 40, 0xDB, 0x9E);  // a full block, yellow on blue, blinking
  screen.Put(10, 41, 0xDB, 0x1E);  // the same without blinking
  struct Case {
    std::uint64_t frame;
    bool shown;
  };
  // The cycle is 32 frames long, 16 shown and 16 hidden, and the cases take the frames on both
  // sides of each change.
  const Case cases[] = {{0, true}, {15, true}, {16, false}, {31, false}, {32, true}, {47, true}, {48, false}};
  for (const Case& c : cases) {
    const render::RgbaFrame frame = screen.Render(c.frame);
    EXPECT_TRUE(CellIsOneColour(frame, 10, 40, PcColour(c.shown ? 14 : 1))) << "frame " << c.frame;
    EXPECT_TRUE(CellIsOneColour(frame, 10, 41, PcColour(14))) << "frame " << c.frame;
  }
  // The result is the next multiple of 8 after the given frame, because the cursor changes every 8
  // frames and characters every 16. From 16 it is therefore 24, not 16 itself.
  EXPECT_EQ(render::NextBlinkChange(0), 8u);
  EXPECT_EQ(render::NextBlinkChange(15), 16u);
  EXPECT_EQ(render::NextBlinkChange(16), 24u);
  // At 70.086 frames a second, frame 16 starts after about 0.228 seconds. The tiny offsets step
  // clearly to either side of that moment, so that floating-point rounding does not decide the
  // result.
  EXPECT_EQ(render::DisplayFrameAt(16 / 70.086 + 1e-9), 16u);
  EXPECT_EQ(render::DisplayFrameAt(16 / 70.086 - 1e-6), 15u);
}

TEST(PixelRenderer, TheCursorCoversItsLinesInTheForegroundAndBlinks) {
  TextScreen screen;
  // A blank has no lit pixels of its own, so light green in this cell can only be the cursor.
  screen.Put(2, 3, ' ', 0x1A);  // light green on blue
  screen.state.cursorStart = 6;
  screen.state.cursorEnd = 7;
  screen.state.cursorVisible = true;
  screen.state.cursorRow = 2;
  screen.state.cursorColumn = 3;
  struct Case {
    std::uint64_t frame;
    bool shown;
  };
  // The cursor is on for 8 frames and off for 8, twice the pace of blinking characters.
  for (const Case& c : {Case{0, true}, Case{7, true}, Case{8, false}, Case{15, false}, Case{16, true}}) {
    const auto cell = CellPixels(screen.Render(c.frame), 2, 3, PcColour(10));
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 9; ++x)
        EXPECT_EQ(cell[line][x], c.shown && (line == 13 || line == 14)) << "frame " << c.frame << " line " << line;
  }
}

TEST(PixelRenderer, CursorShapesAreTakenToTheSixteenLineCell) {
  struct Case {
    std::uint8_t start, end;
    int first, last;
  };
  const Case cases[] = {
      {6, 7, 13, 14},       // the colour BIOS default
      {11, 12, 13, 14},     // the monochrome BIOS default
      {0, 7, 0, 15},        // a full block
      {0, 3, 0, 3},         // the top lines stay
      {0x20, 7, 0, -1},     // bit 5: hidden
      {0x26, 0x07, 0, -1},  // hidden, whatever the lines
      {7, 0, 0, -1},        // ends above its start: none
  };
  for (const Case& c : cases) {
    const render::CursorLines lines = render::CursorScanLines(c.start, c.end);
    // No cursor is expressed by a first line after the last. Only that order is checked, so the 0
    // and -1 in the table are not the exact values asked for.
    if (c.first > c.last) {
      EXPECT_GT(lines.first, lines.last) << int(c.start) << "-" << int(c.end);
    } else {
      EXPECT_EQ(lines.first, c.first) << int(c.start) << "-" << int(c.end);
      EXPECT_EQ(lines.last, c.last) << int(c.start) << "-" << int(c.end);
    }
  }
}

// The monochrome display knows normal, intense, underlined, reverse,
// hidden and blinking cells, all in the phosphor's colour.
TEST(PixelRenderer, MonochromeAttributesShowAsTheMonochromeDisplayDrawsThem) {
  const Pixel black{0, 0, 0, 255};
  const Pixel greenFull{0x33, 0xFF, 0x33, 255};
  const Pixel amberFull{0xFF, 0xB0, 0x00, 255};
  // Normal brightness is two thirds of full on each channel: FFh becomes AAh and 33h becomes 22h.
  const Pixel whiteNormal{0xAA, 0xAA, 0xAA, 255};
  const Pixel greenNormal{0x22, 0xAA, 0x22, 255};
  struct Case {
    const char* name;
    std::uint8_t attribute;
    render::Phosphor phosphor;
    std::uint64_t frame;
    Pixel glyph, background;
    bool underline;
  };
  // 0x87 appears twice, in frame 0 and in frame 16, to see both halves of the blink. Attribute
  // 0x12 has a foreground and a background colour, yet has to look like plain 0x07.
  const Case cases[] = {
      {"normal", 0x07, render::Phosphor::Green, 0, greenNormal, black, false},
      {"intense", 0x0F, render::Phosphor::Amber, 0, amberFull, black, false},
      {"underline", 0x01, render::Phosphor::White, 0, whiteNormal, black, true},
      {"intense underline", 0x09, render::Phosphor::Green, 0, greenFull, black, true},
      {"reverse", 0x70, render::Phosphor::Green, 0, black, greenNormal, false},
      {"hidden", 0x00, render::Phosphor::Green, 0, black, black, false},
      {"blinking, shown", 0x87, render::Phosphor::Green, 0, greenNormal, black, false},
      {"blinking, hidden", 0x87, render::Phosphor::Green, 16, black, black, false},
      {"green on blue is normal", 0x12, render::Phosphor::White, 0, whiteNormal, black, false},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.state.monochrome = true;
    screen.state.phosphor = c.phosphor;
    screen.Put(5, 5, 'H', c.attribute);
    const render::RgbaFrame frame = screen.Render(c.frame);
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 9; ++x) {
        const bool set = x < 8 && (render::kVgaFont[static_cast<unsigned char>('H')][line] & (0x80 >> x)) != 0;
        // The underline is the cell's bottom line and runs through the ninth column too, which the
        // H itself leaves dark.
        const bool lit = set || (c.underline && line == 15);
        // Cell (5, 5) starts at x 5 * 9 = 45 and y 5 * 16 = 80.
        EXPECT_EQ(PixelAt(frame, 45 + x, 80 + line), lit ? c.glyph : c.background)
            << c.name << " line " << line << " x " << x;
      }
  }
}

// An independent reference: v / 63 of full scale, to the nearest of 0-255.
TEST(PixelRenderer, SixBitDacValuesBecomeEightBitsOnTheirNearestStep) {
  for (int value = 0; value < 64; ++value) {
    // Value 1 is 4.05 and becomes 4; value 32 is 129.52 and becomes 130.
    const auto expected = static_cast<int>(std::lround(value * 255.0 / 63.0));
    EXPECT_EQ(render::DacLevelTo8Bits(static_cast<std::uint8_t>(value)), expected) << "value " << value;
    // The two top bits are set here and must not count: 0xC5 has to give the same result as 5.
    EXPECT_EQ(render::DacLevelTo8Bits(static_cast<std::uint8_t>(value | 0xC0)), expected) << "value " << value;
  }
}

TEST(PixelRenderer, Mode13hShowsTheFrameThroughTheDac) {
  std::vector<std::uint8_t> frame(64000, 0), dac(768, 0);
  frame[0] = 1;
  frame[199 * 320 + 319] = 200;
  dac[3] = 63;
  // Entry 200 starts at byte 600 of the DAC, and its third byte is blue. Its level 32 becomes the
  // 130 expected at the last pixel.
  dac[200 * 3 + 2] = 32;
  render::DisplayState state;
  state.mode = 0x13;
  state.frame = frame.data();
  state.dac = dac.data();
  render::RgbaFrame out;
  render::RenderDisplay(state, 0, out);
  ASSERT_EQ((render::PixelSize{out.width, out.height}), (render::PixelSize{320, 200}));
  EXPECT_EQ(PixelAt(out, 0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(out, 319, 199), (Pixel{0, 0, 130, 255}));
  EXPECT_EQ(PixelAt(out, 1, 0), (Pixel{0, 0, 0, 255}));
  // The picture is meant to be seen at 4:3, so its 200 lines are stretched to 240 while the frame
  // itself keeps 320 by 200.
  EXPECT_EQ(render::DisplayAspectSize(0x13), (render::PixelSize{320, 240}));
}

TEST(PixelRenderer, Mode06hShowsTwoColoursFromBothBanks) {
  std::vector<std::uint8_t> banks(16384, 0);
  banks[0] = 0x80;            // line 0, x 0
  banks[0x2000 + 79] = 0x01;  // line 1, x 639
  render::DisplayState state;
  state.mode = 0x06;
  state.frame = banks.data();
  render::RgbaFrame out;
  render::RenderDisplay(state, 0, out);
  ASSERT_EQ((render::PixelSize{out.width, out.height}), (render::PixelSize{640, 200}));
  EXPECT_EQ(PixelAt(out, 0, 0), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(out, 639, 1), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(out, 1, 0), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(out, 639, 0), (Pixel{0, 0, 0, 255}));
  // The second render goes into the same frame object and must replace the white pixels with the
  // phosphor's full colour.
  state.monochrome = true;
  state.phosphor = render::Phosphor::Amber;
  render::RenderDisplay(state, 0, out);
  EXPECT_EQ(PixelAt(out, 0, 0), (Pixel{0xFF, 0xB0, 0x00, 255}));
  EXPECT_EQ(render::DisplayAspectSize(0x06), (render::PixelSize{640, 480}));
}

}  // namespace
