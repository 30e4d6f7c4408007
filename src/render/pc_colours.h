// The colours of the PC's text modes as a terminal shows them: the 16 text
// colours, their order among the terminal's 16 ANSI colours and in the
// 256-colour palette, and what an attribute byte looks like.
#pragma once

#include <cstdint>

namespace render {

struct Rgb {
  std::uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The VGA's default text palette: colour 0-15 as 8-bit RGB (brown is the
// dark yellow with its green halved, as the VGA shows it).
Rgb PcColourRgb(int colour);

// The ANSI colour (0-15) that stands for a PC colour: the PC counts blue,
// green, red as bits 0, 1, 2, ANSI the other way round (PC 1 blue is ANSI 4).
int AnsiIndexOfPcColour(int colour);

// The entry of the xterm 256-colour palette (16-255: the 6x6x6 cube and the
// grey ramp) nearest to `rgb`.
int Xterm256Of(Rgb rgb);

// A 6-bit DAC value (0-63) as 8 bits: v * 255 / 63 to the nearest whole
// number, so 0 stays 0, 63 becomes 255 and the steps are as even as 8 bits
// allow (4 or 5 apart). Bits above the sixth are ignored, as the DAC does.
std::uint8_t DacLevelTo8Bits(std::uint8_t sixBits);

// How bit 7 of an attribute shows: blinking by the terminal, a bright
// background, not at all, or blinking by the host, which draws the cells
// blank in the display's off phase (TextLayout::blinkHidden) for terminals
// that cannot blink.
enum class BlinkMode { Blink, Bright, Off, Host };

// One cell's look: PC colours 0-15 for both.
struct CellLook {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool blink = false;
  bool underline = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The look of an attribute byte on the colour adapter: bits 0-3 foreground,
// 4-6 background, 7 blink. The monochrome adapter knows only normal, bright,
// underlined, reverse and invisible cells, shown in greys.
CellLook LookOfAttribute(std::uint8_t attribute, BlinkMode blink, bool monochrome);

}  // namespace render
