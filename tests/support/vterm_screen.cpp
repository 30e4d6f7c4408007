/*
 * Feeds terminal output to libvterm and turns the resulting screen cells into plain values that
 * tests can compare. Feed changes the emulated screen, and Cell, RowText and Text read its current
 * state, so one object can be fed and examined in turns. RowText is built on Cell, and Text on
 * RowText.
 */
#include "support/vterm_screen.h"

#include <vterm.h>

#include "code_page/cwi2.h"

namespace testing_support {

VtermScreen::VtermScreen(int rows, int columns, bool utf8)
    : vterm_(vterm_new(rows, columns)), screen_(nullptr), rows_(rows), columns_(columns) {
  vterm_set_utf8(vterm_, utf8 ? 1 : 0);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm wants the screen reset before it is used; the 1 asks for a hard reset, which also
  // clears it.
  vterm_screen_reset(screen_, 1);
}

// Frees the screen too, which belongs to the VTerm.
VtermScreen::~VtermScreen() { vterm_free(vterm_); }

void VtermScreen::Feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

VtermCell VtermScreen::Cell(int row, int column) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &raw);
  VtermCell cell;
  // An unwritten cell has 0 as its first character and counts as a blank. Combining characters
  // that follow the first one are left out.
  cell.glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.foregroundDefault = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg);
  cell.backgroundDefault = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
  // A default colour can carry the indexed type as well, so it is excluded here and its index
  // stays -1.
  cell.foregroundIndexed = VTERM_COLOR_IS_INDEXED(&raw.fg) && !cell.foregroundDefault;
  cell.backgroundIndexed = VTERM_COLOR_IS_INDEXED(&raw.bg) && !cell.backgroundDefault;
  if (cell.foregroundIndexed) cell.foregroundIndex = raw.fg.indexed.idx;
  if (cell.backgroundIndexed) cell.backgroundIndex = raw.bg.indexed.idx;
  // Copies, because the conversion overwrites the colour it is given.
  VTermColor fg = raw.fg;
  VTermColor bg = raw.bg;
  vterm_screen_convert_color_to_rgb(screen_, &fg);
  vterm_screen_convert_color_to_rgb(screen_, &bg);
  cell.fgRed = fg.rgb.red;
  cell.fgGreen = fg.rgb.green;
  cell.fgBlue = fg.rgb.blue;
  cell.bgRed = bg.rgb.red;
  cell.bgGreen = bg.rgb.green;
  cell.bgBlue = bg.rgb.blue;
  cell.blink = raw.attrs.blink != 0;
  cell.underline = raw.attrs.underline != 0;
  cell.bold = raw.attrs.bold != 0;
  cell.reverse = raw.attrs.reverse != 0;
  return cell;
}

std::string VtermScreen::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) cwi2::AppendUtf8(text, Cell(row, column).glyph);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string VtermScreen::Text() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += RowText(row) + "\n";
  return text;
}

}  // namespace testing_support
