// An issue folder read into memory for a reader that cannot write into it:
// every file beneath it, links inside followed, links out, devices and
// named pipes left out without opening them.
#include "hosts/common/folder_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hosts/common/user_saves.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from a fresh tree of three files in two folders. secret.txt lies beside issue_,
// not in it, so its bytes can reach a result only through a link that leads out.
class FolderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("folder-tree-" + std::to_string(getpid()));
    // Clears what a killed run with the same process id left behind; a leftover link would make
    // create_symlink throw.
    fs::remove_all(base_);
    issue_ = base_ / "issue";
    fs::create_directories(issue_ / "DAT" / "deeper");
    Write(issue_ / "MENU.TXT", "menu");
    Write(issue_ / "DAT" / "ELSO.DAT", "first");
    Write(issue_ / "DAT" / "deeper" / "X.DAT", "deep");
    Write(base_ / "secret.txt", "outside");
  }
  void TearDown() override { fs::remove_all(base_); }

  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // anything reads them. The parent folder must exist already.
  static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path) << bytes; }

  fs::path base_;
  fs::path issue_;
};

TEST_F(FolderTree, HoldsEveryFileBeneathByItsPath) {
  std::string error;
  const std::optional<pc::IssueTree> tree = hosts::ReadFolderTree(issue_.string(), error);
  ASSERT_TRUE(tree) << error;
  EXPECT_EQ(tree->files.size(), 3u);
  EXPECT_EQ(tree->files.at("DAT/ELSO.DAT"), "first");
  EXPECT_EQ(tree->files.at("DAT/deeper/X.DAT"), "deep");
  // Folders are a set of their own: each level is listed by its path from the root, and the root
  // itself is not.
  EXPECT_EQ(tree->folders, (std::set<std::string>{"DAT", "DAT/deeper"}));
}

TEST_F(FolderTree, FollowsLinksInsideAndLeavesOutLinksOutPipesAndDevices) {
  // A relative target counts from the folder that holds the link, so "../secret.txt" in issue_
  // means base_/secret.txt.
  fs::create_symlink("DAT/ELSO.DAT", issue_ / "INSIDE.DAT");
  fs::create_symlink("../secret.txt", issue_ / "OUT.DAT");
  fs::create_symlink((base_ / "secret.txt").string(), issue_ / "ABSOLUTE.DAT");
  // Leads to base_, which holds issue_ again: following it would bring in the secret and then go
  // round through UP/issue/UP.
  fs::create_directory_symlink("..", issue_ / "UP");
  // Opening a named pipe to read blocks until a writer comes, so a reader that tried would hang
  // here.
  ASSERT_EQ(mkfifo((issue_ / "PIPE.DAT").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", issue_ / "ZERO.DAT");
  const fs::path before = fs::current_path();
  std::string error;
  const std::optional<pc::IssueTree> tree = hosts::ReadFolderTree(issue_.string(), error);
  ASSERT_TRUE(tree) << error;
  EXPECT_EQ(tree->files.count("INSIDE.DAT"), 1u);
  EXPECT_EQ(tree->files.at("INSIDE.DAT"), "first");
  for (const char* left : {"OUT.DAT", "ABSOLUTE.DAT", "PIPE.DAT", "ZERO.DAT"})
    EXPECT_EQ(tree->files.count(left), 0u) << left;
  // Compares bytes rather than names, so the secret is caught under whatever path it came in, such
  // as UP/secret.txt.
  for (const auto& [path, bytes] : tree->files) EXPECT_NE(bytes, "outside") << path;
  // The working folder belongs to the whole process, so a read has to leave it as it was.
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(FolderTree, AMissingFolderIsAnError) {
  std::string error;
  EXPECT_FALSE(hosts::ReadFolderTree((base_ / "none").string(), error));
  EXPECT_NE(error.find("cannot enter"), std::string::npos) << error;
}

TEST_F(FolderTree, AWritableFolderTakesFilesAndKeepsNoTrace) {
  EXPECT_TRUE(hosts::FolderTakesFiles(issue_.string()));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(issue_)) ++entries;
  EXPECT_EQ(entries, 2u) << "MENU.TXT and DAT only";
  EXPECT_FALSE(hosts::FolderTakesFiles((base_ / "none").string()));
}

TEST(UserFolder, TakesTheVariableWhenAbsoluteElseTheHome) {
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  EXPECT_EQ(hosts::UserFolder("XDG_CONFIG_HOME", ".config"), "/elsewhere/config");
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(hosts::UserFolder("XDG_CONFIG_HOME", ".config"), "/home/someone/.config");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(hosts::UserFolder("XDG_CONFIG_HOME", ".config"), "/home/someone/.config");
}

}  // namespace
