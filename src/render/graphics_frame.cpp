/*
 * Converts the raw memory of the two graphics modes into pictures, either as finished RGBA pixels
 * or as indices with a palette. The RGBA functions return a new frame, while the indexed ones
 * refill the caller's, so its buffer can be reused from frame to frame.
 */
#include "render/graphics_frame.h"

#include "render/pc_colours.h"

namespace render {

RgbaFrame Mode13Frame(const std::uint8_t* frame, const std::uint8_t* dac) {
  RgbaFrame picture{320, 200, std::vector<std::uint8_t>(320 * 200 * 4)};
  std::uint8_t* out = picture.pixels.data();
  for (int pixel = 0; pixel < 320 * 200; ++pixel) {
    // An entry takes 3 bytes, so pixel value 10 reads DAC bytes 30 to 32.
    const std::uint8_t* entry = dac + frame[pixel] * 3;
    *out++ = DacLevelTo8Bits(entry[0]);
    *out++ = DacLevelTo8Bits(entry[1]);
    *out++ = DacLevelTo8Bits(entry[2]);
    *out++ = 255;
  }
  return picture;
}

RgbaFrame Mode06Frame(const std::uint8_t* banks) {
  RgbaFrame picture{640, 200, std::vector<std::uint8_t>(640 * 200 * 4)};
  std::uint8_t* out = picture.pixels.data();
  for (int line = 0; line < 200; ++line) {
    const std::uint8_t* bytes = banks + (line % 2) * 0x2000 + (line / 2) * 80;
    for (int x = 0; x < 640; ++x) {
      const bool set = (bytes[x / 8] & (0x80 >> (x % 8))) != 0;
      const std::uint8_t level = set ? 255 : 0;
      *out++ = level;
      *out++ = level;
      *out++ = level;
      *out++ = 255;
    }
  }
  return picture;
}

void Mode13Indexed(const std::uint8_t* frame, const std::uint8_t* dac, IndexedFrame& out) {
  out.width = 320;
  out.height = 200;
  out.indices.assign(frame, frame + 320 * 200);
  for (std::size_t entry = 0; entry < 256; ++entry)
    out.palette[entry] = {DacLevelTo8Bits(dac[entry * 3]), DacLevelTo8Bits(dac[entry * 3 + 1]),
                          DacLevelTo8Bits(dac[entry * 3 + 2])};
}

void Mode06Indexed(const std::uint8_t* banks, IndexedFrame& out) {
  out.width = 640;
  out.height = 200;
  out.indices.resize(640 * 200);
  std::uint8_t* pixel = out.indices.data();
  for (int line = 0; line < 200; ++line) {
    const std::uint8_t* bytes = banks + (line % 2) * 0x2000 + (line / 2) * 80;
    // Moves the pixel's bit down to bit 0: x = 10 takes byte 1 and shifts it right by 5.
    for (int x = 0; x < 640; ++x) *pixel++ = (bytes[x / 8] >> (7 - x % 8)) & 1;
  }
  // Clears all entries, as a reused frame may still hold a mode 13h palette.
  out.palette.fill({0, 0, 0});
  out.palette[1] = {255, 255, 255};
}

}  // namespace render
