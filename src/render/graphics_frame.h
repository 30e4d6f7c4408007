// The graphics modes' frames as RGBA pixels (8 bits a channel, alpha 255),
// row after row, for a picture renderer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/pc_colours.h"

namespace render {

struct RgbaFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// Mode 13h: 320x200, one byte a pixel (64,000 bytes from A000:0000), each an
// entry of the 256-entry DAC palette `dac` (768 bytes: red, green, blue of
// 6 bits each).
RgbaFrame Mode13Frame(const std::uint8_t* frame, const std::uint8_t* dac);

// Mode 06h: 640x200 in two colours. Even lines lie in the bank at B800h, odd
// lines in the one at BA00h (2000h bytes further), 80 bytes a line, the
// leftmost pixel in the most significant bit; a set bit is white. `banks` is
// the 16,384 bytes from B800:0000.
RgbaFrame Mode06Frame(const std::uint8_t* banks);

// A graphics mode's frame as palette indices (one byte a pixel, row after
// row) and the palette they index, in 8-bit RGB: what a picture renderer
// needs to re-colour a picture it has laid out once.
struct IndexedFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;  // width * height bytes
  std::array<Rgb, 256> palette{};
};

// Mode 13h as indices: the frame bytes themselves, the DAC as the palette.
void Mode13Indexed(const std::uint8_t* frame, const std::uint8_t* dac, IndexedFrame& out);

// Mode 06h as indices: 0 for a clear pixel (black), 1 for a set one (white).
void Mode06Indexed(const std::uint8_t* banks, IndexedFrame& out);

}  // namespace render
