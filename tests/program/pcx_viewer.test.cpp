/*
 * Builds small PCX files in memory, shows them on the simulated machine and compares the pixels,
 * palette, timing and video mode with values worked out by hand. The builders join a header, line
 * data and a palette into one byte string, which the fixture writes to disk before calling the
 * viewer with a queued key. While the viewer runs, the host stores a snapshot at each key wait and
 * one palette entry at each retrace. Snapshots pile up over several shows, so tests that loop
 * clear them before each round.
 */
#include "picture/pcx_viewer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "colours/settings.h"
#include "picture/pcx_decoding.h"
#include "platform/keyboard_bios.h"
#include "platform/program_entry.h"
#include "platform/vga_ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "support/machine_fixture.h"

namespace {

using testing_support::Ext;
using testing_support::kEsc;
using testing_support::Key;
using testing_support::kSpace;
using testing_support::ListHost;
using testing_support::MachineTest;

// One frame in seconds, the unit of the host's clock `now`.
constexpr double kFrame = 1.0 / pc::kFramesPerSecond;
using Bytes = std::string;

// What the display showed when the viewer waited for its key.
struct SeenAtKey {
  std::vector<std::uint8_t> frame;
  std::array<pc::DacEntry, 256> dac;
  std::uint8_t mode;
  double seconds;
  int retraces;
  // A running total counted per entry, so one full palette adds 256.
  std::uint64_t dacWrites;
};

class ViewerHost : public ListHost {
 public:
  void WaitForKey() override {
    const std::uint8_t* frame = pc::VideoMemoryAt(0xA0000);
    // Taken before the base call hands over the key, since the fade-out then darkens the palette
    // and text mode replaces the picture.
    seen.push_back({{frame, frame + 64000}, pc::DacPalette(), pc::VideoMode(), now, retraces, pc::DacWrites()});
    ListHost::WaitForKey();
  }
  void Retrace() override {
    ListHost::Retrace();
    // The viewer writes a new level after the retrace has begun, so this still reads the level set
    // after the previous retrace.
    entryOneAtRetrace.push_back(pc::DacPalette()[1]);
  }
  std::vector<SeenAtKey> seen;
  std::vector<pc::DacEntry> entryOneAtRetrace;
};

// The line length is stored low byte first at offset 66: 320 gives 40h, 01h. The fields for the
// picture size stay 0, so the expected pixels follow from the line length alone.
Bytes Header(std::uint16_t lineLength) {
  Bytes header(128, '\0');
  header[0] = 0x0A;
  header[1] = 5;
  header[2] = 1;
  header[3] = 8;
  header[66] = static_cast<char>(lineLength & 0xFF);
  header[67] = static_cast<char>(lineLength >> 8);
  return header;
}

// A palette whose entry i is (i, 255 - i, i / 2), entry 1 red 255.
Bytes TestPalette() {
  Bytes palette;
  for (int i = 0; i < 256; ++i) {
    palette += static_cast<char>(i);
    palette += static_cast<char>(255 - i);
    palette += static_cast<char>(i / 2);
  }
  // Entry 1 would be (1, 254, 0). Pure red instead makes a fade level readable from one component
  // and tells colour from grey.
  palette[3] = static_cast<char>(255);
  palette[4] = 0;
  palette[5] = 0;
  return palette;
}

// Values below 192 come out as literal pixels; from 193 up a byte would be read as a run count.
Bytes Repeat(std::size_t count, std::uint8_t value) { return Bytes(count, static_cast<char>(value)); }
Bytes ByteString(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}
// A standard picture: L 320, every line a literal of value (line % 150 + 1).
Bytes Lines(int count, std::uint16_t lineLength = 320) {
  Bytes data;
  for (int line = 0; line < count; ++line) data += Repeat(lineLength, static_cast<std::uint8_t>(line % 150 + 1));
  return data;
}
// The marker byte and the 768 palette bytes make the file's last 769 bytes.
Bytes WithPalette(const Bytes& data) { return data + '\x0C' + TestPalette(); }

class PcxViewerTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    pc::SetHost(&viewer);
  }
  // Hides the base version so that the viewer host is set again after the change of adapter; the
  // snapshots depend on it being the current host.
  void UseAdapter(pc::Adapter adapter) {
    MachineTest::UseAdapter(adapter);
    pc::SetHost(&viewer);
  }
  // Shows `file` as GFX\TEST.PCX with one key ready.
  void Show(const Bytes& file, std::uint8_t inColour = 1, pc::KeyStroke key = kSpace) {
    WriteFile("GFX/TEST.PCX", file);
    viewer.keys.push_back(key);
    ShowPcxPicture("GFX\\TEST.PCX", inColour);
  }
  // The reference points into viewer.seen, so it must not be kept across another Show, which may
  // move the elements. With no snapshot an empty one stands in, and the failure is already
  // recorded.
  const SeenAtKey& AtKey() {
    EXPECT_EQ(viewer.seen.size(), 1u);
    static const SeenAtKey none{};
    return viewer.seen.empty() ? none : viewer.seen[0];
  }
  static std::uint8_t Pixel(const SeenAtKey& seen, int row, int column) { return seen.frame[row * 320 + column]; }
  static void ExpectPaletteAtFullLevel(const SeenAtKey& seen) {
    const Bytes palette = TestPalette();
    // Full level is the 8-bit component divided by 4 with the rest dropped: 255 gives 63, 3 gives
    // 0.
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(seen.dac[i].red, static_cast<std::uint8_t>(palette[i * 3]) / 4) << "entry " << i;
      ASSERT_EQ(seen.dac[i].green, static_cast<std::uint8_t>(palette[i * 3 + 1]) / 4) << "entry " << i;
      ASSERT_EQ(seen.dac[i].blue, static_cast<std::uint8_t>(palette[i * 3 + 2]) / 4) << "entry " << i;
    }
  }
  static bool AllBlack(const SeenAtKey& seen) {
    for (const pc::DacEntry& e : seen.dac)
      if (e.red != 0 || e.green != 0 || e.blue != 0) return false;
    return true;
  }

  ViewerHost viewer;
};

