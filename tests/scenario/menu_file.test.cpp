// The reader started with --menu=FILE: the sample issue's second menu file
// opens the illustrated article, in both builds; a bad menu file stops the
// reader before the program starts, with every problem on its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/reader_run.h"

namespace {

using namespace testing_support;

const std::filesystem::path kSecondMenu = std::filesystem::path(SAMPLE_ISSUE_DIR) / "MENU2.TXT";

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

TEST(MenuFileScenario, TheSecondMenuFileOpensTheIllustratedArticleInBothBuilds) {
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.binary);
    const auto folder = MakeRunFolder("menu-file", true);
    const std::string keys = std::string(build.logoKey) + Downs(build.otherArticlesPosition - 1) + "Enter @menu " +
                             Downs(6) + "Enter @text Space @picture Space @back Esc @after Esc Esc";
    const ReaderRun run = RunReader(build.binary, folder, keys, {"--menu=" + kSecondMenu.string(), "--", "S"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_NE(run.Text("menu").find("Képes cikk: Ködkő vára és környéke"), std::string::npos) << run.Text("menu");
    EXPECT_NE(run.Row("text", 1).find("Képes cikk: Ködkő vára és környéke"), std::string::npos);
    EXPECT_EQ(run.Row("text", 2).rfind("Képes cikk: Ködkő vára és környéke", 0), 0u) << run.Row("text", 2);
    EXPECT_NE(run.State("picture").find("\"mode\": 6"), std::string::npos);
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.Row("back", row), run.Row("text", row)) << row;
    EXPECT_NE(run.Text("after").find("Képes cikk: Ködkő vára és környéke"), std::string::npos);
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

}  // namespace
