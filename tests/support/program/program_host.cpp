/*
 * Runs the whole program inside the test process on a scripted headless host and adds one
 * illustrated article to its menu. RunProgramOnce resets machine and program state before it
 * connects the host, so nothing from an earlier run carries over into those. Each wait for a key
 * passes through ProgramHost, which gives the test its hook before the script supplies the key.
 */
#include "support/program/program_host.h"

#include "article/article_line.h"
#include "code_page/cwi2_text.h"
#include "main/start_state.h"
#include "menu/menu_table.h"
#include "platform/command_line.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/program_entry.h"

namespace testing_support {
namespace {

constexpr std::uint8_t kIllustratedRow = 39;  // empty, between rows 38 and 40 of menu 8
constexpr Cwi2Literal kIllustratedTitle = Cwi2("Ködkő vára (képes cikk)");

}  // namespace

ProgramHost::ProgramHost(hosts::KeyScript script, std::optional<std::string> snapDirectory)
    : headless_(std::move(script), std::move(snapDirectory)) {}

void ProgramHost::WaitForKey() {
  // The first wait after the blank line exists is early enough for the menu to show the row, and
  // the flag keeps it to once per host.
  if (!rowAdded_ && BlankLine != nullptr) {  // start-up has built the table
    MenuEntry& entry = MenuTable[kIllustratedRow];
    entry.title.Assign(kIllustratedTitle.View());
    entry.action = IllustratedArticleAction;
    entry.parameter.Assign("DAT\\KEPES.K");
    entry.menuNumber = 8;
    rowAdded_ = true;
  }
  if (beforeEveryKey) beforeEveryKey();
  headless_.WaitForKey();
}

int RunProgramOnce(ProgramHost& host, const std::vector<std::string>& arguments, pc::Adapter adapter,
                   const std::string& printerPath) {
  pc::ResetMachine(adapter);
  if (!printerPath.empty()) pc::SetPrinterPath(printerPath);
  ResetProgramState();
  pc::SetCommandLine(arguments);
  pc::SetHost(&host);
  const pc::RunOutcome outcome = pc::RunToEnd(ProgramMain);
  if (!outcome.endedByHost) host.headless_.ProgramEnded();
  pc::SetHost(nullptr);
  return outcome.exitCode;
}

bool HeapHoldsOnlyTheOpenArticle() {
  // An open article of 12 lines and the blank line must make exactly 13 blocks; any other number
  // means a leak or a lost line.
  const std::size_t blank = BlankLine != nullptr ? 1 : 0;
  const std::size_t lines = ArticleText.FirstLine != nullptr ? static_cast<std::size_t>(ArticleText.LineCount) : 0;
  return pc::HeapBlocksInUse() == blank + lines;
}

}  // namespace testing_support
