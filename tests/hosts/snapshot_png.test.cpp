// The headless host's PNG snapshots (--snap-png), read back with libpng and
// checked against references of their own: Pillow's decoding of the logo,
// the console font file's glyphs, the phosphor's hue.
#include <gtest/gtest.h>

#include <cstdlib>

#include "hosts/common/png_output.h"
#include "render/pc_colours.h"
#include "support/pillow_pictures.h"
#include "support/reader_run.h"
#include "support/window/console_font.h"

namespace {

using Pixel = std::array<std::uint8_t, 3>;

Pixel PixelAt(const render::RgbaFrame& frame, int x, int y) {
  const std::uint8_t* p = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
  return {p[0], p[1], p[2]};
}

render::RgbaFrame ReadSnapshotPng(const testing_support::ReaderRun& run, const std::string& name) {
  render::RgbaFrame png;
  std::string error;
  EXPECT_TRUE(hosts::ReadPng((run.snapDirectory / (name + ".png")).string(), png, error)) << name << ": " << error;
  return png;
}

// The logo as the viewer waits for its key: every pixel is Pillow's
// decoding of the file, through the palette at the DAC's 6 bits.
TEST(SnapshotPng, TheLogoIsThePcxFileThroughItsPalette) {
  const auto folder = testing_support::MakeRunFolder("png-logo", true);
  const testing_support::ReaderRun run =
      testing_support::RunReader(READER_BINARY, folder, "@logo Esc Esc", {"--snap-png", "S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  const std::optional<testing_support::PillowPicture> logo =
      testing_support::PillowIndexed(folder / "GFX" / "LOGO7.PCX");
  ASSERT_TRUE(logo);
  ASSERT_EQ(logo->width, 320);
  ASSERT_EQ(logo->height, 200);
  const render::RgbaFrame png = ReadSnapshotPng(run, "logo");
  ASSERT_EQ(png.width, 320);
  ASSERT_EQ(png.height, 200);
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      Pixel expected{};
      for (int c = 0; c < 3; ++c) expected[c] = render::DacLevelTo8Bits(logo->PaletteLevel(logo->Index(x, y), c) >> 2);
      if (PixelAt(png, x, y) != expected && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
}

// The start-up question on the monochrome adapter: the text in the font
// file's glyphs and the cursor, every pixel black or the phosphor's colour.
TEST(SnapshotPng, TheMonochromeDisplayShowsTheFontInItsPhosphor) {
  const auto folder = testing_support::MakeRunFolder("png-mono", true);
  const testing_support::ReaderRun run = testing_support::RunReader(
      READER_TEXT_BINARY, folder, "@question code:0", {"--snap-png", "--adapter=mono", "--phosphor=amber"});
  const render::RgbaFrame png = ReadSnapshotPng(run, "question");
  ASSERT_EQ(png.width, 720);
  ASSERT_EQ(png.height, 400);
  const std::string page = run.Screen("question");
  ASSERT_EQ(page.size(), 4000u);
  // The cursor stands at row 2, column 25 (from 1), on the last two lines
  // but one of its cell, and shows in the snapshot's frame 0.
  ASSERT_NE(run.State("question").find("\"cursorRow\": 2, \"cursorColumn\": 25"), std::string::npos)
      << run.State("question");
  const int cursorCell = 80 + 24;
  int lit = 0;
  for (int cell = 0; cell < 2000; ++cell) {
    const auto code = static_cast<std::uint8_t>(page[cell * 2]);
    if (code >= 128) continue;
    const auto glyph = testing_support::ConsoleFontGlyph(CP437_FONT_FILE, code);
    ASSERT_TRUE(glyph);
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 8; ++x) {
        const Pixel pixel = PixelAt(png, cell % 80 * 9 + x, cell / 80 * 16 + line);
        const bool set = ((*glyph)[line] & (0x80 >> x)) != 0 || (cell == cursorCell && (line == 13 || line == 14));
        if (!set) {
          EXPECT_EQ(pixel, (Pixel{0, 0, 0})) << "cell " << cell << " line " << line;
          continue;
        }
        ++lit;
        // Amber: red full or nearly, green about two thirds of it, no blue.
        EXPECT_GT(pixel[0], 0x90) << "cell " << cell;
        EXPECT_NEAR(pixel[1] * 1.0 / pixel[0], 0xB0 / 255.0, 0.02) << "cell " << cell;
        EXPECT_EQ(pixel[2], 0) << "cell " << cell;
      }
  }
  EXPECT_GT(lit, 100) << "the question shows";
}

}  // namespace
