/*
 * Unpacks a picture file's bits into a full-size pixel array: bit 9 is byte 1, mask 0x40, and sets
 * pixels[9].
 */
#include "cga_file.h"

#include <algorithm>

std::vector<std::uint8_t> CgaPixels(const std::string& file) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCgaWidth) * kCgaLines, 0);
  const std::size_t bytes = std::min(file.size(), static_cast<std::size_t>(kPictureBytes));
  for (std::size_t i = 0; i < bytes * 8; ++i)
    if (static_cast<std::uint8_t>(file[i / 8]) & (0x80 >> (i % 8))) pixels[i] = 255;
  return pixels;
}
