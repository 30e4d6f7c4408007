/*
 * Feeds ShowMenu scripted keys and checks the box left in text memory, the returned number and the
 * bar position kept in MenuCursor. The number is the code of the ending key, 13 for Enter or 27
 * for Esc, times 2000 plus the table row under the bar. MenuCursor outlives a call, so a later
 * ShowMenu of the same menu starts where the last one stopped.
 */
#include "menu/menu_box.h"

#include "colours/settings.h"
#include "menu/menu_table.h"
#include "program/colour_scheme_test.h"
#include "state/shared_variables.h"
#include "support/machine_fixture.h"

namespace {

using namespace testing_support;

class MenuBoxTest : public ColourSchemeTest {
 protected:
  // The table is rebuilt for each test, because SizesOfOtherMenus empties it.
  void SetUp() override {
    ColourSchemeTest::SetUp();
    BuildMenuTable();
  }
  // Runs ShowMenu with the keys and returns its result.
  std::int32_t Show(std::uint8_t menu, std::vector<pc::KeyStroke> keys) {
    // The keys must be queued before ShowMenu, which reads them until Enter or Esc.
    PressKeys(std::move(keys));
    return ShowMenu(menu);
  }
  // The row where the bar lies over the black interior in `column`.
  int BarRow(int column) {
    // Over attribute 0 the bar's XOR leaves HighlightXor * 16, such as 0x50 for 5; a result of 0
    // means that no row has it.
    for (int row = 1; row <= 25; ++row)
      if (AttrAt(row, column) == Settings.HighlightXor * 16) return row;
    return 0;
  }
};

TEST_F(MenuBoxTest, MainMenuDrawsItsFrameCentredTitlesAndBar) {
  EXPECT_EQ(Show(1, {kEsc}), 27 * 2000 + 1);
  // Frame: rows 7 to 20, columns 24 to 57.
  EXPECT_EQ(CharAt(7, 24), 218);
  EXPECT_EQ(CharAt(7, 25), 196);
  EXPECT_EQ(CharAt(7, 56), 196);
  EXPECT_EQ(CharAt(7, 57), 183);
  EXPECT_EQ(CharAt(8, 24), 179);
  EXPECT_EQ(CharAt(19, 57), 186);
  EXPECT_EQ(CharAt(20, 24), 212);
  EXPECT_EQ(CharAt(20, 40), 205);
  EXPECT_EQ(CharAt(20, 57), 188);
  EXPECT_EQ(AttrAt(7, 24), Settings.ColourTable[218]);
  EXPECT_EQ(AttrAt(20, 57), Settings.ColourTable[188]);
  // Centred titles on rows 9 to 18.
  EXPECT_EQ(RowBytes(9, 37, 44), MenuTable[1].title.View());
  EXPECT_EQ(RowBytes(10, 27, 53), MenuTable[2].title.View());
  EXPECT_EQ(RowBytes(18, 39, 42), "Ende");
  EXPECT_EQ(AttrAt(18, 39), Settings.ColourTable[static_cast<std::uint8_t>('E')]);
  EXPECT_EQ(CharAt(8, 30), ' ');
  EXPECT_EQ(AttrAt(8, 30), 0) << "the interior is black blanks";
  // The bar on row 9, columns 26 to 55.
  EXPECT_EQ(AttrAt(9, 26), 0x50);
  EXPECT_EQ(AttrAt(9, 55), 0x50);
  EXPECT_EQ(AttrAt(9, 25), 0);
  EXPECT_EQ(AttrAt(9, 56), 0);
}

TEST_F(MenuBoxTest, EndOnTheMainMenuChoosesEnde) {
  // "Ende" is table row 100: 13 * 2000 + 100 = 26100.
  EXPECT_EQ(Show(1, {kEnd, kEnter}), 26100);
  EXPECT_EQ(MenuCursor[1], 10);
}

TEST_F(MenuBoxTest, OptionsMenuLeftAligned) {
  Settings.MenuAlignment = 2;
  Show(5, {kEsc});
  EXPECT_EQ(CharAt(8, 27), 218);
  EXPECT_EQ(CharAt(8, 54), 183);
  EXPECT_EQ(CharAt(18, 27), 212);
  for (int row = 10; row <= 16; ++row) EXPECT_NE(CharAt(row, 30), ' ') << row;
  EXPECT_EQ(AttrAt(10, 29), 0x50);
  EXPECT_EQ(AttrAt(10, 52), 0x50);
  EXPECT_EQ(AttrAt(10, 53), 0);
}

TEST_F(MenuBoxTest, BarMovesAndWraps) {
  struct Case {
    const char* name;
    std::vector<pc::KeyStroke> keys;
    int position;
  };
  const Case cases[] = {
      {"Up from the first row", {kUp, kEnter}, 7},
      {"Down from the last row", {kEnd, kDown, kEnter}, 1},
      {"Home", {kDown, kDown, kHome, kEnter}, 1},
      {"End", {kEnd, kEnter}, 7},
      {"keys that change nothing", {kPgUp, kPgDn, kLeft, kRight, Ext(59), kSpace, Key('a'), Key('7'), kEnter}, 1},
      {"a scan code never ends the loop", {Ext(13), Ext(27), Ext(28), kDown, kEnter}, 2},
  };
  for (const Case& c : cases) {
    // Back to the first row, as the previous case may have left the bar elsewhere.
    MenuCursor[5] = 1;
    const std::int32_t choice = Show(5, c.keys);
    EXPECT_EQ(MenuCursor[5], c.position) << c.name;
    EXPECT_EQ(choice, 13 * 2000 + 60 + c.position) << c.name;
    // The first title is on row 10, hence 9 + position; column 29 is the bar's blank edge left of
    // the titles.
    EXPECT_EQ(BarRow(29), 9 + c.position) << c.name;
  }
}

TEST_F(MenuBoxTest, TheBarIsRememberedAlsoAfterEsc) {
  Show(2, {kDown, kDown, kEsc});
  EXPECT_EQ(MenuCursor[2], 3);
  // Enter alone picks the remembered position 3, which is table row 14.
  EXPECT_EQ(Show(2, {kEnter}), 13 * 2000 + 14);
}

TEST_F(MenuBoxTest, SizesOfOtherMenus) {
  struct Case {
    std::vector<int> titleLengths;
    int top, bottom, left, right;
  };
  // The width is the longest title rounded up to an even number plus 6, the height the title count
  // plus 4. One title of 5 gives 6 + 6 = 12 columns, 35 to 46, and 1 + 4 = 5 rows, 11 to 15.
  const Case cases[] = {
      {{5}, 11, 15, 35, 46},
      {std::vector<int>(20, 10), 2, 25, 33, 48},
      {{60}, 11, 15, 8, 73},
      {{}, 12, 15, 38, 43},
  };
  for (const Case& c : cases) {
    for (MenuEntry& entry : MenuTable) entry = MenuEntry{};
    for (std::size_t i = 0; i < c.titleLengths.size(); ++i) {
      MenuTable[40 + i].menuNumber = 50;
      MenuTable[40 + i].title.Assign(std::string(static_cast<std::size_t>(c.titleLengths[i]), 'x'));
    }
    MenuCursor[50] = 1;
    const std::int32_t choice = Show(50, {kEnter});
    EXPECT_EQ(CharAt(c.top, c.left), 218) << c.titleLengths.size();
    EXPECT_EQ(CharAt(c.bottom, c.right), 188) << c.titleLengths.size();
    if (c.titleLengths.empty()) {
      // An empty menu still ends on Enter, with 0 as the table row.
      EXPECT_EQ(choice, 13 * 2000);
    }
    if (c.titleLengths.size() == 1) {
      EXPECT_EQ(CharAt(13, c.left + 3), 'x');
    }
  }
}

TEST_F(MenuBoxTest, InteriorIsBlackWhateverTheBlankColour) {
  // Any colour but black for the blank would show up below if the interior took its attribute from
  // the table.
  Settings.ColourTable[32] = 0x1D;
  Show(5, {kEsc});
  EXPECT_EQ(AttrAt(9, 40), 0);
}

}  // namespace
