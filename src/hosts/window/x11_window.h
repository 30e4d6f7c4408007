// The X11 window under an SDL window, for drawing on it with Xlib.
#pragma once

#include "hosts/window/sdl_library.h"

namespace hosts {

struct X11Window {
  void* display = nullptr;  // Xlib's Display*
  unsigned long window = 0;
};

// The Display and Window of `window` where SDL shows it through its X11
// driver; nothing on any other (Wayland, the console).
std::optional<X11Window> X11WindowOf(const SdlLibrary& sdl, SDL_Window* window);

}  // namespace hosts
