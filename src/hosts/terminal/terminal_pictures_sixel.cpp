#include "hosts/terminal/terminal_pictures_sixel.h"

#include <algorithm>
#include <array>

namespace hosts {
namespace {

// Appends `count` times the sixel `bits`, as a repeat where that is shorter.
void AppendRun(std::string& out, std::uint8_t bits, int count) {
  const char sixel = static_cast<char>('?' + bits);
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

int Percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

}  // namespace

void SixelPicture::Encode(const render::IndexedFrame& frame, const PicturePlace& place) {
  indices_ = frame.indices;
  width_ = place.pixelWidth;
  height_ = place.pixelHeight;
  used_.assign(256, false);
  bands_.clear();
  std::vector<int> sourceX(static_cast<std::size_t>(width_));
  for (int x = 0; x < width_; ++x) sourceX[static_cast<std::size_t>(x)] = x * frame.width / width_;
  // One band of six rows after the other: for each colour in the band, its
  // sixels across, each colour drawn over the same band ("$"), then the next
  // band ("-").
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(256 * width_));
  for (int top = 0; top < height_; top += 6) {
    std::array<bool, 256> inBand{};
    std::fill(bits.begin(), bits.end(), 0);
    for (int row = 0; row < 6 && top + row < height_; ++row) {
      const std::uint8_t* line =
          frame.indices.data() + static_cast<std::ptrdiff_t>((top + row) * frame.height / height_) * frame.width;
      for (int x = 0; x < width_; ++x) {
        const std::uint8_t colour = line[sourceX[static_cast<std::size_t>(x)]];
        inBand[colour] = true;
        bits[static_cast<std::size_t>(colour * width_ + x)] |= static_cast<std::uint8_t>(1 << row);
      }
    }
    bool first = true;
    for (int colour = 0; colour < 256; ++colour) {
      if (!inBand[static_cast<std::size_t>(colour)]) continue;
      used_[static_cast<std::size_t>(colour)] = true;
      if (!first) bands_ += '$';
      first = false;
      bands_ += '#' + std::to_string(colour);
      const std::uint8_t* sixels = bits.data() + static_cast<std::ptrdiff_t>(colour) * width_;
      int last = width_;
      while (last > 0 && sixels[last - 1] == 0) --last;  // nothing to draw at the end
      for (int x = 0; x < last;) {
        int run = 1;
        while (x + run < last && sixels[x + run] == sixels[x]) ++run;
        AppendRun(bands_, sixels[x], run);
        x += run;
      }
    }
    bands_ += '-';
  }
}

std::string SixelPicture::Render(const render::IndexedFrame& frame, const PicturePlace& place) {
  if (place.pixelWidth != width_ || place.pixelHeight != height_ || frame.indices != indices_) Encode(frame, place);
  // P2 = 1: pixels the image leaves out keep what the screen had.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width_) + ";" + std::to_string(height_);
  for (int colour = 0; colour < 256; ++colour) {
    if (!used_[static_cast<std::size_t>(colour)]) continue;
    const render::Rgb rgb = frame.palette[static_cast<std::size_t>(colour)];
    out += '#' + std::to_string(colour) + ";2;" + std::to_string(Percent(rgb.red)) + ";" +
           std::to_string(Percent(rgb.green)) + ";" + std::to_string(Percent(rgb.blue));
  }
  out += bands_;
  out += "\x1b\\";
  return out;
}

}  // namespace hosts
