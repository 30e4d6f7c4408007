// Menu files: what a good file gives, and every kind of bad line reported on
// its own line with a message that names the fault.
#include "menu_file/menu_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// A small, complete tree: main menu, a submenu with its way back, the options
// menu that actions 9 and 10 return to.
const std::string kGoodMenu =
    "# comment\n"
    "\n"
    "1 1 1 DAT\\A.DAT   Első cikk\n"
    "1 2 8 2           Almenü\n"
    "pictures 1 3 6 GFX\\P.PCX Kép\n"
    "1 4 8 5           Beállítások\n"
    "1 100 2 -         Ende\n"
    "2 10 7 DAT\\KEPES.K  Képes cikk  \n"
    "2 11 8 1          Vissza\n"
    "5 20 9 1          Középre\n"
    "5 21 10 2         Minta\n";

// Rows come back sorted by row number, not in file order, so the indexes below follow 1, 2, 3, 4,
// 10, 11, 20, 21, 100.
TEST(MenuFile, AGoodFileGivesItsRowsAndTheTreeOfParents) {
  const menu_file::ParseResult result = menu_file::ParseMenuFile(kGoodMenu);
  ASSERT_TRUE(result.problems.empty()) << result.problems.front().message;
  ASSERT_TRUE(result.menu);
  const pc::LoadedMenu& menu = *result.menu;
  // Eleven lines less the comment and the blank one leave nine rows.
  ASSERT_EQ(menu.rows.size(), 9u);
  EXPECT_EQ(menu.rows[0].row, 1);
  EXPECT_EQ(menu.rows[0].parameter, "DAT\\A.DAT");
  EXPECT_EQ(menu.rows[0].title, "Els\x93 cikk");  // ő is 93h in CWI-2
  // Row 3, whose line begins with the word "pictures".
  EXPECT_TRUE(menu.rows[2].picturesOnly);
  EXPECT_EQ(menu.rows[4].row, 10);
  EXPECT_EQ(menu.rows[4].title, "K\x82pes cikk");  // trailing blanks dropped
  // Row 100 stands fifth among the rows of the text but sorts to the end.
  EXPECT_EQ(menu.rows[8].row, 100);
  // The "-" of the file is only a placeholder and is stored as an empty parameter.
  EXPECT_EQ(menu.rows[8].parameter, "");
  // The vector is indexed by menu number, and 0 means no parent. Row 2 (action 8, parameter 2)
  // makes menu 1 the parent of menu 2, and row 4 does the same for menu 5. Row 11 also has action
  // 8, but leading back to menu 1 must not make menu 2 its parent.
  EXPECT_EQ(menu.parents[1], 0);
  EXPECT_EQ(menu.parents[2], 1);
  EXPECT_EQ(menu.parents[5], 1);
}

TEST(MenuFile, WrittenFilesParseBackToTheSameRows) {
  const pc::LoadedMenu menu = *menu_file::ParseMenuFile(kGoodMenu).menu;
  // Formatting may change comments, blanks and line order, so the parsed rows are compared and not
  // the text.
  const menu_file::ParseResult again = menu_file::ParseMenuFile(menu_file::FormatMenuFile(menu));
  ASSERT_TRUE(again.menu);
  ASSERT_EQ(again.menu->rows.size(), menu.rows.size());
  for (std::size_t i = 0; i < menu.rows.size(); ++i) {
    EXPECT_EQ(again.menu->rows[i].row, menu.rows[i].row);
    EXPECT_EQ(again.menu->rows[i].menu, menu.rows[i].menu);
    EXPECT_EQ(again.menu->rows[i].action, menu.rows[i].action);
    EXPECT_EQ(again.menu->rows[i].parameter, menu.rows[i].parameter);
    EXPECT_EQ(again.menu->rows[i].title, menu.rows[i].title);
    EXPECT_EQ(again.menu->rows[i].picturesOnly, menu.rows[i].picturesOnly);
  }
  EXPECT_EQ(again.menu->parents, menu.parents);
}

