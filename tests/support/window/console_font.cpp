/*
 * Unpacks a PSF1 font into memory and cuts one glyph out of it, with one byte for each of its 16
 * lines.
 */
#include "support/window/console_font.h"

#include <zlib.h>

#include <vector>

namespace testing_support {

std::optional<Glyph16> ConsoleFontGlyph(const std::string& path, int index) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files too
  if (file == nullptr) return std::nullopt;
  // Room for the header and the largest glyph table, 8196 bytes; whatever follows in the file is
  // not read.
  std::vector<std::uint8_t> bytes(4 + 512 * 16);
  const int got = gzread(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  // PSF1: 36h 04h, mode, 16 bytes a glyph.
  if (got < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 16) return std::nullopt;
  const int count = (bytes[2] & 1) != 0 ? 512 : 256;
  // The glyph must lie wholly within the bytes read: glyph 65 needs 4 + 66 * 16 = 1060 of them.
  if (index < 0 || index >= count || got < 4 + (index + 1) * 16) return std::nullopt;
  Glyph16 glyph{};
  for (int line = 0; line < 16; ++line) glyph[line] = bytes[4 + index * 16 + line];
  return glyph;
}

}  // namespace testing_support
