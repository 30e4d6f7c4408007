// The video BIOS (interrupt 10h) as far as the program uses it, and the
// display adapter fitted to the machine.
//
//   function 00h  set mode: 03h 80x25 text, 06h CGA 640x200 two colours,
//                 13h VGA 320x200 256 colours; each clears its memory
//   function 01h  set the cursor shape: start line (bit 5 set hides the
//                 cursor), end line
//   function 02h/03h  set / read the cursor position and shape of page 0
//
// The colour adapter shows text from B800h, the monochrome one from B000h;
// the adapter decides which text memory the display shows and the console
// writes into.
#pragma once

#include <cstdint>

namespace pc {

enum class Adapter { Colour, Monochrome };

void SetAdapter(Adapter adapter);
Adapter CurrentAdapter();
// Segment of the text memory that the display shows: B800h or B000h.
std::uint16_t DisplayedTextSegment();

void SetVideoMode(std::uint8_t mode);
std::uint8_t VideoMode();
// True in the text mode: the display shows the text page.
bool InTextMode();

struct CursorShape {
  std::uint8_t start;
  std::uint8_t end;
};
CursorShape GetCursorShape();
void SetCursorShape(CursorShape shape);
bool CursorVisible();

// Cursor position of page 0, rows and columns counted from 0.
struct CursorPosition {
  std::uint8_t row;
  std::uint8_t column;
};
CursorPosition GetCursorPosition();
void SetCursorPosition(CursorPosition position);

// The state after power-on: text mode, cleared screen, cursor visible at the top left.
void ResetVideoBios();

}  // namespace pc
