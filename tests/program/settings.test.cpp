/*
 * Runs the global Settings record through its default scheme, its character classes and its trip
 * to disk and back. The tests share two things: Settings itself, which BuildDefaultScheme,
 * SaveSettings and LoadSettings work on directly, and the fixture's folder, where the record lies
 * as REVO6.CFG. MonoMode has to be set before BuildDefaultScheme, because it picks the scheme and
 * is not changed by it. The later tests put short files, folders, links and a read-only folder in
 * the way, and check what is left on disk and in memory.
 */
#include "colours/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "colours/character_classes.h"
#include "support/machine_fixture.h"
#include "support/program/program_test.h"

namespace {

using testing_support::ProgramTest;

class SettingsTest : public ProgramTest {
 protected:
  std::string FileBytes() { return std::string(reinterpret_cast<const char*>(&Settings), sizeof Settings); }
  // A save's temporary file left behind: any NAME.$$$.
  bool TemporaryFileLeft() {
    // extension() starts at the last dot and includes it, so REVO6.$$$ gives ".$$$". A folder with
    // such a name counts as well as a file.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".$$$") return true;
    return false;
  }
};

TEST_F(SettingsTest, DefaultSchemes) {
  struct Case {
    std::uint8_t monoMode;
    // The expected table entry at one character code for each field: a is entry 65, lowerA 97,
    // zero 48, and so on down to code0 at entry 0. The slots are the six entries 256 to 261,
    // behind the 256 codes.
    std::uint8_t a, lowerA, zero, shade, box, alpha, blank, sign241, code0;
    std::uint8_t slots[6];
    std::uint8_t highlightXor;
  };
  // MonoMode 1 and 2 expect the same monochrome scheme; only 0 gives the colour one.
  const Case cases[] = {
      {0, 10, 2, 6, 6, 14, 12, 13, 13, 0, {3, 11, 10, 11, 11, 9}, 5},
      {1, 15, 7, 8, 8, 15, 8, 8, 8, 0, {15, 7, 15, 8, 15, 8}, 7},
      {2, 15, 7, 8, 8, 15, 8, 8, 8, 0, {15, 7, 15, 8, 15, 8}, 7},
  };
  for (const Case& c : cases) {
    Settings.MonoMode = c.monoMode;
    // Both fields start at 2, so finding 1 in them afterwards proves that BuildDefaultScheme wrote
    // them.
    Settings.MenuAlignment = 2;
    Settings.BackgroundMode = 2;
    BuildDefaultScheme();
    const std::uint8_t* table = Settings.ColourTable;
    EXPECT_EQ(table[65], c.a) << int{c.monoMode};
    EXPECT_EQ(table[97], c.lowerA);
    EXPECT_EQ(table[48], c.zero);
    EXPECT_EQ(table[176], c.shade);
    EXPECT_EQ(table[196], c.box);
    EXPECT_EQ(table[224], c.alpha);
    EXPECT_EQ(table[32], c.blank);
    EXPECT_EQ(table[241], c.sign241);
    EXPECT_EQ(table[0], c.code0);
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(table[256 + slot], c.slots[slot]) << slot;
    EXPECT_EQ(Settings.HighlightXor, c.highlightXor);
    EXPECT_EQ(Settings.MenuAlignment, 1);
    EXPECT_EQ(Settings.BackgroundMode, 1);
    EXPECT_EQ(Settings.MonoMode, c.monoMode) << "the scheme leaves MonoMode alone";
  }
}

TEST_F(SettingsTest, ClassesCoverEveryCodeOnceAndFollowTheCodePage) {
  // The class of every code as ranges of the CWI-2 code page.
  struct Ranges {
    CharacterClass characterClass;
    std::vector<std::pair<int, int>> ranges;  // first and last code
  };
  const Ranges classes[] = {
      {CharacterClass::Punctuation, {{33, 47}, {58, 64}, {91, 96}, {123, 127}, {155, 159}, {166, 166}, {168, 175}}},
      {CharacterClass::Digit, {{48, 57}}},
      {CharacterClass::ShadeAndBlock, {{176, 178}, {219, 223}}},
      {CharacterClass::Capital,
       {{65, 90}, {128, 128}, {141, 144}, {146, 146}, {149, 149}, {151, 154}, {165, 165}, {167, 167}}},
      {CharacterClass::LowerCase, {{97, 122}, {129, 140}, {145, 145}, {147, 148}, {150, 150}, {160, 164}}},
      {CharacterClass::BoxDrawing, {{179, 218}}},
      {CharacterClass::Greek, {{224, 240}}},
      {CharacterClass::Other, {{1, 32}, {241, 255}}},
  };
  // Counts how often the table names a code: 0 would be a gap and 2 an overlap. Code 166, for
  // example, is punctuation between the capitals 165 and 167, so a range 165 to 167 there would
  // count it twice.
  int covered[256] = {};
  for (const Ranges& ranges : classes) {
    for (const auto& [first, last] : ranges.ranges) {
      // The counter is an int because some ranges end at 255, where a byte would wrap to 0 and the
      // loop would not end.
      for (int code = first; code <= last; ++code) {
        ++covered[code];
        EXPECT_EQ(ClassOf(static_cast<std::uint8_t>(code)), ranges.characterClass) << code;
      }
    }
  }
  // Code 0 belongs to no range, so the count starts at 1 and code 0 gets its own check.
  for (int code = 1; code <= 255; ++code) EXPECT_EQ(covered[code], 1) << code;
  EXPECT_EQ(ClassOf(0), CharacterClass::None);
}

TEST_F(SettingsTest, SaveThenLoadGivesBackTheSameSettings) {
  Settings.MonoMode = 0;
  BuildDefaultScheme();
  // These values differ from the colour defaults (2, 5 and 1), so a load that only rebuilt the
  // default scheme would not pass.
  Settings.ColourTable[97] = 4;
  Settings.HighlightXor = 3;
  Settings.BackgroundMode = 2;
  const SettingsRecord saved = Settings;
  // From the second round on, the save replaces a file that is already there.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(SaveSettings());
    // 262 table bytes (256 codes and 6 slots) and four single-byte fields make 266.
    EXPECT_EQ(std::filesystem::file_size(folder / "REVO6.CFG"), 266u);
    EXPECT_FALSE(TemporaryFileLeft());
    // Emptied so that the bytes compared below can only come from the file.
    Settings = SettingsRecord{};
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(std::memcmp(&Settings, &saved, sizeof saved), 0);
  }
  EXPECT_EQ(ReadFile("REVO6.CFG"), std::string(reinterpret_cast<const char*>(&saved), 266));
}

