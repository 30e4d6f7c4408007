// The text page's terminal output, read back by a real terminal emulator
// (libvterm): glyphs, colours, blinking and what is sent for a change.
#include "render/terminal_text.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "code_page/cwi2.h"
#include "support/terminal_wire.h"
#include "support/vterm_screen.h"

namespace {

using render::ColourDepth;
using testing_support::VtermScreen;

using Page = std::array<std::uint8_t, render::kTextPageBytes>;

// Every code 0-255 with every attribute 0-255: cell n holds code n % 256 and
// attribute (n / 256 * 37 + n) % 256, so each row mixes codes and colours.
Page EveryCodeAndAttribute() {
  Page page{};
  for (int cell = 0; cell < 2000; ++cell) {
    page[cell * 2] = static_cast<std::uint8_t>(cell % 256);
    // Cell 300 has code 44 and attribute (37 + 300) % 256 = 81. Without the 37 added for each
    // block of 256 cells, every cell would have an attribute equal to its code.
    page[cell * 2 + 1] = static_cast<std::uint8_t>((cell / 256 * 37 + cell) % 256);
  }
  return page;
}

// With a null before, the whole page is drawn; otherwise only what differs between the two pages.
// The state remembers how earlier output left the terminal, so the calls for one terminal must
// share one state and their output must be fed in order.
std::string Draw(const std::uint8_t* before, const Page& after, const render::TextLayout& layout,
                 render::TerminalState& state) {
  std::string out;
  render::AppendTextChanges(before, after.data(), layout, state, out);
  return out;
}

// Compares all 2000 cells with what the code page and LookOfAttribute say they should be. An
// ASSERT in here leaves only this function: the calling test goes on, but is marked as failed.
void ExpectScreenShows(const VtermScreen& screen, const Page& page, const render::TextLayout& layout) {
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      const std::uint8_t code = page[(row * 80 + column) * 2];
      const std::uint8_t attribute = page[(row * 80 + column) * 2 + 1];
      // The page may sit away from the terminal's corner, so cell (0, 0) is looked up at the
      // layout's origin.
      const testing_support::VtermCell cell = screen.Cell(layout.originRow + row, layout.originColumn + column);
      const render::CellLook look = render::LookOfAttribute(attribute, layout.blink, layout.monochrome);
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column) + " code " +
                   std::to_string(code) + " attribute " + std::to_string(attribute));
      ASSERT_EQ(cell.glyph, cwi2::Glyph(code));
      ASSERT_EQ(cell.blink, look.blink);
      // A blank's foreground is never seen: the output may leave it as it was.
      const bool blank = (code == 0 || code == 32 || code == 255) && !look.underline;
      if (layout.depth == ColourDepth::TrueColour) {
        const render::Rgb fg = render::PcColourRgb(look.foreground);
        const render::Rgb bg = render::PcColourRgb(look.background);
        if (!blank) {
          ASSERT_EQ((render::Rgb{cell.fgRed, cell.fgGreen, cell.fgBlue}), fg);
        }
        ASSERT_EQ((render::Rgb{cell.bgRed, cell.bgGreen, cell.bgBlue}), bg);
      } else {
        // At the two lower depths the terminal must have been given palette numbers, not RGB
        // values, so that the numbers below can be compared.
        ASSERT_TRUE(cell.foregroundIndexed);
        ASSERT_TRUE(cell.backgroundIndexed);
        const int fg = layout.depth == ColourDepth::Ansi16 ? render::AnsiIndexOfPcColour(look.foreground)
                                                           : render::Xterm256Of(render::PcColourRgb(look.foreground));
        const int bg = layout.depth == ColourDepth::Ansi16 ? render::AnsiIndexOfPcColour(look.background)
                                                           : render::Xterm256Of(render::PcColourRgb(look.background));
        if (!blank) {
          ASSERT_EQ(cell.foregroundIndex, fg);
        }
        ASSERT_EQ(cell.backgroundIndex, bg);
      }
    }
}

struct LayoutCase {
  const char* name;
  render::TextLayout layout;
  // The terminal must have room for the origin plus 25 rows and 80 columns: the centred case needs
  // 5 + 25 = 30 of its 35 rows and 20 + 80 = 100 of its 120 columns.
  int terminalRows, terminalColumns;
};

