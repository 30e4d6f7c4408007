#include "hosts/common/program_run.h"

#include "platform/command_line.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/program_entry.h"

namespace hosts {

int RunProgram(pc::Host& host, const HostOptions& options, const std::function<void()>& ended) {
  pc::ResetMachine(options.adapter);
  pc::SetCommandLine(options.programArguments);
  if (!options.printerPath.empty()) pc::SetPrinterPath(options.printerPath);
  pc::SetHost(&host);
  int exitCode = 0;
  try {
    exitCode = ProgramMain();
    if (ended) ended();
  } catch (const pc::RunEnded& end) {
    exitCode = end.exitCode;
    if (end.byProgram && ended) ended();
  }
  pc::SetHost(nullptr);
  pc::ResetMachine(options.adapter);  // closes files and frees the heap
  return exitCode;
}

}  // namespace hosts
