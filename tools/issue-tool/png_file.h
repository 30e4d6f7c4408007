// PNG files through libpng's simplified interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, row after row
};

// Any PNG as 8-bit RGBA; on failure `error` says why.
bool ReadPng(const std::string& path, RgbaImage& image, std::string& error);
// An 8-bit indexed PNG with a palette of 256 entries (768 bytes).
bool WriteIndexedPng(const std::string& path, std::uint32_t width, std::uint32_t height, const std::uint8_t* indices,
                     const std::uint8_t* palette, std::string& error);
