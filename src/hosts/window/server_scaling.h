// Which part of the nearest-neighbour stretch the X server may do. XRender
// scales a picture by a transform in 16.16 fixed point and samples the
// nearest pixel; on an axis where that gives exactly the window's own
// mapping (nearest_scale.h) with a margin to spare, the server stretches the
// mode's own pixels; on any other axis the client stretches and the server
// copies.
#pragma once

#include <vector>

namespace hosts {

// An axis's transform: source = (scale * (destination + 0.5) + offset)
// in 16.16 fixed point, destination pixel centres to source coordinates.
struct AxisTransform {
  int scale = 1 << 16;
  int offset = 0;
};

// The transform for `from` source pixels onto `indices.size()` destination
// pixels whose source indices (the window's mapping) are `indices`: true
// when every destination pixel's centre lands well inside its own source
// pixel, so that no server's rounding picks another; false where the
// fixed-point error comes too near a pixel's edge.
bool ServerCanScale(int from, const std::vector<int>& indices, AxisTransform& transform);

}  // namespace hosts
