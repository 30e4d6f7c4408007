/*
 * Draws the title bar, the background and the selection bar into emulated text memory, then reads
 * characters and attributes back cell by cell. Tests start from the colour screen and default
 * scheme of the shared fixture, and change VideoKind, Settings or the loaded menu before drawing,
 * since these decide where and what is drawn. Colours of the bar and background are looked up in
 * Settings.ColourTable by slot, so the tests follow the scheme instead of repeating its numbers.
 * The last test loads menus with titles of their own and ends by going back to the built-in one.
 */
#include "screen/frame.h"

#include "colours/settings.h"
#include "platform/loaded_menu.h"
#include "platform/video_memory.h"
#include "program/colour_scheme_test.h"
#include "state/shared_variables.h"
#include "support/machine_fixture.h"

namespace {

class FrameTest : public testing_support::ColourSchemeTest {};

TEST_F(FrameTest, CentredTitleBar) {
  DrawTitleBarCentred();
  EXPECT_EQ(RowBytes(1, 33, 48), "Quorvantine VII.");
  // The title has 16 characters, which leaves 64 columns, 32 on each side.
  EXPECT_EQ(RowBytes(1, 1, 32), std::string(32, ' '));
  EXPECT_EQ(RowBytes(1, 49, 80), std::string(32, ' '));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(AttrAt(1, column), Settings.ColourTable[TitleBarSlot]);
}

TEST_F(FrameTest, LeftTitleBar) {
  DrawTitleBarLeft();
  EXPECT_EQ(RowBytes(1, 1, 17), " Quorvantine VII.");
  EXPECT_EQ(RowBytes(1, 18, 80), std::string(63, ' '));
}

TEST_F(FrameTest, TiledBackgroundRunsThePeriodAcrossRows) {
  DrawBackground();
  // The two blanks belong to the period, which makes it 18 characters long.
  const std::string tile = "Quorvantine VII.  ";
  struct Cell {
    int row, column;
    char character;
    int slot;
  };
  // The period does not start again on a new row. Row 3, column 1 is cell 80, and 80 % 18 is 8,
  // the "i"; row 25, column 80 is cell 1919, and 1919 % 18 is 11, the blank between the words.
  const Cell cells[] = {
      {2, 1, 'Q', TileCapitalSlot},  {2, 2, 'u', TileLowerSlot},     {2, 12, ' ', TileBlankSlot},
      {2, 16, '.', TileStopSlot},    {2, 17, ' ', TileBlankSlot},    {2, 18, ' ', TileBlankSlot},
      {2, 19, 'Q', TileCapitalSlot}, {3, 1, tile[8], TileLowerSlot}, {25, 80, tile[11], TileBlankSlot},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(CharAt(c.row, c.column), c.character) << c.row << "," << c.column;
    EXPECT_EQ(AttrAt(c.row, c.column), Settings.ColourTable[c.slot]) << c.row << "," << c.column;
  }
  for (int row = 2; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(CharAt(row, column), tile[((row - 2) * 80 + column - 1) % 18]) << row << "," << column;
}

TEST_F(FrameTest, PatternBackgroundLeavesRowOne) {
  DrawTitleBarCentred();
  Settings.BackgroundMode = 2;
  DrawBackground();
  EXPECT_EQ(RowBytes(1, 33, 48), "Quorvantine VII.");
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(CharAt(row, column), 176);
      ASSERT_EQ(AttrAt(row, column), Settings.ColourTable[PatternSlot]);
    }
  }
}

TEST_F(FrameTest, OtherBackgroundModesDrawNothing) {
  for (const int mode : {0, 3, 7}) {
    // Offset 160 is the start of row 2, and the two bytes are the character and attribute of its
    // first cell. Set again for each mode, so that no round depends on the one before.
    pc::FillBytes(0xB800, 160, 'z', 2);
    Settings.BackgroundMode = static_cast<std::uint8_t>(mode);
    DrawBackground();
    EXPECT_EQ(CharAt(2, 1), 'z') << mode;
  }
}

