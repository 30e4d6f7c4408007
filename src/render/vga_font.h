// The VGA's 8x16 text font for the CWI-2 code page: 16 rows a glyph, the
// leftmost pixel in bit 7. Composed at build time from Debian's console
// fonts (tools/vga-font/compose_vga_font.py): the PC layout from console-data's
// CP437 VGA font, the Hungarian letters from console-setup-linux's Latin-2
// VGA font.
#pragma once

#include <cstdint>

namespace render {

extern const std::uint8_t kVgaFont[256][16];

}  // namespace render