TEST(MenuFile, CarriageReturnsAndAByteOrderMarkAreAccepted) {
  const menu_file::ParseResult result = menu_file::ParseMenuFile(
      "\xEF\xBB\xBF"
      "1 1 2 - Ende\r\n");
  ASSERT_TRUE(result.menu);
  // A carriage return left on the line would show up at the end of this title, and a byte order
  // mark left in place would spoil the menu number before it.
  EXPECT_EQ(result.menu->rows[0].title, "Ende");
}

struct BadLine {
  const char* extra;  // appended to the good menu, as its line 12
  // Only a part of the message for kBadLines, but the whole message for the bad title lines.
  const char* message;
};

// Each line may hold one fault only, because the test expects exactly one problem. Most use row 5
// of menu 1, which the good menu leaves free. Lengths count characters, not bytes: the long title
// has 69 characters but takes 75 bytes in UTF-8. Rows 150 and 201 get different messages, since
// the table has 200 rows but menus use just the first 100.
const BadLine kBadLines[] = {
    {"1 5", "expected MENU ROW ACTION PARAMETER TITLE"},
    {"1 5 1 DAT\\B.DAT", "expected MENU ROW ACTION PARAMETER TITLE"},
    {"x 5 1 DAT\\B.DAT Cím", "the menu must be a number from 1 to 100, not \"x\""},
    {"101 5 1 DAT\\B.DAT Cím", "the menu must be a number from 1 to 100, not \"101\""},
    {"0 5 1 DAT\\B.DAT Cím", "the menu must be a number from 1 to 100"},
    {"1 201 1 DAT\\B.DAT Cím", "row 201 is past the table's 200 rows"},
    {"1 150 1 DAT\\B.DAT Cím", "row 150 would never be shown: menus are made of rows 1 to 100"},
    {"1 0 1 DAT\\B.DAT Cím", "the row must be a number from 1 to 100, not \"0\""},
    {"1 1 1 DAT\\B.DAT Cím", "row 1 is already given on line 3"},
    {"1 5 13 - Cím", "the action must be a code from 0 to 12, not \"13\""},
    {"1 5 -1 - Cím", "the action must be a code from 0 to 12, not \"-1\""},
    {"1 5 8 két Cím", "action 8 needs a menu number as its parameter, not \"két\""},
    {"1 5 8 - Cím", "action 8 needs a menu number as its parameter, not \"-\""},
    {"1 5 8 0 Cím", "action 8 leads to menu 0; menus are 1 to 100"},
    {"1 5 8 7 Cím", "menu 7 has no rows"},
    {"1 5 9 3 Cím", "action 9 needs 1 or 2 as its parameter, not \"3\""},
    {"1 5 10 x Cím", "action 10 needs 1 or 2 as its parameter"},
    {"1 5 1 - Cím", "action 1 needs a file path as its parameter"},
    {"1 5 12 \\ETC\\PASSWD Cím", "must name a file inside the issue folder"},
    {"1 5 1 ..\\X.DAT Cím", "must name a file inside the issue folder"},
    {"1 5 1 C:\\X.DAT Cím", "names a drive"},
    {"1 5 1 DAT\\ÁRVÍZ.DAT Cím", "may hold only ASCII letters, digits and signs"},
    {"1 5 1 DAT\\ABCDEFGHIJKLMNOP.DAT Cím", "the parameter is 24 characters long; at most 20 fit"},
    {"1 5 2 DAT\\B.DAT Cím", "action 2 takes no parameter (write -)"},
    {"1 5 1 DAT\\B.DAT Ez a cím hatvan karakternél hosszabb, így nem fér el a menü dobozában",
     "the title is 69 characters long; at most 60 fit in a menu box"},
    {"1 5 1 DAT\\B.DAT Ára 5 €", "'€' (U+20AC) in the title has no CWI-2 code"},
    {"1 5 1 DAT\\B.DAT Rossz \xC3 bájt", "invalid UTF-8 byte 0xC3 in the title"},
    {"1 5 1 DAT\\B.DAT Csengő\x07", "control character U+0007 in the title"},
    {"9 30 1 DAT\\B.DAT Árva", "no row leads to menu 9 (a row with action 8 and parameter 9)"},
};

