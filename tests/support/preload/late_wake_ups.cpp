// Preloaded into the reader by a window test: a client message that the
// main thread sends (SDL's wake-up of its own event loop, on its second
// connection) is not flushed when SDL flushes it, so the X server gets it
// only with the connection's next flush, when SDL closes it at the end,
// after the window is gone. That is the order a loaded server may take
// them in; with it, every close of the window meets it.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

Display* heldBack = nullptr;  // the connection whose next flush is skipped

bool OnMainThread() { return syscall(SYS_gettid) == getpid(); }

// Xlib's own function: the reader does not link Xlib, SDL's library brings
// it in, so it is looked up there rather than as the next definition.
void* XlibFunction(const char* name) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  return xlib != nullptr ? dlsym(xlib, name) : nullptr;
}

}  // namespace

extern "C" Status XSendEvent(Display* display, Window window, Bool propagate, long mask, XEvent* event) {
  using Function = Status (*)(Display*, Window, Bool, long, XEvent*);
  static const auto xlib = reinterpret_cast<Function>(XlibFunction("XSendEvent"));
  if (OnMainThread() && event->type == ClientMessage) heldBack = display;
  return xlib(display, window, propagate, mask, event);
}

extern "C" int XFlush(Display* display) {
  using Function = int (*)(Display*);
  static const auto xlib = reinterpret_cast<Function>(XlibFunction("XFlush"));
  if (OnMainThread() && display == heldBack) {
    heldBack = nullptr;
    return 1;
  }
  return xlib(display);
}
