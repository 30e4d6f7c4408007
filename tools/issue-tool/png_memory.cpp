/*
 * Encodes pixels as PNG bytes in a string. The two public functions differ only in the format they
 * describe; both pass through Encode, and an empty optional means that libpng failed.
 */
#include "png_memory.h"

#include <png.h>

namespace {

// The first call has no buffer and only asks for the size; the second fills the string and sets
// size to the bytes really written, to which the string is then cut.
std::optional<std::string> Encode(png_image& image, const std::uint8_t* pixels, const void* colormap) {
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) return std::nullopt;
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colormap)) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::optional<std::string> IndexedPng(std::uint32_t width, std::uint32_t height, const std::uint8_t* indices,
                                      const std::uint8_t* palette) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  return Encode(image, indices, palette);
}

std::optional<std::string> GreyPng(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_GRAY;
  return Encode(image, pixels, nullptr);
}
