// RGBA pictures of the renderer written out as PNG files (libpng).
#pragma once

#include <string>

#include "render/graphics_frame.h"

namespace hosts {

enum class PngCreation {
  Replace,    // a file of that name is overwritten
  Exclusive,  // a file of that name is left alone and the write fails
};

// Writes `frame` as an 8-bit RGB PNG to `path`, never through a symbolic
// link and never as half a file: readers see the old file or the whole new
// one. On failure says why in `error` (errno is EEXIST when an exclusive
// write found the name taken) and leaves no file behind.
bool WritePng(const std::string& path, const render::RgbaFrame& frame, PngCreation creation, std::string& error);

// Reads a PNG as RGBA (for tests and tools).
bool ReadPng(const std::string& path, render::RgbaFrame& frame, std::string& error);

}  // namespace hosts
