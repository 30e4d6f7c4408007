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
#include "support/command_run.h"
#include "support/machine_fixture.h"
#include "support/reader_run.h"

namespace {

using testing_support::kSpace;
using testing_support::ListHost;
using testing_support::MachineTest;
using testing_support::ReadWholeFile;
using testing_support::RunPillow;

// Keeps the screen and palette as they stand when the viewer asks for its key. They are copied
// before the base call, because once the key is taken the viewer fades out and returns to text
// mode.
class FrameAtKeyHost : public ListHost {
 public:
  void WaitForKey() override {
    const std::uint8_t* shown = pc::VideoMemoryAt(0xA0000);
    // 64000 is 320 x 200, one byte per pixel in mode 13h.
    frame.assign(shown, shown + 64000);
    dac = pc::DacPalette();
    ListHost::WaitForKey();
  }
  std::vector<std::uint8_t> frame;
  std::array<pc::DacEntry, 256> dac{};
};

struct PillowPicture {
  int width = 0, height = 0;
  std::string indices, palette;
};

// A dump is two little-endian 16-bit sizes, then width * height indices, then 768 palette bytes.
// Width bytes 41h 01h give 65 + 256 = 321. Under 4 bytes the sizes stay 0, so the caller's width
// check fails.
PillowPicture ReadDump(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  PillowPicture picture;
  if (bytes.size() < 4) return picture;
  // Without the casts a signed char such as C8h would extend to a negative int and spoil the upper
  // byte.
  picture.width = static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
  picture.height = static_cast<std::uint8_t>(bytes[2]) | static_cast<std::uint8_t>(bytes[3]) << 8;
  picture.indices = bytes.substr(4, static_cast<std::size_t>(picture.width * picture.height));
  picture.palette = bytes.substr(4 + picture.indices.size(), 768);
  return picture;
}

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
    // One draw in four gives a run of 1 to 80. Runs over 63, the most one PCX count byte can hold,
    // have to be split by the writer.
    pixels.append(random() % 4 == 0 ? random() % 80 + 1 : 1, value);
  }
  // The last run may overshoot the picture, so the surplus is cut.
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
    std::string raw = RandomPixels(c.width, c.height, seed++);
    // The seed has already moved on here: in the first case it is 2, so the palette starts 2, 39,
    // 76.
    for (int i = 0; i < 768; ++i) raw += static_cast<char>((i * 37 + seed) % 256);
    WriteFile("raw.bin", raw);
    // Both runs must succeed, or the dump left by the case before would be compared.
    ASSERT_EQ(
        RunPillow({"write-pcx", std::to_string(c.width), std::to_string(c.height), "raw.bin", "PICTURE.PCX"}).exitCode,
        0);
    ASSERT_EQ(RunPillow({"dump", "PICTURE.PCX", "dump.bin"}).exitCode, 0);
    const PillowPicture pillow = ReadDump((folder / "dump.bin").string());
    ASSERT_EQ(pillow.width, c.width);

    viewer.keys = {kSpace};
    ShowPcxPicture("PICTURE.PCX", 1);
    ASSERT_EQ(viewer.frame.size(), 64000u);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        // Rows in the dump are c.width apart, without padding. A 200 wide picture leaves columns
        // 200 to 319 at 0; a 640 wide one shows its left half.
        const std::uint8_t expected =
            x < c.width ? static_cast<std::uint8_t>(pillow.indices[static_cast<std::size_t>(y * c.width + x)]) : 0;
        ASSERT_EQ(viewer.frame[static_cast<std::size_t>(y * 320 + x)], expected) << "x " << x << " y " << y;
      }
    for (int i = 0; i < 256; ++i) {
      const pc::DacEntry e = viewer.dac[static_cast<std::size_t>(i)];
      // The DAC holds 6 bits per component, so 255 becomes 63.
      ASSERT_EQ(e.red, static_cast<std::uint8_t>(pillow.palette[i * 3]) / 4) << "entry " << i;
      ASSERT_EQ(e.green, static_cast<std::uint8_t>(pillow.palette[i * 3 + 1]) / 4) << "entry " << i;
      ASSERT_EQ(e.blue, static_cast<std::uint8_t>(pillow.palette[i * 3 + 2]) / 4) << "entry " << i;
    }
  }
}

}  // namespace
