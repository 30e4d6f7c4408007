// The CWI-2 code page (the Hungarian PC code page) as the PC draws it: every
// code 0-255 has a glyph, the control codes 1-31 and 127 their picture
// characters, 0 and 255 a blank. The program's texts, the hosts, the tools
// and the tests all take the code page from this one chart. Hosts never send
// a code's byte itself to a display, only its glyph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cwi2 {

// The code page chart: row r holds the glyphs of codes r*16 .. r*16+15.
// 80h-FFh follow the C library's CWI-2 table; 9Fh, which that table leaves
// unassigned, shows the PC's glyph for it.
inline constexpr std::string_view kChart[16] = {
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

// Decodes one UTF-8 character from `text` at `position`, moving past it;
// an invalid byte gives U+FFFD and moves one byte on.
constexpr char32_t NextUtf8(std::string_view text, std::size_t& position) {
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

void AppendUtf8(std::string& out, char32_t unicode);

namespace detail {

constexpr std::array<char32_t, 256> ReadChart() {
  std::array<char32_t, 256> glyphs{};
  for (std::size_t row = 0; row < 16; ++row) {
    std::size_t position = 0;
    for (std::size_t column = 0; column < 16; ++column) glyphs[row * 16 + column] = NextUtf8(kChart[row], position);
    if (position != kChart[row].size()) throw "a row of the code page chart does not hold 16 glyphs";
  }
  return glyphs;
}

}  // namespace detail

// The glyphs of codes 0-255, read from the chart when compiling.
inline constexpr std::array<char32_t, 256> kGlyphs = detail::ReadChart();

// The glyph of a code as Unicode, and as UTF-8.
constexpr char32_t Glyph(std::uint8_t code) { return kGlyphs[code]; }
std::string_view GlyphUtf8(std::uint8_t code);

namespace detail {

// The search of CodeOf: codes of their own before the picture characters of
// control codes.
constexpr std::optional<std::uint8_t> SearchCodeOf(char32_t unicode) {
  // The blank glyph of 0 and 255 stands for the space, code 32.
  // Codes of their own come before the picture characters of control codes
  // (the bullet is both 7 and FAh).
  if (unicode == U' ') return 32;
  for (int code = 33; code < 255; ++code)
    if (kGlyphs[static_cast<std::size_t>(code)] == unicode) return static_cast<std::uint8_t>(code);
  for (int code = 1; code < 32; ++code)
    if (kGlyphs[static_cast<std::size_t>(code)] == unicode) return static_cast<std::uint8_t>(code);
  return std::nullopt;
}

// SearchCodeOf of each ASCII character, found when compiling (0: none), so
// that the common case is one look-up instead of a search of the chart.
constexpr std::array<std::uint8_t, 128> AsciiCodes() {
  std::array<std::uint8_t, 128> codes{};
  for (std::size_t unicode = 0; unicode < codes.size(); ++unicode)
    codes[unicode] = SearchCodeOf(static_cast<char32_t>(unicode)).value_or(0);
  return codes;
}

inline constexpr std::array<std::uint8_t, 128> kAsciiCodes = AsciiCodes();

}  // namespace detail

// The CWI-2 code whose glyph is `unicode`; for the characters that have a
// code of their own (printable ASCII, letters, signs, box drawing...) and the
// picture characters of the control codes.
constexpr std::optional<std::uint8_t> CodeOf(char32_t unicode) {
  if (unicode < detail::kAsciiCodes.size()) {
    const std::uint8_t code = detail::kAsciiCodes[unicode];
    if (code != 0) return code;
    return std::nullopt;
  }
  return detail::SearchCodeOf(unicode);
}

}  // namespace cwi2
