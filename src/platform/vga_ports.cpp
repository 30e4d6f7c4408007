#include "platform/vga_ports.h"

#include <algorithm>
#include <cmath>

#include "platform/host.h"
#include "platform/screen_kind_port.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace pc {
namespace {

constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
// The retrace pulse: 2 of the 449 lines of a 70 Hz frame.
constexpr double kRetraceSeconds = kFrameSeconds * 2.0 / 449.0;

std::array<DacEntry, 256> palette{};
std::uint8_t writeIndex = 0;
int component = 0;  // 0 red, 1 green, 2 blue
// The red and green of the entry being written, kept apart: read back as
// one word after two byte stores they would stall the store buffer at every
// entry.
std::uint8_t pendingRed = 0;
std::uint8_t pendingGreen = 0;
std::uint64_t dacWrites = 0;

// The retrace signal as a sequence of edges counted from clock 0: edge 2n
// starts the retrace of frame n, edge 2n + 1 ends it.
bool statusRead = false;
std::uint64_t lastEdge = 0;  // the edge the last read of 3DAh saw

double EdgeTime(std::uint64_t edge) {
  const double frameStart = static_cast<double>(edge / 2) * kFrameSeconds;
  return edge % 2 == 0 ? frameStart : frameStart + kRetraceSeconds;
}

// The last edge at or before `seconds`. Found through EdgeTime itself, so
// that a clock set to exactly EdgeTime(e) is always at edge e, whatever the
// rounding of the division.
std::uint64_t EdgeAt(double seconds) {
  if (!(seconds > 0)) return 0;
  const double frame = std::floor(seconds / kFrameSeconds);
  std::uint64_t edge = static_cast<std::uint64_t>(frame) * 2;
  while (EdgeTime(edge + 1) <= seconds) ++edge;
  while (edge > 0 && EdgeTime(edge) > seconds) --edge;
  return edge;
}

bool InRetrace(std::uint64_t edge) { return edge % 2 == 0; }

// What the DAC and video memory had written at the last frame that the
// monochrome adapter's wait went through.
std::uint64_t framedDacWrites = 0;
std::uint64_t framedVideoWrites = 0;

// The monochrome adapter has no retrace to poll, but its display still shows
// frames at the same rate: a read of 3DAh waits for the next frame start,
// and when the DAC or video memory changed since the frame before, the host
// hears that this frame shows the change.
void WaitForFrameWithoutRetrace(Host& host) {
  const std::uint64_t nextFrameStart = EdgeAt(host.ClockSeconds()) / 2 * 2 + 2;
  host.WaitUntil(EdgeTime(nextFrameStart));
  const std::uint64_t dac = dacWrites;
  const std::uint64_t video = VideoMemoryWrites();
  if (dac == framedDacWrites && video == framedVideoWrites) return;
  framedDacWrites = dac;
  framedVideoWrites = video;
  host.DisplayFrame();
}

void WriteDacData(std::uint8_t value) {
  const std::uint8_t sixBits = value & 0x3F;
  if (component == 0) {
    pendingRed = sixBits;
    component = 1;
  } else if (component == 1) {
    pendingGreen = sixBits;
    component = 2;
  } else {
    palette[writeIndex] = {pendingRed, pendingGreen, sixBits};
    ++writeIndex;  // wraps from 255 to 0
    ++dacWrites;
    component = 0;
  }
}

// Whole entries from the write index on, up to the end of the DAC, each
// component cut to its 6 bits; then the rest one by one, so a string that
// starts inside an entry or wraps past entry 255 lands as single writes do.
void WriteDacString(const std::uint8_t* bytes, std::uint32_t count) {
  static_assert(sizeof(DacEntry) == 3, "the DAC is 768 bytes in a row");
  while (count > 0) {
    const std::uint32_t entries = component == 0 ? std::min<std::uint32_t>(count / 3, 256 - writeIndex) : 0;
    if (entries == 0) {
      WriteDacData(*bytes++);
      --count;
      continue;
    }
    // Cut to 6 bits straight into the entries' bytes, with no copy between.
    auto* components = reinterpret_cast<std::uint8_t*>(palette.data()) + std::size_t{writeIndex} * 3;
    for (std::uint32_t i = 0; i < entries * 3; ++i) components[i] = bytes[i] & 0x3F;
    writeIndex = static_cast<std::uint8_t>(writeIndex + entries);  // wraps from 255 to 0
    dacWrites += entries;
    bytes += entries * 3;
    count -= entries * 3;
  }
}

// Bit 3 of the input status port. A read that finds no edge passed since
// the last read waits for the next edge instead of repeating the state, so a
// program that polls for the retrace sleeps rather than spinning a core. A
// read that finds edges passed (the program was busy) reports the state of
// the clock, as the hardware would, even when it equals the last one.
std::uint8_t ReadInputStatus() {
  Host& host = CurrentHost();
  if (CurrentAdapter() == Adapter::Monochrome) {
    WaitForFrameWithoutRetrace(host);
    return 0xFF;
  }
  std::uint64_t edge = EdgeAt(host.ClockSeconds());
  if (statusRead && edge <= lastEdge) {
    // The read gives the edge it waited for, even when the host woke late:
    // the retrace lasts 64 us, less than a sleep may overshoot, and a
    // program waiting for it must not miss it.
    edge = lastEdge + 1;
    host.WaitUntil(EdgeTime(edge));
  }
  const bool newRetrace = InRetrace(edge) && (!statusRead || edge != lastEdge);
  statusRead = true;
  lastEdge = edge;
  if (newRetrace) host.Retrace();
  return InRetrace(edge) ? 0x09 : 0x00;  // bit 0 (display disabled) is set during the retrace too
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
    case kScreenKindPort:
      WriteScreenKindPort(value);
      break;
    default:
      break;
  }
}

void OutPortBytes(std::uint16_t port, const std::uint8_t* bytes, std::uint32_t count) {
  if (port == 0x3C9) {
    WriteDacString(bytes, count);
    return;
  }
  if (count > 0) OutPort(port, bytes[count - 1]);  // the other ports keep only the last byte
}

const std::array<DacEntry, 256>& DacPalette() { return palette; }
std::uint64_t DacWrites() { return dacWrites; }

void ResetVgaPorts() {
  palette.fill({0, 0, 0});
  writeIndex = 0;
  component = 0;
  pendingRed = pendingGreen = 0;
  dacWrites = 0;
  statusRead = false;
  lastEdge = 0;
  framedDacWrites = 0;
  framedVideoWrites = 0;
}

}  // namespace pc
