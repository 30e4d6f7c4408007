// issue-tool menu and the sample issue's menu files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/command_run.h"

namespace {

const std::filesystem::path kIssue = SAMPLE_ISSUE_DIR;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns the tool's standard output and passes its exit code back through `status`, so a test can
// check both from one run.
std::string ToolOutput(const std::vector<std::string>& arguments, int& status) {
  const testing_support::CommandRun run = testing_support::RunIssueTool(arguments);
  status = run.exitCode;
  return run.out;
}

// The row lines of a menu file, without comments and blank lines.
std::vector<std::string> RowLines(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Blanks before '#' are skipped, so an indented comment is dropped too. Only spaces count as
    // blank: a line holding just a tab would be kept as a row.
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line[first] != '#') rows.push_back(line);
  }
  return rows;
}

TEST(MenuTool, WritesTheBuiltInTableToStandardOutputOrAFile) {
  int status = 0;
  const std::string written = ToolOutput({"menu"}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RowLines(written).size(), 48u);  // the full build's 48 rows
  // The process id in the name keeps test runs going on at the same time from overwriting each
  // other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("menu-tool-" + std::to_string(getpid()) + ".txt");
  ToolOutput({"menu", file.string()}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Read(file), written);
  std::filesystem::remove(file);
}

TEST(MenuTool, TheSampleIssuesMenuFileIsTheBuiltInTableAndTheIllustratedArticle) {
  int status = 0;
  std::vector<std::string> expected = RowLines(ToolOutput({"menu"}, status));
  const std::vector<std::string> sample = RowLines(Read(kIssue / "MENU.TXT"));
  // The blanks around 40 keep it from matching inside a longer number such as 140. The first such
  // line marks where the sample has its additional row.
  const auto before = std::find_if(expected.begin(), expected.end(),
                                   [](const std::string& line) { return line.find(" 40 ") != std::string::npos; });
  ASSERT_NE(before, expected.end());
  // Whole lines are compared below, so the spacing here must match MENU.TXT exactly. The insertion
  // may move the vector's storage, so `before` must not be used after it.
  expected.insert(before, "            8  39  7  DAT\\KEPES.K          Képes cikk: Ködkő vára és környéke");
  EXPECT_EQ(sample, expected);
}

}  // namespace

namespace {

// check knows a menu file by its content and gives the reader's own messages
// for it, on standard output, with exit code 1; --menu makes any file one.
TEST(MenuCheck, GivesTheReadersMessages) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("menu-check-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const struct {
    const char* label;
    std::string text;
    bool forced;
  } cases[] = {
      {"a row first", "1 1 2 - Ende\n1 2 8 9 Sehova\n", false},
      {"pictures and comments first", "# menu\n\npictures 1 1 6 GFX\\X.PCX K\xC3\xA9p\n1 2 1 DAT\\A.DAT \xE2\x82\xAC\n",
       false},
      {"a title line first", "title Saj\xC3\xA1t sz\xC3\xA1m\n1 1 1 ..\\X.DAT Ki\n", false},
      {"named with --menu", "# rows below\nMENU ROW\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path menu = folder / "menu.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the two programs read it.
    std::ofstream(menu, std::ios::binary | std::ios::trunc) << c.text;
    // The reader's own run supplies the expected text, so no message is spelled out in this test.
    // It must fail with exit code 2 first, or there would be nothing to compare.
    const testing_support::CommandRun reader = testing_support::RunCommand(
        {READER_BINARY, "--host=headless", "--issue=" + kIssue.string(), "--menu=" + menu.string(), "--keys=Esc"});
    ASSERT_EQ(reader.exitCode, 2) << reader.err;
    std::vector<std::string> arguments = {"check", menu.string()};
    // The option goes between "check" and the path. This case starts with a comment and has no row
    // of numbers, so the option says what the file is.
    if (c.forced) arguments.insert(arguments.begin() + 1, "--menu");
    const testing_support::CommandRun check = testing_support::RunIssueTool(arguments);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, reader.err);
  }
  // A good menu file passes: the sample's, and one with the issue's title.
  const fs::path titled = folder / "titled.txt";
  // The literal is split because a hex escape takes in every hex digit after it: the "ba" of
  // "Proba" would otherwise be read as part of \xB3.
  std::ofstream(titled) << "title Pr\xC3\xB3"
                           "ba Magazin I.\n1 1 2 - Ende\n";
  for (const fs::path& file : {kIssue / "MENU.TXT", titled}) {
    const testing_support::CommandRun check = testing_support::RunIssueTool({"check", file.string()});
    EXPECT_EQ(check.exitCode, 0) << file << check.out;
    EXPECT_EQ(check.out, "") << file;
  }
  fs::remove_all(folder);
}

}  // namespace
