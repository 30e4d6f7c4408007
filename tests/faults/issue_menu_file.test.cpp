// The issue folder's own menu file in the place of a fault: a named pipe or a
// folder is refused at once (exit code 2, no hang); a link that leads out of
// the folder is a missing file, as for every file of the issue, and the
// built-in table holds; a link inside the folder is read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

TEST(IssueMenuFileFaults, APipeOrAFolderIsRefusedAndALinkOutIsAMissingFile) {
  const fs::path folder = MakeRunFolder("menu-file-faults", true);
  const fs::path menu = folder / "MENU.TXT";
  const std::string notRegular = menu.string() + ": the menu file is not a regular file\n";
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
    fs::remove_all(menu);
    if (pipe)
      ASSERT_EQ(mkfifo(menu.c_str(), 0600), 0);
    else
      fs::create_directory(menu);
    const ReaderRun run = RunReader(READER_TEXT_BINARY, folder, "@menu Esc", {"--", "S"}, RunSetup{{}, {}, 10});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, notRegular);
    EXPECT_FALSE(fs::exists(run.snapDirectory / "menu.txt"));
  }
  fs::remove_all(menu);
  const fs::path outside = folder.parent_path() / "outside-menu.txt";
  std::ofstream(outside) << "1 1 2 - Kívülről\n";
  fs::create_symlink(outside, menu);
  const ReaderRun linkedOut = RunReader(READER_TEXT_BINARY, folder, "@menu Esc", {"--", "S"});
  EXPECT_EQ(linkedOut.exitCode, 0) << linkedOut.standardError;
  EXPECT_EQ(linkedOut.Text("menu").find("Kívülről"), std::string::npos);
  EXPECT_NE(linkedOut.Text("menu").find("Novellák"), std::string::npos) << "the built-in table";
  fs::remove(menu);
  std::ofstream(folder / "DAT" / "menu.src") << "1 1 2 - Belülről\n";
  fs::create_symlink("DAT/menu.src", menu);
  const ReaderRun linkedIn = RunReader(READER_TEXT_BINARY, folder, "@menu Esc", {"--", "S"});
  EXPECT_EQ(linkedIn.exitCode, 0) << linkedIn.standardError;
  EXPECT_NE(linkedIn.Text("menu").find("Belülről"), std::string::npos) << linkedIn.Text("menu");
}

}  // namespace
