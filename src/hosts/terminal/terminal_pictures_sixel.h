// Pictures as sixel images. The PC's pictures have at most 256 colours, so
// the palette indices become the sixel colour registers as they are: the
// image is scaled and encoded once per picture, and each new palette only
// sends new register colours in front of the same bands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_pictures_place.h"
#include "render/graphics_frame.h"

namespace hosts {

class SixelPicture {
 public:
  // The bytes of the image of `frame` at `place`'s pixel size.
  std::string Render(const render::IndexedFrame& frame, const PicturePlace& place);

 private:
  void Encode(const render::IndexedFrame& frame, const PicturePlace& place);

  std::vector<std::uint8_t> indices_;
  int width_ = 0, height_ = 0;
  std::string bands_;
  std::vector<bool> used_;
};

}  // namespace hosts
