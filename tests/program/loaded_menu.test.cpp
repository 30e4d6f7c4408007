// A menu table loaded from a menu file in place of the built-in one: the
// file that issue-tool writes gives the built-in table byte for byte, and a
// file's own rows reach the menu table in this build.
#include "platform/loaded_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "menu/menu_table.h"
#include "menu_file/menu_file.h"
#include "platform/machine.h"
#include "support/command_run.h"

namespace {

// Holds a copy of the three global menu arrays, so that one build can be compared with the next
// after BuildMenuTable has overwritten them.
struct TableBytes {
  MenuEntry table[kMenuRows + 1];
  std::uint8_t parents[256];
  std::uint8_t cursors[256];
};

TableBytes Built() {
  TableBytes bytes;
  BuildMenuTable();
  std::memcpy(bytes.table, MenuTable, sizeof MenuTable);
  std::memcpy(bytes.parents, ParentMenu, sizeof ParentMenu);
  std::memcpy(bytes.cursors, MenuCursor, sizeof MenuCursor);
  return bytes;
}

// ASSERT_EQ needs a function returning void, so a failed run is only recorded here and its output
// is still handed on.
std::string ToolOutput(const std::vector<std::string>& arguments) {
  const testing_support::CommandRun run = testing_support::RunIssueTool(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

TEST(LoadedMenu, TheToolsMenuFileGivesTheBuiltInTableByteForByte) {
  pc::ResetMachine();
  // Taken before SetLoadedMenu, since a loaded menu replaces the built-in rows in the next
  // BuildMenuTable.
  const TableBytes builtIn = Built();
  const menu_file::ParseResult parsed = menu_file::ParseMenuFile(ToolOutput({"menu"}));
  ASSERT_TRUE(parsed.menu) << parsed.problems.front().message;
  pc::SetLoadedMenu(parsed.menu);
  const TableBytes loaded = Built();
  EXPECT_EQ(std::memcmp(builtIn.table, loaded.table, sizeof builtIn.table), 0);
  // The comparison above already covers every byte of the table; these checks name the row and
  // field that differ.
  for (int row = 1; row <= kMenuRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(loaded.table[row].title.View(), builtIn.table[row].title.View());
    EXPECT_EQ(loaded.table[row].parameter.View(), builtIn.table[row].parameter.View());
    EXPECT_EQ(loaded.table[row].action, builtIn.table[row].action);
    EXPECT_EQ(loaded.table[row].menuNumber, builtIn.table[row].menuNumber);
  }
  EXPECT_EQ(std::memcmp(builtIn.parents, loaded.parents, sizeof builtIn.parents), 0);
  EXPECT_EQ(std::memcmp(builtIn.cursors, loaded.cursors, sizeof builtIn.cursors), 0);
  pc::ResetMachine();
}

TEST(LoadedMenu, AFilesRowsReplaceTheBuiltInOnesAndPictureRowsNeedTheViewer) {
  pc::ResetMachine();
  // A line gives menu, row and action, then the parameter and the title: the last one puts row 50
  // into menu 4 with parameter 1.
  const menu_file::ParseResult parsed = menu_file::ParseMenuFile(
      "1 1 7 DAT\\KEPES.K Képes cikk\n"
      "pictures 1 2 6 GFX\\X.PCX Kép\n"
      "1 3 8 4 Tovább\n"
      "4 50 8 1 Vissza\n");
  ASSERT_TRUE(parsed.menu);
  pc::SetLoadedMenu(parsed.menu);
  BuildMenuTable();
  EXPECT_EQ(MenuTable[1].action, IllustratedArticleAction);
  EXPECT_EQ(MenuTable[1].parameter.View(), "DAT\\KEPES.K");
  // The é of the file becomes the single byte 0x82 in the table.
  EXPECT_EQ(MenuTable[1].title.View(), "K\x82pes cikk");
  // The line marked "pictures" fills row 2 only in a build with READER_WITH_PICTURES; otherwise
  // the row stays zero.
  EXPECT_EQ(MenuTable[2].menuNumber, READER_WITH_PICTURES ? 1 : 0);
  EXPECT_EQ(MenuTable[2].action, READER_WITH_PICTURES ? ShowPictureAction : 0);
  EXPECT_EQ(MenuTable[50].menuNumber, 4);
  EXPECT_EQ(MenuTable[12].menuNumber, 0);  // nothing of the built-in table is left
  // Row 3 of menu 1 opens menu 4, so 1 is the parent of 4; the row leading back does not make 4
  // the parent of 1.
  EXPECT_EQ(ParentMenu[4], 1);
  EXPECT_EQ(ParentMenu[1], 0);
  EXPECT_EQ(ParentMenu[2], 0);
  pc::ResetMachine();
}

}  // namespace
