// The PCX viewer on a whole file of any content, through the emulated PC:
// what it showed at its key must be what a whole-file decoding of the same
// bytes gives, in the palette's colours (or grey), and it must leave the
// display in text mode with a black palette.
#include "picture/pcx_viewer.h"

#include <cstring>

#include "fuzz_folder.h"
#include "fuzz_host.h"
#include "pcx_reference.h"
#include "platform/heap.h"
#include "platform/keyboard_bios.h"
#include "platform/machine.h"
#include "platform/vga_ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace {

FuzzHost host;
PcxReference expected;

std::uint8_t Grey(const std::uint8_t* rgb) { return static_cast<std::uint8_t>((rgb[0] + rgb[1] + rgb[2] + 1) / 3); }

// At the key: mode 13h, the decoded picture, the palette at full level.
void CheckShownPicture(bool inColour) {
  Check(pc::VideoMode() == 0x13, "the picture is shown in mode 13h");
  Check(std::memcmp(pc::VideoMemoryAt(0xA0000), expected.frame.data(), expected.frame.size()) == 0,
        "the screen shows the decoded picture");
  const auto& dac = pc::DacPalette();
  for (int entry = 0; entry < 256; ++entry) {
    const std::uint8_t* rgb = &expected.palette[static_cast<std::size_t>(entry) * 3];
    std::uint8_t want[3] = {0, 0, 0};
    if (expected.hasPalette) {
      for (int c = 0; c < 3; ++c) want[c] = static_cast<std::uint8_t>((inColour ? rgb[c] : Grey(rgb)) / 4);
    }
    Check(dac[entry].red == want[0] && dac[entry].green == want[1] && dac[entry].blue == want[2],
          "the palette is the file's at full level, or black without one");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::ResetMachine(pc::Adapter::Colour);
  pc::SetHost(&host);
  // Mid-frame, so that the first fade does not start inside a retrace that
  // began before the viewer watched for it.
  host.now = 0.005;
  return 0;
}

// The machine is put back into its power-on state once: every showing sets
// its own mode, palette and file, and the clock only moves on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteFuzzFile("GFX/FUZZ.PCX", data, size);
  DecodeWholePicture(data, size, expected);
  // The identifier byte is never examined: its lowest bit picks colour or grey.
  const std::uint8_t inColour = size > 0 ? data[0] & 1 : 1;
  host.waits = 0;
  host.retraces = 0;
  host.onWait = [inColour] { CheckShownPicture(inColour != 0); };
  const std::size_t heapBlocks = pc::HeapBlocksInUse();
  ShowPcxPicture("GFX\\FUZZ.PCX", inColour);
  Check(host.waits == 1, "exactly one key is waited for");
  Check(pc::KeyBufferEmpty() && !pc::PendingScanCode(), "the key is taken");
  Check(pc::VideoMode() == 0x03, "the viewer returns in text mode 3");
  Check(host.retraces == (expected.hasPalette ? 32 : 0), "a fade of 16 frames each way, only with a palette");
  for (const pc::DacEntry& entry : pc::DacPalette())
    Check(entry.red == 0 && entry.green == 0 && entry.blue == 0, "the palette is black at the end");
  Check(pc::HeapBlocksInUse() == heapBlocks, "the viewer takes nothing from the heap");
  return 0;
}
