/*
 * Gathers mode, cursor, palette and screen bytes into the structure the renderer draws from.
 * LiveDisplayState points straight into the machine's memory; DisplayCapture::Capture takes that
 * state and copies the bytes behind it, and State later builds an equal structure that points into
 * the copy. The phosphor is not part of a capture and is passed in each time.
 */
#include "hosts/common/display_capture.h"

#include <cstring>

#include "platform/vga_ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace hosts {
namespace {

// The palette is handed on as plain bytes and copied as 768 of them, which needs entries without
// padding.
static_assert(sizeof(pc::DacEntry) == 3 && sizeof(pc::DacPalette()) == 768, "the DAC is 768 bytes in a row");

// A real-mode segment counts 16-byte steps: 0xB800 becomes 0xB8000.
std::uint32_t Linear(std::uint16_t segment) { return std::uint32_t{segment} << 4; }

// Where the display's bytes lie, and how many there are.
const std::uint8_t* DisplayedBytes(std::uint8_t mode, std::size_t& count) {
  // Mode 0x13 is 320 x 200 at one byte a pixel, mode 0x06 takes the whole 16 KB of CGA memory with
  // its two interleaved banks, and a text page is 80 x 25 cells of two bytes.
  switch (mode) {
    case 0x13:
      count = 64000;
      return pc::VideoMemoryAt(Linear(0xA000));
    case 0x06:
      count = 16384;
      return pc::VideoMemoryAt(Linear(0xB800));
    default:
      count = 4000;
      return pc::VideoMemoryAt(Linear(pc::DisplayedTextSegment()));
  }
}

}  // namespace

render::DisplayState LiveDisplayState(render::Phosphor phosphor) {
  render::DisplayState state;
  state.mode = pc::VideoMode();
  state.monochrome = pc::CurrentAdapter() == pc::Adapter::Monochrome;
  state.phosphor = phosphor;
  std::size_t count = 0;
  const std::uint8_t* bytes = DisplayedBytes(state.mode, count);
  if (pc::InTextMode())
    state.textPage = bytes;
  else
    state.frame = bytes;
  state.dac = reinterpret_cast<const std::uint8_t*>(pc::DacPalette().data());
  const pc::CursorShape shape = pc::GetCursorShape();
  const pc::CursorPosition position = pc::GetCursorPosition();
  state.cursorStart = shape.start;
  state.cursorEnd = shape.end;
  state.cursorVisible = pc::CursorVisible();
  state.cursorRow = position.row;
  state.cursorColumn = position.column;
  return state;
}

void DisplayCapture::Capture() {
  // The phosphor passed here has no effect, as it is not copied below.
  const render::DisplayState live = LiveDisplayState(render::Phosphor::Green);
  mode_ = live.mode;
  monochrome_ = live.monochrome;
  cursorStart_ = live.cursorStart;
  cursorEnd_ = live.cursorEnd;
  cursorVisible_ = live.cursorVisible;
  cursorRow_ = live.cursorRow;
  cursorColumn_ = live.cursorColumn;
  std::size_t count = 0;
  const std::uint8_t* bytes = DisplayedBytes(mode_, count);
  bytes_.assign(bytes, bytes + count);
  std::memcpy(dac_.data(), live.dac, dac_.size());
}

render::DisplayState DisplayCapture::State(render::Phosphor phosphor) const {
  render::DisplayState state;
  state.mode = mode_;
  state.monochrome = monochrome_;
  state.phosphor = phosphor;
  // Decides by the stored mode, since the machine may have changed mode after the capture. The
  // modes named here must agree with the graphics cases of DisplayedBytes.
  if (mode_ == 0x13 || mode_ == 0x06)
    state.frame = bytes_.data();
  else
    state.textPage = bytes_.data();
  state.dac = dac_.data();
  state.cursorStart = cursorStart_;
  state.cursorEnd = cursorEnd_;
  state.cursorVisible = cursorVisible_;
  state.cursorRow = cursorRow_;
  state.cursorColumn = cursorColumn_;
  return state;
}

}  // namespace hosts
