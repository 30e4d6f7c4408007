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
  const pc::RunOutcome outcome = pc::RunToEnd(ProgramMain);
  if (!outcome.endedByHost && ended) ended();
  pc::SetHost(nullptr);
  pc::ResetMachine(options.adapter);  // closes files and frees the heap
  return outcome.exitCode;
}

}  // namespace hosts
