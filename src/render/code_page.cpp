#include "render/code_page.h"

#include <array>

namespace render {
namespace {

// The code page chart: row r holds the glyphs of codes r*16 .. r*16+15.
// 80h-FFh follow the C library's CWI-2 table; 9Fh, which that table leaves
// unassigned, shows the PC's glyph for it.
constexpr const char* kChart[16] = {
    /* 0x */ " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",
    /* 1x */ "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
    /* 2x */ " !\"#$%&'()*+,-./",
    /* 3x */ "0123456789:;<=>?",
    /* 4x */ "@ABCDEFGHIJKLMNO",
    /* 5x */ "PQRSTUVWXYZ[\\]^_",
    /* 6x */ "`abcdefghijklmno",
    /* 7x */ "pqrstuvwxyz{|}~⌂",
    /* 8x */ "ÇüéâäàåçêëèïîÍÄÁ",
    /* 9x */ "ÉæÆőöÓűÚŰÖÜ¢£¥₧ƒ",
    /* Ax */ "áíóúñÑªŐ¿⌐¬½¼¡«»",
    /* Bx */ "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    /* Cx */ "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
    /* Dx */ "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
    /* Ex */ "αβΓπΣσμτΦΘΩδ∞∅ε∩",
    /* Fx */ "≡±≥≤⌠⌡÷≈∘·•√ⁿ²■ ",
};

struct Tables {
  std::array<char32_t, 256> glyph{};
  std::array<std::string, 256> utf8;
};

const Tables& CodePage() {
  static const Tables tables = [] {
    Tables t;
    for (int row = 0; row < 16; ++row) {
      const std::string_view line = kChart[row];
      std::size_t position = 0;
      for (int column = 0; column < 16; ++column) {
        const int code = row * 16 + column;
        t.glyph[code] = NextUtf8(line, position);
        AppendUtf8(t.utf8[code], t.glyph[code]);
      }
    }
    return t;
  }();
  return tables;
}

}  // namespace

char32_t Cwi2Glyph(std::uint8_t code) { return CodePage().glyph[code]; }
std::string_view Cwi2GlyphUtf8(std::uint8_t code) { return CodePage().utf8[code]; }

std::optional<std::uint8_t> Cwi2CodeOf(char32_t unicode) {
  // The blank glyph of 0 and 255 stands for the space, code 32.
  // Codes of their own come before the picture characters of control codes
  // (the bullet is both 7 and FAh).
  if (unicode == U' ') return 32;
  for (int code = 33; code < 255; ++code)
    if (CodePage().glyph[code] == unicode) return static_cast<std::uint8_t>(code);
  for (int code = 1; code < 32; ++code)
    if (CodePage().glyph[code] == unicode) return static_cast<std::uint8_t>(code);
  return std::nullopt;
}

char32_t NextUtf8(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  std::size_t extra = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  if (lead >= 0xC2 && lead < 0xE0) {
    extra = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    extra = 2;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    extra = 3;
    value = lead & 0x07;
  }
  if (extra == 0 || position + extra >= text.size()) {
    ++position;
    return 0xFFFD;
  }
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[position + i]);
    if ((next & 0xC0) != 0x80) {
      ++position;
      return 0xFFFD;
    }
    value = value << 6 | (next & 0x3F);
  }
  position += extra + 1;
  return value;
}

void AppendUtf8(std::string& out, char32_t unicode) {
  if (unicode < 0x80) {
    out += static_cast<char>(unicode);
  } else if (unicode < 0x800) {
    out += static_cast<char>(0xC0 | (unicode >> 6));
    out += static_cast<char>(0x80 | (unicode & 0x3F));
  } else if (unicode < 0x10000) {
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

}  // namespace render
