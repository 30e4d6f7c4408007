/*
 * Converts between the renderer's RGBA frames and the images of pngio, which does the file work
 * and reports errors.
 */
#include "hosts/common/png_output.h"

#include <cstring>
#include <vector>

#include "png_io/png_io.h"

namespace hosts {

// The frames are opaque: their PNG files keep red, green and blue.
bool WritePng(const std::string& path, const render::RgbaFrame& frame, PngCreation creation, std::string& error) {
  // Widened to size_t before multiplying, so a large frame does not overflow int.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
  // Pixel 2 is copied from bytes 8 to 10 into bytes 6 to 8; byte 11, the alpha, is dropped.
  for (std::size_t pixel = 0; pixel < rgb.size() / 3; ++pixel)
    std::memcpy(&rgb[pixel * 3], &frame.pixels[pixel * 4], 3);
  const pngio::Image image{
      static_cast<std::uint32_t>(frame.width), static_cast<std::uint32_t>(frame.height), pngio::Layout::Rgb, rgb, {}};
  return pngio::WriteFile(
      path, image, creation == PngCreation::Exclusive ? pngio::Creation::Exclusive : pngio::Creation::Replace, error);
}

bool ReadPng(const std::string& path, render::RgbaFrame& frame, std::string& error) {
  pngio::Picture picture;
  // On failure `frame` is left untouched.
  if (!pngio::ReadFile(path, pngio::Layout::Rgba, picture, error)) return false;
  frame.width = static_cast<int>(picture.width);
  frame.height = static_cast<int>(picture.height);
  frame.pixels = std::move(picture.pixels);
  return true;
}

}  // namespace hosts
