// What the terminal host sends for the emulated display, read back through
// libvterm: pictures in the graphics modes, the text page after them, and the
// notice of a small terminal.
#include "hosts/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <regex>

#include "code_page/cwi2.h"
#include "platform/machine.h"
#include "platform/vga_ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "render/text_page.h"
#include "support/terminal_wire.h"
#include "support/vterm_screen.h"

namespace {

using render::ColourDepth;

// Drives the terminal host against the emulated PC and checks what a real terminal would show. A
// test puts a picture or a text page into the emulated video memory, calls Update with a size
// given as rows then columns, and feeds the returned bytes to an emulated terminal whose cells are
// compared. Update returns just what has to change since the previous call on the same screen
// object, so the order of calls matters and an empty string means nothing to send. The emulated
// machine is shared by the tests, which is why it is reset before and after each one.
class TerminalScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::ResetMachine(pc::Adapter::Colour); }
  void TearDown() override { pc::ResetMachine(pc::Adapter::Colour); }

  // Mode 13h with a picture of 256 stripes and a grey-to-red palette.
  static void ShowMode13Picture(int level) {
    pc::SetVideoMode(0x13);
    // Five pixels cover four palette entries, the first of them two pixels wide: x = 0 and 1 give
    // entry 0, x = 2 gives 1, x = 5 gives 4, and x = 319 gives 255. The highest offset is 63999,
    // which still fits 16 bits.
    for (std::uint16_t y = 0; y < 200; ++y)
      for (std::uint16_t x = 0; x < 320; ++x)
        pc::PokeByte(0xA000, static_cast<std::uint16_t>(y * 320 + x), static_cast<std::uint8_t>(x * 256 / 320));
    SetPalette(level);
  }
  // Changes the palette alone and leaves the pixels as they are, so a test can alter the picture
  // without redrawing it. Level runs from 0, all black, to 63, full strength, since the VGA's
  // colour registers hold six bits.
  static void SetPalette(int level) {
    // Selects entry 0 once; the VGA moves to the next entry after three writes to 0x3C9, taken as
    // red, green and blue. At level 32, entry 255 becomes 32, 32, 15.
    pc::OutPort(0x3C8, 0);
    for (int entry = 0; entry < 256; ++entry) {
      pc::OutPort(0x3C9, static_cast<std::uint8_t>(entry / 4 * level / 63));
      pc::OutPort(0x3C9, static_cast<std::uint8_t>(entry % 64 * level / 63));
      pc::OutPort(0x3C9, static_cast<std::uint8_t>(entry % 32 * level / 63));
    }
  }
};

// Looks for a sequence that sets a colour: the 256-colour and 24-bit forms, or the 16-colour
// codes, also behind other attributes as in "0;1;33m". A bare reset, "0m", does not count.
bool HasColourSequences(const std::string& out) {
  static const std::regex colour("\x1b\\[[0-9;]*(38;[25];|48;[25];|3[0-7]m|4[0-7]m|9[0-7]m|3[0-7];|4[0-7];)");
  return std::regex_search(out, colour);
}

struct TerminalCase {
  const char* term;
  const char* colorTerm;
  ColourDepth depth;
};

// Whatever the terminal's entry says, a symbols picture carries the colours
// chosen.
TEST_F(TerminalScreenTest, PicturesInSymbolsModeCarryColours) {
  // Several depths disagree with what the name suggests, such as vt100 with 256 colours: the depth
  // passed in must win over the environment.
  const TerminalCase cases[] = {
      {"xterm-256color", "", ColourDepth::Xterm256},
      {"xterm-256color", "truecolor", ColourDepth::TrueColour},
      {"screen", "", ColourDepth::Ansi16},
      {"tmux-256color", "truecolor", ColourDepth::TrueColour},
      {"xterm", "", ColourDepth::Ansi16},
      {"linux", "", ColourDepth::Ansi16},
      {"screen-256color", "", ColourDepth::TrueColour},
      {"vt100", "", ColourDepth::Xterm256},
  };
  ShowMode13Picture(63);
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " COLORTERM=" + c.colorTerm + " depth " + std::to_string(int(c.depth)));
    std::string term = std::string("TERM=") + c.term;
    std::string colorTerm = std::string("COLORTERM=") + c.colorTerm;
    // The entries point into the two strings above, so those must stay alive while the array is in
    // use.
    char* environment[] = {term.data(), colorTerm.data(), nullptr};
    hosts::TerminalPictures pictures(hosts::PictureChoice::Auto, c.depth, environment);
    // Stops the test on any other protocol, because the cell checks below hold for block symbols
    // alone.
    ASSERT_EQ(pictures.Protocol(), hosts::PictureChoice::Symbols);
    // A fresh screen has sent nothing yet, so its first Update carries the whole picture although
    // the machine's memory is the same for every case.
    hosts::TerminalScreen screen(c.depth, render::BlinkMode::Blink, pictures);
    const std::string out = screen.Update({25, 80, 0, 0});
    EXPECT_TRUE(HasColourSequences(out));
    EXPECT_EQ(testing_support::FindControlLeak(out), "");
    // The picture's 4:3 shape in cells twice as high as wide: 25 rows of about 67.
    testing_support::VtermScreen terminal(25, 80);
    terminal.Feed(out);
    int widest = 0;
    int rows = 0;
    for (int row = 0; row < 25; ++row) {
      // Both stay -1 on an empty row, which then is not counted in rows and adds a width of just
      // 1.
      int first = -1, last = -1;
      for (int column = 0; column < 80; ++column)
        if (!terminal.Cell(row, column).backgroundDefault || terminal.Cell(row, column).glyph != U' ') {
          if (first < 0) first = column;
          last = column;
        }
      if (first >= 0) ++rows;
      widest = std::max(widest, last - first + 1);
    }
    EXPECT_EQ(rows, 25);
    // 25 rows x 2 x 4/3 is 66.7 columns; the tolerance allows for rounding at the edges.
    EXPECT_NEAR(widest, 67, 2);
  }
}

