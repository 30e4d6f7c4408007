// Every text and picture the menus open, and the start-up logo, with its
// file missing, a folder in its place, unreadable, or a named pipe in its
// place, through the real binaries: the reader goes on, the menu comes back
// on a fresh frame exactly as with the intact file, Esc ends with exit code
// 0, and nothing in the issue folder changes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_faults.h"
#include "support/missing.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// A run that takes longer than this hangs.
constexpr unsigned kSecondsLimit = 120;

enum class Kind { Article, Story, Picture, Logo };

struct IssueRow {
  const char* file;  // under the issue folder
  Kind kind;
  int mainPosition;  // in the main menu of the full build; 0 for the logo
  int subPosition;   // in its submenu; 0 for a main-menu row
};

const IssueRow kRows[] = {
    {"DAT/BEVEZET.DAT", Kind::Article, 1, 0},     {"DAT/CREDITS.DAT", Kind::Article, 2, 0},
    {"DAT/TAPVERS.DAT", Kind::Article, 5, 0},     {"DAT/AD&D.DAT", Kind::Article, 7, 0},
    {"DAT/NOV1.DAT", Kind::Story, 3, 1},          {"DAT/NOV2.DAT", Kind::Story, 3, 2},
    {"DAT/NOV3.DAT", Kind::Story, 3, 3},          {"DAT/NOV4.DAT", Kind::Story, 3, 4},
    {"DAT/NOV5.DAT", Kind::Story, 3, 5},          {"DAT/NOV6.DAT", Kind::Story, 3, 6},
    {"DAT/NOV7.DAT", Kind::Story, 3, 7},          {"KALAND/TORTENET.KAL", Kind::Article, 6, 1},
    {"KALAND/KALAND.KAL", Kind::Article, 6, 2},   {"KALAND/UNDEAD.KAL", Kind::Article, 6, 3},
    {"KALAND/LICHTALK.KAL", Kind::Article, 6, 4}, {"KALAND/MAPINFO.KAL", Kind::Article, 6, 5},
    {"DAT/KONYV.DAT", Kind::Article, 8, 1},       {"DAT/CARDS.DAT", Kind::Article, 8, 2},
    {"DAT/ADWEL.DAT", Kind::Article, 8, 3},       {"DAT/LEVROV.DAT", Kind::Article, 8, 4},
    {"DAT/SZENTES.DAT", Kind::Article, 8, 5},     {"DAT/MAGUSBCS.DAT", Kind::Article, 8, 6},
    {"GFX/SARKANY.PCX", Kind::Picture, 4, 1},     {"GFX/ERDO.PCX", Kind::Picture, 4, 2},
    {"GFX/KALOZ.PCX", Kind::Picture, 4, 3},       {"GFX/VIHAR.PCX", Kind::Picture, 4, 4},
    {"GFX/LIGET.PCX", Kind::Picture, 4, 5},       {"GFX/LOGO7.PCX", Kind::Logo, 0, 0},
};

struct FaultCase {
  bool full;  // reader, else reader_text
  IssueRow row;
  FileFault fault;
};

void PrintTo(const FaultCase& value, std::ostream* out) {
  *out << (value.full ? "reader, " : "reader_text, ") << value.row.file << " " << FileFaultName(value.fault);
}

std::string Repeat(const std::string& key, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key + " ";
  return keys;
}

// The keys that open the row, snapshot "page" in an article, snapshot "back"
// in the menu afterwards, and leave. A picture that shows waits for a key;
// one that cannot be read returns at once.
std::string Script(const FaultCase& c, bool intact) {
  const IssueRow& row = c.row;
  const bool waitsForKey = intact && (row.kind == Kind::Picture || row.kind == Kind::Logo);
  std::string keys = c.full && row.kind != Kind::Logo ? "Space " : "";  // leaves the logo
  if (row.kind == Kind::Logo) return std::string(waitsForKey ? "Space " : "") + "@back Esc";
  const int mainPosition = !c.full && row.mainPosition > 4 ? row.mainPosition - 1 : row.mainPosition;
  keys += Repeat("Down", mainPosition - 1);
  if (row.subPosition > 0) keys += "Enter " + Repeat("Down", row.subPosition - 1);
  if (row.kind == Kind::Picture)
    keys += std::string("Enter ") + (waitsForKey ? "Space " : "") + "@back Esc";
  else
    keys += "Enter @page PgDn End 'P' Home Esc @back Esc";
  if (row.subPosition > 0) keys += " Esc";
  return keys;
}

class BrokenIssueFile : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BrokenIssueFile, TheReaderGoesOnAndNothingIsLost) {
  const FaultCase& c = GetParam();
  const std::string binary = c.full ? READER_BINARY : READER_TEXT_BINARY;
  RunSetup setup;
  setup.secondsLimit = kSecondsLimit;
  if (c.fault == FileFault::Unreadable) {
    const OtherUser user = UnprivilegedUser();
    if (!user.available) SKIP_MISSING(user.whyNot);
    setup.commandPrefix = user.commandPrefix;
  }

  const fs::path intactFolder = MakeRunFolder("intact", true);
  const ReaderRun intact = RunReader(binary, intactFolder, Script(c, true), {"S"});
  ASSERT_EQ(intact.exitCode, 0) << intact.standardError;

  const fs::path folder = MakeRunFolder("broken", true);
  BreakFile(folder / c.row.file, c.fault);
  if (c.fault == FileFault::Unreadable) GiveTo(UnprivilegedUser(), folder);
  const std::vector<std::string> notPartOfTheIssue = {"snap", "stderr.txt", "LPT1.PRN"};
  const auto before = FolderContents(folder, notPartOfTheIssue);
  const ReaderRun run = RunReader(binary, folder, Script(c, false), {"S"}, setup);

  ASSERT_NE(run.exitCode, 128 + SIGALRM) << "the reader hung";
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(FolderContents(folder, notPartOfTheIssue), before) << "the issue folder is as it was";
  // The menu afterwards: on a fresh frame, as after the intact file.
  EXPECT_EQ(run.Text("back"), intact.Text("back"));
  EXPECT_TRUE(run.Screen("back") == intact.Screen("back")) << "characters and attributes";
  EXPECT_EQ(run.State("back"), intact.State("back"));

  if (c.row.kind == Kind::Article || c.row.kind == Kind::Story) {
    // The file reads as one empty line: an empty page under the title bar.
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.Row("page", row), std::string(80, ' ')) << "row " << row;
    const std::string printed = ReadWholeFile(folder / "LPT1.PRN");
    EXPECT_EQ(printed, c.row.kind == Kind::Article ? "\r\n" : "") << "the empty line is printed";
  }
}

std::vector<FaultCase> AllCases() {
  std::vector<FaultCase> cases;
  for (const FileFault fault : {FileFault::Missing, FileFault::Folder, FileFault::Unreadable, FileFault::NamedPipe})
    for (const bool full : {true, false})
      for (const IssueRow& row : kRows)
        if (full || (row.kind != Kind::Picture && row.kind != Kind::Logo)) cases.push_back({full, row, fault});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info) {
  const char* faults[] = {"Missing", "Folder", "Unreadable", "NamedPipe"};
  std::string name = std::string(faults[static_cast<int>(info.param.fault)]) + "_" +
                     (info.param.full ? "reader_" : "reader_text_") + info.param.row.file;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryRow, BrokenIssueFile, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
