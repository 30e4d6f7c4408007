/*
 * Computes the rectangle the picture takes in the window, and the sizes a window can open with.
 * Square pixels are scaled by a whole factor, with Fit as the fallback when not even factor 1 has
 * room; 4:3 goes straight to Fit. It is integer arithmetic without any state, and divisions round
 * down.
 */
#include "hosts/window/window_layout.h"

#include <algorithm>

namespace hosts {
namespace {

constexpr render::PixelSize kFourThreeArea = {720, 540};

// The largest box of `shape` within `window`, centred.
Placement Fit(render::PixelSize window, render::PixelSize shape) {
  Placement placement;
  // Compares the two ratios by cross-multiplying, which needs no fractions. For a 1000x600 window
  // and a 720x540 shape, 540000 is not below 432000, so the height limits: the width is 600 * 720
  // / 540 = 800 and x is 100.
  if (window.width * shape.height < window.height * shape.width) {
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

Placement PlaceSquare(render::PixelSize window, std::uint8_t mode) {
  const render::PixelSize shape = render::DisplayAspectSize(mode);
  // A 1500x1000 window and a 720x400 shape give min(2, 2) = 2, so 1440x800 at 30, 100.
  const int factor = std::min(window.width / shape.width, window.height / shape.height);
  if (factor < 1) return Fit(window, shape);
  Placement placement;
  placement.width = shape.width * factor;
  placement.height = shape.height * factor;
  placement.x = (window.width - placement.width) / 2;
  placement.y = (window.height - placement.height) / 2;
  return placement;
}

}  // namespace

Placement PlaceDisplay(render::PixelSize window, std::uint8_t mode, DisplayAspect aspect) {
  if (aspect == DisplayAspect::Square) return PlaceSquare(window, mode);
  return Fit(window, kFourThreeArea);
}

render::PixelSize WindowSizeAtScale(int scale, DisplayAspect aspect) {
  const render::PixelSize unit = aspect == DisplayAspect::Square ? render::DisplayAspectSize(0x03) : kFourThreeArea;
  return {unit.width * scale, unit.height * scale};
}

int ScaleThatFits(render::PixelSize screen, int largest, DisplayAspect aspect) {
  // Stays 1 even when scale 1 itself is too large for the screen.
  int scale = 1;
  for (int candidate = 2; candidate <= largest; ++candidate) {
    const render::PixelSize size = WindowSizeAtScale(candidate, aspect);
    if (size.width <= screen.width && size.height <= screen.height) scale = candidate;
  }
  return scale;
}

render::PixelSize DefaultWindowSize(render::PixelSize screen, DisplayAspect aspect) {
  if (aspect == DisplayAspect::Square) return WindowSizeAtScale(ScaleThatFits(screen, 2, aspect), aspect);
  // A 1920x1080 screen leaves 1728x972; min(432, 324) = 324 steps then make 1296x972.
  const render::PixelSize within = {screen.width * 9 / 10, screen.height * 9 / 10};
  // Whole steps of 4 x 3, so that the area is exactly 4:3.
  const int steps = std::max(std::min(within.width / 4, within.height / 3), 1);
  return {steps * 4, steps * 3};
}

}  // namespace hosts
