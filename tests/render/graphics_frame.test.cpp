/*
 * Feeds raw video memory to the two graphics mode converters and checks the RGBA pixels that come
 * out. The mode 13h test goes from pixel byte to DAC entry to colour, and the mode 06h test sets
 * one bit at a time and looks for the one white pixel it should give.
 */
#include "render/graphics_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pixels lie row by row, four bytes each: (319, 199) in a frame 320 wide starts at byte 63999 * 4
// = 255996. The coordinates are not checked.
std::vector<std::uint8_t> PixelAt(const render::RgbaFrame& frame, int x, int y) {
  const std::uint8_t* pixel = frame.pixels.data() + (y * frame.width + x) * 4;
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST(GraphicsFrame, Mode13hShowsEachPixelInItsDacColour) {
  std::vector<std::uint8_t> frame(64000, 0);
  std::vector<std::uint8_t> dac(768, 0);
  frame[0] = 1;
  frame[199 * 320 + 319] = 255;
  frame[100 * 320 + 5] = 2;
  dac[3] = 63;                                        // 1: full red
  // 32 of 63 is 129.5 of 255, hence the 130 expected below.
  dac[255 * 3 + 1] = 32;                              // 255: half green
  dac[2 * 3] = dac[2 * 3 + 1] = dac[2 * 3 + 2] = 21;  // 2: a grey
  const render::RgbaFrame picture = render::Mode13Frame(frame.data(), dac.data());
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  EXPECT_EQ(PixelAt(picture, 0, 0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(picture, 319, 199), (std::vector<std::uint8_t>{0, 130, 0, 255}));
  EXPECT_EQ(PixelAt(picture, 5, 100), (std::vector<std::uint8_t>{85, 85, 85, 255}));
  EXPECT_EQ(PixelAt(picture, 1, 0), (std::vector<std::uint8_t>{0, 0, 0, 255}));
}

// Even lines from B800:0000, odd lines from BA00:0000, 80 bytes a line, the
// leftmost pixel in bit 7.
TEST(GraphicsFrame, Mode06hReadsBothBanksLeftmostPixelFirst) {
  struct Case {
    int offset;
    std::uint8_t bits;
    int x, y;
  };
  const Case cases[] = {
      {0, 0x80, 0, 0},           {79, 0x01, 639, 0},      {0x2000, 0x80, 0, 1},
      {0x2000 + 80, 0x40, 1, 3}, {80 * 99, 0x20, 2, 198}, {0x2000 + 80 * 99 + 79, 0x01, 639, 199},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> banks(16384, 0);
    banks[c.offset] = c.bits;
    const render::RgbaFrame picture = render::Mode06Frame(banks.data());
    ASSERT_EQ(picture.width, 640);
    // Counting over the whole picture also catches a bit that shows up in a second place.
    int white = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 640; ++x) white += PixelAt(picture, x, y)[0] == 255 ? 1 : 0;
    EXPECT_EQ(white, 1) << "offset " << c.offset;
    EXPECT_EQ(PixelAt(picture, c.x, c.y), (std::vector<std::uint8_t>{255, 255, 255, 255})) << "offset " << c.offset;
  }
}

}  // namespace
