/*
 * Takes the character byte of each cell, skipping the attribute, and ends every row, the last
 * included, with a line feed.
 */
#include "render/text_page.h"

#include "code_page/cwi2.h"

namespace render {

std::string TextPageAsUtf8(const std::uint8_t* cells) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) text += cwi2::GlyphUtf8(cells[(row * 80 + column) * 2]);
    text += '\n';
  }
  return text;
}

}  // namespace render
