#include "hosts/common/program_run.h"

#include <cstdio>

#include "menu_file/menu_file.h"
#include "platform/command_line.h"
#include "platform/loaded_menu.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/printer_command.h"
#include "platform/program_entry.h"
#include "shown_text/shown_text.h"

namespace hosts {

bool LoadMenuOption(HostOptions& options) {
  if (options.menuFile.empty()) return true;
  std::vector<std::string> messages;
  options.menu = menu_file::LoadMenuFile(options.menuFile, messages);
  for (const std::string& message : messages) shown_text::PrintLine(stderr, message);
  return options.menu.has_value();
}

int RunProgram(pc::Host& host, const HostOptions& options, const std::function<void()>& ended) {
  pc::ResetMachine(options.adapter);
  pc::SetCommandLine(options.programArguments);
  pc::SetLoadedMenu(options.menu);
  if (!options.printerPath.empty()) pc::SetPrinterPath(options.printerPath);
  pc::SetPrinterEncoding(options.printerEncoding);
  if (!options.startFolder.empty()) pc::SetPrinterCommandFolder(options.startFolder);
  pc::SetHost(&host);
  const pc::RunOutcome outcome = pc::RunToEnd(ProgramMain);
  if (!outcome.endedByHost && ended) ended();
  pc::SetHost(nullptr);
  pc::ResetMachine(options.adapter);  // closes files and frees the heap
  return outcome.exitCode;
}

}  // namespace hosts