struct Probe {
  int row, column;
  std::uint8_t value;
};
// With `palette` set, the file's palette must be shown at full level; otherwise all 256 DAC
// entries must be black.
struct DecodingCase {
  const char* name;
  Bytes file;
  std::vector<Probe> probes;
  bool palette;
};

// The first block holds the header and 3968 bytes of data: data byte 3967
// is the last byte of the block.
std::vector<DecodingCase> DecodingCases() {
  // Probes follow from counting pixels. In the first case 3967 literals end at row 12, column 126,
  // as 12 * 320 + 127 = 3967; C5h is then a run of 5, filling columns 127 to 131. In the shorter
  // picture, row 100 starts with the marker 12 and a 0, then two runs of 63 zeros reach column
  // 127, a 0 and a 2 follow, and 253 repeats the 1 61 times, over columns 130 to 190.
  return {
      {"run count as the last byte of a block",
       WithPalette(Header(320) + Repeat(3967, 1) + ByteString({0xC5, 7}) + Lines(200)),
       {{12, 126, 1}, {12, 127, 7}, {12, 131, 7}, {12, 132, 1}},
       true},
      {"run value as the last byte of a block",
       WithPalette(Header(320) + Repeat(3966, 1) + ByteString({0xC5, 7, 8}) + Lines(200)),
       {{12, 125, 1}, {12, 126, 7}, {12, 130, 7}, {12, 131, 8}},
       true},
      {"run across a line end",
       WithPalette(Header(320) + Repeat(318, 3) + ByteString({0xC5, 9, 4}) + Lines(200)),
       {{0, 317, 3}, {0, 318, 9}, {0, 319, 9}, {1, 2, 9}, {1, 3, 4}},
       true},
      {"the byte 192 is a pixel",
       WithPalette(Header(320) + ByteString({0xC0, 0xC0, 0xC1, 0xC0, 5}) + Lines(200)),
       {{0, 0, 192}, {0, 1, 192}, {0, 2, 192}, {0, 3, 5}},
       true},
      {"lines of 200 bytes fill the left of each row",
       WithPalette(Header(200) + Lines(200, 200)),
       {{0, 199, 1}, {0, 200, 0}, {0, 319, 0}, {1, 0, 2}, {199, 199, 50}},
       true},
      {"lines of 330 bytes show their first 320",
       WithPalette(Header(330) +
                   [] {
                     Bytes data;
                     // The 10 surplus bytes are 191, a value no shown pixel has, so a line start
                     // shifted by them would be noticed.
                     for (int line = 0; line < 200; ++line)
                       data += Repeat(320, static_cast<std::uint8_t>(line % 150 + 1)) + Repeat(10, 191);
                     return data;
                   }()),
       {{0, 319, 1}, {1, 0, 2}, {199, 319, 50}},
       true},
      {"a taller picture shows its first 200 lines, the palette 16,000 bytes on",
       WithPalette(Header(320) + Lines(250)),
       {{0, 0, 1}, {199, 319, 50}},
       true},
      // The palette begins 0 255 0, 255 0 0, 2 253 1: 255 and 253 are run counts.
      {"a shorter picture decodes the marker and palette as pixels, then ends",
       WithPalette(Header(320) + Lines(100)),
       {{99, 319, 100}, {100, 0, 12}, {100, 1, 0}, {100, 64, 0}, {100, 129, 2}, {100, 130, 1}, {100, 190, 1}},
       false},
      {"line 200 ending inside the palette still takes the file's last 768 bytes",
       WithPalette(Header(320) + Lines(198)),
       {{197, 0, 48}, {198, 0, 12}},
       true},
      // Every step finishes a line of length 0, a run count too: that line
      // shows nothing of the line before it.
      {"lines of length 0 take one step each",
       WithPalette(Header(0) + ByteString({5, 0xC3, 7, 6}) + Repeat(200, 9)),
       {{0, 0, 5}, {0, 1, 0}, {1, 0, 0}, {2, 0, 7}, {3, 0, 7}, {4, 0, 7}, {5, 0, 6}, {6, 0, 9}, {199, 0, 9}},
       true},
      {"a file of the header alone", Header(320), {{0, 0, 0}}, false},
      {"a file shorter than a header", Bytes(10, '\x05'), {{0, 0, 0}}, false},
      {"an empty file", Bytes(), {{0, 0, 0}}, false},
      {"a file too short for a palette", Header(1) + Repeat(205, 9), {{0, 0, 9}, {199, 0, 9}, {0, 1, 0}}, false},
  };
}

