// The window host: the VGA screen in a window of its own (SDL2), pixel for
// pixel through the pixel renderer.
//
// Two threads. The main thread runs the window's event loop: it draws the
// display, reads keys and sleeps until an event, a due frame or the next
// change of the blink phase. The program runs on a thread of its own; it
// hands the host a copy of the display whenever the display may have
// changed (a key wait, a retrace, a mode set), and blocks in its key read
// until the event loop passes a key on.
#pragma once

#include "hosts/common/host_options.h"

namespace hosts {

// Runs the program in a window; returns the exit code (0 when the window is
// closed).
int RunWindow(const HostOptions& options, const char* programName);

}  // namespace hosts
