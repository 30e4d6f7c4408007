// PNG output in a build without libpng (the WebAssembly build): every
// write and read fails and says so.
#include <cerrno>

#include "hosts/common/png_output.h"

namespace hosts {

bool WritePng(const std::string&, const render::RgbaFrame&, PngCreation, std::string& error) {
  errno = ENOSYS;
  error = "PNG files are not part of this build";
  return false;
}

bool ReadPng(const std::string&, render::RgbaFrame&, std::string& error) {
  error = "PNG files are not part of this build";
  return false;
}

}  // namespace hosts
