/*
 * Settles which menu the program gets, then runs the program once with the options handed to the
 * emulated PC. The two loaders complement each other: one acts only when --menu names a file, the
 * other only without --menu, so they can be called in turn.
 */
#include "hosts/common/program_run.h"

#include <cstdio>

#include "code_page/cwi2.h"
#include "issue_facts/issue_files.h"
#include "issue_facts/magazine_title.h"
#include "menu_file/menu_file.h"
#include "platform/command_line.h"
#include "platform/issue_tree.h"
#include "platform/loaded_menu.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/printer_command.h"
#include "platform/program_entry.h"
#include "shown_text/shown_text.h"

namespace hosts {

bool LoadMenuOption(HostOptions& options) {
  // Success here leaves `options.menu` empty, which stands for the built-in table.
  if (options.menuFile.empty() || options.menuFile == menu_file::kBuiltInMenuWord) return true;
  std::vector<std::string> messages;
  options.menu = menu_file::LoadMenuFile(options.menuFile, messages);
  for (const std::string& message : messages) shown_text::PrintLine(stderr, message);
  return options.menu.has_value();
}

bool LoadIssueFolderMenu(HostOptions& options, std::vector<std::string>& messages) {
  if (!options.menuFile.empty()) return true;
  // A zipped issue's own menu file is one of the archive's files.
  if (options.issueTree) {
    const std::optional<std::string> path = pc::FindInTree(*options.issueTree, issue::kMenuFile);
    // An archive without a menu file is no error; the built-in table serves.
    if (!path) return true;
    options.menu =
        menu_file::ParseNamedMenuFile(options.issueArchive + "/" + *path, options.issueTree->files.at(*path), messages);
    return options.menu.has_value();
  }
  menu_file::IssueMenu issueMenu = menu_file::LoadIssueMenu(options.issueDirectory, messages);
  options.menu = std::move(issueMenu.menu);
  // Fails only when a menu file was found but gave no menu; a folder without one succeeds.
  return !issueMenu.found || options.menu.has_value();
}

std::string IssueTitle(const HostOptions& options) {
  if (!options.menu || options.menu->title.empty()) return std::string(issue::kMagazineTitle);
  std::string title;
  // The title is in the CWI-2 code page, one byte a character; the cast keeps codes from 128 up
  // from turning negative.
  for (const char c : options.menu->title) title += cwi2::GlyphUtf8(static_cast<std::uint8_t>(c));
  return title;
}

int RunProgram(pc::Host& host, const HostOptions& options, const std::function<void()>& ended) {
  pc::ResetMachine(options.adapter);
  pc::SetCommandLine(options.programArguments);
  pc::SetLoadedMenu(options.menu);
  pc::SetIssueTree(options.issueTree);
  if (!options.printerPath.empty()) pc::SetPrinterPath(options.printerPath);
  pc::SetPrinterEncoding(options.printerEncoding);
  if (!options.startFolder.empty()) pc::SetPrinterCommandFolder(options.startFolder);
  pc::SetHost(&host);
  const pc::RunOutcome outcome = pc::RunToEnd(ProgramMain);
  // Runs while the host is still attached and before the machine is reset.
  if (!outcome.endedByHost && ended) ended();
  // The host is detached before the reset, so the machine keeps no pointer to it after the return.
  pc::SetHost(nullptr);
  pc::ResetMachine(options.adapter);  // closes files and frees the heap
  return outcome.exitCode;
}

}  // namespace hosts
