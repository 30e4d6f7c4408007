// The illustrated article's pair, DAT\KEPES.K1 (text) and DAT\KEPES.K2
// (picture), each missing, a folder, unreadable or a named pipe: the text
// and the picture page open all the same (an empty page, or a dark
// picture), the menu comes back on a fresh frame as with the intact pair,
// and nothing in the issue folder changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/file_faults.h"
#include "support/missing.h"
#include "support/program/program_host.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Runs the reader program twice inside the test process with the same key script, first on an
// intact issue folder and then on one where a single file of the pair is broken. RunIn does each
// run and leaves its snapshots under the folder's "snap", which the test reads back through
// ReaderRun. The intact run is the reference for whatever the fault should leave alone; the broken
// half is checked against fixed blank content. Each PairCase is one file with one fault.
struct PairCase {
  const char* file;
  FileFault fault;
};

void PrintTo(const PairCase& value, std::ostream* out) { *out << value.file << " " << FileFaultName(value.fault); }

// The @ words name the snapshots that the test looks up later, so a name changed here must change
// there too. Only the build with pictures gets the leading Space.
std::string Script() {
  return std::string(READER_WITH_PICTURES ? "Space " : "") + testing_support::kOpenTheIllustratedRow +
         " @pager 'P' Space @picture '+' @scrolled Space @text Esc @menu Esc Esc";
}

// Runs the program in `folder`, as `user` when one is given and we are root.
int RunIn(const fs::path& folder, const OtherUser* user) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  testing_support::ProgramHost host(hosts::ParseKeyScript(Script()), (folder / "snap").string());
  const bool switchUser = user != nullptr && geteuid() == 0;
  // The group goes first, since after seteuid the process no longer has the right to change it.
  // The way back runs in reverse: user 0 first, then the group.
  if (switchUser && (setegid(user->gid) != 0 || seteuid(user->uid) != 0)) return -1;
  const int exitCode = testing_support::RunProgramOnce(host, {"S"});
  if (switchUser && (seteuid(0) != 0 || setegid(0) != 0)) return -2;
  fs::current_path(previous);
  return exitCode;
}

class BrokenIllustratedPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(BrokenIllustratedPair, TheArticleOpensAndNothingIsLost) {
  const PairCase& c = GetParam();
  const OtherUser user = UnprivilegedUser();
  // Root reads a file whatever its permission bits say, so this fault needs a second user.
  if (c.fault == FileFault::Unreadable && !user.available) SKIP_MISSING(user.whyNot);

  const fs::path intactFolder = MakeRunFolder("pair-intact", true);
  ASSERT_EQ(RunIn(intactFolder, nullptr), 0);
  ReaderRun intact;
  intact.snapDirectory = intactFolder / "snap";

  const fs::path folder = MakeRunFolder("pair-broken", true);
  BreakFile(folder / c.file, c.fault);
  if (c.fault == FileFault::Unreadable) GiveTo(user, folder);
  const std::vector<std::string> notPartOfTheIssue = {"snap", "LPT1.PRN"};
  // Taken once the fault is in place, so the fault itself does not count as a change.
  const auto before = FolderContents(folder, notPartOfTheIssue);
  ASSERT_EQ(RunIn(folder, c.fault == FileFault::Unreadable ? &user : nullptr), 0);
  ReaderRun run;
  run.snapDirectory = folder / "snap";

  EXPECT_EQ(FolderContents(folder, notPartOfTheIssue), before) << "the issue folder is as it was";
  EXPECT_TRUE(run.Screen("menu") == intact.Screen("menu")) << "the menu on a fresh frame:\n" << run.Text("menu");
  const bool textBroken = std::string(c.file).ends_with("1");
  if (textBroken) {
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.Row("pager", row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(ReadWholeFile(folder / "LPT1.PRN"), "\r\n");
    EXPECT_TRUE(run.Screen("picture") == intact.Screen("picture")) << "the picture all the same";
    EXPECT_TRUE(run.Screen("scrolled") == intact.Screen("scrolled"));
  } else {
    EXPECT_EQ(run.Text("pager"), intact.Text("pager")) << "the text all the same";
    EXPECT_EQ(ReadWholeFile(folder / "LPT1.PRN"), ReadWholeFile(intactFolder / "LPT1.PRN"));
    // The comparison covers length as well: exactly 16,384 bytes, all zero.
    EXPECT_TRUE(run.Screen("picture") == std::string(0x4000, '\0')) << "a dark picture";
    EXPECT_TRUE(run.Screen("scrolled") == std::string(0x4000, '\0'));
    EXPECT_EQ(run.Text("text"), intact.Text("text"));
  }
}

std::vector<PairCase> AllPairCases() {
  std::vector<PairCase> cases;
  for (const char* file : {"DAT/KEPES.K1", "DAT/KEPES.K2"})
    for (const FileFault fault : {FileFault::Missing, FileFault::Folder, FileFault::Unreadable, FileFault::NamedPipe})
      cases.push_back({file, fault});
  return cases;
}

std::string PairCaseName(const ::testing::TestParamInfo<PairCase>& info) {
  // Indexed by the numeric value of FileFault, so the order here must follow the enumerators. K2
  // with value 0 gives "PictureMissing".
  const char* faults[] = {"Missing", "Folder", "Unreadable", "NamedPipe"};
  return std::string(std::string(info.param.file).ends_with("1") ? "Text" : "Picture") +
         faults[static_cast<int>(info.param.fault)];
}

INSTANTIATE_TEST_SUITE_P(EachFile, BrokenIllustratedPair, ::testing::ValuesIn(AllPairCases()), PairCaseName);

}  // namespace
