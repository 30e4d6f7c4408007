// "Beállítások elmentése" where the settings file cannot be written: on a
// full filesystem, on a read-only one, and in a folder the user may not
// write to. The save fails quietly, the REVO6.CFG saved before survives byte
// for byte, no temporary file is left, and loading it afterwards gives back
// the settings saved before. A folder that takes no files at the start
// sends the settings to the user's folders (user_saves.h); here those cannot
// be made either, so the save has nowhere to go, and the reader says so in
// one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/file_faults.h"
#include "support/missing.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

enum class SaveFault { FullFilesystem, ReadOnlyFilesystem, FolderNotWritable };

struct SaveCase {
  SaveFault fault;
  const char* name;
};

void PrintTo(const SaveCase& value, std::ostream* out) { *out << value.name; }

// From the logo: the options menu is two rows up from the first row.
constexpr const char* kToOptions = "Space Up Up Enter ";
// The settings saved before: "Háttér", "Minta" (menu 5 again, on "Háttér"),
// one row down to "Beállítások elmentése".
constexpr const char* kSaveWithPattern = "Down Down Enter Down Enter Down Enter Esc Esc";
// Then, on the broken disk: "Szövegigazítás", "Balra igazítás", down to
// "Beállítások elmentése", one row down to "Beállítások betöltése".
constexpr const char* kChangeSaveAndLoad = "Enter Down Enter Down Down Down Enter @saved Down Enter @loaded Esc Esc";
// What loading the old file shows: the same way, without the save.
constexpr const char* kChangeAndLoad = "Enter Down Enter Down Down Down Down Enter @loaded Esc Esc";

class FailedSave : public ::testing::TestWithParam<SaveCase> {
 protected:
  void SetUp() override {
    folder_ = MakeRunFolder("save", false);
    issue_ = folder_ / "issue";
    setup_.issueFolder = issue_;
    setup_.secondsLimit = 120;
    printer_ = {"--printer=" + (folder_ / "LPT1.PRN").string(), "S"};
  }

  // The issue folder with a REVO6.CFG saved by the reader itself.
  void PrepareIssue() {
    testing_support::CopySampleIssue(issue_);
    const fs::path runFolder = MakeRunFolder("save-before", false);
    const ReaderRun saving =
        RunReader(READER_BINARY, runFolder, std::string(kToOptions) + kSaveWithPattern, {"S"}, {{}, issue_, 120});
    ASSERT_EQ(saving.exitCode, 0) << saving.standardError;
    ASSERT_EQ(fs::file_size(issue_ / "REVO6.CFG"), 266u);
  }

  fs::path folder_;
  fs::path issue_;
  RunSetup setup_;
  std::vector<std::string> printer_;
  std::unique_ptr<ScratchFilesystem> disk_;
};

TEST_P(FailedSave, KeepsTheSettingsSavedBefore) {
  const SaveFault fault = GetParam().fault;
  if (fault == SaveFault::FolderNotWritable) {
    const OtherUser user = UnprivilegedUser();
    if (!user.available) SKIP_MISSING(user.whyNot);
    GiveTo(user, folder_);  // the snapshots and the printout; the issue stays ours
    ASSERT_NO_FATAL_FAILURE(PrepareIssue());
    fs::permissions(issue_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    setup_.commandPrefix = user.commandPrefix;
  } else {
    disk_ = std::make_unique<ScratchFilesystem>(issue_, 4u << 20);
    if (!disk_->Mounted()) SKIP_MISSING(disk_->WhyNot());
    ASSERT_NO_FATAL_FAILURE(PrepareIssue());
    if (fault == SaveFault::FullFilesystem) {
      ASSERT_TRUE(disk_->FillUp());
    } else {
      ASSERT_TRUE(disk_->RemountReadOnly());
    }
  }
  // The user's folders under a file, where none can be made, by root too.
  const bool takesNoFiles = fault != SaveFault::FullFilesystem;
  if (takesNoFiles) {
    const fs::path blocker = folder_ / "not-a-folder";
    std::ofstream(blocker.string()) << "a file";
    setup_.environment = {"XDG_CONFIG_HOME=" + (blocker / "config").string(),
                          "XDG_DATA_HOME=" + (blocker / "data").string()};
  }
  const std::string savedBefore = ReadWholeFile(issue_ / "REVO6.CFG");
  const auto before = FolderContents(issue_);

  const ReaderRun run =
      RunReader(READER_BINARY, folder_, std::string(kToOptions) + kChangeSaveAndLoad, printer_, setup_);
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  if (takesNoFiles) {
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
    EXPECT_NE(run.standardError.find("takes no files"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("nothing can be saved"), std::string::npos) << run.standardError;
  } else {
    EXPECT_EQ(run.standardError, "");
  }
  EXPECT_TRUE(ReadWholeFile(issue_ / "REVO6.CFG") == savedBefore) << "REVO6.CFG byte for byte";
  EXPECT_FALSE(fs::exists(issue_ / "REVO6.$$$")) << "no temporary file left";
  EXPECT_EQ(FolderContents(issue_), before) << "the issue folder is as it was";
  // The menu goes on, and loading afterwards gives the settings saved before.
  EXPECT_NE(run.Text("saved").find("Beállítások elmentése"), std::string::npos) << run.Text("saved");
  const fs::path referenceFolder = MakeRunFolder("save-reference", false);
  testing_support::CopySampleIssue(referenceFolder);
  fs::copy_file(issue_ / "REVO6.CFG", referenceFolder / "REVO6.CFG");
  const ReaderRun reference =
      RunReader(READER_BINARY, referenceFolder, std::string(kToOptions) + kChangeAndLoad, {"S"});
  ASSERT_EQ(reference.exitCode, 0) << reference.standardError;
  EXPECT_TRUE(run.Screen("loaded") == reference.Screen("loaded")) << run.Text("loaded") << reference.Text("loaded");
}

const SaveCase kSaveCases[] = {
    {SaveFault::FullFilesystem, "FullFilesystem"},
    {SaveFault::ReadOnlyFilesystem, "ReadOnlyFilesystem"},
    {SaveFault::FolderNotWritable, "FolderNotWritableForTheUser"},
};

std::string SaveCaseName(const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Disks, FailedSave, ::testing::ValuesIn(kSaveCases), SaveCaseName);

}  // namespace
