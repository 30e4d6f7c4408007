#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/reader_run.h"

using namespace testing_support;

namespace {

// From the main menu: the options menu, "Színbeállítás" (snapshot "opened"),
// "Kisbetűk", "Előtérszín", the fifth colour of the left block, Esc, then
// "Beállítások elmentése" and out of the program.
const std::string kOpenEditor = "Up Up Enter Down Enter @opened";
const std::string kEditAndSave = "Down Enter Down Enter Down Down Down Down Enter Esc Down Down Enter Esc Esc";
// The same way out, saving without an edit.
const std::string kSaveOnly = "Up Up Enter Down Down Down Enter Esc Esc";

constexpr int kColumns = 80;
constexpr const char* kTileText = "Quorvantine VII.  ";

std::uint8_t ScreenCharacter(const std::string& screen, int row, int column) {
  return static_cast<std::uint8_t>(screen.at(static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2)));
}

bool IsLowerCaseCode(std::size_t code) {
  constexpr int kRanges[][2] = {{97, 122}, {129, 140}, {145, 145}, {147, 148}, {150, 150}, {160, 164}};
  for (const auto& range : kRanges)
    if (static_cast<int>(code) >= range[0] && static_cast<int>(code) <= range[1]) return true;
  return false;
}

class ColourEditorScenario : public ::testing::TestWithParam<const char*> {
 protected:
  // A folder without a settings file, removed again after the test.
  std::filesystem::path Folder(const std::string& name) {
    folders_.push_back(MakeRunFolder(name + (GetParam() == std::string(READER_BINARY) ? "-full" : "-text"), false));
    return folders_.back();
  }
  void TearDown() override {
    for (const auto& folder : folders_) std::filesystem::remove_all(folder);
  }

 private:
  std::vector<std::filesystem::path> folders_;
};

TEST_P(ColourEditorScenario, SavedFileHoldsTheEdit) {
  const auto edited = Folder("editor-edit");
  const ReaderRun run = RunReader(GetParam(), edited, kOpenEditor + " " + kEditAndSave, {"S"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(ScreenCharacter(run.Screen("opened"), 4, 13), 218) << "the panel is open";

  const std::string saved = ReadWholeFile(edited / "REVO6.CFG");
  ASSERT_EQ(saved.size(), 266u);
  EXPECT_EQ(saved[97], 4);
  EXPECT_EQ(saved[65], 10);

  // Against a file saved without the edit, only the lower-case letters differ.
  const auto plain = Folder("editor-plain");
  ASSERT_EQ(RunReader(GetParam(), plain, kSaveOnly, {"S"}).exitCode, 0);
  const std::string unedited = ReadWholeFile(plain / "REVO6.CFG");
  ASSERT_EQ(unedited.size(), 266u);
  for (std::size_t offset = 0; offset < 266; ++offset) {
    EXPECT_EQ(saved[offset], IsLowerCaseCode(offset) ? 4 : unedited[offset]) << "offset " << offset;
  }
}

TEST_P(ColourEditorScenario, MonochromeSchemeOpensNoPanel) {
  const auto folder = Folder("editor-mono");
  const ReaderRun run = RunReader(GetParam(), folder, kOpenEditor + " " + kEditAndSave, {"M"});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  const std::string screen = run.Screen("opened");
  ASSERT_EQ(screen.size(), 4000u);
  // A fresh frame: the centred title, then the tiled background everywhere
  // but under the options menu's box (rows 8-18, columns 27-54).
  EXPECT_EQ(run.Row("opened", 1), std::string(32, ' ') + "Quorvantine VII." + std::string(32, ' '));
  for (int row = 2; row <= 25; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      if (row >= 8 && row <= 18 && column >= 27 && column <= 54) continue;
      const char tile = kTileText[((row - 2) * kColumns + column - 1) % 18];
      ASSERT_EQ(ScreenCharacter(screen, row, column), static_cast<std::uint8_t>(tile))
          << "row " << row << ", column " << column;
    }
  EXPECT_NE(run.Row("opened", 11).find("Színbeállítás"), std::string::npos) << "the options menu is shown";
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, ColourEditorScenario, ::testing::Values(READER_BINARY, READER_TEXT_BINARY));

}  // namespace
