#include "hosts/terminal/terminal_keys.h"

#include <curses.h>

#include <array>
#include <string_view>

#include "hosts/common/bios_keys.h"

namespace hosts {
namespace {

struct CursesKey {
  int code;
  std::string_view name;  // in the shared table of BIOS keys
};

// The keypad's own codes (A1 top left ... C3 bottom right) and the Find and
// Select keys of VT220-like terminals stand for the PC's cursor block.
constexpr std::array<CursesKey, 31> kCursesKeys = {{
    {KEY_UP, "Up"},         {KEY_DOWN, "Down"},   {KEY_LEFT, "Left"},
    {KEY_RIGHT, "Right"},   {KEY_HOME, "Home"},   {KEY_END, "End"},
    {KEY_PPAGE, "PgUp"},    {KEY_NPAGE, "PgDn"},  {KEY_IC, "Ins"},
    {KEY_DC, "Del"},        {KEY_A1, "Home"},     {KEY_C1, "End"},
    {KEY_A3, "PgUp"},       {KEY_C3, "PgDn"},     {KEY_FIND, "Home"},
    {KEY_SELECT, "End"},    {KEY_ENTER, "Enter"}, {KEY_BACKSPACE, "Backspace"},
    {KEY_F(1), "F1"},       {KEY_F(2), "F2"},     {KEY_F(3), "F3"},
    {KEY_F(4), "F4"},       {KEY_F(5), "F5"},     {KEY_F(6), "F6"},
    {KEY_F(7), "F7"},       {KEY_F(8), "F8"},     {KEY_F(9), "F9"},
    {KEY_F(10), "F10"},     {KEY_F(11), "F11"},   {KEY_F(12), "F12"},
    {KEY_BTAB, "ShiftTab"},
}};

std::optional<pc::KeyStroke> CursesKeyStroke(int code) {
  for (const CursesKey& key : kCursesKeys)
    if (key.code == code) return KeyByName(key.name);
  return std::nullopt;
}

}  // namespace

std::optional<pc::KeyStroke> KeyFromTerminal(int code, bool isKey) {
  if (isKey) return CursesKeyStroke(code);
  switch (code) {
    case 10:  // some terminals send line feed for Enter
      return KeyByName("Enter");
    case 127:  // the Backspace key of most terminals
      return KeyByName("Backspace");
    default:
      break;
  }
  if (code < 0) return std::nullopt;
  return KeyOfTypedCharacter(static_cast<char32_t>(code));
}

}  // namespace hosts
