/*
 * Asks SDL for the native handles behind a window and passes on the X11 pair.
 */
#include "hosts/window/x11_window.h"

#include <SDL2/SDL_syswm.h>

namespace hosts {

std::optional<X11Window> X11WindowOf(const SdlLibrary& sdl, SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info{};
  // SDL needs the caller's version in the structure before it fills in the rest.
  SDL_VERSION(&info.version);
  if (sdl.GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Window{info.info.x11.display, info.info.x11.window};
#else
  (void)sdl;
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace hosts
