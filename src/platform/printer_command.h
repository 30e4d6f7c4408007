// A printer that is a command the user named on the command line
// (--printer='|lpr'): each printout goes to a fresh run of it on standard
// input through /bin/sh, as one job. Its own output goes to /dev/null, so it
// never draws over the reader's screen.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// The folder the command runs in (default: the current one).
void SetPrinterCommandFolder(std::string folder);

// Writes the bytes into the current job, starting the command first when no
// job is open. False when the command cannot be started or stopped reading.
bool PrinterCommandWrite(const std::string& command, std::string_view bytes);
// Ends the open job, if any: the command sees the end of its input. Waits at
// most `seconds` for it to finish.
void EndPrinterCommandJob(double seconds);

}  // namespace pc
