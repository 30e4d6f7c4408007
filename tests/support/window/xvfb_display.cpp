/*
 * Owns an X server process and, on request, a window manager on it, and reaches them by two
 * routes: an Xlib connection finds, measures, closes and reads windows, while shell commands send
 * keys and take full screenshots. The constructor has to have connected, which Started tells,
 * before a method uses display_, and the window manager has to be ready before a program maps a
 * window it should frame. ChildProcess starts the program under test by the same fork and exec
 * pattern, in which exit code 127 means that the exec failed.
 */
#include "support/window/xvfb_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "hosts/common/png_output.h"

namespace testing_support {
namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Builds the null-terminated argv that execvp wants. The pointers lead into the strings of
// `words`, which must stay alive and unchanged while they are used.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // A quote cannot be escaped inside single quotes, so the quoting is closed, an escaped quote
  // added and the quoting reopened: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A window can go away between listing it and asking about it (SDL makes and
// drops helper windows at start-up). Xlib's default handler ends the process on
// such an error; the tests only need the failed call to fail.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool XvfbDisplay::Available() { return OnPath("Xvfb") && OnPath("xdotool") && OnPath("import"); }

XvfbDisplay::XvfbDisplay(int width, int height, const std::vector<std::string>& extra) {
  int pipeFds[2];
  // Close-on-exec keeps the pipe's original descriptors out of the executed Xvfb, which gets
  // descriptor 3 for its answer. Without a pipe name_ stays empty, and Started is false.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // Xvfb picks a free display number and writes it to the pipe.
    dup2(pipeFds[1], 3);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    // The default size gives the screen "1600x1000x24"; Grab's colour shifts count on that depth.
    // With -noreset the server keeps its state when its last client leaves.
    std::vector<std::string> words = {
        "Xvfb",      "-displayfd", "3",
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp",        "-noreset"};
    words.insert(words.end(), extra.begin(), extra.end());
    execvp("Xvfb", Pointers(words).data());
    // _exit skips the exit handlers and stdio buffers that the child copied from the test process.
    _exit(127);
  }
  // The parent's own write end has to go, or the read below would never see the end of the pipe if
  // Xvfb died without answering.
  close(pipeFds[1]);
  std::string number;
  char c = 0;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  // The answer "7" and a line end make the name ":7"; an end of file with no digits means the
  // server did not start.
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) name_.clear();
  // The handler holds for the whole process, not for this connection alone.
  XSetErrorHandler(IgnoreXError);
}

bool XvfbDisplay::WindowManagerAvailable() { return OnPath("openbox") && OnPath("xprop"); }

bool XvfbDisplay::StartWindowManager() {
  windowManager_ = fork();
  if (windowManager_ == 0) {
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    // This runs after the fork, so the test process keeps its own DISPLAY.
    setenv("DISPLAY", name_.c_str(), 1);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  // openbox names itself on the root window early in its start, and drops
  // the windows mapped before it has loaded its theme (they stay unmapped,
  // and SDL waits for its window's mapping for ever): it is ready once it
  // names its theme too.
  const Atom theme = XInternAtom(X(display_), "_OB_THEME", False);
  // A minute: on a loaded machine openbox's start (fonts, theme) is slow.
  for (int attempt = 0; attempt < 1200; ++attempt) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Asking for a property that is not there still returns Success, with no items, so the count
    // has to be tested too.
    const bool named = XGetWindowProperty(X(display_), DefaultRootWindow(X(display_)), theme, 0, 64, False,
                                          AnyPropertyType, &type, &format, &count, &left, &data) == Success &&
                       count > 0;
    if (data != nullptr) XFree(data);
    if (named) return true;
    Sleep(0.05);
  }
  return false;
}

