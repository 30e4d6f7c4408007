#include "hosts/common/png_output.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace hosts {

bool WritePng(const std::string& path, const render::RgbaFrame& frame, PngCreation creation, std::string& error) {
  const int flags =
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (creation == PngCreation::Exclusive ? O_EXCL : O_TRUNC);
  const int fd = open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    close(fd);
    if (creation == PngCreation::Exclusive) unlink(path.c_str());
    return false;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
  for (std::size_t pixel = 0; pixel < rgb.size() / 3; ++pixel)
    std::memcpy(&rgb[pixel * 3], &frame.pixels[pixel * 4], 3);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(frame.width);
  png.height = static_cast<png_uint_32>(frame.height);
  png.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_stdio(&png, file, 0, rgb.data(), 0, nullptr) != 0;
  if (!ok) error = png.message;
  if (std::fflush(file) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (std::fclose(file) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!ok && creation == PngCreation::Exclusive) unlink(path.c_str());
  return ok;
}

bool ReadPng(const std::string& path, render::RgbaFrame& frame, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  frame.width = static_cast<int>(png.width);
  frame.height = static_cast<int>(png.height);
  frame.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (png_image_finish_read(&png, nullptr, frame.pixels.data(), 0, nullptr) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace hosts
