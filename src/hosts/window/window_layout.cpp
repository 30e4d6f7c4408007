/*
 * Fits the display's shape into a window by integer arithmetic, and picks the opening window's
 * scale from the text screen's shape, both as render::DisplayAspectSize gives them.
 */
#include "hosts/window/window_layout.h"

#include <algorithm>

namespace hosts {

Placement PlaceDisplay(render::PixelSize window, std::uint8_t mode) {
  const render::PixelSize shape = render::DisplayAspectSize(mode);
  // Division rounds down: a 720x400 shape in a 1500x900 window gets min(2, 2) = 2, so 1440x800 at
  // x 30, y 50.
  const int factor = std::min(window.width / shape.width, window.height / shape.height);
  Placement placement;
  if (factor >= 1) {
    placement.width = shape.width * factor;
    placement.height = shape.height * factor;
  } else if (window.width * shape.height < window.height * shape.width) {
    // Here the width is the tighter limit: the same shape in 360x400 becomes 360x200. At least one
    // pixel remains each way.
    placement.width = std::max(window.width, 1);
    placement.height = std::max(window.width * shape.height / shape.width, 1);
  } else {
    placement.height = std::max(window.height, 1);
    placement.width = std::max(window.height * shape.width / shape.height, 1);
  }
  placement.x = (window.width - placement.width) / 2;
  placement.y = (window.height - placement.height) / 2;
  return placement;
}

render::PixelSize WindowSizeAtScale(int scale) {
  const render::PixelSize text = render::DisplayAspectSize(0x03);
  return {text.width * scale, text.height * scale};
}

// Answers 1 even when that does not fit.
int ScaleThatFits(render::PixelSize screen, int largest) {
  int scale = 1;
  for (int candidate = 2; candidate <= largest; ++candidate) {
    const render::PixelSize size = WindowSizeAtScale(candidate);
    if (size.width <= screen.width && size.height <= screen.height) scale = candidate;
  }
  return scale;
}

}  // namespace hosts
