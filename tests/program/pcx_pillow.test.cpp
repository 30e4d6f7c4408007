// Pictures written by Pillow decode here to the pixels and palette that
// Pillow itself reads from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "picture/pcx_viewer.h"
#include "platform/vga_ports.h"
#include "platform/video_memory.h"
#include "support/machine_fixture.h"
#include "support/pillow_pictures.h"

namespace {

using testing_support::kSpace;
using testing_support::ListHost;
using testing_support::MachineTest;
using testing_support::PillowIndexed;
using testing_support::PillowPicture;
using testing_support::PillowWritePcx;

// Captures the screen and palette when the viewer waits for a key, so the test compares what was
// on show then, not what is left after ShowPcxPicture returns.
class FrameAtKeyHost : public ListHost {
 public:
  void WaitForKey() override {
    const std::uint8_t* shown = pc::VideoMemoryAt(0xA0000);
    // 64000 bytes are 320 x 200 pixels at one byte each. Each wait overwrites the copy, so the
    // last one counts.
    frame.assign(shown, shown + 64000);
    dac = pc::DacPalette();
    ListHost::WaitForKey();
  }
  std::vector<std::uint8_t> frame;
  std::array<pc::DacEntry, 256> dac{};
};

class PcxPillowTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    pc::SetHost(&viewer);
  }
  FrameAtKeyHost viewer;
};

// Random pixels with runs of every length, values above 191 included.
std::string RandomPixels(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::string pixels;
  while (pixels.size() < static_cast<std::size_t>(width * height)) {
    const auto value = static_cast<char>(random() % 256);
    // One draw in four gives a run of 1 to 80 pixels. Runs over 63 exceed what one PCX count byte
    // holds, so they must be split.
    pixels.append(random() % 4 == 0 ? random() % 80 + 1 : 1, value);
  }
  // The last run can overshoot the picture by up to 79 pixels; the excess is cut off.
  pixels.resize(static_cast<std::size_t>(width * height));
  return pixels;
}

TEST_F(PcxPillowTest, PicturesWrittenByPillowDecodeAlike) {
  struct Case {
    int width, height;
  };
  // Pillow pads odd widths to an even line length: 321 gives lines of 322.
  const Case cases[] = {{320, 200}, {320, 240}, {200, 200}, {321, 200}, {640, 400}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string pixels = RandomPixels(c.width, c.height, seed++);
    std::string palette;
    // The seed has already moved on, so the first case uses 2 and its entry 0 is 2, 39, 76.
    for (int i = 0; i < 768; ++i) palette += static_cast<char>((i * 37 + seed) % 256);
    ASSERT_TRUE(PillowWritePcx(c.width, c.height, pixels, palette, folder / "PICTURE.PCX"));
    const std::optional<PillowPicture> pillow = PillowIndexed(folder / "PICTURE.PCX");
    ASSERT_TRUE(pillow);
    ASSERT_EQ(pillow->width, c.width);

    viewer.keys = {kSpace};
    ShowPcxPicture("PICTURE.PCX", 1);
    ASSERT_EQ(viewer.frame.size(), 64000u);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        // Only the top left 320 x 200 of a larger picture is compared; beside the 200-pixel-wide
        // one, columns 200 to 319 must be 0.
        const std::uint8_t expected = x < c.width ? pillow->Index(x, y) : 0;
        ASSERT_EQ(viewer.frame[static_cast<std::size_t>(y * 320 + x)], expected) << "x " << x << " y " << y;
      }
    for (int i = 0; i < 256; ++i) {
      const pc::DacEntry e = viewer.dac[static_cast<std::size_t>(i)];
      // The DAC holds 6 bits per colour, so 8-bit levels are divided by 4: 39 becomes 9, 255
      // becomes 63.
      ASSERT_EQ(e.red, pillow->PaletteLevel(i, 0) / 4) << "entry " << i;
      ASSERT_EQ(e.green, pillow->PaletteLevel(i, 1) / 4) << "entry " << i;
      ASSERT_EQ(e.blue, pillow->PaletteLevel(i, 2) / 4) << "entry " << i;
    }
  }
}

}  // namespace
