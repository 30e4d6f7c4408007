/*
 * Turns the display variables into SDL's comma-separated driver list and, after a failure, into
 * its reason; an empty variable counts as unset.
 */
#include "hosts/window/video_driver.h"

namespace hosts {
namespace {

bool Set(const char* variable) { return variable != nullptr && *variable != '\0'; }

}  // namespace

std::string DisplayDrivers(const DisplayEnvironment& environment) {
  std::string drivers;
  if (Set(environment.display)) drivers += "x11,";
  // Without WAYLAND_DISPLAY, Wayland clients try the socket wayland-0 in the runtime folder.
  if (Set(environment.waylandDisplay) || Set(environment.runtimeDir)) drivers += "wayland,";
  return drivers + "kmsdrm";
}

std::string WhyNoDisplay(const DisplayEnvironment& environment) {
  // With DISPLAY set, only it is named, even if Wayland was listed too.
  if (Set(environment.display)) return "cannot open DISPLAY=" + std::string(environment.display);
  if (Set(environment.waylandDisplay)) return "DISPLAY is not set, and WAYLAND_DISPLAY cannot be opened";
  return "DISPLAY is not set";
}

}  // namespace hosts
