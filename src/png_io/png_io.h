// PNG pictures through libpng, in memory and in files, for the hosts and the
// tools. Writing takes the pixels as they are; reading converts any PNG into
// the layout asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pngio {

// Eight bits a sample; Indexed is one palette index a pixel.
enum class Layout { Grey, GreyAlpha, Rgb, Rgba, Indexed };

std::size_t BytesPerPixel(Layout layout);

// Pixels to write, row after row with no padding; `palette` holds the RGB
// entries (3 bytes each, at most 256) of an Indexed picture.
struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Layout layout = Layout::Rgba;
  std::span<const std::uint8_t> pixels;
  std::span<const std::uint8_t> palette;
};

// A picture read: the pixels in the layout asked for.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Layout layout = Layout::Rgba;
  std::vector<std::uint8_t> pixels;
};

enum class Compression {
  Small,  // libpng's defaults: filters chosen row by row, zlib's level 6
  // libpng's filters and zlib's level 2: half the compressing time of
  // Small, for 3-4 % more bytes on the sample's VGA pictures
  Quick,
  // No filters and zlib's run-length strategy: for pictures of long rows of
  // one colour (the two colours of a CGA picture), faster than Small and
  // no larger
  Runs,
  Fast,  // no filters and zlib's level 1: for pictures made many times a second
};

// The PNG file of `image`; nothing, with `error` set, when the image does not
// add up (too few pixels, no palette) or libpng fails.
std::optional<std::string> Encode(const Image& image, std::string& error, Compression compression = Compression::Small);

// Any PNG as `layout` (not Indexed). Colours become grey in linear light, and
// a missing alpha reads as opaque.
bool Decode(std::string_view bytes, Layout layout, Picture& picture, std::string& error);
bool ReadFile(const std::string& path, Layout layout, Picture& picture, std::string& error);

enum class Creation {
  Replace,    // a file of that name is overwritten
  Exclusive,  // a file of that name is left alone and the write fails
};

// Writes `image` to `path`, never through a symbolic link and never as half
// a file: readers see the old file or the whole new one, synced to the disk.
// On failure says why in `error` (errno is EEXIST when an exclusive write
// found the name taken) and leaves no file behind.
bool WriteFile(const std::string& path, const Image& image, Creation creation, std::string& error);

}  // namespace pngio
