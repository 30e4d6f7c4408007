/*
 * Reads and writes whole PNG files through a png_image control structure, whose version must be
 * set before the first libpng call. Failures return false with libpng's message.
 */
#include "png_file.h"

#include <png.h>

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  image.width = png.width;
  image.height = png.height;
  // PNG_IMAGE_SIZE depends on the format, so that is set first: at 4 bytes a pixel, 320 x 200
  // needs 256000 bytes.
  image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

bool WriteIndexedPng(const std::string& path, std::uint32_t width, std::uint32_t height, const std::uint8_t* indices,
                     const std::uint8_t* palette, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = width;
  png.height = height;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = 256;
  // The row stride counts bytes, which equals the width at one index per pixel.
  if (png_image_write_to_file(&png, path.c_str(), 0, indices, static_cast<png_int_32>(width), palette) == 0) {
    error = png.message;
    return false;
  }
  return true;
}
