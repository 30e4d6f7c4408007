// The reader's menu table: the issue folder's own MENU.TXT when it holds
// one, else the built-in table; --menu=FILE in its place, --menu=builtin for
// the built-in table. The sample issue's menu file opens the illustrated
// article, in both builds; a bad menu file stops the reader before the
// program starts, with every problem on its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/reader_run.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kSampleMenu = fs::path(SAMPLE_ISSUE_DIR) / "MENU.TXT";
constexpr const char* kIllustrated = "Képes cikk: Ködkő vára és környéke";

std::string Downs(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "Down ";
  return keys;
}

struct Build {
  const char* binary;
  const char* logoKey;        // the full build shows the start-up logo first
  int otherArticlesPosition;  // "Egyéb" in the main menu
};

const Build kBuilds[] = {{READER_BINARY, "Space ", 8}, {READER_TEXT_BINARY, "", 7}};

// The keys to the "Egyéb" menu (snapshot "menu"), then its seventh row, the
// illustrated article, its picture, and back.
std::string IllustratedKeys(const Build& build) {
  return std::string(build.logoKey) + Downs(build.otherArticlesPosition - 1) + "Enter @menu " + Downs(6) +
         "Enter @text Space @picture Space @back Esc @after Esc Esc";
}

TEST(MenuFileScenario, TheSampleIssuesOwnMenuFileOpensTheIllustratedArticleInBothBuilds) {
  // Found in the folder by itself, or named with --menu.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--menu=" + kSampleMenu.string()}}) {
    for (const Build& build : kBuilds) {
      SCOPED_TRACE(std::string(build.binary) + (options.empty() ? "" : " " + options[0]));
      const auto folder = MakeRunFolder("menu-file", true);
      ASSERT_TRUE(fs::exists(folder / "MENU.TXT"));
      std::vector<std::string> arguments = options;
      arguments.insert(arguments.end(), {"--", "S"});
      const ReaderRun run = RunReader(build.binary, folder, IllustratedKeys(build), arguments);
      EXPECT_EQ(run.exitCode, 0) << run.standardError;
      EXPECT_EQ(run.standardError, "");
      EXPECT_NE(run.Text("menu").find(kIllustrated), std::string::npos) << run.Text("menu");
      EXPECT_NE(run.Row("text", 1).find(kIllustrated), std::string::npos);
      EXPECT_EQ(run.Row("text", 2).rfind(kIllustrated, 0), 0u) << run.Row("text", 2);
      EXPECT_NE(run.State("picture").find("\"mode\": 6"), std::string::npos);
      for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.Row("back", row), run.Row("text", row)) << row;
      EXPECT_NE(run.Text("after").find(kIllustrated), std::string::npos);
    }
  }
}

// --menu=builtin, and a folder without a menu file, give the built-in table:
// the same screens byte for byte, without the illustrated article's row.
TEST(MenuFileScenario, TheBuiltInTableWithoutAMenuFileOrWithTheWordBuiltin) {
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.binary);
    const std::string keys =
        std::string(build.logoKey) + Downs(build.otherArticlesPosition - 1) + "Enter @menu Esc @main Esc";
    const auto withFile = MakeRunFolder("menu-builtin-word", true);
    const ReaderRun word = RunReader(build.binary, withFile, keys, {"--menu=builtin", "--", "S"});
    const auto without = MakeRunFolder("menu-builtin-none", true);
    fs::remove(without / "MENU.TXT");
    const ReaderRun none = RunReader(build.binary, without, keys, {"--", "S"});
    EXPECT_EQ(word.exitCode, 0) << word.standardError;
    EXPECT_EQ(none.exitCode, 0) << none.standardError;
    EXPECT_EQ(word.standardError, "");
    for (const char* snapshot : {"menu", "main"}) {
      SCOPED_TRACE(snapshot);
      EXPECT_EQ(word.Screen(snapshot), none.Screen(snapshot));
      EXPECT_FALSE(word.Screen(snapshot).empty());
    }
    EXPECT_EQ(word.Text("menu").find(kIllustrated), std::string::npos);
  }
}

