// A whole-file decoding of a picture file, written straight from the format's
// rules and independent of the viewer's block-wise decoding: the fuzz targets
// compare the two.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct PcxReference {
  std::array<std::uint8_t, 320 * 200> frame{};  // mode 13h screen after decoding
  bool hasPalette = false;
  std::array<std::uint8_t, 768> palette{};
  std::size_t consumed = 0;  // bytes of the file decoded, header included
  std::uint16_t pendingRun = 0;
  int linesDone = 0;
};

// The header (128 bytes) gives the line length; decoding runs until line 200
// is done or the file ends. The palette is the last 768 bytes, taken when
// any byte is left after the decoding and the file has 768 bytes after its
// header.
void DecodeWholePicture(const std::uint8_t* data, std::size_t size, PcxReference& result);
