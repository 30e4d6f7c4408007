#include "platform/vga_ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "platform/timer_bios.h"
#include "support/machine_fixture.h"

namespace {

using testing_support::MachineTest;

constexpr double kFrame = 1.0 / pc::kFramesPerSecond;
constexpr double kRetrace = kFrame * 2.0 / 449.0;

class VgaPortsTest : public MachineTest {};

TEST_F(VgaPortsTest, DacDataStepsThroughRedGreenBlueAndWrapsTheIndex) {
  pc::OutPort(0x3C8, 254);
  const std::uint8_t values[] = {1, 2, 3, 0xFF, 0x40, 0x3F, 7, 8, 9};
  for (std::uint8_t value : values) pc::OutPort(0x3C9, value);
  const auto& dac = pc::DacPalette();
  EXPECT_EQ(dac[254].red, 1);
  EXPECT_EQ(dac[254].blue, 3);
  // Only 6 bits are kept.
  EXPECT_EQ(dac[255].red, 63);
  EXPECT_EQ(dac[255].green, 0);
  EXPECT_EQ(dac[255].blue, 63);
  EXPECT_EQ(dac[0].red, 7);
  EXPECT_EQ(dac[0].blue, 9);
  EXPECT_EQ(pc::InPort(0x3C8), 1);
  EXPECT_EQ(pc::DacWrites(), 3u);
}

TEST_F(VgaPortsTest, WritingTheIndexStartsAnEntryAfresh) {
  pc::OutPort(0x3C8, 5);
  pc::OutPort(0x3C9, 10);
  pc::OutPort(0x3C8, 6);
  for (int value : {20, 21, 22}) pc::OutPort(0x3C9, static_cast<std::uint8_t>(value));
  EXPECT_EQ(pc::DacPalette()[5].red, 0);
  EXPECT_EQ(pc::DacPalette()[6].red, 20);
  EXPECT_EQ(pc::DacPalette()[6].blue, 22);
}

// A string to the data port lands as the same bytes one by one would: from
// inside an entry, across the wrap from 255 to 0, and ending inside one.
TEST_F(VgaPortsTest, AStringToTheDataPortIsTheSameAsSingleWrites) {
  struct Case {
    std::uint8_t index;
    int before;  // single writes before the string
    std::uint32_t length;
  };
  const Case cases[] = {{0, 0, 768}, {0, 0, 770}, {200, 1, 400}, {255, 2, 5}, {17, 0, 1}, {3, 0, 0}};
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  for (const Case& c : cases) {
    pc::ResetMachine();
    pc::OutPort(0x3C8, c.index);
    for (int i = 0; i < c.before; ++i) pc::OutPort(0x3C9, 0xAA);
    for (std::uint32_t i = 0; i < c.length; ++i) pc::OutPort(0x3C9, bytes[i]);
    const auto singles = pc::DacPalette();
    const std::uint64_t singleWrites = pc::DacWrites();
    const std::uint8_t singleIndex = pc::InPort(0x3C8);
    for (int value : {0x15, 0x16, 0x17}) pc::OutPort(0x3C9, static_cast<std::uint8_t>(value));  // the next components
    const auto singlesNext = pc::DacPalette();

    pc::ResetMachine();
    pc::OutPort(0x3C8, c.index);
    for (int i = 0; i < c.before; ++i) pc::OutPort(0x3C9, 0xAA);
    pc::OutPortBytes(0x3C9, bytes.data(), c.length);
    EXPECT_EQ(std::memcmp(pc::DacPalette().data(), singles.data(), sizeof singles), 0) << c.length;
    EXPECT_EQ(pc::DacWrites(), singleWrites) << c.length;
    EXPECT_EQ(pc::InPort(0x3C8), singleIndex) << c.length;
    for (int value : {0x15, 0x16, 0x17}) pc::OutPort(0x3C9, static_cast<std::uint8_t>(value));
    EXPECT_EQ(std::memcmp(pc::DacPalette().data(), singlesNext.data(), sizeof singlesNext), 0) << c.length;
  }
}

TEST_F(VgaPortsTest, AStringToTheIndexPortKeepsItsLastByte) {
  const std::uint8_t indices[] = {9, 40, 77};
  pc::OutPortBytes(0x3C8, indices, 3);
  EXPECT_EQ(pc::InPort(0x3C8), 77);
}

// Polling reads alternate between retrace and display, each waiting for
// the next edge: the clock lands exactly on every edge, for many frames,
// and the host hears of every retrace start once.
TEST_F(VgaPortsTest, PollingWaitsForEachEdgeExactly) {
  constexpr int kFrames = 50000;
  EXPECT_EQ(pc::InPort(0x3DA) & 0x08, 0x08);  // at clock 0 a retrace begins
  for (int frame = 0; frame < kFrames; ++frame) {
    ASSERT_EQ(pc::InPort(0x3DA) & 0x08, 0) << "frame " << frame;
    ASSERT_DOUBLE_EQ(host.now, frame * kFrame + kRetrace) << "frame " << frame;
    ASSERT_EQ(pc::InPort(0x3DA) & 0x08, 0x08) << "frame " << frame;
    ASSERT_DOUBLE_EQ(host.now, (frame + 1) * kFrame) << "frame " << frame;
    ASSERT_EQ(host.retraces, frame + 2) << "frame " << frame;
  }
}

// A real host's sleep may end later than asked, past the short retrace:
// a program waiting for the retrace start still sees each one.
TEST_F(VgaPortsTest, ALateWakeStillSeesTheRetrace) {
  class LateHost : public testing_support::ListHost {
   public:
    void WaitUntil(double seconds) override { ListHost::WaitUntil(seconds + 0.0005); }
  } late;
  pc::SetHost(&late);
  for (int frame = 1; frame <= 100; ++frame) {
    while ((pc::InPort(0x3DA) & 0x08) != 0) {
    }
    while ((pc::InPort(0x3DA) & 0x08) == 0) {
    }
    ASSERT_NEAR(late.now, frame * kFrame + 0.0005, 1e-9) << "frame " << frame;
  }
  EXPECT_EQ(late.retraces, 101);
}

TEST_F(VgaPortsTest, AReadAfterTheClockMovedOnGivesTheStateAtOnce) {
  EXPECT_EQ(pc::InPort(0x3DA) & 0x08, 0x08);
  host.now = 5.5 * kFrame;  // edges passed while the program was busy
  EXPECT_EQ(pc::InPort(0x3DA) & 0x08, 0);
  EXPECT_DOUBLE_EQ(host.now, 5.5 * kFrame);
  host.now = 9.5 * kFrame;  // the same state again, but later
  EXPECT_EQ(pc::InPort(0x3DA) & 0x08, 0);
  EXPECT_DOUBLE_EQ(host.now, 9.5 * kFrame);
  EXPECT_EQ(pc::InPort(0x3DA) & 0x08, 0x08);
  EXPECT_DOUBLE_EQ(host.now, 10 * kFrame);
  EXPECT_EQ(host.retraces, 2);
}

TEST_F(VgaPortsTest, MonochromeAdapterShowsNoRetraceAndEachReadTakesAFrame) {
  UseAdapter(pc::Adapter::Monochrome);
  for (int read = 1; read <= 5; ++read) {
    EXPECT_EQ(pc::InPort(0x3DA), 0xFF);
    EXPECT_NEAR(host.now, read * kFrame, 1e-9);
  }
  EXPECT_EQ(host.retraces, 0);
}

TEST_F(VgaPortsTest, TimerTicksFollowTheClock) {
  struct Case {
    double seconds;
    std::uint32_t ticks;
  };
  const Case cases[] = {{0, 0}, {0.0549, 0}, {0.0550, 1}, {1, 18}, {3600, 65543}};
  for (const Case& c : cases) {
    host.now = c.seconds;
    EXPECT_EQ(pc::ReadTimerTicks(), c.ticks) << "at " << c.seconds << " s";
  }
}

}  // namespace