// What loading a file of each length leaves behind.
TEST_F(SettingsTest, LoadingFilesOfEveryLength) {
  // The table bytes run from 1 to 7 and are never 0, so they stand out from a cleared record;
  // image[5], for example, is 6.
  std::string image(300, '\0');
  for (int i = 0; i < 262; ++i) image[i] = static_cast<char>(i % 7 + 1);
  image[262] = 1;  // MonoMode
  image[263] = 24;
  image[264] = 9;
  image[265] = 7;
  struct Case {
    std::size_t length;
    bool result;
    std::uint8_t monoModeAfter;  // loaded while MonoMode is 0
  };
  // 262 bytes stop just before MonoMode, which stays 0. With 263 bytes the load still fails, yet
  // MonoMode has been taken from the file and picks the monochrome defaults. Bytes past 266 do no
  // harm.
  for (const Case c : {Case{0, false, 0}, Case{100, false, 0}, Case{262, false, 0}, Case{263, false, 1},
                       Case{265, false, 1}, Case{266, true, 1}, Case{300, true, 1}}) {
    WriteFile("REVO6.CFG", image.substr(0, c.length));
    Settings = SettingsRecord{};
    EXPECT_EQ(LoadSettings(), c.result) << c.length;
    EXPECT_EQ(Settings.MonoMode, c.monoModeAfter) << c.length;
    if (c.result) {
      EXPECT_EQ(Settings.ColourTable[5], image[5]);
      EXPECT_EQ(Settings.HighlightXor, 24) << "taken over unchecked";
      EXPECT_EQ(Settings.MenuAlignment, 9);
      EXPECT_EQ(Settings.BackgroundMode, 7);
    } else {
      // BuildDefaultScheme works only on Settings, so the expected record is swapped in, built
      // there and swapped out again. Afterwards Settings holds what the load left and defaults
      // holds what it is compared with.
      const std::uint8_t mono = Settings.MonoMode;
      SettingsRecord defaults{};
      defaults.MonoMode = mono;
      std::swap(Settings, defaults);
      BuildDefaultScheme();
      std::swap(Settings, defaults);
      EXPECT_EQ(std::memcmp(&Settings, &defaults, sizeof defaults), 0) << "the default scheme, " << c.length;
    }
  }
}

