/*
 * Stores text as character and attribute pairs directly in the displayed text segment, while the
 * cursor position is kept by the video BIOS calls. ConsoleWrite fetches the cursor once, tracks
 * row and column locally through the bytes, and sets it once at the end. The attribute and the
 * break check are shared by the whole file; ResetConsole restores both.
 */
#include "platform/console.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/host.h"
#include "platform/keyboard_bios.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace pc {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::uint8_t kNormalAttribute = 0x07;

std::uint8_t textAttribute = kNormalAttribute;
bool breakCheck = true;

// Row and column count from 0: row 24, column 79 gives offset 3840 + 158 = 3998, with its
// attribute in the page's last byte, 3999.
void PutCell(int row, int column, std::uint8_t character) {
  const std::uint16_t segment = DisplayedTextSegment();
  const auto offset = static_cast<std::uint16_t>(row * kColumns * 2 + column * 2);
  PokeByte(segment, offset, character);
  PokeByte(segment, static_cast<std::uint16_t>(offset + 1), textAttribute);
}

void ScrollUp() {
  const std::uint16_t segment = DisplayedTextSegment();
  // Ascending order matters: each byte is read 160 ahead, before the loop overwrites it.
  for (std::uint16_t offset = 0; offset < (kRows - 1) * kColumns * 2; ++offset)
    PokeByte(segment, offset, PeekByte(segment, static_cast<std::uint16_t>(offset + kColumns * 2)));
  for (int column = 0; column < kColumns; ++column) PutCell(kRows - 1, column, ' ');
}

}  // namespace

void ConsoleTextMode() {
  SetVideoMode(0x03);
  textAttribute = kNormalAttribute;
}

void ConsoleClearScreen() {
  // The whole page in one copy rather than a write for each of its 4,000 bytes.
  std::array<std::uint8_t, kRows * kColumns * 2> page;
  for (std::size_t cell = 0; cell < page.size(); cell += 2) {
    page[cell] = ' ';
    page[cell + 1] = textAttribute;
  }
  CopyToVideo(DisplayedTextSegment(), 0, page.data(), static_cast<std::uint32_t>(page.size()));
  SetCursorPosition({0, 0});
}

void ConsoleGotoXY(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  SetCursorPosition({static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1)});
}

void ConsoleWrite(std::string_view bytes) {
  CursorPosition at = GetCursorPosition();
  int row = at.row;
  int column = at.column;
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (byte) {
      case 7:
        CurrentHost().Bell();
        break;
      case 8:
        // Moves the cursor only: the cell keeps its character, and column 0 does not step back to
        // the previous row.
        if (column > 0) --column;
        break;
      case 10:
        ++row;
        break;
      case 13:
        column = 0;
        break;
      default:
        // Outside text mode nothing is stored, yet the cursor still advances.
        if (InTextMode()) PutCell(row, column, byte);
        if (++column == kColumns) {
          column = 0;
          ++row;
        }
    }
    // Tested after every byte, since one byte adds at most one row; filling the bottom-right cell
    // therefore scrolls at once.
    if (row == kRows) {
      if (InTextMode()) ScrollUp();
      row = kRows - 1;
    }
  }
  SetCursorPosition({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
}

std::uint8_t ConsoleReadKey() {
  const std::uint8_t code = ReadKey();
  // Ctrl-Break with the check on ends the program, as the run-time library does.
  if (code == 0 && breakCheck && PendingScanCode() == 0) EndProgram(255);
  return code;
}

void ConsoleSetBreakCheck(bool on) { breakCheck = on; }
bool ConsoleBreakCheck() { return breakCheck; }

void ResetConsole() {
  textAttribute = kNormalAttribute;
  breakCheck = true;
}

}  // namespace pc