TEST_F(FrameTest, SelectionBarTogglesTheAttributesOfItsColumns) {
  struct Case {
    std::uint8_t highlightXor, before, after;
  };
  // The bar XORs each attribute with HighlightXor moved up four bits, keeping the low byte. 5
  // gives 0x50, which turns 13 into 0x5D; 0 changes nothing; 24 gives 0x180, of which 0x80
  // remains, turning 0x0D into 0x8D.
  for (const Case c : {Case{5, 0, 0x50}, Case{5, 13, 0x5D}, Case{0, 13, 13}, Case{24, 0x0D, 0x8D}}) {
    // Fills one column more on each side than the bar covers, so that a bar reaching too far would
    // show. Row 10 starts at 9 * 160, and the odd offsets hold the attributes.
    for (int column = 48; column <= 67; ++column)
      pc::PokeByte(0xB800, static_cast<std::uint16_t>(9 * 160 + (column - 1) * 2 + 1), c.before);
    Settings.HighlightXor = c.highlightXor;
    ToggleSelectionBar(49, 10, 66);
    EXPECT_EQ(AttrAt(10, 49), c.after) << int{c.highlightXor};
    EXPECT_EQ(AttrAt(10, 66), c.after);
    EXPECT_EQ(AttrAt(10, 48), c.before) << "column 48 untouched";
    EXPECT_EQ(AttrAt(10, 67), c.before) << "column 67 untouched";
    // XOR with the same value twice gives back the old attribute, so the same call both shows and
    // removes the bar.
    ToggleSelectionBar(49, 10, 66);
    EXPECT_EQ(AttrAt(10, 49), c.before) << "a second call restores";
  }
  const std::uint8_t before = AttrAt(5, 9);
  ToggleSelectionBar(10, 5, 9);
  EXPECT_EQ(AttrAt(5, 9), before) << "first column after the last: nothing happens";
}

TEST_F(FrameTest, VideoKindTwoDrawsIntoB000Only) {
  VideoKind = 2;
  // Fills the whole colour page with one value, so that any stray write to it is found by the loop
  // at the end.
  pc::FillBytes(0xB800, 0, 0xEE, 4000);
  DrawTitleBarCentred();
  DrawBackground();
  ToggleSelectionBar(1, 5, 80);
  EXPECT_EQ(RowBytes(1, 33, 48, 0xB000), "Quorvantine VII.");
  EXPECT_EQ(CharAt(2, 1, 0xB000), 'Q');
  for (std::uint16_t offset = 0; offset < 4000; ++offset) ASSERT_EQ(pc::PeekByte(0xB800, offset), 0xEE) << offset;
}

// An issue's own title, from its menu file, takes the built-in one's place
// under the same rules: centred with as many blanks before as after (one
// more after an odd length), one blank before it on the left, the period of
// the background the title and two blanks.
TEST_F(FrameTest, AnIssuesOwnTitleIsDrawnByTheSameRules) {
  struct Case {
    std::string title;  // CWI-2
    std::string centred;
    std::string left;
  };
  // 16 letters leave 32 blanks on each side, 5 leave 37 and 38, and 1 leaves 39 and 40. Literals
  // are split after \xA2 because the "b" that follows would be read as part of the number.
  const Case cases[] = {
      {"Pr\xA2"
       "ba Magazin I.",
       std::string(32, ' ') +
           "Pr\xA2"
           "ba Magazin I." +
           std::string(32, ' '),
       " Pr\xA2"
       "ba Magazin I." +
           std::string(63, ' ')},
      {"Hetes", std::string(37, ' ') + "Hetes" + std::string(38, ' '), " Hetes" + std::string(74, ' ')},
      {"X", std::string(39, ' ') + "X" + std::string(40, ' '), " X" + std::string(78, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    pc::LoadedMenu menu;
    menu.title = c.title;
    pc::SetLoadedMenu(menu);
    EXPECT_EQ(TitleText(), c.title);
    DrawTitleBarCentred();
    EXPECT_EQ(RowBytes(1, 1, 80), c.centred);
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(AttrAt(1, column), Settings.ColourTable[TitleBarSlot]);
    DrawTitleBarLeft();
    // Compares the whole row, so nothing of the centred title drawn just before may remain.
    EXPECT_EQ(RowBytes(1, 1, 80), c.left);
    Settings.BackgroundMode = 1;
    DrawBackground();
    // The period follows the title's length: 18 cells for the first title, 7 for "Hetes" and 3 for
    // "X".
    const std::string tile = c.title + "  ";
    for (int row = 2; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(CharAt(row, column), static_cast<std::uint8_t>(tile[((row - 2) * 80 + column - 1) % tile.size()]))
            << row << "," << column;
  }
  // The groups of the background's colours come from the issue's title: a
  // capital that is not in the built-in title, the blank, the full stop.
  pc::LoadedMenu menu;
  // Needed again, because the loop leaves the menu titled "X" loaded.
  menu.title =
      "Pr\xA2"
      "ba Magazin I.";
  pc::SetLoadedMenu(menu);
  DrawBackground();
  EXPECT_EQ(AttrAt(2, 1), Settings.ColourTable[TileCapitalSlot]);  // P
  EXPECT_EQ(AttrAt(2, 2), Settings.ColourTable[TileLowerSlot]);    // r
  EXPECT_EQ(AttrAt(2, 6), Settings.ColourTable[TileBlankSlot]);    // the blank
  EXPECT_EQ(AttrAt(2, 7), Settings.ColourTable[TileCapitalSlot]);  // M
  EXPECT_EQ(AttrAt(2, 16), Settings.ColourTable[TileStopSlot]);    // .
  // Without a loaded menu the built-in title applies again.
  pc::SetLoadedMenu(std::nullopt);
  EXPECT_EQ(TitleText(), "Quorvantine VII.");
}

}  // namespace
