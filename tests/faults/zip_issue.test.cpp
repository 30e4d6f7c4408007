// Issues packed as .zip files (made by Python's zipfile), good and hostile,
// through the real reader and issue-tool: a good one shows and searches as
// its folder does; a hostile one is one clear line and exit code 2, never a
// crash, and leaves nothing beside it; what the reader saves goes to the
// folder beside the archive, never into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/command_run.h"
#include "support/reader_run.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// The fixtures, made once for the whole test program.
const fs::path& Zips() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / ("zip-issues-" + std::to_string(getpid()));
    fs::remove_all(made);
    fs::create_directories(made);
    const CommandRun run = RunCommand(
        {"python3", std::string(TEST_SOURCE_DIR) + "/faults/zip/make_zips.py", SAMPLE_ISSUE_DIR, made.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return made;
  }();
  return folder;
}

// A fresh copy of one fixture in a folder of its own.
fs::path Fixture(const std::string& name) {
  const fs::path folder = MakeRunFolder("zip-" + name, false);
  fs::copy_file(Zips() / name, folder / name);
  return folder / name;
}

const char* const kKeys = "@menu Enter @article Esc Down Down Enter @stories Esc Esc";

TEST(ZipIssue, AGoodArchiveShowsAndSearchesAsItsFolder) {
  const fs::path plainFolder = MakeRunFolder("zip-plain", true);
  const ReaderRun plain = RunReader(READER_TEXT_BINARY, plainFolder, kKeys, {"S"});
  ASSERT_EQ(plain.exitCode, 0) << plain.standardError;
  const ToolResult plainGrep = RunIssueTool({"grep", "orszem", SAMPLE_ISSUE_DIR}, {});
  for (const char* name :
       {"stored.zip", "deflated-in-a-folder.zip", "small-letters.zip", "backslashes.zip", "left-out-entries.zip"}) {
    SCOPED_TRACE(name);
    const fs::path archive = Fixture(name);
    RunSetup setup;
    setup.issueFolder = archive;
    const ReaderRun run = RunReader(READER_TEXT_BINARY, archive.parent_path(), kKeys, {"S"}, setup);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    for (const char* snapshot : {"menu", "article", "stories"})
      EXPECT_EQ(run.Screen(snapshot), plain.Screen(snapshot)) << snapshot;
    const ToolResult grep = RunIssueTool({"grep", "orszem", archive.string()}, {});
    EXPECT_EQ(grep.exitCode, 0) << grep.err;
    EXPECT_EQ(grep.out, plainGrep.out);
    // Entries that lead out or are links were left out: nothing was made
    // outside, and the link's target was never read.
    EXPECT_FALSE(fs::exists(archive.parent_path().parent_path() / "outside.txt"));
    EXPECT_EQ(RunIssueTool({"grep", "root", archive.string()}, {}).exitCode, 1);
  }
}

TEST(ZipIssue, AHostileArchiveIsOneClearError) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"bomb.zip", "DAT/BOMB.DAT: larger than an issue's file may be (64 MiB each, 256 MiB together)"},
      {"lying.zip", "DAT/BEVEZET.DAT: its data do not match the size the archive gives it"},
      {"overlap.zip", "not a .zip archive that can be read"},
      {"duplicate.zip", "not a .zip archive that can be read"},
      {"file-and-folder.zip", "the archive holds KALAND/KALAND.KAL both as a file and as a folder"},
      {"truncated.zip", "not a .zip archive that can be read"},
      {"not-a-zip.zip", "not a .zip archive that can be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path archive = Fixture(c.name);
    RunSetup setup;
    setup.issueFolder = archive;
    const ReaderRun run = RunReader(READER_BINARY, archive.parent_path(), "@menu Esc", {"S"}, setup);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError.rfind("reader: " + archive.string() + ": ", 0), 0u) << run.standardError;
    EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(archive.string() + ".saved")) << "nothing made beside it";
    const ToolResult grep = RunIssueTool({"grep", "a", archive.string()}, {});
    EXPECT_EQ(grep.exitCode, 2);
    EXPECT_NE(grep.err.find(c.message), std::string::npos) << grep.err;
  }
}

// An archive's own MENU.TXT is its menu, for the reader and the tools; its
// faults are named inside the archive.
TEST(ZipIssue, TheArchivesOwnMenuFileIsItsMenu) {
  const fs::path archive = Fixture("own-menu.zip");
  EXPECT_EQ(RunIssueTool({"grep", "TOLLRAJZA", archive.string()}, {}).exitCode, 0);
  EXPECT_EQ(RunIssueTool({"grep", "TOLLRAJZA", Fixture("stored.zip").string()}, {}).exitCode, 1);
  RunSetup setup;
  setup.issueFolder = archive;
  const ReaderRun run = RunReader(READER_TEXT_BINARY, archive.parent_path(), "@menu Esc", {"S"}, setup);
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  const fs::path bad = Fixture("bad-menu.zip");
  setup.issueFolder = bad;
  const ReaderRun refused = RunReader(READER_TEXT_BINARY, bad.parent_path(), "@menu Esc", {"S"}, setup);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.standardError.find(bad.string() + "/MENU.TXT:1: "), std::string::npos) << refused.standardError;
}

TEST(ZipIssue, SavedSettingsGoBesideTheArchive) {
  const fs::path archive = Fixture("deflated-in-a-folder.zip");
  const std::string before = ReadWholeFile(archive);
  RunSetup setup;
  setup.issueFolder = archive;
  // The options menu, the pattern background, save; then a second run
  // starts with it.
  const ReaderRun saving = RunReader(READER_TEXT_BINARY, archive.parent_path(),
                                     "End Up Enter Down Down Enter Down Enter Down Enter @saved Esc Esc", {"S"}, setup);
  EXPECT_EQ(saving.exitCode, 0) << saving.standardError;
  const fs::path saved = archive.string() + ".saved";
  ASSERT_EQ(fs::file_size(saved / "REVO6.CFG"), 266u);
  EXPECT_EQ(ReadWholeFile(saved / "REVO6.CFG")[265], 2) << "BackgroundMode saved";
  EXPECT_EQ(ReadWholeFile(archive), before) << "the archive is never written";
  const ReaderRun again = RunReader(READER_TEXT_BINARY, archive.parent_path(), "@menu Esc", {}, setup);
  EXPECT_EQ(again.exitCode, 0) << again.standardError;
  EXPECT_EQ(again.Row("menu", 2).substr(0, 9), "░░░") << again.Text("menu");
}

}  // namespace
