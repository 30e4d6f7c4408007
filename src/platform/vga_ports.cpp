#include "platform/vga_ports.h"

#include <cmath>

#include "platform/host.h"
#include "platform/video_bios.h"

namespace pc {
namespace {

constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
// The retrace pulse: 2 of the 449 lines of a 70 Hz frame.
constexpr double kRetraceSeconds = kFrameSeconds * 2.0 / 449.0;

std::array<DacEntry, 256> palette{};
std::uint8_t writeIndex = 0;
int component = 0;  // 0 red, 1 green, 2 blue
DacEntry pending{};
std::uint64_t dacWrites = 0;

bool statusRead = false;
bool lastInRetrace = false;

void WriteDacData(std::uint8_t value) {
  const std::uint8_t sixBits = value & 0x3F;
  if (component == 0) pending.red = sixBits;
  if (component == 1) pending.green = sixBits;
  if (component == 2) {
    pending.blue = sixBits;
    palette[writeIndex] = pending;
    ++writeIndex;  // wraps from 255 to 0
    ++dacWrites;
  }
  component = (component + 1) % 3;
}

// Bit 3 of the input status port. A read that would give the same state as
// the last one waits for the next edge instead, so a program that polls for
// the retrace sleeps rather than spinning a core.
std::uint8_t ReadInputStatus() {
  Host& host = CurrentHost();
  if (CurrentAdapter() == Adapter::Monochrome) {
    host.WaitUntil(host.ClockSeconds() + kFrameSeconds);
    return 0xFF;
  }
  const double now = host.ClockSeconds();
  const double frameStart = std::floor(now / kFrameSeconds) * kFrameSeconds;
  bool inRetrace = now - frameStart < kRetraceSeconds;
  if (statusRead && inRetrace == lastInRetrace) {
    host.WaitUntil(inRetrace ? frameStart + kRetraceSeconds : frameStart + kFrameSeconds);
    inRetrace = !inRetrace;
  }
  if (inRetrace && !(statusRead && lastInRetrace)) host.Retrace();
  statusRead = true;
  lastInRetrace = inRetrace;
  return inRetrace ? 0x09 : 0x00;  // bit 0 (display disabled) is set during the retrace too
}

}  // namespace

std::uint8_t InPort(std::uint16_t port) {
  switch (port) {
    case 0x3DA:
      return ReadInputStatus();
    case 0x3C8:
      return writeIndex;
    default:
      return 0xFF;
  }
}

void OutPort(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3C8:
      writeIndex = value;
      component = 0;
      break;
    case 0x3C9:
      WriteDacData(value);
      break;
    default:
      break;
  }
}

const std::array<DacEntry, 256>& DacPalette() { return palette; }
std::uint64_t DacWrites() { return dacWrites; }

void ResetVgaPorts() {
  palette.fill({0, 0, 0});
  writeIndex = 0;
  component = 0;
  dacWrites = 0;
  statusRead = false;
  lastInRetrace = false;
}

}  // namespace pc
