// Runs the program once on the emulated PC under a host: prepares the
// machine from the options, calls the program's entry, and turns the way it
// ended into the process's exit code.
#pragma once

#include <functional>

#include "hosts/common/host_options.h"
#include "platform/host.h"

namespace hosts {

// Reads and checks the menu file the options name, if any, into
// `options.menu`; --menu=builtin names the built-in table. False when it
// cannot be used: every problem is then on stderr, one line each
// (FILE:LINE: message). Paths are taken from the folder the reader was
// started in.
bool LoadMenuOption(HostOptions& options);

// Without --menu, once the issue folder is the current folder: reads the
// issue's own menu file into `options.menu` when the folder holds one.
// False when it cannot be used, with every problem in `messages`.
bool LoadIssueFolderMenu(HostOptions& options, std::vector<std::string>& messages);

// The issue's title as UTF-8: the menu file's, else the built-in one.
std::string IssueTitle(const HostOptions& options);

// `ended` runs when the program ended by itself, by returning or halting
// (not when the host ended the run). Returns the exit code.
int RunProgram(pc::Host& host, const HostOptions& options, const std::function<void()>& ended);

}  // namespace hosts
