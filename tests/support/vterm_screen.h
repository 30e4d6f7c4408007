// A terminal emulator in the process (libvterm): fed the bytes a terminal
// would get, it says what each cell shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace testing_support {

struct VtermCell {
  char32_t glyph = U' ';
  bool foregroundIndexed = false;  // an indexed colour (else RGB or default)
  int foregroundIndex = -1;
  bool backgroundIndexed = false;
  int backgroundIndex = -1;
  std::uint8_t fgRed = 0, fgGreen = 0, fgBlue = 0;  // the colour as RGB
  std::uint8_t bgRed = 0, bgGreen = 0, bgBlue = 0;
  bool foregroundDefault = false;
  bool backgroundDefault = false;
  bool blink = false;
  bool underline = false;
  bool bold = false;
  bool reverse = false;
};

class VtermScreen {
 public:
  // `utf8` false: an 8-bit terminal, whose upper half shows as Latin-1
  // (U+00A0-U+00FF stand for the bytes A0h-FFh).
  VtermScreen(int rows, int columns, bool utf8 = true);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);
  VtermCell Cell(int row, int column) const;  // from 0
  // The glyphs of a row as UTF-8, trailing blanks removed.
  std::string RowText(int row) const;
  // All rows, one a line, trailing blanks removed.
  std::string Text() const;
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
};

}  // namespace testing_support