const LayoutCase kLayouts[] = {
    {"16 colours, blinking", {0, 0, ColourDepth::Ansi16, render::BlinkMode::Blink, false}, 25, 80},
    {"256 colours, bright backgrounds", {0, 0, ColourDepth::Xterm256, render::BlinkMode::Bright, false}, 25, 80},
    {"true colour, blink off, centred", {5, 20, ColourDepth::TrueColour, render::BlinkMode::Off, false}, 35, 120},
    {"monochrome", {0, 0, ColourDepth::Ansi16, render::BlinkMode::Blink, true}, 25, 80},
};

TEST(TerminalText, ATerminalShowsEveryCodeInItsGlyphAndColours) {
  const Page page = EveryCodeAndAttribute();
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    VtermScreen screen(c.terminalRows, c.terminalColumns);
    // A new screen needs a new state; one carried over from the last layout would describe colours
    // that this terminal has never been sent.
    render::TerminalState state;
    screen.Feed(Draw(nullptr, page, c.layout, state));
    ExpectScreenShows(screen, page, c.layout);
  }
}

TEST(TerminalText, OnlyPrintableUtf8AndColourSequencesGoOut) {
  const Page page = EveryCodeAndAttribute();
  for (const LayoutCase& c : kLayouts) {
    render::TerminalState state;
    EXPECT_EQ(testing_support::FindControlLeak(Draw(nullptr, page, c.layout, state)), "") << c.name;
  }
  // Checks the glyphs on their own too, so that a failure names the code. Codes below 32 matter
  // most, since sent as they are they would be control characters.
  for (int code = 0; code < 256; ++code) {
    const std::string glyph(cwi2::GlyphUtf8(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(testing_support::FindControlLeak(glyph), "") << "code " << code;
  }
}

TEST(TerminalText, ChangesBringTheTerminalToTheNewPage) {
  // The fixed seed gives the same changes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  Page before = EveryCodeAndAttribute();
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    VtermScreen screen(c.terminalRows, c.terminalColumns);
    render::TerminalState state;
    screen.Feed(Draw(nullptr, before, c.layout, state));
    Page page = before;
    for (int round = 0; round < 20; ++round) {
      Page next = page;
      const int changes = static_cast<int>(random() % 200);
      // A random byte may be a code or an attribute, so both kinds of change occur, and a byte may
      // be hit twice or get its old value back.
      for (int i = 0; i < changes; ++i) next[random() % next.size()] = static_cast<std::uint8_t>(random());
      screen.Feed(Draw(page.data(), next, c.layout, state));
      ExpectScreenShows(screen, next, c.layout);
      // The next round's differences must start from what the terminal shows now.
      page = next;
    }
  }
}

TEST(TerminalText, NothingChangedSendsNothingAndOneCellLittle) {
  const Page page = EveryCodeAndAttribute();
  render::TextLayout layout;
  render::TerminalState state;
  // The output is thrown away; the call is made to bring the state to where a full draw leaves it.
  Draw(nullptr, page, layout, state);
  EXPECT_EQ(Draw(page.data(), page, layout, state), "");
  Page next = page;
  // Cell 10 * 80 + 40 = 840 holds code 840 % 256 = 72, an H, so the A is a real change. Twenty
  // bytes leave room for a cursor move, a colour sequence and the letter, but not for redrawing
  // the row.
  next[(10 * 80 + 40) * 2] = 'A';
  EXPECT_LE(Draw(page.data(), next, layout, state).size(), 20u);
}

TEST(TerminalText, TheCursorShowsAtItsCellOrHides) {
  render::TextLayout layout{3, 10, ColourDepth::Ansi16, render::BlinkMode::Blink, false};
  render::TerminalState state;
  std::string out;
  render::AppendCursor(true, 2, 24, layout, state, out);
  // Terminal positions count from 1 and include the origin: row 3 + 2 + 1 = 6, column 10 + 24 + 1
  // = 35.
  EXPECT_EQ(out, "\x1b[6;35H");  // shown already: only moved
  // AppendCursor adds to the string, so it is emptied before each further call; the state is kept,
  // as it knows whether the cursor is showing.
  out.clear();
  render::AppendCursor(false, 2, 24, layout, state, out);
  EXPECT_EQ(out, "\x1b[?25l");
  out.clear();
  render::AppendCursor(true, 0, 0, layout, state, out);
  // The move comes before the show sequence, so the cursor does not flash up at its old place.
  EXPECT_EQ(out, "\x1b[4;11H\x1b[?25h");
}

}  // namespace
