/*
 * Decodes in one pass, carrying an open run across line ends. Only finished lines reach the frame,
 * so a file ending mid-line leaves that row zero.
 */
#include "pcx_reference.h"

#include <algorithm>
#include <cstring>

void DecodeWholePicture(const std::uint8_t* data, std::size_t size, PcxReference& result) {
  result.frame.fill(0);
  result.hasPalette = false;
  result.pendingRun = 0;
  result.linesDone = 0;
  result.consumed = std::min<std::size_t>(size, 128);
  if (size <= 128) return;
  const unsigned lineLength = data[66] | (data[67] << 8);
  std::array<std::uint8_t, 320> line{};
  unsigned column = 0;  // pixels of the line so far
  std::size_t position = 128;
  unsigned pending = 0;
  while (position < size && result.linesDone < 200) {
    const std::uint8_t b = data[position];
    bool write = true;
    if (pending > 0) {
      // The value byte stays current until its last pixel: 195, 7 sets pending to 3 and writes 7
      // three times before moving on.
      if (--pending == 0) ++position;
    } else if (b > 192) {
      pending = b - 192u;
      write = false;
      ++position;
    } else {
      ++position;
    }
    if (write) {
      // Pixels past 320 are dropped but still counted, so longer lines end correctly.
      if (column < line.size()) line[column] = b;
      ++column;
    }
    if (column >= lineLength) {
      std::memcpy(result.frame.data() + 320 * result.linesDone, line.data(), line.size());
      ++result.linesDone;
      line.fill(0);
      column = 0;
    }
  }
  result.consumed = position;
  result.pendingRun = static_cast<std::uint16_t>(pending);
  if (position < size && size - 128 >= 768) {
    result.hasPalette = true;
    std::memcpy(result.palette.data(), data + size - 768, 768);
  }
}
