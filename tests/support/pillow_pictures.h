// Pillow as the independent reference of the picture tests: pictures it
// writes from given pixels, and any picture file as it decodes it. Runs
// support/pillow_pictures.py through the command runner; a failure of
// Pillow is a test failure with its message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

struct PillowPicture {
  int width = 0;
  int height = 0;
  std::string pixels;   // one palette index a pixel, or 3 bytes (RGB)
  std::string palette;  // 768 bytes of an indexed picture; empty for RGB

  std::uint8_t Index(int x, int y) const { return static_cast<std::uint8_t>(pixels[Offset(x, y)]); }
  // Component c (0 red, 1 green, 2 blue) of the pixel, for RGB pictures.
  std::uint8_t Rgb(int x, int y, int c) const { return static_cast<std::uint8_t>(pixels[Offset(x, y) * 3 + c]); }
  // Component c of palette entry `entry`, at 8 bits.
  std::uint8_t PaletteLevel(int entry, int c) const { return static_cast<std::uint8_t>(palette[entry * 3 + c]); }

 private:
  std::size_t Offset(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

// `file` in palette mode: its indices and its 768-byte palette (a file that
// Pillow reads in another mode fails).
std::optional<PillowPicture> PillowIndexed(const std::filesystem::path& file);
// `file` converted to 8-bit RGB.
std::optional<PillowPicture> PillowRgb(const std::filesystem::path& file);

// A PCX file written by Pillow: `indices` (width * height) with the 768
// bytes of `palette`.
bool PillowWritePcx(int width, int height, const std::string& indices, const std::string& palette,
                    const std::filesystem::path& out);
// A PNG written by Pillow from `rgba` (4 bytes a pixel).
bool PillowWritePng(int width, int height, const std::string& rgba, const std::filesystem::path& out);

}  // namespace testing_support
