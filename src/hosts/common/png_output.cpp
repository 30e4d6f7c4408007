#include "hosts/common/png_output.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace hosts {

namespace {

// Writes the PNG into the open file; false with the reason on failure.
bool WriteToFile(std::FILE* file, const render::RgbaFrame& frame, std::string& error) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
  for (std::size_t pixel = 0; pixel < rgb.size() / 3; ++pixel)
    std::memcpy(&rgb[pixel * 3], &frame.pixels[pixel * 4], 3);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(frame.width);
  png.height = static_cast<png_uint_32>(frame.height);
  png.format = PNG_FORMAT_RGB;
  if (png_image_write_to_stdio(&png, file, 0, rgb.data(), 0, nullptr) == 0) {
    error = png.message;
    return false;
  }
  if (std::fflush(file) != 0 || fsync(fileno(file)) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

// The picture goes into a temporary file of its own first, so nobody ever
// reads half a PNG under the final name; it then takes that name in one
// step: rename replaces, link refuses an existing file.
bool WritePng(const std::string& path, const render::RgbaFrame& frame, PngCreation creation, std::string& error) {
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  bool ok = WriteToFile(file, frame, error);
  if (std::fclose(file) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (ok) {
    const int placed = creation == PngCreation::Exclusive ? link(temporary.c_str(), path.c_str())
                                                          : rename(temporary.c_str(), path.c_str());
    if (placed != 0) {
      error = std::strerror(errno);
      ok = false;
    }
  }
  const int savedErrno = errno;
  unlink(temporary.c_str());  // after rename it is gone already
  errno = savedErrno;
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