TEST(MenuFile, EachBadLineIsReportedOnItsLine) {
  for (const BadLine& bad : kBadLines) {
    SCOPED_TRACE(bad.extra);
    const menu_file::ParseResult result = menu_file::ParseMenuFile(kGoodMenu + bad.extra + "\n");
    // One bad line is enough to withhold the whole menu.
    EXPECT_FALSE(result.menu);
    ASSERT_EQ(result.problems.size(), 1u) << result.problems.front().message;
    EXPECT_EQ(result.problems[0].line, 12u);
    EXPECT_NE(result.problems[0].message.find(bad.message), std::string::npos) << result.problems[0].message;
  }
}

// "title TEXT": the issue's own title, in CWI-2, at most 16 characters.
TEST(MenuFile, ATitleLineNamesTheIssuesTitle) {
  struct Case {
    const char* line;
    std::string title;  // CWI-2; empty: none
  };
  // The first expected title is split in two literals because a hex escape takes all hex digits
  // that follow, and "ba" would be read as part of \xA2. The second case has blanks around it and
  // a tab as separator, the third is exactly 16 characters long, and the fourth is a comment and
  // so gives no title.
  const Case cases[] = {
      {"title Próba Magazin I.",
       "Pr\xA2"
       "ba Magazin I."},
      {"  title\tŐsz   ", "\xA7sz"},
      {"title 16 karakter pont", "16 karakter pont"},
      {"# title Nem cím", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const menu_file::ParseResult result = menu_file::ParseMenuFile(std::string(c.line) + "\n" + kGoodMenu);
    ASSERT_TRUE(result.menu) << result.problems.front().message;
    EXPECT_EQ(result.menu->title, c.title);
    EXPECT_EQ(result.menu->rows.size(), 9u);
    // The case without a title matters here too: a bare "title" line is refused, so an empty title
    // must not be written as one.
    const menu_file::ParseResult again = menu_file::ParseMenuFile(menu_file::FormatMenuFile(*result.menu));
    ASSERT_TRUE(again.menu);
    EXPECT_EQ(again.menu->title, c.title) << "written and read back";
  }
  EXPECT_EQ(menu_file::ParseMenuFile(kGoodMenu).menu->title, "");
}

TEST(MenuFile, EachBadTitleLineIsReportedOnItsLine) {
  // In the last case the first title is valid even after the rows, and only the repeated one is a
  // fault.
  const BadLine cases[] = {
      {"title", "expected title TEXT, the issue's title"},
      {"title Ez a cím túl hosszú", "the issue's title is 19 characters long; at most 16 fit in the title bar"},
      {"title Ára 5 €", "'€' (U+20AC) in the issue's title has no CWI-2 code"},
      {"title Rossz \xC3 bájt", "invalid UTF-8 byte 0xC3 in the issue's title"},
      {"title Cseng\x07", "control character U+0007 in the issue's title"},
      {"title Első\ntitle Második", "the issue's title is already given on line 12"},
  };
  for (const BadLine& bad : cases) {
    SCOPED_TRACE(bad.extra);
    const menu_file::ParseResult result = menu_file::ParseMenuFile(kGoodMenu + bad.extra + "\n");
    EXPECT_FALSE(result.menu);
    ASSERT_EQ(result.problems.size(), 1u) << result.problems.front().message;
    // An entry with a newline adds two lines, 12 and 13, and its fault is on the second.
    const bool second = std::string(bad.extra).find('\n') != std::string::npos;
    EXPECT_EQ(result.problems[0].line, second ? 13u : 12u);
    EXPECT_EQ(result.problems[0].message, bad.message);
  }
}

struct BadTree {
  const char* text;
  // A problem of the file as a whole has no line number, as in "m: the main menu (menu 1) has no
  // rows".
  std::vector<std::string> problems;  // FILE:LINE: message, for the file "m"
};

// Having a row that leads to a menu is not enough. In the fourth tree menus 7 and 8 lead to each
// other, yet no path from menu 1 gets to them, so both are reported. In the third, nothing leads
// to menu 4, which gets that message alone. The last tree shows that parsing goes on after a bad
// line.
const BadTree kBadTrees[] = {
    {"", {"m: the main menu (menu 1) has no rows"}},
    {"# only a comment\n", {"m: the main menu (menu 1) has no rows"}},
    {"1 1 8 2 Tovább\n2 2 8 3 Tovább\n3 3 8 2 Vissza\n4 4 8 3 Sehonnan\n",
     {"m:4: no row leads to menu 4 (a row with action 8 and parameter 4)"}},
    {"1 1 2 - Ende\n7 2 8 8 Oda\n8 3 8 7 Vissza\n",
     {"m:2: menu 7 cannot be reached from the main menu", "m:3: menu 8 cannot be reached from the main menu"}},
    {"1 1 9 1 Középre\n", {"m:1: action 9 returns to menu 5, which has no rows"}},
    {"1 1 2 - Ende\n1 1 2 - Ende\nx\n",
     {"m:2: row 1 is already given on line 1", "m:3: expected MENU ROW ACTION PARAMETER TITLE (PARAMETER - for none)"}},
};

TEST(MenuFile, ProblemsOfTheTreeAreReportedWithTheirLines) {
  for (const BadTree& bad : kBadTrees) {
    SCOPED_TRACE(bad.text);
    const menu_file::ParseResult result = menu_file::ParseMenuFile(bad.text);
    EXPECT_FALSE(result.menu);
    std::vector<std::string> problems;
    for (const menu_file::Problem& problem : result.problems)
      problems.push_back(menu_file::FormatProblem("m", problem));
    // Comparing whole vectors also checks the number of problems and their order.
    EXPECT_EQ(problems, bad.problems);
  }
}

TEST(MenuFile, AMenuOfMoreThanTwentyRowsIsReportedAtItsTwentyFirstRow) {
  std::string text;
  for (int row = 1; row <= 21; ++row) text += "1 " + std::to_string(row) + " 2 - Ende\n";
  const menu_file::ParseResult result = menu_file::ParseMenuFile(text);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(menu_file::FormatProblem("m", result.problems[0]),
            "m:21: menu 1 has more than 20 rows; at most 20 fit on the screen");
}

TEST(MenuFile, OnlyRegularFilesOfAReasonableSizeAreRead) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("menu_file_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string fifo = (folder / "fifo").string();
  // Opening a pipe for plain reading waits for a writer, and none ever comes here. The loader has
  // to refuse it without such a wait, or the test hangs.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // One byte over the limit. The temporary stream is closed at the end of the statement, so the
  // file is complete before it is loaded.
  std::ofstream((folder / "big").string()) << std::string(menu_file::kMaxFileBytes + 1, '#');
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {fifo, fifo + ": the menu file is not a regular file"},
      {folder.string(), folder.string() + ": the menu file is not a regular file"},
      {(folder / "missing").string(),
       (folder / "missing").string() + ": cannot read the menu file: No such file or directory"},
      {(folder / "big").string(), (folder / "big").string() + ": the menu file is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    EXPECT_FALSE(menu_file::LoadMenuFile(c.path, messages));
    // Exactly one message is expected, beginning with the path.
    EXPECT_EQ(messages, std::vector<std::string>{c.error});
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
