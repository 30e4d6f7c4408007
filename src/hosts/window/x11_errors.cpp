#include "hosts/window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace hosts {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previousHandler = nullptr;

// True for an error that only says the window a request was addressed to no
// longer exists: the event or property had nobody to go to.
bool AboutAGoneWindow(const XErrorEvent& error) {
  return error.error_code == BadWindow && (error.request_code == X_SendEvent || error.request_code == X_ChangeProperty);
}

int HandleError(Display* display, XErrorEvent* error) {
  if (AboutAGoneWindow(*error)) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void ForgiveErrorsAboutGoneWindows() {
  // Xlib as SDL's library loaded it; never loaded here for its own sake.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  const auto set = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  if (set != nullptr && previousHandler == nullptr) previousHandler = set(HandleError);
  dlclose(xlib);  // only drops the reference taken by RTLD_NOLOAD
}

}  // namespace hosts