TEST(MenuFileScenario, ABadMenuFileStopsBeforeTheProgramStarts) {
  const auto folder = MakeRunFolder("menu-file-bad", true);
  const std::filesystem::path menu = folder / "bad.mnu";
  std::ofstream(menu) << "# two faults\n1 1 2 - Ende\n1 2 8 9 Sehova\n1 3 1 DAT\\X.DAT Ára 5 €\n";
  for (const char* binary : {READER_BINARY, READER_TEXT_BINARY}) {
    SCOPED_TRACE(binary);
    const ReaderRun run = RunReader(binary, folder, "@menu Esc", {"--menu=" + menu.string(), "--", "S"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, menu.string() + ":3: menu 9 has no rows\n" + menu.string() +
                                     ":4: '€' (U+20AC) in the title has no CWI-2 code\n");
    EXPECT_FALSE(std::filesystem::exists(run.snapDirectory / "menu.txt"));
  }
}

// An issue's own menu file is found by its DOS name in any case; --menu=FILE
// still goes before it.
TEST(MenuFileScenario, TheFoldersMenuFileIsFoundInAnyCaseAndTheOptionGoesFirst) {
  const auto folder = MakeRunFolder("menu-file-case", true);
  fs::remove(folder / "MENU.TXT");
  std::ofstream(folder / "Menu.txt") << "1 1 1 DAT\\BEVEZET.DAT Saját bevezető\n1 2 2 - Vége\n";
  const fs::path other = folder / "other.mnu";
  std::ofstream(other) << "1 1 2 - Másik menü\n";
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.binary);
    const std::string logo = build.logoKey;
    const ReaderRun own = RunReader(build.binary, folder, logo + "@menu Enter @article Esc Down Enter", {"--", "S"});
    EXPECT_EQ(own.exitCode, 0) << own.standardError;
    EXPECT_NE(own.Text("menu").find("Saját bevezető"), std::string::npos) << own.Text("menu");
    EXPECT_EQ(own.Text("menu").find("Novellák"), std::string::npos);
    EXPECT_NE(own.Row("article", 1).find("Saját bevezető"), std::string::npos);
    const ReaderRun named =
        RunReader(build.binary, folder, logo + "@menu Enter", {"--menu=" + other.string(), "--", "S"});
    EXPECT_EQ(named.exitCode, 0) << named.standardError;
    EXPECT_NE(named.Text("menu").find("Másik menü"), std::string::npos) << named.Text("menu");
  }
}

// The folder's menu file with faults: each on its line, named by the path of
// the issue folder, before the program starts.
TEST(MenuFileScenario, TheFoldersBadMenuFileStopsBeforeTheProgramStarts) {
  const auto folder = MakeRunFolder("menu-file-folder-bad", true);
  fs::remove(folder / "MENU.TXT");
  std::ofstream(folder / "menu.txt") << "title Túl hosszú cím, 23 betű\n1 1 2 - Ende\n1 2 8 9 Sehova\n";
  const std::string shown = (folder / "menu.txt").string();
  for (const char* binary : {READER_BINARY, READER_TEXT_BINARY}) {
    SCOPED_TRACE(binary);
    const ReaderRun run = RunReader(binary, folder, "@menu Esc", {"--", "S"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, shown +
                                     ":1: the issue's title is 23 characters long; at most 16 fit in the title bar\n" +
                                     shown + ":3: menu 9 has no rows\n");
    EXPECT_FALSE(fs::exists(run.snapDirectory / "menu.txt"));
  }
}

}  // namespace

namespace {

using namespace testing_support;

std::string Unpacked(const std::filesystem::path& file) {
  std::string output;
  std::FILE* pipe = popen((std::string(ISSUE_TOOL) + " unpack '" + file.string() + "'").c_str(), "r");
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  pclose(pipe);
  return output;
}

// A printout in UTF-8 is the text as unpack gives it, line for line; the
// default stays the CWI-2 bytes with CR LF of LPT1.
TEST(PrinterEncodingScenario, AUtf8PrintoutIsTheUnpackedTextInBothBuilds) {
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.binary);
    const auto folder = MakeRunFolder("printer-encoding", true);
    const std::filesystem::path printout = folder / "printout.txt";
    const ReaderRun run = RunReader(build.binary, folder, std::string(build.logoKey) + "Down Enter 'P' Esc Esc",
                                    {"--printer=" + printout.string(), "--printer-encoding=utf8", "--", "S"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(ReadWholeFile(printout), Unpacked(folder / "DAT" / "CREDITS.DAT"));
  }
  const auto folder = MakeRunFolder("printer-encoding-bad", true);
  const ReaderRun bad = RunReader(READER_TEXT_BINARY, folder, "Esc", {"--printer-encoding=latin2", "--", "S"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.standardError.find("--printer-encoding"), std::string::npos) << bad.standardError;
}

}  // namespace

namespace {

using namespace testing_support;

// --printer='|COMMAND': each printout is one run of the command, reading it
// on standard input; a command that reads nothing leaves the reader going.
TEST(PrinterCommandScenario, EachPrintoutIsOneRunOfTheCommand) {
  const auto folder = MakeRunFolder("printer-command", true);
  const std::filesystem::path jobs = folder / "jobs.txt";
  const std::string command = "|cat >> '" + jobs.string() + "'; echo JOB-ENDED >> '" + jobs.string() + "'";
  const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "Down Enter 'P' 'P' Esc Esc",
                                  {"--printer=" + command, "--printer-encoding=utf8", "--", "S"});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  const std::string text = Unpacked(folder / "DAT" / "CREDITS.DAT");
  EXPECT_EQ(ReadWholeFile(jobs), text + "JOB-ENDED\n" + text + "JOB-ENDED\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "LPT1.PRN"));

  const ReaderRun quitting =
      RunReader(READER_TEXT_BINARY, folder, "Down Enter 'P' @page Esc @menu Esc", {"--printer=|exit 3", "--", "S"});
  EXPECT_EQ(quitting.exitCode, 0) << quitting.standardError;
  EXPECT_NE(quitting.Text("menu").find("Bevezető"), std::string::npos);
}

}  // namespace
