// Where the display's picture lies in the window.
//
// At 4:3 (the default) every mode fills the same picture area, as a 4:3
// monitor shows it: 720x400 text, 320x200 and 640x200 graphics and the
// monochrome adapter's 720x350 alike, so that text and pictures have the
// same size in one window. The area is the largest 4:3 box the window
// holds, 720x540 at scale 1; the mode's pixels are stretched into it by
// nearest neighbour, which is a whole factor on an axis where the area is a
// multiple of the mode (640x200 in 1280x960 doubles each column), and
// repeats some lines or columns once more than others where it is not.
//
// Square pixels (--aspect=square): the text screen 720x400 by the largest
// whole factor that fits, the graphics modes at their 4:3 shape by whole
// factors of 320x240 or 640x480, each centred between black bars. A window
// smaller than the picture at factor 1 shows it shrunk to fit, keeping its
// shape.
#pragma once

#include <cstdint>

#include "hosts/common/host_options.h"
#include "render/pixel_renderer.h"

namespace hosts {

struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

Placement PlaceDisplay(render::PixelSize window, std::uint8_t mode, DisplayAspect aspect);

// The window's size at --scale=N: the 4:3 picture area 720x540 N times, or
// with square pixels the text screen N times.
render::PixelSize WindowSizeAtScale(int scale, DisplayAspect aspect);

// The largest scale from 1 to `largest` whose window fits into `screen`.
int ScaleThatFits(render::PixelSize screen, int largest, DisplayAspect aspect);

// The window a user gets without --scale: at 4:3 the largest 4:3 area within
// 90 % of the usable desktop `screen` (at least 720x540 scaled down to fit);
// with square pixels the text screen at scale 2 when that fits, else 1.
render::PixelSize DefaultWindowSize(render::PixelSize screen, DisplayAspect aspect);

}  // namespace hosts
