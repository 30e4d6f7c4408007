// Nearest-neighbour scaling of the renderer's RGBA pictures to the window's
// picture area. A destination pixel shows the source pixel under its centre:
// column ((2x + 1) * sourceWidth) / (2 * areaWidth), and so for rows. A
// whole factor thus repeats each pixel exactly that many times; any other
// repeats some once more than others.
#pragma once

#include <cstdint>
#include <vector>

#include "render/graphics_frame.h"
#include "render/pixel_renderer.h"

namespace hosts {

struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// For each destination column and row, the source column and row it shows.
struct ScaleMap {
  render::PixelSize from;
  render::PixelSize to;
  std::vector<int> columns;
  std::vector<int> rows;
};
ScaleMap MakeScaleMap(render::PixelSize from, render::PixelSize to);

// The destination pixels that show some pixel of the source box `changed`.
PixelBox DestinationOf(const ScaleMap& map, const PixelBox& changed);

// Where the destination's pixels go: 32 bits each, the colour components at
// these bit shifts (as the window surface's format has them), `pitch` bytes
// a row, (0, 0) at `pixels`.
struct PixelTarget {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int redShift = 0;
  int greenShift = 8;
  int blueShift = 16;
};

// Writes the destination pixels of `box` (destination coordinates) from
// `source`, whose size is the map's `from`.
void WriteScaled(const render::RgbaFrame& source, const ScaleMap& map, const PixelBox& box, const PixelTarget& target);

// The whole of `source` scaled to `to`, as RGBA.
render::RgbaFrame ScaleNearest(const render::RgbaFrame& source, render::PixelSize to);

}  // namespace hosts
