// The VGA registers the program programs directly, through I/O ports.
//
//   3C8h  DAC write index: the entry that the next data writes fill
//   3C9h  DAC data: red, green, blue of the entry in turn, 6 bits each
//         (the DAC only has 6 bits of accuracy: higher bits are dropped);
//         after blue the index steps to the next entry
//   3DAh  input status 1: bit 3 is set during the vertical retrace, which
//         follows the host's display clock at 70.086 Hz: each frame starts
//         with a retrace of 2 of its 449 lines. A read that would repeat the
//         last state waits for the next edge; the host hears of each retrace
//         start that a read sees (Host::Retrace)
//
// On the monochrome adapter there is no VGA: 3DAh reads FFh and never shows
// a retrace. A read there waits for the next display frame; the host hears
// of each frame that shows a change of the DAC or video memory
// (Host::DisplayFrame).
#pragma once

#include <array>
#include <cstdint>

namespace pc {

constexpr double kFramesPerSecond = 70.086;

std::uint8_t InPort(std::uint16_t port);
void OutPort(std::uint16_t port, std::uint8_t value);
// REP OUTSB: `count` bytes to one port in turn, with the same effect as
// that many OutPort calls; a whole palette goes to the DAC in one call.
void OutPortBytes(std::uint16_t port, const std::uint8_t* bytes, std::uint32_t count);
// CLI and STI: nothing interrupts this machine, so they only mark the code.
inline void DisableInterrupts() {}
inline void EnableInterrupts() {}

// For hosts: the 256 DAC entries as last set, and a counter of entries
// completed so far, so a host can tell whether the palette changed.
struct DacEntry {
  std::uint8_t red, green, blue;
};
const std::array<DacEntry, 256>& DacPalette();
std::uint64_t DacWrites();

void ResetVgaPorts();

}  // namespace pc
