// The illustrated article's handler on the sample pair DAT\KEPES.K1 and
// DAT\KEPES.K2, run through ProgramMain under the headless host with its key
// script and snapshots. The issue's menu has no row for it, so the test adds
// one to the "Egyéb" menu once the program has built its table.
#include <fstream>
#include <sstream>

#include "article/picture_page.h"
#include "colours/settings.h"
#include "hosts/headless/headless_host.h"
#include "platform/command_line.h"
#include "support/machine_fixture.h"
#include "support/program/program_host.h"
#include "support/program/program_test.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using Bytes = std::string;

// The CGA memory that shows picture lines s to s + 199 of `picture`: even
// lines in the bank at B800:0000, odd ones at B800:2000, the 192 bytes after
// each bank's 8000 cleared by the mode switch.
Bytes Interleaved(const Bytes& picture, int s) {
  Bytes memory(0x4000, '\0');
  for (int y = 0; y < 200; ++y) memory.replace((y % 2 == 0 ? 0 : 0x2000) + 80 * (y / 2), 80, picture, 80 * (y + s), 80);
  return memory;
}

// Lines of a UTF-8 text without trailing blanks.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class IllustratedArticleTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(folder / "DAT");
    fs::create_directories(folder / "snap");
    run.snapDirectory = folder / "snap";
  }
  void CopySample(const std::string& name) {
    fs::copy_file(fs::path(SAMPLE_ISSUE_DIR) / "DAT" / name, folder / "DAT" / name);
  }
  // Runs the program with the colour scheme; returns its exit code.
  int Run(const std::string& script) {
    ProgramHost headless(hosts::ParseKeyScript(script), run.snapDirectory.string());
    const int exitCode = RunProgramOnce(headless, {"S"});
    pc::SetHost(&host);
    return exitCode;
  }
  std::vector<std::string> TextRows(const std::string& snapshot) { return Lines(run.Text(snapshot)); }

  ReaderRun run;  // only to read the snapshots
};

constexpr const char* kOpenTheRow = kOpenTheIllustratedRow;

TEST_F(IllustratedArticleTest, TheSamplePairShowsItsTextAndItsPicture) {
  CopySample("KEPES.K1");
  CopySample("KEPES.K2");
  const Bytes picture = ReadWholeFile(folder / "DAT" / "KEPES.K2");
  ASSERT_EQ(picture.size(), 40'000u);
  ASSERT_NE(picture.substr(0, 16'000), Bytes(16'000, '\0')) << "the sample picture has something to show";
  ASSERT_NE(Interleaved(picture, 30), Interleaved(picture, 0)) << "scrolling shows something else";

  EXPECT_EQ(Run(std::string(kOpenTheRow) + " @pager Space @picture '+++' @scrolled Space @text Esc @menu Esc Esc"), 0);

  // The pager: the row's title on row 1, the article's first 23 lines below.
  const std::vector<std::string> pager = TextRows("pager");
  ASSERT_EQ(pager.size(), 25u);
  EXPECT_EQ(pager[0], " Quorvantine VII." + std::string(39, ' ') + "Ködkő vára (képes cikk)");
  const std::vector<std::string> source =
      Lines(ReadWholeFile(fs::path(TEST_SOURCE_DIR) / ".." / "issue" / "DAT" / "KEPES.K1.txt"));
  ASSERT_GE(source.size(), 23u);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(pager[row - 1], source[row - 2]) << "row " << row;

  // Space: mode 06h with picture lines 0 to 199; "+" three times: 30 to 229.
  EXPECT_NE(run.State("picture").find("\"mode\": 6"), std::string::npos) << run.State("picture");
  EXPECT_EQ(run.Text("picture"), "mode 06h: CGA 640x200, 2 colours\n");
  EXPECT_TRUE(run.Screen("picture") == Interleaved(picture, 0)) << "lines 0 to 199";
  EXPECT_TRUE(run.Screen("scrolled") == Interleaved(picture, 30)) << "lines 30 to 229";

  // Space again: the same page under the title bar alone, row 25 blank.
  const std::vector<std::string> text = TextRows("text");
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[0], " Quorvantine VII.");
  EXPECT_EQ(run.Screen("text").substr(160, 23 * 160), run.Screen("pager").substr(160, 23 * 160));
  EXPECT_EQ(text[24], "");
  EXPECT_NE(run.State("text").find("\"cursorVisible\": false"), std::string::npos) << run.State("text");

  // Esc: the frame is drawn again under the menu.
  EXPECT_EQ(TextRows("menu")[0], std::string(32, ' ') + "Quorvantine VII.");
  EXPECT_NE(run.Text("menu").find("Ködkő vára (képes cikk)"), std::string::npos);
}

TEST_F(IllustratedArticleTest, AMissingPictureStillOpensTheTextAndPrints) {
  CopySample("KEPES.K1");
  EXPECT_EQ(Run(std::string(kOpenTheRow) + " @pager 'p' Space @picture Space @text Esc Esc Esc"), 0);
  EXPECT_EQ(TextRows("pager")[1],
            Lines(ReadWholeFile(fs::path(TEST_SOURCE_DIR) / ".." / "issue" / "DAT" / "KEPES.K1.txt"))[0]);
  EXPECT_TRUE(run.Screen("picture") == Bytes(0x4000, '\0')) << "all dark, as the buffer was";
  EXPECT_EQ(run.Screen("text").substr(160, 23 * 160), run.Screen("pager").substr(160, 23 * 160));
  EXPECT_NE(run.State("text").find("\"bells\": 0"), std::string::npos) << "printing is allowed";
  EXPECT_FALSE(ReadFile("LPT1.PRN").empty());
}

}  // namespace
