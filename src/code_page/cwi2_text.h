// The program's own texts are written in the source as UTF-8 and turned into
// CWI-2 bytes at compile time, by the code page chart. A character without a
// CWI-2 code fails the build.
#pragma once

#include <cstdint>
#include <string_view>

#include "code_page/cwi2.h"

struct Cwi2Literal {
  std::uint8_t length = 0;
  char bytes[80] = {};
  constexpr std::string_view View() const { return {bytes, length}; }
};

consteval Cwi2Literal Cwi2(std::string_view utf8) {
  Cwi2Literal text;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t unicode = cwi2::NextUtf8(utf8, i);
    // ASCII stands for itself, control codes included (a text may hold CR LF).
    const std::optional<std::uint8_t> code =
        unicode < 0x80 ? static_cast<std::uint8_t>(unicode) : cwi2::CodeOf(unicode);
    if (!code) throw "character without a CWI-2 code in a program text";
    if (text.length == sizeof text.bytes) throw "program text too long";
    text.bytes[text.length++] = static_cast<char>(*code);
  }
  return text;
}
