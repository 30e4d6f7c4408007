// What the display shows, as RGBA pixels: the one pixel renderer of the
// window, the PNG snapshots and the web page. It knows no window library.
//
//   text (mode 03h)  720x400: 80x25 cells of 9x16 pixels in the VGA font
//   mode 13h         320x200 through the 256-entry DAC
//   mode 06h         640x200 in two colours
//
// The pictures are what the VGA sends out; a display shows every mode at
// 4:3, which the host applies when it scales (DisplayAspectSize).
#pragma once

#include <cstdint>
#include <vector>

#include "render/graphics_frame.h"

namespace render {

// The display clock: frames at 70.086 Hz. Attribute bit 7 blinks with a
// period of 32 frames (16 shown, 16 hidden), the cursor with one of 16.
constexpr double kDisplayFramesPerSecond = 70.086;
constexpr std::uint64_t kBlinkHalfPeriodFrames = 16;
constexpr std::uint64_t kCursorHalfPeriodFrames = 8;

// The colour of the monochrome display's phosphor.
enum class Phosphor { Green, Amber, White };

struct DisplayState {
  std::uint8_t mode = 0x03;  // 03h text, 06h CGA 640x200, 13h VGA 320x200
  bool monochrome = false;   // the monochrome adapter: a one-colour display
  Phosphor phosphor = Phosphor::Green;
  const std::uint8_t* textPage = nullptr;  // text: 4000 bytes, character then attribute
  const std::uint8_t* frame = nullptr;     // 13h: 64,000 bytes; 06h: the 16,384 bytes from B800:0000
  const std::uint8_t* dac = nullptr;       // 13h: 768 bytes, red, green, blue of 6 bits each
  // The cursor as the BIOS holds it (function 01h): start and end line in
  // the BIOS's own terms, position from 0.
  std::uint8_t cursorStart = 6;
  std::uint8_t cursorEnd = 7;
  bool cursorVisible = true;
  int cursorRow = 0;
  int cursorColumn = 0;
};

// The DAC's 6-bit values become 8 bits through DacLevelTo8Bits
// (render/pc_colours.h).

// The size of the picture of a mode: 720x400, 320x200 or 640x200.
struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
PixelSize RenderedSize(std::uint8_t mode);

// The size the picture takes on a 4:3 display, in square pixels at scale 1:
// text 720x400 (its pixels are shown as they are), 13h 320x240, 06h 640x480.
PixelSize DisplayAspectSize(std::uint8_t mode);

// Draws `state` as the display shows it in display frame `frameNumber`
// (which decides the blink phase and the cursor's). `out` is resized.
void RenderDisplay(const DisplayState& state, std::uint64_t frameNumber, RgbaFrame& out);

// The display frame at a time of the display clock, in seconds.
std::uint64_t DisplayFrameAt(double seconds);
// The first frame after `frameNumber` at which blinking cells or the cursor
// look different, so a host can sleep until then.
std::uint64_t NextBlinkChange(std::uint64_t frameNumber);
// Blinking cells show their character (true) or only their background.
bool BlinkingCellsShown(std::uint64_t frameNumber);
bool CursorShown(std::uint64_t frameNumber);

// The scan lines (0-15 of the 16-line cell) that the cursor covers, from
// the BIOS cursor shape: the VGA BIOS takes the CGA-style values of an
// 8-line cell (6-7, the default) to the bottom of the 16-line cell (13-14).
// Empty (first > last) when the shape hides the cursor.
struct CursorLines {
  int first = 0;
  int last = -1;
};
CursorLines CursorScanLines(std::uint8_t start, std::uint8_t end);

}  // namespace render
