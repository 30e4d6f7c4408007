// Prints the VGA font as the exported site's web font is made from it: one
// line per CWI-2 code with its Unicode glyph (hex), whether the ninth column
// repeats the eighth, and the 16 rows of its 8x16 bitmap (hex), e.g.
//   0041 0 00 00 10 38 6C C6 C6 FE C6 C6 C6 C6 00 00 00 00
// The glyphs come from the one code page chart, the bitmaps from the pixel
// renderer's font, so the web page draws what the window shows.
#include <cstdio>

#include "code_page/cwi2.h"
#include "render/vga_font.h"

int main() {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    // The VGA's line-graphics codes: their ninth column repeats the eighth.
    const bool lineGraphics = code >= 0xC0 && code <= 0xDF;
    std::printf("%04X %d", static_cast<unsigned>(cwi2::Glyph(byte)), lineGraphics ? 1 : 0);
    for (int row = 0; row < 16; ++row) std::printf(" %02X", render::kVgaFont[code][row]);
    std::printf("\n");
  }
  return std::ferror(stdout) != 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