// The connection is closed while the server still runs, because Xlib ends the process when it
// finds its server gone. The pid tests matter as well: kill with -1 would signal every process it
// may.
XvfbDisplay::~XvfbDisplay() {
  if (windowManager_ > 0) {
    kill(windowManager_, SIGTERM);
    waitpid(windowManager_, nullptr, 0);
  }
  if (display_ != nullptr) XCloseDisplay(X(display_));
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string XvfbDisplay::WindowTitle(unsigned long window) {
  char* name = nullptr;
  std::string title;
  XTextProperty property{};
  if (XGetWMName(X(display_), window, &property) != 0 && property.value != nullptr) {
    // The length comes from nitems, so the bytes need no terminating zero.
    title.assign(reinterpret_cast<char*>(property.value), property.nitems);
    XFree(property.value);
  } else if (XFetchName(X(display_), window, &name) != 0 && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

// The viewable window beneath `parent` (its frame's children too, two
// levels down) whose title contains `title`; 0 when there is none.
unsigned long XvfbDisplay::FindWindow(unsigned long parent, const std::string& title, int depth) {
  Window root = 0, itsParent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // Zero here means that `parent` itself has gone, which counts as nothing found.
  if (XQueryTree(X(display_), parent, &root, &itsParent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(X(display_), children[i], &attributes) == 0 || attributes.map_state != IsViewable)
      continue;
    // A match ends the search before its children are looked at. Called on the root with depth 2,
    // this tests the root's children at 2, theirs at 1 and the next level at 0, where it stops
    // descending.
    if (WindowTitle(children[i]).find(title) != std::string::npos)
      found = children[i];
    else if (depth > 0)
      found = FindWindow(children[i], title, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

unsigned long XvfbDisplay::WaitForWindow(const std::string& title, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (const unsigned long found = FindWindow(DefaultRootWindow(X(display_)), title, 2)) return found;
    Sleep(0.05);
  }
  return 0;
}

XvfbDisplay::Geometry XvfbDisplay::WindowGeometry(unsigned long window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(X(display_), window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  // The attributes' own x and y are relative to the parent, which may be the window manager's
  // frame, so the window's corner is translated to root coordinates.
  XTranslateCoordinates(X(display_), window, DefaultRootWindow(X(display_)), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

void XvfbDisplay::CloseWindow(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(X(display_), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(X(display_), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window. That program
  // decides what to do, so the window may still be there on return.
  XSendEvent(X(display_), window, False, NoEventMask, &event);
  // Xlib queues requests, and nothing else here would send them before the method returns.
  XFlush(X(display_));
}

void XvfbDisplay::SendKeys(unsigned long window, const std::vector<std::string>& keys) {
  std::string command = "DISPLAY=" + name_ + " xdotool key --window " + std::to_string(window);
  for (const std::string& key : keys) command += " " + Quote(key);
  (void)std::system(command.c_str());
}

std::string XvfbDisplay::ClipboardText(double seconds) {
  Display* x = X(display_);
  const Window requestor = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  const Atom property = XInternAtom(x, "READER_TEST_PASTE", False);
  // The owner is to store the text as a property on the requestor window and then report it with a
  // SelectionNotify event.
  XConvertSelection(x, clipboard, utf8, property, requestor, CurrentTime);
  XFlush(x);
  std::string text;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    XEvent event{};
    // This check does not block, so the deadline holds, and it takes only this window's event,
    // leaving others queued.
    if (XCheckTypedWindowEvent(x, requestor, SelectionNotify, &event) == 0) {
      Sleep(0.02);
      continue;
    }
    // None means that there is no owner or that it refused, so waiting longer would bring nothing.
    if (event.xselection.property == None) break;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // The length counts four-byte units, so up to 4 MiB are read; True deletes the property once
    // it has been read whole.
    if (XGetWindowProperty(x, requestor, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &left,
                           &data) == Success &&
        data != nullptr) {
      text.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    break;
  }
  XDestroyWindow(x, requestor);
  return text;
}

void XvfbDisplay::AskForClipboardAndLeave() {
  Display* x = X(display_);
  const Window requestor = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(x, XInternAtom(x, "CLIPBOARD", False), XInternAtom(x, "UTF8_STRING", False),
                    XInternAtom(x, "READER_TEST_PASTE", False), requestor, CurrentTime);
  XDestroyWindow(x, requestor);
  // XSync waits until the server has handled both requests, where a flush would only send them.
  XSync(x, False);
}

render::RgbaFrame XvfbDisplay::Screenshot(const std::filesystem::path& scratchFolder) {
  const std::filesystem::path file = scratchFolder / "x-screen.png";
  // Removing the earlier picture ensures that what is read below comes from this call.
  std::filesystem::remove(file);
  const std::string command = "DISPLAY=" + name_ + " import -window root " + Quote("png:" + file.string());
  render::RgbaFrame frame;
  std::string error;
  if (std::system(command.c_str()) == 0) hosts::ReadPng(file.string(), frame, error);
  return frame;
}

render::RgbaFrame XvfbDisplay::Grab(const Geometry& area) {
  render::RgbaFrame frame;
  Display* x = X(display_);
  // The area must lie on the screen; otherwise the server reports an error, which IgnoreXError
  // swallows, and the image is null.
  XImage* image = XGetImage(x, DefaultRootWindow(x), area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return frame;
  frame.width = area.width;
  frame.height = area.height;
  frame.pixels.resize(static_cast<std::size_t>(area.width) * area.height * 4);
  std::size_t at = 0;
  for (int y = 0; y < area.height; ++y)
    for (int column = 0; column < area.width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, y);
      // The shifts fit red, green and blue in the low three bytes: 0x336699 gives 0x33, 0x66 and
      // 0x99. Alpha is set to opaque.
      frame.pixels[at++] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
      frame.pixels[at++] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
      frame.pixels[at++] = static_cast<std::uint8_t>(pixel & image->blue_mask);
      frame.pixels[at++] = 255;
    }
  XDestroyImage(image);
  return frame;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           const std::filesystem::path& folder, const std::filesystem::path& errorFile) {
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    // Opened after the chdir, so a relative path counts from `folder`. If it cannot be opened,
    // standard error stays the test's own.
    const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (error >= 0) dup2(error, STDERR_FILENO);
    // putenv keeps the pointer instead of copying; the strings live on in the child until the
    // exec. A later setting replaces an earlier one of the same name.
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<std::string> words = arguments;
    execvp(words[0].c_str(), Pointers(words).data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  int status = 0;
  // Zero means still running. A child that had already ended is reaped by this very call.
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

bool ChildProcess::Wait(double seconds, int& exitCode) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // A child ended by SIGKILL, signal 9, gives 137.
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // The pid is free for reuse once reaped, so forgetting it keeps the destructor from
      // signalling a stranger.
      pid_ = -1;
      return true;
    }
    // The deadline is tested after the child, so even zero seconds gives one look.
    if (std::chrono::steady_clock::now() >= until) return false;
    Sleep(0.02);
  }
}

}  // namespace testing_support
