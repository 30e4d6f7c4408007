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
// link. On failure says why in `error`; an exclusive write then leaves no
// file behind.
bool WritePng(const std::string& path, const render::RgbaFrame& frame, PngCreation creation, std::string& error);

// Reads a PNG as RGBA (for tests and tools).
bool ReadPng(const std::string& path, render::RgbaFrame& frame, std::string& error);

}  // namespace hosts
