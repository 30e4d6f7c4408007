// A real X display for tests: an Xvfb server of its own on a free display
// number, its windows found, closed and typed into as a person would, and
// its screen read back through ImageMagick's import.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/graphics_frame.h"

namespace testing_support {

class XvfbDisplay {
 public:
  // Xvfb, xdotool and import are installed.
  static bool Available();

  // `extra` are more of Xvfb's options (-extension RENDER).
  XvfbDisplay(int width = 1600, int height = 1000, const std::vector<std::string>& extra = {});
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool Started() const { return !name_.empty(); }
  // Starts openbox on the display, as a desktop has a window manager that
  // frames, places and names windows; false when it did not come up.
  static bool WindowManagerAvailable();
  bool StartWindowManager();
  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // The program's top-level window whose title contains `title` (beneath
  // the window manager's frame, if any), polled for at most `seconds`; 0
  // when none came.
  unsigned long WaitForWindow(const std::string& title, double seconds = 10);
  std::string WindowTitle(unsigned long window);
  Geometry WindowGeometry(unsigned long window);
  // Asks the window to close, as a window manager's close button does
  // (WM_DELETE_WINDOW).
  void CloseWindow(unsigned long window);
  // Key names as xdotool knows them ("Return", "Down", "Escape", "F12").
  void SendKeys(unsigned long window, const std::vector<std::string>& keys);
  // The CLIPBOARD selection as UTF-8 text, asked of its owner as any
  // program pasting it would; empty when nobody answers within `seconds`.
  std::string ClipboardText(double seconds = 5);
  // Asks for the CLIPBOARD selection and goes away at once, its window
  // destroyed before the owner can answer, as a paste that was cancelled.
  void AskForClipboardAndLeave();
  // The whole screen, read by `import -window root`.
  render::RgbaFrame Screenshot(const std::filesystem::path& scratchFolder);
  // A part of the screen straight from the server (XGetImage): fast enough
  // to catch the frames of a fade one by one.
  render::RgbaFrame Grab(const Geometry& area);

 private:
  unsigned long FindWindow(unsigned long parent, const std::string& title, int depth);

  pid_t pid_ = -1;
  pid_t windowManager_ = -1;
  std::string name_;
  void* display_ = nullptr;  // Display*
};

// A child process with its own environment additions; killed when still
// running at destruction.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::filesystem::path& folder, const std::filesystem::path& errorFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits at most `seconds` for the end; false if it still runs. `exitCode`
  // is 128 + the signal when a signal ended it.
  bool Wait(double seconds, int& exitCode);

 private:
  pid_t pid_ = -1;
};

}  // namespace testing_support
