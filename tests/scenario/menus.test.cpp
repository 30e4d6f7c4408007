// The whole program through the headless host: start-up, the menu tree, the
// options actions and shutdown.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "support/command_run.h"
#include "support/reader_run.h"

namespace {

using namespace testing_support;

// The false is the one difference from the picture scenarios, which mostly pass true for a folder
// whose GFX pictures they read.
std::filesystem::path Folder(const std::string& name) { return MakeRunFolder(name, false); }

// The text of columns first..last (1-based) of a snapshot line.
std::string Columns(const std::string& line, int first, int last) {
  // Lines are UTF-8: walk by characters.
  std::string out;
  // column counts characters while i counts bytes, because the two drift apart as soon as a line
  // holds an accented letter or a box edge. A line that ends before last gives a shorter string,
  // or an empty one, so the comparison in the test fails instead of reading past the end.
  int column = 0;
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char lead = static_cast<unsigned char>(line[i]);
    // The lead byte tells how long the character is: "e" is one byte, "ő" (C5 91) two, "┌" (E2 94
    // 8C) three, and each fills one column. The text must be valid UTF-8, since a continuation
    // byte in lead position would be taken for a two-byte character.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    ++column;
    if (column >= first && column <= last) out += line.substr(i, length);
    i += length;
  }
  return out;
}

