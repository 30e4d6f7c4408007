/*
 * Hashes the pixel bytes in groups of four, reading nothing else of the frame, so the same pixels
 * in another shape give the same checksum.
 */
#include "hosts/common/frame_checksum.h"

#include <cstddef>
#include <cstring>

namespace hosts {

std::uint64_t FrameChecksum(const render::RgbaFrame& frame) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const std::vector<std::uint8_t>& pixels = frame.pixels;
  for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
    std::uint32_t word;
    std::memcpy(&word, pixels.data() + i, sizeof word);
    hash = (hash ^ word) * 0x100000001b3ull;
  }
  return hash;
}

}  // namespace hosts
