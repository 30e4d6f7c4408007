/*
 * Checks how KeyFromTerminal turns a number read through curses into the character and scan code
 * of a BIOS keystroke. Keys are tried from a fixed table, and Hungarian letters are decoded from
 * UTF-8 and compared with iconv's CWI-2 bytes. Input without a PC counterpart must give an empty
 * optional, not a stroke of zeros.
 */
#include "hosts/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

#include "code_page/cwi2.h"
#include "support/iconv_cwi2.h"

namespace {

struct Case {
  const char* name;
  int code;
  // Tells a curses key constant from a typed character, since the numbers overlap: in ncurses
  // KEY_DOWN is 258, which as a character would be U+0102.
  bool isKey;
  std::uint8_t character;
  std::uint8_t scanCode;
};

TEST(TerminalKeys, KeysArriveAsTheBiosDeliversThem) {
  // Several inputs may share one stroke: 10, 13 and KEY_ENTER all give 13/0x1C. The scan code
  // names the physical key, so Ctrl-P and P differ in character but share 0x19.
  const Case cases[] = {
      {"Up", KEY_UP, true, 0, 72},
      {"Down", KEY_DOWN, true, 0, 80},
      {"Left", KEY_LEFT, true, 0, 75},
      {"Right", KEY_RIGHT, true, 0, 77},
      {"Home", KEY_HOME, true, 0, 71},
      {"End", KEY_END, true, 0, 79},
      {"PgUp", KEY_PPAGE, true, 0, 73},
      {"PgDn", KEY_NPAGE, true, 0, 81},
      {"Ins", KEY_IC, true, 0, 82},
      {"Del", KEY_DC, true, 0, 83},
      {"F1", KEY_F(1), true, 0, 59},
      {"F10", KEY_F(10), true, 0, 68},
      {"F11", KEY_F(11), true, 0, 133},
      {"F12", KEY_F(12), true, 0, 134},
      {"keypad Home", KEY_A1, true, 0, 71},
      {"Find (Home)", KEY_FIND, true, 0, 71},
      {"Select (End)", KEY_SELECT, true, 0, 79},
      {"Enter", 13, false, 13, 0x1C},
      {"Enter as line feed", 10, false, 13, 0x1C},
      {"keypad Enter", KEY_ENTER, true, 13, 0x1C},
      {"Esc", 27, false, 27, 0x01},
      {"Backspace (DEL)", 127, false, 8, 0x0E},
      {"Backspace (BS)", 8, false, 8, 0x0E},
      {"curses Backspace", KEY_BACKSPACE, true, 8, 0x0E},
      {"Tab", 9, false, 9, 0x0F},
      {"Ctrl-C", 3, false, 3, 0x2E},
      {"Ctrl-@ (NUL), not Ctrl-Break", 0, false, 0, 0x03},
      {"Ctrl-P", 16, false, 16, 0x19},
      {"Ctrl-Z", 26, false, 26, 0x2C},
      {"space", ' ', false, 32, 0x39},
      {"a", 'a', false, 'a', 0x1E},
      {"P", 'P', false, 'P', 0x19},
      {"7", '7', false, '7', 0x08},
      {"?", '?', false, '?', 0x35},
  };
  for (const Case& c : cases) {
    const std::optional<pc::KeyStroke> key = hosts::KeyFromTerminal(c.code, c.isKey);
    // Stops the test here, because key is dereferenced next and must not be empty.
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->character, c.character) << c.name;
    EXPECT_EQ(key->scanCode, c.scanCode) << c.name;
  }
}

TEST(TerminalKeys, KeysThePcLacksAreNoKeys) {
  EXPECT_FALSE(hosts::KeyFromTerminal(KEY_MOUSE, true));
  EXPECT_FALSE(hosts::KeyFromTerminal(KEY_F(20), true));
  // The glyphs of control codes typed as text never act as those codes.
  EXPECT_FALSE(hosts::KeyFromTerminal(U'←', false));  // the glyph of Esc
  EXPECT_FALSE(hosts::KeyFromTerminal(U'♪', false));  // the glyph of Enter
  EXPECT_FALSE(hosts::KeyFromTerminal(U'€', false));
}

// The C library's CWI-2 table is the reference for the Hungarian letters.
std::uint8_t IconvCwi2(const std::string& utf8) {
  const std::optional<std::string> cwi2 = testing_support::IconvUtf8ToCwi2(utf8);
  EXPECT_TRUE(cwi2 && cwi2->size() == 1) << utf8;
  // A failed conversion is recorded above and gives 0, so the loop can go on to the other letters.
  return cwi2 && !cwi2->empty() ? static_cast<std::uint8_t>((*cwi2)[0]) : 0;
}

TEST(TerminalKeys, HungarianLettersTypedInUtf8GiveTheirCwi2Codes) {
  const std::string letters = "áéíóöőúüűÁÉÍÓÖŐÚÜŰ";
  for (std::size_t position = 0; position < letters.size();) {
    // NextUtf8 moves position past the letter, so its start is saved first; for "á" the two differ
    // by 2 bytes, which substr cuts out for iconv.
    const std::size_t start = position;
    const char32_t letter = cwi2::NextUtf8(letters, position);
    const std::string utf8 = letters.substr(start, position - start);
    const std::optional<pc::KeyStroke> key = hosts::KeyFromTerminal(static_cast<int>(letter), false);
    ASSERT_TRUE(key) << utf8;
    EXPECT_EQ(key->character, IconvCwi2(utf8)) << utf8;
  }
}

}  // namespace