TEST_F(SettingsTest, MissingOrUnopenableFileLeavesSettingsAlone) {
  // A marker that has to outlive both failed loads, one with no file and one with a folder under
  // its name. A file that is too short is different: it brings in the default scheme.
  Settings.ColourTable[65] = 99;
  EXPECT_FALSE(LoadSettings());
  std::filesystem::create_directory(folder / "REVO6.CFG");
  EXPECT_FALSE(LoadSettings());
  EXPECT_EQ(Settings.ColourTable[65], 99);
}

TEST_F(SettingsTest, AFailedSaveKeepsTheFileSavedBefore) {
  Settings.MonoMode = 0;
  BuildDefaultScheme();
  ASSERT_TRUE(SaveSettings());
  const std::string before = ReadFile("REVO6.CFG");
  // Makes the record differ from the file, so a save that got through would show in the bytes.
  Settings.ColourTable[65] = 1;

  // A link in the settings file's place is never replaced, nor written
  // through: the save fails, the file it names stays as it was.
  std::filesystem::rename(folder / "REVO6.CFG", folder / "KEPT.CFG");
  // The target is relative and is resolved from the link's own folder, so it names the KEPT.CFG
  // beside it.
  std::filesystem::create_symlink("KEPT.CFG", folder / "REVO6.CFG");
  EXPECT_FALSE(SaveSettings());
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "REVO6.CFG"));
  EXPECT_EQ(ReadFile("KEPT.CFG"), before);
  EXPECT_FALSE(TemporaryFileLeft());
  // remove() takes away the link and not the file it names, which then gets its old name back.
  std::filesystem::remove(folder / "REVO6.CFG");
  std::filesystem::rename(folder / "KEPT.CFG", folder / "REVO6.CFG");

  // What stands under the fixed name an earlier version used is no obstacle.
  std::filesystem::create_directory(folder / "REVO6.$$$");
  Settings.ColourTable[65] = 2;
  EXPECT_TRUE(SaveSettings());
  EXPECT_EQ(static_cast<int>(ReadFile("REVO6.CFG")[65]), 2);
  std::filesystem::remove(folder / "REVO6.$$$");
  Settings.ColourTable[65] = 1;
  ASSERT_TRUE(SaveSettings());
  const std::string saved = ReadFile("REVO6.CFG");

  if (geteuid() != 0) {  // root writes into read-only folders
    // Without write permission on the folder no new file can be created in it or renamed over the
    // old one.
    chmod(folder.c_str(), 0555);
    Settings.ColourTable[65] = 3;
    EXPECT_FALSE(SaveSettings());
    // Write permission comes back at once, so that the folder's contents can be removed again.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFile("REVO6.CFG"), saved);
  }
}

TEST_F(SettingsTest, SavingOverAFolderFailsAndLeavesNoStrayFile) {
  std::filesystem::create_directory(folder / "REVO6.CFG");
  Settings.MonoMode = 0;
  BuildDefaultScheme();
  EXPECT_FALSE(SaveSettings());
  EXPECT_FALSE(TemporaryFileLeft());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "REVO6.CFG"));
}

}  // namespace
