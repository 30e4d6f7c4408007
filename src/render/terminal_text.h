// The 80x25 text page as terminal output: cursor moves, colour changes
// and each cell's glyph. Only cells that changed are sent, and nothing but
// the terminal's sequences and the code page's glyphs is ever produced: the
// bytes of the page never reach the terminal themselves. How the terminal is
// spoken to is a TerminalCodes; by default ECMA-48 (SGR, CSI H) and UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "render/pc_colours.h"

namespace render {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextPageBytes = kTextColumns * kTextRows * 2;

enum class ColourDepth { Ansi16, Xterm256, TrueColour };

// What the terminal was left with: its pen, character set and cursor.
// `known` false after anything else wrote to the terminal; the next output
// then sets all.
struct TerminalState {
  bool known = false;
  CellLook pen;
  bool alternate = false;  // the alternate (line drawing) character set is in use
  int row = -1;            // -1: unknown position
  int column = -1;
  bool cursorShown = true;
};

// The sequences of one kind of terminal. This base speaks ECMA-48 with
// UTF-8 glyphs, as xterm and its kin understand them.
class TerminalCodes {
 public:
  virtual ~TerminalCodes() = default;
  // Sets the pen from `state.pen` (from nothing when !state.known) to
  // `look`, and updates the state.
  virtual void Pen(const CellLook& look, ColourDepth depth, TerminalState& state, std::string& out) const;
  // Moves the cursor to terminal cell (row, column), from 0.
  virtual void Move(int row, int column, std::string& out) const;
  // The glyph of a code, switching the character set when it needs to.
  virtual void Glyph(std::uint8_t code, TerminalState& state, std::string& out) const;
  virtual void Cursor(bool visible, std::string& out) const;
  // The terminal's default pen and normal character set; the pen is then
  // unknown to the state.
  virtual void Reset(TerminalState& state, std::string& out) const;
  // Clears the screen in the default pen; the state is then all unknown.
  virtual void Clear(TerminalState& state, std::string& out) const;
};

// `codes`, or the ECMA-48 base when it is null.
const TerminalCodes& CodesOf(const TerminalCodes* codes);

struct TextLayout {
  int originRow = 0;  // the terminal cell (from 0) of the page's top-left corner
  int originColumn = 0;
  ColourDepth depth = ColourDepth::Ansi16;
  BlinkMode blink = BlinkMode::Blink;
  bool monochrome = false;
  // With BlinkMode::Host: the blink's off phase, in which blinking cells
  // show only their background.
  bool blinkHidden = false;
  const TerminalCodes* codes = nullptr;  // nothing: the ECMA-48 base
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
void AppendMove(int row, int column, TerminalState& state, std::string& out, const TerminalCodes* codes = nullptr);

}  // namespace render
