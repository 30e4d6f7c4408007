// Which of SDL's video drivers the window may use. Left to itself, SDL falls
// back to drivers that draw into memory (offscreen, dummy) where it finds no
// display: the reader would run where nobody sees it and never end.
#pragma once

#include <string>

namespace hosts {

// What the environment says about the displays there may be.
struct DisplayEnvironment {
  const char* display = nullptr;         // DISPLAY (X11)
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* runtimeDir = nullptr;      // XDG_RUNTIME_DIR, where a Wayland server's socket lies
};

// The drivers to try, in SDL's order, when the user named none in
// SDL_VIDEODRIVER: those that show a window to somebody. X11 where DISPLAY
// is set; Wayland where a socket may be found (without one, its library only
// prints an error line); the Linux console's KMS/DRM always.
std::string DisplayDrivers(const DisplayEnvironment& environment);

// Why none of them could open a display: "DISPLAY is not set", for the one
// line on stderr.
std::string WhyNoDisplay(const DisplayEnvironment& environment);

}  // namespace hosts
