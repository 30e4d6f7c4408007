// The console: the text output and key input of the run-time library. It
// writes at its cursor straight into the text memory that the display shows,
// in its text attribute (7 at start), and reads keys without echo.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

// Sets text mode 3 through the BIOS and resets the console's attribute to 7.
void ConsoleTextMode();
// Every cell of the 80x25 page becomes a blank in the console's attribute;
// the cursor goes to the top-left corner.
void ConsoleClearScreen();
// Row and column counted from 1.
void ConsoleGotoXY(int column, int row);
// Writes bytes at the cursor: 7 sounds the bell, 13 returns to column 1, 10
// moves one row down (scrolling at the bottom), 8 moves one column back;
// every other byte is stored as a character.
void ConsoleWrite(std::string_view bytes);

// A key code without echo. While the break check is on, Ctrl-Break ends the
// program as the run-time library does.
std::uint8_t ConsoleReadKey();
void ConsoleSetBreakCheck(bool on);
bool ConsoleBreakCheck();

void ResetConsole();

}  // namespace pc
