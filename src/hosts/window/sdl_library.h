// SDL2, loaded when the window host starts rather than linked: the terminal
// and headless hosts never map it, nor the fifty or so libraries it needs
// (X11, Wayland, PulseAudio, D-Bus...), which would double their memory.
// Only SDL's headers are needed to build; the functions the window host
// calls come from the library through this table.
#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <string>

struct SDL_SysWMinfo;

namespace hosts {

// Every SDL function the window host calls, without its "SDL_" prefix.
// (SDL_BlitScaled is a macro for SDL_UpperBlitScaled.)
#define READER_SDL_FUNCTIONS(X)     \
  X(CreateRGBSurfaceWithFormatFrom) \
  X(CreateWindow)                   \
  X(DestroyWindow)                  \
  X(FillRect)                       \
  X(FreeSurface)                    \
  X(GetDisplayUsableBounds)         \
  X(GetError)                       \
  X(GetWindowFlags)                 \
  X(GetWindowSize)                  \
  X(GetWindowSurface)               \
  X(Init)                           \
  X(MapRGB)                         \
  X(PollEvent)                      \
  X(PushEvent)                      \
  X(Quit)                           \
  X(RegisterEvents)                 \
  X(SetClipboardText)               \
  X(SetHint)                        \
  X(SetSurfaceBlendMode)            \
  X(SetWindowFullscreen)            \
  X(SetWindowIcon)                  \
  X(SetWindowTitle)                 \
  X(StartTextInput)                 \
  X(UpdateWindowSurface)            \
  X(UpdateWindowSurfaceRects)       \
  X(UpperBlitScaled)                \
  X(WaitEvent)                      \
  X(WaitEventTimeout)

struct SdlLibrary {
#define READER_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  READER_SDL_FUNCTIONS(READER_SDL_POINTER)
#undef READER_SDL_POINTER
  // Declared in SDL_syswm.h, which brings Xlib's macros along (None, Bool):
  // only x11_window.cpp includes it.
  SDL_bool (*GetWindowWMInfo)(SDL_Window*, ::SDL_SysWMinfo*) = nullptr;
};

// The shared library of SDL2's stable interface, found as the system finds
// any library (never in the issue folder or the current one).
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Loads `libraryName` and looks up every function of the table. Nothing,
// with `error` saying why, when the library cannot be loaded or lacks one of
// them. A loaded library stays loaded for the rest of the process.
std::optional<SdlLibrary> LoadSdlLibrary(const char* libraryName, std::string& error);

}  // namespace hosts
