#include "platform/video_bios.h"

#include <array>
#include <cstddef>

#include "platform/host.h"
#include "platform/video_memory.h"

namespace pc {
namespace {

Adapter adapter = Adapter::Colour;
std::uint8_t mode = 3;
CursorShape shape{6, 7};
CursorPosition position{0, 0};

// The BIOS default cursor: the last two scan lines of the character cell.
CursorShape DefaultShape() { return adapter == Adapter::Colour ? CursorShape{6, 7} : CursorShape{11, 12}; }

void ClearTextMemory() {
  // A blank in light grey on black in every cell of the 16 KiB (colour) or
  // 4 KiB (monochrome) text memory, written in one copy. The cells are
  // filled at the first call, not at compile time, so that they take no room
  // in the binary (the web page's module is downloaded).
  static std::array<std::uint8_t, 0x4000> blanks;
  if (blanks[0] != ' ') {
    for (std::size_t offset = 0; offset < blanks.size(); offset += 2) {
      blanks[offset] = ' ';
      blanks[offset + 1] = 0x07;
    }
  }
  const std::uint16_t bytes = adapter == Adapter::Colour ? 0x4000 : 0x1000;
  CopyToVideo(DisplayedTextSegment(), 0, blanks.data(), bytes);
}

}  // namespace

void SetAdapter(Adapter value) { adapter = value; }
Adapter CurrentAdapter() { return adapter; }
std::uint16_t DisplayedTextSegment() { return adapter == Adapter::Colour ? 0xB800 : 0xB000; }

void SetVideoMode(std::uint8_t value) {
  if (value == 0x03 || value == 0x06 || value == 0x13) CurrentHost().ModeSetting();
  switch (value) {
    case 0x03:
      ClearTextMemory();
      break;
    case 0x06:
      FillBytes(0xB800, 0, 0, 0x4000);
      break;
    case 0x13:
      FillBytes(0xA000, 0, 0, 0x10000);
      break;
    default:
      return;  // modes the machine does not offer are ignored
  }
  mode = value;
  shape = DefaultShape();
  position = {0, 0};
}

std::uint8_t VideoMode() { return mode; }
bool InTextMode() { return mode == 0x03; }

CursorShape GetCursorShape() { return shape; }
void SetCursorShape(CursorShape value) { shape = value; }
bool CursorVisible() { return (shape.start & 0x20) == 0; }

CursorPosition GetCursorPosition() { return position; }
void SetCursorPosition(CursorPosition value) { position = value; }

void ResetVideoBios() {
  mode = 3;
  ClearTextMemory();
  shape = DefaultShape();
  position = {0, 0};
}

}  // namespace pc