TEST_F(PcxViewerTest, DecodesByTheBlockAndRunRules) {
  for (const DecodingCase& c : DecodingCases()) {
    SCOPED_TRACE(c.name);
    viewer.seen.clear();
    Show(c.file);
    // A second wait, or none, would make the snapshot below meaningless, so the test stops here.
    ASSERT_EQ(viewer.seen.size(), 1u);
    const SeenAtKey& seen = viewer.seen[0];
    EXPECT_EQ(seen.mode, 0x13);
    for (const Probe& p : c.probes)
      EXPECT_EQ(Pixel(seen, p.row, p.column), p.value) << "row " << p.row << " column " << p.column;
    if (c.palette)
      ExpectPaletteAtFullLevel(seen);
    else
      EXPECT_TRUE(AllBlack(seen));
    EXPECT_EQ(pc::VideoMode(), 0x03);
  }
}

// The fade-in ends on the 16th retrace, the fade-out 16 retraces later;
// every step writes all 256 entries right after its retrace began.
TEST_F(PcxViewerTest, FadesTakeSixteenFramesEach) {
  Show(WithPalette(Header(320) + Lines(200)));
  const SeenAtKey& seen = AtKey();
  EXPECT_NEAR(seen.seconds, 16 * kFrame, 1e-9);
  // 17 palettes by now: the black one before the fade, then levels 1 to 16. The fade-out adds
  // levels 15 to 0, which makes 33.
  EXPECT_EQ(seen.dacWrites, 256u * 17);
  EXPECT_NEAR(viewer.now, 32 * kFrame, 1e-9);
  EXPECT_EQ(pc::DacWrites(), 256u * 33);
  EXPECT_EQ(viewer.retraces, 33);  // one already under way at clock 0
  for (const pc::DacEntry& e : pc::DacPalette()) EXPECT_EQ(e.red + e.green + e.blue, 0);
}