// The box runs from row 7 to row 20, with ten titles on rows 9 to 18 and one row to spare above
// and below them.
TEST(MenusScenario, MainMenuOfTheFullBuild) {
  const auto folder = Folder("main-full");
  const ReaderRun run = RunReader(READER_BINARY, folder, "@menu Esc", {"--", "S"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  // The title has 16 characters, so centring in 80 columns leaves 32 on each side and puts it in
  // columns 33 to 48.
  EXPECT_EQ(Columns(run.Row("menu", 1), 33, 48), "Quorvantine VII.");
  // The tiled background starts on row 2: the title plus two spaces makes a tile of 18 characters.
  EXPECT_EQ(Columns(run.Row("menu", 2), 1, 18), "Quorvantine VII.  ");
  EXPECT_EQ(
      Columns(run.Row("menu", 7), 24, 57), "┌" + std::string() + [] {
        std::string line;
        // "─" takes three bytes in UTF-8, so the fill constructor of std::string, which repeats
        // one char, cannot build this edge. The 32 strokes and two corners make up columns 24 to
        // 57.
        for (int i = 0; i < 32; ++i) line += "─";
        return line;
      }() + "╖");
  EXPECT_EQ(Columns(run.Row("menu", 9), 24, 57), "│            Bevezető            ║");
  // Eleven letters in 32 columns leave 21 spaces; the odd one goes to the right, 10 before and 11
  // after.
  EXPECT_EQ(Columns(run.Row("menu", 12), 24, 57), "│          Art gallery           ║");
  EXPECT_EQ(Columns(run.Row("menu", 18), 24, 57), "│              Ende              ║");
  EXPECT_EQ(Columns(run.Row("menu", 20), 24, 24), "╘");
  EXPECT_EQ(Columns(run.Row("menu", 20), 57, 57), "╝");
}

// Without the gallery's row "Ende" moves up from row 18 to 17 and the bottom edge from 20 to 19,
// while the top stays on row 7.
TEST(MenusScenario, MainMenuOfTheTextBuildHasNineRows) {
  const auto folder = Folder("main-text");
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "@menu Esc", {"S"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Columns(run.Row("menu", 7), 24, 24), "┌");
  EXPECT_EQ(Columns(run.Row("menu", 19), 24, 24), "╘");
  EXPECT_EQ(run.Text("menu").find("Art gallery"), std::string::npos);
  EXPECT_EQ(Columns(run.Row("menu", 17), 24, 57), "│              Ende              ║");
}

TEST(MenusScenario, StartWithoutSettingsFile) {
  // A single letter S or M in either case settles the mode; "x", "mono" or no argument leads to
  // the question. The scripts that expect the question carry an extra key to answer it, so that
  // the final Esc still falls to the main menu.
  const struct {
    std::vector<std::string> arguments;
    const char* keys;
    bool asks;
  } cases[] = {
      {{"S"}, "@first Esc", false},       {{"m"}, "@first Esc", false},       {{"x"}, "@first 's' Esc", true},
      {{"mono"}, "@first 'M' Esc", true}, {{}, "@first Enter 'S' Esc", true},
  };
  for (const auto& c : cases) {
    const auto folder = Folder("start");
    const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, c.keys, c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.keys;
    // The prompt is 24 characters long and 56 spaces fill the row to 80. Comparing the whole row
    // and then the flag lets one check cover the cases that ask and those that do not.
    const bool asked = run.Row("first", 2) == "  Mono vagy Színes mód? " + std::string(56, ' ');
    EXPECT_EQ(asked, c.asks) << c.keys << "\n" << run.Text("first");
  }
}

TEST(MenusScenario, EscInTheMainMenuEndsWithTheCursorShownAndTheScreenCleared) {
  const auto folder = Folder("esc");
  const ReaderRun run = RunReader(READER_BINARY, folder, "@menu Esc", {"S"});
  EXPECT_EQ(run.exitCode, 0);
  // The keys request only "menu"; the "exit" snapshot is written without a token when the program
  // ends.
  EXPECT_NE(run.State("menu").find("\"cursorVisible\": false"), std::string::npos);
  EXPECT_NE(run.State("exit").find("\"cursorVisible\": true"), std::string::npos);
  EXPECT_NE(run.State("exit").find("\"cursorStart\": 6, \"cursorEnd\": 7"), std::string::npos);
  const std::string blankLine = std::string(80, ' ') + "\n";
  std::string blankScreen;
  for (int i = 0; i < 25; ++i) blankScreen += blankLine;
  EXPECT_EQ(run.Text("exit"), blankScreen);
  const std::string bytes = run.Screen("exit");
  // 80 by 25 cells of two bytes, character then attribute, make 4000. Without this check an empty
  // snapshot would pass the loop below unexamined.
  ASSERT_EQ(bytes.size(), 4000u);
  // Attributes sit at the odd offsets. 7 is light grey on black.
  for (std::size_t i = 1; i < bytes.size(); i += 2) ASSERT_EQ(bytes[i], 7) << "the console's attribute";
}

// Down leaves the program waiting at the menu with no key to come, which must give its own exit
// code and a last snapshot, "end", instead of a hang.
TEST(MenusScenario, ExhaustedScriptEndsWithThree) {
  const auto folder = Folder("exhausted");
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "Down", {"S"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.standardError.find("key script exhausted"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(run.snapDirectory / "end.txt"));
}

// The bad token stands after an Esc that would end the program normally. Exit code 2 and no "exit"
// snapshot show that the whole script is checked before its first key is used.
TEST(MenusScenario, UnknownTokenStopsBeforeTheProgramStarts) {
  const auto folder = Folder("badtoken");
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "Esc Bogus", {"S"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(run.snapDirectory / "exit.txt"));
}

// Options menu: row 9 of the main menu (End, Up).
constexpr const char* kToOptions = "End Up Enter ";

TEST(MenusScenario, MintaPaintsThePatternAndShowsTheOptionsMenuAgain) {
  const auto folder = Folder("minta");
  // Down Down Enter opens the background menu from the third row of the options, and Down Enter
  // picks its second row. The two Esc leave the options and then the main menu.
  const std::string keys = std::string(kToOptions) + "Down Down Enter Down Enter @after Esc Esc";
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, keys, {"S"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Columns(run.Row("after", 1), 33, 48), "Quorvantine VII.");
  // Row 2 and the far end of row 25 together show that the pattern reaches from below the title
  // bar to the last corner.
  EXPECT_EQ(Columns(run.Row("after", 2), 1, 3), "░░░");
  EXPECT_EQ(Columns(run.Row("after", 25), 78, 80), "░░░");
  EXPECT_EQ(Columns(run.Row("after", 8), 27, 27), "┌") << "menu 5 on top";
  EXPECT_EQ(Columns(run.Row("after", 12), 37, 42), "Háttér") << "centred";
}

TEST(MenusScenario, KozepreIgazitasCentresAndKeepsTheBar) {
  const auto folder = Folder("kozepre");
  // Left-align first ("Balra igazítás"), then centre again.
  const std::string keys = std::string(kToOptions) + "Enter Down Enter @left Enter Up Enter @centred Esc Esc";
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, keys, {"S"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Columns(run.Row("left", 12), 30, 35), "Háttér");
  // The titles have 21 columns from column 30: six letters leave 15, so 7 go in front and "Háttér"
  // starts in column 37.
  EXPECT_EQ(Columns(run.Row("centred", 12), 30, 42), "       Háttér");
  EXPECT_EQ(Columns(run.Row("centred", 10), 30, 50), "   Szövegigazítás    ");
}

TEST(MenusScenario, EscFromMenus17And18ShowsTheOptionsMenu) {
  const auto folder = Folder("esc-17-18");
  const std::string keys = std::string(kToOptions) + "Enter Esc @from17 Down Down Enter Esc @from18 Esc @main Esc";
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, keys, {"S"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* snapshot : {"from17", "from18"}) {
    // The options box has its top left corner on row 8, column 27 and its bottom one on row 18.
    EXPECT_EQ(Columns(run.Row(snapshot, 8), 27, 27), "┌") << snapshot;
    EXPECT_EQ(Columns(run.Row(snapshot, 18), 27, 27), "╘") << snapshot;
  }
  EXPECT_EQ(Columns(run.Row("main", 7), 24, 24), "┌");
}

TEST(MenusScenario, SaveChangeLoad) {
  const auto folder = Folder("save-load");
  // Save with the pattern background, then go back to the tiled one, then load.
  const std::string keys = std::string(kToOptions) +
                           "Down Down Enter Down Enter Down Enter @saved Up Enter Up Enter @changed "
                           "Down Down Enter @loaded Esc Esc";
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, keys, {"S"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  // Checked first because the next line reads offset 265, the last byte of the file.
  ASSERT_EQ(std::filesystem::file_size(folder / "REVO6.CFG"), 266u);
  EXPECT_EQ(ReadWholeFile(folder / "REVO6.CFG")[265], 2) << "BackgroundMode saved";
  // Proves that the background really changed after saving; otherwise the pattern in "loaded"
  // could be the one never replaced.
  EXPECT_EQ(Columns(run.Row("changed", 2), 1, 4), "Quor");
  EXPECT_EQ(Columns(run.Row("loaded", 2), 1, 3), "░░░");
}

TEST(MenusScenario, MonochromeAdapterShowsB000) {
  const auto folder = Folder("mono");
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "@menu Esc", {"--adapter=mono", "M"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.State("menu").find("\"adapter\": \"mono\""), std::string::npos);
  EXPECT_EQ(Columns(run.Row("menu", 1), 33, 48), "Quorvantine VII.");
  // Cell 32 counted from zero is column 33, where the title starts; the added 1 picks its
  // attribute byte.
  EXPECT_EQ(run.Screen("menu")[1 + 2 * 32], 15) << "the monochrome scheme's title bar";
}

TEST(MenusScenario, NovellakDrawsOverTheMainMenu) {
  const auto folder = Folder("novellak");
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "Down Down Enter @stories Esc Esc", {"S"});
  EXPECT_EQ(run.exitCode, 0);
  // The stories box starts one row lower, so this corner survives only if the main menu was not
  // cleared first.
  EXPECT_EQ(Columns(run.Row("stories", 7), 24, 24), "┌") << "the main menu's top row stays";
  EXPECT_EQ(Columns(run.Row("stories", 8), 10, 10), "┌");
  EXPECT_EQ(Columns(run.Row("stories", 19), 10, 10), "╘");
}

}  // namespace

namespace {

TEST(MenusScenario, CtrlBreakAtAMenuDoesNotEndTheProgram) {
  const auto folder = testing_support::MakeRunFolder("ctrl-break", false);
  const auto run = testing_support::RunReader(READER_TEXT_BINARY, folder, "CtrlBreak CtrlBreak Down @menu Esc", {"S"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.Row("menu", 10).find("Mi, azaz"), std::string::npos);
  // A row takes 160 bytes, so this is the attribute of row 10, column 26, at offset 1440 + 50 + 1
  // = 1491. The Down after both breaks must still have moved the bar there.
  EXPECT_EQ(static_cast<unsigned char>(run.Screen("menu")[(10 - 1) * 160 + 25 * 2 + 1]), 0x50)
      << "the bar moved to the second row";
}

// --help names the binary and every host option of docs/command-line.md, and
// the hosts built in; --version names the binary and its version.
TEST(MenusScenario, HelpAndVersion) {
  for (const std::string binary : {READER_BINARY, READER_TEXT_BINARY}) {
    const std::string name = std::filesystem::path(binary).filename();
    const testing_support::CommandRun help = testing_support::RunCommand({binary, "--help"});
    EXPECT_EQ(help.exitCode, 0) << name;
    EXPECT_EQ(help.err, "") << name;
    EXPECT_NE(help.out.find("Usage: " + name + " [OPTIONS] [arguments...]"), std::string::npos) << help.out;
    // The space added to each option keeps "--keys" from being satisfied by "--keys-file".
    for (const char* option : {"--host", "--issue", "--adapter", "--printer", "--keys", "--keys-file", "--snap-dir",
                               "--frame-log", "--blink", "--colours", "--pictures", "--help", "--version"})
      EXPECT_NE(help.out.find(std::string(option) + " "), std::string::npos) << name << " " << option;
    // The brace is left open because further hosts may follow these two in the list.
    EXPECT_NE(help.out.find("{headless,terminal"), std::string::npos) << help.out;

    const testing_support::CommandRun version = testing_support::RunCommand({binary, "--version"});
    EXPECT_EQ(version.exitCode, 0) << name;
    // Expects the name, a space and a digit. The length is tested before the digit is read, so
    // short output fails the check instead of being indexed past its end.
    EXPECT_TRUE(version.out.rfind(name + " ", 0) == 0 && version.out.size() > name.size() + 2 &&
                std::isdigit(static_cast<unsigned char>(version.out[name.size() + 1])))
        << version.out;
  }
}

}  // namespace
