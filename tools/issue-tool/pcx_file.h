// PCX pictures of the reader in memory: 320 x 200 palette indices and the
// 256-entry palette. Decoding goes through the reader's own reading rules
// (picture/pcx_decoding.h), so the tool sees what the reader will show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "picture/pcx_decoding.h"

struct PcxPicture {
  std::array<std::uint8_t, kScreenWidth * kScreenLines> pixels{};
  bool hasPalette = false;  // false: the reader shows the picture black
  Palette palette{};
};

// A standard file: 128-byte header (version 5, 8 bits, one plane, 320 bytes
// per line), runs that never cross a line end, marker 12 and the palette.
std::vector<std::uint8_t> EncodePcx(const PcxPicture& picture);
PcxPicture DecodePcx(const std::vector<std::uint8_t>& file);
