#include "hosts/window/server_scaling.h"

#include <cstdint>
#include <numeric>

namespace hosts {
namespace {

constexpr std::int64_t kOne = 1 << 16;
// How far inside its source pixel every sample must land: 1/1024 of a
// pixel, room for a server that samples in single-precision floats.
constexpr std::int64_t kMargin = kOne / 1024;

}  // namespace

bool ServerCanScale(int from, const std::vector<int>& indices, AxisTransform& transform) {
  const auto to = static_cast<std::int64_t>(indices.size());
  if (from <= 0 || to <= 0) return false;
  // The centres land at (2x + 1) * from / (2 * to): multiples of 1 / q once
  // reduced. With q even they are odd multiples and never on an edge; with
  // q odd some are, and half a step up puts every one in its middle.
  const std::int64_t q = 2 * to / std::gcd(static_cast<std::int64_t>(from), 2 * to);
  transform.scale = static_cast<int>((from * kOne + to / 2) / to);
  transform.offset = q % 2 == 1 ? static_cast<int>(kOne / (2 * q)) : 0;
  for (std::int64_t x = 0; x < to; ++x) {
    // As pixman computes it: the centre in fixed point times the scale,
    // rounded, plus the offset.
    const std::int64_t centre = (2 * x + 1) * (kOne / 2);
    const std::int64_t at = ((transform.scale * centre + kOne / 2) >> 16) + transform.offset;
    const std::int64_t left = std::int64_t{indices[x]} * kOne;
    if (at - left < kMargin || left + kOne - at < kMargin) return false;
  }
  return true;
}

}  // namespace hosts
