// The 80x25 text page as terminal output: cursor moves, colour changes
// (SGR) and each cell's glyph in UTF-8. Only cells that changed are sent, and
// nothing but these sequences and the code page's glyphs is ever produced:
// the bytes of the page never reach the terminal themselves.
#pragma once

#include <cstdint>
#include <string>

#include "render/pc_colours.h"

namespace render {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextPageBytes = kTextColumns * kTextRows * 2;

enum class ColourDepth { Ansi16, Xterm256, TrueColour };

struct TextLayout {
  int originRow = 0;  // the terminal cell (from 0) of the page's top-left corner
  int originColumn = 0;
  ColourDepth depth = ColourDepth::Ansi16;
  BlinkMode blink = BlinkMode::Blink;
  bool monochrome = false;
};

// What the terminal was left with: its pen and cursor. `known` false after
// anything else wrote to the terminal; the next output then sets all.
struct TerminalState {
  bool known = false;
  CellLook pen;
  int row = -1;  // -1: unknown position
  int column = -1;
  bool cursorShown = true;
};

// The SGR sequence that sets `look` on a terminal whose pen is `state.pen`
// (all of it when the state is not known).
void AppendPen(const CellLook& look, ColourDepth depth, TerminalState& state, std::string& out);

// Appends what turns the screen `before` into `after` (4000-byte pages:
// character, attribute). With `before` null every cell is sent.
void AppendTextChanges(const std::uint8_t* before, const std::uint8_t* after, const TextLayout& layout,
                       TerminalState& state, std::string& out);

// Shows the terminal's cursor at page cell (row, column), from 0, or hides it.
void AppendCursor(bool visible, int row, int column, const TextLayout& layout, TerminalState& state, std::string& out);

// Moves the terminal's cursor to terminal cell (row, column), from 0.
void AppendMove(int row, int column, TerminalState& state, std::string& out);

}  // namespace render
