// Where the display's picture lies in the window: scaled by the largest
// whole factor that fits, at the display's 4:3 shape for the graphics modes,
// centred between black bars. A window smaller than the picture at factor 1
// shows it shrunk to fit, keeping its shape.
#pragma once

#include <cstdint>

#include "render/pixel_renderer.h"

namespace hosts {

struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

Placement PlaceDisplay(render::PixelSize window, std::uint8_t mode);

// The window's size at --scale=N: the text screen N times.
render::PixelSize WindowSizeAtScale(int scale);

// The largest scale from 1 to `largest` whose window fits into `screen`.
int ScaleThatFits(render::PixelSize screen, int largest);

}  // namespace hosts