TEST_F(PcxViewerTest, FadeLevelsOfAComponent) {
  struct Case {
    std::uint8_t component, level, expected;
  };
  // The values fit a component first divided by 4, then scaled by level / 16 and rounded. 255
  // becomes 63, and 63 * 15 / 16 = 59.06 gives 59; scaling 255 before the division would give
  // 59.77 and so 60.
  const Case cases[] = {{255, 1, 4}, {255, 8, 32}, {255, 15, 59}, {255, 16, 63}, {3, 16, 0},
                        {4, 16, 1},  {0, 16, 0},   {255, 0, 0},   {128, 8, 16}};
  for (const Case& c : cases)
    EXPECT_EQ(FadeComponent(c.component, c.level), c.expected)
        << "component " << int{c.component} << " level " << int{c.level};

  // Each retrace shows the level written after the one before: black
  // twice (the retrace under way at clock 0, then the first of the fade),
  // levels 1 to 16, then 15 down to 1. Entry 1 is red 255.
  Show(WithPalette(Header(320) + Lines(200)));
  // 2 + 16 + 15 makes 33 entries, one per retrace. The closing level 0 is written after the last
  // retrace and so is not in the list.
  std::vector<int> levels = {0, 0};
  for (int level = 1; level <= 16; ++level) levels.push_back(level);
  for (int level = 15; level >= 1; --level) levels.push_back(level);
  ASSERT_EQ(viewer.entryOneAtRetrace.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i)
    EXPECT_EQ(viewer.entryOneAtRetrace[i].red, FadeComponent(255, static_cast<std::uint8_t>(levels[i])))
        << "retrace " << i;
}

TEST_F(PcxViewerTest, GreyForTheMonochromeScheme) {
  struct Case {
    std::uint8_t inColour;
    pc::DacEntry entryOne;
  };
  // Grey is the plain mean of the components: red 63 alone gives 63 / 3 = 21 in all three. 255
  // still counts as colour, so only 0 among these values selects grey.
  const Case cases[] = {{0, {21, 21, 21}}, {1, {63, 0, 0}}, {255, {63, 0, 0}}};
  for (const Case& c : cases) {
    viewer.seen.clear();
    Show(WithPalette(Header(320) + Lines(200)), c.inColour);
    ASSERT_EQ(viewer.seen.size(), 1u);
    const pc::DacEntry e = viewer.seen[0].dac[1];
    EXPECT_EQ(e.red, c.entryOne.red) << "inColour " << int{c.inColour};
    EXPECT_EQ(e.green, c.entryOne.green) << "inColour " << int{c.inColour};
    EXPECT_EQ(e.blue, c.entryOne.blue) << "inColour " << int{c.inColour};
  }
}

TEST_F(PcxViewerTest, AnExtendedKeyLeavesItsScanCodeForTheNextRead) {
  Show(WithPalette(Header(320) + Lines(200)), 1, Ext(72));
  // Checked before ReadKey, which takes the pending code away.
  EXPECT_EQ(pc::PendingScanCode(), std::optional<std::uint8_t>(72));
  EXPECT_EQ(pc::ReadKey(), 72);
}

