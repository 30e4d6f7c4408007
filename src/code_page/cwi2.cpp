/*
 * Gives code page glyphs as UTF-8, from a table that the first call builds by encoding each chart
 * entry with AppendUtf8.
 */
#include "code_page/cwi2.h"

namespace cwi2 {

std::string_view GlyphUtf8(std::uint8_t code) {
  static const std::array<std::string, 256> utf8 = [] {
    std::array<std::string, 256> glyphs;
    for (std::size_t i = 0; i < glyphs.size(); ++i) AppendUtf8(glyphs[i], kGlyphs[i]);
    return glyphs;
  }();
  // The view points into the static table, so it stays valid after the return.
  return utf8[code];
}

void AppendUtf8(std::string& out, char32_t unicode) {
  if (unicode < 0x80) {
    out += static_cast<char>(unicode);
  } else if (unicode < 0x800) {
    out += static_cast<char>(0xC0 | (unicode >> 6));
    out += static_cast<char>(0x80 | (unicode & 0x3F));
  } else if (unicode < 0x10000) {
    // The three bytes carry 4, 6 and 6 bits: U+2592 becomes E2 96 92.
    out += static_cast<char>(0xE0 | (unicode >> 12));
    out += static_cast<char>(0x80 | ((unicode >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unicode & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (unicode >> 18));
    out += static_cast<char>(0x80 | ((unicode >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((unicode >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unicode & 0x3F));
  }
}

}  // namespace cwi2