TEST_F(TerminalScreenTest, EachPaletteIsShownAndTextReturnsOnACleanScreen) {
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  hosts::TerminalPictures pictures(hosts::PictureChoice::Symbols, ColourDepth::TrueColour, environment);
  hosts::TerminalScreen screen(ColourDepth::TrueColour, render::BlinkMode::Blink, pictures);
  ShowMode13Picture(0);
  const std::string black = screen.Update({25, 80, 0, 0});
  EXPECT_FALSE(screen.PictureChanged());
  EXPECT_EQ(screen.Update({25, 80, 0, 0}), "");
  SetPalette(32);
  EXPECT_TRUE(screen.PictureChanged());
  EXPECT_EQ(screen.Update({25, 80, 0, 0}, false), "");  // a dropped frame
  // The dropped frame must leave the change pending; had it been marked as sent, this call would
  // return nothing.
  const std::string half = screen.Update({25, 80, 0, 0});
  EXPECT_NE(half, black);
  EXPECT_TRUE(HasColourSequences(half));

  pc::SetVideoMode(0x03);
  pc::PokeByte(0xB800, 0, 'Q');
  const std::string text = screen.Update({25, 80, 0, 0});
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(text.rfind("\x1b[0m\x1b[2J", 0), 0u) << "text mode starts on a cleared screen";
  testing_support::VtermScreen terminal(25, 80);
  // The picture is fed first so that any of it left standing would show up as a difference in the
  // text.
  terminal.Feed(half + text);
  EXPECT_EQ(terminal.Text(), testing_support::TrimLines(render::TextPageAsUtf8(pc::VideoMemoryAt(0xB8000))));
}

TEST_F(TerminalScreenTest, Mode06PicturesShowToo) {
  hosts::TerminalPictures pictures(hosts::PictureChoice::Symbols, ColourDepth::Ansi16);
  hosts::TerminalScreen screen(ColourDepth::Ansi16, render::BlinkMode::Blink, pictures);
  pc::SetVideoMode(0x06);
  // Sets every other byte, giving stripes eight pixels wide. The first 8000 bytes hold the even
  // scan lines of this mode; the odd ones start at 0x2000 and are not written.
  for (std::uint16_t offset = 0; offset < 8000; offset += 2) pc::PokeByte(0xB800, offset, 0xFF);
  const std::string out = screen.Update({25, 80, 0, 0});
  EXPECT_TRUE(HasColourSequences(out) || out.find("█") != std::string::npos);
  EXPECT_EQ(testing_support::FindControlLeak(out), "");
}

TEST_F(TerminalScreenTest, ASmallTerminalShowsANoticeThenTheScreenAgain) {
  hosts::TerminalPictures pictures(hosts::PictureChoice::Symbols, ColourDepth::Ansi16);
  hosts::TerminalScreen screen(ColourDepth::Ansi16, render::BlinkMode::Blink, pictures);
  // Attributes stay below 128, so no cell blinks. As 80 % 26 is 2, each row starts two letters
  // after the one above, and a row shown in the wrong place is noticed.
  for (std::uint16_t cell = 0; cell < 2000; ++cell) {
    pc::PokeByte(0xB800, static_cast<std::uint16_t>(cell * 2), static_cast<std::uint8_t>('A' + cell % 26));
    pc::PokeByte(0xB800, static_cast<std::uint16_t>(cell * 2 + 1), static_cast<std::uint8_t>(cell % 128));
  }
  const std::string expected = testing_support::TrimLines(render::TextPageAsUtf8(pc::VideoMemoryAt(0xB8000)));
  testing_support::VtermScreen large(25, 80);
  large.Feed(screen.Update({25, 80, 0, 0}));
  ASSERT_EQ(large.Text(), expected);

  testing_support::VtermScreen small(20, 60);
  const std::string notice = screen.Update({20, 60, 0, 0});
  small.Feed(notice);
  EXPECT_NE(small.Text().find("80×25"), std::string::npos) << small.Text();
  EXPECT_EQ(screen.Update({20, 60, 0, 0}), "");
  // A new size brings the notice again, and "80×25" must still fit unbroken in 12 columns.
  testing_support::VtermScreen narrow(5, 12);
  narrow.Feed(screen.Update({5, 12, 0, 0}));
  EXPECT_NE(narrow.Text().find("80×25"), std::string::npos) << narrow.Text();

  pc::PokeByte(0xB800, 0, 'Z');  // changed while the notice was up
  const std::string back = screen.Update({30, 100, 0, 0});
  // This emulator starts empty, so the bytes must redraw the whole page, not just the changed
  // cell.
  testing_support::VtermScreen larger(30, 100);
  larger.Feed(back);
  const std::string now = render::TextPageAsUtf8(pc::VideoMemoryAt(0xB8000));
  for (int row = 0; row < 25; ++row) {
    std::string shown;
    // The page is centred: (30 - 25) / 2 gives 2 rows above and (100 - 80) / 2 gives 10 columns at
    // the left.
    for (int column = 0; column < 80; ++column) cwi2::AppendUtf8(shown, larger.Cell(row + 2, column + 10).glyph);
    // A row takes 81 bytes, 80 letters and a line end; cutting by bytes works because the page is
    // all ASCII.
    EXPECT_EQ(shown, now.substr(static_cast<std::size_t>(row) * 81, 80)) << "row " << row;
  }
}