TEST_F(PcxViewerTest, FileErrorsReturnToTextModeWithoutTakingAKey) {
  // Writing a file inside it turns FOLDER.PCX into a directory, while README is a plain file that
  // one path uses as a directory.
  WriteFile("GFX/FOLDER.PCX/x", "");
  WriteFile("GFX/README", "");
  const char* paths[] = {"GFX\\MISSING.PCX", "NOGFX\\TEST.PCX", "GFX\\FOLDER.PCX", "GFX\\README\\X.PCX", ""};
  for (const char* path : paths) {
    // The key must still be queued afterwards, and the clock at 0 shows that no fade frame was
    // waited for.
    viewer.keys = {kSpace};
    ShowPcxPicture(path, 1);
    EXPECT_EQ(pc::VideoMode(), 0x03) << path;
    EXPECT_EQ(viewer.keys.size(), 1u) << path;
    EXPECT_TRUE(pc::KeyBufferEmpty()) << path;
    EXPECT_EQ(viewer.now, 0) << path;
  }
  EXPECT_TRUE(viewer.seen.empty());
}

// The monochrome adapter's 3DAh never shows a retrace: each wait ends after
// at most two timer ticks, so the fades still end, with every level shown.
TEST_F(PcxViewerTest, FadesEndOnTheMonochromeAdapter) {
  UseAdapter(pc::Adapter::Monochrome);
  Show(WithPalette(Header(320) + Lines(200)));
  const SeenAtKey& seen = AtKey();
  ExpectPaletteAtFullLevel(seen);
  EXPECT_EQ(seen.dacWrites, 256u * 17);
  // The timer runs at 1193182 / 65536, about 18.2 ticks a second, so two ticks last about 0.11 s.
  // One frame is added as a margin for each of the 32 waits.
  const double longestWait = 2 / (1193182.0 / 65536.0) + kFrame;
  EXPECT_GT(viewer.now, 32 * kFrame);
  EXPECT_LT(viewer.now, 32 * longestWait);
  EXPECT_EQ(viewer.retraces, 0);
  EXPECT_EQ(pc::VideoMode(), 0x03);
}

// Start-up shows the logo with inColour = 1 - MonoMode taken as a byte:
// only MonoMode 1 gives grey.
TEST_F(PcxViewerTest, StartUpShowsTheLogoInGreyOnlyForMonoMode1) {
  struct Case {
    std::uint8_t monoMode;
    bool grey;
  };
  // 1 - 2 wraps to 255 and 1 - 7 to 250, both nonzero and therefore colour; 1 - 1 = 0 gives grey.
  const Case cases[] = {{0, false}, {1, true}, {2, false}, {7, false}};
  for (const Case& c : cases) {
    // MonoMode lies at offset 262 of the settings file, behind the filler, and three more bytes
    // follow it.
    Bytes settings(262, '\x07');
    settings += ByteString({c.monoMode, 7, 1, 1});
    WriteFile("REVO6.CFG", settings);
    WriteFile("GFX/LOGO7.PCX", WithPalette(Header(320) + Lines(200)));
    viewer.seen.clear();
    // Space closes the logo and Esc leaves the menu, hence one snapshot in mode 13h and one in
    // mode 03h.
    viewer.keys = {kSpace, kEsc};
    EXPECT_EQ(ProgramMain(), 0);
    ASSERT_EQ(viewer.seen.size(), 2u) << "MonoMode " << int{c.monoMode};
    EXPECT_EQ(viewer.seen[0].mode, 0x13);
    const pc::DacEntry e = viewer.seen[0].dac[1];
    EXPECT_EQ(e.red == e.green && e.green == e.blue, c.grey) << "MonoMode " << int{c.monoMode};
    EXPECT_EQ(viewer.seen[1].mode, 0x03);
  }
}

TEST_F(PcxViewerTest, StartUpGoesOnWhenTheLogoIsMissing) {
  // 's' answers the question and Esc leaves the menu. A logo would have taken a key of its own, so
  // exactly two waits show that it was skipped.
  viewer.keys = {Key('s'), kEsc};
  EXPECT_EQ(ProgramMain(), 0);
  ASSERT_EQ(viewer.seen.size(), 2u);  // the question, then the menu
  EXPECT_EQ(viewer.seen[1].mode, 0x03);
}

}  // namespace
