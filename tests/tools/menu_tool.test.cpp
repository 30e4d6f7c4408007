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
  const auto before = std::find_if(expected.begin(), expected.end(),
                                   [](const std::string& line) { return line.find(" 40 ") != std::string::npos; });
  ASSERT_NE(before, expected.end());
  expected.insert(before, "            8  39  7  DAT\\KEPES.K          Képes cikk: Ködkő vára és környéke");
  EXPECT_EQ(sample, expected);
}

}  // namespace