// Where the host blinks, a blinking cell shows its background alone in the
// off phase and its glyph again in the on phase; only blinking cells are
// sent, none in the terminal's own blink, and nothing while no cell blinks.
TEST_F(TerminalScreenTest, TheHostBlinksOnlyTheBlinkingCells) {
  hosts::TerminalPictures pictures(hosts::PictureChoice::Symbols, ColourDepth::Ansi16);
  hosts::TerminalScreen screen(ColourDepth::Ansi16, render::BlinkMode::Host, pictures);
  for (std::uint16_t cell = 0; cell < 2000; ++cell) {
    pc::PokeByte(0xB800, static_cast<std::uint16_t>(cell * 2), 'A');
    pc::PokeByte(0xB800, static_cast<std::uint16_t>(cell * 2 + 1), 0x1E);
  }
  const hosts::TerminalSize size{25, 80, 0, 0};
  testing_support::VtermScreen terminal(25, 80);
  terminal.Feed(screen.Update(size));
  EXPECT_FALSE(screen.HostBlinkShown());
  // The hidden phase stays set from here, so the blinking cells poked below are first drawn
  // without their glyphs.
  screen.SetBlinkHidden(true);
  EXPECT_EQ(screen.Update(size), "") << "no blinking cell";

  // Two blinking cells: yellow B on red, white C on green.
  pc::PokeByte(0xB800, 2 * (3 * 80 + 7), 'B');
  // 0xCE is the blink bit, background 4 (red) and foreground 14 (yellow); 0xAF below is blink, 2
  // (green) and 15 (white).
  pc::PokeByte(0xB800, 2 * (3 * 80 + 7) + 1, 0xCE);
  pc::PokeByte(0xB800, 2 * (20 * 80 + 70), 'C');
  pc::PokeByte(0xB800, 2 * (20 * 80 + 70) + 1, 0xAF);
  terminal.Feed(screen.Update(size));
  EXPECT_TRUE(screen.HostBlinkShown());
  EXPECT_EQ(terminal.Cell(3, 7).glyph, U' ') << "drawn in the off phase";
  EXPECT_EQ(terminal.Cell(3, 7).backgroundIndex, render::AnsiIndexOfPcColour(4));
  EXPECT_FALSE(terminal.Cell(3, 7).blink) << "the terminal is not asked to blink";

  screen.SetBlinkHidden(false);
  const std::string on = screen.Update(size);
  terminal.Feed(on);
  EXPECT_EQ(terminal.Cell(3, 7).glyph, U'B');
  EXPECT_EQ(terminal.Cell(20, 70).glyph, U'C');
  EXPECT_EQ(terminal.Cell(20, 70).backgroundIndex, render::AnsiIndexOfPcColour(2));
  EXPECT_EQ(terminal.Cell(3, 8).glyph, U'A');
  // A full page would need at least 2000 bytes for its glyphs.
  EXPECT_LT(on.size(), 60u) << "only the two cells are sent";
  EXPECT_EQ(screen.Update(size), "") << "nothing while the phase stays";
  screen.SetBlinkHidden(true);
  terminal.Feed(screen.Update(size));
  EXPECT_EQ(terminal.Cell(3, 7).glyph, U' ');
  EXPECT_EQ(terminal.Cell(20, 70).glyph, U' ');

  // In this mode the phase set by the host has no effect: the glyph is sent with the terminal's
  // blink attribute, and hiding sends nothing.
  hosts::TerminalScreen terminalsOwn(ColourDepth::Ansi16, render::BlinkMode::Blink, pictures);
  testing_support::VtermScreen blinking(25, 80);
  blinking.Feed(terminalsOwn.Update(size));
  EXPECT_FALSE(terminalsOwn.HostBlinkShown());
  terminalsOwn.SetBlinkHidden(true);
  EXPECT_EQ(terminalsOwn.Update(size), "");
  EXPECT_EQ(blinking.Cell(3, 7).glyph, U'B');
  EXPECT_TRUE(blinking.Cell(3, 7).blink);
}

}  // namespace
