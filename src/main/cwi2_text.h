// The program's own texts are written in the source as UTF-8 and turned into
// CWI-2 bytes at compile time. Only the letters the program's texts use are
// known here; any other character fails the build.
#pragma once

#include <cstdint>
#include <string_view>

struct Cwi2Literal {
  std::uint8_t length = 0;
  char bytes[80] = {};
  constexpr std::string_view View() const { return {bytes, length}; }
};

namespace cwi2_detail {

struct Letter {
  char32_t unicode;
  unsigned char code;
};

// The Hungarian letters of the CWI-2 code page.
inline constexpr Letter kLetters[] = {
    {U'á', 0xA0}, {U'é', 0x82}, {U'í', 0xA1}, {U'ó', 0xA2}, {U'ö', 0x94}, {U'ő', 0x93},
    {U'ú', 0xA3}, {U'ü', 0x81}, {U'ű', 0x96}, {U'Á', 0x8F}, {U'É', 0x90}, {U'Í', 0x8D},
    {U'Ó', 0x95}, {U'Ö', 0x99}, {U'Ő', 0xA7}, {U'Ú', 0x97}, {U'Ü', 0x9A}, {U'Ű', 0x98},
};

consteval unsigned char CodeOf(char32_t unicode) {
  if (unicode < 0x80) return static_cast<unsigned char>(unicode);
  for (const Letter& letter : kLetters)
    if (letter.unicode == unicode) return letter.code;
  throw "character without a CWI-2 code in a program text";
}

}  // namespace cwi2_detail

consteval Cwi2Literal Cwi2(std::string_view utf8) {
  Cwi2Literal text;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t unicode = lead;
    if (lead >= 0xC0 && lead < 0xE0 && i + 1 < utf8.size()) {
      unicode = (char32_t{lead} & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      i += 2;
    } else if (lead < 0x80) {
      i += 1;
    } else {
      throw "unsupported UTF-8 sequence in a program text";
    }
    if (text.length == sizeof text.bytes) throw "program text too long";
    text.bytes[text.length++] = static_cast<char>(cwi2_detail::CodeOf(unicode));
  }
  return text;
}
