// A checksum of what a frame shows, for the hosts' frame logs and hooks.
#pragma once

#include <cstdint>

#include "render/graphics_frame.h"

namespace hosts {

// 64-bit FNV-1a over the frame's pixels as 32-bit words (RGBA,
// little-endian).
std::uint64_t FrameChecksum(const render::RgbaFrame& frame);

}  // namespace hosts
