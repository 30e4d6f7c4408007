/*
 * Turns the difference between two text pages into terminal output appended to a string. Rows are
 * scanned for runs of changed cells; each run gets one cursor move, then a pen change where needed
 * and a glyph for each cell, through the TerminalCodes that the layout selects. The TerminalState
 * passed along records the pen and position the output leaves behind, and sequences that would
 * change nothing are dropped by comparing with it. It therefore has to be carried from call to
 * call, and the output sent in the order it was appended.
 */
#include "render/terminal_text.h"

#include "code_page/cwi2.h"

namespace render {
namespace {

// Unchanged cells between two changed ones are sent again when that is
// shorter than a cursor move.
constexpr int kLongestGap = 4;

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

std::uint8_t CellByte(const std::uint8_t* page, int row, int column, int which) {
  return page[(row * kTextColumns + column) * 2 + which];
}

// Compares only the page's bytes, so a change in the layout alone, such as `blinkHidden`, marks no
// cell as changed; a null `before` sends them all.
bool CellChanged(const std::uint8_t* before, const std::uint8_t* after, int row, int column) {
  if (before == nullptr) return true;
  return CellByte(before, row, column, 0) != CellByte(after, row, column, 0) ||
         CellByte(before, row, column, 1) != CellByte(after, row, column, 1);
}

// Codes whose glyph is a blank: their foreground is never seen.
bool IsBlank(std::uint8_t code) { return code == 0 || code == 32 || code == 255; }

void AppendCell(const std::uint8_t* page, int row, int column, const TextLayout& layout, TerminalState& state,
                std::string& out) {
  const std::uint8_t attribute = CellByte(page, row, column, 1);
  CellLook look = LookOfAttribute(attribute, layout.blink, layout.monochrome);
  std::uint8_t code = CellByte(page, row, column, 0);
  // Done ahead of the blank test below, so that a cell hidden in the off phase also keeps the
  // pen's foreground.
  if (layout.blink == BlinkMode::Host && (attribute & 0x80) != 0 && layout.blinkHidden) {
    code = ' ';
    look.underline = false;
  }
  // A blank keeps the pen's foreground, which saves a colour change on
  // either side of it.
  if (IsBlank(code) && !look.underline && state.known) look.foreground = state.pen.foreground;
  const TerminalCodes& codes = CodesOf(layout.codes);
  codes.Pen(look, layout.depth, state, out);
  codes.Glyph(code, state, out);
  // Follows the terminal's own advance by one cell, so a move to the very next cell is dropped by
  // AppendMove.
  ++state.column;
}

void AppendRowChanges(const std::uint8_t* before, const std::uint8_t* after, int row, const TextLayout& layout,
                      TerminalState& state, std::string& out) {
  int column = 0;
  while (column < kTextColumns) {
    if (!CellChanged(before, after, row, column)) {
      ++column;
      continue;
    }
    // A run of changed cells, taking in short gaps of unchanged ones.
    int end = column + 1;
    // The gap is measured from the latest `end`, which grows with each changed cell found: with
    // `end` at 11, a change at column 15 joins the run (four unchanged cells, 11 to 14), one at 16
    // starts a new run.
    for (int next = end; next < kTextColumns && next - end <= kLongestGap; ++next)
      if (CellChanged(before, after, row, next)) end = next + 1;
    AppendMove(layout.originRow + row, layout.originColumn + column, state, out, layout.codes);
    for (int cell = column; cell < end; ++cell) AppendCell(after, row, cell, layout, state, out);
    // After the last column a terminal as wide as the page holds its cursor
    // in a pending wrap: its position is not to be relied on.
    if (end == kTextColumns) state.column = -1;
    column = end;
  }
}

// The SGR parameters of one colour, e.g. "31", "38;5;12", "48;2;0;0;170".
void AppendColourParameters(int colour, bool background, ColourDepth depth, std::string& out) {
  if (depth == ColourDepth::Ansi16) {
    const int ansi = AnsiIndexOfPcColour(colour);
    // ANSI 0-7 become 30-37 and 8-15 become 90-97, with 10 more for a background: ANSI 4 gives 34
    // or 44, ANSI 12 gives 94 or 104.
    AppendNumber(out, (ansi < 8 ? 30 : 90 - 8) + ansi + (background ? 10 : 0));
    return;
  }
  out += background ? "48;" : "38;";
  if (depth == ColourDepth::Xterm256) {
    out += "5;";
    AppendNumber(out, Xterm256Of(PcColourRgb(colour)));
    return;
  }
  const Rgb rgb = PcColourRgb(colour);
  out += "2;";
  AppendNumber(out, rgb.red);
  out += ';';
  AppendNumber(out, rgb.green);
  out += ';';
  AppendNumber(out, rgb.blue);
}

}  // namespace

const TerminalCodes& CodesOf(const TerminalCodes* codes) {
  static const TerminalCodes kEcma48;
  return codes != nullptr ? *codes : kEcma48;
}

void TerminalCodes::Pen(const CellLook& look, ColourDepth depth, TerminalState& state, std::string& out) const {
  AppendPen(look, depth, state, out);
}

void TerminalCodes::Move(int row, int column, std::string& out) const {
  out += "\x1b[";
  // Parameters left out count as 1, so the top-left cell is just CSI H, row 4 column 0 is "5H" and
  // row 0 column 5 is "1;6H".
  if (row != 0 || column != 0) {
    AppendNumber(out, row + 1);
    if (column != 0) {
      out += ';';
      AppendNumber(out, column + 1);
    }
  }
  out += 'H';
}

void TerminalCodes::Glyph(std::uint8_t code, TerminalState&, std::string& out) const { out += cwi2::GlyphUtf8(code); }

void TerminalCodes::Cursor(bool visible, std::string& out) const { out += visible ? "\x1b[?25h" : "\x1b[?25l"; }

void TerminalCodes::Reset(TerminalState& state, std::string& out) const {
  out += "\x1b[0m";
  state.known = false;
}

void TerminalCodes::Clear(TerminalState& state, std::string& out) const {
  Reset(state, out);
  out += "\x1b[2J";
  // Erasing does not move the cursor home, so the position is marked unknown and the next
  // AppendMove sends a real move.
  state.row = state.column = -1;
}

void AppendPen(const CellLook& look, ColourDepth depth, TerminalState& state, std::string& out) {
  // Past this test at least one parameter follows; an empty list would be read as a reset.
  if (state.known && state.pen == look) return;
  out += "\x1b[";
  const std::size_t start = out.size();
  auto separate = [&out, start] {
    if (out.size() > start) out += ';';
  };
  // The 0 already turns blink and underline off, so those are added only when `look` has them: 7
  // on 0 in 16 colours gives "0;37;40".
  if (!state.known) {
    out += '0';
    state.pen = CellLook{7, 0, false, false};
    state.known = true;
    // Reset to a pen that matches no look, so that every part is set below.
    state.pen.foreground = 0xFF;
    state.pen.background = 0xFF;
  }
  if (look.foreground != state.pen.foreground) {
    separate();
    AppendColourParameters(look.foreground, false, depth, out);
  }
  if (look.background != state.pen.background) {
    separate();
    AppendColourParameters(look.background, true, depth, out);
  }
  if (look.blink != state.pen.blink) {
    separate();
    out += look.blink ? "5" : "25";
  }
  if (look.underline != state.pen.underline) {
    separate();
    out += look.underline ? "4" : "24";
  }
  out += 'm';
  state.pen = look;
}

void AppendMove(int row, int column, TerminalState& state, std::string& out, const TerminalCodes* codes) {
  // An unknown position of -1 equals no cell counted from 0, so the move is then sent.
  if (state.row == row && state.column == column) return;
  CodesOf(codes).Move(row, column, out);
  state.row = row;
  state.column = column;
}

void AppendTextChanges(const std::uint8_t* before, const std::uint8_t* after, const TextLayout& layout,
                       TerminalState& state, std::string& out) {
  for (int row = 0; row < kTextRows; ++row) AppendRowChanges(before, after, row, layout, state, out);
}

void AppendCursor(bool visible, int row, int column, const TextLayout& layout, TerminalState& state, std::string& out) {
  // Comes after the page's changes, whose output moves the cursor, and before the cursor is
  // switched on, so that it appears in its new place.
  if (visible) AppendMove(layout.originRow + row, layout.originColumn + column, state, out, layout.codes);
  if (visible == state.cursorShown) return;
  CodesOf(layout.codes).Cursor(visible, out);
  state.cursorShown = visible;
}

}  // namespace render
