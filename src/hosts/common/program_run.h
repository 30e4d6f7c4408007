// Runs the program once on the emulated PC under a host: prepares the
// machine from the options, calls the program's entry, and turns the way it
// ended into the process's exit code.
#pragma once

#include <functional>

#include "hosts/common/host_options.h"
#include "platform/host.h"

namespace hosts {

// Reads and checks the menu file the options name, if any, into
// `options.menu`. False when it cannot be used: every problem is then on
// stderr, one line each (FILE:LINE: message).
bool LoadMenuOption(HostOptions& options);

// `ended` runs when the program ended by itself, by returning or halting
// (not when the host ended the run). Returns the exit code.
int RunProgram(pc::Host& host, const HostOptions& options, const std::function<void()>& ended);

}  // namespace hosts
